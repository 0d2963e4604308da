/*
 * Lets the user manage the ordered list of screens in m_screens, with undo, a thumbnail and
 * clipboard support. Commands from the context menu, double clicks and the keys in kKeys go
 * through OnCommand, which drops a command that is not enabled and otherwise calls the method
 * doing the work. An edit changes m_screens, and FillRows then rebuilds the rows from it, since a
 * row holds only a bare pointer to its screen. Edited saves the changed list for undo and marks
 * the page modified. Rebuilding loses the selection, so methods that need it read it beforehand.
 */
#include "screenedit/ui/ScreensManagerPage.h"

#include "common/ClipboardText.h"
#include "common/ui/QNXTPopupButton.h"
#include "model/ScreenFactory.h"
#include "model/document/DesignDoc.h"
#include "model/document/ui/ScreenPreview.h"
#include "platform/AppProfile.h"
#include "platform/Archive.h"
#include "platform/Prompt.h"
#include "platform/qt/QtText.h"
#include "screenedit/ScreenListEdits.h"
#include "screenedit/ui/AddScreenGallery.h"
#include "screenedit/ui/CreateScreenDialog.h"
#include "screenedit/ui/ScreenPreviewWindow.h"
#include "screenedit/ui/ScreenPropertiesDisplayer.h"
#include "screens/VRKScreenBase.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <algorithm>

namespace {

// Widths of columns 0 and 1 that are used until the profile holds widths saved by the destructor.
constexpr int kColumnWidths[] = {146, 125};

// The list's keys: each needs its modifier held.
struct SKey {
    Qt::KeyboardModifiers modifiers;
    int key;
    int command;
};
// The modifiers must match exactly, so Ctrl+Shift+Z finds no entry. The shortcut texts in
// ShowContextMenu are only labels and have to be kept in step with this table by hand.
const SKey kKeys[] = {
    {Qt::ControlModifier, Qt::Key_Z, ID_SCREENS_UNDO},
    {Qt::ControlModifier, Qt::Key_Y, ID_SCREENS_REDO},
    {Qt::ControlModifier, Qt::Key_X, ID_SCREENS_CUT},
    {Qt::ControlModifier, Qt::Key_C, ID_SCREENS_COPY},
    {Qt::ControlModifier, Qt::Key_V, ID_SCREENS_PASTE},
    {Qt::ControlModifier, Qt::Key_A, ID_SCREENS_SELECT_ALL},
    {Qt::ControlModifier, Qt::Key_U, ID_SCREENS_DESELECT_ALL},
    {Qt::NoModifier, Qt::Key_Insert, ID_SCREENS_ADD},
    {Qt::NoModifier, Qt::Key_Delete, ID_SCREENS_REMOVE},
    {Qt::AltModifier, Qt::Key_Up, ID_SCREENS_MOVE_UP},
    {Qt::AltModifier, Qt::Key_Down, ID_SCREENS_MOVE_DOWN},
    {Qt::ControlModifier, Qt::Key_P, ID_SCREENS_PROPERTIES},
    {Qt::ControlModifier, Qt::Key_T, ID_SCREENS_PREVIEW},
};

QPushButton* MakeButton(const QString& text, const QString& tip, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setToolTip(tip);
    // In a dialog, Qt lets Return press an auto-default button. Switching that off keeps Return
    // from starting one of these commands by accident.
    button->setAutoDefault(false);
    return button;
}

} // namespace

namespace {

// A row of the screens list: it holds its screen and takes its texts from it when drawn, so
// a renamed screen shows its new name without the row being touched.
class CScreenRowItem : public QTreeWidgetItem {
public:
    // The screen is not owned. Deleting the row leaves it alone, and a row must not be drawn after
    // its screen is gone, because data() follows the pointer.
    explicit CScreenRowItem(CObject* data) : m_data(data) {}
    CObject* m_data;

    QVariant data(int column, int role) const override {
        if (role == Qt::DisplayRole)
            return ToQt(CScreensListCtrl::GetItemText(m_data, column));
        // Other roles, such as fonts or icons, keep the standard storage of the item.
        return QTreeWidgetItem::data(column, role);
    }
};

} // namespace

