/*
 * Tests the code editor window as a whole: preferences, macros, syntax check, context menu, keys,
 * dropped files, opening and saving, printing, bookmarks, insert commands and help. CTestEditor
 * answers the dialogs from fields set by a test and counts how often it was asked, while a
 * scripted prompt collects the message boxes. Hot keys, macros and the installed prompt are static
 * and outlive an editor, so both fixtures reset the hot keys and put the prompt back afterwards. A
 * second fixture runs the editor for its script editor host, where some of the same steps have
 * other results.
 */
#include "codeedit/CodeCommands.h"
#include "codeedit/CodePreferences.h"
#include "codeedit/ui/QNCodeEditorWnd.h"
#include "platform/Prompt.h"
#include "testsupport/FileContents.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPrinter>
#include <QUrl>
#include <Qsci/qscilexer.h>

namespace {

// The editor with its dialogs answered by the test and its action commands counted.
class CTestEditor : public CQNCodeEditorWnd {
public:
    // The dialogs' answers; one left empty stands for a cancelled dialog.
    std::optional<std::string> variable, filePath, folderPath, openPath, savePath;
    // The names ChooseVariable was last given, to see what the variable source supplied.
    std::vector<std::string> offeredNames;
    // Stands in for finding a call in the text. Empty means there is none at the caret, which
    // disables the Edit Action entry and sends F1 to the general topic.
    std::string actionAtCaret;
    std::string pdfPath;
    int editActions = 0;
    int variableAsked = 0, fileAsked = 0, folderAsked = 0;

    std::string GetActionNameAtCaret() override { return actionAtCaret; }
    // Just counts, so keys and double clicks can be tested without opening a sheet.
    void EditAction() override { ++editActions; }

    // Sends the key down and nothing more. A test that wants the key let go calls Release, so two
    // keys can be held at once.
    void Press(int key, Qt::KeyboardModifiers modifiers) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(this, &press);
    }
    // dropEvent is protected in Qt, so a test needs this way in.
    void Drop(QDropEvent* event) { dropEvent(event); }
    void Release(int key, Qt::KeyboardModifiers modifiers) {
        QKeyEvent release(QEvent::KeyRelease, key, modifiers);
        QApplication::sendEvent(this, &release);
    }

protected:
    std::optional<std::string> ChooseVariable(const std::vector<std::string>& names) override {
        // Counted before the answer is looked at, so a cancelled dialog counts as asked.
        ++variableAsked;
        offeredNames = names;
        return variable;
    }
    std::optional<std::string> ChooseFilePath() override {
        ++fileAsked;
        return filePath;
    }
    std::optional<std::string> ChooseFolderPath() override {
        ++folderAsked;
        return folderPath;
    }
    std::optional<std::string> ChooseOpenPath() override { return openPath; }
    std::optional<std::string> ChooseSavePath(const std::string&) override { return savePath; }
    bool ChoosePrinter(QPrinter& printer) override {
        // Turns the printer to a PDF file and reports it as chosen, so printing needs neither a
        // dialog nor a device.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdfPath));
        return true;
    }
};

class CodeEditorWndTest : public ::testing::Test {
protected:
    void SetUp() override {
        CCodeSenseCtrl::ResetDefaultHotKeys();
        // Macros are static like the hot keys, and one recorded by another test would otherwise be
        // written into this test's preferences.
        for (int i = 0; i < CCodeSenseCtrl::kMacroCount; ++i)
            CCodeSenseCtrl::SetMacro(i, std::string());
        // Install returns the prompt that was there before. TearDown restores it, or the program
        // would go on using this fixture's prompt after its destruction.
        m_previous = CPrompt::Install(&prompt);
        editor.RegisterLuaLanguage();
        editor.SetPreferencesFile(temp / "_codeprefs.xml");
        editor.resize(500, 300);
        editor.show();
        // The key tests need an editor that is shown and has the focus, as it would be for a user.
        editor.setFocus();
    }
    void TearDown() override { CPrompt::Install(m_previous); }

    static QAction* Find(QMenu* menu, int id) {
        // findChildren searches the whole tree below the menu, so entries of submenus owned by it
        // are found too. The result is null for an id the menu lacks.
        for (QAction* action : menu->findChildren<QAction*>())
            if (action->data().toInt() == id)
                return action;
        return nullptr;
    }

    // Folder and prompt are declared before the editor and so outlive it.
    CTempFolder temp;
    CScriptedPrompt prompt;
    CTestEditor editor;

private:
    CPrompt* m_previous = nullptr;
};

// An empty selection, with start and end at the same place.
CCodeRange Caret(int line, int column) { return {{line, column}, {line, column}}; }

}  // namespace

