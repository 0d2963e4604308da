/*
 * Lets the user pick one of the action plug-ins the manager already knows. The list is filled when
 * the dialog is initialised, and each change of selection shows that plug-in's author information
 * below it. OK and a double click both end in OnOK, which refuses to close without a selection and
 * otherwise leaves the choice in m_pSelected for the caller. The manager is held by reference, so
 * it must outlive the dialog.
 */
#include "actions/ui/AddActionPluginDlg.h"

#include "actions/ActionPluginManager.h"
#include "platform/HelpTopics.h"
#include "platform/Prompt.h"
#include "platform/qt/QtPlacement.h"
#include "platform/qt/QtText.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const char* const kPlacementName = "AddActionPluginDlg";
const char* const kHelpTopic = "ADD_ACTION_PLUGIN";

} // namespace

CAddActionPluginDlg::CAddActionPluginDlg(const CActionPluginManager& plugins, QWidget* parent)
    : CDialog(parent), m_plugins(plugins) {
    setWindowTitle(tr("Add Action Plugin"));
    auto* layout = new QVBoxLayout(this);
    m_list = new QListWidget(this);
    m_list->setSortingEnabled(true);
    layout->addWidget(m_list, 1);
    layout->addWidget(new QLabel(tr("Plugin information:"), this));
    m_info = new QPlainTextEdit(this);
    m_info->setReadOnly(true);
    m_info->setMaximumHeight(120);
    layout->addWidget(m_info);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    layout->addWidget(line);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_help = buttons->addButton(tr("Help"), QDialogButtonBox::HelpRole);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CAddActionPluginDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CAddActionPluginDlg::reject);
    connect(m_help, &QPushButton::clicked, this, [] { ShowHelpTopic(kHelpTopic); });
    connect(m_list, &QListWidget::itemSelectionChanged, this, &CAddActionPluginDlg::OnSelectionChanged);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { OnOK(); });
}

bool CAddActionPluginDlg::OnInitDialog() {
    RestoreWindowPlacement(this, kPlacementName);
    for (size_t i = 0; i < m_plugins.GetPlugins().GetCount(); ++i) {
        auto* item = new QListWidgetItem(ToQt(m_plugins.GetPlugins()[i]->m_strName));
        // The list sorts its rows by name, so a row number says nothing about the place in the
        // manager's list. Each item carries its original index instead, which holds only while the
        // plug-ins stay unchanged.
        item->setData(Qt::UserRole, qulonglong(i));
        m_list->addItem(item);
    }
    return CDialog::OnInitDialog();
}

const CActionPluginInfo* CAddActionPluginDlg::SelectedPlugin() const {
    const QList<QListWidgetItem*> items = m_list->selectedItems();
    if (items.isEmpty())
        return nullptr;
    return m_plugins.GetPlugins()[size_t(items.first()->data(Qt::UserRole).toULongLong())];
}

// Also runs when the selection is cleared, and then empties the information box.
void CAddActionPluginDlg::OnSelectionChanged() {
    const CActionPluginInfo* plugin = SelectedPlugin();
    m_info->setPlainText(plugin ? ToQt(plugin->m_strAuthorInfo) : QString());
}

void CAddActionPluginDlg::OnOK() {
    const CActionPluginInfo* plugin = SelectedPlugin();
    if (!plugin) {
        ShowMessage("Select a plugin to add to your project", "Notice", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Points at the manager's own entry, so it is valid only as long as that entry. It is set
    // before the base class closes the dialog, and cancelling doesn't set it.
    m_pSelected = plugin;
    CDialog::OnOK();
}

// In Qt both accept and reject end in done, so the placement is saved here for either way of
// closing.
void CAddActionPluginDlg::done(int result) {
    SaveWindowPlacement(this, kPlacementName);
    CDialog::done(result);
}

void CAddActionPluginDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        ShowHelpTopic(kHelpTopic);
        return;
    }
    CDialog::keyPressEvent(event);
}