CScreensListCtrl::CScreensListCtrl(QWidget* parent) : CDragAndDropListCtrl(parent) {
    // A QTreeWidget starts with one column. Without this, the two InsertColumn calls would leave
    // three, and the destructor's test for two columns would fail.
    setColumnCount(0);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setAllColumnsShowFocus(true);
    connect(this, &QTreeWidget::itemSelectionChanged, this, &CScreensListCtrl::selectionChangedSignal);
}

// Column 0 gives the name and any other column the type name. An object that is not a screen, or a
// null pointer, gives an empty text.
std::string CScreensListCtrl::GetItemText(const CObject* data, int column) {
    const auto* screen = dynamic_cast<const CVRKScreenBase*>(data);
    if (!screen)
        return std::string();
    return column == 0 ? screen->GetName() : CVRKScreenBase::GetTypeName(screen->GetType());
}

// Returns the index really used: with one column present, index 5 is clamped to 1. Only the new
// column gets a width, so inserting before existing columns does not carry their widths along.
int CScreensListCtrl::InsertColumn(int index, const std::string& heading, int width) {
    const int count = columnCount();
    index = std::clamp(index, 0, count);
    // setHeaderLabels replaces the headings from column 0 on, so the existing ones are collected
    // first and the new one is put between them.
    QStringList labels;
    for (int column = 0; column < count; ++column)
        labels << headerItem()->text(column);
    labels.insert(index, ToQt(heading));
    setColumnCount(count + 1);
    setHeaderLabels(labels);
    setColumnWidth(index, width);
    return index;
}

int CScreensListCtrl::GetColumnWidth(int column) const {
    return column >= 0 && column < columnCount() ? columnWidth(column) : 0;
}

void CScreensListCtrl::SetColumnWidth(int column, int width) {
    if (column >= 0 && column < columnCount())
        setColumnWidth(column, width);
}

// Asks the row for its text as drawing does, so it returns the screen's current name or type. A
// row out of range gives an empty text.
std::string CScreensListCtrl::GetShownText(int row, int column) const {
    const QTreeWidgetItem* item = topLevelItem(row);
    return item ? FromQt(item->text(column)) : std::string();
}

int CScreensListCtrl::GetItemCount() const { return topLevelItemCount(); }

int CScreensListCtrl::GetColumnCount() const { return columnCount(); }

int CScreensListCtrl::InsertItem(int index, CObject* data) {
    index = std::clamp(index, 0, GetItemCount());
    // The widget takes ownership of the row, but not of the screen behind it.
    insertTopLevelItem(index, new CScreenRowItem(data));
    return index;
}

bool CScreensListCtrl::DeleteItem(int index) {
    if (index < 0 || index >= GetItemCount())
        return false;
    // takeTopLevelItem hands ownership of the row back, so it has to be deleted here.
    delete takeTopLevelItem(index);
    return true;
}

void CScreensListCtrl::DeleteAllItems() { clear(); }

CObject* CScreensListCtrl::GetItemData(int index) const {
    // The cast is unchecked, so the top-level rows have to be CScreenRowItem objects, the type
    // InsertItem creates.
    const auto* item = static_cast<const CScreenRowItem*>(topLevelItem(index));
    return item ? item->m_data : nullptr;
}

void CScreensListCtrl::SetItemData(int index, CObject* data) {
    if (auto* item = static_cast<CScreenRowItem*>(topLevelItem(index)))
        item->m_data = data;
}

unsigned CScreensListCtrl::GetItemState(int index, unsigned mask) const {
    const QTreeWidgetItem* item = topLevelItem(index);
    if (!item)
        return 0;
    unsigned state = 0;
    if (item->isSelected())
        state |= LVIS_SELECTED;
    if (currentItem() == item)
        state |= LVIS_FOCUSED;
    return state & mask;
}

