/*
 * Lets the user keep the list of action plug-ins that a project uses, with dialogs for their build
 * configurations and their details. The page edits the project's own list in place: adding puts a
 * copy of an installed plug-in into it, and changed configurations are written straight to the
 * selected record. Each of these changes is followed by SaveUndoState. The installed plug-ins are
 * only read, and the About dialog finds its data among them by relative path.
 */
#include "settings/projectsettings/ui/PluginsPage.h"

#include "actions/ActionPluginInfo.h"
#include "actions/ActionPluginManager.h"
#include "actions/ui/AddActionPluginDlg.h"
#include "builder/config/BuildConfigManager.h"
#include "builder/ui/BuildConfigCheckTreeCtrl.h"
#include "common/DirectoryManager.h"
#include "model/document/DesignDoc.h"
#include "platform/AppProfile.h"
#include "platform/PathSeparators.h"
#include "platform/qt/DesktopLauncher.h"
#include "platform/qt/QtText.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kPluginsFolder = 7;
constexpr const char* kMorePluginsDefault = "https://www.quentara.com/route.php?pid=vrk9plugins";

// Help topics belong to the current document, so with none open the request does nothing.
void ShowTopic(const char* topic) {
    if (CDesignDoc* document = CDesignDoc::GetCurrent())
        document->m_HelpTopics.ShowTopic(topic);
}

// Gives null for a null record as well as for one of another type, so callers need only one test.
CActionPluginInfo* PluginOf(CObject* record) {
    return dynamic_cast<CActionPluginInfo*>(record);
}

} // namespace

bool OpenMorePluginsPage() {
    // The built-in address is only the default, so a profile entry can send the button elsewhere
    // without a rebuild.
    const std::string address = GetProfileString("Links", "MorePlugins", kMorePluginsDefault);
    return OpenWebAddressWithDesktop(address);
}

CPluginsListCtrl::CPluginsListCtrl(QWidget* parent) : CManagerListCtrl(parent) {
    // GetColumnText compares captions with these exact strings; a column renamed only here would
    // show empty cells.
    m_ColumnNames = {"Name", "Build Configurations"};
    m_ColumnWidths = {250, 265};
    m_strWidthsSection = "PluginsList";
}

// Picks the value by caption and ignores the column index, so columns can be reordered without
// touching this code. An unknown caption, or a record that is not a plug-in, gives an empty cell.
std::string CPluginsListCtrl::GetColumnText(CObject* record, int, const std::string& caption) const {
    const CActionPluginInfo* plugin = PluginOf(record);
    if (!plugin)
        return {};
    if (caption == "Name")
        return plugin->m_strName;
    if (caption == "Build Configurations")
        return CBuildConfigManager::JoinConfigNames(plugin->m_BuildConfigs, ",");
    return {};
}

CPluginBuildConfigsDlg::CPluginBuildConfigsDlg(const CBuildConfigManager* configs, QWidget* parent)
    : CDialog(parent), m_configs(configs), m_tree(new CBuildConfigCheckTreeCtrl(this)) {
    setWindowTitle(tr("Plugin Build Configurations"));
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Include this plugin in these &build configurations:"), this));
    layout->addWidget(m_tree, 1);
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { OnCancel(); });
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] { ShowTopic("PLUGIN_BUILD_CONFIGURATIONS"); });
}

bool CPluginBuildConfigsDlg::OnInitDialog() {
    // Set ahead of the base call, so that the tree knows the configurations before any exchange of
    // ticks started from there.
    m_tree->SetManager(m_configs);
    return CDialog::OnInitDialog();
}

void CPluginBuildConfigsDlg::DoDataExchange(CDataExchange& dx) {
    DDX_BuildConfigs(dx, m_tree, m_BuildConfigs);
}

