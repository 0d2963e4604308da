// A project started the way people start programs on this machine: by a name relative to the
// folder they work in. The window opens it by its full name, so its folder constant is a full
// path, the recent list finds it from anywhere and the build from the window makes its setup.
#include "designer/tests/DesignProgramFixture.h"

#include "builder/ui/PublishWizard.h"
#include "common/ui/HistoryEdit.h"
#include "platform/AppProfile.h"
#include "platform/HostText.h"
#include "testsupport/SetupReadBack.h"
#include "testsupport/WorkingFolder.h"

#include <QElapsedTimer>
#include <QStatusBar>

namespace fs = std::filesystem;

namespace {

class RelativeProjectName : public DesignProgramFixture {
public:
    // "FOLDER/P.vrk" (FOLDER in program text) holding two files of its own "source" folder,
    // which the project names through its folder; then the program is closed.
    void SavedProjectWithItsOwnFiles(const std::string& folder = "work") {
        StartProgram();
        for (const char* name : {"a.txt", "b.txt"})
            m_t.Write(TextToUtf8(folder) + "/source/" + name, std::string(1000, name[0]));
        AddFolderFiles(m_t / (TextToUtf8(folder) + "/source"));
        Save(m_t / (folder + "/P.vrk"));
        m_program.reset();
    }
    // Starts the program with TYPED as its project, as "vrkdesign TYPED" from the current folder.
    void StartWith(const std::string& typed) {
        CBuildSwitches switches;
        switches.projectPath = typed;
        StartProgram(switches);
        Doc().m_Preferences.BuildWithWizard = 0;
        Doc().m_Preferences.BuildConfirm = 0;
        Doc().m_Preferences.OpenFolderAfterBuild = 0;
    }
    // Publish > Build (F7); the Output pane's text once it has ended.
    std::string BuildFromTheWindow() {
        Frame().Command(CMainFrame::ID_PUBLISH_BUILD)->trigger();
        Settle();
        return Frame().OutputEdit()->GetText();
    }
    // Publish > Build through the publish wizard, Next to its end; the result its finished page
    // shows.
    std::string BuildThroughTheWizard() {
        Doc().m_Preferences.BuildWithWizard = 1;
        std::string result = "the publish wizard did not open";
        WhenModalShown([&](QWidget* window) {
            auto* wizard = qobject_cast<CPublishWizard*>(window);
            ASSERT_NE(wizard, nullptr) << "the build goes through the publish wizard";
            QElapsedTimer clock;
            clock.start();
            for (int steps = 0; steps < 2; ++steps)
                wizard->next();
            while (wizard->currentId() != CPublishWizard::kFinishedPage && clock.elapsed() < 60000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            result = wizard->currentId() == CPublishWizard::kFinishedPage
                         ? wizard->FinishedPage()->ResultEdit()->GetText()
                         : "the build did not finish";
            wizard->button(QWizard::FinishButton)->click();
        });
        Frame().Command(CMainFrame::ID_PUBLISH_BUILD)->trigger();
        Settle();
        return result;
    }
    // The one setup the build made reads back whole with the project's two files; it is removed,
    // with the window, before the next build.
    void ExpectTheOneSetupReadsBack() {
        const std::vector<std::string> setups = BuiltSetups();
        ASSERT_EQ(setups.size(), 1u) << "one setup made";
        EXPECT_EQ(ReadSetupBack(setups[0]), (std::vector<std::string>{std::string(1000, 'a'), std::string(1000, 'b')}));
        m_program.reset();
        fs::remove(setups[0]);
    }
};

} // namespace

TEST_F(RelativeProjectName, OpensByItsFullNameFromItsOwnFolderAndFromItsParent) {
    SavedProjectWithItsOwnFiles();
    const std::string full = m_t / "work/P.vrk";
    const struct {
        const char* folder;
        const char* typed;
    } starts[] = {
        {"work", "P.vrk"},
        {"work", "./P.vrk"},
        {"", "work/P.vrk"},
        {"work/source", "../P.vrk"},
    };
    for (const auto& start : starts) {
        SCOPED_TRACE(std::string(start.typed) + " from \"" + start.folder + "\"");
        WorkingFolder here(m_t / start.folder);
        StartWith(start.typed);
        EXPECT_EQ(Doc().GetPathName(), full);
        EXPECT_EQ(Doc().ExpandDesignTimePath("#PROJECTFILEDIR#"), m_t / "work");
        EXPECT_EQ(GetProfileString("Recent File List", "File1"), full) << "the recent list keeps the full name";
        if (std::string(start.folder) == "work") {
            EXPECT_TRUE(Frame().grab().save(ScreenshotFolder() + "/journey-relative-project-opened.png"));
        }
        m_program.reset();
    }
}

// A project in the recent list opens from any folder, though it was first opened by a name
// relative to another.
TEST_F(RelativeProjectName, TheRecentListOpensItFromAnotherFolder) {
    SavedProjectWithItsOwnFiles();
    {
        WorkingFolder here(m_t / "work");
        StartWith("P.vrk");
        m_program.reset();
    }
    WorkingFolder elsewhere(m_t.MakeFolder("elsewhere"));
    StartProgram();
    Doc().OnNewDocument();
    m_program->App().OnOpenRecentFile(0);
    EXPECT_TRUE(m_prompt->Messages().empty()) << "no \"Failed to find project file\"";
    EXPECT_EQ(Doc().GetPathName(), m_t / "work/P.vrk");
    EXPECT_EQ(GetProfileString("Recent File List", "File1"), m_t / "work/P.vrk") << "the entry stays";
}

// A failed build says so in the status bar; the Output pane says why.
TEST_F(RelativeProjectName, AFailedBuildSaysSoInTheStatusBar) {
    SavedProjectWithItsOwnFiles();
    fs::remove(m_t / "work/source/b.txt");
    StartWith(m_t / "work/P.vrk");
    const std::string output = BuildFromTheWindow();
    EXPECT_EQ(output.find("Build completed successfully"), std::string::npos) << output;
    const std::string message = Frame().statusBar()->currentMessage().toStdString();
    EXPECT_EQ(message.rfind("Build failed with error ", 0), 0u) << message;
}

// Opened by a relative name from its own folder or from its parent, the project builds from the
// window, both with the Output pane and through the publish wizard, and its setup reads back
// with the project's two files whole; the same from a folder whose name holds an accent.
TEST_F(RelativeProjectName, BuildsFromTheWindowFromItsOwnFolderAndFromItsParent) {
    SavedProjectWithItsOwnFiles();
    SavedProjectWithItsOwnFiles("proj_\xE9");
    const struct {
        const char* folder; // in program text
        const char* typed;
    } starts[] = {{"work", "P.vrk"}, {"", "work/P.vrk"}, {"proj_\xE9", "P.vrk"}};
    const struct {
        const char* route;
        std::string (RelativeProjectName::*build)();
    } routes[] = {
        {"Publish > Build with the Output pane", &RelativeProjectName::BuildFromTheWindow},
        {"Publish > Build through the publish wizard", &RelativeProjectName::BuildThroughTheWizard},
    };
    for (const auto& start : starts)
        for (const auto& route : routes) {
            SCOPED_TRACE(std::string(route.route) + ", " + start.typed + " from \"" + start.folder + "\"");
            WorkingFolder here(m_t / TextToUtf8(start.folder));
            StartWith(start.typed);
            EXPECT_EQ(Doc().GetPathName(), m_t / ((*start.folder ? std::string(start.folder) : std::string("work")) + "/P.vrk"));
            const std::string output = (this->*route.build)();
            EXPECT_NE(output.find("Build completed successfully"), std::string::npos) << output;
            ExpectTheOneSetupReadsBack();
        }
}

// Opened by its relative name from folders whose names hold a space, letters of code page 1252
// above 127 and an ampersand, the project builds with F7 and its setup reads back whole.
TEST_F(RelativeProjectName, BuildsWithF7FromFoldersOfEveryNameTheTextHolds) {
    for (const char* folder : {"a b", "Donn\xE9" "es \xFC \xDF \x80", "a & b"}) {
        SCOPED_TRACE(folder);
        SavedProjectWithItsOwnFiles(folder);
        WorkingFolder here(m_t / TextToUtf8(folder));
        StartWith("P.vrk");
        EXPECT_EQ(Doc().ExpandDesignTimePath("#PROJECTFILEDIR#"), m_t / folder);
        ASSERT_EQ(Frame().Command(CMainFrame::ID_PUBLISH_BUILD)->shortcut(), QKeySequence(Qt::Key_F7));
        const std::string output = BuildFromTheWindow();
        EXPECT_NE(output.find("Build completed successfully"), std::string::npos) << output;
        ExpectTheOneSetupReadsBack();
    }
}
