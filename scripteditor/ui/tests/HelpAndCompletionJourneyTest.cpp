// The script editor as a user starts it, through its own set-up on the offscreen platform: the
// Help menu opens the help's first page, F1 on a word that has no page says so, and completion
// after an object's "." takes the member that the letters typed begin.
#include "codeedit/ui/QNCodeEditorWnd.h"
#include "platform/qt/QtHelpViewer.h"
#include "scripteditor/ui/ScriptEditorView.h"
#include "scripteditor/ui/tests/ScriptEditorProgramFixture.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMenuBar>
#include <QTextBrowser>
#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Drives the whole program by key events sent straight to the editor widget. Start() has to run
// first in each test, since it creates the program the rest works on.
class ScriptEditorHelpJourney : public ScriptEditorProgramFixture {
protected:
    CQNCodeEditorWnd& Start() {
        StartProgram();
        program->Frame().show();
        CQNCodeEditorWnd& editor = *program->Frame().Frames().at(0)->View().Editor();
        editor.setFocus();
        return editor;
    }
    // sendEvent delivers at once, so the key has been handled when Press returns. The text is what
    // gets typed; a command key such as F1 goes without.
    static void Press(QWidget& target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                      const QString& text = QString()) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(&target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(&target, &release);
    }
    static void Type(QWidget& target, const std::string& text) {
        // Qt's key codes for letters are those of the capitals, so 'm' is sent as key 'M' while
        // the text keeps the small letter.
        for (char c : text)
            Press(target, c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c, Qt::NoModifier, QString(QChar(c)));
    }
    static QTextBrowser* Browser() { return dynamic_cast<CQtHelpViewer*>(CHelpViewer::Current())->Browser(); }
};

} // namespace

TEST_F(ScriptEditorHelpJourney, HelpTopicsOpensTheFirstPageAndFOneOnAPlainWordSaysItHasNone) {
    CQNCodeEditorWnd& editor = Start();
    QAction* topics = nullptr;
    // The item is found by its visible text, ampersands included, so a renamed menu leaves topics
    // null and stops the test below.
    for (QAction* menu : program->Frame().menuBar()->actions())
        if (menu->text() == "&Help" && menu->menu())
            for (QAction* item : menu->menu()->actions())
                if (item->text() == "&Help Topics")
                    topics = item;
    ASSERT_NE(topics, nullptr) << "the Help menu offers the help's contents";
    topics->trigger();
    ASSERT_NE(Browser(), nullptr);
    EXPECT_TRUE(Browser()->isVisible());
    EXPECT_EQ(fs::path(Browser()->source().toLocalFile().toStdString()), roots / "bin/ScriptEditorHelp/index.htm");
    EXPECT_EQ(Browser()->windowTitle(), "QNScriptEditor - QNScriptEditor Help");
    const QString folder = QDir(QCoreApplication::applicationDirPath() + "/../test-screenshots").absolutePath();
    QDir().mkpath(folder);
    EXPECT_TRUE(Browser()->grab().save(folder + "/script-editor-help-topics.png"));

    editor.SetText("counter = 1\r\n");
    // Start and end are equal, so nothing is selected and the caret stands after "cou"; the
    // message still quotes the whole word around it.
    editor.SetSel({{0, 3}, {0, 3}});
    Press(editor, Qt::Key_F1);
    ASSERT_EQ(prompt->Messages().size(), 1u) << "F1 on a word with no page says so";
    EXPECT_EQ(prompt->Messages()[0].text, "There is no help topic for \"counter\": it is not an action.");
}

TEST_F(ScriptEditorHelpJourney, CompletionAfterADotTakesTheMemberTheTypedLettersBegin) {
    CQNCodeEditorWnd& editor = Start();
    Type(editor, "Dialog.Mes");
    // Ctrl+Space opens the list with Mes already typed. Return then replaces those letters, giving
    // Message and not MesMessage, and its "\r" adds no line break.
    Press(editor, Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(editor.isListActive());
    Press(editor, Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_EQ(editor.GetText(), "Dialog.Message");
}