CPluginAboutDlg::CPluginAboutDlg(QWidget* parent)
    : CDialog(parent), m_info(new QLabel(this)), m_author(new QPlainTextEdit(this)) {
    setWindowTitle(tr("About Plugin"));
    setSizeGripEnabled(true);
    m_showHelp = [this](const CActionPluginInfo& plugin) {
        // Only a plug-in of the Plugins folder is loaded, and only through the plug-in loader.
        if (IsPathUnderFolder(plugin.m_strFilePath, GetProgramFolder(kPluginsFolder)) && plugin.ShowHelpForPlugin())
            return true;
        // Reached in two cases: the path lies outside the folder, where the && skips
        // ShowHelpForPlugin altogether, or that call itself returned false.
        ShowMessage("The plugin '" + plugin.m_strName + "' cannot be loaded on this system, so its help cannot be "
                    "shown.",
                    "Error", MB_OK | MB_ICONEXCLAMATION);
        return false;
    };
    m_author->setReadOnly(true);
    m_info->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_info);
    layout->addWidget(new QLabel(tr("Author information:"), this));
    layout->addWidget(m_author, 1);
    auto* notice = new QLabel(tr("Plugins are developed, published and distributed independently of this product. "
                                 "Questions about their support, distribution or licensing go to the plugin's "
                                 "author; the maker answers no support questions about plugins from other "
                                 "authors."),
                              this);
    notice->setWordWrap(true);
    layout->addWidget(notice);
    auto* buttons = new QHBoxLayout;
    auto* help = new QPushButton(tr("Plugin &Help"), this);
    auto* more = new QPushButton(tr("&More Plugins"), this);
    auto* ok = new QPushButton(tr("OK"), this);
    help->setToolTip(tr("View the plugin's help file"));
    more->setToolTip(tr("Get more plugins from the Web"));
    buttons->addWidget(help);
    buttons->addWidget(more);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(help, &QPushButton::clicked, this, &CPluginAboutDlg::OnPluginHelp);
    connect(more, &QPushButton::clicked, this, [] { OpenMorePluginsPage(); });
}

void CPluginAboutDlg::DoDataExchange(CDataExchange& dx) {
    DDX_Text(dx, m_author, m_strAuthor);
    DDX_Text(dx, m_info, m_strInformation);
}

// Does nothing until the caller has set m_pPlugin. The result is dropped because the default
// m_showHelp has already told the user about a failure.
void CPluginAboutDlg::OnPluginHelp() {
    if (m_pPlugin)
        m_showHelp(*m_pPlugin);
}

// The list and the installed plug-ins are kept as references and the configurations as a pointer,
// none of them copied, so all three must outlive the page.
CPluginsPage::CPluginsPage(CObjectList<CActionPluginInfo>& plugins, const CActionPluginManager& installed,
                           const CBuildConfigManager* configs, QWidget* parent)
    : CResourceListPage("Action Plugins", parent), m_plugins(plugins), m_installed(installed), m_configs(configs),
      m_list(new CPluginsListCtrl(this)), m_add(new QPushButton(tr("&Add..."), this)),
      m_remove(new QPushButton(tr("&Remove"), this)), m_configsButton(new QPushButton(tr("&Build Configurations..."), this)),
      m_about(new QPushButton(tr("About &Plugin..."), this)), m_more(new QPushButton(tr("&More Plugins"), this)) {
    // The dialog is destroyed when this returns, so the pointer handed back must refer to a
    // plug-in that outlives it, not to one the dialog owns.
    m_choosePlugin = [this]() -> const CActionPluginInfo* {
        CAddActionPluginDlg dialog(m_installed, this);
        return dialog.DoModal() == IDOK ? dialog.m_pSelected : nullptr;
    };
    m_runConfigs = [](CPluginBuildConfigsDlg& dialog) { return dialog.DoModal(); };
    m_runAbout = [](CPluginAboutDlg& dialog) { return dialog.DoModal(); };
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Plugins to build into the setup:"), this));
    layout->addWidget(m_list, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {m_add, m_remove, m_configsButton, m_about})
        buttons->addWidget(button);
    buttons->addStretch(1);
    buttons->addWidget(m_more);
    layout->addLayout(buttons);
    m_add->setToolTip(tr("Add a plugin"));
    m_remove->setToolTip(tr("Remove selected plugin(s)"));
    m_configsButton->setToolTip(tr("Edit selected plugin build configuration"));
    m_more->setToolTip(tr("Get more plugins from the Web"));
    m_about->setToolTip(tr("Learn more about the selected plugin"));

    // Configurations are edited for one plug-in at a time, whereas Remove takes a selection of one
    // row or more.
    auto one = [this] { return m_list->GetSelectedCount() == 1; };
    AddCommand(kAdd, "&Add...", [this] { OnAdd(); }, {});
    AddCommand(kDelete, "&Remove", [this] { OnRemove(); }, [this] { return m_list->GetSelectedCount() > 0; });
    AddCommand(kProperties, "&Build Configurations...", [this] { OnBuildConfigs(); }, one);
    AddSelectCommands();
    AttachList(m_list, {kAdd, kDelete, kProperties, 0, kSelectAll, kDeselectAll});
    AddCommandButtons({{m_add, kAdd}, {m_remove, kDelete}, {m_configsButton, kProperties}});
    connect(m_about, &QPushButton::clicked, this, &CPluginsPage::OnAbout);
    connect(m_more, &QPushButton::clicked, this, [] { OpenMorePluginsPage(); });
    connect(m_list, &CPluginsListCtrl::selectionChanged, this, &CPluginsPage::UpdateButtons);
    // A double-click runs the same command as the Build Configurations button, so both end in
    // OnBuildConfigs.
    connect(m_list, &CPluginsListCtrl::rowActivated, this, [this] { Execute(kProperties); });
}