TEST_F(CodeEditorWndTest, MissingPreferencesFileBindsCtrlAAndCtrlZ) {
    // A stray binding that must be gone after loading: with no file, the table starts again from
    // the defaults before Ctrl+A and Ctrl+Z are bound.
    CCodeSenseCtrl::RegisterHotKey({HOTKEYF_ALT, 'A'}, CMD_SELECTALL);
    // A missing file is not a failure; the result is still 1.
    ASSERT_EQ(editor.LoadPreferences(), 1);
    EXPECT_EQ(CCodeSenseCtrl::HotKeyTable().FindCommand({HOTKEYF_CONTROL, 'A'}), CMD_SELECTALL);
    EXPECT_EQ(CCodeSenseCtrl::HotKeyTable().FindCommand({HOTKEYF_CONTROL, 'Z'}), CMD_UNDO);
    EXPECT_EQ(CCodeSenseCtrl::HotKeyTable().FindCommand({HOTKEYF_ALT, 'A'}), -1) << "the table was reset";
    EXPECT_EQ(CCodeSenseCtrl::HotKeyTable().FindCommand({HOTKEYF_CONTROL, 'F'}), CMD_FIND) << "defaults stay";

    editor.SetText("one two");
    // Checks that the binding works from the keyboard and is not just listed in the table.
    editor.Press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(editor.selectedText(), "one two");
}

TEST_F(CodeEditorWndTest, PreferencesWithoutHotKeysGiveTheDefaultsPlusCtrlA) {
    // A valid root without a HotKeys element. For this host the table goes back to the defaults
    // plus Ctrl+A, and the Alt+Q added below is lost; the script editor host keeps its table in
    // the same case.
    temp.Write("_codeprefs.xml", "<CodePreferences><UndoLevels><UndoLimit>5</UndoLimit></UndoLevels></CodePreferences>");
    CCodeSenseCtrl::RegisterHotKey({HOTKEYF_ALT, 'Q'}, CMD_FIND);
    editor.LoadPreferences();
    CCodeHotKeyTable expected = CCodeHotKeyTable::Defaults();
    expected.Register({HOTKEYF_CONTROL, 'A'}, CMD_SELECTALL);
    EXPECT_EQ(CCodeSenseCtrl::HotKeyTable(), expected);
    EXPECT_EQ(editor.GetUndoLimit(), 5);
}

// A file that is not a preferences file (no CodePreferences root) leaves the editor as set up:
// its code-tip key, its other hot keys and its font.
TEST_F(CodeEditorWndTest, APreferencesFileWithoutItsRootChangesNothing) {
    temp.Write("_codeprefs.xml", "<Settings><Font><lfHeight>-30</lfHeight></Font><UndoLevels><UndoLimit>5</UndoLimit>"
                                 "</UndoLevels></Settings>");
    CCodeSenseCtrl::RegisterHotKey({HOTKEYF_ALT, 'Q'}, CMD_FIND);
    const CCodeHotKeyTable before = CCodeSenseCtrl::HotKeyTable();
    // Makes sure there is a code-tip key to lose before the file is loaded.
    ASSERT_EQ(before.FindCommand({HOTKEYF_CONTROL | HOTKEYF_SHIFT, ' '}), CMD_CODETIP);
    const std::optional<CCodeFont> font = editor.GetCodeFont();
    editor.LoadPreferences();
    EXPECT_EQ(CCodeSenseCtrl::HotKeyTable(), before);
    ASSERT_TRUE(editor.GetCodeFont().has_value());
    EXPECT_EQ(editor.GetCodeFont()->lfHeight, font->lfHeight);
    // The file's limit of 5 was not taken; -1 is the value an editor has before a limit is set.
    EXPECT_EQ(editor.GetUndoLimit(), -1);
}

TEST_F(CodeEditorWndTest, FontOnlyPreferencesGiveASixteenPixelFont) {
    // A negative lfHeight is the character height in pixels, as in a Windows LOGFONT, so -16 asks
    // for 16 pixels. The name and weight the file leaves out come from the defaults checked below.
    temp.Write("_codeprefs.xml", "<CodePreferences><Font><lfHeight>-16</lfHeight></Font></CodePreferences>");
    editor.LoadPreferences();
    ASSERT_TRUE(editor.GetCodeFont().has_value());
    EXPECT_EQ(editor.GetCodeFont()->lfFaceName, "Courier New");
    EXPECT_EQ(editor.GetCodeFont()->lfWeight, 400u);
    ASSERT_NE(editor.lexer(), nullptr);
    const QFont font = editor.lexer()->font(0);
    const QFontInfo info(font);
    EXPECT_EQ(info.pixelSize(), 16);
    // Monospaced by what is drawn: "i" as wide as "W" (Qt's fixed-pitch flag is false for some
    // monospaced faces).
    const QFontMetricsF metrics(font);
    EXPECT_EQ(metrics.horizontalAdvance(QLatin1Char('i')), metrics.horizontalAdvance(QLatin1Char('W')))
        << info.family().toStdString();
    EXPECT_EQ(info.weight(), QFont::Normal);
}

