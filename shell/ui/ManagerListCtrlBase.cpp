/*
 * Runs the list commands from three sides, the command map with its context menu, the keys and the
 * double click, all ending in the same virtual methods, so a concrete list overrides a method once
 * for every way in. PreSubclassWindow has to run before the rows are of use, since it makes the
 * columns. Cut and Copy write the selection as XML under m_strClipboardElement, and Paste accepts
 * only text with that element; an empty name switches all three off. Keys and clicks finish with
 * notifyParent, sent after the selection has settled.
 */
#include "shell/ui/ManagerListCtrlBase.h"

#include "common/ClipboardText.h"
#include "common/QNXMLDocument.h"
#include "platform/AppProfile.h"
#include "platform/qt/CommandMap.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <vector>

CManagerListCtrlBase::CManagerListCtrlBase(QWidget* parent)
    : CQtListCtrl(parent), m_commands(new CCommandMap(this)) {
    using C = CManagerListCtrlBase;
    AddCommand(ID_LIST_ADD, "Add\tInsert", &C::AddNew, nullptr);
    AddCommand(ID_LIST_EDIT, "Replace...\tSpace", &C::EditSelected, &C::HasSingleSelection);
    AddCommand(ID_LIST_CUT, "Cut\tCtrl+X", &C::Cut, &C::CanCut);
    AddCommand(ID_LIST_COPY, "Copy\tCtrl+C", &C::Copy, &C::CanCopy);
    AddCommand(ID_LIST_PASTE, "Paste\tCtrl+V", &C::Paste, &C::CanPaste);
    AddCommand(ID_LIST_DELETE, "Delete\tDelete", &C::DeleteSelected, &C::HasSelection);
    AddCommand(ID_LIST_MOVE_UP, "Move Up\tCtrl+N", &C::MoveUp, &C::CanMoveUp);
    AddCommand(ID_LIST_MOVE_DOWN, "Move Down\tCtrl+M", &C::MoveDown, &C::CanMoveDown);
}

CManagerListCtrlBase::~CManagerListCtrlBase() {
    SaveColumnWidths();
}

// The member pointers name virtual methods, so calling them through this reaches the concrete
// list's overrides. The result of run is dropped. A null enabled installs no rule, as for Add,
// which does not depend on the selection.
void CManagerListCtrlBase::AddCommand(int id, const char* text, bool (CManagerListCtrlBase::*run)(),
                                      bool (CManagerListCtrlBase::*enabled)() const) {
    m_commands->Action(id, text);
    m_commands->OnCommand(id, [this, run] { (this->*run)(); });
    if (enabled)
        m_commands->OnUpdate(id, [this, enabled](CCmdUI& ui) { ui.Enable((this->*enabled)()); });
}

void CManagerListCtrlBase::PreSubclassWindow() {
    if (m_subclassed)
        return;
    m_subclassed = true;
    // InitColumns is pure virtual here, so this cannot run from the constructor. The widths come
    // second because LoadColumnWidths goes over the columns that exist.
    InitColumns();
    LoadColumnWidths();
    setAllColumnsShowFocus(true);
}

void CManagerListCtrlBase::DeselectAll() {
    for (int i = 0; i < GetItemCount(); ++i)
        SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
}

