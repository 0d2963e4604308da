/*
 * Forwards the program's settings to a single kept profile object, which SetAppProfileFile
 * creates, replaces or drops. Reads and writes first check that a file is named, so Kept() is
 * dereferenced only while it holds an object. Integer writes and both binary functions go through
 * the string functions and rely on their check.
 */
#include "platform/AppProfile.h"

#include "platform/PrivateProfile.h"

#include <memory>

namespace {

// Read once and kept: the program asks its settings many times while it starts.
std::unique_ptr<vrk::CKeptProfile>& Kept() {
    static std::unique_ptr<vrk::CKeptProfile> kept;
    return kept;
}

const std::string& ProfileFile() {
    // Static because callers receive a reference to it.
    static const std::string none;
    return Kept() ? Kept()->File() : none;
}

// Marks a value that is not in the file, so that an empty value still counts as present.
const char* const kMissing = "\x01missing\x01";

} // namespace

void SetAppProfileFile(const std::string& path) {
    // An empty path drops the kept object, so reads return their defaults again.
    Kept() = path.empty() ? nullptr : std::make_unique<vrk::CKeptProfile>(path);
}

const std::string& GetAppProfileFile() {
    return ProfileFile();
}

std::string GetProfileString(const std::string& section, const std::string& entry, const std::string& def) {
    if (ProfileFile().empty())
        return def;
    return Kept()->GetString(section, entry, def);
}

bool WriteProfileString(const std::string& section, const std::string& entry, const std::string& value) {
    if (ProfileFile().empty())
        return false;
    return Kept()->WriteString(section, entry, value);
}

int GetProfileInt(const std::string& section, const std::string& entry, int def) {
    if (ProfileFile().empty())
        return def;
    return Kept()->GetInt(section, entry, def);
}

bool WriteProfileInt(const std::string& section, const std::string& entry, int value) {
    return WriteProfileString(section, entry, std::to_string(value));
}

bool GetProfileBinary(const std::string& section, const std::string& entry, std::vector<uint8_t>& data) {
    const std::string text = GetProfileString(section, entry, kMissing);
    if (text == kMissing || text.size() % 2 != 0)
        return false;
    // Decoded aside, so that a bad letter halfway leaves the caller's data untouched.
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < text.size(); i += 2) {
        const int low = text[i] - 'A';
        const int high = text[i + 1] - 'A';
        if (low < 0 || low > 15 || high < 0 || high > 15)
            return false;
        // "BK" gives low 1 and high 10, hence 0xA1.
        bytes.push_back(uint8_t(low | (high << 4)));
    }
    data = std::move(bytes);
    return true;
}

bool WriteProfileBinary(const std::string& section, const std::string& entry, const std::vector<uint8_t>& data) {
    std::string text;
    for (uint8_t byte : data) {
        // Low half first, in the order GetProfileBinary expects; an empty vector is stored as
        // empty text and reads back as present.
        text += char('A' + (byte & 0x0F));
        text += char('A' + (byte >> 4));
    }
    return WriteProfileString(section, entry, text);
}