// Only the bits in mask are touched. State 0 with both bits in the mask clears selection and
// focus, while LVIS_SELECTED alone in the mask leaves the focus where it is.
void CScreensListCtrl::SetItemState(int index, unsigned state, unsigned mask) {
    QTreeWidgetItem* item = topLevelItem(index);
    if (!item)
        return;
    if (mask & LVIS_SELECTED)
        item->setSelected(state & LVIS_SELECTED);
    if (mask & LVIS_FOCUSED) {
        if (state & LVIS_FOCUSED)
            setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
        else if (currentItem() == item)
            selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
}

void CScreensListCtrl::SetRedraw(bool redraw) { setUpdatesEnabled(redraw); }

// The row range is ignored and the whole viewport repainted. That is enough to show renamed
// screens, because the rows fetch their texts when drawn.
void CScreensListCtrl::RedrawItems(int, int) { viewport()->update(); }

void CScreensListCtrl::EnsureVisible(int index) {
    if (QTreeWidgetItem* item = topLevelItem(index))
        scrollToItem(item);
}

// The page keeps a reference to the screen list, and the undo object is built on the same list, so
// the list must outlive the page.
CScreensManagerPage::CScreensManagerPage(CDesignDoc& document, CObjectList<CVRKScreenBase>& screens,
                                         const std::string& title, int galleryFilter)
    : CScreensPageBase(document, title, galleryFilter, true), m_screens(screens), m_undo(std::make_unique<CScreenListUndo>(screens)) {
    m_list = new CScreensListCtrl(this);
    // Dragging a section changes only its visual place. Widths are still read and saved by logical
    // column, so Col0 stays the width of the Screen ID column.
    m_list->header()->setSectionsMovable(true);
    m_list->header()->setSectionsClickable(false);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    // Routes the list's key events through eventFilter before the list handles them itself.
    m_list->installEventFilter(this);

    m_add = MakeButton(QStringLiteral("&Add..."), QStringLiteral("Add screen from Screen Gallery"), this);
    m_remove = MakeButton(QStringLiteral("&Remove"), QStringLiteral("Remove selected screen(s)"), this);
    m_edit = MakeButton(QStringLiteral("&Edit..."), QStringLiteral("Edit selected screen"), this);
    m_up = MakeButton(QStringLiteral("\u25b2"), QStringLiteral("Move selected screen up"), this);
    m_down = MakeButton(QStringLiteral("\u25bc"), QStringLiteral("Move selected screen down"), this);
    m_advanced = new CQNXTPopupButton(QStringLiteral("Advanced"), this);
    m_advanced->setToolTip(QStringLiteral("Advanced options"));
    m_advanced->setAutoDefault(false);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Screens:"), this), 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Preview:"), this), 0, 1);
    layout->addWidget(m_list, 1, 0);
    layout->addWidget(m_thumbnail, 1, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {m_add, m_remove, m_edit, m_up, m_down})
        buttons->addWidget(button);
    buttons->addStretch(1);
    buttons->addWidget(m_advanced);
    layout->addLayout(buttons, 2, 0, 1, 2);
    layout->setColumnStretch(0, 4);
    layout->setColumnStretch(1, 3);
    m_thumbnail->setMinimumSize(200, 150);

    connect(m_add, &QPushButton::clicked, this, [this] { OnCommand(ID_SCREENS_ADD); });
    connect(m_remove, &QPushButton::clicked, this, [this] { OnCommand(ID_SCREENS_REMOVE); });
    connect(m_edit, &QPushButton::clicked, this, [this] { OnCommand(ID_SCREENS_PROPERTIES); });
    connect(m_up, &QPushButton::clicked, this, [this] { OnCommand(ID_SCREENS_MOVE_UP); });
    connect(m_down, &QPushButton::clicked, this, [this] { OnCommand(ID_SCREENS_MOVE_DOWN); });
    connect(m_advanced, &QPushButton::clicked, this,
            [this] { ShowAdvancedMenu(m_advanced->mapToGlobal(m_advanced->rect().topRight())); });
    connect(m_list, &CScreensListCtrl::rowMoved, this, &CScreensManagerPage::OnRowsDropped);
    // Runs for selection changes made by the user and for those made in code by SelectRows.
    connect(m_list, &CScreensListCtrl::selectionChangedSignal, this, [this] {
        UpdateButtons();
        RefreshThumbnail();
    });
    connect(m_list, &QAbstractItemView::doubleClicked, this, [this] { OnCommand(ID_SCREENS_PROPERTIES); });
    // Qt reports this point in viewport coordinates for scroll areas, so the viewport has to do
    // the mapping. Using the list itself would shift the menu by the height of the header.
    connect(m_list, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& point) { ShowContextMenu(m_list->viewport()->mapToGlobal(point)); });
}

