/*
 * Keeps the list of named filters and moves it between memory and an XML file. FindFilter, which
 * ignores ASCII letter case, is the base of both removal and the duplicate check while loading, so
 * names count as the same in both places.
 */
#include "files/VRKFilterManager.h"

#include "common/QNXMLDocument.h"
#include "platform/FileFind.h"
#include "platform/TextCase.h"

#include <memory>

CVRKFilesFilter* CVRKFilterManager::FindFilter(const std::string& name) const {
    for (const auto& filter : m_Filters)
        if (AsciiEqualNoCase(filter->m_strName, name))
            return filter.get();
    return nullptr;
}

void CVRKFilterManager::RemoveFilter(const std::string& name) {
    const long index = m_Filters.Find(FindFilter(name));
    if (index >= 0)
        m_Filters.RemoveAt(size_t(index));
}

bool CVRKFilterManager::LoadFilters(const std::string& path) {
    if (!PathExists(path))
        return false;
    CQNXMLDocument doc;
    if (!doc.LoadFile(path) || !doc.FindElement("VRKListFilters"))
        return false;
    // The list is emptied only once the file has parsed and its root was found; earlier failures
    // return with the old filters in place.
    m_Filters.RemoveAll();
    m_strPath = path;
    while (doc.FindChildElement("Filter")) {
        // Held by the unique_ptr until the list takes it over through release(), so a duplicate is
        // freed at the end of the round.
        auto filter = std::make_unique<CVRKFilesFilter>();
        filter->ReadXML(doc);
        // Of two names that differ only in case the first one wins.
        if (!FindFilter(filter->m_strName))
            m_Filters.AddTail(filter.release());
    }
    return true;
}

bool CVRKFilterManager::SaveFilters(const std::string& path) {
    if (!path.empty())
        m_strPath = path;
    CQNXMLDocument doc;
    doc.AddElement("VRKListFilters");
    for (const auto& filter : m_Filters)
        filter->WriteXML(doc);
    // The file is replaced whole, so a read-only file is no obstacle.
    return doc.SaveFile(m_strPath);
}
