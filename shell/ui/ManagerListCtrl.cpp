/*
 * Shows the records of a bound list without knowing their class: filling, moving, deleting and
 * serializing go through m_pList and do nothing while no list is bound. Column names, initial
 * widths and the profile section must be set before the first InitColumns, which makes the columns
 * and fills the rows. From then on a row carries its record pointer, and GetItemText turns that
 * into text through GetColumnText. SerializeState and DeleteState act on the whole bound list, so
 * the rows need FillFromList afterwards.
 */
#include "shell/ui/ManagerListCtrl.h"

#include "common/TextFormatting.h"
#include "platform/AppProfile.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>

#include <algorithm>

CManagerListCtrl::CManagerListCtrl(QWidget* parent) : CQtListCtrl(parent), CUndo(kUndoLevels, kUndoGrowth) {}

CManagerListCtrl::~CManagerListCtrl() {
    if (m_strWidthsSection.empty())
        return;
    // Widths are keyed by column name, so a renamed column loses its stored width. m_nColumns
    // stays 0 until InitColumns has made columns, so a control that never got that far overwrites
    // nothing.
    for (int i = 0; i < m_nColumns && size_t(i) < m_ColumnNames.size(); ++i)
        WriteProfileInt(m_strWidthsSection, m_ColumnNames[size_t(i)], GetColumnWidth(i));
}

void CManagerListCtrl::InsertObject(CObject* record, int index) {
    if (record)
        InsertItem(index, record);
}

void CManagerListCtrl::FillFromList() {
    if (m_pList)
        m_pList->Fill(*this);
}

CObject* CManagerListCtrl::GetSelectedObject() const {
    return GetSelectedCount() == 1 ? GetItemData(GetNextSelected()) : nullptr;
}

// Only the list changes here. A row that still holds the record must be deleted or refilled before
// its text is asked for again. A record of another class than the list's is ignored.
void CManagerListCtrl::RemoveObject(CObject* record) {
    if (m_pList && record)
        m_pList->Remove(record);
}

int CManagerListCtrl::DeleteSelected() {
    return m_pList ? m_pList->DeleteSelected(*this) : 0;
}

bool CManagerListCtrl::MoveSelectedUp() {
    return m_pList && m_pList->MoveUp(*this);
}

bool CManagerListCtrl::MoveSelectedDown() {
    return m_pList && m_pList->MoveDown(*this);
}

bool CManagerListCtrl::CanMoveSelected(bool up) const {
    if (GetSelectedCount() != 1 || GetItemCount() < 2)
        return false;
    const int row = GetNextSelected();
    // With three rows, row 0 can only go down, row 2 only up, and row 1 both ways.
    return up ? row > 0 : row < GetItemCount() - 1;
}

void CManagerListCtrl::DeselectAll() {
    DeselectAllListItems(*this);
}

int CManagerListCtrl::GetInsertIndex() const {
    for (int i = 0; i < GetItemCount(); ++i)
        if (GetItemState(i, LVIS_SELECTED | LVIS_FOCUSED) == (LVIS_SELECTED | LVIS_FOCUSED))
            return i;
    return GetItemCount();
}

bool CManagerListCtrl::InitColumns() {
    if (m_bColumnsInitialized)
        return true;
    // Set before the names are checked, so a first call without names returns false, later calls
    // return true, and names added in between never become columns.
    m_bColumnsInitialized = true;
    if (m_ColumnNames.empty())
        return false;
    m_ColumnWidths.resize(m_ColumnNames.size(), 0);
    for (size_t i = 0; i < m_ColumnNames.size(); ++i) {
        int width = m_ColumnWidths[i] > 0 ? m_ColumnWidths[i] : 100;
        // A column starts no narrower than its heading in this font; a width the user left stays.
        const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header());
        width = std::max(width, header()->fontMetrics().horizontalAdvance(QString::fromStdString(m_ColumnNames[i])) +
                                    2 * margin + 2);
        // The computed width is only the default here; a stored width wins even if it is narrower
        // than the heading.
        if (!m_strWidthsSection.empty())
            width = GetProfileInt(m_strWidthsSection, m_ColumnNames[i], width);
        InsertColumn(int(i), m_ColumnNames[i], width);
    }
    m_nColumns = GetColumnCount();
    // Report view: the selection shows without the focus, headers do not sort but may be
    // dragged into another order, a click selects the whole row.
    header()->setSectionsClickable(false);
    header()->setSectionsMovable(true);
    setSortingEnabled(false);
    setAllColumnsShowFocus(true);
    FillFromList();
    return true;
}

std::string CManagerListCtrl::GetColumnText(CObject*, int, const std::string&) const {
    return {};
}

std::string CManagerListCtrl::GetItemText(CObject* data, int column) const {
    if (!data)
        return {};
    std::string caption = GetColumnHeading(column);
    if (caption.size() > kMaxCellText)
        caption.resize(kMaxCellText);
    std::string text = GetColumnText(data, column, caption);
    // Each line break becomes one space, so "a\r\nb" shows as "a b". This runs before the cut, so
    // the length limit counts the text as shown.
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 1))
        text.replace(at, 2, 1, ' ');
    return TruncateWithEllipsis(text, int(kMaxCellText));
}

void CManagerListCtrl::SerializeState(CArchive& ar) {
    if (m_pList)
        m_pList->Serialize(ar);
}

void CManagerListCtrl::DeleteState() {
    DeleteAllItems();
    if (m_pList)
        m_pList->RemoveAll();
}

void CManagerListCtrl::mousePressEvent(QMouseEvent* event) {
    // The base class goes first, so the hook finds the selection as the click left it.
    CQtListCtrl::mousePressEvent(event);
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        OnSelectionChanged();
}

void CManagerListCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    // Exactly one row must be selected, so a double click with several selected opens none of
    // them. The selection hook below runs in either case.
    if (event->button() == Qt::LeftButton && GetSelectedCount() == 1) {
        const int row = GetNextSelected();
        if (CObject* record = GetItemData(row))
            OnItemDoubleClick(row, record);
    }
    CQtListCtrl::mouseDoubleClickEvent(event);
    OnSelectionChanged();
}

void CManagerListCtrl::keyPressEvent(QKeyEvent* event) {
    CQtListCtrl::keyPressEvent(event);
    OnSelectionChanged();
}

// Its meta-object goes into this object file rather than the library's shared moc file, so that
// the script editor, which links only this part of the library, takes in nothing else with it.
#include "moc_ManagerListCtrl.cpp"