TEST_F(CodeEditorWndTest, SavedPreferencesReadBackUnchanged) {
    // Values the control cannot show go round as well as those it can.
    editor.SetSetting(CS_HSPLITTER, 0);
    editor.SetSetting(CS_LINETOOLTIPS, 1);
    editor.SetSetting(CS_PRESERVECASE, 1);
    editor.SetSetting(CS_NORMALIZECASE, 1);
    editor.SetSetting(CS_TABSIZE, 3);
    CodeColorSet colors = editor.GetColors();
    colors[CC_LINENUMBERSEPARATELINE] = 0x123456;
    colors[CC_LEFTMARGINSEPARATELINE] = 0x654321;
    colors[CC_TAGENTITYFOREGROUND] = 0x00FF00;
    editor.SetColors(colors);
    CodeFontStyleSet styles = editor.GetFontStyles();
    styles[CF_KEYWORD] = kFontStyleBold;
    styles[CF_TAGTEXT] = 5;
    editor.SetFontStyles(styles);
    editor.SetLineNumbering({1, 0, 17});
    editor.SetUndoLimit(42);
    CCodeFont font;
    font.lfHeight = -14;
    font.lfFaceName = "DejaVu Sans Mono";
    editor.SetCodeFont(font);
    CCodeSenseCtrl::RegisterHotKey({HOTKEYF_CONTROL, 'K', HOTKEYF_CONTROL, 'C'}, CMD_LOWERCASESELECTION);
    ASSERT_EQ(editor.SavePreferences(), 1);
    const std::string first = ReadFileText(temp / "_codeprefs.xml");
    const std::string hotKeys = CCodeSenseCtrl::GetHotKeys();

    // The table is static, so without this reset the second editor would see the Ctrl+K, Ctrl+C
    // binding even if the file had lost it.
    CCodeSenseCtrl::ResetDefaultHotKeys();
    // A second editor that shares no settings of its own with the first: what it shows afterwards
    // came from the file.
    CTestEditor other;
    other.RegisterLuaLanguage();
    other.SetPreferencesFile(temp / "_codeprefs.xml");
    other.LoadPreferences();
    EXPECT_EQ(other.GetSetting(CS_HSPLITTER), 0);
    EXPECT_EQ(other.GetSetting(CS_PRESERVECASE), 1);
    EXPECT_EQ(other.tabWidth(), 3);
    EXPECT_EQ(other.GetColors(), colors);
    EXPECT_EQ(other.GetFontStyles(), styles);
    EXPECT_EQ(other.GetLineNumbering(), (CLineNumbering{1, 0, 17}));
    EXPECT_EQ(other.GetUndoLimit(), 42);
    EXPECT_EQ(other.GetCodeFont(), font);
    EXPECT_EQ(CCodeSenseCtrl::GetHotKeys(), hotKeys);

    other.SetPreferencesFile(temp / "again.xml");
    ASSERT_EQ(other.SavePreferences(), 1);
    // Saving what was just loaded must give the same text, which also covers values that have no
    // check of their own above.
    EXPECT_EQ(ReadFileText(temp / "again.xml"), first);
}

TEST_F(CodeEditorWndTest, RecordedMacrosAndForeignBuffersInThePreferences) {
    editor.SetText("");
    // Record "ab" into the first slot the recorder is given.
    class CSlotEditor : public CTestEditor {
    protected:
        // Answers the question of which slot to record into; slots count from 0.
        int ChooseMacroSlot() override { return 6; }
    } recorder;
    recorder.RegisterLuaLanguage();
    recorder.show();
    recorder.setFocus();
    // The same command starts the recording and, given again below, ends it.
    recorder.ExecuteCmd(CMD_RECORDMACRO);
    // The events carry their text as well as the key code, as the typed characters have to end up
    // in the macro.
    for (auto [key, text] : {std::pair{Qt::Key_A, "a"}, std::pair{Qt::Key_B, "b"}}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(&recorder, &press);
    }
    recorder.ExecuteCmd(CMD_RECORDMACRO);
    const std::string macro = CCodeSenseCtrl::GetMacro(6);
    ASSERT_FALSE(macro.empty());
    ASSERT_EQ(editor.SavePreferences(), 1);

    // Empties the static slot, so that the macro found after loading must have come from the file.
    CCodeSenseCtrl::SetMacro(6, std::string());
    editor.LoadPreferences();
    EXPECT_EQ(CCodeSenseCtrl::GetMacro(6), macro);
    // The play commands follow one another, so slot 6 is CMD_PLAYMACRO1 + 6. It is played in
    // another editor than the one that recorded it.
    editor.ExecuteCmd(CMD_PLAYMACRO1 + 6);
    EXPECT_EQ(editor.GetText(), "ab");

    // A file whose buffers come from elsewhere changes neither the macros nor the hot keys.
    CCodePreferences foreign;
    ASSERT_TRUE(ReadCodePreferences(temp / "_codeprefs.xml", foreign));
    // Replaces both buffers with bytes the editor did not write. Loading must refuse them and keep
    // the values in use, rather than clear them.
    foreign.macros[6] = std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09", 9);
    foreign.hotKeys = std::string(24, '\x07');
    ASSERT_TRUE(WriteCodePreferences(temp / "_codeprefs.xml", foreign));
    const std::string hotKeys = CCodeSenseCtrl::GetHotKeys();
    editor.LoadPreferences();
    EXPECT_EQ(CCodeSenseCtrl::GetMacro(6), macro);
    EXPECT_EQ(CCodeSenseCtrl::GetHotKeys(), hotKeys);
}

