// The new project shaped by the wizard's answers, through the main window's archive view.
#include "builder/config/BuildConfig.h"
#include "cmake/TestPaths.h"
#include "common/PathFunctions.h"
#include "files/ui/DesignFileViews.h"
#include "model/SetupDependency.h"
#include "model/SetupFileData.h"
#include "model/base/SessionVar.h"
#include "model/base/VRKLanguageMap.h"
#include "model/document/DesignDoc.h"
#include "platform/AppProfile.h"
#include "platform/Archive.h"
#include "settings/projectsettings/ui/NewProjectWizardFlow.h"
#include "settings/projectsettings/ui/ProjectWizardFirstPages.h"
#include "settings/projectsettings/ui/ProjectWizardLastPages.h"
#include "shell/ui/MainFrame.h"
#include "testsupport/FileContents.h"
#include "testsupport/InstalledService.h"
#include "testsupport/TestRoots.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace fs = std::filesystem;

namespace {

// Holds a fresh document and its main frame over temporary folders. A hook takes the place of the
// shown wizard: RunProjectWizard calls it with the wizard, Answer writes into the pages, and the
// flow then carries the answers into the document and the profile. A test sets m_sourceAnswer and
// m_result before the run, since Answer reads them at that moment.
class NewProjectWizardFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The data files are copied before the document is created, so they are in place for
        // whatever it loads.
        fs::copy(std::string(VRK_SOURCE_DIR) + "/data", m_t.MakeFolder("bin"), fs::copy_options::recursive);
        m_doc = std::make_unique<CDesignDoc>(&m_run);
        m_doc->OnNewDocument();
        // With this preference at 0 the flow does not run the wizard at all.
        m_doc->m_Preferences.ShowProjWizard = 1;
        m_frame = std::make_unique<CMainFrame>(*m_doc, &m_views);
        m_source = m_t.MakeFolder("source");
        fs::create_directories(m_source + "/sub");
        // Two files lie in the folder and one below it, so a count of 3 shows that the subfolder
        // was searched as well. Each file holds its own name as text.
        for (const char* name : {"/a.txt", "/b.txt", "/sub/c.txt"})
            std::ofstream(m_source + name) << name;
    }
    void TearDown() override {
        // The frame was built on a reference to the document, so it has to go first.
        m_frame.reset();
        m_doc.reset();
    }

    // The answers of a user who finished the wizard; the pages are never shown.
    int Answer(CProjectWizard& wizard) {
        ++m_runs;
        wizard.General().m_strCompany = "Acme";
        wizard.General().m_strProductName = "Rocket";
        wizard.General().m_strVersion = "2.5";
        wizard.General().m_strURL = "http://acme.example";
        wizard.Platform().m_nPlatform = 1;
        wizard.SourceDir().m_strSourceDir = m_sourceAnswer;
        wizard.SourceDir().m_bIncludeSubfolders = true;
        wizard.WindowStyle().m_nWindowStyle = 1;
        wizard.WindowStyle().m_nBackgroundStyle = 1;
        wizard.WindowStyle().m_clrGradientTop = 0x112233;
        wizard.WindowStyle().m_clrGradientBottom = 0x445566;
        wizard.Theme().m_strTheme = "Slate";
        // The list is emptied before it is filled, so nothing a seeded wizard brought along is
        // mixed in. The entries are copies, as the originals belong to the document's language
        // map, and only the copy gets its default flag changed. German becomes the default and
        // English does not.
        CObjectList<CVRKLanguageMap>& languages = wizard.Languages().m_Languages;
        languages.RemoveAll();
        for (const auto& known : m_doc->m_LanguageMap.GetLanguages())
            if (known->m_strName == "German" || known->m_strName == "English") {
                auto* copy = languages.AddTail(new CVRKLanguageMap);
                CopyLanguageMap(known.get(), copy);
                copy->m_nDefault = known->m_strName == "German";
            }
        // The second module is meant to be missing: it has to give a message without keeping the
        // first one out.
        wizard.Runtimes().m_ModuleNames = {"Generic Redistributable", "No Such Module"};
        wizard.Options().m_bUninstall = false;
        wizard.Options().m_bLogFiles = false;
        wizard.Options().m_bAdminWarning = true;
        // Sets each condition to 0 while keeping their number, so the test need not know how many
        // there are.
        wizard.Options().m_condition.assign(wizard.Options().m_condition.size(), 0);
        // The answers are already in the pages when the result goes back, even for Cancel. A
        // cancelled run therefore proves that the flow ignores filled pages.
        return m_result;
    }
    CNewProjectWizardHooks Hooks() {
        CNewProjectWizardHooks hooks;
        hooks.runWizard = [this](CProjectWizard& wizard) { return Answer(wizard); };
        return hooks;
    }
    // Writes the whole document into memory, so that two states can be compared in a single check,
    // including parts that no test looks at by name.
    std::vector<uint8_t> ProjectBytes() {
        std::vector<uint8_t> bytes;
        CArchive ar(bytes, CArchive::store);
        m_doc->Serialize(ar);
        return bytes;
    }
    // The fallback text keeps an entry that was never written apart from one that was written
    // empty.
    std::string Remembered(const char* entry) { return GetProfileString("Preferences", entry, "(none)"); }

    // Declared first and so destroyed last, after the members that work in its folders.
    CTestRoots m_t;
    CTestPrompt m_prompt;
    CDesignRunState m_run;
    CDesignFileViews m_views;
    std::unique_ptr<CDesignDoc> m_doc;
    std::unique_ptr<CMainFrame> m_frame;
    std::string m_source;
    std::string m_sourceAnswer;
    int m_result = CProjectWizard::kFinished;
    int m_runs = 0;
};

