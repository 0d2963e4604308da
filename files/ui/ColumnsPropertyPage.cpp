/*
 * Lets the user tick and reorder the columns of the two file views on a sheet of two pages. Each
 * page edits a columns manager that is a copy, loaded from the view's own column files, and its
 * list rows stand in the same order as the manager's records. Check marks are copied from the list
 * into the records before anything rebuilds the list. On OK each copy is saved to the user's file
 * and the view's manager loads it from there, so the files carry the settings both ways.
 */
#include "files/ui/ColumnsPropertyPage.h"

#include "files/DesignViewColumns.h"
#include "files/ui/DesignView.h"
#include "files/ui/FileViewIcons.h"
#include "model/document/DesignDoc.h"
#include "platform/FileFind.h"
#include "platform/FileOperations.h"
#include "platform/Prompt.h"
#include "platform/qt/QtText.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>


CColumnsPropertyPage::CColumnsPropertyPage(const std::string& title, CDesignViewColumnsManager& columns,
                                           const std::string& helpTopic, QWidget* parent)
    : CPropertyPage(title, parent), m_columns(columns), m_helpTopic(helpTopic) {
    m_list = new QListWidget(this);
    m_checkAll = new QPushButton(QStringLiteral("Check All"), this);
    m_checkAll->setToolTip(QStringLiteral("Check (turn on) all items"));
    m_uncheckAll = new QPushButton(QStringLiteral("Uncheck All"), this);
    m_uncheckAll->setToolTip(QStringLiteral("Uncheck (turn off) all items"));
    m_up = new QPushButton(this);
    m_up->setAccessibleName(QStringLiteral("Move Up"));
    m_up->setToolTip(QStringLiteral("Move selected item up"));
    m_down = new QPushButton(this);
    m_down->setAccessibleName(QStringLiteral("Move Down"));
    m_down->setToolTip(QStringLiteral("Move selected item down"));
    m_default = new QPushButton(QStringLiteral("Default"), this);
    m_default->setToolTip(QStringLiteral("Restore columns to original settings"));
    m_checkAll->setIcon(MakeFileViewIcon(FileViewIcon::checkAll));
    m_uncheckAll->setIcon(MakeFileViewIcon(FileViewIcon::uncheckAll));
    m_up->setIcon(MakeFileViewIcon(FileViewIcon::moveUp));
    m_down->setIcon(MakeFileViewIcon(FileViewIcon::moveDown));
    m_default->setIcon(MakeFileViewIcon(FileViewIcon::restoreDefaults));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Columns:"), this), 0, 0, 1, 6);
    layout->addWidget(m_list, 1, 0, 1, 6);
    layout->setRowStretch(1, 1);
    layout->addWidget(m_checkAll, 2, 0);
    layout->addWidget(m_uncheckAll, 2, 1);
    layout->addWidget(m_up, 2, 2);
    layout->addWidget(m_down, 2, 3);
    // The empty column 4 takes the spare width, which keeps Default at the right edge, apart from
    // the other buttons.
    layout->setColumnStretch(4, 1);
    layout->addWidget(m_default, 2, 5);
    connect(m_checkAll, &QPushButton::clicked, this, [this] { OnCheckAll(true); });
    connect(m_uncheckAll, &QPushButton::clicked, this, [this] { OnCheckAll(false); });
    connect(m_up, &QPushButton::clicked, this, [this] { OnMove(-1); });
    connect(m_down, &QPushButton::clicked, this, [this] { OnMove(1); });
    connect(m_default, &QPushButton::clicked, this, &CColumnsPropertyPage::OnRestoreDefaults);
    // Each change of row or check mark goes straight into the records, so a button pressed next
    // works on current marks. Fill blocks these signals.
    connect(m_list, &QListWidget::currentRowChanged, this, [this] {
        StoreChecks();
        UpdateButtons();
    });
    connect(m_list, &QListWidget::itemChanged, this, [this] {
        StoreChecks();
        UpdateButtons();
    });
}

bool CColumnsPropertyPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    // The list is filled here and not in the constructor, so it shows the records as they are when
    // the dialog starts.
    Fill(0);
    return true;
}

bool CColumnsPropertyPage::OnKillActive() {
    StoreChecks();
    return CPropertyPage::OnKillActive();
}