// The list is a child widget and is destroyed only later, by the base class, so its widths can
// still be read here. A page that was never opened has no columns and must not overwrite the saved
// widths.
CScreensManagerPage::~CScreensManagerPage() {
    // The columns exist once the page has opened.
    if (m_list->GetColumnCount() == 2)
        for (int column = 0; column < 2; ++column)
            WriteProfileInt(kProfileSection, "Col" + std::to_string(column), m_list->GetColumnWidth(column));
}

// Gives null for commands without a button of their own. UpdateButtons uses the result untested,
// so a command added to its list needs a case here too.
QPushButton* CScreensManagerPage::Button(int command) const {
    switch (command) {
    case ID_SCREENS_ADD:
        return m_add;
    case ID_SCREENS_REMOVE:
        return m_remove;
    case ID_SCREENS_PROPERTIES:
        return m_edit;
    case ID_SCREENS_MOVE_UP:
        return m_up;
    case ID_SCREENS_MOVE_DOWN:
        return m_down;
    default:
        return nullptr;
    }
}

// The columns have to exist before the rows are shown, and the rows before one can be selected.
bool CScreensManagerPage::OnInitDialog() {
    for (int column = 0; column < 2; ++column)
        m_list->InsertColumn(column, column == 0 ? "Screen ID" : "Screen Type",
                             GetProfileInt(kProfileSection, "Col" + std::to_string(column), kColumnWidths[column]));
    CPropertyPage::OnInitDialog();
    FillRows();
    // With nothing remembered (-1) the first row is chosen. If the remembered row lies past the
    // end, as in an empty list, nothing is selected.
    const int row = m_nLastSelected < 0 ? 0 : m_nLastSelected;
    if (row < m_list->GetItemCount())
        SelectRows({row});
    RefreshThumbnail();
    UpdateButtons();
    // Edited saves the list after each change, so the list as opened has to be recorded first.
    // Otherwise the first edit would have no earlier state to go back to.
    m_undo->ClearUndoList();
    m_undo->SaveUndoState();
    return true;
}

bool CScreensManagerPage::OnSetActive() {
    // Screens may have changed while another page was active, so cached pictures are dropped
    // before the thumbnail is shown again.
    m_thumbnail->ClearCache();
    RefreshThumbnail();
    return CPropertyPage::OnSetActive();
}

bool CScreensManagerPage::OnKillActive() {
    // Keeps the first selected row, or -1 when there is none, which OnInitDialog turns into row 0.
    m_nLastSelected = m_list->GetNextSelected();
    return CPropertyPage::OnKillActive();
}

// Row i always stands for m_screens[i] afterwards; other methods use row numbers as indices into
// the list. The selection is lost.
void CScreensManagerPage::FillRows() {
    m_list->DeleteAllItems();
    for (size_t i = 0; i < m_screens.GetCount(); ++i)
        m_list->InsertItem(int(i), m_screens[i]);
}

std::vector<int> CScreensManagerPage::GetSelectedRows() const {
    std::vector<int> rows;
    for (int row = m_list->GetNextSelected(); row != -1; row = m_list->GetNextSelected(row))
        rows.push_back(row);
    return rows;
}

// Replaces the whole selection. Each listed row also takes the focus, so the last valid one keeps
// it: after {2, 5} both are selected, row 5 is focused, and Paste would insert before row 5.
void CScreensManagerPage::SelectRows(const std::vector<int>& rows) {
    for (int row = 0; row < m_list->GetItemCount(); ++row)
        m_list->SetItemState(row, 0, LVIS_SELECTED | LVIS_FOCUSED);
    for (int row : rows) {
        // Callers may pass a row that does not exist, as Remove can once the list is empty.
        if (row < 0 || row >= m_list->GetItemCount())
            continue;
        m_list->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_list->EnsureVisible(row);
    }
}

// Null when no row or more than one is selected, so callers need no count of their own.
CVRKScreenBase* CScreensManagerPage::SingleSelected() const {
    const std::vector<int> rows = GetSelectedRows();
    return rows.size() == 1 ? dynamic_cast<CVRKScreenBase*>(m_list->GetItemData(rows[0])) : nullptr;
}

// With several rows selected the first one is shown; with none the thumbnail is given null.
void CScreensManagerPage::RefreshThumbnail() {
    const int row = m_list->GetNextSelected();
    m_thumbnail->ShowScreen(row < 0 ? nullptr : dynamic_cast<CVRKScreenBase*>(m_list->GetItemData(row)));
}

