/*
 * Drives a QScintilla-based code editing control through calls, command numbers and key events,
 * then compares its text, selection, bookmarks, macros, hot keys, token kinds, notifications and
 * settings with expected values. The fixture owns a subclass of the control that records
 * notification codes and answers the macro, find and properties dialogs itself, so no test waits
 * for a user. Hot keys and macros are static in the control class and outlive a single test, so
 * the fixture resets both before it selects a language. Several tests loop over tables, and in
 * some a row starts from the state the previous row left, so row order matters there.
 */
#include "codeedit/CodeCommands.h"
#include "codeedit/ui/CodeSenseCtrl.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>

namespace {

// The control with its notifications recorded and its dialogs answered.
class CRecordingCtrl : public CCodeSenseCtrl {
public:
    std::vector<int> notifications;
    QPoint lastPoint;
    // The answer ChooseMacroSlot gives: a zero-based slot, or -1 for a recording that is to be
    // dropped.
    int macroSlot = 0;
    int findShown = 0;
    int replaceShown = 0;

    void Clear() { notifications.clear(); }
    bool Saw(int code) const { return std::find(notifications.begin(), notifications.end(), code) != notifications.end(); }
    // sendEvent delivers synchronously, so the effect of the press and the release is complete on
    // return and a test can check the text at once. A key that should type something needs its
    // text passed as well as its key code.
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = QString()) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(this, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(this, &release);
    }
    // Takes a point in the control's own coordinates and puts both it and its screen position in
    // the event. The handler is called directly, without going through event dispatch.
    void RightClick(QPoint at) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, mapToGlobal(at));
        contextMenuEvent(&event);
    }

protected:
    int OnNotify(CCodeNotify& notify) override {
        notifications.push_back(notify.code);
        // Keeps the point so that a test can compare it with the screen position of the click.
        // Only this code is answered with 1.
        if (notify.code == CMN_RCLICK) {
            lastPoint = notify.point;
            return 1;
        }
        return 0;
    }
    int ChooseMacroSlot() override { return macroSlot; }
    // The conditional yields the counter itself, not a copy, so the increment lands on the member
    // that was picked.
    void ShowFindDialog(bool replace) override { ++(replace ? replaceShown : findShown); }
    bool ShowPropertiesDialog() override { return true; }
};

class CodeSenseCtrlTest : public ::testing::Test {
protected:
    // Runs before each test. The language has to be registered before it can be selected by name,
    // and a failed ASSERT here keeps the test body from running.
    void SetUp() override {
        CCodeSenseCtrl::ResetDefaultHotKeys();
        for (int i = 0; i < CCodeSenseCtrl::kMacroCount; ++i)
            CCodeSenseCtrl::SetMacro(i, std::string());
        CCodeSenseCtrl::RegisterLanguage(kLuaLanguageName, LuaLanguageDefinition());
        ASSERT_TRUE(ctrl.SetLanguage(kLuaLanguageName));
        ctrl.resize(400, 300);
        ctrl.show();
    }
    // Google Test builds a new fixture for each test, so the control starts fresh and only the
    // static tables need a reset.
    CRecordingCtrl ctrl;
};

// Lines and columns count from zero. The ends stay in the order given, so a range may run
// backwards, as Range(2, 6, 0, 7) does.
CCodeRange Range(int l1, int c1, int l2, int c2) { return {{l1, c1}, {l2, c2}}; }
// A caret is an empty range, with start and end at the same position.
CCodeRange Caret(int line, int column) { return Range(line, column, line, column); }

}  // namespace

