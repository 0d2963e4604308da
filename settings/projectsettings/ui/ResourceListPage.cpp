/*
 * Runs a record list's commands alike from a key, the context menu or a button. AddCommand stores
 * a handler and its enabling rule in the command map; keys and buttons go through Execute, while
 * the menu shows the map's own actions. The undo, selection and clipboard helpers work on m_pList,
 * so the list must be bound before one of them runs. Adding, editing and pasting end in one
 * SaveUndoState, taken once the records have their final content, so that one user action is one
 * undo step.
 */
#include "settings/projectsettings/ui/ResourceListPage.h"

#include "common/ClipboardText.h"
#include "common/QNXMLDocument.h"
#include "platform/CmdUI.h"
#include "platform/qt/CommandMap.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>

#include <algorithm>

namespace {

// The list keys of the commands.
int CommandOfKey(const QKeyEvent& key) {
    // Keys of the numeric pad carry KeypadModifier; with it masked out, Insert, Delete and the
    // arrows there match like the main ones.
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::NoModifier) {
        if (key.key() == Qt::Key_Insert)
            return CResourceListPage::kAdd;
        if (key.key() == Qt::Key_Delete)
            return CResourceListPage::kDelete;
        return 0;
    }
    if (modifiers == Qt::AltModifier) {
        if (key.key() == Qt::Key_Up)
            return CResourceListPage::kMoveUp;
        if (key.key() == Qt::Key_Down)
            return CResourceListPage::kMoveDown;
        return 0;
    }
    // The modifiers are compared whole, so Ctrl+Shift+Z gives 0 and is not taken for Undo.
    if (modifiers != Qt::ControlModifier)
        return 0;
    switch (key.key()) {
    case Qt::Key_Z:
        return CResourceListPage::kUndo;
    case Qt::Key_Y:
        return CResourceListPage::kRedo;
    case Qt::Key_X:
        return CResourceListPage::kCut;
    case Qt::Key_C:
        return CResourceListPage::kCopy;
    case Qt::Key_V:
        return CResourceListPage::kPaste;
    case Qt::Key_A:
        return CResourceListPage::kSelectAll;
    case Qt::Key_U:
        return CResourceListPage::kDeselectAll;
    case Qt::Key_P:
        return CResourceListPage::kProperties;
    default:
        return 0;
    }
}

} // namespace

CResourceListPage::CResourceListPage(const std::string& title, QWidget* parent)
    : CPropertyPage(title, parent), m_commands(new CCommandMap(this)) {}

bool CResourceListPage::Execute(int command) {
    const bool ran = m_commands->Execute(command);
    if (ran)
        UpdateButtons();
    return ran;
}

void CResourceListPage::AttachList(CManagerListCtrl* list, std::vector<int> menu) {
    m_pList = list;
    m_menu = std::move(menu);
    list->installEventFilter(this);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this, &CResourceListPage::ShowContextMenu);
}

void CResourceListPage::AddCommand(int id, const char* text, std::function<void()> run,
                                   std::function<bool()> enabled) {
    m_commands->Action(id, text);
    m_commands->OnCommand(id, std::move(run));
    if (enabled)
        m_commands->OnUpdate(id, [enabled = std::move(enabled)](CCmdUI& ui) { ui.Enable(enabled()); });
}

void CResourceListPage::AddUndoCommands() {
    AddCommand(
        kUndo, "&Undo",
        [this] {
            // The rows go before the undo store changes the records and are built again from the
            // result, so that no row is left from the state before.
            m_pList->DeleteAllItems();
            m_pList->Undo();
            m_pList->FillFromList();
        },
        [this] { return m_pList->CanUndo(); });
    AddCommand(
        kRedo, "&Redo",
        [this] {
            m_pList->DeleteAllItems();
            m_pList->Redo();
            m_pList->FillFromList();
        },
        [this] { return m_pList->CanRedo(); });
}

void CResourceListPage::AddSelectCommands() {
    AddCommand(
        kSelectAll, "Select &All",
        [this] {
            for (int i = 0; i < m_pList->GetItemCount(); ++i)
                m_pList->SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
        },
        [this] { return m_pList->GetSelectedCount() != m_pList->GetItemCount(); });
    AddCommand(
        kDeselectAll, "&Deselect All", [this] { m_pList->DeselectAll(); },
        [this] { return m_pList->GetSelectedCount() > 0; });
}

