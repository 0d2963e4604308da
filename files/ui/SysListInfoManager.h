// Icons of files and folders by type: the desktop's icon provider is asked once per file
// extension (every ".exe" and ".ico" has its own icon and is asked each time), once per folder.
// Indices point into the manager's own image list.
#pragma once

#include <QFileIconProvider>
#include <QIcon>
#include <QList>

#include <string>
#include <unordered_map>

class CSysListInfoManager {
public:
    // The index of the icon for a file (its extension) or a folder (its path); a path that
    // does not exist gets the icon of a library file.
    int GetIconIndex(const std::string& path, const std::string& extension, bool folder);
    // The cached index of a key, or -1.
    int FindIconIndex(const std::string& key) const;
    bool HasExtension(const std::string& key) const { return FindIconIndex(key) >= 0; }
    void DeleteAll() { m_cache.clear(); }

    QIcon GetIcon(int index) const { return index >= 0 && index < m_icons.size() ? m_icons[index] : QIcon(); }
    // How many times the icon provider was asked (tests).
    int GetLookupCount() const { return m_lookups; }

private:
    int AddIcon(const QIcon& icon);
    int LibraryIconIndex();

    // By key in lower case: a project of many files asks for each of them, and its files may
    // carry hundreds of extensions.
    std::unordered_map<std::string, int> m_cache;
    QList<QIcon> m_icons;
    QFileIconProvider m_provider;
    int m_lookups = 0;
};
