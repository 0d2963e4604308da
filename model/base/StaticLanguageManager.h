// Chooses one message table of a list by language and reads and writes texts in it. The
// tables belong to their screen or package; the manager only points at them.
#pragma once

#include "model/base/VRKLanguageFile.h"

#include <cstdint>
#include <string>
#include <vector>

class CStaticLanguageManager {
public:
    void SetLanguageList(CObjectList<CVRKLanguageFile>* list) { m_pList = list; }
    CObjectList<CVRKLanguageFile>* GetLanguageList() const { return m_pList; }

    // The first table with the primary id whose sub-language ids hold every wanted one (a
    // table without sub-language ids, or an empty wanted list, matches on the primary id).
    CVRKLanguageFile* FindLanguage(int primary, const std::vector<uint8_t>& wanted) const;
    // The first table marked default.
    CVRKLanguageFile* FindDefaultLanguage() const;
    // Selects the matching table, else the default one; without either it reports
    // "Error finding language.", keeps the selection and gives null.
    CVRKLanguageFile* SelectLanguage(int primary, const std::vector<uint8_t>& wanted);
    CVRKLanguageFile* GetSelectedLanguage() const { return m_pSelected; }
    // Selects a table of the list directly (null clears the selection).
    void SetSelectedLanguage(CVRKLanguageFile* table) { m_pSelected = table; }

    // The text of the first message with the ID in the selected table; the ID itself when the
    // table lacks it or nothing is selected.
    std::string GetMessage(const std::string& id) const;
    // Sets the text of the first message with the ID, appending one when missing; false, with
    // nothing changed, when nothing is selected or the ID is not a valid message ID.
    bool SetMessage(const std::string& id, const std::string& text);
    int IsCurrentLanguageRTL() const;

private:
    CObjectList<CVRKLanguageFile>* m_pList = nullptr;
    CVRKLanguageFile* m_pSelected = nullptr;
};
