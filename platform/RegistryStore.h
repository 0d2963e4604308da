// The registry of this program: a per-user store of keys and typed values under the five
// predefined roots, kept in one file. Key and value names compare without regard to case
// and keep the case they were written with; subkeys are separated by backslashes. A store
// file that cannot be read as a whole is never written over, so nothing in it is lost.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace vrk {

// In the order of the root indexes that callers pass around.
enum class RegRoot : int { ClassesRoot = 0, CurrentConfig = 1, CurrentUser = 2, LocalMachine = 3, Users = 4 };

// Value types, numbered as in registry files.
enum RegType : uint32_t {
    kRegNone = 0,
    kRegSz = 1,
    kRegExpandSz = 2,
    kRegBinary = 3,
    kRegDword = 4,
    kRegMultiSz = 7,
    kRegQword = 11,
};

struct RegValue {
    uint32_t type = kRegNone;
    std::string data; // text without a final NUL for string types; raw bytes otherwise
};

class CRegistryStore {
public:
    // The store of the process: by default "registry.dat" in the per-user configuration
    // folder ($XDG_CONFIG_HOME/vrkdesign, else ~/.config/vrkdesign); SetInstanceFile moves it
    // (the program at start, tests to their temporary folder).
    static CRegistryStore& Instance();
    static void SetInstanceFile(const std::string& path);
    static std::string DefaultFile();

    explicit CRegistryStore(std::string file) : m_file(std::move(file)) {}
    const std::string& File() const { return m_file; }

    bool KeyExists(RegRoot root, const std::string& subkey) const;
    // The value's name "" is the key's default value. False when the key or value is missing.
    bool QueryValue(RegRoot root, const std::string& subkey, const std::string& name, RegValue& value) const;
    std::vector<std::string> SubKeys(RegRoot root, const std::string& subkey) const;
    std::vector<std::pair<std::string, RegValue>> Values(RegRoot root, const std::string& subkey) const;

    // Writes save the store at once; false when the file cannot be read or written.
    bool CreateKey(RegRoot root, const std::string& subkey);
    bool SetValue(RegRoot root, const std::string& subkey, const std::string& name, const RegValue& value);
    bool DeleteValue(RegRoot root, const std::string& subkey, const std::string& name);
    bool DeleteKey(RegRoot root, const std::string& subkey); // with everything under it

private:
    struct Key {
        std::string path; // as written
        std::vector<std::pair<std::string, RegValue>> values;
    };
    using KeyMap = std::map<std::pair<int, std::string>, Key>; // (root, folded path)

    bool Load(KeyMap& keys) const;
    bool Save(const KeyMap& keys) const;
    static void AddKeyPath(KeyMap& keys, RegRoot root, const std::string& subkey);

    std::string m_file;
};

} // namespace vrk
