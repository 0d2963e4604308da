/*
 * Answers separate questions about registry values, disk space, fonts, libraries and INI files
 * through free functions that keep no state of their own. The registry readers ask the shared
 * vrk::CRegistryStore for the key first and the value second. Both font functions go through
 * ReadMacintoshName, which reads the file with the bounds-checked FontReader. Fixed size limits
 * cut or refuse long results, and failures come back as a flag, a small number or a fallback text
 * such as "Unknown".
 */
#include "common/RegistryDiskFunctions.h"

#include "common/MappedFile.h"
#include "common/PEExecutable.h"
#include "platform/ByteOrder.h"
#include "platform/DiskSpace.h"
#include "platform/FileDescriptor.h"
#include "platform/FileFind.h"
#include "platform/PrivateProfile.h"
#include "platform/TextCase.h"

#include <algorithm>
#include <optional>

namespace {

constexpr uint32_t kErrorModNotFound = 126;
constexpr uint32_t kErrorProcNotFound = 127;
constexpr size_t kIniSectionBuffer = 32000;
constexpr size_t kLanguageIdBuffer = 300;
constexpr size_t kFontNameBuffer = 308;
constexpr size_t kFamilyNameBuffer = 300;
constexpr uint16_t kNameIdFamily = 1;
constexpr uint16_t kNameIdFullName = 4;

bool IsStringType(uint32_t type) {
    return type == vrk::kRegSz || type == vrk::kRegExpandSz || type == vrk::kRegMultiSz;
}

// Whether the value fits a buffer of that size as the registry would copy it.
bool Fits(const vrk::RegValue& value, size_t bufferSize) {
    // A string needs one byte more than its data for the final NUL: "TRUE" fits 5 bytes but not 4,
    // while 4 bytes of binary data fit 4.
    return value.data.size() + (IsStringType(value.type) ? 1 : 0) <= bufferSize;
}

// Big-endian reads at absolute file offsets, the byte order of TrueType numbers. A read that would
// pass the end of the file fails, and a failed U16 or U32 leaves v as it was.
class FontReader {
public:
    explicit FontReader(const std::string& path) { m_file.Open(path); }
    bool ok() const { return m_file.GetStatus() == CMappedFile::kMapped; }
    bool U16(uint64_t at, uint16_t& v) {
        uint8_t b[2];
        if (!Bytes(at, b, 2))
            return false;
        v = ReadBE<uint16_t>(b);
        return true;
    }
    bool U32(uint64_t at, uint32_t& v) {
        uint8_t b[4];
        if (!Bytes(at, b, 4))
            return false;
        v = ReadBE<uint32_t>(b);
        return true;
    }
    bool Bytes(uint64_t at, uint8_t* out, size_t n) {
        // Subtracting rather than adding keeps the test free of overflow: with a size of 100, at
        // 98 and n 4 give 4 > 2 and fail.
        if (at > m_file.GetSize() || n > m_file.GetSize() - at)
            return false;
        std::copy_n(m_file.GetView() + at, n, out);
        return true;
    }

private:
    CMappedFile m_file;
};

// The text of the first record with the name id among the Macintosh Roman records
// (platform 1, encoding 0, language 0) of the font's first "name" table, cut to at most
// maxLength bytes; none when the file cannot be read as a font or has no such record.
std::optional<std::string> ReadMacintoshName(const std::string& path, uint16_t wantedId, size_t maxLength) {
    FontReader font(path);
    uint16_t tables = 0;
    if (!font.ok() || !font.U16(4, tables))
        return std::nullopt;
    for (uint32_t t = 0; t < tables; ++t) {
        // The table directory follows a 12-byte header in records of 16 bytes, so record 2 starts
        // at 12 + 32 = 44. Its tag comes first and the table's offset 8 bytes in.
        uint64_t record = 12 + uint64_t(t) * 16;
        uint8_t tag[4];
        if (!font.Bytes(record, tag, 4))
            return std::nullopt;
        if (std::string(reinterpret_cast<char*>(tag), 4) != "name")
            continue;
        uint32_t table = 0;
        uint16_t count = 0, storage = 0;
        if (!font.U32(record + 8, table) || !font.U16(uint64_t(table) + 2, count) ||
            !font.U16(uint64_t(table) + 4, storage))
            return std::nullopt;
        for (uint32_t r = 0; r < count; ++r) {
            // Name records of 12 bytes start 6 bytes into the table, so record 3 is at table + 42.
            // Their text offset counts from the storage area, not from the table's start.
            uint64_t at = uint64_t(table) + 6 + uint64_t(r) * 12;
            uint16_t platform = 0, encoding = 0, language = 0, nameId = 0, length = 0, offset = 0;
            if (!font.U16(at, platform) || !font.U16(at + 2, encoding) || !font.U16(at + 4, language) ||
                !font.U16(at + 6, nameId) || !font.U16(at + 8, length) || !font.U16(at + 10, offset))
                return std::nullopt;
            if (platform != 1 || encoding != 0 || language != 0 || nameId != wantedId)
                continue;
            std::string name(std::min<size_t>(length, maxLength), '\0');
            if (!font.Bytes(uint64_t(table) + storage + offset, reinterpret_cast<uint8_t*>(name.data()), name.size()))
                return std::nullopt;
            return name;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

bool ReadRegistryValue(vrk::RegRoot root, const std::string& subkey, const std::string& valueName, std::string& out,
                       size_t bufferSize) {
    out.clear();
    vrk::CRegistryStore& store = vrk::CRegistryStore::Instance();
    if (!store.KeyExists(root, subkey))
        return false;
    vrk::RegValue value;
    if (store.QueryValue(root, subkey, valueName, value) && Fits(value, bufferSize))
        out = value.data;
    return true;
}

bool ReadRegistryValueByRoot(int rootIndex, const std::string& subkey, const std::string& valueName, std::string& out,
                             size_t bufferSize, uint32_t& type) {
    out.clear();
    vrk::RegRoot root = vrk::RegRoot::CurrentUser;
    // Index 2 has no case of its own: it lands on the default CurrentUser, as does an index out of
    // range, for which GetRegistryRootName gives an empty string.
    switch (rootIndex) {
    case 0: root = vrk::RegRoot::ClassesRoot; break;
    case 1: root = vrk::RegRoot::CurrentConfig; break;
    case 3: root = vrk::RegRoot::LocalMachine; break;
    case 4: root = vrk::RegRoot::Users; break;
    default: break;
    }
    vrk::CRegistryStore& store = vrk::CRegistryStore::Instance();
    if (!store.KeyExists(root, subkey))
        return false;
    // This test stands before QueryValue, so a real value of that name is never looked up, and
    // bufferSize plays no part.
    if (valueName == "**keyexists**") {
        type = vrk::kRegSz;
        out = "TRUE";
        return true;
    }
    vrk::RegValue value;
    if (!store.QueryValue(root, subkey, valueName, value) || !Fits(value, bufferSize))
        return false;
    type = value.type;
    out = value.data;
    return true;
}

std::string GetRegistryRootName(int rootIndex) {
    static const char* const names[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_CONFIG", "HKEY_CURRENT_USER",
                                        "HKEY_LOCAL_MACHINE", "HKEY_USERS"};
    return rootIndex >= 0 && rootIndex < 5 ? names[rootIndex] : "";
}

int GetDiskFreeSpaceOfPath(const std::string& path, uint64_t& bytes) {
    uint64_t total = 0;
    bytes = 0;
    return GetDiskSpace(path, bytes, total) ? 0 : 1;
}

int GetDiskSizeOfPath(const std::string& path, uint64_t& bytes) {
    uint64_t free = 0;
    bytes = 0;
    return GetDiskSpace(path, free, bytes) ? 0 : 1;
}

std::string GetTrueTypeFontName(const std::string& path) {
    // The name and its suffix share one fixed buffer; a longer name is cut to fit.
    const std::string suffix = " (TrueType)";
    // The limit is 308 - 11 - 1 = 296 bytes of name, so that the 11-byte suffix is never the part
    // cut off.
    const std::optional<std::string> name = ReadMacintoshName(path, kNameIdFullName, kFontNameBuffer - suffix.size() - 1);
    return name ? *name + suffix : "Unknown";
}

std::string GetTrueTypeFamilyName(const std::string& path) {
    return ReadMacintoshName(path, kNameIdFamily, kFamilyNameBuffer - 1).value_or("Unknown");
}

// The tests run from cheap to costly: ignored name, extension, then opening the file. The first
// two return false without touching errorCode, so a caller that tells the failures apart must set
// it beforehand.
bool IsSelfRegisteringFile(const std::string& path, uint32_t& errorCode, const std::vector<std::string>& ignoredNames) {
    size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    for (const std::string& ignored : ignoredNames)
        if (AsciiEqualNoCase(ignored, name))
            return false;
    size_t dot = name.find_last_of('.');
    std::string ext = dot == std::string::npos ? "" : name.substr(dot);
    if (!AsciiEqualNoCase(ext, ".dll") && !AsciiEqualNoCase(ext, ".ocx"))
        return false;
    CPEExecutable library;
    if (library.Open(path) != CExecutableFile::kNoError) {
        errorCode = kErrorModNotFound;
        return false;
    }
    for (const std::string& exported : library.GetImage().ExportNames())
        if (exported == "DllRegisterServer")
            return true;
    errorCode = kErrorProcNotFound;
    return false;
}

int CheckLanguageFile(const std::string& path) {
    if (!PathExists(path))
        return 1;
    char id[kLanguageIdBuffer];
    // A missing key reads as "none", which cannot equal the expected text and so ends as 2.
    uint32_t n = vrk::GetPrivateProfileString("VRK60Language", "ID", "none", id, sizeof id, path);
    return std::string(id, n) == "Varkona 6.0 Language File" ? 10 : 2;
}

bool ReadIniSectionPairs(std::vector<std::string>* list, const std::string& path, const std::string& section) {
    if (!list || path.empty() || section.empty())
        return false;
    // The file is opened here only to prove it readable; the section read below takes the path. Up
    // to this point a failure leaves the list as it was.
    if (const FdCloser file(OpenForReading(path)); file.fd < 0)
        return false;
    list->clear();
    std::vector<char> buf(kIniSectionBuffer);
    uint32_t n = vrk::GetPrivateProfileSection(section.c_str(), buf.data(), uint32_t(buf.size()), path);
    size_t start = 0;
    // The section arrives as lines ended by NUL. Running to i == n also closes a last line that
    // lacks its NUL; the empty line this can produce is skipped.
    for (size_t i = 0; i <= n; ++i) {
        if (i < n && buf[i] != '\0')
            continue;
        std::string line(buf.data() + start, i - start);
        start = i + 1;
        if (line.empty())
            continue;
        // The line "a=b=c" gives "a" and "bc". Without "=", eq is npos and substr(0, eq) gives the
        // whole line.
        size_t eq = line.find('=');
        std::string value;
        if (eq != std::string::npos)
            for (char c : line.substr(eq + 1))
                if (c != '=')
                    value += c;
        list->push_back(line.substr(0, eq));
        list->push_back(value);
    }
    return true;
}
