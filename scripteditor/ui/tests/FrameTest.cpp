/*
 * Checks the script editor's main window and the start of its application. The ScriptEditorFrame
 * tests work on m_frame, which the fixture has ready; the ScriptEditorProgram tests skip that
 * set-up and build an application from a command line, so that InitInstance opens the files
 * itself. Both kinds share roots, which writes files and returns their paths, and prompt, which
 * records messages and hands out queued answers. Files and answers must be in place before the
 * call that needs them.
 */
#include "scripteditor/ui/tests/ScriptEditorFixture.h"

#include "common/QNXMLDocument.h"
#include "platform/FileFind.h"
#include "platform/qt/QtPlacement.h"
#include "scripteditor/ui/QuickScriptsMenu.h"
#include "scripteditor/ui/ScriptEditorApp.h"
#include "testsupport/FileContents.h"
#include "testsupport/FileSizeLimit.h"

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QToolBar>

#include <sys/stat.h>

#include <filesystem>

namespace {

using ScriptEditorFrame = ScriptEditorFixture;

TEST_F(ScriptEditorFrame, FirstStartIsCentredAtTheDefaultSize) {
    m_frame->ShowWithSavedPlacement();
    const QRect area = GetWorkArea(m_frame.get());
    const QRect geometry = m_frame->geometry();
    // A work area smaller than the default caps the size: 1024 by 560 gives a window of 800 by
    // 560.
    EXPECT_EQ(geometry.size(), QSize(std::min(800, area.width()), std::min(600, area.height())));
    // Halving both centres forgives a rounding difference of one pixel where the two share a half,
    // as 400 and 401 both give 200.
    EXPECT_EQ(geometry.center().x() / 2, area.center().x() / 2);
    EXPECT_TRUE(m_frame->MdiArea()->viewMode() == QMdiArea::TabbedView);
}

TEST_F(ScriptEditorFrame, LayoutAndPositionSurviveARestartAlsoAfterACancelledClose) {
    m_frame->ShowWithSavedPlacement();
    m_frame->setGeometry(40, 50, 640, 480);
    // One command gets two keys and the next gets none, so the restart has to bring back a whole
    // list, and also an empty one in place of the default.
    m_frame->Commands().Action(32833)->setShortcuts({QKeySequence("Ctrl+Shift+Y"), QKeySequence("F9")});
    m_frame->Commands().Action(qnse::ID_EDIT_UNDO)->setShortcuts({});
    m_frame->ToolBar()->setToolButtonStyle(Qt::ToolButtonTextOnly);
    qnse::CChildFrame* frame = m_frame->NewDocument();
    Type(frame, "x");

    prompt.QueueAnswer(IDCANCEL);
    EXPECT_FALSE(m_frame->close()) << "Cancel at the save question keeps the window";
    EXPECT_EQ(prompt.Messages().size(), 1u);
    const std::string layoutFile = qnse::GetFile(1);
    ASSERT_TRUE(FileExists(layoutFile)) << "the layout is written before the question";
    CQNXMLDocument doc;
    ASSERT_TRUE(doc.LoadFile(layoutFile));
    ASSERT_TRUE(doc.FindElement("Settings") && doc.FindChildElement("DefaultLayout"));
    doc.EnterElement();
    std::vector<std::string> sections;
    while (doc.FindChildElement())
        sections.push_back(doc.GetChildElementName());
    EXPECT_EQ(sections, (std::vector<std::string>{"CommandBars", "Shortcuts", "Options", "DockingPane"}));
    const std::string position = GetProfileString("Settings", "Window Position");
    // The record is 44 bytes written as two letters each, hence 88. A letter is 'A' plus four
    // bits: 44 is 0x2C, whose low half 12 gives M and high half 2 gives C, and the three zero
    // bytes after it give AAAAAA.
    EXPECT_EQ(position.size(), 88u);
    EXPECT_EQ(position.substr(0, 8), "MCAAAAAA") << "the record's length, 44, low then high four bits";

    // The first window is closed before the second is made, so what the second shows has to come
    // from what was stored.
    CloseFrame();
    m_frame = MakeFrame();
    m_frame->ShowWithSavedPlacement();
    EXPECT_EQ(m_frame->geometry(), QRect(40, 50, 640, 480));
    EXPECT_EQ(m_frame->Commands().Action(32833)->shortcuts(),
              (QList<QKeySequence>{QKeySequence("Ctrl+Shift+Y"), QKeySequence("F9")}));
    EXPECT_TRUE(m_frame->Commands().Action(qnse::ID_EDIT_UNDO)->shortcuts().isEmpty())
        << "a command left without keys stays so";
    EXPECT_EQ(m_frame->ToolBar()->toolButtonStyle(), Qt::ToolButtonTextOnly);
}

TEST_F(ScriptEditorFrame, QuickScriptsOfTheCatalogueInsertIntoTheActiveScript) {
    qnse::CActionTemplateManager::GetInstance()->GetCodeTemplates().Load(roots.Write(
        "t.xml", "<QNCodeTemplates><Template><Name>Hello</Name><Top>-- hello</Top></Template></QNCodeTemplates>"));
    qnse::CChildFrame* frame = m_frame->NewDocument();
    m_frame->QuickScripts()->FillPopup(m_frame->QuickScriptsPopup());
    const QList<QAction*> items = m_frame->QuickScriptsPopup()->actions();
    // The popup's placeholder stays at index 0, so a single template makes two actions and its own
    // is the second.
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[1]->text(), "Hello");
    items[1]->trigger();
    EXPECT_EQ(Text(frame), "-- hello\r\n");
    EXPECT_EQ(Titles(), std::vector<std::string>{"Script1*"});
}

