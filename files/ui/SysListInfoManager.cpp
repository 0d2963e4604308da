/*
 * GetIconIndex reduces a file to its extension and a folder to its path, and tries that key in the
 * cache before it touches the disk. On a miss it resolves the path, asks the provider and appends
 * the icon; a failure on the way ends in the library icon. Clearing the cache leaves the icon list
 * alone, so indices already handed out stay valid.
 */
#include "files/ui/SysListInfoManager.h"

#include "common/FileInfo.h"
#include "platform/PathSeparators.h"
#include "platform/TextCase.h"
#include "platform/qt/QtText.h"

#include <QFileInfo>

namespace {

constexpr const char* kLibraryKey = "dll";

} // namespace

int CSysListInfoManager::FindIconIndex(const std::string& key) const {
    const auto found = m_cache.find(AsciiLowerCase(key));
    return found == m_cache.end() ? -1 : found->second;
}

int CSysListInfoManager::AddIcon(const QIcon& icon) {
    m_icons.append(icon);
    return int(m_icons.size()) - 1;
}

// Shares the key "dll" with real libraries: whichever is asked for first supplies the icon for
// both.
int CSysListInfoManager::LibraryIconIndex() {
    int index = FindIconIndex(kLibraryKey);
    if (index < 0) {
        QIcon icon = QIcon::fromTheme("application-x-sharedlib");
        if (icon.isNull())
            icon = m_provider.icon(QFileIconProvider::File);
        index = AddIcon(icon);
        m_cache.emplace(kLibraryKey, index);
    }
    return index;
}

int CSysListInfoManager::GetIconIndex(const std::string& path, const std::string& extension, bool folder) {
    std::string key = folder ? path : extension;
    std::string lookup = path;
    if (folder) {
        while (!key.empty() && IsPathSeparator(key.back()))
            key.pop_back();
        lookup = key;
        // The closing backslash keeps a folder's key apart from an extension: a folder "dll" is
        // cached as "dll\".
        key += '\\';
    }
    key.erase(0, key.find_first_not_of('.') == std::string::npos ? key.size() : key.find_first_not_of('.'));
    const int cached = FindIconIndex(key);
    if (cached >= 0)
        return cached;
    // The path as stored on disk: a project written elsewhere may give its names in another
    // letter case.
    std::string full;
    // Failures are not cached under the key, so a missing "a.txt" does not stop an existing
    // "b.txt" from getting its own icon later.
    if (!GetFullPathWithCase(full, lookup))
        return LibraryIconIndex();
    const QFileInfo info(ToQt(WithForwardSlashes(full)));
    if (!info.exists())
        return LibraryIconIndex();
    ++m_lookups;
    const QIcon icon = m_provider.icon(info);
    if (icon.isNull())
        return LibraryIconIndex();
    const int index = AddIcon(icon);
    // Programs and icon files each carry their own picture.
    if (!AsciiEqualNoCase(key, "exe") && !AsciiEqualNoCase(key, "ico"))
        m_cache.emplace(AsciiLowerCase(key), index);
    return index;
}
