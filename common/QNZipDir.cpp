/*
 * Lists the items of a zip archive that match a wildcard pattern and looks them up by name. Read
 * passes the archive's items through ZipItemMatches and keeps copies of the matches in m_entries,
 * which FindEntry then searches in order. The pointers FindEntry hands out belong to that list, so
 * the next Read ends their life.
 */
#include "common/QNZipDir.h"

#include "common/PathFunctions.h"
#include "common/ZipArchiveReader.h"
#include "platform/FileFind.h"
#include "platform/PathSeparators.h"
#include "platform/TextCase.h"

#include <zip.h>

#include <algorithm>

namespace {
std::string Unquoted(std::string s) {
    while (!s.empty() && s.front() == '"')
        s.erase(s.begin());
    while (!s.empty() && s.back() == '"')
        s.pop_back();
    return WithForwardSlashes(s);
}
} // namespace

bool ZipItemMatches(const std::string& name, const std::string& pattern, bool recurse) {
    const std::string p = Unquoted(pattern);
    // The whole path is tried first, then the text after the last slash: "docs/a.txt" meets "a.*"
    // through "a.txt".
    if (recurse) {
        const size_t slash = name.rfind('/');
        return MatchesWildcard(name, p) ||
               (slash != std::string::npos && MatchesWildcard(name.substr(slash + 1), p));
    }
    // Level by level, so that "*" never reaches into a folder.
    if (std::count(name.begin(), name.end(), '/') != std::count(p.begin(), p.end(), '/'))
        return false;
    size_t n = 0, q = 0;
    while (true) {
        const size_t nEnd = std::min(name.find('/', n), name.size()),
                     qEnd = std::min(p.find('/', q), p.size());
        if (!MatchesWildcard(name.substr(n, nEnd - n), p.substr(q, qEnd - q)))
            return false;
        if (nEnd == name.size())
            return true;
        n = nEnd + 1;
        q = qEnd + 1;
    }
}

int CQNZipDir::Read(const std::string& archive, const std::string& pattern, bool recurse) {
    m_entries.clear();
    CZipArchiveReader reader;
    if (int rc = reader.Open(archive))
        return rc;
    // Matches gather in a local list, so an error midway leaves m_entries empty, not half filled.
    std::vector<std::unique_ptr<CQNZipEntryInfo>> found;
    const int rc = reader.ForEachItem([&](const CQNZipEntryInfo& item) {
        if (ZipItemMatches(item.m_name, pattern, recurse))
            found.push_back(std::make_unique<CQNZipEntryInfo>(item));
        return true;
    });
    if (rc != ZIP_ER_OK)
        return rc;
    if (found.empty())
        return ZIP_ER_NOENT;
    m_entries = std::move(found);
    return ZIP_ER_OK;
}

CQNZipEntryInfo* CQNZipDir::FindEntry(const std::string& name) const {
    for (const auto& entry : m_entries)
        if (AsciiEqualNoCase(entry->m_name, name))
            return entry.get();
    return nullptr;
}
