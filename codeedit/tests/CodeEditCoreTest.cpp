/*
 * Tests the editor's parts that work on plain values: the Lua syntax check and the splitting of
 * its messages, the caret's place after an insertion, the script call for a file reference, and
 * the hot-key table with its byte buffer. Some tests feed one part's output to another: the
 * generated call must pass the syntax check, and a table written to a buffer must read back equal.
 */
#include "codeedit/CodeCommands.h"
#include "codeedit/CodeHotKeys.h"
#include "codeedit/InsertText.h"
#include "codeedit/LuaSyntaxCheck.h"

#include <gtest/gtest.h>

TEST(LuaSyntaxCheck, SplitsLuasMessageIntoLineAndText) {
    std::string twelve;
    for (int i = 1; i < 12; ++i)
        twelve += "x = " + std::to_string(i) + "\r\n";
    twelve += "  if x then  \r\nx = 13\r\n";
    struct Row {
        std::string script;
        bool ok;
        int line;
        std::string message, lineText, why;
    };
    // The messages are Lua's own wording, compared exactly, so another Lua release may need other
    // texts here.
    const Row rows[] = {
        {"", true, 0, "", "", "an empty text compiles"},
        {"Dialog.Nothing(\"a\", 1)", true, 0, "", "", "unknown functions are not a syntax error"},
        {"function f()", false, 1, "'end' expected near '<eof>'", "function f()",
         "an unclosed function"},
        {twelve, false, 14, "'end' expected (to close 'if' at line 12) near '<eof>'", "",
         "reported at the end"},
        {"a = 1\r\nb = = 2\r\n", false, 2, "unexpected symbol near '='", "b = = 2",
         "error on line 2"},
        // The setup loads its scripts from a buffer, which refuses a first line of "#" (only lua
        // and luac, given a file, skip it): the check refuses it, on its line, as the setup would.
        {"#!/usr/bin/env lua\nprint(1)\n", false, 1, "unexpected symbol near '#'",
         "#!/usr/bin/env lua", "a \"#!\" first line"},
        {"#!/usr/bin/env lua", false, 1, "unexpected symbol near '#'", "#!/usr/bin/env lua",
         "a \"#!\" line alone"},
        {"#!/usr/bin/env lua\r\nx = 1\r\nb = = 2\r\n", false, 1, "unexpected symbol near '#'",
         "#!/usr/bin/env lua", "the \"#!\" line is the first error"},
        {"x = 1\n#!/usr/bin/env lua\n", false, 2, "unexpected symbol near '#'",
         "#!/usr/bin/env lua", "only the first line may start with \"#\""},
        {" #!/usr/bin/env lua\n", false, 1, "unexpected symbol near '#'", "#!/usr/bin/env lua",
         "only at the very start"},
    };
    for (const Row& row : rows) {
        const CLuaSyntaxResult result = CheckLuaSyntax(row.script);
        EXPECT_EQ(result.ok, row.ok) << row.why;
        EXPECT_EQ(result.line, row.line) << row.why;
        EXPECT_EQ(result.message, row.message) << row.why;
        EXPECT_EQ(result.lineText, row.lineText) << row.why;
    }
}

TEST(LuaSyntaxCheck, MessagesThatNameNoLineSetNothing) {
    struct Row {
        std::string error;
        int line;
        std::string message;
    };
    const Row rows[] = {
        {"not enough memory", -1, "untouched"},
        {"[string \"x\"]", -1, "untouched"},
        {"[string \"x\"]:abc", -1, "untouched"},
        {"[string \"x\"]:: : odd", 0, "odd"},
        {"[string \"x\"]:3:   spaced", 3, "spaced"},
    };
    for (const Row& row : rows) {
        int line = -1;
        std::string message = "untouched", lineText;
        ParseLuaError(row.error, "a\r\nb\r\n  c  ", line, message, lineText);
        EXPECT_EQ(line, row.line) << row.error;
        EXPECT_EQ(message, row.message) << row.error;
        EXPECT_EQ(lineText, row.line == 3 ? "c" : "") << row.error;
    }
}

