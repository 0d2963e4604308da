/*
 * Runs the main window over a document and checks its toolbars, panes, status texts, build
 * commands, auto-save timer, start-up choices and filter combo. The fixture makes the frame on the
 * first call of Frame(), so a test can set preferences before the window exists. Builds use a
 * factory whose builder copies its steps and log into m_build as it is destroyed, because the test
 * looks only after the build command has returned. Prompts take their answers from a queue and are
 * kept for checking, while modal dialogs are handled by callbacks registered before the command
 * that opens them.
 */
#include "builder/config/BuildConfig.h"
#include "builder/tests/RecordingBuilder.h"
#include "builder/ui/BuildConfigSelectorCombo.h"
#include "builder/ui/PublishWizard.h"
#include "builder/ui/SelectBuildConfiguration.h"
#include "builder/ui/SetupBuilderGUI.h"
#include "builder/VRK7BuildSettings.h"
#include "cmake/TestPaths.h"
#include "common/ui/HistoryEdit.h"
#include "model/document/DesignDoc.h"
#include "platform/AppProfile.h"
#include "platform/HostText.h"
#include "platform/PrivateProfile.h"
#include "platform/qt/ModalDriver.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/MainTabbedView.h"
#include "shell/ui/StartupDialog.h"
#include "testsupport/InstalledService.h"
#include "testsupport/TestRoots.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QProgressBar>
#include <QStatusBar>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

using RecordedGUI = CRecordedSteps<CSetupBuilderGUI>;

// What a build left behind when its builder is destroyed at the end of the command.
struct BuildRecord {
    // Tells a builder that ran no step from one that was never constructed; steps is empty in both
    // cases.
    bool made = false;
    std::vector<std::string> steps;
    std::string logText;
    std::string config; // the configuration built
    bool Ran(const std::string& step) const { return std::find(steps.begin(), steps.end(), step) != steps.end(); }
};

class KeptGUI : public RecordedGUI {
public:
    KeptGUI(bool live, CDesignDoc* document, CHistoryEdit* output, BuildRecord& record)
        : RecordedGUI(live, document, output), m_record(record) {
        // Clears what an earlier builder left, so the results of two builds never mix in one
        // record.
        m_record = BuildRecord();
        m_record.made = true;
    }
    // The base class is still whole while this body runs, so its steps and log can be copied here
    // for the last time.
    ~KeptGUI() override {
        m_record.steps = m_steps;
        m_record.logText = GetLogText();
    }
    int LocateBuildConfiguration() override {
        // The name is noted before the base class does its work. Missing settings or a missing
        // configuration give an empty name instead of a null access.
        const CVRK7BuildSettings* settings = GetBuildSettings();
        m_record.config = settings && settings->m_pBuildConfig ? settings->m_pBuildConfig->Name : "";
        return RecordedGUI::LocateBuildConfiguration();
    }

private:
    // Refers to the fixture's record, which must outlive every builder that the factory makes.
    BuildRecord& m_record;
};

class MainFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy(std::string(VRK_SOURCE_DIR) + "/data", m_t.MakeFolder("bin"), fs::copy_options::recursive);
        m_doc = std::make_unique<CDesignDoc>(&m_run);
        m_doc->InstallPreferenceSources();
        m_doc->OnNewDocument();
        // Only the configurations that a test adds.
        m_doc->m_BuildConfigMgr.GetConfigs().RemoveAll();
        // With these three off, a build opens no folder, asks for no confirmation and does not go
        // through the wizard. A test switches on the one it examines.
        m_doc->m_Preferences.OpenFolderAfterBuild = 0;
        m_doc->m_Preferences.BuildConfirm = 0;
        m_doc->m_Preferences.BuildWithWizard = 0;
    }
    void TearDown() override {
        // The frame was constructed on the document, so it has to go first. Doing this here rather
        // than leaving it to the members' destructors also keeps m_build alive until both are
        // gone.
        m_frame.reset();
        m_doc.reset();
    }

    CMainFrame& Frame() {
        // After m_frame is reset, the next call makes a new window over the same document. Restart
        // relies on this.
        if (!m_frame)
            m_frame = std::make_unique<CMainFrame>(*m_doc);
        return *m_frame;
    }
    // Closes the frame as the window system would; true when it closed.
    bool Close() {
        // A new close event counts as accepted, so false means that the frame refused it. The
        // event goes to m_frame directly, so Frame() must have been called before.
        QCloseEvent event;
        QApplication::sendEvent(m_frame.get(), &event);
        return event.isAccepted();
    }
    void Restart() {
        // A failed ASSERT leaves only this helper, not the calling test, which would then go on
        // with the old frame.
        ASSERT_TRUE(Close());
        m_frame.reset();
        Frame().RestoreWindowState();
    }
    QTreeWidgetItem* Group(const QString& caption) {
        const auto items = Frame().TaskPanel()->findItems(caption, Qt::MatchExactly);
        // Null when no group has exactly this caption. Callers use the result without a check, so
        // a renamed group would crash the test instead of failing it.
        return items.isEmpty() ? nullptr : items.front();
    }
    // A configuration whose output folder is inside the test folder, and a recording builder.
    CBuildConfig& AddConfig(const std::string& name) {
        CBuildConfig* config = m_doc->m_BuildConfigMgr.AddBuildConfig(name);
        // The caller gets a reference to the configuration just added and may go on changing it,
        // as the tests do with its file name and segment mode.
        config->OutputFolder = m_t / "Output";
        return *config;
    }
    void UseRecordingBuilder(std::function<void(RecordedGUI&)> setUp = {}) {
        // The factory is kept by the frame and called once per builder, so setUp is captured by
        // copy. Anything that setUp itself captured by reference must still exist when a build
        // starts.
        Frame().SetBuilderFactory([this, setUp](bool live, CDesignDoc& document, CHistoryEdit* output) {
            auto builder = std::make_unique<KeptGUI>(live, &document, output, m_build);
            if (setUp)
                setUp(*builder);
            return std::unique_ptr<CSetupBuilderBase>(std::move(builder));
        });
    }
    std::string OutputText() { return Frame().OutputEdit()->GetText(); }
    bool Saw(const std::string& text) const {
        // Looks through all messages since the fixture was made and wants the whole text to match,
        // so a message from an earlier build in the same test counts too.
        for (const auto& message : m_prompt.Messages())
            if (message.text == text)
                return true;
        return false;
    }

    CTestRoots m_t;
    CTestPrompt m_prompt;
    // The order of these members matters: the document takes the address of m_run and the frame
    // takes the document, so each is declared after what it uses and destroyed before it.
    CDesignRunState m_run;
    std::unique_ptr<CDesignDoc> m_doc;
    std::unique_ptr<CMainFrame> m_frame;
    BuildRecord m_build;
};

} // namespace

