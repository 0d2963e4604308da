/*
 * Shows the properties of a dependency module in a five-page sheet and writes them back on OK.
 * ShowDependencyModuleSheet copies the module's fields into the pages, runs the sheet and copies
 * them out again, so most edits stay in the pages until then. The support files are the exception:
 * the Files page works on the module's own list, which is why the list is saved before the sheet
 * opens and loaded back on Cancel. The pages share one change detector, which is asked before the
 * sheet may be cancelled.
 */
#include "settings/resources/ui/DependencyModuleSheet.h"

#include "builder/ui/BuildConfigCheckTreeCtrl.h"
#include "codeedit/ui/QNCodeEditorWnd.h"
#include "codeedit/ui/ScriptChangeDetector.h"
#include "common/ui/QNResizePropSheet.h"
#include "model/DependencyFile.h"
#include "model/SetupDependency.h"
#include "model/document/DesignDoc.h"
#include "platform/Archive.h"
#include "platform/ObjectList.h"
#include "platform/Prompt.h"
#include "shell/ui/QNXTEditListBox.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

CDependencyPropsPage::CDependencyPropsPage(const std::string& title, const char* helpTopic)
    : CPropertyPage(title), m_helpTopic(helpTopic) {
    // The shortcut is a child of the page and goes with it; the help key then shows the topic
    // given by the derived page.
    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this, &CDependencyPropsPage::ShowHelp);
}

void CDependencyPropsPage::ShowHelp() {
    // Without a current document there are no help topics to show, and the key does nothing.
    if (CDesignDoc* doc = CDesignDoc::GetCurrent())
        doc->m_HelpTopics.ShowTopic(m_helpTopic);
}

// ConfirmCancel returning true means that the sheet must stay open, hence the negation. A page
// that was given no detector can be cancelled freely.
bool CDependencyPropsPage::CanCancel() { return !(m_pChangeDetector && m_pChangeDetector->ConfirmCancel(this)); }