TEST_F(CodeEditorWndTest, SyntaxCheckReportsAndMovesTheCaret) {
    // One check: the text, whether success is to be reported, the expected result and messages,
    // and the line the caret should be on after an error.
    struct Row {
        std::string text;
        bool report;
        int result;
        std::vector<std::string> messages;
        int caretLine;
    };
    std::string twelve;
    for (int i = 1; i < 12; ++i)
        twelve += "x = " + std::to_string(i) + "\r\n";
    twelve += "y = = 12\r\nz = 13";
    const std::string ok = "Status: Script OK - No syntax errors were found.";
    // The second and fifth rows show what report does: false silences the success message but not
    // an error. The third calls a function that does not exist and still passes, since the text is
    // parsed and not run.
    const Row rows[] = {
        {"", true, 1, {ok}, 0},
        {"", false, 1, {}, 0},
        {"Missing.Function(1)", false, 1, {}, 0},
        {"function f()", true, 0, {"Syntax Error: Line=1: 'end' expected near '<eof>'"}, 0},
        {"function f()", false, 0, {"Syntax Error: Line=1: 'end' expected near '<eof>'"}, 0},
        {twelve, false, 0, {"Syntax Error: Line=12: unexpected symbol near '='"}, 11},
    };
    for (const Row& row : rows) {
        // A prompt for each row, so its message list starts empty.
        CScriptedPrompt check;
        CPrompt::Install(&check);
        editor.SetText(row.text);
        editor.SetSel(Caret(editor.GetLineCount() - 1, 0));
        EXPECT_EQ(editor.CheckSyntax(row.report), row.result) << row.text;
        std::vector<std::string> shown;
        for (const auto& message : check.Messages()) {
            shown.push_back(message.caption + ": " + message.text);
            EXPECT_EQ(message.type, message.caption == "Status" ? MB_OK | MB_ICONEXCLAMATION : MB_OK | MB_ICONERROR);
        }
        EXPECT_EQ(shown, row.messages) << row.text;
        if (row.result == 0) {
            EXPECT_EQ(editor.GetSel().start.line, row.caretLine) << row.text;
        }
        EXPECT_EQ(editor.GetText(), row.text) << "the check never changes the text";
        // The row's prompt is about to go out of scope, so the fixture's has to be installed again
        // first.
        CPrompt::Install(&prompt);
    }
}

TEST_F(CodeEditorWndTest, MenuEntriesFollowTheEditorsState) {
    // Paste depends on the clipboard, which is shared with whatever ran before.
    QApplication::clipboard()->clear();
    editor.SetText("");
    auto menu = editor.CreateContextMenu();
    // Takes the entry for granted: the id must be one the menu has, as Find gives null otherwise.
    auto enabled = [&](int id) { return Find(menu.get(), id)->isEnabled(); };
    EXPECT_FALSE(enabled(ID_CODE_FIND)) << "nothing to find in an empty text";
    EXPECT_FALSE(enabled(ID_CODE_REPLACE));
    EXPECT_FALSE(enabled(ID_CODE_CUT));
    EXPECT_FALSE(enabled(ID_CODE_COPY));
    EXPECT_FALSE(enabled(ID_CODE_PASTE));
    EXPECT_FALSE(enabled(ID_CODE_UPPERCASE));
    EXPECT_FALSE(enabled(ID_CODE_LOWERCASE));
    EXPECT_FALSE(enabled(ID_CODE_EDITACTION)) << "no action call at the caret";
    EXPECT_FALSE(Find(menu.get(), ID_CODE_SHOWWHITESPACE)->isChecked());
    EXPECT_FALSE(Find(menu.get(), ID_CODE_DOUBLECLICKEDIT)->isChecked());

    editor.SetText("abc");
    // An edit made through the control, which gives Undo something to take back.
    editor.insertAt("d", 0, 3);
    editor.SetSel({{0, 0}, {0, 2}});
    // Fills the clipboard, which is what enables Paste further down.
    editor.copy();
    editor.ExecuteCmd(CMD_TOGGLEWHITESPACEDISPLAY);
    editor.SetDoubleClickEdit(true);
    editor.actionAtCaret = "Dialog.Message";
    // The menu was built while the editor was empty; its entries change when this is called, not
    // by themselves.
    editor.UpdateMenuItems(menu.get());
    for (int id : {ID_CODE_FIND, ID_CODE_REPLACE, ID_CODE_CUT, ID_CODE_COPY, ID_CODE_PASTE, ID_CODE_UPPERCASE,
                   ID_CODE_LOWERCASE, ID_CODE_EDITACTION, ID_CODE_UNDO})
        EXPECT_TRUE(enabled(id)) << id;
    EXPECT_FALSE(enabled(ID_CODE_REDO)) << "redo only when the control can redo";
    EXPECT_TRUE(Find(menu.get(), ID_CODE_SHOWWHITESPACE)->isChecked());
    EXPECT_TRUE(Find(menu.get(), ID_CODE_DOUBLECLICKEDIT)->isChecked());
    // Taking the insertion back is what makes a redo possible.
    editor.undo();
    editor.UpdateMenuItems(menu.get());
    EXPECT_TRUE(enabled(ID_CODE_REDO));

    // Double-click Edit follows an outside flag once bound to one.
    bool preference = false;
    // From here the bool counts and no longer the editor's own setting, which was true: the state
    // reads false at once, and the menu entry writes through the pointer.
    editor.SetDoubleClickEditFlag(&preference);
    EXPECT_FALSE(editor.IsDoubleClickEdit());
    Find(menu.get(), ID_CODE_DOUBLECLICKEDIT)->trigger();
    EXPECT_TRUE(preference);
}

