/*
 * Lets the user choose which toolbars are shown and which key each command has. Changes go to the
 * main frame at once, so Close has nothing to save and undoes nothing. On the keyboard page the
 * category fills the command list, the selected command fills its keys, and that updates the
 * assignment text and the buttons. List items carry the untranslated title or the command id as
 * data, so no lookup depends on the text shown.
 */
#include "shell/ui/CustomizeDialog.h"

#include "shell/ui/FrameCommands.h"
#include "shell/ui/MainFrame.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <set>

namespace {

const char* const kAllCommands = "All Commands";

// A menu or command text as the user reads it: without its mnemonic marks.
QString Plain(const char* text) {
    QString plain = QString::fromLatin1(text);
    // A doubled mark stands for a real "&", so it is parked as \x01 while the single marks are
    // removed: "Cu&t" gives "Cut" and "A && B" gives "A & B".
    plain.replace(QLatin1String("&&"), QLatin1String("\x01"));
    plain.remove(QLatin1Char('&'));
    plain.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return plain;
}

} // namespace

// The frame is kept by reference and must outlive the dialog.
CCustomizeDialog::CCustomizeDialog(CMainFrame& frame, QWidget* parent) : QDialog(parent), m_frame(frame) {
    setWindowTitle(tr("Customize"));
    m_pages = new QTabWidget;
    m_pages->addTab(MakeToolbarsPage(), tr("Toolbars"));
    m_pages->addTab(MakeKeyboardPage(), tr("Keyboard"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addWidget(buttons);
    resize(520, 420);
}

void CCustomizeDialog::AddPage(QWidget* page, const QString& title) { m_pages->addTab(page, title); }

QWidget* CCustomizeDialog::MakeToolbarsPage() {
    auto* page = new QWidget;
    m_toolbars = new QListWidget;
    // Listing a toolbar does not make it: only checking one does.
    for (const FrameToolbar& bar : FrameToolbars()) {
        auto* item = new QListWidgetItem(tr(bar.title), m_toolbars);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(m_frame.IsToolBarShown(bar.title) ? Qt::Checked : Qt::Unchecked);
        item->setData(Qt::UserRole, QString::fromLatin1(bar.title));
    }
    // Connected only after the list is filled: setting an item's check state or data also sends
    // itemChanged, which would call ShowToolBar for every bar while the page is being built.
    connect(m_toolbars, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        m_frame.ShowToolBar(item->data(Qt::UserRole).toString().toStdString(), item->checkState() == Qt::Checked);
    });
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(tr("Toolbars:")));
    layout->addWidget(m_toolbars);
    return page;
}

QWidget* CCustomizeDialog::MakeKeyboardPage() {
    auto* page = new QWidget;
    m_category = new QComboBox;
    for (const char* menu : FrameMenus())
        m_category->addItem(Plain(menu), QString::fromLatin1(menu));
    // The empty data is what FillCommands reads as "no filter". This entry has to stay last,
    // because SelectCommand finds it by position.
    m_category->addItem(tr(kAllCommands), QString());
    m_commands = new QListWidget;
    m_keys = new QListWidget;
    m_newKey = new QKeySequenceEdit;
    m_assigned = new QLabel;
    m_assign = new QPushButton(tr("&Assign"));
    m_remove = new QPushButton(tr("&Remove"));
    m_reset = new QPushButton(tr("Reset &All"));
    // The slots use the lists, the key field and the buttons, so all of these are made before the
    // first connection.
    connect(m_category, &QComboBox::currentIndexChanged, this, &CCustomizeDialog::FillCommands);
    connect(m_commands, &QListWidget::currentRowChanged, this, &CCustomizeDialog::ShowKeys);
    connect(m_newKey, &QKeySequenceEdit::keySequenceChanged, this, &CCustomizeDialog::ShowAssignment);
    connect(m_assign, &QPushButton::clicked, this, &CCustomizeDialog::OnAssign);
    connect(m_remove, &QPushButton::clicked, this, &CCustomizeDialog::OnRemove);
    connect(m_reset, &QPushButton::clicked, this, &CCustomizeDialog::OnResetAll);

    auto* grid = new QGridLayout(page);
    grid->addWidget(new QLabel(tr("Category:")), 0, 0);
    grid->addWidget(m_category, 1, 0);
    grid->addWidget(new QLabel(tr("Commands:")), 2, 0);
    grid->addWidget(m_commands, 3, 0, 4, 1);
    grid->addWidget(new QLabel(tr("Current keys:")), 0, 1);
    grid->addWidget(m_keys, 1, 1, 2, 1);
    grid->addWidget(new QLabel(tr("Press new shortcut key:")), 3, 1);
    grid->addWidget(m_newKey, 4, 1);
    grid->addWidget(m_assigned, 5, 1);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {m_assign, m_remove, m_reset})
        buttons->addWidget(button);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 2, 7, 1);
    // The combo box chose its first entry before it was connected, so the first filling has to be
    // called here.
    FillCommands();
    return page;
}

