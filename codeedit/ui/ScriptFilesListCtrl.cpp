/*
 * Shows include file records as rows and finds them by record or by path, each search returning
 * the first match so that a caller can go on from the next row.
 */
#include "codeedit/ui/ScriptFilesListCtrl.h"

#include "builder/config/BuildConfigManager.h"
#include "platform/TextCase.h"
#include "settings/GlobalIncludeLuaFile.h"

#include <algorithm>

namespace {

// Gives null for a null record or one of another type; the callers then show empty text or pass
// over the row.
const CGlobalIncludeLuaFile* IncludeOf(const CObject* record) {
    return dynamic_cast<const CGlobalIncludeLuaFile*>(record);
}

} // namespace

CScriptFilesListCtrl::CScriptFilesListCtrl(QWidget* parent) : CManagerListCtrl(parent) {
    // GetColumnText compares captions with these same names, so both places must change together.
    m_ColumnNames = {"Filename", "Build Configurations"};
    m_ColumnWidths = {406, 108};
    m_strWidthsSection = "LuaIncludesList";
}

std::string CScriptFilesListCtrl::GetColumnText(CObject* record, int, const std::string& caption) const {
    const CGlobalIncludeLuaFile* file = IncludeOf(record);
    if (!file)
        return {};
    if (caption == "Filename")
        return file->Filename;
    if (caption == "Build Configurations")
        return CBuildConfigManager::JoinConfigNames(file->BuildConfigs, ",");
    return {};
}

int CScriptFilesListCtrl::FindItemByData(const CObject* record, int start) const {
    // A negative start is taken as row 0; one past the end finds nothing.
    for (int row = std::max(start, 0); row < GetItemCount(); ++row)
        if (GetItemData(row) == record)
            return row;
    return -1;
}

int CScriptFilesListCtrl::FindItemByFileName(const std::string& name, int start) const {
    for (int row = std::max(start, 0); row < GetItemCount(); ++row)
        if (const CGlobalIncludeLuaFile* file = IncludeOf(GetItemData(row)))
            if (AsciiEqualNoCase(file->Filename, name))
                return row;
    return -1;
}

int CScriptFilesListCtrl::CountItemsByFileName(const std::string& name, int start) const {
    int count = 0;
    // Each search resumes one row after the last match. With matches in rows 1 and 4, the searches
    // start at 0, 2 and 5 and the count is 2.
    for (int row = FindItemByFileName(name, start); row >= 0; row = FindItemByFileName(name, row + 1))
        ++count;
    return count;
}

// Its meta-object goes into this object file rather than the library's shared moc file, so that
// the script editor takes in only the parts of the library it uses.
#include "moc_ScriptFilesListCtrl.cpp"
