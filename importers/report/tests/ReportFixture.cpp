/*
 * Gives each report test a temporary program folder, a fixed time zone and a project document, and
 * runs the reporter over that document. SetUp has to come first, because it copies the data folder
 * to "bin" and switches to UTC before a document is made. Doc creates the document on demand,
 * FillFixtureProject fills it, and Run hands it to a fresh reporter that logs into the shared
 * m_output. The golden files hold the report of exactly this data, so changing a value here
 * changes what they must contain.
 */
#include "importers/report/tests/ReportFixture.h"

#include "builder/config/BCVar.h"
#include "model/DependencyFile.h"
#include "model/base/SessionVar.h"
#include "settings/OSConditionManager.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace {

// Sets the type and name directly in the base's members, so one class serves for all the screen
// types used below.
class CReportTestScreen : public CVRKScreenBase {
public:
    CReportTestScreen(int type, const std::string& name) {
        m_nType = type;
        m_strName = name;
    }
};

// The new screen is passed straight to one of the document's screen lists by the callers below.
// Events keep the order given, and an empty script still makes an event, as "On Next" does.
CVRKScreenBase* Screen(int type, const std::string& name,
                       std::vector<std::pair<std::string, std::string>> events = {}) {
    auto* screen = new CReportTestScreen(type, name);
    for (auto& [event, script] : events)
        screen->GetEvents().AddTail(new CQNEvent(event, script, ""));
    return screen;
}

// Fills what the fixture's plain files share; callers then change single fields. The path is
// joined with a backslash whatever the host system: "app.exe" in "C:\Src\bin" gives
// "C:\Src\bin\app.exe".
CSetupFileData* FileEntry(const std::string& name, const std::string& source) {
    auto* entry = new CSetupFileData;
    entry->FileName = name;
    entry->Source = source;
    entry->FullName = source + "\\" + name;
    entry->Dest = "%AppFolder%";
    COSConditionManager::SetAllOS(entry->OSCond);
    entry->BuildConfigs = {"All"};
    return entry;
}

} // namespace

void ReportTest::SetUp() {
    // The value is copied because the setenv below may overwrite the text that getenv points to.
    // m_hadTz tells a TZ that was not set from one set to an empty text, and TearDown restores the
    // two differently.
    if (const char* tz = std::getenv("TZ")) {
        m_hadTz = true;
        m_oldTz = tz;
    }
    setenv("TZ", "UTC0", 1);
    // Makes the C library take over the new TZ at once for its local time conversions.
    tzset();
    // Tests work on a copy of the program data, so one of them can delete the style sheet without
    // touching the source folder.
    std::filesystem::copy(std::string(VRK_SOURCE_DIR) + "/data", m_t.MakeFolder("bin"),
                          std::filesystem::copy_options::recursive);
}