TEST_F(CodeSenseCtrlTest, LinesAndColumnsCountCharactersOnNonAsciiText) {
    // Latin-1 bytes: each is one character, two bytes in the control's UTF-8.
    ctrl.SetText("\xE4\xF6 = \"\xE9\"\r\n\r\nlast \xFC");
    EXPECT_EQ(ctrl.GetLineCount(), 3);
    EXPECT_EQ(ctrl.GetLineText(0), "\xE4\xF6 = \"\xE9\"");
    EXPECT_EQ(ctrl.GetLineLength(0), 8);
    EXPECT_EQ(ctrl.GetLineLength(1), 0);
    EXPECT_EQ(ctrl.GetLineText(2), "last \xFC");
    EXPECT_EQ(ctrl.GetLineLength(3), -1);
    // Line breaks count as two characters: 8 for the first line, 2 for its break, 2 for the break
    // of the empty line and 6 for the last line give 18.
    EXPECT_EQ(ctrl.GetTextLength(), 8 + 2 + 2 + 6);
    EXPECT_EQ(ctrl.GetText(), "\xE4\xF6 = \"\xE9\"\r\n\r\nlast \xFC");

    ctrl.SetSel(Range(2, 6, 0, 7));
    const CCodeRange raw = ctrl.GetSel(false);
    EXPECT_EQ(raw.start, (CTextPosition{2, 6}));
    EXPECT_EQ(raw.end, (CTextPosition{0, 7}));
    const CCodeRange normal = ctrl.GetSel(true);
    EXPECT_EQ(normal.start, (CTextPosition{0, 7}));
    EXPECT_EQ(normal.end, (CTextPosition{2, 6}));
    // The closing quote is 1 character, the two line breaks are 4 and the last line is 6, which
    // makes 11.
    EXPECT_EQ(ctrl.selectedText().size(), 11) << "from after the e-acute to the end";
}

TEST_F(CodeSenseCtrlTest, InsertReplaceAndAppendWorkOnCharacterPositions) {
    struct Row {
        std::function<void()> act;
        std::string text;
        CTextPosition caret;
        const char* why;
    };
    ctrl.SetText("\xE9t\xE9\r\nb");
    // Each row edits the text the row before it left, so a row cannot be moved, removed or changed
    // without updating the expected text of those after it.
    const Row rows[] = {
        {[&] { ctrl.InsertText({0, 1}, "X"); }, "\xE9Xt\xE9\r\nb", {0, 0}, "insert at a position"},
        {[&] {
             // Columns 1 to 3 hold "Xt" after the first row. Two new characters take their place,
             // so the caret ends at 1 + 2 = 3.
             ctrl.SetSel(Range(0, 3, 0, 1));
             ctrl.ReplaceSel("\xC4\xC4");
         },
         "\xE9\xC4\xC4\xE9\r\nb", {0, 3}, "replace a backwards selection"},
        {[&] { ctrl.AppendText("\r\nc"); }, "\xE9\xC4\xC4\xE9\r\nb\r\nc", {0, 3}, "append leaves the caret"},
        {[&] {
             ctrl.SetSel(Caret(1, 1));
             ctrl.InsertTextAtCaret("a\r\nbc");
         },
         "\xE9\xC4\xC4\xE9\r\nba\r\nbc\r\nc", {2, 2}, "two lines at the caret"},
        {[&] {
             ctrl.SetSel(Caret(0, 1));
             ctrl.InsertTextAtCaret("\xE9\xE9");
         },
         "\xE9\xE9\xE9\xC4\xC4\xE9\r\nba\r\nbc\r\nc", {0, 3}, "one line at the caret"},
        {[&] { ctrl.InsertTextAtCaret(""); }, "\xE9\xE9\xE9\xC4\xC4\xE9\r\nba\r\nbc\r\nc", {0, 3}, "empty text"},
    };
    for (const Row& row : rows) {
        row.act();
        EXPECT_EQ(ctrl.GetText(), row.text) << row.why;
        EXPECT_EQ(ctrl.GetSel().end, row.caret) << row.why;
    }
}

// A letter the program's code page cannot hold changes case and is never turned into "?".
TEST_F(CodeSenseCtrlTest, CaseOfASelectionBeyondTheCodePageKeepsEveryLetter) {
    ctrl.SetUtf8Text("\xD0\xB6\xC3\xA9 x");
    // The text is six bytes but four characters, two of them taking two bytes each, so column 4 is
    // the end of the line.
    ctrl.SetSel(Range(0, 0, 0, 4));
    ASSERT_TRUE(ctrl.ExecuteCmd(CMD_UPPERCASESELECTION));
    EXPECT_EQ(ctrl.GetUtf8Text(), "\xD0\x96\xC3\x89 X");
    // Runs without a new SetSel, so the first command must have left the same text selected.
    ASSERT_TRUE(ctrl.ExecuteCmd(CMD_LOWERCASESELECTION));
    EXPECT_EQ(ctrl.GetUtf8Text(), "\xD0\xB6\xC3\xA9 x");
}

