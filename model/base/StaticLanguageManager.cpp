/*
 * Picks a message table from a borrowed list by language, falling back on the default table, and
 * then reads and writes texts through the picked one. Both the list and the selection are plain
 * pointers, so whoever removes a table or destroys the list must first reset them here.
 */
#include "model/base/StaticLanguageManager.h"

#include "platform/Prompt.h"

#include <algorithm>

CVRKLanguageFile* CStaticLanguageManager::FindLanguage(int primary,
                                                       const std::vector<uint8_t>& wanted) const {
    if (!m_pList)
        return nullptr;
    for (const auto& table : *m_pList) {
        const CVRKLanguageMap& lang = table->m_language;
        if (lang.m_nPrimary != primary)
            continue;
        // List order decides between several matches: a table without sub-language ids placed
        // before a more exact one wins.
        if (lang.m_secondary.empty() || wanted.empty())
            return &*table;
        // Order and extra ids do not matter: wanted {1, 2} matches a table with {2, 1, 4} but not
        // one with {1}.
        const bool all = std::all_of(wanted.begin(), wanted.end(), [&lang](uint8_t id) {
            return std::find(lang.m_secondary.begin(), lang.m_secondary.end(), id) !=
                   lang.m_secondary.end();
        });
        if (all)
            return &*table;
    }
    return nullptr;
}

CVRKLanguageFile* CStaticLanguageManager::FindDefaultLanguage() const {
    if (!m_pList)
        return nullptr;
    for (const auto& table : *m_pList)
        if (table->m_language.m_nDefault != 0)
            return &*table;
    return nullptr;
}

CVRKLanguageFile* CStaticLanguageManager::SelectLanguage(int primary,
                                                         const std::vector<uint8_t>& wanted) {
    CVRKLanguageFile* table = FindLanguage(primary, wanted);
    if (!table)
        table = FindDefaultLanguage();
    if (!table) {
        ShowMessage("Error finding language.", "", MB_OK);
        return nullptr;
    }
    m_pSelected = table;
    return table;
}

std::string CStaticLanguageManager::GetMessage(const std::string& id) const {
    if (m_pSelected)
        if (const CVRKMessageID* message = m_pSelected->FindMessage(id))
            return message->m_strText;
    return id;
}

bool CStaticLanguageManager::SetMessage(const std::string& id, const std::string& text) {
    // The ID later serves as an XML element name, and one invalid ID keeps CVRKLanguageFile from
    // writing its whole table, so it is refused on entry.
    if (!m_pSelected || !IsValidMessageID(id))
        return false;
    if (CVRKMessageID* message = m_pSelected->FindMessage(id))
        message->m_strText = text;
    else
        m_pSelected->m_messages.AddTail(new CVRKMessageID(id, text));
    return true;
}

int CStaticLanguageManager::IsCurrentLanguageRTL() const {
    return m_pSelected ? m_pSelected->m_language.m_nRTL : 0;
}
