/*
 * Shows the registry store as a tree that is read one level at a time, and turns the selected item
 * back into a root index and key path. Opening an item replaces its placeholder child with the
 * real subkeys, and each of those gets a placeholder if it has subkeys of its own. The reads
 * triggered by opening or selecting an item run between ShowWorking and HideWorking, with the fill
 * loops asking Cancelled as they go. The item texts are the only record of a path, so ItemPath and
 * SplitPath must agree on the format.
 */
#include "importers/registry/ui/ImportRegistryValuesDlg.h"

#include "importers/ui/WorkProgressWindows.h"
#include "platform/HelpTopics.h"
#include "platform/Prompt.h"
#include "platform/RegistryStore.h"
#include "platform/qt/CaselessItems.h"
#include "platform/qt/QtText.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The position in this table is the root index: SplitPath returns it, SubKeysOf casts it to
// vrk::RegRoot, and OnOK hands it to the caller. The names stand in alphabetical order, so the
// sorted tree shows the roots in the same order.
const char* const kRootNames[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_CONFIG", "HKEY_CURRENT_USER",
                                  "HKEY_LOCAL_MACHINE", "HKEY_USERS"};
// Items filled once (expanded before) carry this flag.
constexpr int kFilledRole = Qt::UserRole + 1;

// The root index and key path of a path "ROOT\key\path".
int SplitPath(const std::string& path, std::string& keyPath) {
    // "HKEY_USERS\A\B" gives 4 and "A\B". Without a backslash the whole text is the root name, so
    // "HKEY_USERS" gives 4 and an empty key path.
    const size_t slash = path.find('\\');
    const std::string root = path.substr(0, slash);
    keyPath = slash == std::string::npos ? std::string() : path.substr(slash + 1);
    for (int i = 0; i < 5; ++i)
        if (root == kRootNames[i])
            return i;
    // The comparison is exact, letter case included; SubKeysOf answers an unknown root with an
    // empty list.
    return -1;
}

std::vector<std::string> SubKeysOf(const std::string& path) {
    std::string keyPath;
    const int root = SplitPath(path, keyPath);
    if (root < 0)
        return {};
    return vrk::CRegistryStore::Instance().SubKeys(vrk::RegRoot(root), keyPath);
}

} // namespace

CImportRegistryValuesDlg::CImportRegistryValuesDlg(QWidget* parent) : CDialog(parent) {
    setWindowTitle(tr("Import Registry Keys/Values"));
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName("IDC_REGISTRY_TREE");
    m_tree->setHeaderHidden(true);
    m_tree->setSortingEnabled(true);
    m_tree->sortByColumn(0, Qt::AscendingOrder);
    layout->addWidget(m_tree, 1);

    auto* bottom = new QHBoxLayout;
    auto* group = new QGroupBox(tr("What do you want to import?"), this);
    auto* groupLayout = new QVBoxLayout(group);
    m_what = new QButtonGroup(this);
    const std::pair<int, const char*> choices[] = {{kSubkeysOnly, "Subkeys only"},
                                                   {kValuesOnly, "Values only"},
                                                   {kSubkeysAndValues, "Subkeys and values"}};
    for (const auto& [id, text] : choices) {
        auto* radio = new QRadioButton(tr(text), group);
        radio->setObjectName(QString("IDC_WHAT_%1").arg(id));
        // The button ids are the values of the header's enum, so DoDataExchange can store
        // checkedId() as it is.
        m_what->addButton(radio, id);
        groupLayout->addWidget(radio);
    }
    m_recurse = new QCheckBox(tr("Recurse subkeys"), group);
    m_recurse->setObjectName("IDC_RECURSE");
    groupLayout->addWidget(m_recurse);
    bottom->addWidget(group);
    bottom->addStretch(1);
    auto* buttons = new QVBoxLayout;
    buttons->addStretch(1);
    auto* ok = new QPushButton(tr("OK"), this);
    ok->setObjectName("IDOK");
    ok->setDefault(true);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName("IDCANCEL");
    auto* help = new QPushButton(tr("Help"), this);
    help->setObjectName("IDHELP");
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    bottom->addLayout(buttons);
    layout->addLayout(bottom);
    resize(420, 460);

    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(help, &QPushButton::clicked, this, [] { ShowHelpTopic(kHelpTopic); });
    connect(m_tree, &QTreeWidget::itemExpanded, this, &CImportRegistryValuesDlg::OnItemExpanded);
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, &CImportRegistryValuesDlg::OnSelectionChanged);
}

CImportRegistryValuesDlg::~CImportRegistryValuesDlg() { HideWorking(); }

bool CImportRegistryValuesDlg::OnInitDialog() {
    UpdateData(false);
    // The roots come once the dialog shows, as the window is ready.
    QTimer::singleShot(0, this, &CImportRegistryValuesDlg::FillRoots);
    return true;
}

