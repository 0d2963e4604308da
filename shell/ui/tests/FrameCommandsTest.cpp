/*
 * Checks how the main frame enables, checks and carries out its commands. The FrameRules tests
 * need no application: they feed hand-made states to the rule functions and compare the command,
 * toolbar and task tables with each other. The FrameCommandsTest tests start a whole CDesignApp on
 * a temporary copy of the data folder, with recorded sheets in place of real dialogs and a test
 * prompt that collects messages. State set directly on the document reaches the actions through
 * UpdateCommands, so a test refreshes them before it looks at them.
 */
#include "cmake/TestPaths.h"
#include "model/document/DesignDoc.h"
#include "platform/AppProfile.h"
#include "shell/ui/DesignApp.h"
#include "shell/ui/FrameCommands.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/StartupDialog.h"
#include "testsupport/InstalledService.h"
#include "testsupport/TestRoots.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QMenu>
#include <QTreeWidget>
#include <QUrl>
#include <filesystem>
#include <set>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Records every sheet it is asked for; OK or Cancel as told, and the page it "closed at".
class RecordedSheets : public CProjectSheets {
public:
    // Claims every sheet at every page, so no command stays disabled for want of its sheet.
    bool Provides(Sheet, int) const override { return true; }
    bool Show(Sheet sheet, int& page, CDesignDoc&, QWidget*) override {
        // Recorded before the page is overwritten, so the list holds the page the frame asked for
        // and not the one the sheet closed at.
        shown.emplace_back(sheet, page);
        if (closeAtPage >= 0)
            page = closeAtPage;
        return accept;
    }
    std::vector<std::pair<Sheet, int>> shown;
    bool accept = true;
    // A negative value leaves the caller's page as it was. Zero could not serve as this mark
    // because it is a real page.
    int closeAtPage = -1;
};

class FrameCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The data has to be in place before InitInstance runs.
        fs::copy(std::string(VRK_SOURCE_DIR) + "/data", m_t.MakeFolder("bin"), fs::copy_options::recursive);
        ASSERT_TRUE(m_app.InitInstance());
        // Answers Cancel at once, so no start-up dialog waits for a user during a test.
        Frame().m_runStartupDialog = [](CStartupDialog&) { return int(IDCANCEL); };
        Frame().SetProjectSheets(&m_sheets);
    }
    CMainFrame& Frame() { return m_app.Frame(); }
    CDesignDoc& Doc() { return m_app.Doc(); }
    bool Enabled(int id) {
        // The action may still show the state from before the test's last change, so it is
        // refreshed before it is read.
        Frame().UpdateCommands();
        return Frame().Command(id)->isEnabled();
    }

    // The order of these members matters. The application comes last, so it is built after the
    // folders, the prompt and the sheets, and destroyed before them. The frame keeps using the
    // address of m_sheets given in SetUp, which must stay valid as long as the frame lives.
    CTestRoots m_t;
    CTestPrompt m_prompt;
    RecordedSheets m_sheets;
    CDesignApp m_app{CBuildSwitches()};
};

} // namespace

TEST(FrameRules, EachRuleFollowsTheStateItReadsAndNothingElse) {
    using R = CommandRule;
    const FrameState idle;
    FrameState building;
    building.building = true;
    FrameState noDocument;
    noDocument.hasDocument = false;
    FrameState busy; // everything a rule could ask for, and a build running
    busy.building = busy.modified = busy.recentFiles = busy.filterOn = busy.tasksShown = busy.outputShown = true;
    busy.undoStates = busy.redoStates = 5;
    FrameState ready = busy;
    ready.building = false;
    // One undo state is only the present one with nothing before it to go back to, so rule U must
    // refuse it although all else is ready.
    FrameState oneUndo = ready;
    oneUndo.undoStates = 1;
    FrameState importing = ready;
    importing.importing = true;

    struct Case {
        R rule;
        FrameState state;
        bool enabled;
        bool checked;
    };
    // Each row gives the rule, the state, and whether the command is then enabled and checked. The
    // two answers are independent: under rule F the busy state has the filter on and a build
    // running, so the command is checked yet disabled. An import turns off S and R but leaves U
    // on.
    const std::vector<Case> cases = {
        {R::E, idle, true, false},        {R::E, building, false, false},   {R::E, noDocument, false, false},
        {R::S, idle, false, false},       {R::S, ready, true, false},       {R::S, busy, false, false},
        {R::B, idle, false, false},       {R::B, building, true, false},    {R::B, noDocument, false, false},
        {R::U, oneUndo, false, false},    {R::U, ready, true, false},       {R::U, busy, false, false},
        {R::R, idle, false, false},       {R::R, ready, true, false},       {R::R, busy, false, false},
        {R::S, importing, false, false},  {R::R, importing, false, false},  {R::U, importing, true, false},
        {R::M, idle, false, false},       {R::M, ready, true, false},       {R::M, busy, false, false},
        {R::F, idle, true, false},        {R::F, ready, true, true},        {R::F, busy, false, true},
        {R::F, noDocument, false, false}, {R::T, busy, true, true},         {R::T, noDocument, true, false},
        {R::O, ready, true, true},        {R::O, idle, true, false},        {R::None, busy, true, false},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        // The number in a failure counts the rows' entries from 0, three to a line, so case 3 is
        // rule S with the idle state.
        EXPECT_EQ(IsRuleEnabled(cases[i].rule, cases[i].state), cases[i].enabled) << "case " << i;
        EXPECT_EQ(IsRuleChecked(cases[i].rule, cases[i].state), cases[i].checked) << "case " << i;
    }
}

