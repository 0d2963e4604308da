/*
 * Turns a key of the registry store into script text in two stages. WalkRegistryKey flattens the
 * key, its values and its subkeys into a list of items, and RegistryItemStatement then renders one
 * item as a CreateKey or SetValue call, or as nothing when the mode or the value's type leaves it
 * out. ImportRegistryValues joins the two and hands the text to the caller's append function, so
 * the walk is complete before the first statement is appended.
 */
#include "codeedit/RegistryValuesImport.h"

#include "common/LuaStringEscape.h"
#include "platform/RegistryStore.h"
#include "platform/TextCase.h"

#include <cstring>

namespace {

// The root index 0-4 picks from this table and is also cast to vrk::RegRoot, so the order here, in
// kRootNames and in that enum must agree.
constexpr const char* kRegistryNames[] = {"\\ClassesRoot", "\\CurrentConfig", "\\CurrentUser", "\\LocalMachine",
                                          "\\Users"};
constexpr const char* kRootNames[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_CONFIG", "HKEY_CURRENT_USER",
                                      "HKEY_LOCAL_MACHINE", "HKEY_USERS"};

// The match ignores letter case, and its place in kRegistryNames picks the constant: "\Users" at 4
// gives HKEY_USERS.
std::string RootOf(const std::string& registryName) {
    for (size_t i = 0; i < std::size(kRegistryNames); ++i)
        if (AsciiEqualNoCase(registryName, kRegistryNames[i]))
            return kRootNames[i];
    return std::string();
}

std::string Quoted(const std::string& text) { return "\"" + EscapeLuaString(text) + "\""; }

std::string HexBytes(const std::string& data) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    // Read as unsigned: a signed char of 0x80 or more would shift to a negative index into
    // kDigits.
    for (unsigned char byte : data) {
        if (!text.empty())
            text += ' ';
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xF];
    }
    return text;
}

// The data part of a SetValue statement; empty for a type that has none.
std::string DataPart(uint32_t type, const std::string& data) {
    switch (type) {
    case vrk::kRegSz: return Quoted(data) + ", REG_SZ);";
    case vrk::kRegExpandSz: return Quoted(data) + ", REG_EXPAND_SZ);";
    case vrk::kRegBinary: return "\"" + HexBytes(data) + "\", REG_BINARY);";
    case vrk::kRegDword: {
        int32_t number = 0;
        // The bytes are little-endian and the number is written signed: 01 00 00 00 gives 1, FF FF
        // FF FF gives -1. Data shorter than four bytes is written as 0.
        if (data.size() >= 4)
            number = int32_t(uint32_t(uint8_t(data[0])) | uint32_t(uint8_t(data[1])) << 8 |
                             uint32_t(uint8_t(data[2])) << 16 | uint32_t(uint8_t(data[3])) << 24);
        return "\"" + std::to_string(number) + "\", REG_DWORD);";
    }
    case vrk::kRegMultiSz: {
        // The terminators between strings become "|"; those at the end only end the text.
        std::string text = data;
        // The trailing NULs must go before the replacement, or they would become bars too: "a",
        // NUL, "b", NUL, NUL gives "a|b".
        while (!text.empty() && text.back() == '\0')
            text.pop_back();
        for (char& c : text)
            if (c == '\0')
                c = '|';
        return Quoted(text) + ", REG_MULTI_SZ);";
    }
    // Empty can stand for "no statement" because each type handled above yields at least its
    // quotes and type name, even for empty data.
    default: return std::string();
    }
}

// The key, its values, then its subkeys: whole when recursing, else each as a key alone.
void WalkKey(const vrk::CRegistryStore& store, vrk::RegRoot root, const std::string& path, bool recurse,
             std::vector<CRegistryWalkItem>& items) {
    const std::string registryName = kRegistryNames[int(root)];
    items.push_back({registryName, path, false, std::string(), 0, std::string()});
    for (const auto& [name, value] : store.Values(root, path))
        items.push_back({registryName, path, true, name, value.type, value.data});
    for (const std::string& sub : store.SubKeys(root, path)) {
        // A subkey directly under the root gets no leading backslash: "Software", not "\Software".
        const std::string subPath = path.empty() ? sub : path + "\\" + sub;
        if (recurse)
            WalkKey(store, root, subPath, true, items);
        else
            items.push_back({registryName, subPath, false, std::string(), 0, std::string()});
    }
}

} // namespace

std::vector<CRegistryWalkItem> WalkRegistryKey(const vrk::CRegistryStore& store, int rootIndex,
                                               const std::string& keyPath, bool recurse) {
    std::vector<CRegistryWalkItem> items;
    // Must come before the index is cast and used on kRegistryNames, which has five entries.
    if (rootIndex < 0 || rootIndex > 4)
        return items;
    // Backslashes at both ends are dropped, so "\Software\App\" becomes "Software\App"; a path
    // that is empty or only backslashes means the root itself.
    const size_t first = keyPath.find_first_not_of('\\');
    const std::string path =
        first == std::string::npos ? std::string() : keyPath.substr(first, keyPath.find_last_not_of('\\') - first + 1);
    WalkKey(store, vrk::RegRoot(rootIndex), path, recurse, items);
    return items;
}

std::string RegistryItemStatement(const CRegistryWalkItem& item, int mode) {
    const std::string root = RootOf(item.registryName);
    const size_t first = item.keyPath.find_first_not_of('\\');
    const size_t last = item.keyPath.find_last_not_of('\\');
    const std::string key =
        first == std::string::npos ? std::string() : EscapeLuaString(item.keyPath.substr(first, last - first + 1));
    // Only kImportValues drops keys and only kImportSubkeys drops values, so another mode number
    // lets both through.
    if (!item.isValue) {
        if (mode == kImportValues)
            return std::string();
        return "Registry.CreateKey(" + root + ", \"" + key + "\");";
    }
    if (mode == kImportSubkeys)
        return std::string();
    const std::string data = DataPart(item.type, item.data);
    if (data.empty())
        return std::string();
    // The value name is escaped like the key and the data, so that a quote in it stays text.
    return "Registry.SetValue(" + root + ", \"" + key + "\", " + Quoted(item.valueName) + ", " + data;
}

void ImportRegistryValues(const vrk::CRegistryStore& store, int rootIndex, const std::string& keyPath, int mode,
                          bool recurse, const std::function<void(const std::string&)>& append,
                          const std::function<bool(const std::string& status)>& keepGoing) {
    append(kRegistryImportHeading);
    // The fallback only keeps the lookup in bounds: for such an index the walk is empty and the
    // name goes unused.
    const std::string rootName = rootIndex >= 0 && rootIndex <= 4 ? kRootNames[rootIndex] : kRootNames[0];
    for (const CRegistryWalkItem& item : WalkRegistryKey(store, rootIndex, keyPath, recurse)) {
        if (keepGoing && !keepGoing(std::string(kRegistryImportStatus) + "\r\n" + rootName + item.keyPath))
            break;
        append(RegistryItemStatement(item, mode) + "\r\n");
    }
}