TEST_F(MainFrameTest, AFirstStartShowsStandardAndFiltersTheTasksAtTheLeftAndNoOutput) {
    Frame().RestoreWindowState();
    for (const char* title : {"Standard", "File", "Edit", "Project", "Resources", "Uninstall", "Publish", "Tools",
                              "Help", "Filters"}) {
        ASSERT_NE(Frame().ToolBar(title), nullptr) << title;
        // Of the ten toolbars only these two may be visible; the other eight must be available on
        // request but hidden.
        const bool shown = std::string(title) == "Standard" || std::string(title) == "Filters";
        EXPECT_EQ(Frame().ToolBar(title)->isVisible(), shown) << title;
    }
    // Filters sits on the same row, right of Standard.
    EXPECT_EQ(Frame().ToolBar("Filters")->y(), Frame().ToolBar("Standard")->y());
    EXPECT_GT(Frame().ToolBar("Filters")->x(), Frame().ToolBar("Standard")->x());

    EXPECT_TRUE(Frame().TasksPane()->isVisible());
    EXPECT_EQ(Frame().dockWidgetArea(Frame().TasksPane()), Qt::LeftDockWidgetArea);
    EXPECT_EQ(Frame().TasksPane()->width(), 200);
    // An ASSERT, because the loop below reads six items by index and would use a null item if
    // there were fewer.
    ASSERT_EQ(Frame().TaskPanel()->topLevelItemCount(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(Frame().TaskPanel()->topLevelItem(i)->isExpanded()) << i;
    EXPECT_FALSE(Frame().OutputPane()->isVisible());
    EXPECT_EQ(Frame().dockWidgetArea(Frame().OutputPane()), Qt::BottomDockWidgetArea);
    EXPECT_EQ(Frame().SelectionPane()->width(), 130);
    EXPECT_EQ(Frame().ItemsPane()->width(), 100);
    EXPECT_EQ(Frame().TabbedView()->tabText(0), "Archive");
    EXPECT_EQ(Frame().TabbedView()->tabText(1), "External");
    EXPECT_EQ(Frame().TabbedView()->currentIndex(), 0);
}

TEST_F(MainFrameTest, GroupsToolbarsAndPanesComeBackAsTheyWereClosed) {
    Frame().RestoreWindowState();
    // One group, one toolbar and one pane are changed from their first-start state. The untouched
    // Files group and Edit toolbar show afterwards that restoring does not simply switch
    // everything.
    Group("Resources")->setExpanded(false);
    Frame().ToolBar("Publish")->show();
    Frame().OutputPane()->show();
    Restart();
    EXPECT_FALSE(Group("Resources")->isExpanded());
    EXPECT_TRUE(Group("Files")->isExpanded());
    EXPECT_TRUE(Frame().ToolBar("Publish")->isVisible());
    EXPECT_FALSE(Frame().ToolBar("Edit")->isVisible());
    EXPECT_TRUE(Frame().OutputPane()->isVisible());
    // The default of -1 appears when nothing is stored, so a 0 or 1 proves that the entry was
    // written on closing.
    EXPECT_EQ(GetProfileInt("TaskPanelStates", "Group40034", -1), 0);
    EXPECT_EQ(GetProfileInt("TaskPanelStates", "Group40011", -1), 1);
}

// A toolbar made after start keeps its place across restarts even while hidden, and a layout
// saved when every toolbar was made at start (it does not list them) still places each one.
TEST_F(MainFrameTest, ToolbarsMadeOnDemandKeepTheirPlaceAcrossRestarts) {
    Frame().RestoreWindowState();
    Frame().ShowToolBar("Tools", true);
    // The toolbar is moved to the left edge and then hidden, so the saved layout must carry a
    // place for a toolbar that is not on screen.
    Frame().addToolBar(Qt::LeftToolBarArea, Frame().ToolBar("Tools"));
    Frame().ShowToolBar("Tools", false);
    Restart();
    // findChild sees only toolbars that already exist, so it shows which ones the restart made
    // without asking the frame for one.
    ASSERT_NE(Frame().findChild<QToolBar*>("Tools"), nullptr) << "made before its place is restored";
    EXPECT_FALSE(Frame().IsToolBarShown("Tools"));
    EXPECT_EQ(Frame().findChild<QToolBar*>("Edit"), nullptr);
    Frame().ShowToolBar("Tools", true);
    EXPECT_EQ(Frame().toolBarArea(Frame().ToolBar("Tools")), Qt::LeftToolBarArea);
    EXPECT_TRUE(Frame().ToolBar("Tools")->isVisible());

    ASSERT_TRUE(Close());
    m_frame.reset();
    // A null value deletes the key, as in the Windows function of the same name. It happens while
    // no frame exists, so the next one starts from a layout without the list.
    ASSERT_TRUE(vrk::WritePrivateProfileString("CommandBars", "Toolbars", nullptr, GetAppProfileFile()));
    Frame().RestoreWindowState();
    EXPECT_EQ(Frame().findChildren<QToolBar*>().size(), 10);
    EXPECT_EQ(Frame().toolBarArea(Frame().ToolBar("Tools")), Qt::LeftToolBarArea);
    EXPECT_TRUE(Frame().ToolBar("Tools")->isVisible());
    EXPECT_FALSE(Frame().ToolBar("Edit")->isVisible());
}

TEST(MainFrameStatus, PaneTexts) {
    // Sizes below 1024 are given in bytes with a thousands separator, then in whole KB, and from
    // 1048576 in MB with two decimals. 1048575 is one byte short of a megabyte, so it is still
    // shown in KB and rounds up to 1024.
    struct Case {
        double count, size;
        const char* text;
    } cases[] = {
        {3, 2048, "3 selected (2 KB)"},
        {1, 2097152, "1 selected (2.00 MB)"},
        {1, 1000, "1 selected (1,000 bytes)"},
        {0, 0, "0 selected (0 bytes)"},
        {2, 1023, "2 selected (1,023 bytes)"},
        {2, 1048575, "2 selected (1024 KB)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CMainFrame::SelectionPaneText(c.count, c.size), c.text);
    EXPECT_EQ(CMainFrame::ItemsPaneText(12, false), "12 items");
    EXPECT_EQ(CMainFrame::ItemsPaneText(12, true), "12 items (Filtered)");
}

TEST_F(MainFrameTest, F7BuildsIntoTheOutputPane) {
    AddConfig("Default");
    UseRecordingBuilder();
    Frame().RestoreWindowState();
    QApplication::setActiveWindow(&Frame());
    // Planted so that its absence afterwards proves that a build clears the pane before writing.
    Frame().OutputEdit()->setPlainText("an earlier build");
    Frame().Command(CMainFrame::ID_PUBLISH_BUILD)->trigger();
    ASSERT_TRUE(m_build.made);
    EXPECT_TRUE(Frame().OutputPane()->isVisible());
    EXPECT_TRUE(Frame().OutputEdit()->isReadOnly());
    const std::string text = OutputText();
    EXPECT_EQ(text.find("an earlier build"), std::string::npos);
    EXPECT_NE(text.find("Build started"), std::string::npos);
    EXPECT_NE(text.find("Build completed successfully - 0 errors, 0 warnings"), std::string::npos);
    EXPECT_EQ(m_doc->m_nBuildRunning, 0);
    // The build above was started through the action, not the keyboard, so the key needs a check
    // of its own.
    EXPECT_EQ(Frame().Command(CMainFrame::ID_PUBLISH_BUILD)->shortcut(), QKeySequence(Qt::Key_F7));
}

// While the files compress the status bar names the step and its bar moves with each file;
// the Output pane has the log so far; once the build ends both leave the status bar.
TEST_F(MainFrameTest, TheStatusBarShowsTheBuildsProgressWhileItRuns) {
    AddConfig("Default");
    m_doc->m_Preferences.ReportStatusDuringBuild = 1;
    std::string step, logSoFar;
    // Neither starting value can come from the bar as it is set up below, so a step that never ran
    // would be noticed.
    int value = -1, maximum = -1;
    UseRecordingBuilder([&](RecordedGUI& builder) {
        builder.ShowProgressIn(Frame().statusBar());
        // The values are read inside a build step because the progress bar is gone once the build
        // ends. Two of four steps are taken here, hence the expected value of 2 and maximum of 4.
        // Returning 0 lets the build continue.
        builder.m_actions["BuildSetupExecutable"] = [&] {
            builder.BeginProgress(4);
            builder.OutputLine("Compressing files...");
            builder.StepProgress();
            builder.StepProgress();
            // Lets waiting updates reach the widgets before they are read and the window is
            // captured.
            QApplication::processEvents();
            step = Frame().statusBar()->currentMessage().toStdString();
            value = builder.ProgressBar()->value();
            maximum = builder.ProgressBar()->maximum();
            logSoFar = OutputText();
            const QString folder =
                QDir(QCoreApplication::applicationDirPath() + "/../test-screenshots").absolutePath();
            QDir().mkpath(folder);
            EXPECT_TRUE(Frame().grab().save(folder + "/build-progress.png"));
            return 0;
        };
    });
    Frame().RestoreWindowState();
    Frame().resize(900, 560);
    Frame().Command(CMainFrame::ID_PUBLISH_BUILD)->trigger();
    ASSERT_TRUE(m_build.made);
    EXPECT_EQ(step, "Compressing files...");
    EXPECT_EQ(value, 2);
    EXPECT_EQ(maximum, 4);
    EXPECT_NE(logSoFar.find("Compressing files..."), std::string::npos) << "the log streams as it comes";
    EXPECT_EQ(Frame().statusBar()->findChild<QProgressBar*>("BuildProgress"), nullptr);
    EXPECT_EQ(Frame().statusBar()->currentMessage(), "Ready") << "the message pane is never left blank";
}

TEST_F(MainFrameTest, ClosingIsRefusedWhileBuildingAndStopBuildCancels) {
    AddConfig("Default");
    UseRecordingBuilder();
    // Starts as true, so the test also fails if the timer never fires during the build.
    bool closed = true;
    // Both arrive while the build pumps the window's events, as the user's clicks would.
    QTimer::singleShot(0, [&] {
        closed = Close();
        // Queued only after the attempt to close, so that this Yes is left for the question about
        // aborting.
        m_prompt.QueueAnswer(IDYES);
        Frame().Command(CMainFrame::ID_PUBLISH_STOPBUILD)->trigger();
    });
    Frame().OnBuild();
    EXPECT_FALSE(closed);
    EXPECT_TRUE(Saw("You cannot exit while your setup is being generated.\nSelect Publish | Stop Build to stop the "
                    "build first."));
    EXPECT_TRUE(Saw("Are you sure that you want to abort the build?"));
    EXPECT_NE(OutputText().find("Build cancelled by user"), std::string::npos);
    EXPECT_FALSE(m_build.Ran("BuildSetupExecutable"));
    EXPECT_EQ(m_doc->m_nBuildRunning, 0);
    // The same request that was refused during the build must succeed now that no build is
    // running.
    EXPECT_TRUE(Close());
}

TEST_F(MainFrameTest, WithoutLiveOutputThePaneGetsTheWholeLogAtTheEnd) {
    AddConfig("Default");
    m_doc->m_Preferences.ReportStatusDuringBuild = 0;
    // Distinguishes a step that never ran from one that found the pane empty, which is the
    // expected result.
    std::string during = "unset";
    UseRecordingBuilder([&](RecordedGUI& builder) {
        builder.m_actions["ValidateProject"] = [&] {
            during = OutputText();
            return 0;
        };
    });
    Frame().OnBuild();
    EXPECT_EQ(during, "");
    // The right side is the log that KeptGUI saved in its destructor, so the pane must hold it
    // complete and unaltered.
    EXPECT_EQ(OutputText(), m_build.logText);
    EXPECT_NE(OutputText().find("Build completed successfully"), std::string::npos);
}

TEST_F(MainFrameTest, ABuildThatDoesNotStartLeavesNothingBuilt) {
    struct Case {
        const char* what;
        bool confirm;
        int answer;
        bool config;
        const char* message;
    } cases[] = {
        {"confirmation declined", true, IDNO, true, "Are you sure you want to start the build process?"},
        {"no configuration", false, 0, false, "Invalid project - no build configurations"},
    };
    for (const Case& c : cases) {
        // Removes the configuration of the previous case, so that the second case really has none.
        m_doc->m_BuildConfigMgr.GetConfigs().RemoveAll();
        if (c.config)
            AddConfig("Default");
        m_doc->m_Preferences.BuildConfirm = c.confirm;
        m_doc->m_Preferences.ReportStatusDuringBuild = 0;
        // An answer of 0 means that the case expects no question, so nothing is left in the queue.
        if (c.answer)
            m_prompt.QueueAnswer(c.answer);
        UseRecordingBuilder();
        Frame().OnBuild();
        EXPECT_TRUE(Saw(c.message)) << c.what;
        EXPECT_TRUE(m_build.steps.empty()) << c.what;
        EXPECT_EQ(OutputText(), "") << c.what;
        EXPECT_EQ(m_doc->m_nBuildRunning, 0) << c.what;
    }
}

// With several configurations the user chooses one, which the next build offers first; the
// BuildWithWizard preference sends the build through the publish wizard instead.
TEST_F(MainFrameTest, TheBuildAsksWhichConfigurationAndMayGoThroughThePublishWizard) {
    AddConfig("Alpha").Filename = "alpha_setup.exe";
    AddConfig("Beta").Filename = "beta_setup.exe";
    UseRecordingBuilder();
    auto choose = [](const char* name, std::function<void()> next = {}) {
        // Only registers what to do with the next modal window, so choose must be called before
        // OnBuild, which blocks while the selector is open. A null name cancels the selector.
        WhenModalShown([name, next](QWidget* w) {
            auto* dialog = qobject_cast<CSelectBuildConfiguration*>(w);
            ASSERT_TRUE(dialog);
            if (!name)
                return static_cast<QDialog*>(dialog)->reject();
            dialog->Selector()->setCurrentIndex(dialog->Selector()->findText(name));
            // Runs while the selector is still open, which is the last chance to register a
            // handler for the window that follows once it is accepted.
            if (next)
                next();
            static_cast<QDialog*>(dialog)->accept();
        });
    };
    choose("Beta");
    Frame().OnBuild();
    EXPECT_EQ(m_build.config, "Beta");
    EXPECT_EQ(m_doc->m_strActiveBuildConfig, "Beta");

    // Reset by hand because a build cancelled this early may construct no builder, and the results
    // for Beta would then remain.
    m_build = BuildRecord();
    choose(nullptr);
    Frame().OnBuild();
    EXPECT_TRUE(m_build.steps.empty());
    EXPECT_EQ(m_doc->m_nBuildRunning, 0);

    m_build = BuildRecord();
    m_doc->m_Preferences.BuildWithWizard = 1;
    int buildingWhileOpen = -1;
    std::string wizardConfig;
    // The handlers are nested: the outer one picks Alpha in the selector and, before accepting it,
    // registers the inner one for the wizard.
    choose("Alpha", [&] {
        WhenModalShown([&](QWidget* w) {
            auto* wizard = qobject_cast<CPublishWizard*>(w);
            ASSERT_TRUE(wizard);
            buildingWhileOpen = m_doc->m_nBuildRunning;
            // QWizard prepares a page when it is reached, so the file name is read only after
            // moving on.
            wizard->next();
            wizardConfig = wizard->OutputPage()->FileEdit()->text().toStdString();
            wizard->reject();
        });
    });
    Frame().OnBuild();
    EXPECT_EQ(buildingWhileOpen, 1);
    EXPECT_EQ(wizardConfig, "alpha_setup.exe");
    // The choice made in the selector is kept although the wizard itself was cancelled.
    EXPECT_EQ(m_doc->m_strActiveBuildConfig, "Alpha");
    EXPECT_EQ(m_doc->m_nBuildRunning, 0);
    EXPECT_FALSE(m_build.made) << "the wizard builds with its own front end";
    EXPECT_FALSE(m_doc->IsModified());
}

// The output folder is program text: a setup under "Projets été/" is found and asked about too.
TEST_F(MainFrameTest, AnExistingOutputFileIsReplacedOnlyWhenTheUserAgrees) {
    CBuildConfig& config = AddConfig("Default");
    UseRecordingBuilder();
    for (const std::string folder : {"Output", "Projets \xE9t\xE9"}) {
        // The folder is entered with a trailing backslash, while the path expected in the question
        // is built with a forward slash.
        config.OutputFolder = m_t / (folder + "\\");
        const std::string setup = m_t / (folder + "/setup.exe");
        // The same file under two spellings: setup is the program's own text, in which the
        // accented letter is the single byte E9, and hostSetup is the UTF-8 path that the file
        // system calls need.
        const std::string hostSetup = m_t / (TextToUtf8(folder) + "/setup.exe");
        fs::create_directories(m_t / TextToUtf8(folder));
        std::ofstream(hostSetup) << "old";
        // Keeps the steps of the previous folder's build from being taken for steps of the one
        // refused below.
        m_build.steps.clear();

        m_prompt.QueueAnswer(IDNO);
        Frame().OnBuild();
        EXPECT_TRUE(m_build.steps.empty()) << folder;
        EXPECT_TRUE(fs::exists(hostSetup)) << folder;
        ASSERT_FALSE(m_prompt.Messages().empty());
        EXPECT_EQ(m_prompt.Messages().back().caption, "Output File Exists") << folder;
        EXPECT_NE(m_prompt.Messages().back().text.find("\r\n" + setup + "\r\n"), std::string::npos) << folder;

        // Yes lets the build go on; the build replaces the setup only when the new one is
        // whole, so the question itself removes nothing.
        m_prompt.QueueAnswer(IDYES);
        Frame().OnBuild();
        EXPECT_TRUE(fs::exists(hostSetup)) << folder;
        EXPECT_FALSE(m_build.steps.empty()) << folder;
    }
}

TEST_F(MainFrameTest, AProjectOf2GBBuiltToOneFileAsksFirst) {
    CBuildConfig& config = AddConfig("Default");
    // The two sizes add up to 0x7FFFFFFF, or 2147483647 bytes, one short of 2 GB. The external
    // file of one byte added later reaches the limit exactly, which shows that external files
    // count and that the limit itself already triggers the question.
    for (uint64_t size : {0x40000000ull, 0x3FFFFFFFull}) {
        auto* file = new CSetupFileData;
        file->Size = size;
        m_doc->m_ArchiveFiles.AddTail(file);
    }
    UseRecordingBuilder();
    const std::string warning = "Your project size is greater then 2GB.";
    size_t from = 0;
    const auto warned = [&] {
        // Starts at from, which is captured by reference, so moving it forward makes the check
        // ignore older messages. Searching backwards from position 0 tests whether the message
        // begins with the warning.
        for (size_t i = from; i < m_prompt.Messages().size(); ++i)
            if (m_prompt.Messages()[i].text.rfind(warning, 0) == 0)
                return true;
        return false;
    };
    Frame().OnBuild(); // one byte short
    EXPECT_FALSE(warned());

    auto* external = new CSetupFileData;
    external->Size = 1;
    m_doc->m_ExternalFiles.AddTail(external);
    m_prompt.QueueAnswer(IDNO);
    Frame().OnBuild();
    EXPECT_TRUE(warned());
    EXPECT_TRUE(m_build.steps.empty());

    // Skips the warning of the build just refused. The project is still as large, but a segmented
    // setup is not a single file, so no question may follow.
    from = m_prompt.Messages().size();
    config.SegmentSizeMode = CBuildConfig::SEGMENTS_SMALLEST;
    Frame().OnBuild();
    EXPECT_FALSE(warned());
    EXPECT_FALSE(m_build.steps.empty());
}

TEST_F(MainFrameTest, AutoSaveTimer) {
    EXPECT_EQ(Frame().SetAutoSaveTimer(0), 0);
    EXPECT_FALSE(Frame().IsAutoSaveRunning());
    EXPECT_NE(Frame().SetAutoSaveTimer(5), 0);
    EXPECT_TRUE(Frame().IsAutoSaveRunning());
    // The timer is running at this point, so the negative interval is shown to stop it. Zero and
    // negative intervals are handed back as the result.
    EXPECT_EQ(Frame().SetAutoSaveTimer(-1), -1);
    EXPECT_FALSE(Frame().IsAutoSaveRunning());
}

TEST_F(MainFrameTest, StartUpMessage) {
    m_doc->m_Preferences.AutoSaveEnabled = 1;
    m_doc->m_Preferences.AutoSaveInterval = 5;
    int dialogs = 0;
    // Takes the place of the start-up dialog, so nothing opens and the calls can be counted.
    Frame().m_runStartupDialog = [&](CStartupDialog&) {
        ++dialogs;
        return int(IDCANCEL);
    };

    // A project from the command line: only the flag is cleared.
    Frame().SetCommandLine(false, true);
    // This call uses up the command-line flag: it shows no dialog and leaves auto-save off
    // although the preferences enable it. The identical call below then takes the normal path and
    // does both.
    Frame().OnStartup(0);
    EXPECT_FALSE(Frame().IsAutoSaveRunning());
    EXPECT_EQ(dialogs, 0);

    // Then the start-up dialog; cancelling it changes nothing.
    WriteProfileInt("Value", "StartOption", 1);
    Frame().OnStartup(0);
    EXPECT_TRUE(Frame().IsAutoSaveRunning());
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(GetProfileInt("Value", "StartOption", -1), 1);

    // File > New Project shows it even when the most recent project is the start-up choice,
    // starting on New and leaving the stored choice alone.
    m_doc->m_Preferences.StartupOption = 1;
    std::string opened;
    // Records the path instead of opening a project, so the file named further down need not
    // exist.
    Frame().m_openProject = [&](const std::string& path) { opened = path; };
    int option = -1;
    Frame().m_runStartupDialog = [&](CStartupDialog& dialog) {
        option = dialog.GetOption();
        return int(IDCANCEL);
    };
    Frame().OnStartup(1);
    EXPECT_EQ(option, CStartupDialog::newProject);
    EXPECT_EQ(opened, "");

    // With StartupOption still 1 and a recent file now stored, an ordinary start goes straight to
    // that project.
    WriteProfileString("Recent File List", "File1", "/projects/last.vrk");
    Frame().OnStartup(0);
    EXPECT_EQ(opened, "/projects/last.vrk");
}

TEST_F(MainFrameTest, TheFiltersComboSelectsTheCurrentFilterWhileFilteringIsOn) {
    auto& filters = m_doc->m_Filters.GetFilters();
    for (const char* name : {"All", "Images", "Scripts"}) {
        auto* filter = new CVRKFilesFilter;
        filter->m_strName = name;
        filters.AddTail(filter);
    }
    m_doc->m_nFilterOn = 1;
    m_doc->m_strCurrentFilter = "Images";
    Frame().FillFiltersCombo();
    // The combo holds the filters and no extra entry. That filtering is off is shown by index -1
    // and the placeholder.
    EXPECT_EQ(Frame().FiltersCombo()->count(), int(filters.GetCount()));
    EXPECT_EQ(Frame().FiltersCombo()->currentText(), "Images");
    m_doc->m_strCurrentFilter = "scripts";
    Frame().FillFiltersCombo();
    EXPECT_EQ(Frame().FiltersCombo()->currentText(), "Scripts") << "names compare without regard to case";
    m_doc->m_nFilterOn = 0;
    Frame().FillFiltersCombo();
    EXPECT_EQ(Frame().FiltersCombo()->currentIndex(), -1);
    EXPECT_EQ(Frame().FiltersCombo()->placeholderText(), "No filter");
    m_doc->m_nFilterOn = 1;
    // Choosing an entry makes it the current filter; the empty text changes nothing.
    emit Frame().FiltersCombo()->activated(Frame().FiltersCombo()->findText("Scripts"));
    // The document held "scripts" before, so the capital letter proves that the name came from the
    // chosen entry.
    EXPECT_EQ(m_doc->m_strCurrentFilter, "Scripts");
    Frame().FiltersCombo()->addItem("");
    // Qt sends activated only for a choice made by the user, so the test emits it itself; setting
    // the index from code would not reach the handler.
    emit Frame().FiltersCombo()->activated(Frame().FiltersCombo()->count() - 1);
    EXPECT_EQ(m_doc->m_strCurrentFilter, "Scripts");
}
