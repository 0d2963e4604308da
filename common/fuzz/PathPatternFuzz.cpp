// Hostile names, patterns and paths through the wildcard matcher and the path texts. The
// input is a name, a NUL and a pattern; the pattern also goes through the path functions.
#include "common/PathFunctions.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    size_t cut = input.find('\0');
    std::string name = cut == std::string::npos ? input : input.substr(0, cut);
    std::string pattern = cut == std::string::npos ? std::string() : input.substr(cut + 1);

    MatchesWildcard(name, pattern);
    MatchesWildcard(pattern, name);
    for (int max : {0, 5, 20, 47})
        ShortenPath(pattern, max);
    CheckFolderPath(pattern, true, true);
    ValidatePath(pattern, true, false);
    NeedsLongFileNames(pattern);
    IsShortNamePath(pattern, false);
    ReplaceFoldersWithConstants(pattern, "%SystemFolder%");
    return 0;
}