void CManagerListCtrlBase::SelectAll() {
    for (int i = 0; i < GetItemCount(); ++i)
        SetItemState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

bool CManagerListCtrlBase::HasSingleSelection() const {
    return GetSelectedCount() == 1;
}

bool CManagerListCtrlBase::HasSelection() const {
    return GetSelectedCount() > 0;
}

bool CManagerListCtrlBase::DeleteSelected() {
    if (!HasSelection())
        return false;
    std::vector<int> rows;
    for (int row = GetNextSelected(); row >= 0; row = GetNextSelected(row))
        rows.push_back(row);
    // Going from the last row up keeps the collected indices valid. With rows 1, 3 and 4 selected
    // the order is 4, 3, 1; deleting row 1 first would turn row 3 into row 2.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        DeleteItem(*it);
    return true;
}

void CManagerListCtrlBase::NotifyParent(int code) {
    emit notifyParent(code);
}

int CManagerListCtrlBase::InsertObject(CObject* record, int index, int image) {
    if (index == -1)
        index = GetItemCount();
    return InsertItem(index, record, image >= 0 ? image : -1);
}

int CManagerListCtrlBase::SelectedFocusedRow() const {
    for (int i = 0; i < GetItemCount(); ++i)
        if (GetItemState(i, LVIS_SELECTED | LVIS_FOCUSED) == (LVIS_SELECTED | LVIS_FOCUSED))
            return i;
    return -1;
}

bool CManagerListCtrlBase::CanMoveUp() const {
    if (!m_bMoveItems || GetSelectedCount() != 1)
        return false;
    const int row = SelectedFocusedRow();
    // Rules out the top row and also -1, where the selected row does not have the focus.
    return row > 0;
}

bool CManagerListCtrlBase::CanMoveDown() const {
    if (!m_bMoveItems || GetSelectedCount() != 1)
        return false;
    const int row = SelectedFocusedRow();
    // The lower bound matters: -1 would pass the second test in a list with rows.
    return row >= 0 && row < GetItemCount() - 1;
}

bool CManagerListCtrlBase::CanCut() const {
    return HasSelection() && !m_strClipboardElement.empty();
}

bool CManagerListCtrlBase::Cut() {
    // Rows are deleted only after Copy has succeeded. A list that leaves WriteSelectionToXML at
    // its default can therefore neither copy nor cut.
    if (!CanCut() || !Copy())
        return false;
    return DeleteSelected();
}

bool CManagerListCtrlBase::CanCopy() const {
    return !m_strClipboardElement.empty() && GetSelectedCount() > 0;
}

bool CManagerListCtrlBase::Copy() {
    if (!CanCopy())
        return false;
    CQNXMLDocument doc;
    // The root element has to exist first, because the selected records are written beneath it.
    doc.AddElement(m_strClipboardElement.c_str());
    if (!WriteSelectionToXML(doc))
        return false;
    CopyTextToClipboard(doc.GetDoc(), true);
    return true;
}

bool CManagerListCtrlBase::CanPaste() const {
    return !m_strClipboardElement.empty() && ClipboardTextHasElement(m_strClipboardElement);
}

bool CManagerListCtrlBase::Paste() {
    if (!CanPaste())
        return false;
    CQNXMLDocument doc;
    doc.SetDocument(GetClipboardText());
    // CanPaste looks only at the clipboard text for the element; whether the whole document parses
    // is settled here, before ReadFromXML may insert anything.
    if (!doc.IsWellFormed() || !doc.FindElement(m_strClipboardElement))
        return false;
    return ReadFromXML(doc);
}

std::string CManagerListCtrlBase::GetSubItemText(int, CObject*) const {
    return {};
}

std::string CManagerListCtrlBase::GetItemSubItemText(int, int, CObject*) const {
    return {};
}

std::string CManagerListCtrlBase::GetCellText(int row, int column) const {
    CObject* record = GetItemData(row);
    std::string text = m_bItemIndexText ? GetItemSubItemText(row, column, record) : GetSubItemText(column, record);
    // The dots come on top of the limit: 250 characters stay whole, while 251 become 250 and three
    // dots, 253 in all.
    if (text.size() > kMaxCellText)
        text = text.substr(0, kMaxCellText) + "...";
    return text;
}

QMenu* CManagerListCtrlBase::CreateContextMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    const bool clipboard = !m_strClipboardElement.empty();
    menu->addAction(m_commands->Action(ID_LIST_ADD));
    menu->addAction(m_commands->Action(ID_LIST_EDIT));
    menu->addSeparator();
    if (clipboard) {
        menu->addAction(m_commands->Action(ID_LIST_CUT));
        menu->addAction(m_commands->Action(ID_LIST_COPY));
        menu->addAction(m_commands->Action(ID_LIST_PASTE));
    }
    menu->addAction(m_commands->Action(ID_LIST_DELETE));
    if (m_bMoveItems) {
        menu->addSeparator();
        menu->addAction(m_commands->Action(ID_LIST_MOVE_UP));
        menu->addAction(m_commands->Action(ID_LIST_MOVE_DOWN));
    }
    m_commands->WatchMenu(menu);
    m_commands->UpdateAll();
    return menu;
}