TEST_F(CodeSenseCtrlTest, InsertTextAtCaretFromLineFiveColumnThree) {
    ctrl.SetText("0\r\n1\r\n2\r\n3\r\n4\r\nabcdef\r\n6");
    ctrl.SetSel(Caret(5, 3));
    // Splits "abcdef" into "abca" and "bcdef". The caret's new column is counted from the start of
    // the inserted last line, hence 2 and not 3 + 2.
    ctrl.InsertTextAtCaret("a\r\nbc");
    EXPECT_EQ(ctrl.GetSel().end, (CTextPosition{6, 2}));
    ctrl.SetSel(Caret(5, 3));
    ctrl.InsertTextAtCaret("abc");
    EXPECT_EQ(ctrl.GetSel().end, (CTextPosition{5, 6}));
}

TEST_F(CodeSenseCtrlTest, CommandsRunByNumber) {
    struct Row {
        std::string text;
        CCodeRange sel;
        int command;
        std::string after;
        CTextPosition caret;
        const char* why;
    };
    const Row rows[] = {
        {"abc \xE9t\xE9", Range(0, 0, 0, 7), CMD_UPPERCASESELECTION, "ABC \xC9T\xC9", {0, 7}, "upper case"},
        {"ABC \xC9T\xC9", Range(0, 4, 0, 7), CMD_LOWERCASESELECTION, "ABC \xE9t\xE9", {0, 7}, "lower case"},
        {"abc", Caret(0, 1), CMD_SELECTALL, "abc", {0, 3}, "select all"},
        {"abc", Range(0, 0, 0, 2), CMD_DELETE, "c", {0, 0}, "delete"},
        {"a\r\nb\r\nc", Caret(0, 0), CMD_SCROLLTOCARET, "a\r\nb\r\nc", {0, 0}, "scroll to the caret"},
    };
    // Each row loads its own text and selection, so these rows do not depend on one another.
    for (const Row& row : rows) {
        ctrl.SetText(row.text);
        ctrl.SetSel(row.sel);
        EXPECT_TRUE(ctrl.ExecuteCmd(row.command)) << row.why;
        EXPECT_EQ(ctrl.GetText(), row.after) << row.why;
        EXPECT_EQ(ctrl.GetSel().end, row.caret) << row.why;
    }
    ctrl.SetText("x");
    // Makes one edit through QScintilla's own call, so that undo has a step to take back: "xy"
    // returns to "x" and redo becomes possible.
    ctrl.insertAt("y", 0, 1);
    ASSERT_TRUE(ctrl.CanUndo());
    ctrl.ExecuteCmd(CMD_UNDO);
    EXPECT_EQ(ctrl.GetText(), "x");
    EXPECT_TRUE(ctrl.CanRedo());
    EXPECT_FALSE(ctrl.ExecuteCmd(999)) << "an unknown command";

    EXPECT_FALSE(ctrl.IsWhitespaceDisplayEnabled());
    ctrl.ExecuteCmd(CMD_TOGGLEWHITESPACEDISPLAY);
    EXPECT_TRUE(ctrl.IsWhitespaceDisplayEnabled());
    // Checks QScintilla's state next to the control's own flag, since a toggle that changed only
    // the flag would show nothing on screen.
    EXPECT_EQ(ctrl.whitespaceVisibility(), QsciScintilla::WsVisible);
    ctrl.ExecuteCmd(CMD_TOGGLEWHITESPACEDISPLAY);
    EXPECT_EQ(ctrl.whitespaceVisibility(), QsciScintilla::WsInvisible);

    ctrl.ExecuteCmd(CMD_FIND);
    ctrl.ExecuteCmd(CMD_REPLACE);
    // Exact counts also prove that neither command opens the other's dialog.
    EXPECT_EQ(ctrl.findShown, 1);
    EXPECT_EQ(ctrl.replaceShown, 1);
}

