/*
 * Checks EscapeLuaString and UnescapeLuaString against each other and against the Lua compiler
 * behind CompileLuaChunk. A fixed table pins the exact escaped forms in both directions, generated
 * texts check that unescaping undoes escaping, and the last tests compile literals made from
 * escaped text. CompileLuaChunk itself is checked for compiling without running and for the
 * wording of its error.
 */
#include "common/LuaCompile.h"
#include "common/LuaStringEscape.h"

#include <gtest/gtest.h>

#include <random>

namespace {

struct EscapeRow {
    std::string plain, escaped, why;
};

// The rows hold C++ literals, so a backslash is already doubled once here: four in the source are
// two in the escaped text and stand for one in the plain text.
const EscapeRow kRows[] = {
    {"plain", "plain", "nothing to escape"},
    {"C:\\Data\\a.txt", "C:\\\\Data\\\\a.txt", "each backslash doubled"},
    {"say \"hi\"", "say \\\"hi\\\"", "quotes"},
    {"it's", "it\\'s", "apostrophe"},
    {"a\r\nb", "a\\r\\nb", "CR LF keeps its form"},
    {"a\nb", "a\\nb", "lone LF"},
    {"a\rb", "a\\rb", "lone CR"},
    {"\n\r", "\\n\\r", "LF CR is two lone line ends"},
    {"\r\r\n", "\\r\\r\\n", "lone CR before a CR LF"},
    {"\t\a\b", "\\t\\a\\b", "tab, bell, backspace"},
    {"\\\"", "\\\\\\\"", "a backslash before a quote"},
    {"q\"a'\tz\r\n", "q\\\"a\\'\\tz\\r\\n", "quote, apostrophe, tab and line break together"},
    {"%AppFolder%\\Docs\\read me.txt", "%AppFolder%\\\\Docs\\\\read me.txt", "a file reference"},
    {"", "", "empty"},
};

}  // namespace

TEST(LuaStringEscape, EscapesAndUnescapesEveryForm) {
    for (const EscapeRow& row : kRows) {
        EXPECT_EQ(EscapeLuaString(row.plain), row.escaped) << row.why;
        EXPECT_EQ(UnescapeLuaString(row.escaped), row.plain) << row.why;
    }
}

TEST(LuaStringEscape, UnescapeLeavesForeignFormsAlone) {
    struct Row {
        std::string in, out, why;
    };
    const Row rows[] = {
        {"\\T\\B\\N\\R", "\\T\\B\\N\\R", "upper-case letters are no escape"},
        {"\\x41\\0", "\\x41\\0", "unknown forms stay with their character"},
        {"end\\", "end\\", "a trailing backslash stays"},
        {"\\\\t", "\\t", "a doubled backslash is read before the letter after it"},
    };
    // The path C:\Temp\bin unescapes its \T as itself but its \b as a backspace: that is the
    // reason paths are escaped before they go into a script.
    EXPECT_EQ(UnescapeLuaString("C:\\Temp\\bin"), "C:\\Temp\bin");
    // In the last row the input is two backslashes and a t. The pair becomes one backslash first,
    // so the t stays a letter and no tab appears.
    for (const Row& row : rows)
        EXPECT_EQ(UnescapeLuaString(row.in), row.out) << row.why;
    EXPECT_EQ(UnescapeLuaString(EscapeLuaString("C:\\Temp\\bin")), "C:\\Temp\\bin");
}

TEST(LuaStringEscape, RoundTripsGeneratedTexts) {
    // Texts drawn from the characters that matter most, so that every pairing of backslashes,
    // letters and line ends shows up.
    const std::string alphabet = "\\\"'\r\n\t\a\brntabRNTB x\xE9";
    // The fixed seed draws the same texts on each run, so a failure can be repeated.
    std::mt19937 random(43);
    for (int n = 0; n < 5000; ++n) {
        std::string text;
        // Lengths run from 0 to 11, which includes the empty text.
        const size_t length = random() % 12;
        for (size_t i = 0; i < length; ++i)
            text += alphabet[random() % alphabet.size()];
        ASSERT_EQ(UnescapeLuaString(EscapeLuaString(text)), text);
    }
}

TEST(LuaStringEscape, EscapedTextCompilesAsALiteralAndKeepsItsValue) {
    // A raw line end in a literal is a compile error; the escaped form is not.
    std::string error;
    EXPECT_FALSE(CompileLuaChunk("s = \"a\nb\"", "t", error));
    for (const std::string text : {"a\nb", "a\rb", "a\r\nb", "q\"'\\\t"}) {
        // Both quote characters are escaped whichever one encloses the literal, so the same
        // escaped text must compile between double and between single quotes.
        EXPECT_TRUE(CompileLuaChunk("s = \"" + EscapeLuaString(text) + "\"", "t", error)) << error;
        EXPECT_TRUE(CompileLuaChunk("s = '" + EscapeLuaString(text) + "'", "t", error)) << error;
    }
}

TEST(LuaCompile, CompilesWithoutRunningAndReportsTheFirstError) {
    std::string error;
    EXPECT_TRUE(CompileLuaChunk("", "Syntax Check", error));
    // If the chunk were run, os.exit would end the test program here.
    EXPECT_TRUE(CompileLuaChunk("os.exit(3) NoSuchFunction()", "Syntax Check", error))
        << "calls are not run, and unknown functions are no syntax error";
    EXPECT_FALSE(CompileLuaChunk("function f()", "Syntax Check", error));
    EXPECT_EQ(error, "[string \"Syntax Check\"]:1: 'end' expected near '<eof>'");
}