TEST(FrameRules, TheTablesNameEveryCommandOnceAndEveryToolbarCommandIsInTheTable) {
    std::set<int> ids;
    for (const FrameCommand& command : FrameCommandTable())
        if (command.id != 0) {
            // Inserting an id a second time gives false, which is how a duplicate shows. Entries
            // with id 0 name no command and may repeat.
            EXPECT_TRUE(ids.insert(command.id).second) << command.id;
        }
    for (const FrameToolbar& bar : FrameToolbars())
        for (int id : bar.commands)
            EXPECT_TRUE(id == 0 || ids.count(id)) << bar.title << " " << id;
    std::set<int> items;
    for (const FrameTaskGroup& group : FrameTaskGroups())
        for (const FrameTask& task : group.items) {
            EXPECT_TRUE(items.insert(task.id).second) << task.id;
            // Comparing the two conditions as booleans demands exactly one of them: a task with
            // both a command and a sheet fails, and so does a task with neither.
            EXPECT_NE(task.command != 0, task.sheet != CProjectSheets::none) << task.id;
        }
}

TEST_F(FrameCommandsTest, EveryCommandHasAHandlerOrIsDisabledByItsRule) {
    Frame().UpdateCommands();
    for (const FrameCommand& command : FrameCommandTable()) {
        if (command.id == 0)
            continue;
        QAction* action = Frame().Command(command.id);
        ASSERT_NE(action, nullptr) << command.id;
        if (command.id == CMainFrame::ID_FILTER_COMBO)
            continue; // the combo box itself, with its own signal
        // A command without a handler passes only while its action is disabled, so the result
        // depends on the state just after start-up, refreshed above.
        EXPECT_TRUE(Frame().HasHandler(command.id) || !action->isEnabled()) << command.id << " " << command.text;
    }
    // Without sheets, their commands stay disabled.
    Frame().SetProjectSheets(nullptr);
    for (const FrameCommand& command : FrameCommandTable())
        if (command.sheet != CProjectSheets::none) {
            // UpdateCommands is not called here, so taking the sheets away must by itself bring
            // the actions up to date.
            EXPECT_FALSE(Frame().Command(command.id)->isEnabled()) << command.id;
        }
}

TEST_F(FrameCommandsTest, WhileBuildingRuleECommandsAreDisabledStopBuildIsEnabledAndTasksAreIgnored) {
    // Stands in for a running build; none is started. Setting it back to 0 below ends the
    // pretended build.
    Doc().m_nBuildRunning = 1;
    for (const FrameCommand& command : FrameCommandTable())
        if (command.id != 0 && command.rule == CommandRule::E) {
            EXPECT_FALSE(Enabled(command.id)) << command.id;
        }
    EXPECT_TRUE(Enabled(CMainFrame::ID_PUBLISH_STOPBUILD));
    // This call and the next go past the disabled actions, so each has to refuse on its own while
    // a build runs. The recorder would accept any sheet, so its empty list shows that neither
    // request got through.
    Frame().OnTaskPanelNotify(40017);
    EXPECT_FALSE(Frame().ShowSheet(CProjectSheets::packages, 0));
    EXPECT_TRUE(m_sheets.shown.empty());

    Doc().m_nBuildRunning = 0;
    EXPECT_TRUE(Enabled(CMainFrame::ID_PUBLISH_BUILD));
    EXPECT_FALSE(Enabled(CMainFrame::ID_PUBLISH_STOPBUILD));
}