TEST_F(CodeEditorWndTest, CtrlKeysOfTheEditor) {
    editor.SetText("x = 1");
    editor.variable = "%AppFolder%";
    // Ctrl+E held while F7 goes down: both are handled in that one key event.
    editor.Press(Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(editor.editActions, 1);
    // Reset because E is still down: pressing F7 now has to run Edit Action a second time as well
    // as the syntax check.
    editor.editActions = 0;
    editor.Press(Qt::Key_F7, Qt::ControlModifier);
    EXPECT_EQ(editor.editActions, 1);
    ASSERT_EQ(prompt.Messages().size(), 1u);
    EXPECT_EQ(prompt.Messages()[0].text, "Script OK - No syntax errors were found.");
    editor.Release(Qt::Key_F7, Qt::ControlModifier);
    editor.Release(Qt::Key_E, Qt::ControlModifier);

    // B and L together run only Insert Variable.
    editor.Press(Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(editor.fileAsked, 1);
    // L is still held, yet fileAsked stays at 1: with both keys down Insert Variable wins and
    // Insert File Path is skipped.
    editor.Press(Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(editor.variableAsked, 1);
    EXPECT_EQ(editor.fileAsked, 1);
    editor.Release(Qt::Key_B, Qt::ControlModifier);
    editor.Release(Qt::Key_L, Qt::ControlModifier);
    editor.Press(Qt::Key_D, Qt::ControlModifier);
    editor.Release(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(editor.folderAsked, 1);
    EXPECT_EQ(editor.GetText(), "%AppFolder%x = 1") << "the variable went in at the caret; L and D were cancelled";
    EXPECT_EQ(editor.editActions, 1);
}

TEST_F(CodeEditorWndTest, DoubleClickEditsActionOnlyWhenAsked) {
    editor.SetText("Dialog.Message(\"a\", \"b\")");
    auto doubleClick = [&](Qt::KeyboardModifiers modifiers) {
        // Mouse events of a scroll area arrive at its viewport, so the click goes there. The point
        // 20,5 is near the start of the first line.
        QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(20, 5), editor.viewport()->mapToGlobal(QPointF(20, 5)),
                          Qt::LeftButton, Qt::LeftButton, modifiers);
        QApplication::sendEvent(editor.viewport(), &event);
    };
    doubleClick(Qt::NoModifier);
    EXPECT_EQ(editor.editActions, 0) << "the option is off";
    doubleClick(Qt::ControlModifier);
    EXPECT_EQ(editor.editActions, 1) << "Ctrl always edits";
    editor.SetDoubleClickEdit(true);
    doubleClick(Qt::NoModifier);
    EXPECT_EQ(editor.editActions, 2);
}

TEST_F(CodeEditorWndTest, DroppedLuaFilesAreJoined) {
    // The first file has no line break at its end; the editor has to put one in before the next
    // file, or "b = 2c = 3" would result.
    const std::string first = temp.Write("first.lua", "a = 1\r\nb = 2");
    const std::string second = temp.Write("SCRIPT.LUA", "c = 3");
    const std::string text = temp.Write("notes.txt", "not a script");
    const std::string missing = temp / "gone.lua";
    editor.SetText("");
    // The text file and the missing one are passed over without stopping the rest, and the
    // extension counts in capitals too.
    editor.DropFiles({first, text, missing, second});
    EXPECT_EQ(editor.GetText(), "a = 1\r\nb = 2\r\nc = 3");
    EXPECT_EQ(editor.GetSel().end, (CTextPosition{2, 5}));
    EXPECT_TRUE(editor.IsModified());

    // A drop event of the window system appends to the text there.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(first))});
    // Dropped with the editor already filled, so the file is added at the end, after a line break,
    // and replaces nothing.
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    editor.Drop(&drop);
    EXPECT_EQ(editor.GetText(), "a = 1\r\nb = 2\r\nc = 3\r\na = 1\r\nb = 2");

    editor.DropFiles({text});
    EXPECT_EQ(editor.GetText(), "a = 1\r\nb = 2\r\nc = 3\r\na = 1\r\nb = 2") << "only .lua files are taken";
}

TEST_F(CodeEditorWndTest, OpenAndSaveFailuresAreShown) {
    editor.SetText("keep me");
    editor.openPath = temp / "missing.lua";
    editor.OnCommand(ID_CODE_OPEN);
    // The folder does not exist, so the file cannot be created.
    editor.savePath = temp / "no folder/out.lua";
    editor.OnCommand(ID_CODE_SAVE);
    ASSERT_EQ(prompt.Messages().size(), 2u);
    // Each says why after the path.
    EXPECT_EQ(prompt.Messages()[0].text,
              "Failed to load text file:\n\n" + *editor.openPath + "\n\nNo such file or directory");
    EXPECT_EQ(prompt.Messages()[1].text,
              "Failed to save text file:\n\n" + *editor.savePath + "\n\nNo such file or directory");
    for (const auto& message : prompt.Messages()) {
        EXPECT_EQ(message.caption, "Export Error");
        EXPECT_EQ(message.type, MB_OK | MB_ICONEXCLAMATION);
    }
    // A failed load must not have emptied the editor first.
    EXPECT_EQ(editor.GetText(), "keep me");

    editor.savePath = temp / "out.lua";
    editor.OnCommand(ID_CODE_SAVE);
    EXPECT_EQ(ReadFileText(temp / "out.lua"), "keep me");
    // Emptied so that the text found after opening can have come just from the file.
    editor.SetText("");
    editor.SetModified(false);
    editor.openPath = editor.savePath;
    editor.OnCommand(ID_CODE_OPEN);
    EXPECT_EQ(editor.GetText(), "keep me");
    // Still the two messages from the failures: a save and a load that work say nothing.
    EXPECT_EQ(prompt.Messages().size(), 2u);
}

TEST_F(CodeEditorWndTest, PrintsToAPdfFile) {
    editor.SetText("-- a script\r\nDialog.Message(\"Title\", \"Text\")\r\n");
    editor.pdfPath = temp / "script.pdf";
    editor.OnCommand(ID_CODE_PRINT);
    const std::string pdf = ReadFileText(editor.pdfPath);
    ASSERT_GT(pdf.size(), 100u);
    // PDF files start with this signature, so a file of another kind or an empty one would not
    // pass.
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
}

TEST_F(CodeEditorWndTest, BookmarkMarginShowsWhileABookmarkRemains) {
    editor.SetText("a\r\nb\r\nc");
    // The margin is hidden by giving it no width, so its width tells whether it is shown.
    auto marginShown = [&] { return editor.marginWidth(CCodeSenseCtrl::kBookmarkMargin) > 0; };
    EXPECT_FALSE(marginShown());
    editor.OnCommand(ID_CODE_BOOKMARKTOGGLE);
    EXPECT_TRUE(marginShown());
    editor.OnCommand(ID_CODE_BOOKMARKTOGGLE);
    EXPECT_FALSE(marginShown()) << "the last bookmark went";
    // Bookmarks set from a list of lines must show the margin just as toggling does.
    editor.RestoreBookmarks({0, 2});
    EXPECT_TRUE(marginShown());
    editor.OnCommand(ID_CODE_BOOKMARKCLEARALL);
    EXPECT_FALSE(marginShown());
    editor.RestoreBookmarks({});
    EXPECT_FALSE(marginShown());

    // A bookmark toggled with the control's own key updates the margin when the key is let go.
    editor.Press(Qt::Key_F2, Qt::ControlModifier);
    EXPECT_EQ(editor.GetBookmarkCount(), 1);
    editor.Release(Qt::Key_F2, Qt::ControlModifier);
    EXPECT_TRUE(marginShown());
}

TEST_F(CodeEditorWndTest, InsertCommandsPutTheirTextAtTheCaret) {
    // Supplies the names that the variable dialog offers; ChooseVariable records them for the
    // check after the loop.
    editor.SetVariableNameSource([] { return std::vector<std::string>{"%AppFolder%", "%SrcDir%"}; });
    std::optional<std::string> reference;
    // The chooser is asked when the command runs, so it sees the value of reference at that
    // moment; empty means cancelled.
    editor.SetFileReferenceChooser([&] { return reference; });
    struct Row {
        std::string before;
        // Sets the dialog's answer. It runs right before the command, so the rows can be built in
        // advance without disturbing one another.
        std::function<void()> choose;
        int command;
        // May run backwards, with the start behind the end, as when the user selects from right to
        // left.
        CCodeRange sel;
        std::string after;
        CTextPosition caret;
        const char* why;
    };
    // In the first row the caret is between the quotes at column 3. Doubling the two backslashes
    // makes the path 15 characters long, so the caret ends at 18. In the second, the 15 characters
    // of the path gain a backslash before the quote, and 3 + 16 gives 19.
    const Row rows[] = {
        {"s=\"\"", [&] { editor.filePath = "C:\\Data\\a.txt"; }, ID_CODE_INSERTFILEPATH, Caret(0, 3),
         "s=\"C:\\\\Data\\\\a.txt\"", {0, 18}, "a file path, escaped"},
        {"s=\"ab\"", [&] { editor.folderPath = "/home/\xE9l\xE8ve/o'k"; }, ID_CODE_INSERTFOLDERPATH, {{0, 5}, {0, 3}},
         "s=\"/home/\xE9l\xE8ve/o\\'k\"", {0, 19}, "a folder path over a selection, counted in characters"},
        {"s=\"ab\"", [&] { editor.variable = "%SrcDir%"; }, ID_CODE_INSERTVARIABLE, {{0, 3}, {0, 5}}, "s=\"%SrcDir%\"", {0, 11},
         "a variable, unescaped"},
        {"", [&] { reference = "%AppFolder%\\Docs\\read me.txt"; }, ID_CODE_INSERTFILEREFERENCE, Caret(0, 0),
         "SessionVar.Expand(\"%AppFolder%\\\\Docs\\\\read me.txt\")", {0, 51}, "a file reference"},
    };
    for (const Row& row : rows) {
        editor.SetText(row.before);
        editor.SetSel(row.sel);
        row.choose();
        editor.OnCommand(row.command);
        EXPECT_EQ(editor.GetText(), row.after) << row.why;
        EXPECT_EQ(editor.GetSel(false).start, row.caret) << row.why;
        // Start and end are equal, so the inserted text is not left selected.
        EXPECT_EQ(editor.GetSel(false).end, row.caret) << row.why;
    }
    EXPECT_EQ(editor.offeredNames, (std::vector<std::string>{"%AppFolder%", "%SrcDir%"}));

    // Cancelled dialogs change nothing.
    editor.filePath.reset();
    editor.folderPath.reset();
    editor.variable.reset();
    reference.reset();
    editor.SetText("keep\r\nthis");
    // Selected backwards on purpose: a cancelled command must leave the direction of the selection
    // as it was, not just its extent.
    editor.SetSel({{1, 3}, {0, 1}});
    for (int id : {ID_CODE_INSERTVARIABLE, ID_CODE_INSERTFILEPATH, ID_CODE_INSERTFOLDERPATH,
                   ID_CODE_INSERTFILEREFERENCE}) {
        editor.OnCommand(id);
        EXPECT_EQ(editor.GetText(), "keep\r\nthis") << id;
        EXPECT_EQ(editor.GetSel(false).start, (CTextPosition{1, 3})) << id;
        EXPECT_EQ(editor.GetSel(false).end, (CTextPosition{0, 1})) << id;
    }
}

TEST_F(CodeEditorWndTest, HelpGoesToTheHostsCallback) {
    std::vector<std::string> asked, topics;
    editor.SetHelpTopicFunction([&](const std::string& topic) { topics.push_back(topic); });
    // The topic function alone is not enough; F1 stays without effect until the help callback is
    // set too.
    editor.Press(Qt::Key_F1, Qt::NoModifier);
    EXPECT_TRUE(topics.empty()) << "without a help callback F1 does nothing";
    editor.SetHelpCallback([&](const std::string& name) { asked.push_back(name); });
    // There is no action at the caret now, so the general topic is asked for; the next F1 finds
    // one and hands its name to the callback instead.
    editor.Press(Qt::Key_F1, Qt::NoModifier);
    editor.actionAtCaret = "File.Copy";
    editor.Press(Qt::Key_F1, Qt::NoModifier);
    EXPECT_EQ(topics, (std::vector<std::string>{"ACTION_EDITOR_GENERAL"}));
    EXPECT_EQ(asked, (std::vector<std::string>{"File.Copy"}));
}

namespace {

// The same set-up for an editor made for the script editor host, using the real class, since these
// tests need none of the answered dialogs.
class CScriptEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        CCodeSenseCtrl::ResetDefaultHotKeys();
        m_previous = CPrompt::Install(&prompt);
        editor.RegisterLuaLanguage();
        editor.SetPreferencesFile(temp / "_codeprefs.xml");
        editor.show();
        editor.setFocus();
    }
    void TearDown() override { CPrompt::Install(m_previous); }

    CTempFolder temp;
    CScriptedPrompt prompt;
    CQNCodeEditorWnd editor{nullptr, CodeEditorHost::ScriptEditor};

private:
    CPrompt* m_previous = nullptr;
};

// A full key stroke, down and up, sent to the given widget.
void Press(QWidget* widget, int key, Qt::KeyboardModifiers modifiers) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(widget, &release);
}

}  // namespace

