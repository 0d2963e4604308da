/*
 * Takes a new project through the wizard in three steps: seed the pages from the profile and the
 * document, run the wizard, then apply the answers to both. RunProjectWizard keeps that order and
 * returns before the last step unless the wizard reports kFinished, so a cancelled run writes
 * nothing here. SeedProjectWizard and ApplyProjectWizard have to agree on entry names and value
 * types, as one reads in the next run what the other wrote. While applying, the modules and the
 * Visual Basic scan come before the source folder's files.
 */
#include "settings/projectsettings/ui/NewProjectWizardFlow.h"

#include "common/PathFunctions.h"
#include "builder/config/BuildConfig.h"
#include "common/DirectoryManager.h"
#include "files/AddFilesToProjectManager.h"
#include "files/ui/DesignView.h"
#include "importers/vbscan/VBProjectScanner.h"
#include "importers/vbscan/ui/VBScanCommand.h"
#include "model/VRKThemeManager.h"
#include "model/base/VRKLanguageMap.h"
#include "model/document/DesignDoc.h"
#include "platform/AppProfile.h"
#include "platform/FileFind.h"
#include "platform/PrivateProfile.h"
#include "platform/Prompt.h"
#include "settings/projectsettings/ui/ProjectWizardFirstPages.h"
#include "settings/projectsettings/ui/ProjectWizardLastPages.h"
#include "settings/resources/DependencyModuleTemplateManager.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/MainTabbedView.h"

#include <string>

