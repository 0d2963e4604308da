/*
 * Keeps the set of columns of a file list in XML and supplies each column's cell text and sort
 * order. Load fills the column list from the user's file or, failing that, from the defaults; Save
 * writes the user's file. The DesignViewColumns functions work from one constant table in which a
 * column's position is its id, and the column's text links a saved column to its table row.
 * CompareItems picks the comparison by the row's sort kind, so text, numbers and versions each
 * order by their own rule.
 */
#include "files/DesignViewColumns.h"

#include "builder/config/BuildConfigManager.h"
#include "common/DirectoryManager.h"
#include "common/QNXMLDocument.h"
#include "common/TextFormatting.h"
#include "files/FileEntryText.h"
#include "model/SetupFileData.h"
#include "model/base/XMLValues.h"
#include "platform/FileFind.h"
#include "platform/Prompt.h"

#include <ctime>
#include <memory>

// Kind 0 takes one pair of files and every other kind the second pair. This only sets the names;
// the columns stay as they are until Load is called.
void CDesignViewColumnsManager::SetListKind(int listKind) {
    SetFiles(GetProgramFile(listKind == 0 ? 3 : 5), GetProgramFile(listKind == 0 ? 4 : 6));
}

void CDesignViewColumnsManager::SetFiles(const std::string& userFile, const std::string& defaultsFile) {
    m_strUserFile = userFile;
    m_strDefaultsFile = defaultsFile;
}

// Appends to m_Columns without clearing it, so Load empties the list first. False means that the
// document did not load or has no "Columns" element; a "Columns" element without children still
// counts as read.
bool CDesignViewColumnsManager::ReadFile(const std::string& path) {
    CQNXMLDocument doc;
    if (!doc.LoadFile(path) || !doc.FindElement("Columns"))
        return false;
    while (doc.FindChildElement("ColumnData")) {
        auto column = std::make_unique<CDVColumnData>();
        doc.EnterElement();
        // Each value is found by name; a missing one keeps its default.
        ReadXMLString(doc, "Text", column->Text);
        ReadXMLInt(doc, "SortAsc", column->SortAsc);
        ReadXMLInt(doc, "Visible", column->Visible);
        ReadXMLInt(doc, "Width", column->Width);
        // Steps back out to "Columns", so that the next FindChildElement looks for the following
        // sibling and not inside this column.
        doc.LeaveElement();
        // release hands the column over to the list, which owns it from here on.
        m_Columns.AddTail(column.release());
    }
    return true;
}