class ScriptEditorProgram : public ScriptEditorFixture {
protected:
    void SetUp() override {}
    // deleteLater() waits for an event loop, which these tests do not run, so the posted deletions
    // are carried out here by hand.
    void TearDown() override { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    std::vector<std::string> AppTitles(qnse::CQNScriptEditorApp& app) {
        std::vector<std::string> titles;
        for (qnse::CChildFrame* frame : app.Frame()->Frames())
            titles.push_back(frame->windowTitle().toStdString());
        return titles;
    }
};

TEST_F(ScriptEditorProgram, OpensEveryFileOfTheCommandLineInOrder) {
    const std::string a = roots.Write("a.lua", "a"), b = roots.Write("b.lua", "b"), c = roots.Write("c.lua", "c");
    // The switch stands between the files to show that it is neither opened as a script nor ends
    // the list: four arguments after the program's path give three tabs.
    qnse::CQNScriptEditorApp app({roots / "bin/QNScriptEditor", a, "/REGISTRYINIT", b, c});
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(AppTitles(app), (std::vector<std::string>{"a.lua", "b.lua", "c.lua"}));
    EXPECT_EQ(app.Frame()->MdiArea()->viewMode(), QMdiArea::TabbedView) << "one tab per script";
    EXPECT_EQ(GetAppProfileFile(), roots.User() + "AppData.ini");
    // The fallback is "unset", so an empty result means the value is present and empty, not
    // missing.
    EXPECT_EQ(GetProfileString("Actions", "LastSelectedActionCategory", "unset"), "");
}

TEST_F(ScriptEditorProgram, NoArgumentGivesOneEmptyScript) {
    qnse::CQNScriptEditorApp app({roots / "bin/QNScriptEditor"});
    ASSERT_TRUE(app.InitInstance());
    ASSERT_EQ(AppTitles(app), std::vector<std::string>{"Script1"});
    EXPECT_EQ(Text(app.Frame()->Frames()[0]), "");
}

TEST_F(ScriptEditorProgram, LowerCaseConfigSwitchIsUsedWhenTheFileExists) {
    roots.Write("bin/Data/my_templates.xml",
                "<QNCodeTemplates><Template><Name>Mine</Name><Top>x</Top></Template></QNCodeTemplates>");
    roots.Write("bin/Data/Actions/A.xml", "<ActionTemplates></ActionTemplates>");
    roots.Write("bin/Data/_constants.xml", "<Constants><Constant><Name>K</Name><Value>1</Value></Constant></Constants>");
    roots.Write("bin/Data/_globalvars.xml", "<Globals><GlobalVar><Name>_G1</Name><Value>v</Value></GlobalVar></Globals>");
    // The Path is relative and the config lies in cfg, while the templates were written under
    // bin/Data: the path has to be taken from the program's folder, not from the config's.
    const std::string config = roots.Write(
        "cfg/se.xml", "<QNScriptEditor><CodeTemplatesFile Path=\"Data/my_templates.xml\"/></QNScriptEditor>");
    qnse::CQNScriptEditorApp app({roots / "bin/QNScriptEditor", "/config:" + config});
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(qnse::GetFile(7), config);
    const qnse::CActionTemplateManager* catalogue = qnse::CActionTemplateManager::GetInstance();
    EXPECT_EQ(catalogue->GetConstants(), (std::vector<qnse::CActionTemplateManager::NamedValue>{{"K", "1"}}));
    EXPECT_EQ(catalogue->GetGlobalVariables(), (std::vector<qnse::CActionTemplateManager::NamedValue>{{"_G1", "v"}}));
    ASSERT_EQ(qnse::CActionTemplateManager::GetInstance()->GetCodeTemplates().GetTemplates().size(), 1u);
    EXPECT_EQ(qnse::CActionTemplateManager::GetInstance()->GetCodeTemplates().GetTemplates()[0]->m_strName, "Mine");
}

TEST_F(ScriptEditorProgram, AMissingSecondFileEndsStartUpAfterTheFirstOpened) {
    const std::string a = roots.Write("a.lua", "a");
    // c.lua does exist, so its absence from the titles shows that start-up stopped at gone.lua
    // instead of passing over it.
    qnse::CQNScriptEditorApp app({roots / "bin/QNScriptEditor", a, roots / "gone.lua", roots.Write("c.lua")});
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(AppTitles(app), std::vector<std::string>{"a.lua"});
    ASSERT_EQ(prompt.Messages().size(), 1u);
    EXPECT_NE(prompt.Messages()[0].text.find("gone.lua"), std::string::npos);
}

// A named pipe would keep the start waiting before any window shows, a device would be read
// without end: each is refused by name, like a file that is missing.
TEST_F(ScriptEditorProgram, AFileThatIsNotRegularIsRefusedWithItsKind) {
    const std::string pipe = roots / "pipe.lua";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const struct {
        std::string path;
        const char* kind;
    } cases[] = {{pipe, "a named pipe"}, {"/dev/zero", "a device"}};
    for (const auto& c : cases) {
        // Messages pile up over the rows, so each row looks at the index that was the count before
        // it: 0 for the pipe, 1 for the device.
        const size_t before = prompt.Messages().size();
        qnse::CQNScriptEditorApp app({roots / "bin/QNScriptEditor", c.path});
        EXPECT_FALSE(app.InitInstance()) << c.path;
        EXPECT_TRUE(app.Frame()->Frames().empty()) << c.path;
        ASSERT_EQ(prompt.Messages().size(), before + 1) << c.path;
        EXPECT_EQ(prompt.Messages()[before].text,
                  "Cannot open \"" + c.path + "\": it is " + std::string(c.kind) + ", not a script file.");
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Past the file-size limit the settings file cannot be written at start: the old file stays
// whole, no temporary file is left beside it, and the user is told.
TEST_F(ScriptEditorProgram, ASettingsFileThatCannotBeWrittenAtStartIsReported) {
    const std::string profile = roots.User() + "AppData.ini";
    const std::string old = "[Kept]\r\nValue=" + std::string(200, 'x') + "\r\n";
    roots.Write("home/.local/share/Quentara/Quentara Script Editor/2.0/AppData.ini", old);
    qnse::CQNScriptEditorApp app({roots / "bin/QNScriptEditor"});
    {
        // The limit is the old file's own size, 8 bytes for the section line and 208 for the
        // value, 216 in all, so a rewrite that keeps both and adds anything goes past it. The
        // block ends the limit before the checks run.
        const FileSizeLimit limit(old.size());
        ASSERT_TRUE(app.InitInstance());
    }
    EXPECT_EQ(ReadFileText(profile), old);
    // rfind with position 0 tests the start of the name alone. The dot at the end of the prefix
    // lets AppData.ini itself pass and catches names that carry on after it.
    for (const auto& entry : std::filesystem::directory_iterator(roots.User()))
        EXPECT_EQ(entry.path().filename().string().rfind("AppData.ini.", 0), std::string::npos) << entry.path();
    ASSERT_FALSE(prompt.Messages().empty());
    EXPECT_EQ(prompt.Messages().back().text,
              "The settings file could not be written:\r\n" + profile + ": File too large");
}

}  // namespace
