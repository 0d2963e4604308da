// The script editor's menus as a user meets them, through the program's own set-up: every item
// named, one letter per item, the keys the editor uses shown and kept through Editor Settings and
// a restart, names with "&" shown as written, the recent files of the File menu, the help
// closing with the program and the .REG import's working window gone before its message.
#include "codeedit/ui/QNCodeEditorWnd.h"
#include "designer/tests/WindowChecks.h"
#include "platform/AppProfile.h"
#include "platform/qt/ModalDriver.h"
#include "platform/qt/QtHelpViewer.h"
#include "scripteditor/ActionCatalogue.h"
#include "scripteditor/ui/QuickScriptsMenu.h"
#include "scripteditor/ui/ScriptEditorView.h"
#include "scripteditor/ui/tests/ScriptEditorProgramFixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QTextBrowser>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

namespace {

using Shortcuts = std::map<int, QList<QKeySequence>>;

class ScriptEditorMenus : public ScriptEditorProgramFixture {
protected:
    qnse::CMainFrame& Frame() { return program->Frame(); }

    // The shortcuts of every command of the window, by command id.
    Shortcuts FrameShortcuts() {
        Shortcuts keys;
        for (QAction* action : Frame().actions()) {
            bool ok = false;
            const int id = action->data().toInt(&ok);
            if (ok)
                keys[id] = action->shortcuts();
        }
        return keys;
    }
    // Editor Settings, closed by Enter (OK) or Escape (Cancel) without a change.
    void RunEditorSettings(int key) {
        WhenModalShown([key](QWidget* dialog) { SendKey(dialog, key); });
        Frame().Commands().Action(qnse::ID_EDITOR_SETTINGS)->trigger();
    }
    // File > Exit, and the program started again on the same profile.
    void Restart() {
        Frame().Commands().Action(qnse::ID_APP_EXIT)->trigger();
        TearDown();
        StartProgram();
    }
    static std::string Names(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines)
            text += "\n  " + line;
        return text;
    }
    static QString ScreenshotFolder() {
        const QString folder =
            QDir(QCoreApplication::applicationDirPath() + "/../test-screenshots").absolutePath();
        QDir().mkpath(folder);
        return folder;
    }
};

// Two commands on one key, or one command's key the start of another's, leave Qt unable to
// tell which the user meant.
std::vector<std::string> SharedKeys(const Shortcuts& keys) {
    std::vector<std::pair<int, QKeySequence>> all;
    for (const auto& [id, sequences] : keys)
        for (const QKeySequence& sequence : sequences)
            all.emplace_back(id, sequence);
    std::vector<std::string> shared;
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j)
            if (all[i].second.matches(all[j].second) != QKeySequence::NoMatch ||
                all[j].second.matches(all[i].second) != QKeySequence::NoMatch)
                shared.push_back(std::to_string(all[i].first) + " " +
                                 all[i].second.toString().toStdString() + " / " +
                                 std::to_string(all[j].first) + " " +
                                 all[j].second.toString().toStdString());
    return shared;
}

TEST_F(ScriptEditorMenus, EveryItemHasATextAndNoMenuGivesTwoItemsOneLetter) {
    StartProgram();
    std::vector<std::string> unnamed;
    const std::function<void(QMenu*)> walk = [&](QMenu* menu) {
        for (QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            if (action->text().isEmpty())
                unnamed.push_back(menu->title().toStdString() + " item " +
                                  action->data().toString().toStdString());
            if (action->menu())
                walk(action->menu());
        }
    };
    for (QAction* title : Frame().menuBar()->actions())
        if (title->menu())
            walk(title->menu());
    EXPECT_TRUE(unnamed.empty()) << Names(unnamed);
    const std::vector<std::string> shared = windowchecks::SharedMenuMnemonics(Frame().menuBar());
    EXPECT_TRUE(shared.empty()) << Names(shared);
}

// The menus show the keys the editor takes, and Editor Settings, closed either way without a
// change, changes none of them; the keys come back after a restart.
TEST_F(ScriptEditorMenus, EditorSettingsAndARestartKeepEveryMenuKey) {
    const struct {
        int id;
        const char* keys;
    } expected[] = {
        {qnse::ID_FILE_PRINT, "Ctrl+P"},
        {qnse::ID_EDIT_REDO, "Ctrl+Y"},
        {qnse::ID_EDIT_CUT, "Ctrl+X"},
        {qnse::ID_EDIT_COPY, "Ctrl+C"},
        {qnse::ID_EDIT_PASTE, "Ctrl+V"},
        {qnse::ID_EDIT_UNDO, "Ctrl+Z"},
        {32822, "Ctrl+Shift+R"},
        {32823, "Ctrl+M, 1"},
        {32832, "Ctrl+M, 0"},
        {32833, "Ctrl+F7"},
        {32816, "Ctrl+F2"},
        {32817, "Ctrl+Shift+F2"},
        {32819, "Shift+F2"},
        {32820, "F2"},
        {32772, "Ctrl+E"},
    };
    StartProgram();
    const auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        const Shortcuts keys = FrameShortcuts();
        for (const auto& row : expected)
            EXPECT_EQ(keys.at(row.id),
                      QList<QKeySequence>{QKeySequence(QString::fromLatin1(row.keys))})
                << row.id << " shows "
                << (keys.at(row.id).isEmpty() ? "" : keys.at(row.id)[0].toString().toStdString());
        const std::vector<std::string> shared = SharedKeys(keys);
        EXPECT_TRUE(shared.empty()) << Names(shared);
        return keys;
    };
    const Shortcuts first = check("first start");
    RunEditorSettings(Qt::Key_Return);
    EXPECT_EQ(check("Editor Settings, OK"), first);
    RunEditorSettings(Qt::Key_Escape);
    EXPECT_EQ(check("Editor Settings, Cancel"), first);
    Restart();
    EXPECT_EQ(check("after a restart"), first);

    // Record Macro reaches the editor: it starts recording, and a second press asks where to
    // keep the macro.
    QAction* record = Frame().Commands().Action(32822);
    record->trigger();
    bool asked = false;
    WhenModalShown([&asked](QWidget* dialog) {
        asked = true;
        SendKey(dialog, Qt::Key_Escape);
    });
    record->trigger();
    EXPECT_TRUE(asked) << "the recording ended with the question where to keep it";
}