void ReportTest::TearDown() {
    // The document was given the address of m_run, so it is destroyed here while that member still
    // exists.
    m_doc.reset();
    if (m_hadTz)
        setenv("TZ", m_oldTz.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

// Creates the document on the first call and returns the same one later, so fields set by a test
// are seen by Run. What InitNewProject sets stays until overwritten, such as the title "New
// Project".
CDesignDoc& ReportTest::Doc() {
    if (!m_doc) {
        m_doc = std::make_unique<CDesignDoc>(&m_run);
        m_doc->InitNewProject();
    }
    return *m_doc;
}

// The reporter is new on each call but the log is not: a test that runs several reports and reads
// the log has to clear m_output.lines in between. The fixed clock keeps the report date equal from
// run to run.
int ReportTest::Run(const CReportSections& sections, const std::string& path, CWorkCancel* cancel) {
    CSetupReporter reporter(Doc(), &m_output, cancel);
    reporter.SetClock([] { return kReportTime; });
    reporter.m_strReportPath = path.empty() ? ReportPath() : path;
    reporter.m_sections = sections;
    return reporter.CreateReport();
}

// Many entries are filled after they have been added, through the pointer that AddTail returns.
// Several texts hold <, > or & so that a missing escape shows up in the report.
void ReportTest::FillFixtureProject() {
    CDesignDoc& doc = Doc();
    CProjectData& data = doc.m_ProjectData;
    data.ProjFileDesc = "Widget <b>Pro</b> & Tools";
    data.ProjFileCompany = "Widget Works";
    data.ProjFileAuthor = "A. Author";
    data.ProjFileSavedVer.clear();
    data.ProjFileCreatedVer = "9.0.1.0";

    // Archive: a file with everything set, a folder reference, a font without versions.
    auto* app = FileEntry("app.exe", "C:\\Src\\bin");
    app->Desc = "The program";
    // This is 5 * 1024 * 1024 * 1024 + 1 bytes. Cut to 32 bits it would become 1073741825, so a
    // narrowed size would show.
    app->Size = 5368709121ull; // above 4 GiB
    app->Attrib = 0x21;
    // The three times are one hour apart, 12:26:40, 13:26:40 and 14:26:40 UTC on 13 September
    // 2020, so swapped fields can be told apart.
    app->TmCreate = 1600000000;
    app->TmModify = 1600003600;
    app->TmAccess = 1600007200;
    app->UseTrueVer = 1;
    app->ProdVerMS = (2u << 16) | 5;
    app->ProdVerLS = (0u << 16) | 17;
    app->FileVerMS = (2u << 16) | 5;
    app->FileVerLS = (1u << 16) | 300;
    app->Overwrite = 2;
    app->SCDesk = 1;
    app->SCCust = 1;
    app->CustSCPath = "%ProgramFilesFolder%\\Tools";
    app->SCDesc = "Widget";
    app->SCArgs = "/quiet";
    app->IcoShowMd = 3;
    app->IcoHK = 1601;
    app->UseExtIco = 1;
    app->IcoFN = "app.ico";
    app->IcoIdx = 2;
    // "Docs" is among the packages added further down, "Core" is not, so this file names one
    // listed and one unlisted package.
    app->Packages = {"Docs", "Core"};
    app->RTCond = "a < b";
    app->Notes = "Main & only";
    doc.m_ArchiveFiles.AddTail(app);

    auto* help = CSetupFileData::NewFolderReference();
    help->Source = "C:\\Src\\help";
    help->FileName = "*.chm";
    help->FullName = "C:\\Src\\help\\*.chm";
    help->MatchMode = 1;
    help->Dest = "%AppFolder%\\Help";
    help->UseOrigAttr = 0;
    help->Attr = 0x21;
    help->RegTTF = 1;
    help->Packages = {"docs"}; // another letter case: not in package Docs
    // These are the names of the two configurations added at the end, where the other files use
    // "All".
    help->BuildConfigs = {"Release", "Web"};
    COSConditionManager::SetAllOS(help->OSCond);
    doc.m_ArchiveFiles.AddTail(help);

    auto* font = FileEntry("widget.ttf", "C:\\Src\\fonts");
    font->Size = 1024;
    font->RegTTF = 1;
    font->TTFName = "Widget Sans";
    font->Overwrite = 9;
    font->Compress = 0;
    doc.m_ArchiveFiles.AddTail(font);

    auto* readme = FileEntry("readme.txt", "C:\\Src\\docs");
    readme->RTSource = "%SourceDrive%\\docs";
    readme->Size = 10;
    readme->Packages = {"Docs"};
    doc.m_ExternalFiles.AddTail(readme);

    auto& variables = doc.m_SessionVarMgr.GetVariables();
    // Lists that a new project may already have filled are emptied first, so the report shows just
    // the entries added here.
    variables.RemoveAll();
    variables.AddTail(new CSessionVar("%ProductName%", "Widget", CSessionVar::TypeProductInfo));
    variables.AddTail(new CSessionVar("#DATE#", "today", CSessionVar::TypeDesignTime));
    variables.AddTail(new CSessionVar("%Limit%", "a<b & c>d", CSessionVar::TypeCustom));

    // The first script has a < and Windows line breaks, which have to survive inside a code block;
    // the second is empty.
    doc.m_BeforeInstallingScreens.AddTail(
        Screen(SCREEN_TYPE_STATICTEXT, "Welcome", {{"On Preload", "if a<b then\r\n  x = 1\r\nend"}, {"On Next", ""}}));
    doc.m_DuringInstallingScreens.m_nShowProgress = 0;
    doc.m_DuringInstallingScreens.GetScreens().AddTail(Screen(SCREEN_TYPE_PROGRESSBARS, "Installing"));
    CUninstallData& u = doc.m_UninstallData;
    u.BeforeScreens.AddTail(Screen(SCREEN_TYPE_LICENSE, "Confirm Removal"));
    u.DuringScreens.m_nShowProgress = 1;
    u.DuringScreens.GetScreens().AddTail(
        Screen(SCREEN_TYPE_PROGRESSBARS, "Uninstalling", {{"On Progress", "Progress(e_Stage)"}}));

    data.Events.RemoveAll();
    data.Events.AddTail(new CQNEvent("On Startup", "Dialog.Message(\"Hi\", \"<go>\")", ""));
    data.Events.AddTail(new CQNEvent(kEventGlobalFunctions, "function Twice(n) return n*2 end", ""));
    u.Events.RemoveAll();
    u.Events.AddTail(new CQNEvent(kEventGlobalFunctions, "-- not listed", ""));
    u.Events.AddTail(new CQNEvent("On Shutdown", "Application.Exit()", ""));

    doc.m_Packages.RemoveAll();
    auto* docs = doc.m_Packages.AddTail(new CVRKPackage);
    docs->m_strID = "Docs";
    docs->m_nAddSpace = 10;
    docs->m_nEnabled = 0;
    // This package has an ID and no other field set here, and none of the fixture's files names
    // it.
    doc.m_Packages.AddTail(new CVRKPackage)->m_strID = "Empty";

    doc.m_Languages.RemoveAll();
    auto* english = doc.m_Languages.AddTail(new CVRKLanguageMap);
    english->m_strName = "English";
    english->m_nPrimary = 9;
    english->m_nDefault = 1;
    auto* german = doc.m_Languages.AddTail(new CVRKLanguageMap);
    german->m_strName = "German";
    german->m_nPrimary = 7;

    u.UninstallFilesFolder = "%AppFolder%\\Uninstall";
    u.CfgFile = "uninstall.xml";
    u.UninstallEXELocation = "%AppFolder%\\Uninstall\\uninstall.exe";
    u.CPDesc = "Widget";
    u.RegKeyName = "WidgetSetup";
    u.CreateAppFldSC = 1;
    u.AppFldSCDesc = "Uninstall Widget";
    u.LFFilename = "%AppFolder%\\Uninstall\\install.log";

    auto* runtime = data.DependencyModules.AddTail(new CSetupDependency);
    runtime->Name = "Runtime 4";
    runtime->RevisionDate = "2024-01-01";
    runtime->Description = "Shared runtime";
    runtime->DetectFunction = "isRuntimeInstalled";
    runtime->DetectScript = "function isRuntimeInstalled()\r\n  return 1 < 2\r\nend";
    runtime->InstallScript = "File.Run(\"rt.exe\")";
    runtime->RuntimeTempFolder = "runtime4";
    runtime->BuildConfigs = {"All"};
    runtime->SupportFiles.AddTail(new CDependencyFile)->File = "#SUPPORTDIR#\\rt.exe";
    auto* fonts = data.DependencyModules.AddTail(new CSetupDependency);
    fonts->Name = "Fonts";
    fonts->RevisionDate = "2023-06-30";
    fonts->BuildConfigs = {"Release"};

    auto* primer = data.PrimerFiles.AddTail(new CPrimerFile);
    primer->SourcePath = "C:\\Src\\primer.dll";
    primer->BuildConfigs = {"All"};

    auto& includes = doc.m_GlobalIncludes.GetFiles();
    includes.RemoveAll();
    auto* global = includes.AddTail(new CGlobalIncludeLuaFile);
    global->Filename = "_VRK70_Global_Functions.lua";
    global->BuildConfigs = {"All"};
    auto* full = includes.AddTail(new CGlobalIncludeLuaFile);
    full->Filename = "C:\\Scripts\\extra.lua";
    full->BuildConfigs = {"Release"};

    data.ActionPlugins.RemoveAll();
    auto* plugin = data.ActionPlugins.AddTail(new CActionPluginInfo);
    plugin->m_strRelativePath = "Plugins\\Zip\\Zip.lmd";

    auto& configs = doc.m_BuildConfigMgr.GetConfigs();
    configs.RemoveAll();
    auto* release = configs.AddTail(new CBuildConfig);
    release->Name = "Release";
    release->OutputFolder = "C:\\Out";
    release->SegmentSizeMode = 5;
    release->CustomSegSize = 100;
    release->CustomSegSizeMode = 2;
    release->PreBuildProg = "sign.exe";
    release->PreBuildWait = 1;
    release->Vars.AddTail(new CBCVar("#VERSION#", "2.5"));
    auto* web = configs.AddTail(new CBuildConfig);
    web->Name = "Web";
    web->OutputFolder = "C:\\Out\\Web";
    web->Filename = "websetup.exe";
    web->PostBuildProg = "upload.exe";
    web->PostBuildCmdLine = "--to server";

    const std::string project = m_t.MakeFolder("Projects") + "/Widget.vrk";
    // The file is written before the document gets its path, so the report finds a real project
    // file with times to show. A failed ASSERT_TRUE returns from this function at once and leaves
    // the path unset.
    ASSERT_TRUE(doc.WriteProjectFileCopy(project));
    doc.SetPathName(project);
}