TEST_F(FrameCommandsTest, UndoNeedsTwoStatesAndSaveAModifiedProject) {
    // The project as started is itself the first state, so the count is 1 and not 0.
    ASSERT_EQ(Doc().GetUndoCount(), 1u);
    EXPECT_FALSE(Enabled(CMainFrame::ID_EDIT_UNDO));
    EXPECT_FALSE(Enabled(57603));
    const std::string before = Doc().m_UninstallData.RegKeyName;
    Doc().m_UninstallData.RegKeyName = "Changed";
    // Saved after the change, so the second state holds "Changed" and undo returns to the first.
    // Saving before the change would store the old name twice, and undo would have nothing to
    // show.
    Doc().SaveUndoState();
    // Save follows the modified flag and undo the number of states, so the test sets up both.
    Doc().SetModifiedFlag();
    EXPECT_TRUE(Enabled(CMainFrame::ID_EDIT_UNDO));
    EXPECT_TRUE(Enabled(57603));
    Frame().Command(CMainFrame::ID_EDIT_UNDO)->trigger();
    EXPECT_EQ(Doc().m_UninstallData.RegKeyName, before);
    // Undo leaves one state to stand on, so it is disabled again while the state just left can be
    // redone.
    EXPECT_FALSE(Enabled(CMainFrame::ID_EDIT_UNDO));
    EXPECT_TRUE(Enabled(CMainFrame::ID_EDIT_REDO));
}

TEST_F(FrameCommandsTest, MenusAndTasksOpenTheirSheetAtTheirPage) {
    struct Case {
        int command; // a menu command, or 0 for a Tasks item
        int item;
        CProjectSheets::Sheet sheet;
        int page;
    };
    using S = CProjectSheets;
    // The first three rows open the same sheet at pages 2, 5 and 0 in turn, so a page carried over
    // from the row before would be noticed. In a row such as 0, 111 the command is 0, so item 111
    // goes to the task panel's handler and must open the actions sheet at page 2.
    const std::vector<Case> cases = {
        {33071, 0, S::projectSettings, 2}, {33145, 0, S::projectSettings, 5}, {32779, 0, S::projectSettings, 0},
        {33043, 0, S::resources, 4},       {33078, 0, S::uninstallSettings, 4}, {33044, 0, S::buildSettings, 0},
        {32887, 0, S::fileProperties, 0},  {32911, 0, S::scanVBProject, 0},  {0, 40019, S::projectSettings, 2},
        {0, 40022, S::packages, 0},        {0, 111, S::actions, 2},          {0, 40047, S::uninstallSettings, 1},
        {0, 40028, S::screens, 3},         {0, 40046, S::uninstallActions, 0},
    };
    for (const Case& c : cases) {
        m_sheets.shown.clear();
        if (c.command) {
            // Also refreshes the action, which matters because triggering a disabled QAction does
            // nothing.
            ASSERT_TRUE(Enabled(c.command)) << c.command;
            Frame().Command(c.command)->trigger();
        } else {
            Frame().OnTaskPanelNotify(c.item);
        }
        ASSERT_EQ(m_sheets.shown.size(), 1u) << c.command << " " << c.item;
        EXPECT_EQ(m_sheets.shown[0], std::make_pair(c.sheet, c.page)) << c.command << " " << c.item;
    }
}

TEST_F(FrameCommandsTest, AFileTaskIsPostedToItsCommand) {
    QAction* add = Frame().Command(32773);
    add->setEnabled(true); // no file views here: stand in for the active view's rule
    int triggered = 0;
    QObject::connect(add, &QAction::triggered, [&] { ++triggered; });
    QTreeWidgetItem* item = nullptr;
    for (QTreeWidgetItem* found : Frame().TaskPanel()->findItems("Add Files", Qt::MatchRecursive))
        item = found;
    ASSERT_NE(item, nullptr);
    // Emits the signal a click on the item would cause, so the tree's own connection to the frame
    // is tested too.
    emit Frame().TaskPanel()->itemClicked(item, 0);
    EXPECT_EQ(triggered, 0) << "posted, not called";
    // Delivers the posted command. A direct call would already have raised the count to 1 at the
    // check above.
    QApplication::processEvents();
    EXPECT_EQ(triggered, 1);
    EXPECT_TRUE(m_sheets.shown.empty());
}

TEST_F(FrameCommandsTest, PreferencesReopenAtThePageLastClosedWithOK) {
    QAction* preferences = Frame().Command(32785);
    // Three runs: the first opens at 0 and closes with OK at 3, the second opens at 3 and is
    // cancelled at 5, the third must open at 3 again. Had Cancel kept its page, the third would
    // open at 5.
    m_sheets.closeAtPage = 3;
    preferences->trigger();
    m_sheets.accept = false;
    m_sheets.closeAtPage = 5;
    preferences->trigger();
    m_sheets.accept = true;
    m_sheets.closeAtPage = -1;
    preferences->trigger();
    ASSERT_EQ(m_sheets.shown.size(), 3u);
    EXPECT_EQ(m_sheets.shown[0].second, 0);
    EXPECT_EQ(m_sheets.shown[1].second, 3);
    EXPECT_EQ(m_sheets.shown[2].second, 3) << "Cancel keeps the page of the last OK";
}