void CPluginsPage::ShowHelp() {
    ShowTopic("ACTION_PLUGINS");
}

bool CPluginsPage::OnInitDialog() {
    return OpenRecordList(m_plugins);
}

// About is not registered as a command, so its state is set here: on for exactly one selected row,
// off for none or several. The base class call must stay, as it looks after the page's other
// buttons.
void CPluginsPage::UpdateButtons() {
    const int selected = m_list->GetSelectedCount();
    m_about->setEnabled(selected == 1);
    CResourceListPage::UpdateButtons();
}

void CPluginsPage::OnAdd() {
    if (m_installed.GetPlugins().IsEmpty()) {
        ShowMessage("You do not have any plugins installed.", "Notice", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const CActionPluginInfo* chosen = m_choosePlugin();
    if (!chosen)
        return;
    // A plug-in counts as already listed by its relative path, not by its name. Choosing it again
    // changes neither the list nor the undo history.
    for (int row = 0; row < m_list->GetItemCount(); ++row)
        if (const CActionPluginInfo* plugin = PluginOf(m_list->GetItemData(row)))
            if (SamePluginPath(plugin->m_strRelativePath, chosen->m_strRelativePath)) {
                UpdateButtons();
                return;
            }
    std::vector<uint8_t> buffer;
    {
        // The inner block destroys the storing archive before the loading one is opened on the
        // same buffer.
        CArchive store(buffer, CArchive::store);
        // Storing leaves the installed plug-in as it is.
        const_cast<CActionPluginInfo*>(chosen)->Serialize(store);
    }
    // The project gets an object of its own, filled from the bytes just stored. Later edits to its
    // configurations therefore leave the installed plug-in as it was, and the copy holds just what
    // Serialize carries over.
    auto copy = std::make_unique<CActionPluginInfo>(CActionPluginInfo::kHostLevel);
    CArchive load(buffer, CArchive::load);
    copy->Serialize(load);
    // The unique_ptr gives up the record here, so from now on it belongs to the project's list;
    // the view row uses the pointer that AddTail returns.
    CActionPluginInfo* added = m_plugins.AddTail(copy.release());
    // Inserting at the item count puts the row last, in step with AddTail: with rows 0 to 2
    // present, the new one becomes row 3.
    m_list->InsertObject(added, m_list->GetItemCount());
    m_list->SaveUndoState();
    UpdateButtons();
}

void CPluginsPage::OnRemove() {
    m_list->DeleteSelected();
    // Saved after the change, as in the other handlers, so each saved state shows the list with
    // the edit already made.
    m_list->SaveUndoState();
    UpdateButtons();
}

void CPluginsPage::OnBuildConfigs() {
    CActionPluginInfo* plugin = PluginOf(m_list->GetSelectedObject());
    if (!plugin)
        return;
    CPluginBuildConfigsDlg dialog(m_configs, this);
    // The dialog works on a copy of the names. The record is written only after IDOK, so Cancel
    // leaves it unchanged.
    dialog.m_BuildConfigs = plugin->m_BuildConfigs;
    if (m_runConfigs(dialog) != IDOK)
        return;
    plugin->m_BuildConfigs = dialog.m_BuildConfigs;
    // Covers the first to the last row. A row is selected at this point, so the count is at least
    // 1 and the end index cannot be -1.
    m_list->RedrawItems(0, m_list->GetItemCount() - 1);
    m_list->SaveUndoState();
}

// Shows what the installed plug-in says rather than the project's stored entry, matching the two
// by relative path. If nothing is selected, or the plug-in is not installed on this machine, no
// dialog opens.
void CPluginsPage::OnAbout() {
    const CActionPluginInfo* entry = PluginOf(m_list->GetSelectedObject());
    const CActionPluginInfo* installed = entry ? m_installed.FindPlugin(entry->m_strRelativePath) : nullptr;
    if (!installed)
        return;
    CPluginAboutDlg dialog(this);
    dialog.m_strInformation = "Plugin Name: " + installed->m_strName + "\r\nFile: " + installed->m_strRelativePath +
                              "\r\nVersion: " + installed->m_strVersion;
    dialog.m_strAuthor = installed->m_strAuthorInfo;
    dialog.m_pPlugin = installed;
    m_runAbout(dialog);
}
