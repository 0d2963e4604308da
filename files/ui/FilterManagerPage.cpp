/*
 * Edits the live filter list directly, with the filters' file serving as the undo copy.
 * RunFiltersManager saves the list, runs the sheet, and then saves again or reloads. In between,
 * the page's handlers pass a filter's values through CFilterPropertiesDialog and write them back
 * only after OK. Selection changes in the list decide which buttons are enabled.
 */
#include "files/ui/FilterManagerPage.h"

#include "files/VRKFilterManager.h"
#include "files/ui/FileViewIcons.h"
#include "files/ui/FilterPropertiesDialog.h"
#include "model/document/DesignDoc.h"
#include "platform/ListCtrl.h"
#include "platform/Prompt.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

CFiltersListCtrl::CFiltersListCtrl(QWidget* parent) : CManagerListCtrl(parent) {
    // GetColumnText compares against these captions, so a caption changed here alone leaves its
    // column blank.
    m_ColumnNames = {"Name", "Property", "Rule", "Criteria"};
    m_strWidthsSection = "FiltersListCtrl";
}

std::string CFiltersListCtrl::GetColumnText(CObject* record, int, const std::string& caption) const {
    const auto* filter = dynamic_cast<const CVRKFilesFilter*>(record);
    if (!filter)
        return {};
    if (caption == "Name")
        return filter->m_strName;
    // The clamp keeps the name lookup in range without altering the filter: a stored -1 shows the
    // first property's name, and a number past the end shows the last one's.
    if (caption == "Property")
        return CVRKFilesFilter::GetPropertyName(std::clamp(filter->m_nProperty, 0, CVRKFilesFilter::propertyCount - 1));
    if (caption == "Rule")
        return CVRKFilesFilter::GetRuleName(std::clamp(filter->m_nRule, 0, CVRKFilesFilter::ruleCount - 1));
    if (caption == "Criteria")
        return filter->m_strCriteria;
    return {};
}

CFilterManagerPage::CFilterManagerPage(CVRKFilterManager& filters, QWidget* parent)
    : CPropertyPage("Filters", parent), m_filters(filters) {
    // The list and buttons are children of the page, so Qt deletes them with it.
    m_list = new CFiltersListCtrl(this);
    m_add = new QPushButton(QStringLiteral("&Add"), this);
    m_add->setToolTip(QStringLiteral("Add a filter"));
    m_remove = new QPushButton(QStringLiteral("&Remove"), this);
    m_remove->setToolTip(QStringLiteral("Remove the selected filter(s)"));
    m_properties = new QPushButton(QStringLiteral("&Properties"), this);
    m_properties->setToolTip(QStringLiteral("Edit the selected filter's properties"));
    m_add->setIcon(MakeFileViewIcon(FileViewIcon::add));
    m_remove->setIcon(MakeFileViewIcon(FileViewIcon::remove));
    m_properties->setIcon(MakeFileViewIcon(FileViewIcon::properties));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(m_remove);
    buttons->addWidget(m_properties);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    connect(m_add, &QPushButton::clicked, this, &CFilterManagerPage::OnAdd);
    connect(m_remove, &QPushButton::clicked, this, &CFilterManagerPage::OnRemove);
    connect(m_properties, &QPushButton::clicked, this, &CFilterManagerPage::OnProperties);
    connect(m_list, &CFiltersListCtrl::selectionChanged, this, &CFilterManagerPage::UpdateButtons);
    connect(m_list, &CFiltersListCtrl::rowDoubleClicked, this, &CFilterManagerPage::OnProperties);
}

bool CFilterManagerPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    m_list->SetList(&m_filters.GetFilters());
    if (!m_list->InitColumns())
        return false;
    // Qt creates buttons enabled, so their state is set once here instead of waiting for the first
    // selection change.
    UpdateButtons();
    return true;
}