bool CScreensManagerPage::IsCommandEnabled(int command) const {
    SScreenListState state;
    state.rows = m_list->GetItemCount();
    state.selected = GetSelectedRows();
    state.canUndo = m_undo->CanUndo();
    state.canRedo = m_undo->CanRedo();
    // The clipboard is looked at only for the paste command. This method runs for four buttons on
    // each selection change, and the other commands do not depend on the clipboard.
    state.clipboardHasScreens = command == ID_SCREENS_PASTE && ClipboardTextHasElement(kScreensClipboardRoot);
    return IsScreenListCommandEnabled(command, state);
}

void CScreensManagerPage::UpdateButtons() {
    for (int command : {ID_SCREENS_REMOVE, ID_SCREENS_PROPERTIES, ID_SCREENS_MOVE_UP, ID_SCREENS_MOVE_DOWN})
        Button(command)->setEnabled(IsCommandEnabled(command));
}

// Keys and menu items can ask for a command whose button is disabled, so the state is checked
// again here.
void CScreensManagerPage::OnCommand(int command) {
    if (!IsCommandEnabled(command))
        return;
    switch (command) {
    case ID_SCREENS_UNDO:
        Undo();
        break;
    case ID_SCREENS_REDO:
        Redo();
        break;
    case ID_SCREENS_CUT:
        // Copy has to come first, since Remove takes away the selected screens and changes the
        // selection.
        Copy();
        Remove();
        break;
    case ID_SCREENS_COPY:
        Copy();
        break;
    case ID_SCREENS_PASTE:
        Paste();
        break;
    case ID_SCREENS_SELECT_ALL: {
        std::vector<int> all(size_t(m_list->GetItemCount()));
        for (size_t i = 0; i < all.size(); ++i)
            all[i] = int(i);
        SelectRows(all);
        break;
    }
    case ID_SCREENS_DESELECT_ALL:
        SelectRows({});
        break;
    case ID_SCREENS_ADD:
        AddFromGallery();
        break;
    case ID_SCREENS_REMOVE:
        Remove();
        break;
    case ID_SCREENS_MOVE_UP:
        Move(-1);
        break;
    case ID_SCREENS_MOVE_DOWN:
        Move(1);
        break;
    case ID_SCREENS_PROPERTIES:
        EditProperties();
        break;
    case ID_SCREENS_PREVIEW:
        Preview();
        break;
    case ID_SCREENS_ADD_TO_GALLERY:
        // SingleSelected is used untested here and in the two language commands below, so
        // IsScreenListCommandEnabled has to admit them only with exactly one screen selected.
        AddToGallery(*SingleSelected());
        m_list->setFocus();
        break;
    case ID_SCREENS_IMPORT_LANGUAGE:
        ImportLanguage(*SingleSelected());
        break;
    default:
        // The export commands form a range with one number per language: ID_SCREENS_EXPORT_FIRST +
        // 2 exports the language at index 2.
        if (command >= ID_SCREENS_EXPORT_FIRST && command <= ID_SCREENS_EXPORT_LAST)
            ExportLanguage(*SingleSelected(), size_t(command - ID_SCREENS_EXPORT_FIRST));
        break;
    }
    UpdateButtons();
}

void CScreensManagerPage::AddFromGallery() {
    CAddScreenGallery gallery(m_document, false, this);
    gallery.m_nFilter = m_nGalleryFilter;
    if (gallery.DoModal() != IDOK || gallery.m_result.empty())
        return;
    // The rows from the old count on are taken as the new ones. With 4 screens before and 6 after,
    // rows 4 and 5 get selected. This relies on loaded screens being appended.
    const int first = int(m_screens.GetCount());
    for (const std::string& path : gallery.m_result)
        if (!m_document.LoadScreenDataFile(&m_screens, path, false))
            ShowMessage("Failed to add screen: " + path, "Error", MB_OK | MB_ICONERROR);
    FillRows();
    // Runs before Edited, so the state saved for undo is taken after the themes were updated.
    m_document.m_Themes.UpdateScreenThemes(false, std::string());
    Edited();
    std::vector<int> added;
    for (int row = first; row < int(m_screens.GetCount()); ++row)
        added.push_back(row);
    SelectRows(added);
    m_list->setFocus();
    RefreshThumbnail();
}