CDependencyPropsInfo::CDependencyPropsInfo()
    : CDependencyPropsPage("Information", "DEPENDENCY_INFORMATION"), m_name(new QLineEdit(this)),
      m_description(new QPlainTextEdit(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Module name:"), this));
    layout->addWidget(m_name);
    layout->addWidget(new QLabel(tr("Description:"), this));
    layout->addWidget(m_description, 1);
}

// One function serves both directions: dx decides whether the members go to the controls or the
// controls to the members.
void CDependencyPropsInfo::DoDataExchange(CDataExchange& dx) {
    DDX_Text(dx, m_name, m_strName);
    DDX_Text(dx, m_description, m_strDescription);
}

CDependencyPropsDetectionScript::CDependencyPropsDetectionScript()
    : CDependencyPropsPage("Detection", "DEPENDENCY_DETECTION"), m_function(new QLineEdit(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Detection function name:"), this));
    layout->addWidget(m_function);
}

// The editor is made here and not in the constructor because it needs m_strScript, which the
// caller sets after constructing the page. Its text and label are set before Create.
bool CDependencyPropsDetectionScript::OnInitDialog() {
    m_Editor = MakeEditor();
    m_Editor->m_strScriptText = m_strScript;
    m_Editor->m_bShowEventVars = false;
    m_Editor->m_strLabelText = "Dependency detection script:";
    if (!m_Editor->Create(this)) {
        // Cleared after the delete, because the page's other methods take a null m_Editor to mean
        // that there is no editor.
        delete m_Editor;
        m_Editor = nullptr;
        ShowMessage("Failed to create embedded dialog", "", MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // The cast relies on the constructor having installed a QVBoxLayout; a different layout there
    // would have to be changed here too.
    static_cast<QVBoxLayout*>(layout())->addWidget(m_Editor, 1);
    setTabOrder(m_function, m_Editor->GetCodeEditor());
    // The detector gets the original script along with the live editor, so it has both sides to
    // compare when the user cancels.
    if (m_pChangeDetector)
        m_pChangeDetector->AddScript(m_strScript, m_Editor->GetCodeEditor());
    return CDependencyPropsPage::OnInitDialog();
}

bool CDependencyPropsDetectionScript::OnSetActive() {
    // The focus is set from a zero timer, after the current event has been dealt with, so that the
    // page switch does not take it away again. The editor is the timer's context object, so Qt
    // drops the call if the editor is destroyed first.
    if (m_Editor)
        QTimer::singleShot(0, m_Editor->GetCodeEditor(), [code = m_Editor->GetCodeEditor()] { code->setFocus(); });
    return CDependencyPropsPage::OnSetActive();
}

bool CDependencyPropsDetectionScript::OnKillActive() {
    // A script that may not be left yet keeps the user on this page.
    if (m_Editor && !ScriptCanLeavePage(*m_Editor))
        return false;
    return CDependencyPropsPage::OnKillActive();
}

void CDependencyPropsDetectionScript::DoDataExchange(CDataExchange& dx) { DDX_Text(dx, m_function, m_strDetectFunction); }

// Brings the edited text into m_strScript, which the caller reads after OK. Without a created
// editor the member keeps the script it was given, so the module's script is not replaced by
// nothing.
void CDependencyPropsDetectionScript::SaveScript() {
    if (m_Editor && m_Editor->IsCreated())
        m_strScript = m_Editor->GetScriptText();
}

CDependencyPropsFiles::CDependencyPropsFiles()
    : CDependencyPropsPage("Files", "DEPENDENCY_FILES"), m_folder(new QLineEdit(this)),
      m_files(new CQNXTEditListBox(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Unique runtime folder name:"), this));
    layout->addWidget(m_folder);
    layout->addWidget(new QLabel(tr("Dependency files:"), this));
    layout->addWidget(m_files, 1);
}

bool CDependencyPropsFiles::OnInitDialog() {
    std::vector<std::string> paths;
    // With no list set, the box is simply filled with no items.
    if (m_pSupportFiles)
        for (const auto& file : *m_pSupportFiles)
            paths.push_back(file->File);
    m_files->SetItems(paths);
    return CDependencyPropsPage::OnInitDialog();
}

// Rebuilds the module's list from the paths in the list box. The paths are copied out first, so
// emptying the list loses nothing, and the list takes over the new CDependencyFile objects.
void CDependencyPropsFiles::OnOK() {
    if (!m_pSupportFiles)
        return;
    // The list is a sorted one: the files go back in alphabetical order.
    std::vector<std::string> paths = m_files->GetItems();
    // std::sort compares the strings by character code, so "B.dll" comes before "a.dll".
    std::sort(paths.begin(), paths.end());
    m_pSupportFiles->RemoveAll();
    for (const std::string& path : paths)
        m_pSupportFiles->AddTail(new CDependencyFile(path));
}

void CDependencyPropsFiles::DoDataExchange(CDataExchange& dx) { DDX_Text(dx, m_folder, m_strRuntimeFolder); }

CDependencyPropsBuildConfigs::CDependencyPropsBuildConfigs()
    : CDependencyPropsPage("Build", "DEPENDENCY_BUILD"), m_tree(new CBuildConfigCheckTreeCtrl(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Build configurations:"), this));
    layout->addWidget(m_tree, 1);
}

bool CDependencyPropsBuildConfigs::OnInitDialog() {
    // The tree gets its manager before the base class sets the page up and before any ticks are
    // exchanged with it.
    m_tree->SetManager(m_pBuildConfigs);
    return CDependencyPropsPage::OnInitDialog();
}

void CDependencyPropsBuildConfigs::DoDataExchange(CDataExchange& dx) {
    DDX_BuildConfigs(dx, m_tree, m_BuildConfigs);
}

bool ShowDependencyModuleSheet(CSetupDependency& module, const CBuildConfigManager* configs, QWidget* parent) {
    CQNResizePropSheet sheet("Dependency Module Properties", parent);
    CScriptChangeDetector detector;
    // Declared after the sheet and the detector, so that they leave the sheet before either goes.
    CDependencyPropsInfo info;
    CDependencyPropsDetectionScript detection;
    CScriptPage installation("Installation");
    CDependencyPropsFiles files;
    CDependencyPropsBuildConfigs build;
    sheet.m_strPlacementName = "DepModulePropsDialog";
    sheet.SetApplyButton(false);
    sheet.SetHelpButton(true);
    for (CDependencyPropsPage* page : std::initializer_list<CDependencyPropsPage*>{&info, &detection, &files, &build})
        page->m_pChangeDetector = &detector;
    // CScriptPage is not derived from CDependencyPropsPage, so it cannot be in the loop above and
    // is given the same detector separately.
    installation.m_pChangeDetector = &detector;
    installation.m_strHelpTopic = "DEPENDENCY_INSTALLATION";
    installation.m_strLabelText = "Dependency installation script:";

    info.m_strName = module.Name;
    info.m_strDescription = module.Description;
    detection.m_strScript = module.DetectScript;
    detection.m_strDetectFunction = module.DetectFunction;
    installation.m_strScript = module.InstallScript;
    files.m_strRuntimeFolder = module.RuntimeTempFolder;
    // A pointer to the module's own list and not a copy, unlike the other values here; the module
    // has to outlive the sheet.
    files.m_pSupportFiles = &module.SupportFiles;
    build.m_BuildConfigs = module.BuildConfigs;
    build.m_pBuildConfigs = configs;

    // The Files page rewrites the module's list in place on OK; Cancel puts it back.
    std::vector<uint8_t> saved;
    // The reserve of 32768 bytes merely avoids regrowth; a longer list still fits, as the vector
    // grows.
    saved.reserve(0x8000);
    {
        // Must happen before DoModal, while the list still has its original files.
        CArchive store(saved, CArchive::store);
        module.SupportFiles.Serialize(store);
    }
    sheet.AddPage(&info);
    sheet.AddPage(&detection);
    sheet.AddPage(&installation);
    sheet.AddPage(&files);
    sheet.AddPage(&build);
    // Any result but IDOK counts as a cancel. The list is emptied before the load so that just the
    // saved files are in it afterwards; the other fields were not written yet and need no undoing.
    if (sheet.DoModal() != IDOK) {
        module.SupportFiles.RemoveAll();
        CArchive load(saved, CArchive::load);
        module.SupportFiles.Serialize(load);
        return false;
    }
    // SupportFiles is not among these fields because the Files page has already rewritten it in
    // its OnOK.
    module.Name = info.m_strName;
    module.Description = info.m_strDescription;
    module.DetectScript = detection.m_strScript;
    module.DetectFunction = detection.m_strDetectFunction;
    module.InstallScript = installation.m_strScript;
    module.RuntimeTempFolder = files.m_strRuntimeFolder;
    module.BuildConfigs = build.m_BuildConfigs;
    return true;
}
