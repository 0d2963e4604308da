/*
 * Carries the cycle the pages share: fill the selector, load one configuration into the controls,
 * save it back and hand the choice on. Each transfer runs through DoDataExchange, which passes the
 * shown configuration, m_pConfig, to the derived page's Exchange. The pages meet in the context,
 * where they share the manager's configurations and the current choice. Controls are saved to
 * whatever m_pConfig points at, so edits must be saved before it moves.
 */
#include "builder/ui/BuildSettingsPage.h"

#include "builder/config/BuildConfigManager.h"
#include "builder/config/BuildConfigTransactionManager.h"
#include "builder/ui/BuildConfigNameDlg.h"
#include "builder/ui/BuildConfigSelectorCombo.h"
#include "builder/ui/NewBuildConfigDlg.h"
#include "common/PathFunctions.h"
#include "model/base/SessionVariableManager.h"
#include "model/document/DesignDoc.h"
#include "platform/qt/QtFileDialog.h"
#include "platform/qt/QtText.h"
#include "shell/VRKHelpTopicDisplayer.h"

#include <QCompleter>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton* ConfigButton(QWidget* parent, const char* text, const char* tip) {
    auto* button = new QToolButton(parent);
    button->setText(QString::fromLatin1(text));
    button->setToolTip(QString::fromLatin1(tip));
    return button;
}

} // namespace

// The context is kept by reference and the help topic as a bare pointer, so both must outlive the
// page; the derived pages pass string literals as topics.
CBuildSettingsPage::CBuildSettingsPage(const std::string& title, const char* helpTopic, CBuildSettingsContext& context)
    : CPropertyPage(title), m_helpTopic(helpTopic), m_context(context), m_selector(new CBuildConfigSelectorCombo(this)),
      m_add(ConfigButton(this, "+", "Add a new build configuration")),
      m_remove(ConfigButton(this, "-", "Remove the current build configuration")),
      m_rename(ConfigButton(this, "...", "Rename the current build configuration")), m_body(new QVBoxLayout) {
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("Build &configuration:"), this));
    row->addWidget(m_selector, 1);
    row->addWidget(m_add);
    row->addWidget(m_remove);
    row->addWidget(m_rename);
    layout->addLayout(row);
    layout->addLayout(m_body, 1);
    connect(m_selector, &CBuildConfigSelectorCombo::configChanging, this, &CBuildSettingsPage::OnConfigChanging);
    connect(m_selector, &CBuildConfigSelectorCombo::configChanged, this, &CBuildSettingsPage::OnConfigChanged);
    connect(m_add, &QToolButton::clicked, this, &CBuildSettingsPage::OnAddConfig);
    connect(m_remove, &QToolButton::clicked, this, &CBuildSettingsPage::OnRemoveConfig);
    connect(m_rename, &QToolButton::clicked, this, &CBuildSettingsPage::OnRenameConfig);
}

void CBuildSettingsPage::ShowHelp() {
    if (m_context.help)
        m_context.help->ShowTopic(m_helpTopic);
}

// With no configuration shown, Exchange is not called in either direction.
void CBuildSettingsPage::DoDataExchange(CDataExchange& dx) {
    if (m_pConfig)
        Exchange(dx, *m_pConfig);
}

void CBuildSettingsPage::LoadPage(CBuildConfig* config) {
    // Set first, since UpdateData reaches Exchange through this pointer; RefreshControls comes
    // last because it reads the freshly loaded controls.
    m_pConfig = config;
    UpdateData(false);
    RefreshControls();
}

bool CBuildSettingsPage::OnInitDialog() {
    m_selector->Fill(m_context.manager);
    LoadPage(m_selector->GetSelectedConfig());
    return true;
}

bool CBuildSettingsPage::OnSetActive() {
    // Filled again on each activation, since another page may have added, removed or renamed
    // configurations in the shared manager.
    m_selector->Fill(m_context.manager);
    if (m_context.current)
        m_selector->SelectConfig(m_context.current);
    else
        LoadPage(m_selector->GetSelectedConfig());
    return true;
}

bool CBuildSettingsPage::OnKillActive() {
    // Recorded before saving and checking, so the choice is kept even when the page refuses to be
    // left. Validate runs only after a successful save.
    m_context.current = m_selector->GetSelectedConfig();
    return SavePage() && Validate();
}