void CScreensManagerPage::CreateScreen() {
    CCreateScreenDialog dialog(this);
    dialog.m_strName = "Screen ID";
    dialog.m_namesInUse = GetScreenNames(m_screens);
    if (dialog.DoModal() == IDOK) {
        // The factory may return null, and the list then stays unchanged.
        if (CVRKScreenBase* screen = CreateScreenObject(unsigned(dialog.m_nType), false)) {
            screen->SetName(dialog.m_strName);
            // The screen gets its name before it joins the list, and the document's languages once
            // it is in.
            m_screens.AddTail(screen);
            screen->UpdateLanguages(&m_document.m_Languages);
            SetModified(true);
        }
    }
    FillRows();
    UpdateButtons();
    RefreshThumbnail();
}

// Call this after m_screens has changed: the saved state is the list as it is now, not as it was
// before the edit.
void CScreensManagerPage::Edited() {
    m_undo->SaveUndoState();
    // An edit is there to apply.
    SetModified(true);
}

void CScreensManagerPage::Remove() {
    const std::vector<int> rows = GetSelectedRows();
    if (rows.empty())
        return;
    // The rows go first because they point at the screens. A repaint or thumbnail refresh during
    // the removal could otherwise reach a screen that has left the list.
    m_list->DeleteAllItems();
    const int select = RemoveScreens(m_screens, rows);
    FillRows();
    // RemoveScreens returns the row to select next, and SelectRows ignores it if it is out of
    // range.
    SelectRows({select});
    m_document.SetModifiedFlag();
    RefreshThumbnail();
    Edited();
}

// Works on a single row only. When MoveScreen refuses the step, neither the rows nor the undo
// states change.
void CScreensManagerPage::Move(int delta) {
    const std::vector<int> rows = GetSelectedRows();
    if (rows.size() != 1 || !MoveScreen(m_screens, rows[0], delta))
        return;
    FillRows();
    // The selection follows the screen: moving row 2 by -1 selects row 1, so repeated presses keep
    // moving the same screen.
    SelectRows({rows[0] + delta});
    m_document.SetModifiedFlag();
    Edited();
}

void CScreensManagerPage::OnRowsDropped(int inserted, int from) {
    // Both numbers come from the list's drop signal. The result is the row where the screen ended
    // up, and the rows are then rebuilt from m_screens, whatever the drag left in the widget.
    const int row = MoveDroppedScreen(m_screens, inserted, from);
    FillRows();
    SelectRows({row});
    RefreshThumbnail();
    m_list->setFocus();
    Edited();
}

void CScreensManagerPage::EditProperties() {
    // Kept because FillRows below drops the selection.
    const std::vector<int> rows = GetSelectedRows();
    CVRKScreenBase* screen = SingleSelected();
    if (!screen)
        return;
    CScreenPropertiesDisplayer displayer;
    displayer.m_namesInUse = GetScreenNames(m_screens);
    if (displayer.Show(screen, this) == IDOK)
        Edited();
    // Done after Cancel as well, so the rows and the thumbnail match the screen however the sheet
    // was closed.
    FillRows();
    // Comes before SelectRows, whose selection signal already makes the thumbnail show the screen
    // again.
    m_thumbnail->RemoveScreen();
    SelectRows(rows);
    m_list->setFocus();
    RefreshThumbnail();
}

void CScreensManagerPage::Preview() {
    CVRKScreenBase* screen = SingleSelected();
    if (!screen)
        return;
    try {
        PreviewScreen(m_document, *screen, window());
    } catch (const CArchiveException& error) {
        // Only archive errors are reported here; any other exception passes on to the caller.
        ShowMessage(error.what(), "Error", MB_OK | MB_ICONERROR);
    }
    m_list->setFocus();
}

void CScreensManagerPage::Copy() {
    const std::string text = CopyScreensToText(m_screens, GetSelectedRows());
    // When there is nothing to copy, the clipboard keeps its contents.
    if (!text.empty())
        CopyTextToClipboard(text);
}