TEST_F(ScriptEditorMenus, QuickScriptNamesShowTheirAmpersand) {
    StartProgram();
    qnse::CActionTemplateManager::GetInstance()->GetCodeTemplates().Load(roots.Write(
        "t.xml",
        "<QNCodeTemplates><Template><Name>Audit &amp; Template</Name><Top>-- audit</Top></Template>"
        "</QNCodeTemplates>"));
    Frame().QuickScripts()->FillPopup(Frame().QuickScriptsPopup());
    const QList<QAction*> items = Frame().QuickScriptsPopup()->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[1]->iconText().toStdString(), "Audit & Template")
        << "the menu shows the name as written";
    EXPECT_TRUE(windowchecks::MnemonicOf(items[1]->text()).isNull()) << "and marks no letter of it";
}

// The File menu lists the files opened, newest first and by their full names, across a restart;
// a listed file that is gone is reported and leaves the list.
TEST_F(ScriptEditorMenus, RecentFilesAreListedAcrossARestartAndAMissingOneLeaves) {
    const std::string a = roots.Write("work/a.lua", "a = 1\r\n");
    const std::string b = roots.Write("work/b & c.lua", "b = 1\r\n");
    const std::string d = roots.Write("work/d.lua", "d = 1\r\n");
    StartProgram({a, b});
    ASSERT_NE(Frame().OpenDocumentFile(d), nullptr);
    Restart();

    const auto entries = [this] {
        emit Frame().FileMenu()->aboutToShow();
        std::vector<std::string> texts;
        for (QAction* action : Frame().FileMenu()->actions())
            if (action->iconText().size() > 2 && action->iconText()[0].isDigit())
                texts.push_back(action->iconText().toStdString());
        return texts;
    };
    EXPECT_EQ(entries(), (std::vector<std::string>{"1 " + d, "2 " + b, "3 " + a}));
    QMenu* file = Frame().FileMenu();
    Frame().show();
    file->popup(Frame().mapToGlobal(QPoint(0, 0)));
    QApplication::processEvents();
    EXPECT_TRUE(file->grab().save(ScreenshotFolder() + "/script-editor-recent-files.png"));
    file->hide();

    std::filesystem::remove(b);
    QAction* second = nullptr;
    for (QAction* action : file->actions())
        if (action->text().startsWith("&2 "))
            second = action;
    ASSERT_NE(second, nullptr);
    second->trigger();
    ASSERT_EQ(prompt->Messages().size(), 1u);
    EXPECT_EQ(prompt->Messages()[0].text, b + "\r\nFile not found.");
    EXPECT_EQ(entries(), (std::vector<std::string>{"1 " + d, "2 " + a}));
}

TEST_F(ScriptEditorMenus, TheHelpWindowClosesWithTheProgram) {
    std::set<QWidget*> before;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible())
            before.insert(window);
    StartProgram();
    Frame().show();
    QApplication::setActiveWindow(&Frame());
    Frame().Commands().Action(qnse::ID_HELP_FINDER)->trigger();
    auto* viewer = dynamic_cast<CQtHelpViewer*>(CHelpViewer::Current());
    ASSERT_TRUE(viewer && viewer->Browser() && viewer->Browser()->isVisible());

    Frame().Commands().Action(qnse::ID_APP_EXIT)->trigger();
    std::vector<std::string> left;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && !before.count(window))
            left.push_back(window->windowTitle().toStdString());
    EXPECT_TRUE(left.empty()) << "still open after File > Exit:" << Names(left);
}

// Records whether the working window still stood when a message came.
class CWorkingWatchPrompt : public CScriptedPrompt {
public:
    int MessageBox(const std::string& text, const std::string& caption, unsigned type) override {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && window->windowTitle() == "Working...")
                workingShown = true;
        return CScriptedPrompt::MessageBox(text, caption, type);
    }
    bool workingShown = false;
};

TEST_F(ScriptEditorMenus, TheREGImportsWorkingWindowGoesBeforeItsMessage) {
    StartProgram();
    const std::string reg = roots.Write("work/bad.reg", "not a registry file\r\n");
    CInstalled<CPrompt, CWorkingWatchPrompt> watch;
    WhenModalShown([&reg](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(QString::fromStdString(reg));
        static_cast<QDialog*>(dialog)->accept();
    });
    Frame().Commands().Action(32837)->trigger();
    ASSERT_EQ(watch.Messages().size(), 1u);
    EXPECT_EQ(watch.Messages()[0].caption, "Error");
    EXPECT_FALSE(watch.workingShown) << "the working window stood over the message";
}

} // namespace