void CResourceListPage::AddRecordCommands(CManagerListCtrl* list, const CRecordCommands& commands) {
    m_pList = list;
    auto some = [this] { return m_pList->GetSelectedCount() > 0; };
    AddUndoCommands();
    AddCommand(kCut, "Cu&t", commands.cut, some);
    AddCommand(kCopy, "&Copy", commands.copy, some);
    AddCommand(kPaste, "&Paste", commands.paste,
               [element = commands.clipboardElement] { return ClipboardTextHasElement(element); });
    AddSelectCommands();
    AddCommand(kAdd, "&Add...", commands.add, {});
    AddCommand(kDelete, "&Delete", commands.remove, some);
    // Zeros are separators. With a move handler the menu ends Delete, separator, Move Up, Move
    // Down, separator, Properties; without one, the separator after Delete stands directly before
    // Properties.
    std::vector<int> menu = {kUndo, kRedo, 0, kCut, kCopy, kPaste, 0, kSelectAll, kDeselectAll, 0, kAdd, kDelete, 0};
    if (commands.move) {
        AddCommand(
            kMoveUp, "Move &Up", [move = commands.move] { move(true); },
            [this] { return m_pList->CanMoveSelected(true); });
        AddCommand(
            kMoveDown, "Move Do&wn", [move = commands.move] { move(false); },
            [this] { return m_pList->CanMoveSelected(false); });
        menu.insert(menu.end(), {kMoveUp, kMoveDown, 0});
    }
    AddCommand(kProperties, "P&roperties...", commands.properties, [this] { return m_pList->GetSelectedCount() == 1; });
    menu.push_back(kProperties);
    AttachList(list, std::move(menu));
}

void CResourceListPage::SelectOnly(int row) {
    m_pList->DeselectAll();
    m_pList->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_pList->EnsureVisible(row);
    m_pList->setFocus();
}

void CResourceListPage::FinishAdd(int row) {
    // The caller has filled the record by now, so the redrawn row shows its text and the undo
    // state saved below contains it.
    m_pList->RedrawItems(0, m_pList->GetItemCount() - 1);
    SelectOnly(row);
    UpdateButtons();
    m_pList->SaveUndoState();
}

// The replaced record leaves first, so that neither the undo state nor the refilled rows contain
// it. The list may then be a row shorter: with five rows and row 4 edited, four remain and row 3
// is selected.
void CResourceListPage::FinishEdit(CObject* replaced, int row) {
    if (replaced)
        m_pList->RemoveObject(replaced);
    m_pList->SaveUndoState();
    m_pList->DeleteAllItems();
    m_pList->FillFromList();
    SelectOnly(std::min(row, m_pList->GetItemCount() - 1));
}

void CResourceListPage::CopySelection(const char* element, const std::function<bool(CObject*, CXMLOutput)>& write) {
    CopyRecordsToClipboard(element, [&](CXMLOutput out) {
        int written = 0;
        // The search goes on from the last hit until it gives a negative row. Records that the
        // writer refused are not counted, and a count of 0 tells the caller that there is nothing
        // to place.
        for (int row = m_pList->GetNextSelected(); row >= 0; row = m_pList->GetNextSelected(row))
            written += write(m_pList->GetItemData(row), out) ? 1 : 0;
        return written;
    });
}

// The quick test comes before the parse. FindElement then moves to the root, whose name must
// match, and PasteRecords walks the children from there.
bool CResourceListPage::ReadClipboardElement(CQNXMLDocument& doc, const char* element) {
    if (!ClipboardTextHasElement(element))
        return false;
    doc.SetDocument(GetClipboardText());
    return doc.IsWellFormed() && doc.FindElement() && doc.GetTagName() == element;
}

// Qt stacks override cursors, so this call needs exactly one EndPaste after it. The old selection
// is dropped so that it does not mix with the pasted rows.
void CResourceListPage::BeginPaste() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_pList->DeselectAll();
}

// The index is one past the last pasted row. Three records pasted at row 2 give 5; if the list now
// has five rows, that is held to 4.
void CResourceListPage::EndPaste(int index) {
    m_pList->EnsureVisible(std::min(index, m_pList->GetItemCount() - 1));
    QApplication::restoreOverrideCursor();
    m_pList->SaveUndoState();
}

void CResourceListPage::AddCommandButtons(std::vector<std::pair<QPushButton*, int>> buttons) {
    for (const auto& [button, command] : buttons)
        connect(button, &QPushButton::clicked, this, [this, command = command] { Execute(command); });
    m_buttons.insert(m_buttons.end(), buttons.begin(), buttons.end());
}

QPushButton* CResourceListPage::CommandButton(int command) const {
    for (const auto& [button, id] : m_buttons)
        if (id == command)
            return button;
    return nullptr;
}

void CResourceListPage::UpdateButtons() {
    // The map goes first: the buttons copy the enabled state that the rules have just given the
    // actions.
    m_commands->UpdateAll();
    for (const auto& [button, command] : m_buttons)
        button->setEnabled(m_commands->Action(command)->isEnabled());
}

bool CResourceListPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_pList && event->type() == QEvent::KeyPress) {
        const int command = CommandOfKey(*static_cast<QKeyEvent*>(event));
        // A command without a caption is not offered by this page, so its key passes through. The
        // key of an offered one is swallowed even while the command is disabled, because the
        // result of Execute is not asked.
        if (command && m_commands->Action(command)->text().size()) {
            Execute(command);
            return true;
        }
    }
    return CPropertyPage::eventFilter(watched, event);
}

void CResourceListPage::ShowContextMenu(const QPoint& point) {
    QMenu menu;
    for (int id : m_menu) {
        if (id)
            menu.addAction(m_commands->Action(id));
        else
            menu.addSeparator();
    }
    // The rules run just before the menu opens, so that its items match the present selection and
    // clipboard.
    m_commands->UpdateAll();
    menu.exec(m_pList->viewport()->mapToGlobal(point));
}