TEST_F(CScriptEditorTest, RegisteredCommandsArriveThroughTheirHotKeys) {
    // The other fixture has this key bound before any preferences are loaded; here it is bound by
    // LoadPreferences, as the next test shows.
    EXPECT_EQ(CCodeSenseCtrl::HotKeyTable().FindCommand({HOTKEYF_CONTROL | HOTKEYF_SHIFT, VK_SPACE}), -1)
        << "no code-tip key at set-up";
    // The script editor's commands have consecutive numbers, so a loop over the range covers them.
    for (int id = SE_CMD_EDITACTION; id <= SE_CMD_ACTIONWIZARD; ++id)
        EXPECT_TRUE(CCodeSenseCtrl::IsRegisteredCommand(id)) << id;
    // Binds a registered command to a key of the test's choice, to show that a key stroke reaches
    // it through the table.
    CCodeSenseCtrl::RegisterHotKey({HOTKEYF_ALT, VK_F7}, SE_CMD_SYNTAXCHECK);
    editor.SetText("ok = true");
    Press(&editor, Qt::Key_F7, Qt::AltModifier);
    ASSERT_EQ(prompt.Messages().size(), 1u);
    EXPECT_EQ(prompt.Messages()[0].text, "Script OK - No syntax errors were found.");

    int imported = 0;
    // The handler gets the command's number, by which it can tell what is to be imported.
    editor.SetRegistryImportHandler([&](int command) { imported = command; });
    editor.ExecuteCmd(SE_CMD_IMPORTREGFILE);
    EXPECT_EQ(imported, SE_CMD_IMPORTREGFILE);
    EXPECT_FALSE(CCodeSenseCtrl::RegisterCommand(CMD_FIND, "Find", "")) << "the control's own numbers stay its own";
}

