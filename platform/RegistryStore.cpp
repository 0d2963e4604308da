/*
 * Keeps a tree of keys and typed values in one text file. Each lookup loads the whole file into a
 * fresh KeyMap, and each change saves the whole map again. Keys are found by root number and
 * upper-cased path, while the path's own spelling is kept beside them for listing. Changes stop
 * when Load fails, so a store that cannot be read is not replaced by an almost empty one.
 */
#include "platform/RegistryStore.h"

#include "platform/AtomicWrite.h"
#include "platform/TextCase.h"
#include "platform/HostPath.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <locale>
#include <memory>
#include <sstream>
#include <sys/stat.h>

namespace vrk {
namespace {

// File form: a first line "VRKREG 1", then for each key "K <root> <hex path>" followed by
// its values "V <type> <hex name> <hex data>". Hex keeps every byte of names and data.
const char kMagic[] = "VRKREG 1";

// Drops empty parts, so that "A\\B\" and "A\B" are one key.
std::string Normalise(const std::string& subkey) {
    std::string out, part;
    // Puts a separator before every part but the first, so leading, trailing and doubled
    // backslashes leave nothing behind.
    auto flush = [&] {
        if (part.empty())
            return;
        if (!out.empty())
            out += '\\';
        out += part;
        part.clear();
    };
    for (char c : subkey) {
        if (c == '\\')
            flush();
        else
            part += c;
    }
    flush();
    return out;
}

std::string ToHex(const std::string& s) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    // Unsigned, because a negative char would give a negative index for bytes above 0x7F.
    for (unsigned char c : s) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    // An empty field would vanish when Load splits the line at spaces, so a dash, which is no hex
    // digit, stands for the empty string.
    return out.empty() ? "-" : out;
}

bool FromHex(const std::string& hex, std::string& out) {
    out.clear();
    if (hex == "-")
        return true;
    if (hex.size() % 2)
        return false;
    for (size_t i = 0; i < hex.size(); i += 2) {
        int v = 0;
        for (size_t j = i; j < i + 2; ++j) {
            char c = hex[j];
            // Accepts lower-case digits only, as ToHex writes them. "41" becomes 4 * 16 + 1 = 65,
            // the byte "A".
            int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (d < 0)
                return false;
            v = v * 16 + d;
        }
        out += char(v);
    }
    return true;
}

std::string g_instanceFile;

} // namespace

std::string CRegistryStore::DefaultFile() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (xdg && *xdg)
        base = xdg;
    else if (const char* home = std::getenv("HOME"))
        base = std::string(home) + "/.config";
    else
        base = ".";
    return base + "/vrkdesign/registry.dat";
}

CRegistryStore& CRegistryStore::Instance() {
    // A change of file replaces the object, so a reference from an earlier call must not be used
    // after the next call that follows such a change.
    static std::unique_ptr<CRegistryStore> store;
    std::string file = g_instanceFile.empty() ? DefaultFile() : g_instanceFile;
    if (!store || store->m_file != file)
        store = std::make_unique<CRegistryStore>(file);
    return *store;
}

void CRegistryStore::SetInstanceFile(const std::string& path) { g_instanceFile = path; }

// Returns false for a malformed store, and KEYS may then hold the part read so far; callers must
// not use it.
bool CRegistryStore::Load(KeyMap& keys) const {
    keys.clear();
    std::ifstream in(m_file, std::ios::binary);
    if (!in) {
        // No store yet reads as empty; a store that exists but cannot be opened does not.
        struct stat st {};
        return stat(CHostPath(m_file).c_str(), &st) != 0 && errno == ENOENT;
    }
    std::string line;
    if (!std::getline(in, line) || line != kMagic)
        return false;
    Key* current = nullptr;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        // The numbers of the file never follow a locale that the program may have made global.
        fields.imbue(std::locale::classic());
        std::string tag;
        fields >> tag;
        if (tag == "K") {
            int root = -1;
            std::string hex, path;
            if (!(fields >> root >> hex) || root < 0 || root > 4 || !FromHex(hex, path))
                return false;
            path = Normalise(path);
            Key& key = keys[{root, AsciiUpperCase(path)}];
            key.path = path;
            // The V lines that follow belong to this key; one that comes before any K line fails
            // the load.
            current = &key;
        } else if (tag == "V") {
            uint32_t type = 0;
            std::string hexName, hexData, name;
            RegValue value;
            if (!current || !(fields >> type >> hexName >> hexData) || !FromHex(hexName, name) ||
                !FromHex(hexData, value.data))
                return false;
            value.type = type;
            // Blank lines are passed over, but an unknown tag fails the load; skipping it would
            // lose that line at the next Save.
            current->values.emplace_back(name, value);
        } else if (!tag.empty()) {
            return false;
        }
    }
    return true;
}

bool CRegistryStore::Save(const KeyMap& keys) const {
    // Create the per-user folder on the first write.
    std::error_code ec;
    // The error code keeps this call from throwing. It is not tested, as the result of the write
    // below decides.
    std::filesystem::create_directories(std::filesystem::path(m_file).parent_path(), ec);
    std::string text = std::string(kMagic) + "\n";
    for (const auto& [id, key] : keys) {
        text += "K " + std::to_string(id.first) + " " + ToHex(key.path) + "\n";
        for (const auto& [name, value] : key.values)
            text += "V " + std::to_string(value.type) + " " + ToHex(name) + " " + ToHex(value.data) + "\n";
    }
    return WriteFileAtomic(m_file, text) == 0;
}