void CColumnsPropertyPage::Fill(int select) {
    // Without the block, setting a new item's flags would run StoreChecks while the item has no
    // mark yet, and so clear the record's Visible before it is read below.
    const QSignalBlocker quiet(m_list);
    m_list->clear();
    for (const auto& column : m_columns.GetColumns()) {
        auto* item = new QListWidgetItem(ToQt(column->Text), m_list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(column->Visible ? Qt::Checked : Qt::Unchecked);
    }
    // An index outside the list, such as -1 when no row was current, leaves no row selected.
    if (select >= 0 && select < m_list->count())
        m_list->setCurrentRow(select);
    // The blocked signals would have done this, so it is called here.
    UpdateButtons();
}

void CColumnsPropertyPage::StoreChecks() {
    auto& columns = m_columns.GetColumns();
    // Row and record are matched by index alone, so this holds only while the list and the records
    // have the same order. The second bound guards against a list longer than the records.
    for (int row = 0; row < m_list->count() && size_t(row) < columns.GetCount(); ++row)
        columns[size_t(row)]->Visible = m_list->item(row)->checkState() == Qt::Checked ? 1 : 0;
}

// With 5 rows and 5 checked, only Uncheck All is enabled of the pair. The top row cannot move up,
// the bottom row cannot move down, and with no current row (-1) neither button works.
void CColumnsPropertyPage::UpdateButtons() {
    int checked = 0;
    for (int row = 0; row < m_list->count(); ++row)
        checked += m_list->item(row)->checkState() == Qt::Checked ? 1 : 0;
    m_checkAll->setEnabled(checked < m_list->count());
    m_uncheckAll->setEnabled(checked > 0);
    const int current = m_list->currentRow();
    m_up->setEnabled(current > 0);
    m_down->setEnabled(current >= 0 && current < m_list->count() - 1);
}

void CColumnsPropertyPage::OnCheckAll(bool check) {
    for (const auto& column : m_columns.GetColumns())
        column->Visible = check ? 1 : 0;
    // The current row is read before Fill clears the list, so the selection survives the refill.
    Fill(m_list->currentRow());
}

void CColumnsPropertyPage::OnMove(int step) {
    // Must come before the move: Fill rebuilds the marks from the records, and a mark not stored
    // yet would be lost.
    StoreChecks();
    const int from = m_list->currentRow();
    const int to = from + step;
    auto& columns = m_columns.GetColumns();
    if (from < 0 || to < 0 || size_t(to) >= columns.GetCount())
        return;
    // The target index counts in the list without the moved record. Moving C down in A B C D takes
    // it from 2, leaving A B D, and puts it back at 3: A B D C.
    CDVColumnData* moved = columns.Detach(size_t(from));
    columns.InsertAt(size_t(to), moved);
    Fill(to);
}

void CColumnsPropertyPage::OnRestoreDefaults() {
    if (ShowMessage("Are you sure that you want to revert to the default settings?", "Confirm",
                    MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // A user file made read-only goes too.
    SetFileAttributes(m_columns.GetUserFile(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileAnyCase(m_columns.GetUserFile());
    // With the user's file gone, the load no longer finds the user's own settings, and the page
    // shows the result at once.
    m_columns.Load();
    Fill(0);
}

namespace {

class CColumnsSheet : public CPropertySheet {
public:
    using CPropertySheet::CPropertySheet;

protected:
    // Shows the topic of the page in front, and does nothing when no document is current.
    void OnHelp() override {
        auto* page = dynamic_cast<CColumnsPropertyPage*>(GetActivePage());
        if (CDesignDoc* doc = CDesignDoc::GetCurrent(); doc && page)
            doc->m_HelpTopics.ShowTopic(page->GetHelpTopic());
    }
};

} // namespace

void RunColumnsSheet(CDesignView* archive, CDesignView* external, QWidget* parent) {
    if (!archive || !external) {
        ShowMessage("Cannot find both view's column managers", "Can't Edit Columns", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CDesignView* views[] = {archive, external};
    // The pages keep references to these copies, so the copies are declared before them and
    // destroyed after them.
    CDesignViewColumnsManager copies[2];
    for (int i = 0; i < 2; ++i) {
        // The widths the user has dragged exist only in the table until they are read and saved.
        // The copies load from the files, so without these two steps they would start from old
        // widths.
        views[i]->ReadColumnsFromList();
        views[i]->GetColumnsManager().Save();
        copies[i].SetFiles(views[i]->GetColumnsManager().GetUserFile(), views[i]->GetColumnsManager().GetDefaultsFile());
        copies[i].Load();
    }
    CColumnsSheet sheet("Columns", parent);
    sheet.SetApplyButton(false);
    sheet.SetHelpButton(true);
    CColumnsPropertyPage archivePage("Archive", copies[0], "COLUMNS_ARCHIVE");
    CColumnsPropertyPage externalPage("External", copies[1], "COLUMNS_EXTERNAL");
    sheet.AddPage(&archivePage);
    sheet.AddPage(&externalPage);
    if (sheet.DoModal() != IDOK)
        return;
    for (int i = 0; i < 2; ++i) {
        // Painting is off while headers, widths and rows change, so the view is redrawn once.
        views[i]->setUpdatesEnabled(false);
        copies[i].Save();
        views[i]->GetColumnsManager().Load();
        // The view keeps pointers to its manager's records, so its shown columns are rebuilt right
        // after each load, before anything reads them.
        views[i]->ApplyColumnsToList();
        views[i]->PopulateList(true);
        views[i]->setUpdatesEnabled(true);
    }
}