TEST_F(CScriptEditorTest, PreferencesOfTheScriptEditor) {
    // There is no preferences file yet, so these are the keys the host gets by itself.
    editor.LoadPreferences();
    const CCodeHotKeyTable& keys = CCodeSenseCtrl::HotKeyTable();
    EXPECT_EQ(keys.FindCommand({HOTKEYF_CONTROL, 'A'}), CMD_SELECTALL);
    EXPECT_EQ(keys.FindCommand({HOTKEYF_CONTROL, 'Z'}), CMD_UNDO);
    EXPECT_EQ(keys.FindCommand({HOTKEYF_CONTROL | HOTKEYF_SHIFT, VK_SPACE}), CMD_CODETIP);
    EXPECT_EQ(keys.FindCommand({HOTKEYF_CONTROL | HOTKEYF_SHIFT, 'F'}), CMD_FINDNEXT);

    ASSERT_EQ(editor.SavePreferences(), 1);
    // What this host saves does not contain the text CODE_LANGUAGE.
    EXPECT_EQ(ReadFileText(temp / "_codeprefs.xml").find("CODE_LANGUAGE"), std::string::npos);

    // A file without HotKeys leaves the table as it is.
    temp.Write("_codeprefs.xml", "<CodePreferences><UndoLevels><UndoLimit>9</UndoLimit></UndoLevels></CodePreferences>");
    CCodeSenseCtrl::RegisterHotKey({HOTKEYF_ALT, 'Q'}, CMD_FIND);
    const std::string before = CCodeSenseCtrl::GetHotKeys();
    editor.LoadPreferences();
    EXPECT_EQ(CCodeSenseCtrl::GetHotKeys(), before);
    // The rest of the file was read all the same; just the hot keys were left alone.
    EXPECT_EQ(editor.GetUndoLimit(), 9);
}