TEST_F(NewProjectWizardFlowTest, FinishShapesTheProjectAndRemembersTheAnswers) {
    // Two trailing backslashes lose one.
    m_sourceAnswer = m_source + "\\\\";
    RunProjectWizard(*m_doc, *m_frame, Hooks());
    ASSERT_EQ(m_runs, 1);

    CProjectData& project = m_doc->m_ProjectData;
    // The answer ends in two backslashes and the project keeps one, while the profile further down
    // still has both.
    EXPECT_EQ(project.BaseFolderArchive, m_source + "\\");
    std::vector<std::string> files;
    for (const auto& file : m_doc->m_ArchiveFiles)
        files.push_back(file->FileName);
    EXPECT_EQ(files, (std::vector<std::string>{"a.txt", "b.txt", "c.txt"})) << "the folder's files, then the subfolder's";
    const struct {
        const char* name;
        const char* value;
    } variables[] = {{"%CompanyName%", "Acme"},
                     {"%ProductName%", "Rocket"},
                     {"%ProductVer%", "2.5"},
                     {"%CompanyURL%", "http://acme.example"}};
    for (const auto& v : variables) {
        // The variables are looked up by name, and the ASSERT keeps a missing one from being
        // dereferenced below.
        const CSessionVar* variable = m_doc->m_SessionVarMgr.FindVariable(v.name);
        ASSERT_NE(variable, nullptr) << v.name;
        EXPECT_EQ(variable->m_strValue, v.value);
        EXPECT_EQ(variable->m_nType, CSessionVar::TypeProductInfo) << v.name;
    }
    EXPECT_EQ(m_doc->m_BuildConfigMgr.GetConfigs()[0]->Platform, 1);
    EXPECT_EQ(project.MainWindow.ShowBackGroundWindow, 1);
    EXPECT_EQ(project.MainWindow.WindowAppearance, 1);
    EXPECT_EQ(project.MainWindow.GradientForeColor, 0x112233u);
    EXPECT_EQ(project.MainWindow.GradientBackColor, 0x445566u);
    EXPECT_EQ(project.ProjectTheme, "Slate");
    ASSERT_EQ(m_doc->m_Languages.GetCount(), 2u);
    EXPECT_EQ(m_doc->GetDefaultLanguage()->m_strName, "German");
    // Of the two module names answered, the known one is added and the other is reported. The
    // failure does not hold up the remaining answers, as the checks below show.
    ASSERT_EQ(project.DependencyModules.GetCount(), 1u);
    EXPECT_EQ(project.DependencyModules[0]->Name, "Generic Redistributable");
    ASSERT_EQ(m_prompt.Messages().size(), 1u);
    EXPECT_EQ(m_prompt.Messages()[0].text, "Failed to add dependency module to project: No Such Module");
    EXPECT_EQ(m_doc->m_UninstallData.CreateUninstall, 0);
    EXPECT_EQ(project.Create, 0);
    EXPECT_EQ(m_doc->m_UninstallData.LFCreate, 0);
    EXPECT_EQ(project.Requirements.AdminReq, 1);
    EXPECT_TRUE(m_doc->IsModified());

    EXPECT_EQ(Remembered("LastProjWiz_Company"), "Acme");
    EXPECT_EQ(Remembered("LastProjWiz_Platform"), "1");
    EXPECT_EQ(Remembered("LastProjWiz_SrcDir"), m_sourceAnswer) << "kept as answered";
    // Colors are remembered as decimal text, so 0x112233 is expected as "1122867".
    EXPECT_EQ(Remembered("LastProjWiz_GradTop"), std::to_string(0x112233));
    EXPECT_EQ(Remembered("LastProjWiz_Theme"), "Slate");
    EXPECT_EQ(Remembered("LastProjWiz_Uninstall"), "0");

    // The next wizard starts with these answers.
    CProjectWizard next(*m_doc);
    // Seeding fills the new wizard from what the finished run left behind, including the log file
    // option that was switched off.
    SeedProjectWizard(next, *m_doc);
    EXPECT_EQ(next.General().m_strProductName, "Rocket");
    EXPECT_EQ(next.WindowStyle().m_clrGradientBottom, 0x445566u);
    EXPECT_FALSE(next.Options().m_bLogFiles);

    // Finishing again with the same answers gives the same project.
    const std::vector<uint8_t> once = ProjectBytes();
    RunProjectWizard(*m_doc, *m_frame, Hooks());
    EXPECT_EQ(m_doc->m_Languages.GetCount(), 2u) << "replaced, not appended";
    EXPECT_EQ(ProjectBytes(), once);
}