void CScreensManagerPage::Paste() {
    if (!ClipboardTextHasElement(kScreensClipboardRoot))
        return;
    const std::string text = GetClipboardText();
    // Before the row that is both selected and focused, else at the end.
    int at = m_list->GetItemCount();
    // With rows 1 and 3 selected and the focus on 3, the screens go in before row 3. A focused row
    // that is not selected does not count, and they then go to the end. This must be found before
    // the rows are deleted, which loses both states.
    for (int row = m_list->GetNextSelected(); row != -1; row = m_list->GetNextSelected(row))
        if (m_list->GetItemState(row, LVIS_FOCUSED)) {
            at = row;
            break;
        }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_list->DeleteAllItems();
    const std::vector<int> pasted = PasteScreensFromText(m_screens, text, at);
    FillRows();
    // PasteScreensFromText returns the rows of the new screens, so they end up selected.
    SelectRows(pasted);
    RefreshThumbnail();
    Edited();
    QApplication::restoreOverrideCursor();
}

// The rows are removed first, as they must not point at screens that the undo replaces. Edited is
// not called here or in Redo: saving a state would add a step to the very history being walked. No
// row is selected afterwards.
void CScreensManagerPage::Undo() {
    m_list->DeleteAllItems();
    m_undo->Undo();
    FillRows();
    RefreshThumbnail();
}

void CScreensManagerPage::Redo() {
    m_list->DeleteAllItems();
    m_undo->Redo();
    FillRows();
    RefreshThumbnail();
}

void CScreensManagerPage::ShowAdvancedMenu(const QPoint& where) {
    QMenu menu(this);
    FillAdvancedMenu(menu, SingleSelected());
    menu.exec(where);
    m_list->setFocus();
}

void CScreensManagerPage::ShowContextMenu(const QPoint& where) {
    QMenu menu(this);
    // An entry with a null text is a separator. The part after the tab is shown as the shortcut,
    // while the keys themselves are handled in eventFilter.
    const struct {
        int command;
        const char* text;
    } items[] = {
        {ID_SCREENS_UNDO, "&Undo\tCtrl+Z"},          {ID_SCREENS_REDO, "&Redo\tCtrl+Y"},
        {0, nullptr},
        {ID_SCREENS_CUT, "Cu&t\tCtrl+X"},            {ID_SCREENS_COPY, "&Copy\tCtrl+C"},
        {ID_SCREENS_PASTE, "&Paste\tCtrl+V"},        {0, nullptr},
        {ID_SCREENS_SELECT_ALL, "Select &All\tCtrl+A"}, {ID_SCREENS_DESELECT_ALL, "&Deselect All\tCtrl+U"},
        {0, nullptr},
        {ID_SCREENS_ADD, "A&dd...\tIns"},           {ID_SCREENS_REMOVE, "Re&move\tDel"},
        {ID_SCREENS_MOVE_UP, "Move &Up\tAlt+Up"},    {ID_SCREENS_MOVE_DOWN, "Move Do&wn\tAlt+Down"},
        {0, nullptr},
        {ID_SCREENS_PROPERTIES, "Pr&operties...\tCtrl+P"}, {ID_SCREENS_PREVIEW, "Pre&view\tCtrl+T"},
    };
    for (const auto& item : items) {
        if (!item.text) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(QString::fromLatin1(item.text));
        // The state is fixed while the menu is built; OnCommand tests it again when the item is
        // chosen.
        action->setEnabled(IsCommandEnabled(item.command));
        const int command = item.command;
        connect(action, &QAction::triggered, this, [this, command] { OnCommand(command); });
    }
    menu.addSeparator();
    FillAdvancedMenu(*menu.addMenu(QStringLiteral("Ad&vanced")), SingleSelected());
    menu.exec(where);
    m_list->setFocus();
}

// Handles only events of the list. Returning true stops a key there, so Ctrl+A and Ctrl+C do not
// also trigger the tree widget's own select and copy. A key in kKeys is consumed even when its
// command is disabled.
bool CScreensManagerPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The mask drops the keypad flag, so Ins and Del on the numeric keypad work like the
        // separate keys.
        const Qt::KeyboardModifiers held = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
        if (key->key() == Qt::Key_F9 && held == Qt::ControlModifier) {
            CreateScreen();
            return true;
        }
        for (const SKey& known : kKeys)
            if (known.key == key->key() && known.modifiers == held) {
                OnCommand(known.command);
                return true;
            }
    }
    // The release is not consumed. It brings the buttons and the thumbnail up to date after keys
    // the list handled itself, such as the arrows.
    if (watched == m_list && event->type() == QEvent::KeyRelease) {
        UpdateButtons();
        RefreshThumbnail();
    }
    return CScreensPageBase::eventFilter(watched, event);
}