void CCustomizeDialog::FillCommands() {
    const std::string menu = m_category->currentData().toString().toStdString();
    const bool all = menu.empty();
    m_commands->clear();
    std::set<int> listed;
    // Leaves out rows without an id or text, rows of other menus and commands the frame does not
    // have. The insert comes last in the condition, so an id is marked as listed only when its row
    // passes the rest; a command that sits in two menus is therefore shown once, under either menu
    // or under all.
    for (const FrameCommand& command : FrameCommandTable()) {
        if (command.id == 0 || !*command.text || (!all && menu != command.menu) || !m_frame.Command(command.id) ||
            !listed.insert(command.id).second)
            continue;
        auto* item = new QListWidgetItem(Plain(command.text), m_commands);
        item->setData(Qt::UserRole, command.id);
    }
    // A single menu keeps the order of the table; the full list is sorted by its text.
    if (all)
        m_commands->sortItems();
    m_commands->setCurrentRow(m_commands->count() ? 0 : -1);
    // Called directly because the row signal comes only when the current row changes, and an empty
    // list may stay at -1.
    ShowKeys();
}

// 0 means that nothing is selected; FillCommands never lists a command with that id.
int CCustomizeDialog::SelectedCommand() const {
    const QListWidgetItem* item = m_commands->currentItem();
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

void CCustomizeDialog::SelectCommand(int id) {
    // Changing to the last category, all commands, refills the list through the signal, so the
    // loop below searches every listed command. An id that is not there leaves the selection
    // alone.
    m_category->setCurrentIndex(m_category->count() - 1);
    for (int row = 0; row < m_commands->count(); ++row)
        if (m_commands->item(row)->data(Qt::UserRole).toInt() == id)
            m_commands->setCurrentRow(row);
}

void CCustomizeDialog::ShowKeys() {
    m_keys->clear();
    const QAction* action = m_frame.Command(SelectedCommand());
    // No selection, a command without an action and an action without a key all leave the list
    // empty, which turns Remove off.
    if (action && !action->shortcut().isEmpty())
        m_keys->addItem(action->shortcut().toString(QKeySequence::NativeText));
    m_remove->setEnabled(m_keys->count() > 0);
    ShowAssignment();
}

void CCustomizeDialog::ShowAssignment() {
    const QKeySequence keys = m_newKey->keySequence();
    // Assign needs both a key and a command. A key that is already taken does not turn it off; the
    // text below only tells the user.
    m_assign->setEnabled(!keys.isEmpty() && SelectedCommand() != 0);
    m_assigned->clear();
    if (keys.isEmpty())
        return;
    // Searches the whole table and not just the chosen category. The first command with this key
    // is named, which can be the selected one itself.
    for (const FrameCommand& command : FrameCommandTable())
        if (const QAction* action = command.id ? m_frame.Command(command.id) : nullptr;
            action && action->shortcut() == keys) {
            m_assigned->setText(tr("Currently assigned to: %1").arg(Plain(command.text)));
            return;
        }
    m_assigned->setText(tr("Currently assigned to: [Unassigned]"));
}

void CCustomizeDialog::OnAssign() {
    const int id = SelectedCommand();
    const QKeySequence keys = m_newKey->keySequence();
    if (id == 0 || keys.isEmpty())
        return;
    m_frame.SetCommandShortcut(id, keys);
    // Emptying the field also runs ShowAssignment through its signal, which turns Assign off until
    // a new key is pressed.
    m_newKey->clear();
    ShowKeys();
}

void CCustomizeDialog::OnRemove() {
    if (const int id = SelectedCommand()) {
        // An empty sequence takes the key away.
        m_frame.SetCommandShortcut(id, QKeySequence());
        ShowKeys();
    }
}

void CCustomizeDialog::OnResetAll() {
    // The selected command stays selected, so only its keys need to be read again.
    m_frame.ResetShortcuts();
    ShowKeys();
}

// Its meta-object goes into this object file rather than the library's shared moc file, so that
// the script editor, which links only this part of the library, takes in nothing else with it.
#include "moc_CustomizeDialog.cpp"
