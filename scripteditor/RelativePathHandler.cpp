#include "scripteditor/RelativePathHandler.h"

#include "platform/FileFind.h"
#include "platform/PathSeparators.h"

#include <filesystem>
#include <system_error>

namespace {

std::string FullPath(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(path, error);
    return (error ? path : full).lexically_normal().string();
}

}  // namespace

std::string CRelativePathHandler::MakeAbsolute(const std::string& base, const std::string& path) {
    if (path.empty())
        return {};
    const std::string given = ResolveCase(path);
    if (PathExists(given))
        return WithoutTrailingSeparators(FullPath(given));
    if (IsPathSeparator(path[0]) || base.empty())
        return {};
    const std::string joined = ResolveCase(WithoutTrailingSeparators(base) + "/" + path);
    if (PathExists(joined))
        return WithoutTrailingSeparators(FullPath(joined));
    return {};
}
