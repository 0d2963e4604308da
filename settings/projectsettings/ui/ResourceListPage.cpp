#include "settings/projectsettings/ui/ResourceListPage.h"

#include "platform/CmdUI.h"
#include "platform/qt/CommandMap.h"
#include "shell/ui/ManagerListCtrl.h"

#include <QKeyEvent>
#include <QMenu>

namespace {

// The list keys of the commands.
int CommandOfKey(const QKeyEvent& key) {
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

void CResourceListPage::UpdateButtons() {
    m_commands->UpdateAll();
}

bool CResourceListPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_pList && event->type() == QEvent::KeyPress) {
        const int command = CommandOfKey(*static_cast<QKeyEvent*>(event));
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
    m_commands->UpdateAll();
    menu.exec(m_pList->viewport()->mapToGlobal(point));
}
