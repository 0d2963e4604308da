/*
 * Sets up the two columns of the language list and supplies each cell's text from its language map
 * record.
 */
#include "settings/ui/PrefsLanguageListCtrl.h"

#include "model/base/VRKLanguageMap.h"

CPrefsLanguageListCtrl::CPrefsLanguageListCtrl(QWidget* parent) : CManagerListCtrl(parent) {
    m_ColumnNames = {"Language", "Default"};
    m_ColumnWidths = {78, 78};
    m_strWidthsSection = "LangMgr";
}

// Matches the caption, not the index, so the captions here must equal those in m_ColumnNames.
std::string CPrefsLanguageListCtrl::GetColumnText(CObject* record, int, const std::string& caption) const {
    const auto* language = dynamic_cast<const CVRKLanguageMap*>(record);
    if (!language)
        return {};
    if (caption == "Language")
        return language->m_strName;
    if (caption == "Default")
        return language->m_nDefault ? "TRUE" : "";
    return {};
}