TEST_F(CodeSenseCtrlTest, BookmarksSetGetAndJump) {
    ctrl.SetText("0\r\n1\r\n2\r\n3\r\n4\r\n5");
    ctrl.SetBookmarks({4, 1, 99});
    EXPECT_EQ(ctrl.GetBookmarks(), (std::vector<int>{1, 4})) << "a line past the end is dropped";
    struct Row {
        int from;
        int command;
        int to;
    };
    const Row rows[] = {
        {0, CMD_BOOKMARKNEXT, 1},        {1, CMD_BOOKMARKNEXT, 4},      {5, CMD_BOOKMARKNEXT, 1},
        {2, CMD_BOOKMARKPREV, 1},        {1, CMD_BOOKMARKPREV, 4},      {3, CMD_BOOKMARKJUMPTOFIRST, 1},
        {0, CMD_BOOKMARKJUMPTOLAST, 4},
    };
    for (const Row& row : rows) {
        ctrl.SetSel(Caret(row.from, 0));
        ctrl.ExecuteCmd(row.command);
        EXPECT_EQ(ctrl.GetSel().end.line, row.to) << row.command << " from " << row.from;
    }
    ctrl.SetSel(Caret(2, 0));
    ctrl.ExecuteCmd(CMD_BOOKMARKTOGGLE);
    EXPECT_EQ(ctrl.GetBookmarks(), (std::vector<int>{1, 2, 4}));
    ctrl.ExecuteCmd(CMD_BOOKMARKTOGGLE);
    EXPECT_EQ(ctrl.GetBookmarkCount(), 2);
    ctrl.ExecuteCmd(CMD_BOOKMARKCLEARALL);
    EXPECT_EQ(ctrl.GetBookmarkCount(), 0);
}

TEST_F(CodeSenseCtrlTest, MacrosRecordAndPlayPerSlot) {
    ctrl.SetText("");
    ctrl.setFocus();
    ctrl.macroSlot = 3;
    ctrl.ExecuteCmd(CMD_RECORDMACRO);
    EXPECT_TRUE(ctrl.IsRecordingMacro());
    // Keys typed during a recording still edit the text, which is why "xy" is expected before
    // anything is played.
    ctrl.Key(Qt::Key_X, Qt::NoModifier, "x");
    ctrl.Key(Qt::Key_Y, Qt::NoModifier, "y");
    ctrl.ExecuteCmd(CMD_RECORDMACRO);
    EXPECT_FALSE(ctrl.IsRecordingMacro());
    EXPECT_EQ(ctrl.GetText(), "xy");
    EXPECT_FALSE(CCodeSenseCtrl::GetMacro(3).empty());
    EXPECT_TRUE(CCodeSenseCtrl::GetMacro(0).empty());

    // The play commands are numbered in a row while slots count from zero, so slot 3 is
    // CMD_PLAYMACRO1 + 3 and slot 9 is CMD_PLAYMACRO10.
    ctrl.ExecuteCmd(CMD_PLAYMACRO1 + 3);
    EXPECT_EQ(ctrl.GetText(), "xyxy");
    ctrl.ExecuteCmd(CMD_PLAYMACRO1);
    EXPECT_EQ(ctrl.GetText(), "xyxy") << "an empty slot plays nothing";

    // A macro moves between slots as its buffer; a foreign or oversized buffer is refused.
    ASSERT_TRUE(CCodeSenseCtrl::SetMacro(9, CCodeSenseCtrl::GetMacro(3)));
    ctrl.ExecuteCmd(CMD_PLAYMACRO10);
    EXPECT_EQ(ctrl.GetText(), "xyxyxy");
    // Kept for comparison after the refused calls below: a refusal must leave the slot's old macro
    // in place, not clear it.
    const std::string kept = CCodeSenseCtrl::GetMacro(9);
    EXPECT_FALSE(CCodeSenseCtrl::SetMacro(9, "MACR\x01\0\0\0x"));
    EXPECT_FALSE(CCodeSenseCtrl::SetMacro(9, kept + "trailing"));
    EXPECT_FALSE(CCodeSenseCtrl::SetMacro(9, std::string(CCodeSenseCtrl::kMaxMacroSize + 1, 'V')));
    // The valid slots are 0 to 9, so even a good buffer is refused for slot 10.
    EXPECT_FALSE(CCodeSenseCtrl::SetMacro(10, kept));
    EXPECT_EQ(CCodeSenseCtrl::GetMacro(9), kept);

    ctrl.macroSlot = -1;
    ctrl.ExecuteCmd(CMD_RECORDMACRO);
    ctrl.Key(Qt::Key_Z, Qt::NoModifier, "z");
    ctrl.ExecuteCmd(CMD_RECORDMACRO);
    EXPECT_EQ(CCodeSenseCtrl::GetMacro(0), "") << "a recording nobody keeps goes nowhere";
}