TEST(InsertText, CaretEndsAfterTheInsertedText) {
    struct Row {
        std::string text;
        CTextPosition caret;
    };
    const CTextPosition start{5, 3};
    const Row rows[] = {
        {"abc", {5, 6}},
        {"a\r\nbc", {6, 2}},
        {"a\r\n", {6, 0}},
        {"", {5, 3}},
        {"x\r\n\r\nyz", {7, 2}},
        {"a\nb", {5, 6}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(CaretAfterInsert(start, row.text), row.caret) << row.text;
}

TEST(InsertText, FileReferenceBecomesAnExpandCall) {
    EXPECT_EQ(FileReferenceCall("%AppFolder%\\Docs\\read me.txt"),
              "SessionVar.Expand(\"%AppFolder%\\\\Docs\\\\read me.txt\")");
    // A backslash, both kinds of quote and a line break in the name must not end the string
    // literal early.
    EXPECT_TRUE(CheckLuaSyntax("x = " + FileReferenceCall("%A%\\\"q'\r\n")).ok);
}

TEST(CodeHotKeys, BindsKeysAndChordsAndTravelsAsABuffer) {
    CCodeHotKeyTable table;
    const CCodeHotKey ctrlA{HOTKEYF_CONTROL, 'A'};
    const CCodeHotKey chord{HOTKEYF_CONTROL, 'K', HOTKEYF_CONTROL, 'B'};
    // The second registration replaces the first, so three bindings remain: Ctrl+A, the chord and
    // Ctrl+F2. A command, unlike a key, may have several bindings.
    table.Register(ctrlA, CMD_UNDO);
    table.Register(ctrlA, CMD_SELECTALL);
    table.Register(chord, CMD_BOOKMARKTOGGLE);
    table.Register({HOTKEYF_CONTROL, VK_F2}, CMD_BOOKMARKTOGGLE);
    EXPECT_EQ(table.FindCommand(ctrlA), CMD_SELECTALL) << "a key has one command";
    EXPECT_EQ(table.Bindings().size(), 3u);
    EXPECT_EQ(table.GetHotKeysForCmd(CMD_BOOKMARKTOGGLE), (std::vector<CCodeHotKey>{chord, {HOTKEYF_CONTROL, VK_F2}}));
    EXPECT_TRUE(table.StartsChord(HOTKEYF_CONTROL, 'K'));
    EXPECT_FALSE(table.StartsChord(HOTKEYF_CONTROL, 'A'));
    EXPECT_EQ(table.FindCommand({HOTKEYF_CONTROL, 'K'}), -1) << "the first key of a chord alone is unbound";

    CCodeHotKeyTable copy;
    ASSERT_TRUE(copy.FromBuffer(table.ToBuffer()));
    EXPECT_EQ(copy, table);

    EXPECT_TRUE(table.Unregister(ctrlA));
    EXPECT_FALSE(table.Unregister(ctrlA));
    EXPECT_EQ(table.FindCommand(ctrlA), -1);
}

TEST(CodeHotKeys, ForeignOrDamagedBuffersLeaveTheTableAlone) {
    const CCodeHotKeyTable defaults = CCodeHotKeyTable::Defaults();
    const std::string good = defaults.ToBuffer();
    std::string otherVersion = good;
    // Byte 4 is the version and bytes 6 and 7 the count, so 0xFFFF claims far more bindings than
    // the buffer holds.
    otherVersion[4] = 2;
    std::string countTooLarge = good;
    countTooLarge[6] = char(0xFF);
    countTooLarge[7] = char(0xFF);
    // A buffer one byte short and one a byte too long are both refused, so the length has to fit
    // exactly.
    const std::string rows[] = {
        "",
        "VKH",
        std::string(64, '\x01'),
        good.substr(0, good.size() - 1),
        good + "x",
        otherVersion,
        countTooLarge,
    };
    for (const std::string& buffer : rows) {
        // Starting from the defaults rather than an empty table makes a partly applied or cleared
        // table show up.
        CCodeHotKeyTable table = defaults;
        EXPECT_FALSE(table.FromBuffer(buffer)) << buffer.size();
        EXPECT_EQ(table, defaults);
    }
    // A table without bindings still writes a valid buffer, unlike the empty string refused above.
    CCodeHotKeyTable empty;
    EXPECT_TRUE(empty.FromBuffer(CCodeHotKeyTable().ToBuffer()));
    EXPECT_TRUE(empty.Bindings().empty());
}
