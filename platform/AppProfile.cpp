#include "platform/AppProfile.h"

#include "platform/PrivateProfile.h"

namespace {

std::string& ProfileFile() {
    static std::string path;
    return path;
}

// Marks a value that is not in the file, so that an empty value still counts as present.
const char* const kMissing = "\x01missing\x01";

} // namespace

void SetAppProfileFile(const std::string& path) {
    ProfileFile() = path;
}

const std::string& GetAppProfileFile() {
    return ProfileFile();
}

std::string GetProfileString(const std::string& section, const std::string& entry, const std::string& def) {
    if (ProfileFile().empty())
        return def;
    return vrk::GetPrivateProfileString(section, entry, def, ProfileFile());
}

bool WriteProfileString(const std::string& section, const std::string& entry, const std::string& value) {
    if (ProfileFile().empty())
        return false;
    return vrk::WritePrivateProfileString(section.c_str(), entry.c_str(), value.c_str(), ProfileFile());
}

int GetProfileInt(const std::string& section, const std::string& entry, int def) {
    if (ProfileFile().empty())
        return def;
    return vrk::GetPrivateProfileInt(section.c_str(), entry.c_str(), def, ProfileFile());
}

bool WriteProfileInt(const std::string& section, const std::string& entry, int value) {
    return WriteProfileString(section, entry, std::to_string(value));
}

bool GetProfileBinary(const std::string& section, const std::string& entry, std::vector<uint8_t>& data) {
    const std::string text = GetProfileString(section, entry, kMissing);
    if (text == kMissing || text.size() % 2 != 0)
        return false;
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < text.size(); i += 2) {
        const int low = text[i] - 'A';
        const int high = text[i + 1] - 'A';
        if (low < 0 || low > 15 || high < 0 || high > 15)
            return false;
        bytes.push_back(uint8_t(low | (high << 4)));
    }
    data = std::move(bytes);
    return true;
}

bool WriteProfileBinary(const std::string& section, const std::string& entry, const std::vector<uint8_t>& data) {
    std::string text;
    for (uint8_t byte : data) {
        text += char('A' + (byte & 0x0F));
        text += char('A' + (byte >> 4));
    }
    return WriteProfileString(section, entry, text);
}
