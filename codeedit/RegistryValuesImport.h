// Registry keys and values as Lua statements of the setup's script library: Registry.CreateKey
// for a key and Registry.SetValue for a value, one line per item of a walk under a chosen key.
// On Linux the walk reads the program's registry store, not a Windows machine's registry.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vrk {
class CRegistryStore;
}

// One item the walk visits: a key (no value name) or one of its values.
struct CRegistryWalkItem {
    // "\ClassesRoot", "\CurrentConfig", "\CurrentUser", "\LocalMachine" or "\Users".
    std::string registryName;
    std::string keyPath;
    bool isValue = false;
    std::string valueName;
    uint32_t type = 0;
    std::string data;
};

// What to import: keys only, values only, or both.
enum RegistryImportMode : int { kImportSubkeys = 0, kImportValues = 1, kImportSubkeysAndValues = 2 };

// The key (root index 0-4, path below it), then its values, then its subkeys; below the
// subkeys only when recurse is set.
std::vector<CRegistryWalkItem> WalkRegistryKey(const vrk::CRegistryStore& store, int rootIndex,
                                               const std::string& keyPath, bool recurse);
// The item's statement, or an empty text when the mode leaves it out or its type has none.
std::string RegistryItemStatement(const CRegistryWalkItem& item, int mode);
// The heading line and each item's statement line as appended to a script. keepGoing is asked
// before each item with the item's root and key path; false stops the walk (what was appended
// stays).
void ImportRegistryValues(const vrk::CRegistryStore& store, int rootIndex, const std::string& keyPath, int mode,
                          bool recurse, const std::function<void(const std::string&)>& append,
                          const std::function<bool(const std::string& status)>& keepGoing);

inline constexpr const char* kRegistryImportHeading = "\r\n-- Values imported from the Registry:\r\n";
inline constexpr const char* kRegistryImportStatus = "Importing Registry values...";