void CBuildSettingsPage::OnConfigChanging(CBuildConfig* config) {
    if (config && config == m_pConfig)
        SavePage();
}

void CBuildSettingsPage::OnConfigChanged(CBuildConfig* config) { LoadPage(config); }

void CBuildSettingsPage::OnAddConfig() {
    CNewBuildConfigDlg dialog(m_context.manager, this, m_context.help);
    dialog.m_strName = "New Configuration";
    if (dialog.DoModal() != IDOK || !dialog.m_pSource)
        return;
    // Saved first so that, if the shown configuration is the chosen source, edits still in the
    // controls are part of it.
    SavePage();
    CBuildConfig* config = m_context.manager->AddBuildConfig(dialog.m_strName, dialog.m_pSource);
    m_selector->SetCurrentQuietly(m_selector->AddConfig(config));
    LoadPage(config);
}

void CBuildSettingsPage::OnRemoveConfig() {
    auto& configs = m_context.manager->GetConfigs();
    if (configs.GetCount() <= 1) {
        ShowMessage("You must have at least one build configuration in your project",
                    "Can't Remove Build Configuration", MB_OK | MB_ICONINFORMATION);
        return;
    }
    CBuildConfig* removed = m_selector->GetSelectedConfig();
    const int index = m_selector->currentIndex();
    // Moves to a neighbour before the removal: of three entries, removing index 2 selects 1, and
    // removing index 0 selects 1, which becomes 0 afterwards. The load below moves m_pConfig off
    // the removed configuration without saving the controls.
    m_selector->SetCurrentQuietly(index > 0 ? index - 1 : 1);
    LoadPage(m_selector->GetSelectedConfig());
    if (!removed)
        return;
    // Copied while the configuration is still in the list, because the transaction is recorded
    // after RemoveAt.
    const std::string name = removed->Name;
    m_selector->RemoveConfig(removed);
    // Keeps the next page from being told to select a configuration that has left the list.
    if (m_context.current == removed)
        m_context.current = m_pConfig;
    configs.RemoveAt(size_t(configs.Find(removed)));
    m_context.transactions->AddRemoval(name);
}

void CBuildSettingsPage::OnRenameConfig() {
    SavePage();
    CBuildConfig* config = m_selector->GetSelectedConfig();
    if (!config)
        return;
    CBuildConfigNameDlg dialog(m_context.manager, this);
    dialog.m_strName = config->Name;
    if (dialog.DoModal() != IDOK)
        return;
    const std::string oldName = config->Name;
    config->Name = dialog.m_strName;
    m_selector->UpdateConfigName(config);
    m_context.transactions->AddRename(oldName, config->Name);
}

void CBuildSettingsPage::CompletePaths(QLineEdit* edit, bool foldersOnly) {
    // Model and completer are children of the field, so Qt deletes them with it.
    auto* model = new QFileSystemModel(edit);
    model->setFilter(foldersOnly ? QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives
                                 : QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Drives);
    model->setRootPath(QString());
    auto* completer = new QCompleter(model, edit);
    edit->setCompleter(completer);
}

std::string CBuildSettingsPage::BrowseForFile(const std::string& title, const std::string& filter,
                                              const std::string& start) {
    return GetOpenFileName(this, ToQt(title), ToQt(start), ToQt(filter));
}

std::string CBuildSettingsPage::PickerStart(const std::string& value,
                                            const std::string& fallback) const {
    std::string path = Expand(value);
    std::string project;
    if (CDesignDoc* document = m_context.document) {
        // Set before expanding, so that a path using these constants follows the configuration on
        // this page. The document keeps them after the call.
        document->SetBuiltInConstants(GetShownConfig());
        path = document->ExpandDesignTimePath(value);
        project = GetPathFolder(document->GetPathName());
    }
    // An empty value opens at the fallback, say D:\Certs, or at the project's folder when the
    // fallback is empty too. A value that leads to no existing path ends at the same place.
    const std::string otherwise = fallback.empty() ? project : fallback;
    if (value.empty())
        return otherwise;
    const std::string start = NearestExistingPath(path, project);
    return start.empty() ? otherwise : start;
}

std::string CBuildSettingsPage::Expand(const std::string& text) const {
    return m_context.variables ? m_context.variables->ExpandSessionVariables(text) : text;
}