TEST_F(CScriptEditorTest, FindNextRepeatsTheLastSearch) {
    editor.SetText("a = x\r\nb = x\r\n");
    // Gives the editor a last search without opening the find dialog, which is what Find Next
    // repeats.
    editor.SetLastFind(QStringLiteral("x"), true, true);
    editor.SetSel({{0, 0}, {0, 0}});
    editor.ExecuteCmd(CMD_FINDNEXT);
    EXPECT_EQ(editor.GetSel().start, (CTextPosition{0, 4}));
    // The search goes on from the selected match, so it finds the x in the next line and not the
    // same one again.
    editor.ExecuteCmd(CMD_FINDNEXT);
    EXPECT_EQ(editor.GetSel().start, (CTextPosition{1, 4}));
}

TEST_F(CScriptEditorTest, AFailedImportSaysSo) {
    class CImporter : public CQNCodeEditorWnd {
    public:
        using CQNCodeEditorWnd::CQNCodeEditorWnd;
        std::string path;

    protected:
        // Answers the file dialog with the path set by the test.
        std::optional<std::string> ChooseOpenPath() override { return path; }
    } importer(nullptr, CodeEditorHost::ScriptEditor);
    importer.RegisterLuaLanguage();
    importer.path = temp / "missing.lua";
    importer.ExecuteCmd(SE_CMD_IMPORTSCRIPT);
    // The prompt is installed for the whole program, so the fixture's one receives the message
    // although the editor is a local one.
    ASSERT_EQ(prompt.Messages().size(), 1u);
    // The wording differs from that of the Open command, which says "load" instead of "open" for
    // the same missing file.
    EXPECT_EQ(prompt.Messages()[0].text,
              "Failed to open text file:\n\n" + importer.path + "\n\nNo such file or directory");
    EXPECT_EQ(prompt.Messages()[0].caption, "Import Error") << "a failed import is no export";
}
