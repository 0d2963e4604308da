// Single questions to the system: registry values (from the program's registry store),
// disk space, font names, self-registering libraries, language files and INI sections.
#pragma once

#include "platform/RegistryStore.h"

#include <cstdint>
#include <string>
#include <vector>

// Reads a value into out (which starts empty). False when the key does not exist; otherwise
// true, with out empty when the value is missing or does not fit bufferSize (string values
// need room for their final NUL).
bool ReadRegistryValue(vrk::RegRoot root, const std::string& subkey, const std::string& valueName, std::string& out,
                       size_t bufferSize);

// As above by root index (0 classes root, 1 current configuration, 3 local machine, 4 users,
// anything else the current user), but the result is whether the value was read. The value
// name "**keyexists**" asks only whether the key exists: type 1 and "TRUE".
bool ReadRegistryValueByRoot(int rootIndex, const std::string& subkey, const std::string& valueName, std::string& out,
                             size_t bufferSize, uint32_t& type);

// "HKEY_CLASSES_ROOT" ... "HKEY_USERS" for indexes 0-4; empty otherwise.
std::string GetRegistryRootName(int rootIndex);

// Free bytes (all of them, not the caller's quota) and total size of the file system that
// holds the path: 0 on success, 1 on failure with bytes = 0.
int GetDiskFreeSpaceOfPath(const std::string& path, uint64_t& bytes);
int GetDiskSizeOfPath(const std::string& path, uint64_t& bytes);

// The full name of a TrueType font (its Macintosh Roman name record) followed by
// " (TrueType)", or "Unknown".
std::string GetTrueTypeFontName(const std::string& path);
// The family name of a TrueType font (its Macintosh Roman name record 1, at most 299 bytes),
// without a suffix, or "Unknown".
std::string GetTrueTypeFamilyName(const std::string& path);

// Whether the file is a ".dll" or ".ocx" whose export table names "DllRegisterServer". The
// file is only read, never loaded or run. Names in ignoredNames (compared without regard to
// case) are never self-registering. On a failure errorCode receives the system error code:
// 126 the file cannot be read as a library, 127 it does not export the function.
bool IsSelfRegisteringFile(const std::string& path, uint32_t& errorCode, const std::vector<std::string>& ignoredNames);

// 1 the file does not exist, 2 it is not a language file, 10 it is one.
int CheckLanguageFile(const std::string& path);

// Empties the list and appends, for each line of the section, the text before the first "="
// and the rest with further "=" removed (a line without "=" gives itself and ""). False when
// the list is missing, the path or section is empty, or the file cannot be read.
bool ReadIniSectionPairs(std::vector<std::string>* list, const std::string& path, const std::string& section);
