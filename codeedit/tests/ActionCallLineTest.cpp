/*
 * Pins down how the editor finds an action call in a line of script and takes it apart: scanning
 * for identifiers, matching the action's name, finding the call's end and the variable that takes
 * its result, and splitting the arguments. Most tests run a table of cases, each an input text
 * with the results expected for it. Positions count from 0.
 */
#include "actions/VRKAction.h"
#include "codeedit/ActionCallLine.h"

#include <gtest/gtest.h>

namespace {

TEST(ActionCallLine, IdentifierScans) {
    struct Case {
        std::string text;
        int position;
        int skip, end, start;
    };
    // The start scan takes in at most one dotted prefix: "a.b.c" at 4 gives 2, the start of "b.c".
    // Outside an identifier it looks forward, past digits, so "  12 abc" at 0 gives 5; at the end
    // of "abc" nothing follows and it gives -1.
    const Case cases[] = {
        {"", 3, 0, 0, 0},
        {"x = Dialog.Message(", 4, 4, 18, 4},
        {"x = Dialog.Message(", 9, 9, 18, 4},
        {"x = Dialog.Message(", 11, 11, 18, 4},
        {"  12 abc", 0, 5, 1, 5},
        {"a.b.c", 4, 4, 5, 2},
        {"a..b", 3, 3, 4, 3},
        {"abc", 3, 3, 3, -1},
        {"((", 0, 2, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " @" + std::to_string(c.position));
        EXPECT_EQ(SkipToIdentifier(c.text, c.position), c.skip);
        EXPECT_EQ(FindIdentifierEnd(c.text, c.position), c.end);
        EXPECT_EQ(FindIdentifierStart(c.text, c.position), c.start);
    }
}

TEST(ActionCallLine, MatchActionNameTakesTheFirstEnabledExactName) {
    // The second entry is disabled, so its exact name must still give no match.
    const std::vector<CEditorActionName> actions = {
        {"Dialog.Message", true}, {"File.Copy", false}, {"Dialog.Input", true}};
    EXPECT_EQ(MatchActionName("x = Dialog.Message  ", actions), "Dialog.Message");
    EXPECT_EQ(MatchActionName("if Dialog.Input", actions), "Dialog.Input");
    EXPECT_EQ(MatchActionName("File.Copy", actions), "") << "disabled";
    EXPECT_EQ(MatchActionName("dialog.message", actions), "") << "letter case counts";
    EXPECT_EQ(MatchActionName("   ", actions), "");
}

TEST(ActionCallLine, FindCallEndSkipsStringsAndNestedCalls) {
    struct Case {
        std::string text;
        int position;
        int end;
    };
    // The end is the index of the closing parenthesis, or the text's length when the call is not
    // closed. An escaped backslash does not escape the quote after it: in the fifth case the
    // string closes at 8 and the call at 12.
    const Case cases[] = {
        {"A.B(1, 2) ", 0, 8},
        {"A.B(C.D(1), 2) ", 0, 13},
        {"A.B(\")\", 2) ", 0, 10},
        {"A.B(\"a\\\")\", 2) ", 0, 13},
        {"A.B(\"a\\\\\", 2) ", 0, 12},
        {"A.B(')', \"'\") ", 0, 12},
        {"A.B('a\"b)', 2) ", 0, 13},
        {"A.B(1, 2", 0, 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindCallEnd(c.text, c.position), c.end) << c.text;
}

TEST(ActionCallLine, ReturnVariableIsTheNearestOneBeforeTheEqualsSign) {
    struct Case {
        std::string line;
        int callStart;
        int start;
        std::string variable;
    };
    // When no variable is found, the start comes back as callStart and the name is empty, as for
    // "==" in a condition. Digits cannot begin a name, so "(12x" gives "x" at 3.
    const Case cases[] = {
        {"x = Dialog.Message(\"a\", \"b\")", 4, 0, "x"},
        {"   tbl[1].x=A.B()", 12, 3, "tbl[1].x"},
        {"a, b = A.B()", 7, 3, "b"},
        {"if x == A.B() then", 8, 8, ""},
        {"A.B()", 0, 0, ""},
        {"x + A.B()", 4, 4, ""},
        {"(12x = A.B()", 7, 3, "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string variable;
        EXPECT_EQ(FindReturnVariableStart(c.callStart, c.line, variable), c.start);
        EXPECT_EQ(variable, c.variable);
    }
}

TEST(ActionCallLine, SplitCallArgumentsKeepsStringsBracesAndNestedCallsWhole) {
    struct Case {
        std::string text;
        std::vector<std::string> arguments;
    };
    // Empty parentheses give one empty argument, while a text without parentheses gives no
    // arguments.
    const Case cases[] = {
        {"A.B()", {""}},
        {"A.B", {}},
        {"A.B( 1 ,  x )", {"1", "x"}},
        {"A.B(\"a, b\", {1, 2})", {"\"a, b\"", "{1, 2}"}},
        {"A.B(\"say \\\"hi, there\\\"\", 2)", {"\"say \\\"hi, there\\\"\"", "2"}},
        {"A.B('a, (b', 2)", {"'a, (b'", "2"}},
        {"A.B('it\"s, ok', \"x'y\")", {"'it\"s, ok'", "\"x'y\""}},
        {"A.B(C.D(1, 2), 3)", {"C.D(1, 2)", "3"}},
        {"A.B(1, , 3)", {"1", "", "3"}},
    };
    for (const Case& c : cases) {
        CVRKAction call;
        SplitCallArguments(call, c.text);
        EXPECT_EQ(call.m_Arguments, c.arguments) << c.text;
    }
}

} // namespace