void CFilterManagerPage::UpdateButtons() {
    const int selected = m_list->GetSelectedCount();
    // Several filters can be removed together, but the properties dialog edits a single one.
    m_remove->setEnabled(selected > 0);
    m_properties->setEnabled(selected == 1);
}

void CFilterManagerPage::OnAdd() {
    // The new filter lends its default values to the dialog and stays owned here until OK, so
    // cancelling simply frees it.
    auto filter = std::make_unique<CVRKFilesFilter>();
    // No edited filter is passed, so the dialog's name check counts any filter of the same name as
    // a clash.
    CFilterPropertiesDialog dialog(&m_filters, nullptr, this);
    dialog.m_strName = filter->m_strName;
    dialog.m_nProperty = filter->m_nProperty;
    dialog.m_nRule = filter->m_nRule;
    dialog.m_strCriteria = filter->m_strCriteria;
    if (dialog.DoModal() != IDOK)
        return;
    filter->m_strName = dialog.m_strName;
    filter->m_nProperty = dialog.m_nProperty;
    filter->m_nRule = dialog.m_nRule;
    filter->m_strCriteria = dialog.m_strCriteria;
    // release() ends the ownership held here, so the filter must be in the list from now on. The
    // row is inserted at the current row count, the end, to match its place at the tail: with
    // three rows it becomes row 3.
    CVRKFilesFilter* added = m_filters.GetFilters().AddTail(filter.release());
    m_list->InsertObject(added, m_list->GetItemCount());
    UpdateButtons();
}

void CFilterManagerPage::OnProperties() {
    // A double click also arrives here, past the button's enabled state, so the selection is
    // checked again.
    if (m_list->GetSelectedCount() != 1)
        return;
    auto* filter = dynamic_cast<CVRKFilesFilter*>(m_list->GetItemData(m_list->GetNextSelected()));
    if (!filter)
        return;
    // Passing the filter itself lets it keep its own name without being reported as a duplicate.
    CFilterPropertiesDialog dialog(&m_filters, filter, this);
    dialog.m_strName = filter->m_strName;
    dialog.m_nProperty = filter->m_nProperty;
    dialog.m_nRule = filter->m_nRule;
    dialog.m_strCriteria = filter->m_strCriteria;
    if (dialog.DoModal() != IDOK)
        return;
    filter->m_strName = dialog.m_strName;
    filter->m_nProperty = dialog.m_nProperty;
    filter->m_nRule = dialog.m_nRule;
    filter->m_strCriteria = dialog.m_strCriteria;
    // The filter was changed in place, so its row needs only repainting, not inserting again.
    const int row = m_list->GetNextSelected();
    m_list->RedrawItems(row, row);
}

void CFilterManagerPage::OnRemove() {
    m_list->DeleteSelected();
    UpdateButtons();
}

namespace {

// Adds only the help topic to the standard sheet; with no current document the Help button does
// nothing.
class CFiltersManagerSheet : public CPropertySheet {
public:
    using CPropertySheet::CPropertySheet;

protected:
    void OnHelp() override {
        if (CDesignDoc* doc = CDesignDoc::GetCurrent())
            doc->m_HelpTopics.ShowTopic("FILTERS_MANAGER");
    }
};

} // namespace

bool RunFiltersManager(CVRKFilterManager& filters, QWidget* parent) {
    // Must come before any editing: the reload after Cancel reads this saved state back, so
    // filters added or removed meanwhile are undone.
    filters.SaveFilters();
    CFiltersManagerSheet sheet("Filters Manager", parent);
    sheet.SetApplyButton(false);
    sheet.SetHelpButton(true);
    // Declared after the sheet so that it is destroyed first; a Qt child that goes before its
    // parent takes itself off the parent's list and is not deleted twice.
    CFilterManagerPage page(filters);
    sheet.AddPage(&page);
    if (sheet.DoModal() == IDOK) {
        filters.SaveFilters();
        return true;
    }
    filters.LoadFilters(filters.GetRememberedPath());
    return false;
}