void CManagerListCtrlBase::LoadColumnWidths() {
    if (m_strWidthsSection.empty())
        return;
    for (int i = 0; i < GetColumnCount(); ++i) {
        int width = GetProfileInt(m_strWidthsSection, std::to_string(i), kMinSavedWidth);
        // With nothing stored the default of 20 comes back. A column made 120 wide then keeps 120,
        // and one made 10 wide grows to 20. A stored 80 is taken as it is, whatever the column
        // had.
        if (width <= kMinSavedWidth && GetColumnWidth(i) > kMinSavedWidth)
            width = GetColumnWidth(i);
        SetColumnWidth(i, width);
    }
}

void CManagerListCtrlBase::SaveColumnWidths() {
    if (m_strWidthsSection.empty())
        return;
    for (int i = 0; i < GetColumnCount(); ++i)
        WriteProfileInt(m_strWidthsSection, std::to_string(i), GetColumnWidth(i));
}

void CManagerListCtrlBase::showEvent(QShowEvent* event) {
    // Before the base class, so that the columns exist when the control first appears. Later shows
    // find m_subclassed set and leave the widths alone.
    PreSubclassWindow();
    CQtListCtrl::showEvent(event);
}

void CManagerListCtrlBase::keyPressEvent(QKeyEvent* event) {
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const int key = event->key();
    // Stays true even if the command returns false, so Ctrl+Up on the top row is still used up.
    // The commands are called here without their enabling rules, so an override of MoveUp,
    // MoveDown or EditSelected has to check the selection itself.
    bool handled = true;
    if (key == Qt::Key_Space && !ctrl)
        EditSelected();
    else if (key == Qt::Key_Insert && !ctrl)
        AddNew();
    else if (key == Qt::Key_Delete && !ctrl)
        DeleteSelected();
    else if (ctrl && (key == Qt::Key_Up || key == Qt::Key_N))
        MoveUp();
    else if (ctrl && (key == Qt::Key_Down || key == Qt::Key_M))
        MoveDown();
    else if (ctrl && key == Qt::Key_X)
        Cut();
    else if (ctrl && key == Qt::Key_C)
        Copy();
    else if (ctrl && key == Qt::Key_V)
        Paste();
    else
        handled = false;
    // A key that ran a list command is used up: the view's own handling of Ctrl+arrows would
    // move the focus off the row that was just moved.
    if (!handled)
        CQtListCtrl::keyPressEvent(event);
    // Sent for keys that ran no command too, since the base class may have moved the selection
    // with them.
    NotifyParent(0);
}

void CManagerListCtrlBase::mousePressEvent(QMouseEvent* event) {
    CQtListCtrl::mousePressEvent(event);
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        NotifyParent(0);
}

void CManagerListCtrlBase::mouseDoubleClickEvent(QMouseEvent* event) {
    CQtListCtrl::mouseDoubleClickEvent(event);
    // The base class has handled the click by now, so the test sees the resulting selection.
    // itemEdited goes out only if EditSelected returns true, and before notifyParent.
    if (event->button() == Qt::LeftButton && HasSingleSelection() && EditSelected())
        emit itemEdited();
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        NotifyParent(0);
}

void CManagerListCtrlBase::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = CreateContextMenu(this);
    // popup returns while the menu is still open, so the menu has to delete itself on closing.
    // Otherwise one more would stay with the control after each right click.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// Its meta-object goes into this object file rather than the library's shared moc file, so that
// the script editor, which links only this part of the library, takes in nothing else with it.
#include "moc_ManagerListCtrlBase.cpp"