namespace {

constexpr const char* kSection = "Preferences";
constexpr int kDataFolder = 12;
// A made-up company's web address: the seed until a wizard run has finished.
constexpr const char* kPlaceholderURL = "http://www.yourcompany.example";

// These helpers fix the section, so callers name just the entry. The default is returned when the
// entry is absent, as on a first run.
std::string Text(const char* entry, const std::string& def) { return GetProfileString(kSection, entry, def); }
int Number(const char* entry, int def) { return GetProfileInt(kSection, entry, def); }
// The argument's type picks the overload: text must be read back with Text, an int with Number.
// Flags are written as 1 or 0.
void Write(const char* entry, const std::string& value) { WriteProfileString(kSection, entry, value); }
void Write(const char* entry, int value) { WriteProfileInt(kSection, entry, value); }

// The runtime list of a Visual Basic version; none for a version the scan does not know.
std::string RuntimeListPath(int version) {
    // Version 0 leads to vb5.ini and 1 to vb6.ini. The test is needed because the choice below
    // would take a version such as 2 for vb6.ini.
    if (version != 0 && version != 1)
        return std::string();
    return GetProgramFolder(kDataFolder) + (version == 0 ? "/vbdata/vb5.ini" : "/vbdata/vb6.ini");
}

// Looks up the runtime module's name, scans the project into the document and the archive view,
// and adds that module only once the scan has succeeded. Failures are shown to the user and not
// returned, so the caller carries on.
void ScanVBProject(const CProjectWizardRuntimesPage& runtimes, CDesignDoc& document, CDesignView* archiveView,
                   QWidget* parent, const CNewProjectWizardHooks& hooks) {
    CVBProjectScanner scanner;
    scanner.m_nVersion = runtimes.m_nVBVersion;
    scanner.m_strProjectPath = runtimes.m_strVBFile;
    scanner.m_strRuntimeListPath = RuntimeListPath(runtimes.m_nVBVersion);
    // "NONE" stands in both when the version has no list and when the list has no RuntimeName
    // entry. The name is cut to 1024 characters.
    const std::string runtime =
        scanner.m_strRuntimeListPath.empty()
            ? std::string("NONE")
            : vrk::GetPrivateProfileString("VRKDATA", "RuntimeName", "NONE", ResolveCase(scanner.m_strRuntimeListPath))
                  .substr(0, 1024);
    // Stays false without an archive view, so that case ends in the same message as a failed scan.
    bool scanned = false;
    if (archiveView) {
        CDesignViewVBScanTarget target(document, *archiveView, parent);
        target.m_runMissingFiles = hooks.runMissingFiles;
        // The target lives just to the end of this block, so Scan has to run inside it.
        scanner.m_pTarget = &target;
        scanned = scanner.Scan();
    }
    if (!scanned) {
        ShowMessage("Failed to scan Visual Basic project.", "Status");
        return;
    }
    CDependencyModuleTemplateManager templates;
    templates.LoadTemplates();
    // A refused module is reported, but what the scan has already added stays in the project.
    if (!templates.AddToProject(runtime, document.m_ProjectData.DependencyModules))
        ShowMessage("Failed to add VB runtime dependency module to project: " + runtime, "Notice",
                    MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

void SeedProjectWizard(CProjectWizard& wizard, CDesignDoc& document) {
    CProjectWizardSessionVariables& general = wizard.General();
    general.m_strCompany = Text("LastProjWiz_Company", "Your Company");
    general.m_strProductName = Text("LastProjWiz_ProductName", "Your Product");
    general.m_strVersion = Text("LastProjWiz_Version", "1.0");
    general.m_strURL = Text("LastProjWiz_URL", kPlaceholderURL);
    wizard.Platform().m_nPlatform = Number("LastProjWiz_Platform", 0);
    // A first run starts from the user's Documents folder, a folder this machine has.
    wizard.SourceDir().m_strSourceDir = Text("LastProjWiz_SrcDir", GetPersonalFolder());
    // Any number but 0 counts as true, and a missing entry gives the default, here 1.
    wizard.SourceDir().m_bIncludeSubfolders = Number("LastProjWiz_IncSubFld", 1) != 0;
    CProjectWizardWindowStyle& window = wizard.WindowStyle();
    window.m_nWindowStyle = Number("LastProjWiz_AppStyle", 0);
    window.m_nBackgroundStyle = Number("LastProjWiz_BGStyle", 0);
    // A COLORREF keeps red in its lowest byte, then green, then blue: 0x808000 is red 0, green
    // 128, blue 128, a teal. The profile holds it as an int, hence the casts here and in
    // ApplyProjectWizard.
    window.m_clrSolid = COLORREF(Number("LastProjWiz_SolidClr", 0x808000));
    window.m_clrGradientTop = COLORREF(Number("LastProjWiz_GradTop", 0xB67159));
    window.m_clrGradientBottom = COLORREF(Number("LastProjWiz_GradBtm", 0xE3C2B4));
    window.m_strImagePath = Text("LastProjWiz_BGImagePath", "");
    // The project's own theme is the default, so a first run proposes no change.
    wizard.Theme().m_strTheme = Text("LastProjWiz_Theme", document.m_ProjectData.ProjectTheme);
    CProjectWizardLanguages& languages = wizard.Languages();
    // Emptied first, so that seeding the same wizard again does not double the languages.
    languages.m_Languages.RemoveAll();
    for (const auto& language : document.m_Languages) {
        // The wizard gets its own objects, which its list takes over; changes made there leave the
        // document alone until Finish.
        auto* copy = new CVRKLanguageMap;
        CopyLanguageMap(language.get(), copy);
        languages.m_Languages.AddTail(copy);
    }
    CProjectWizardRuntimesPage& runtimes = wizard.Runtimes();
    // The chosen modules are not kept in the profile, so a run starts with none.
    runtimes.m_ModuleNames.clear();
    runtimes.m_bScanVB = Number("LastProjWiz_ScanVB", 0) != 0;
    runtimes.m_strVBFile = Text("LastProjWiz_VBFile", "");
    runtimes.m_nVBVersion = Number("LastProjWiz_VBVer", 1);
    CProjectWizardOptionsPage& options = wizard.Options();
    options.m_bUninstall = Number("LastProjWiz_Uninstall", 1) != 0;
    options.m_bLogFiles = Number("LastProjWiz_Logs", 1) != 0;
    options.m_bAdminWarning = Number("LastProjWiz_Admin", 1) != 0;
    // Comes from the project, not from the last run, and is not written to the profile either.
    options.m_condition = document.m_ProjectData.Requirements.OSCond;
}

void ApplyProjectWizard(const CProjectWizard& wizard, CDesignDoc& document, CDesignView* archiveView, QWidget* parent,
                        const CNewProjectWizardHooks& hooks) {
    CProjectData& project = document.m_ProjectData;

    const CProjectWizardSessionVariables& general = wizard.General();
    Write("LastProjWiz_Company", general.m_strCompany);
    Write("LastProjWiz_ProductName", general.m_strProductName);
    Write("LastProjWiz_Version", general.m_strVersion);
    Write("LastProjWiz_URL", general.m_strURL);
    // The general answers go into the project as session variables.
    general.PutAnswers(document.m_SessionVarMgr);

    const int platform = wizard.Platform().m_nPlatform;
    Write("LastProjWiz_Platform", platform);
    // A new project has its "Default" configuration; without any there is nothing to set.
    if (!document.m_BuildConfigMgr.GetConfigs().IsEmpty())
        document.m_BuildConfigMgr.GetConfigs()[0]->Platform = platform;

    const CProjectWizardWindowStyle& window = wizard.WindowStyle();
    Write("LastProjWiz_AppStyle", window.m_nWindowStyle);
    Write("LastProjWiz_BGStyle", window.m_nBackgroundStyle);
    Write("LastProjWiz_SolidClr", int(window.m_clrSolid));
    Write("LastProjWiz_GradTop", int(window.m_clrGradientTop));
    Write("LastProjWiz_GradBtm", int(window.m_clrGradientBottom));
    Write("LastProjWiz_BGImagePath", window.m_strImagePath);
    CMainWindowSettings& background = project.MainWindow;
    // Style 0 turns the background window off and leaves its colours and image as they were.
    // Otherwise just the fields of the chosen background are set: 0 the solid colour, 1 the two
    // gradient colours, 2 the image path.
    if (window.m_nWindowStyle != 0) {
        background.ShowBackGroundWindow = 1;
        background.WindowAppearance = window.m_nBackgroundStyle;
        if (window.m_nBackgroundStyle == 0) {
            background.SolidBackColor = window.m_clrSolid;
        } else if (window.m_nBackgroundStyle == 1) {
            background.GradientForeColor = window.m_clrGradientTop;
            background.GradientBackColor = window.m_clrGradientBottom;
        } else if (window.m_nBackgroundStyle == 2) {
            background.ImageFile = window.m_strImagePath;
        }
    } else {
        background.ShowBackGroundWindow = 0;
    }

    Write("LastProjWiz_Theme", wizard.Theme().m_strTheme);
    project.ProjectTheme = wizard.Theme().m_strTheme;
    document.m_Themes.UpdateScreenThemes(false, std::string());

    // The list is replaced, not merged, so a language dropped in the wizard leaves the project.
    // The document gets copies of its own because the wizard and its list are gone after the run.
    document.m_Languages.RemoveAll();
    for (const auto& language : wizard.Languages().m_Languages) {
        auto* copy = new CVRKLanguageMap;
        CopyLanguageMap(language.get(), copy);
        document.m_Languages.AddTail(copy);
    }

    const CProjectWizardRuntimesPage& runtimes = wizard.Runtimes();
    Write("LastProjWiz_ScanVB", runtimes.m_bScanVB ? 1 : 0);
    Write("LastProjWiz_VBFile", runtimes.m_strVBFile);
    Write("LastProjWiz_VBVer", runtimes.m_nVBVersion);
    CDependencyModuleTemplateManager templates;
    templates.LoadTemplates();
    // A module that cannot be added is reported and the loop goes on with the next.
    for (const std::string& name : runtimes.m_ModuleNames)
        if (!templates.AddToProject(name, project.DependencyModules))
            ShowMessage("Failed to add dependency module to project: " + name, "Notice", MB_OK | MB_ICONEXCLAMATION);
    if (runtimes.m_bScanVB)
        ScanVBProject(runtimes, document, archiveView, parent, hooks);

    const CProjectWizardOptionsPage& options = wizard.Options();
    Write("LastProjWiz_Uninstall", options.m_bUninstall ? 1 : 0);
    Write("LastProjWiz_Logs", options.m_bLogFiles ? 1 : 0);
    Write("LastProjWiz_Admin", options.m_bAdminWarning ? 1 : 0);
    document.m_UninstallData.CreateUninstall = options.m_bUninstall ? 1 : 0;
    // One answer sets two flags, in the project data and in the uninstall data.
    project.Create = options.m_bLogFiles ? 1 : 0;
    document.m_UninstallData.LFCreate = options.m_bLogFiles ? 1 : 0;
    project.Requirements.AdminReq = options.m_bAdminWarning ? 1 : 0;
    project.Requirements.OSCond = options.m_condition;

    // Runs after the language list has been replaced and the modules and scan results are in, so
    // it works on their final state.
    document.SyncLanguages();

    const CProjectWizardSourceDirPage& source = wizard.SourceDir();
    std::string folder = source.m_strSourceDir;
    // An empty or missing folder skips the whole block: the profile keeps the last usable folder,
    // and BaseFolderArchive stays as it is.
    if (!folder.empty() && PathExists(folder)) {
        Write("LastProjWiz_SrcDir", folder);
        Write("LastProjWiz_IncSubFld", source.m_bIncludeSubfolders ? 1 : 0);
        // One trailing separator is dropped for the base folder and a backslash is put back for
        // the calls below: "C:\Src\" is stored as "C:\Src" and passed on as "C:\Src\". The profile
        // has already taken the folder as entered.
        if (folder.back() == '\\' || folder.back() == '/')
            folder.pop_back();
        project.BaseFolderArchive = folder;
        if (archiveView) {
            // Built from the file list as it stands, so it must follow the scan, which may have
            // listed files already, and precede the adding below.
            archiveView->GetAddFilesMap().Initialize(&archiveView->GetFileList());
            archiveView->ShowWorkingDialog(true);
            archiveView->AddFolderFiles(folder + "\\", false);
            if (source.m_bIncludeSubfolders)
                archiveView->AddFolderTree(folder + "\\", false);
            archiveView->ShowWorkingDialog(false);
        }
    }
    document.SetModifiedFlag(true);
}

void RunProjectWizard(CDesignDoc& document, CMainFrame& frame, const CNewProjectWizardHooks& hooks) {
    if (!document.m_Preferences.ShowProjWizard)
        return;
    CProjectWizard wizard(document, &frame);
    SeedProjectWizard(wizard, document);
    // A hook, when set, stands in for the modal dialog, and its result is judged in the same way.
    const int result = hooks.runWizard ? hooks.runWizard(wizard) : wizard.DoModal();
    if (result != CProjectWizard::kFinished)
        return;
    // The cast gives null if that tab holds another kind of view; ApplyProjectWizard then adds no
    // files.
    auto* archiveView = dynamic_cast<CDesignView*>(frame.TabbedView()->View(CMainTabbedView::archiveFiles));
    ApplyProjectWizard(wizard, document, archiveView, &frame, hooks);
    // The views are refreshed last, when the project has its final content.
    frame.TabbedView()->UpdateAllViews(0);
    frame.UpdateCommands();
}