void CDesignViewColumnsManager::Load() {
    // With neither file named, the current columns are kept rather than cleared.
    if (m_strUserFile.empty() && m_strDefaultsFile.empty())
        return;
    m_Columns.RemoveAll();
    if (PathExists(m_strUserFile) && ReadFile(m_strUserFile))
        return;
    m_Columns.RemoveAll();
    // The defaults are the last resort: if they are missing or unreadable, the user gets a message
    // and the column list stays empty.
    if (!PathExists(m_strDefaultsFile)) {
        ShowMessage("Failed to find column defaults file: " + m_strDefaultsFile, "Error", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (!ReadFile(m_strDefaultsFile)) {
        m_Columns.RemoveAll();
        ShowMessage("Failed to load column defaults file: " + m_strDefaultsFile, "Error", MB_OK | MB_ICONEXCLAMATION);
    }
}

// Only the user's file is written, never the defaults. Its element names must match those ReadFile
// looks up, or the values would fall back to their defaults on the next Load.
bool CDesignViewColumnsManager::Save() const {
    if (m_strUserFile.empty() && m_strDefaultsFile.empty())
        return false;
    CQNXMLDocument doc;
    doc.AddElement("Columns");
    for (const auto& column : m_Columns) {
        CXMLOutput out(doc);
        out.Open("ColumnData");
        WriteXMLString(out, "Text", column->Text);
        // Both flags are normalised, so a nonzero value such as 5 is stored as 1; the width is
        // stored as it is.
        WriteXMLInt(out, "SortAsc", column->SortAsc ? 1 : 0);
        WriteXMLInt(out, "Visible", column->Visible ? 1 : 0);
        WriteXMLInt(out, "Width", column->Width);
        out.Close();
    }
    // The document is written whole over the old file, whatever its attributes.
    return doc.SaveFile(m_strUserFile);
}

namespace DesignViewColumns {

namespace {

// Tells CompareItems which members of a Column to use. Text compares sortText, CellText the
// displayed text, Signed and Unsigned the key as a number, Flag a key of 0 or 1, Version key and
// then key2; None treats all rows as equal.
enum class Sort { None, Text, CellText, Signed, Unsigned, Flag, Version };

using TextOf = std::string (*)(const CSetupFileData&);
using KeyOf = uint64_t (*)(const CSetupFileData&);

// CompareItems calls these pointers without a null check, so a row must fill what its sort kind
// uses: sortText for Text, key for Signed, Unsigned and Flag, both keys for Version.
struct Column {
    const char* text;
    TextOf cell;
    Sort sort;
    // The compared text of a Text sort, or the first number of a numeric one.
    TextOf sortText = nullptr;
    KeyOf key = nullptr;
    KeyOf key2 = nullptr;
};

std::string Bool(uint8_t flag) { return flag ? "TRUE" : "FALSE"; }

std::string DateText(uint64_t time) {
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const time_t t = static_cast<time_t>(time);
    struct tm local;
    // A time that cannot be converted gives an empty cell.
    if (!localtime_r(&t, &local))
        return {};
    // The month's name is written by us so that the text does not follow the locale.
    char buffer[32];
    // tm_mon counts from 0 and tm_year from 1900: day 5, month 2 and year 124 give "5-Mar-2024".
    snprintf(buffer, sizeof buffer, "%d-%s-%d", local.tm_mday, months[local.tm_mon], local.tm_year + 1900);
    return buffer;
}

// The lambdas capture nothing, which lets them convert to the plain function pointers TextOf and
// KeyOf.
#define FIELD(name) [](const CSetupFileData& f) -> std::string { return f.name; }
#define FLAG(name) [](const CSetupFileData& f) { return Bool(f.name); }
#define FLAGKEY(name) [](const CSetupFileData& f) -> uint64_t { return f.name ? 1 : 0; }

// Ids are positions here, so inserting or moving a row changes the ids after it. The texts are
// matched exactly against saved columns, so rewording one cuts those columns off from their row.
// Cell and sort key may differ on purpose: an inverted folder filter shows "NOT(*.tmp)" but sorts
// as "*.tmp", and Size shows grouped digits but sorts by number, since as text "1,000" would come
// before "900". Install Order is widened through int64_t so that -1 survives the trip through the
// unsigned key and sorts before 0.
const Column kColumns[] = {
    {"Name",
     [](const CSetupFileData& f) { return f.FldRef && f.MatchMode == 1 ? "NOT(" + f.FileName + ")" : f.FileName; },
     Sort::Text, FIELD(FileName)},
    {"Local Folder", FIELD(Source), Sort::Text, FIELD(Source)},
    {"Runtime Folder", FIELD(RTSource), Sort::Text, FIELD(RTSource)},
    {"Destination", FIELD(Dest), Sort::Text, FIELD(Dest)},
    {"Install Order", [](const CSetupFileData& f) { return std::to_string(f.InstallOrder); }, Sort::Signed, nullptr,
     [](const CSetupFileData& f) { return uint64_t(int64_t(f.InstallOrder)); }},
    {"Package", [](const CSetupFileData& f) { return FileEntryText::JoinTrimmed(f.Packages); }, Sort::CellText},
    {"Shortcut", FileEntryText::Shortcut, Sort::CellText},
    {"Size", [](const CSetupFileData& f) { return FormatNumberWithGroups(f.Size); }, Sort::Unsigned, nullptr,
     [](const CSetupFileData& f) { return f.Size; }},
    {"Compress File", FLAG(Compress), Sort::Flag, nullptr, FLAGKEY(Compress)},
    {"Supress \"In-Use\" Notice", FLAG(SupInUse), Sort::Flag, nullptr, FLAGKEY(SupInUse)},
    {"Failsafe Copy", FLAG(Protect), Sort::Flag, nullptr, FLAGKEY(Protect)},
    {"Create Backup", FLAG(Backup), Sort::Flag, nullptr, FLAGKEY(Backup)},
    {"Never Remove", FLAG(NoRemove), Sort::Flag, nullptr, FLAGKEY(NoRemove)},
    {"Shared", FLAG(Shared), Sort::Flag, nullptr, FLAGKEY(Shared)},
    {"Register COM", FLAG(RegOCX), Sort::Flag, nullptr, FLAGKEY(RegOCX)},
    {"Register TypeLib", FLAG(RegTLB), Sort::Flag, nullptr, FLAGKEY(RegTLB)},
    {"Disable CRC Check", FLAG(NoCRC), Sort::Flag, nullptr, FLAGKEY(NoCRC)},
    {"Register TTF",
     [](const CSetupFileData& f) { return f.RegTTF ? "TRUE (" + f.TTFName + ")" : std::string("FALSE"); },
     Sort::CellText},
    {"Install Attributes", FileEntryText::Attributes, Sort::CellText},
    {"Date", [](const CSetupFileData& f) { return DateText(f.TmModify); }, Sort::Unsigned, nullptr,
     [](const CSetupFileData& f) { return f.TmModify; }},
    {"Product Ver",
     [](const CSetupFileData& f) {
         // The cell is blank unless UseTrueVer is set, while the sort keys read the version
         // numbers either way.
         return f.UseTrueVer ? FileEntryText::Version(f.ProdVerMS, f.ProdVerLS) : std::string();
     },
     Sort::Version, nullptr, [](const CSetupFileData& f) -> uint64_t { return f.ProdVerMS; },
     [](const CSetupFileData& f) -> uint64_t { return f.ProdVerLS; }},
    {"File Ver",
     [](const CSetupFileData& f) {
         return f.UseTrueVer ? FileEntryText::Version(f.FileVerMS, f.FileVerLS) : std::string();
     },
     Sort::Version, nullptr, [](const CSetupFileData& f) -> uint64_t { return f.FileVerMS; },
     [](const CSetupFileData& f) -> uint64_t { return f.FileVerLS; }},
    {"Description", FIELD(Desc), Sort::Text, FIELD(Desc)},
    {"Overwrite", [](const CSetupFileData& f) { return FileEntryText::Overwrite(f.Overwrite); }, Sort::CellText},
    {"Build Configurations",
     [](const CSetupFileData& f) { return CBuildConfigManager::JoinConfigNames(f.BuildConfigs, ","); },
     Sort::CellText},
    {"OS Condition", FileEntryText::OSCondition, Sort::None},
    {"Script Condition", FIELD(RTCond), Sort::Text, FIELD(RTCond)},
    {"Status", [](const CSetupFileData& f) { return std::string(f.Missing ? "Missing" : "OK"); }, Sort::CellText},
    {"Extension", FIELD(Ext), Sort::Text, FIELD(Ext)},
};

#undef FIELD
#undef FLAG
#undef FLAGKEY

// Compares instead of subtracting, because an unsigned difference wraps: 3 - 5 would come out as a
// huge positive number.
int Sign(uint64_t a, uint64_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

} // namespace

int ColumnId(const std::string& columnText) {
    for (size_t i = 0; i < std::size(kColumns); ++i)
        if (columnText == kColumns[i].text)
            return int(i);
    // The other functions accept -1: they give empty text, an equal comparison or false.
    return -1;
}

std::string GetColumnText(int id, const CSetupFileData& entry) {
    // The sign is tested before the cast, which would turn -1 into a huge index.
    return id >= 0 && size_t(id) < std::size(kColumns) ? kColumns[id].cell(entry) : std::string();
}

std::string GetColumnText(const std::string& columnText, const CSetupFileData& entry) {
    return GetColumnText(ColumnId(columnText), entry);
}

// For display only; CompareItems and SortText work on the uncut text.
std::string CutCellText(const std::string& text) {
    return TruncateWithEllipsis(text, 255);
}

int CompareItems(const CSetupFileData& a, const CSetupFileData& b, int id, bool ascending) {
    if (id < 0 || size_t(id) >= std::size(kColumns))
        return 0;
    const Column& column = kColumns[id];
    int c = 0;
    switch (column.sort) {
    case Sort::None: return 0;
    case Sort::Text: c = FileEntryText::CompareNoCase(column.sortText(a), column.sortText(b)); break;
    case Sort::CellText: c = FileEntryText::CompareNoCase(column.cell(a), column.cell(b)); break;
    case Sort::Signed: {
        const auto x = int64_t(column.key(a)), y = int64_t(column.key(b));
        c = x < y ? -1 : (x > y ? 1 : 0);
        break;
    }
    case Sort::Unsigned:
    case Sort::Flag: c = Sign(column.key(a), column.key(b)); break;
    case Sort::Version:
        // The high half decides and the low half only breaks ties: keys 7 and 7 with second keys 5
        // and 9 give -1.
        c = Sign(column.key(a), column.key(b));
        if (c == 0)
            c = Sign(column.key2(a), column.key2(b));
        break;
    }
    // Descending order flips the sign, so equal rows stay equal in both directions.
    return ascending ? c : -c;
}

bool SortsByText(int id) {
    return id >= 0 && size_t(id) < std::size(kColumns) &&
           (kColumns[id].sort == Sort::Text || kColumns[id].sort == Sort::CellText);
}

// Gives the very string CompareItems would compare, so a caller can fetch it once per entry. Empty
// text is also the answer for a column that does not sort by text, so ask SortsByText first.
std::string SortText(int id, const CSetupFileData& entry) {
    if (!SortsByText(id))
        return std::string();
    const Column& column = kColumns[id];
    return column.sort == Sort::Text ? column.sortText(entry) : column.cell(entry);
}

int CompareItems(const CSetupFileData& a, const CSetupFileData& b, const CDVColumnData& column) {
    // Each call searches the table for the column's text; when sorting many rows, finding the id
    // once and using the other overload avoids that.
    return CompareItems(a, b, ColumnId(column.Text), column.SortAsc != 0);
}

} // namespace DesignViewColumns
