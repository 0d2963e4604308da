// The script editor as a user starts it: its own set-up, its command line without a display, and
// a script opened, checked, given an action through the wizard and saved.
#include "actions/ui/ActionWizard.h"
#include "codeedit/ui/CodeSenseCtrl.h"
#include "codeedit/ui/CodeSettingsDlg.h"
#include "codeedit/ui/QNCodeEditorWnd.h"
#include "platform/ServiceSlot.h"
#include "platform/qt/ModalDriver.h"
#include "platform/qt/PropertySheet.h"
#include "platform/qt/QtText.h"
#include "scripteditor/ui/ChildFrame.h"
#include "scripteditor/ui/MainFrame.h"
#include "scripteditor/ui/ScriptEditorDoc.h"
#include "scripteditor/ui/ScriptEditorProgram.h"
#include "scripteditor/ui/ScriptEditorView.h"
#include "scripteditor/ui/tests/ScriptEditorProgramFixture.h"
#include "shell/ui/tests/ProgramRun.h"
#include "testsupport/FileContents.h"
#include "testsupport/InstalledService.h"

#include <Qsci/qscilexerlua.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QListWidget>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

namespace {

// Puts each name on its own indented line, the first one too, so that the list starts below the
// failure message; no names give an empty string.
std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names)
        text += "\n  " + name;
    return text;
}

using ScriptEditorJourney = ScriptEditorProgramFixture;

} // namespace

// Walks the listed service slots three times: before the program is set up, while it runs and
// after it has ended. A slot must be filled during the run unless the program lists it as empty on
// purpose, and a slot that was empty at the start must be empty again at the end.
TEST_F(ScriptEditorJourney, EverySlotIsFilledOrLeftEmptyWithItsReason) {
    std::set<std::string> emptyBefore;
    for (const CServiceSlotBase* slot : ListServiceSlots())
        if (!slot->IsFilled())
            emptyBefore.insert(slot->Name());
    StartProgram({});
    const auto& onPurpose = qnse::CScriptEditorProgram::EmptySlots();
    std::vector<std::string> empty;
    for (const CServiceSlotBase* slot : ListServiceSlots())
        if (!slot->IsFilled() && !onPurpose.count(slot->Name()))
            empty.push_back(slot->Name());
    EXPECT_TRUE(empty.empty()) << "slots the script editor leaves empty:" << Joined(empty);

    // Ends the program now so that its clean-up can be checked inside the test. The test framework
    // calls TearDown again afterwards, which finds both pointers null and closes nothing a second
    // time.
    TearDown();
    std::vector<std::string> leftFilled;
    for (const CServiceSlotBase* slot : ListServiceSlots())
        if (slot->IsFilled() && emptyBefore.count(slot->Name()))
            leftFilled.push_back(slot->Name());
    EXPECT_TRUE(leftFilled.empty()) << "still filled after the program ended:" << Joined(leftFilled);
}

// Drives the program through its menu commands by number. The prompt's messages pile up over the
// whole test, so each index follows from the order of steps: 0 is the first check, 1 the wizard's
// question and 2 the second check.
TEST_F(ScriptEditorJourney, AScriptIsOpenedCheckedGivenAnActionThroughTheWizardAndSaved) {
    const std::string script = roots.Write("work/setup.lua", "x = 1\r\n");
    StartProgram({script});
    ASSERT_EQ(program->Frame().Frames().size(), 1u);
    qnse::CChildFrame& child = *program->Frame().Frames()[0];
    CQNCodeEditorWnd& editor = *child.View().Editor();
    EXPECT_EQ(editor.GetText(), "x = 1\r\n");

    // Tools > Syntax Check says the script is sound, and where a broken one fails.
    ASSERT_TRUE(program->Frame().Commands().Execute(32833));
    ASSERT_EQ(prompt->Messages().size(), 1u);
    EXPECT_EQ(prompt->Messages()[0].text, "Script OK - No syntax errors were found.");

    // Edit > Action Wizard: Dialog.Message chosen, its settings taken as they are; the question
    // about its empty required argument is answered Yes.
    editor.SetSel({{1, 0}, {1, 0}});
    // The answer and the steps for the wizard are set up before the command runs, because Execute
    // returns only after the modal wizard has closed.
    prompt->QueueAnswer(IDYES);
    WhenModalShown([](QWidget* modal) {
        auto* sheet = qobject_cast<CActionWizardSheet*>(modal);
        ASSERT_NE(sheet, nullptr) << "the action wizard opens";
        QComboBox* categories = sheet->SelectPage().GetCategoryList();
        categories->setCurrentIndex(categories->findText("Dialog"));
        sheet->SelectPage().FillActions();
        QListWidget* actions = sheet->SelectPage().GetActionList();
        actions->setCurrentItem(actions->findItems("Dialog.Message", Qt::MatchExactly).value(0));
        sheet->PressButton(ID_WIZNEXT);
        sheet->PressButton(ID_WIZFINISH);
    });
    ASSERT_TRUE(program->Frame().Commands().Execute(32771));
    const std::string edited = editor.GetText();
    EXPECT_EQ(edited.find("x = 1\r\n"), 0u) << edited;
    EXPECT_NE(edited.find("Dialog.Message("), std::string::npos) << edited;

    ASSERT_TRUE(program->Frame().Commands().Execute(32833));
    ASSERT_EQ(prompt->Messages().size(), 3u) << "the wizard's question, then the check of its call";
    EXPECT_EQ(prompt->Messages()[1].caption, "Required Argument");
    EXPECT_EQ(prompt->Messages()[2].text, "Script OK - No syntax errors were found.") << "the wizard's call is sound Lua";

    ASSERT_TRUE(program->Frame().Commands().Execute(qnse::ID_FILE_SAVE));
    // The file is compared with the text taken before the second check, so neither the check nor
    // the save may change the script.
    EXPECT_EQ(ReadFileText(script), edited);
}

