// The columns of the file views: which the user shows, in what order, how wide and which way
// each sorts next, kept per list in a columns file of the user's settings folder that is seeded
// from the program's defaults file. A column is known by its text alone: the text decides what
// its cells show and how it sorts.
#pragma once

#include "platform/ObjectList.h"

#include <cstdint>
#include <string>

class CSetupFileData;

class CDVColumnData {
public:
    int32_t SortAsc = 1;
    int32_t Visible = 1;
    std::string Text;
    int32_t Width = 100;
};

class CDesignViewColumnsManager {
public:
    // The user's and the program's columns files of a list (0 archive, 1 external).
    void SetListKind(int listKind);
    void SetFiles(const std::string& userFile, const std::string& defaultsFile);
    const std::string& GetUserFile() const { return m_strUserFile; }
    const std::string& GetDefaultsFile() const { return m_strDefaultsFile; }

    // Rebuilds the records from the user file, else from the defaults file; a defaults file
    // that is missing or unreadable is reported and leaves no columns.
    void Load();
    // Replaces the user file with the records.
    bool Save() const;
    void RemoveAll() { m_Columns.RemoveAll(); }

    CObjectList<CDVColumnData>& GetColumns() { return m_Columns; }
    const CObjectList<CDVColumnData>& GetColumns() const { return m_Columns; }

private:
    bool ReadFile(const std::string& path);

    CObjectList<CDVColumnData> m_Columns;
    std::string m_strUserFile;
    std::string m_strDefaultsFile;
};

namespace DesignViewColumns {

// The column set's number of a column text (letter case counts), or -1 for a text it lacks.
int ColumnId(const std::string& columnText);
std::string GetColumnText(int id, const CSetupFileData& entry);
// What a cell of the column with this text shows for the entry; empty for an unknown text.
std::string GetColumnText(const std::string& columnText, const CSetupFileData& entry);
// A cell text as the list shows it: longer than 255 characters, its first 252 and "...".
std::string CutCellText(const std::string& text);
// -1, 0 or 1 for the first entry against the second by the column's rule, reversed when the
// column's SortAsc is 0; 0 for a column that does not sort.
int CompareItems(const CSetupFileData& a, const CSetupFileData& b, const CDVColumnData& column);
int CompareItems(const CSetupFileData& a, const CSetupFileData& b, int id, bool ascending);
// Whether the column compares entries by a text (letter case ignored), and that text: a sort
// of many rows works each row's text out once and compares the texts with
// FileEntryText::CompareNoCase, in the order CompareItems gives.
bool SortsByText(int id);
std::string SortText(int id, const CSetupFileData& entry);

} // namespace DesignViewColumns
