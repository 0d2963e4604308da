// The user's file filters: loaded from the per-user filters file (seeded from the shipped
// default file) and shared by whatever project is open.
#pragma once

#include "files/VRKFilesFilter.h"
#include "platform/ObjectList.h"

#include <string>

class CVRKFilterManager {
public:
    CVRKFilesFilter* FindFilter(const std::string& name) const;
    void RemoveFilter(const std::string& name);
    void RemoveAllFilters() { m_Filters.RemoveAll(); }

    // Replaces the filters by those of a filters file; false (nothing changed) when the file
    // is missing, unreadable or foreign.
    bool LoadFilters(const std::string& path);
    // Writes the filters to the path, or to the remembered path when it is empty.
    bool SaveFilters(const std::string& path = std::string());

    CObjectList<CVRKFilesFilter>& GetFilters() { return m_Filters; }
    const std::string& GetRememberedPath() const { return m_strPath; }

private:
    CObjectList<CVRKFilesFilter> m_Filters;
    std::string m_strPath;
};