// The script shows at the editor's font size in points, the default one and one chosen in
// Editor Settings, with lines tall enough to read. A key typed into the script marks the
// window's title and enables the toolbar's Save button at once.
TEST_F(ScriptEditorJourney, AScriptShowsAtItsSetSizeAndTypingEnablesTheToolbarsSave) {
    // The three lines hold a comment, a keyword and strings, which are the lexer styles whose
    // sizes are read below.
    const std::string a =
        roots.Write("work/a.lua", "-- greeting\r\nlocal name = \"world\";\r\nDialog.Message(\"Hello\", name);\r\n");
    StartProgram({a});
    qnse::CMainFrame& main = program->Frame();
    main.resize(760, 420);
    QApplication::processEvents();
    ASSERT_EQ(main.Frames().size(), 1u);
    CCodeSenseCtrl* editor = main.Frames()[0]->View().Editor();
    const auto styleSize = [editor](int style) {
        return int(editor->SendScintilla(QsciScintillaBase::SCI_STYLEGETSIZE, style));
    };
    const auto lineHeight = [editor] { return int(editor->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0)); };
    const int dpi = editor->logicalDpiY();
    // The expected size is derived from the default font's height and the screen's resolution, so
    // the test does not depend on one display setting.
    const int defaultPoints = int(std::lround(CCodeSenseCtrl::PointSizeOf(CCodeFont().lfHeight, dpi)));
    for (int style : {int(QsciScintillaBase::STYLE_DEFAULT), int(QsciLexerLua::Comment), int(QsciLexerLua::String)})
        EXPECT_EQ(styleSize(style), defaultPoints) << style;
    EXPECT_GE(lineHeight(), 12) << "the default font's lines are readable";

    CCodeSettingsDlg settings(editor);
    // Creates the dialog's controls ahead of DoModal, so that the size can be read and changed
    // before the dialog runs.
    settings.EnsureInitialized();
    EXPECT_EQ(settings.FontSize()->value(), defaultPoints);
    settings.FontSize()->setValue(16);
    WhenModalShown([](QWidget* dialog) { SendKey(dialog, Qt::Key_Return); });
    EXPECT_EQ(settings.DoModal(), IDOK);
    EXPECT_EQ(styleSize(QsciScintillaBase::STYLE_DEFAULT), 16);
    EXPECT_EQ(styleSize(QsciLexerLua::Keyword), 16);
    // A point is 1/72 inch: at 96 dots per inch 16 points give 16 * 96 / 72 = 21 pixels, rounded
    // down.
    EXPECT_GE(lineHeight(), 16 * dpi / 72) << "lines at least as tall as the chosen size";

    QAction* save = main.Commands().Action(qnse::ID_FILE_SAVE);
    auto* saveButton = qobject_cast<QToolButton*>(main.ToolBar()->widgetForAction(save));
    ASSERT_NE(saveButton, nullptr) << "Save is on the toolbar";
    EXPECT_FALSE(saveButton->isEnabled()) << "nothing to save yet";
    EXPECT_EQ(main.windowTitle().toStdString(), "a.lua - QNScriptEditor");
    editor->setFocus();
    // The key goes straight to the editor with sendEvent, which returns once it is handled. No
    // event loop runs before the button and title are checked, so an update put off to a later
    // event would fail the test.
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
    QApplication::sendEvent(editor, &typed);
    EXPECT_TRUE(saveButton->isEnabled()) << "Save as soon as the script changes";
    EXPECT_EQ(main.windowTitle().toStdString(), "a.lua* - QNScriptEditor");
    QApplication::processEvents();
    const QString folder = QDir(QCoreApplication::applicationDirPath() + "/../test-screenshots").absolutePath();
    QDir().mkpath(folder);
    EXPECT_TRUE(main.grab().save(folder + "/script-editor-font-size.png"));

    saveButton->click();
    EXPECT_FALSE(saveButton->isEnabled()) << "saved: nothing left to save";
    EXPECT_EQ(main.windowTitle().toStdString(), "a.lua - QNScriptEditor");
    // The caret stood at the start of the freshly opened file, so the typed character is the first
    // one saved.
    EXPECT_EQ(ReadFileText(a).front(), 'x');
}