void CImportRegistryValuesDlg::DoDataExchange(CDataExchange& dx) {
    // checkedId() is -1 while no button is checked, which is stored as 0, subkeys only.
    if (dx.m_bSaveAndValidate)
        m_nWhatToImport = m_what->checkedId() < 0 ? 0 : m_what->checkedId();
    else if (QAbstractButton* button = m_what->button(m_nWhatToImport))
        button->setChecked(true);
    DDX_Check(dx, m_recurse, m_bRecurse);
}

std::string CImportRegistryValuesDlg::ItemPath(const QTreeWidgetItem* item) {
    std::string path;
    // Climbs from the item to its root and puts each name in front: "Deep", then "Alpha\Deep", and
    // so on up to the root name.
    for (; item; item = item->parent())
        path = FromQt(item->text(0)) + (path.empty() ? "" : "\\" + path);
    return path;
}

void CImportRegistryValuesDlg::FillRoots() {
    // Roots that are already there are kept, so a second call adds no duplicates.
    if (m_tree->topLevelItemCount())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (const char* name : kRootNames) {
        auto* root = new CCaselessTreeItem(m_tree, QStringList(name));
        AddFirstChild(root);
    }
    QApplication::restoreOverrideCursor();
}

void CImportRegistryValuesDlg::AddFirstChild(QTreeWidgetItem* item) {
    // One child is enough to give the item its expand button. It carries a real key name but is
    // still only a placeholder, which OnItemExpanded removes before the full fill.
    const std::vector<std::string> keys = SubKeysOf(ItemPath(item));
    if (!keys.empty() && !Cancelled())
        new CCaselessTreeItem(item, QStringList(ToQt(keys.front())));
}

void CImportRegistryValuesDlg::FillChildren(QTreeWidgetItem* item) {
    const std::string path = ItemPath(item);
    for (const std::string& key : SubKeysOf(path)) {
        // A cancel ends the loop, and the children added so far stay in the tree.
        if (Cancelled())
            break;
        // The tree sorts items as they arrive, so the new child is reached through its pointer and
        // not by its index.
        auto* child = new CCaselessTreeItem(item, QStringList(ToQt(key)));
        // A placeholder gives a key with subkeys its expand button.
        if (!SubKeysOf(path + "\\" + key).empty())
            new CCaselessTreeItem(child, QStringList("TEMP"));
    }
}

void CImportRegistryValuesDlg::OnItemExpanded(QTreeWidgetItem* item) {
    if (item->data(0, kFilledRole).toBool())
        return;
    // Marked before the fill, so opening the item again returns above and does not take a real
    // child for the placeholder.
    item->setData(0, kFilledRole, true);
    // takeChild only detaches the placeholder, so it is deleted here; without children it returns
    // null, which delete accepts.
    delete item->takeChild(0);
    ShowWorking();
    FillChildren(item);
    HideWorking();
}

void CImportRegistryValuesDlg::OnSelectionChanged() {
    const QList<QTreeWidgetItem*> selected = m_tree->selectedItems();
    // Only a childless item that was never opened is looked up again, which gives it an expand
    // button if the store now has subkeys for it.
    if (selected.isEmpty() || selected.front()->childCount() || selected.front()->data(0, kFilledRole).toBool())
        return;
    ShowWorking();
    AddFirstChild(selected.front());
    HideWorking();
}

void CImportRegistryValuesDlg::ShowWorking() {
    // Clears the answer of an earlier run, which would otherwise stop the new one at its first
    // key.
    m_cancelled = false;
    setEnabled(false);
    if (!m_working) {
        m_working = new CWorkingDialogCancel(this);
        m_working->SetStatusText("Enumerating Registry...");
    }
}

void CImportRegistryValuesDlg::HideWorking() {
    m_cancelled = false;
    setEnabled(true);
    delete m_working;
    // Cancelled tests this pointer and ShowWorking creates a dialog only when it is null, so it
    // must not outlive the deleted one.
    m_working = nullptr;
}

bool CImportRegistryValuesDlg::Cancelled() {
    // A cancel sticks until ShowWorking or HideWorking clears it, and the working dialog is not
    // asked again meanwhile. With no working dialog, as in FillRoots, the answer is simply the
    // stored flag.
    if (m_working && !m_cancelled)
        m_cancelled = m_working->PumpAndTestCancel();
    return m_cancelled;
}

void CImportRegistryValuesDlg::OnOK() {
    if (!UpdateData(true))
        return;
    const QList<QTreeWidgetItem*> selected = m_tree->selectedItems();
    // Without a selection the dialog stays open, and the root index and key path keep their
    // values.
    if (selected.isEmpty()) {
        ShowMessage("Please select a key.", "Notice", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    m_nRootIndex = SplitPath(ItemPath(selected.front()), m_strKeyPath);
    EndDialog(IDOK);
}

void CImportRegistryValuesDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        ShowHelpTopic(kHelpTopic);
        return;
    }
    CDialog::keyPressEvent(event);
}
