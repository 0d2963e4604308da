/*
 * Looks for the path as given, then under the base folder, and returns the first that exists as a
 * full path without trailing separators.
 */
#include "scripteditor/RelativePathHandler.h"

#include "platform/FileFind.h"
#include "platform/FullPath.h"
#include "platform/PathSeparators.h"

std::string CRelativePathHandler::MakeAbsolute(const std::string& base, const std::string& path) {
    if (path.empty())
        return {};
    const std::string given = ResolveCase(path);
    if (PathExists(given))
        return WithoutTrailingSeparators(FullPathOrAsGiven(given));
    // A path that starts with a separator is not joined to the base, and an empty base would turn
    // "x" into "/x", a path from the root.
    if (IsPathSeparator(path[0]) || base.empty())
        return {};
    const std::string joined = ResolveCase(WithoutTrailingSeparators(base) + "/" + path);
    if (PathExists(joined))
        return WithoutTrailingSeparators(FullPathOrAsGiven(joined));
    return {};
}