// Lines typed into a script are saved with the line endings the script was opened with; a new
// script gets CR LF, as every script the program writes.
TEST_F(ScriptEditorJourney, TypedLinesKeepTheLineEndingsTheScriptWasOpenedWith) {
    const struct {
        const char* name;
        std::string eol;
    } rows[] = {{"unix.lua", "\n"}, {"windows.lua", "\r\n"}, {"classic-mac.lua", "\r"}};
    std::vector<std::string> files;
    for (const auto& row : rows)
        files.push_back(roots.Write(std::string("work/") + row.name, "a = 1" + row.eol + "b = 2" + row.eol));
    StartProgram(files);
    const std::vector<qnse::CChildFrame*> frames = program->Frame().Frames();
    // Windows are taken to stand in the order of the command line, so index i picks the same
    // script in rows, files and frames.
    ASSERT_EQ(frames.size(), std::size(rows));
    for (size_t i = 0; i < frames.size(); ++i) {
        CCodeSenseCtrl* editor = frames[i]->View().Editor();
        editor->setFocus();
        // With the caret at the start of the second line, x and Return make a line of their own:
        // the Unix file becomes a = 1, x, b = 2, each ended by a line feed.
        editor->SetSel({{1, 0}, {1, 0}});
        for (const Qt::Key key : {Qt::Key_X, Qt::Key_Return}) {
            // Return carries the same carriage return for each file, so the ending that is saved
            // has to come from the editor and not from the key.
            QKeyEvent typed(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_X ? "x" : "\r");
            QApplication::sendEvent(editor, &typed);
        }
        ASSERT_TRUE(frames[i]->Document().DoFileSave()) << rows[i].name;
        const std::string& eol = rows[i].eol;
        EXPECT_EQ(ReadFileText(files[i]), "a = 1" + eol + "x" + eol + "b = 2" + eol) << rows[i].name;
    }
    qnse::CChildFrame* created = program->Frame().NewDocument();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->View().Editor()->eolMode(), QsciScintilla::EolWindows) << "a new script";
}

// Runs the program as a user would from a command line and tells the two outcomes apart by exit
// status: 0 for help, 2 when a window would be needed but there is no display.
TEST(ScriptEditorCommandLine, HelpPrintsTheCommandLineAndAWindowWithoutADisplayIsRefused) {
    CTempFolder folder;
    for (const char* arguments : {"--help", "-h", "'/?'"}) {
        const ProgramRun run = RunProgram(folder, arguments, std::string(), "QNScriptEditor");
        EXPECT_EQ(run.status, 0) << arguments << ": " << run.err;
        EXPECT_EQ(run.out.find("Usage:\n  QNScriptEditor [FILE...] [/CONFIG:file]"), 0u) << run.out;
    }
    for (const char* arguments : {"", "a.lua"}) {
        const ProgramRun run = RunProgram(folder, arguments, std::string(), "QNScriptEditor");
        EXPECT_EQ(run.status, 2) << arguments << ": " << run.err;
        EXPECT_NE(run.err.find("QNScriptEditor needs a display"), std::string::npos) << run.err;
    }
}

// The script editor's own version, the one its About box shows, without a display.
TEST(ScriptEditorCommandLine, VersionPrintsTheEditorsVersion) {
    CTempFolder folder;
    // The second form puts the option after a file name: the version is still printed and no
    // window is tried, which would end with status 2.
    for (const char* arguments : {"--version", "a.lua --version"}) {
        const ProgramRun run = RunProgram(folder, arguments, std::string(), "QNScriptEditor");
        EXPECT_EQ(run.status, 0) << arguments << ": " << run.err;
        EXPECT_EQ(run.out, "QNScriptEditor 2.0.0.0\n") << arguments;
        EXPECT_EQ(run.err, "") << arguments;
    }
    EXPECT_NE(RunProgram(folder, "--help", std::string(), "QNScriptEditor").out.find("\n  QNScriptEditor --version\n"),
              std::string::npos);
}