// A first wizard offers the user's Documents folder as the folder of the files to add.
TEST_F(NewProjectWizardFlowTest, AFirstWizardStartsInTheDocumentsFolder) {
    CProjectWizard wizard(*m_doc);
    SeedProjectWizard(wizard, *m_doc);
    EXPECT_EQ(wizard.SourceDir().m_strSourceDir, GetPersonalFolder());
    // rfind with a start of 0 can match only at the very beginning, so this asks whether the
    // folder's path starts with the test's root.
    EXPECT_EQ(wizard.SourceDir().m_strSourceDir.rfind(m_t.Path(), 0), 0u) << "a folder of this machine, in the test's home";
}

TEST_F(NewProjectWizardFlowTest, CancelOrTheWizardSwitchedOffChangesNothing) {
    m_sourceAnswer = m_source;
    // An earlier company is stored so that a run which wrote its answers would visibly replace it
    // with "Acme". The snapshots of the document and the profile follow this write and so include
    // it.
    WriteProfileString("Preferences", "LastProjWiz_Company", "Earlier");
    const std::vector<uint8_t> before = ProjectBytes();
    const std::string profile = ReadFileText(m_t.Path() + "/AppData.ini");

    m_result = IDCANCEL;
    RunProjectWizard(*m_doc, *m_frame, Hooks());
    EXPECT_EQ(m_runs, 1);
    // Changed after the snapshot was taken, yet the bytes must still match at the end, so this
    // preference is no part of the serialized project.
    m_doc->m_Preferences.ShowProjWizard = 0;
    // The answer is set back to finished, which leaves the preference as the only thing that can
    // stop the second run.
    m_result = CProjectWizard::kFinished;
    RunProjectWizard(*m_doc, *m_frame, Hooks());
    EXPECT_EQ(m_runs, 1) << "no wizard while the preference is off";

    EXPECT_EQ(ProjectBytes(), before);
    EXPECT_EQ(ReadFileText(m_t.Path() + "/AppData.ini"), profile);
    EXPECT_FALSE(m_doc->IsModified());
}

TEST_F(NewProjectWizardFlowTest, AMissingSourceFolderAddsNothingAndKeepsTheRememberedOne) {
    WriteProfileString("Preferences", "LastProjWiz_SrcDir", "/earlier");
    // Answer asks for subfolders, so a stored 0 that survives shows that the entry was left alone.
    WriteProfileInt("Preferences", "LastProjWiz_IncSubFld", 0);
    // This folder is never created.
    m_sourceAnswer = m_t.Path() + "/gone";
    const std::string base = m_doc->m_ProjectData.BaseFolderArchive;
    RunProjectWizard(*m_doc, *m_frame, Hooks());
    EXPECT_EQ(m_doc->m_ArchiveFiles.GetCount(), 0u);
    EXPECT_EQ(m_doc->m_ProjectData.BaseFolderArchive, base);
    // The folder and its subfolder option are kept or replaced together: neither is written when
    // the folder is missing, although the company from the same run is.
    EXPECT_EQ(Remembered("LastProjWiz_SrcDir"), "/earlier");
    EXPECT_EQ(Remembered("LastProjWiz_IncSubFld"), "0");
    EXPECT_EQ(Remembered("LastProjWiz_Company"), "Acme") << "the other answers are kept";
}

TEST_F(NewProjectWizardFlowTest, AFailedVisualBasicScanIsReportedAndTheRestIsKept) {
    m_sourceAnswer = m_source;
    CNewProjectWizardHooks hooks;
    // Takes the usual answers and then changes the page of runtimes. The module names are cleared
    // so that the missing module adds no message of its own to the two that are counted below.
    hooks.runWizard = [this](CProjectWizard& wizard) {
        const int result = Answer(wizard);
        wizard.Runtimes().m_ModuleNames.clear();
        wizard.Runtimes().m_bScanVB = true;
        wizard.Runtimes().m_strVBFile = m_t.Path() + "/gone.vbp";
        wizard.Runtimes().m_nVBVersion = 7;
        return result;
    };
    RunProjectWizard(*m_doc, *m_frame, hooks);
    // A version without a runtime list leaves the scanner no list to read.
    ASSERT_EQ(m_prompt.Messages().size(), 2u);
    // The detailed message comes first, followed by the general one about the failed scan.
    EXPECT_EQ(m_prompt.Messages()[0].text, "The VB dependency file does not exist!\n\n");
    EXPECT_EQ(m_prompt.Messages()[1].text, "Failed to scan Visual Basic project.");
    EXPECT_EQ(m_prompt.Messages()[1].caption, "Status");
    EXPECT_EQ(m_doc->m_ProjectData.DependencyModules.GetCount(), 0u);
    EXPECT_EQ(m_doc->m_ArchiveFiles.GetCount(), 3u) << "the source folder's files are still added";
    // The scan settings are remembered although the scan failed.
    EXPECT_EQ(Remembered("LastProjWiz_ScanVB"), "1");
    EXPECT_EQ(Remembered("LastProjWiz_VBVer"), "7");
}

} // namespace