TEST_F(FrameCommandsTest, ViewTasksAndOutputShowAHiddenPaneAndCloseAShownOne) {
    // A pane counts as visible only when the window around it is shown, so without this both panes
    // would read as hidden.
    Frame().show();
    QApplication::processEvents();
    for (int id : {int(CMainFrame::ID_VIEW_TASKS), int(CMainFrame::ID_VIEW_OUTPUT)}) {
        QDockWidget* pane = id == CMainFrame::ID_VIEW_TASKS ? Frame().TasksPane() : Frame().OutputPane();
        // The starting state is read and not assumed, so the test holds whichever way the pane
        // begins. Two triggers must lead back to it.
        const bool shown = pane->isVisible();
        Frame().UpdateCommands();
        EXPECT_EQ(Frame().Command(id)->isChecked(), shown) << id;
        Frame().Command(id)->trigger();
        EXPECT_EQ(pane->isVisible(), !shown) << id;
        // Checked without another UpdateCommands, so the trigger itself must leave the check mark
        // right.
        EXPECT_EQ(Frame().Command(id)->isChecked(), !shown) << id;
        Frame().Command(id)->trigger();
        EXPECT_EQ(pane->isVisible(), shown) << id;
    }
}

TEST_F(FrameCommandsTest, WebPagesGoToTheConfiguredHostAndOnlyAsWebAddresses) {
    std::vector<QString> opened;
    // Takes the place of the real opener, so no browser starts, and reports success so that no
    // message appears.
    Frame().m_openUrl = [&](const QUrl& url) {
        opened.push_back(url.toString());
        return true;
    };
    Frame().Command(32888)->trigger();
    // The host is changed between two triggers and must take effect at once. Its closing slash
    // must not be doubled in the address.
    WriteProfileString("Web", "Host", "http://mirror.example.org/");
    Frame().Command(33011)->trigger();
    EXPECT_EQ(opened, (std::vector<QString>{"https://www.quentara.com/route.php?pid=vrk9home",
                                            "http://mirror.example.org/route.php?pid=vrk9forum"}));
    EXPECT_TRUE(m_prompt.Messages().empty());

    // A file address must be turned down before the opener is called: the count stays at 2 and the
    // user gets a message instead.
    WriteProfileString("Web", "Host", "file:///etc");
    Frame().Command(33010)->trigger();
    EXPECT_EQ(opened.size(), 2u) << "a host that is no web address is never opened";
    ASSERT_EQ(m_prompt.Messages().size(), 1u);
    EXPECT_EQ(m_prompt.Messages()[0].text, "Could not open Web page:\nfile:///etc/route.php?pid=submitsupportticket");
    EXPECT_EQ(m_prompt.Messages()[0].caption, "Open Error");

    WriteProfileString("Web", "Host", "https://www.quentara.com");
    // Here the address is acceptable but opening it fails, which must lead to the same message.
    Frame().m_openUrl = [](const QUrl&) { return false; };
    Frame().Command(33011)->trigger();
    ASSERT_EQ(m_prompt.Messages().size(), 2u);
    EXPECT_EQ(m_prompt.Messages()[1].text, "Could not open Web page:\nhttps://www.quentara.com/route.php?pid=vrk9forum");
}

TEST_F(FrameCommandsTest, TheRuntimeConfigurationUtilityIsNotShippedSoItsCommandSaysSo) {
    Frame().Command(CMainFrame::ID_RUNTIME_CONFIGURATION)->trigger();
    ASSERT_EQ(m_prompt.Messages().size(), 1u);
    // Searching backwards from position 0 can only match at the very start, so this tests the
    // beginning of the message and leaves the rest of it open.
    EXPECT_EQ(m_prompt.Messages()[0].text.rfind("Could not locate the Runtime Configuration Utility:\n", 0), 0u);
    EXPECT_NE(m_prompt.Messages()[0].text.find("molvenu.exe"), std::string::npos);
    EXPECT_EQ(m_prompt.Messages()[0].caption, "Notice");
}

TEST_F(FrameCommandsTest, RecentProjectsFollowRuleM) {
    Frame().UpdateCommands();
    EXPECT_FALSE(Frame().RecentFilesMenu()->isEnabled());
    const std::string path = m_t / "p.vrk";
    ASSERT_TRUE(Doc().OnSaveDocument(path));
    m_app.AddToRecentFileList(path);
    Frame().UpdateCommands();
    EXPECT_TRUE(Frame().RecentFilesMenu()->isEnabled());
    // The list still has its entry, so only the build can now disable the menu: rule M needs both
    // a recent project and no running build.
    Doc().m_nBuildRunning = 1;
    Frame().UpdateCommands();
    EXPECT_FALSE(Frame().RecentFilesMenu()->isEnabled());
}
