/*
 * Checks how SplitLuaError takes a Lua error apart into a line number, the bare message and the
 * text of that script line. The first test gives it real errors from CompileLuaChunk, the second
 * hand-written ones, so that the edges of line counting can be tried with line numbers the
 * compiler would not report.
 */
#include "common/LuaCompile.h"

#include <gtest/gtest.h>

// A real compile error of the same broken script, saved with each kind of line ending, names
// the same line and shows its text.
TEST(SplitLuaError, FindsTheLineWhateverTheScriptsLineEndings) {
    struct Row {
        const char* script;
        const char* why;
    };
    const Row rows[] = {
        {"-- one\r\nlocal x = 1\r\n  local y =\r\nreturn x\r\n", "CR LF, as the Windows editors save"},
        {"-- one\nlocal x = 1\n  local y =\nreturn x\n", "LF only, as the shipped sample is saved"},
        {"-- one\r\nlocal x = 1\n  local y =\r\nreturn x", "mixed, without a final line break"},
    };
    for (const Row& row : rows) {
        std::string error;
        ASSERT_FALSE(CompileLuaChunk(row.script, "Check", error)) << row.why;
        int line = 0;
        std::string message, lineText;
        SplitLuaError(error, row.script, line, message, lineText);
        EXPECT_EQ(line, 4) << row.why << ": " << error;
        EXPECT_EQ(lineText, "return x") << row.why;
        EXPECT_NE(message.find("unexpected symbol"), std::string::npos) << row.why << ": " << message;
    }
}

TEST(SplitLuaError, LinesOutsideTheScriptHaveNoText) {
    struct Row {
        const char* error;
        const char* script;
        int line;
        const char* lineText;
    };
    const Row rows[] = {
        {"[string \"x\"]:1: m", "\n\nthird", 1, ""},
        {"[string \"x\"]:3: m", "\n\nthird", 3, "third"},
        {"[string \"x\"]:4: m", "\n\nthird", 4, ""},
        {"[string \"x\"]:2: m", "one\n", 2, ""},
        {"[string \"x\"]:0: m", "one", 0, ""},
    };
    for (const Row& row : rows) {
        int line = -1;
        // Both start values differ from what the rows expect, so a call that leaves an output
        // untouched fails.
        std::string message, lineText = "unchanged";
        SplitLuaError(row.error, row.script, line, message, lineText);
        EXPECT_EQ(line, row.line) << row.error;
        EXPECT_EQ(lineText, row.lineText) << row.error;
    }
}