TEST_F(CodeSenseCtrlTest, HotKeysAreDispatchedFromTheSharedTable) {
    ctrl.SetText("a\r\nb");
    ctrl.setFocus();
    const std::string defaults = CCodeSenseCtrl::GetHotKeys();

    ctrl.Key(Qt::Key_F2, Qt::ControlModifier);
    EXPECT_EQ(ctrl.GetBookmarks(), (std::vector<int>{0})) << "Ctrl+F2 toggles a bookmark";

    // A two-key chord: Ctrl+K then Ctrl+U makes the selection upper case; the first key alone
    // types nothing.
    CCodeSenseCtrl::RegisterHotKey({HOTKEYF_CONTROL, 'K', HOTKEYF_CONTROL, 'U'}, CMD_UPPERCASESELECTION);
    // Both lines are selected before the chord starts. Had the first key typed anything, it would
    // have replaced the selection, and the unchanged text below rules that out.
    ctrl.SetSel(Range(0, 0, 1, 1));
    ctrl.Key(Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(ctrl.GetText(), "a\r\nb");
    ctrl.Key(Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(ctrl.GetText(), "A\r\nB");
    // A chord that binds nothing swallows its second key.
    ctrl.SetSel(Caret(0, 0));
    ctrl.Key(Qt::Key_K, Qt::ControlModifier);
    ctrl.Key(Qt::Key_Q, Qt::NoModifier, "q");
    EXPECT_EQ(ctrl.GetText(), "A\r\nB");
    ctrl.Key(Qt::Key_Q, Qt::NoModifier, "q");
    EXPECT_EQ(ctrl.GetText(), "qA\r\nB") << "keys after the chord type again";

    EXPECT_NE(CCodeSenseCtrl::GetHotKeys(), defaults);
    // Taken before the reset so that the table with the extra chord can be put back through
    // SetHotKeys, which shows that the returned string carries the whole table.
    const std::string changed = CCodeSenseCtrl::GetHotKeys();
    CCodeSenseCtrl::ResetDefaultHotKeys();
    EXPECT_EQ(CCodeSenseCtrl::GetHotKeys(), defaults);
    EXPECT_TRUE(CCodeSenseCtrl::SetHotKeys(changed));
    // One entry is the chord registered above; the other comes from the defaults.
    EXPECT_EQ(CCodeSenseCtrl::GetHotKeysForCmd(CMD_UPPERCASESELECTION).size(), 2u);
    EXPECT_FALSE(CCodeSenseCtrl::SetHotKeys("HOTKEYS-OF-ANOTHER-KIND"));
    EXPECT_EQ(CCodeSenseCtrl::GetHotKeys(), changed) << "a foreign table is ignored";
}

TEST_F(CodeSenseCtrlTest, TokenKindAtTheCaret) {
    struct Row {
        std::string text;
        CTextPosition caret;
        CodeTokenKind kind;
    };
    // The character before the caret decides. In "n = 42" column 6 is the end of the line and
    // still gives a number, and in "a = b" column 3 lies just behind the equals sign. The block
    // comment row has its caret on the second line, so the comment must carry over the line break.
    const Row rows[] = {
        {"x = 1 -- a note", {0, 12}, CMTOKEN_LINECOMMENT},
        {"--[[ first\r\nsecond ]] y = 2", {1, 3}, CMTOKEN_BLOCKCOMMENT},
        {"s = \"in a string\"", {0, 8}, CMTOKEN_STRING},
        {"s = 'single'", {0, 7}, CMTOKEN_STRING},
        {"s = [[long]]", {0, 8}, CMTOKEN_STRING},
        {"local value", {0, 3}, CMTOKEN_KEYWORD},
        {"local value", {0, 9}, CMTOKEN_TEXT},
        {"n = 42", {0, 6}, CMTOKEN_NUMBER},
        {"a = b", {0, 3}, CMTOKEN_OPERATOR},
        {"", {0, 0}, CMTOKEN_NONE},
    };
    for (const Row& row : rows) {
        ctrl.SetText(row.text);
        ctrl.SetSel({row.caret, row.caret});
        EXPECT_EQ(ctrl.GetCurrentToken(), row.kind) << row.text;
    }
}

TEST_F(CodeSenseCtrlTest, NotificationsReachTheOwner) {
    struct Row {
        std::function<void()> act;
        int code;
    };
    // Order matters here: the caret row needs the "abc" loaded by the first row, and the modified
    // flag is cleared before it is set so that the second call is a real change.
    const Row rows[] = {
        {[&] { ctrl.SetText("abc"); }, CMN_CHANGE},
        {[&] { ctrl.SetSel(Caret(0, 2)); }, CMN_SELCHANGE},
        {[&] { ctrl.SetModified(false); }, CMN_MODIFIEDCHANGE},
        {[&] { ctrl.SetModified(true); }, CMN_MODIFIEDCHANGE},
        {[&] { ctrl.ExecuteCmd(CMD_PROPERTIES); }, CMN_PROPSCHANGE},
        {[&] { ctrl.ExecuteCmd(CMD_CODELIST); }, CMN_CODELIST},
        {[&] { ctrl.ExecuteCmd(CMD_CODETIP); }, CMN_CODETIP},
        {[&] { ctrl.Key(Qt::Key_Left); }, CMN_KEYDOWN},
        {[&] { ctrl.RightClick({5, 6}); }, CMN_RCLICK},
    };
    for (const Row& row : rows) {
        // Drops what earlier rows caused, so a code counts only if this row's action sent it.
        // Other codes arriving with it do no harm.
        ctrl.Clear();
        row.act();
        EXPECT_TRUE(ctrl.Saw(row.code)) << row.code;
    }
    EXPECT_EQ(ctrl.lastPoint, ctrl.mapToGlobal(QPoint(5, 6)));
}

TEST_F(CodeSenseCtrlTest, SettingsWithoutAControlOptionAreKept) {
    const CodeSetting kept[] = {CS_HSPLITTER, CS_VSPLITTER, CS_SMOOTHSCROLLING, CS_LINETOOLTIPS, CS_DRAGDROP,
                                CS_CASESENSITIVE, CS_PRESERVECASE, CS_WHOLEWORD, CS_NORMALIZECASE, CS_SELBOUNDS};
    for (CodeSetting setting : kept) {
        // 7 is neither 0 nor 1, so a setting cut down to an on/off flag would fail the comparison.
        ctrl.SetSetting(setting, 7);
        EXPECT_EQ(ctrl.GetSetting(setting), 7) << kCodeSettingNames[setting];
    }
    // From here on the settings do have a visible effect, so the checks read QScintilla's own
    // state instead of asking GetSetting.
    ctrl.SetSetting(CS_TABSIZE, 8);
    EXPECT_EQ(ctrl.tabWidth(), 8);
    ctrl.SetSetting(CS_TABEXPAND, 1);
    EXPECT_FALSE(ctrl.indentationsUseTabs());
    ctrl.SetSetting(CS_LEFTMARGIN, 1);
    EXPECT_GT(ctrl.marginWidth(CCodeSenseCtrl::kBookmarkMargin), 0);
    ctrl.SetSetting(CS_LEFTMARGIN, 0);
    EXPECT_EQ(ctrl.marginWidth(CCodeSenseCtrl::kBookmarkMargin), 0);
    ctrl.SetSetting(CS_COLORSYNTAX, 0);
    EXPECT_EQ(ctrl.lexer(), nullptr);
    // Turning colours back on must attach a lexer again without another SetLanguage call.
    ctrl.SetSetting(CS_COLORSYNTAX, 1);
    EXPECT_NE(ctrl.lexer(), nullptr);
    EXPECT_FALSE(ctrl.SetLanguage("NOSUCH"));
    // A refused name must leave the current language as it was.
    EXPECT_EQ(ctrl.GetLanguage(), kLuaLanguageName);
}

// The line-number margin holds the last line's number whole, with the room QScintilla's own
// padding takes: past 9,999 lines it widens by a digit.
TEST_F(CodeSenseCtrlTest, TheLineNumberMarginHoldsTheLastNumberWhole) {
    // Measures in the line-number style's own font, so the expected widths follow the fonts of the
    // machine and no pixel count is fixed here.
    auto textWidth = [&](const char* text) {
        return int(ctrl.SendScintilla(QsciScintillaBase::SCI_TEXTWIDTH, long(QsciScintillaBase::STYLE_LINENUMBER), text));
    };
    ctrl.SetLineNumbering({1, 1, 10});
    // 9,998 line breaks make 9,999 lines, because the empty line after the last break counts too.
    // That is the largest number with four digits.
    ctrl.SetText(std::string(9998, '\n'));
    ASSERT_EQ(ctrl.GetLineCount(), 9999);
    const int narrow = ctrl.marginWidth(0);
    EXPECT_GE(narrow, textWidth("9999") + textWidth("0"));
    ctrl.AppendText("\n-- line 10,000\n");
    ASSERT_EQ(ctrl.GetLineCount(), 10001);
    EXPECT_GE(ctrl.marginWidth(0), textWidth("10001") + textWidth("0"));
    EXPECT_GT(ctrl.marginWidth(0), narrow);
}