// Enters every ancestor as a key of its own, because SubKeys lists only direct children: "A\B\C"
// adds "A", "A\B" and "A\B\C". Callers refuse an empty path first, since it would be entered as a
// key too.
void CRegistryStore::AddKeyPath(KeyMap& keys, RegRoot root, const std::string& subkey) {
    std::string path = Normalise(subkey);
    for (size_t pos = 0;;) {
        size_t sep = path.find('\\', pos);
        std::string part = path.substr(0, sep);
        Key& key = keys[{int(root), AsciiUpperCase(part)}];
        // A key that already exists keeps its spelling, even when SUBKEY differs in letter case.
        if (key.path.empty())
            key.path = part;
        if (sep == std::string::npos)
            break;
        pos = sep + 1;
    }
}

bool CRegistryStore::KeyExists(RegRoot root, const std::string& subkey) const {
    std::string path = Normalise(subkey);
    if (path.empty())
        return true; // a root always exists
    KeyMap keys;
    // A store that cannot be loaded counts as not having the key.
    return Load(keys) && keys.count({int(root), AsciiUpperCase(path)}) > 0;
}

bool CRegistryStore::QueryValue(RegRoot root, const std::string& subkey, const std::string& name,
                                RegValue& value) const {
    KeyMap keys;
    if (!Load(keys))
        return false;
    auto it = keys.find({int(root), AsciiUpperCase(Normalise(subkey))});
    if (it == keys.end())
        return false;
    // VALUE is left untouched when no name matches.
    for (const auto& [n, v] : it->second.values) {
        if (AsciiEqualNoCase(n, name)) {
            value = v;
            return true;
        }
    }
    return false;
}

std::vector<std::string> CRegistryStore::SubKeys(RegRoot root, const std::string& subkey) const {
    std::vector<std::string> names;
    KeyMap keys;
    if (!Load(keys))
        return names;
    std::string prefix = AsciiUpperCase(Normalise(subkey));
    // The closing separator keeps "AB" from passing as a child of "A". For a root the prefix stays
    // empty and matches every path.
    if (!prefix.empty())
        prefix += '\\';
    for (const auto& [id, key] : keys) {
        if (id.first != int(root) || id.second.compare(0, prefix.size(), prefix) != 0)
            continue;
        // Cuts the path in its own spelling by a length measured on the upper-cased one, so
        // AsciiUpperCase must keep the length. Under "A", "A\B" leaves "B" and is listed; "A\B\C"
        // leaves "B\C" and is not.
        std::string rest = key.path.substr(prefix.size());
        if (!rest.empty() && rest.find('\\') == std::string::npos)
            names.push_back(rest);
    }
    return names;
}

std::vector<std::pair<std::string, RegValue>> CRegistryStore::Values(RegRoot root, const std::string& subkey) const {
    KeyMap keys;
    if (!Load(keys))
        return {};
    auto it = keys.find({int(root), AsciiUpperCase(Normalise(subkey))});
    // An unknown key and a failed load both give an empty list.
    return it == keys.end() ? std::vector<std::pair<std::string, RegValue>>{} : it->second.values;
}

bool CRegistryStore::CreateKey(RegRoot root, const std::string& subkey) {
    KeyMap keys;
    if (!Load(keys))
        return false;
    // A root needs no entry, so there is nothing to save.
    if (Normalise(subkey).empty())
        return true;
    AddKeyPath(keys, root, subkey);
    return Save(keys);
}

bool CRegistryStore::SetValue(RegRoot root, const std::string& subkey, const std::string& name, const RegValue& value) {
    KeyMap keys;
    // Values cannot be set directly on a root.
    if (!Load(keys) || Normalise(subkey).empty())
        return false;
    AddKeyPath(keys, root, subkey);
    Key& key = keys[{int(root), AsciiUpperCase(Normalise(subkey))}];
    for (auto& [n, v] : key.values) {
        if (AsciiEqualNoCase(n, name)) {
            // Only the data and type change; the name keeps its first spelling and its place in
            // the order.
            v = value;
            return Save(keys);
        }
    }
    key.values.emplace_back(name, value);
    return Save(keys);
}

bool CRegistryStore::DeleteValue(RegRoot root, const std::string& subkey, const std::string& name) {
    KeyMap keys;
    if (!Load(keys))
        return false;
    auto it = keys.find({int(root), AsciiUpperCase(Normalise(subkey))});
    if (it == keys.end())
        return false;
    auto& values = it->second.values;
    for (auto v = values.begin(); v != values.end(); ++v) {
        if (AsciiEqualNoCase(v->first, name)) {
            // Erasing invalidates the iterator, so the loop is left at once.
            values.erase(v);
            return Save(keys);
        }
    }
    return false;
}

bool CRegistryStore::DeleteKey(RegRoot root, const std::string& subkey) {
    KeyMap keys;
    std::string path = AsciiUpperCase(Normalise(subkey));
    // A root itself cannot be deleted, nor a key that is not there.
    if (!Load(keys) || path.empty() || !keys.count({int(root), path}))
        return false;
    // With the separator, deleting "A" takes "A\B" along but leaves "AB" alone.
    std::string prefix = path + '\\';
    for (auto it = keys.begin(); it != keys.end();) {
        bool under = it->first.first == int(root) &&
                     (it->first.second == path || it->first.second.compare(0, prefix.size(), prefix) == 0);
        it = under ? keys.erase(it) : std::next(it);
    }
    // The subtree is removed in memory first and written once, so no intermediate state reaches
    // the file.
    return Save(keys);
}

} // namespace vrk
