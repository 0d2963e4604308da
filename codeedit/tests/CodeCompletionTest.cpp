/*
 * Checks what the editor offers while a script is typed: member lists, completion words,
 * suggestions and hints, the argument the caret is in, and the action call around the caret.
 * Action and Completion build small sets of definitions in memory. BuildMemberList is used right
 * after SetActionTemplates, while the words, object names and suggestions are read after enabled
 * states, variables and constants are set and BuildCompletionLists has run.
 */
#include "actions/ActionTemplate.h"
#include "codeedit/CodeCompletion.h"

#include <gtest/gtest.h>

namespace {

// Arguments get only a name; the prototype test below relies on their default type showing as
// "string".
std::unique_ptr<CActionTemplate> Action(const std::string& name, std::vector<std::string> args = {}) {
    auto definition = std::make_unique<CActionTemplate>();
    definition->m_strName = name;
    for (const std::string& arg : args) {
        auto argument = std::make_unique<CActionArgument>();
        argument->m_strName = arg;
        definition->m_Arguments.push_back(std::move(argument));
    }
    return definition;
}

CCodeCompletion Completion(const std::vector<std::string>& names) {
    std::vector<std::unique_ptr<CActionTemplate>> list;
    for (const std::string& name : names)
        list.push_back(Action(name));
    CCodeCompletion completion;
    completion.SetActionTemplates(list);
    return completion;
}

TEST(CodeCompletion, MembersArriveInTheListsOwnOrder) {
    CCodeCompletion completion =
        Completion({"Dialog.Message", "Dialog.Input", "Dialog.TimedMessage", "Dialog.Box", "DialogEx.Show", "File.Copy"});
    // The order is neither that of the definitions nor alphabetical, and it is pinned exactly, so
    // sorting the list would fail here. "DialogEx.Show" stays out because the object name must
    // match whole, not just its first letters.
    EXPECT_EQ(completion.BuildMemberList("Dialog."),
              (std::vector<std::string>{"TimedMessage", "Box", "Message", "Input"}));
    CCodeCompletion sorted = Completion({"Dialog.Box", "Dialog.Input", "Dialog.Message"});
    EXPECT_EQ(sorted.BuildMemberList("Dialog"), (std::vector<std::string>{"Message", "Input", "Box"}))
        << "ascending definitions give a descending list (shown reversed)";
    // Part of an object name gives no members, though the whole name works with or without its
    // dot.
    EXPECT_TRUE(completion.BuildMemberList("Dial").empty());
}

TEST(CodeCompletion, ListsSuggestionsAndHints) {
    CCodeCompletion completion = Completion({"Dialog.Message", "Dialog.Input", "Disabled.Thing", "File.Copy"});
    // The index is the position in the list of names above, so 2 is "Disabled.Thing". It must be
    // missing from both the words and the object names.
    completion.SetActionEnabled(2, false);
    completion.AddGlobalVariable("_SourceFolder", "_SourceFolder=Where the setup runs from");
    completion.AddConstant("MB_OK", "MB_OK=0");
    completion.AddConstant("NOVALUE", "NOVALUE");
    completion.BuildCompletionLists();
    // Variables come first, then constants, then the enabled actions in the order they were
    // defined.
    EXPECT_EQ(completion.GetCompletionWords(),
              (std::vector<std::string>{"_SourceFolder", "MB_OK", "NOVALUE", "Dialog.Message", "Dialog.Input",
                                        "File.Copy"}));
    EXPECT_EQ(completion.GetObjectNames(), (std::vector<std::string>{"Dialog", "File"}));

    struct Case {
        std::string word;
        bool found;
        std::string suggestion;
    };
    const Case cases[] = {
        {"_so", true, "_SourceFolder"},  // letter case aside, kept in its own case
        {"file.c", true, "File.Copy"},
        {"Dialog.", false, ""},          // two words match; no object name holds the dot
        {"dia", true, "Dialog"},         // two words, but one object name
        {"Disa", false, ""},             // disabled actions are not offered
        {"zz", false, ""},
    };
    for (const Case& c : cases) {
        std::string suggestion;
        EXPECT_EQ(completion.FindSuggestion(c.word, suggestion), c.found) << c.word;
        // The text is compared only after a match; the cases make no claim about what it holds
        // otherwise.
        if (c.found) {
            EXPECT_EQ(suggestion, c.suggestion) << c.word;
        }
    }

    // A variable's hint drops the name and the equals sign, and an unknown name comes back as it
    // is; a constant's hint keeps its whole text.
    EXPECT_EQ(completion.GetVariableHint("_SourceFolder"), "Where the setup runs from");
    EXPECT_EQ(completion.GetVariableHint("Other"), "Other");
    EXPECT_EQ(completion.GetConstantHint("MB_OK"), "MB_OK=0");
    // 128 characters is the longest text kept whole. One more cuts it to 125 plus three dots,
    // which is 128 again.
    EXPECT_EQ(TruncateTipText(std::string(128, 'a')), std::string(128, 'a'));
    EXPECT_EQ(TruncateTipText(std::string(129, 'a')), std::string(125, 'a') + "...");
}

TEST(CodeCompletion, CommasInStringsCommentsAndNestedCallsDoNotMoveTheArgument) {
    struct Case {
        std::vector<std::string> lines;
        int caret;  // on the last line; -1: its end
        int argument;
    };
    // Arguments count from 0, and -1 means the caret is outside a call. Comments count across
    // lines: with "a, -- one, two" above "b, ", only the commas after a and b count, giving 2. In
    // the last case column 21 is just past the first comma, so the later ones do not matter.
    const Case cases[] = {
        {{"Dialog.Message("}, -1, 0},
        {{"Dialog.Message(\"a\", "}, -1, 1},
        {{"Dialog.Message(\"a, b\", "}, -1, 1},
        {{"Dialog.Message(\"say \\\"x, y\\\"\", \"b\", "}, -1, 2},
        {{"Dialog.Message(File.Exists(a, b), "}, -1, 1},
        {{"Dialog.Message(File.Exists(a, b"}, -1, 1},  // inside the nested call: its commas
        {{"Dialog.Message(a) x"}, -1, -1},
        {{"Dialog.Message(a, -- one, two", "b, "}, -1, 2},
        {{"Dialog.Message(a /* x, y */, "}, -1, 1},
        {{"Dialog.Message(a, /* x,", "y, */ b"}, -1, 1},
        {{"x = Dialog.Message(a, b, c)"}, 21, 1},
    };
    for (const Case& c : cases) {
        const int caret = c.caret < 0 ? int(c.lines.back().size()) : c.caret;
        EXPECT_EQ(GetCurrentArgumentIndex(c.lines, caret), c.argument) << c.lines.back();
    }
}

TEST(CodeCompletion, ArgumentSpansFollowThePrototype) {
    auto definition = Action("Dialog.Message", {"Title", "Text", "Type"});
    definition->m_strReturnType = "number";
    // The default holds a comma, so spans found by splitting the prototype at commas would come
    // out wrong; the second must cover the default to its closing quote.
    definition->m_Arguments[1]->m_strDefault = "\"a, b\"";
    const std::string prototype = definition->GetPrototype();
    const std::string expected[] = {"string Title", "string Text = \"a, b\"", "string Type"};
    for (int i = 0; i < 3; ++i) {
        int start = 0, length = 0;
        ArgumentSpanOfPrototype(*definition, i, start, length);
        EXPECT_EQ(prototype.substr(size_t(start), size_t(length)), expected[i]);
    }
    // Length starts at 1 so that the check proves an index past the last argument sets it to 0.
    int start = 0, length = 1;
    ArgumentSpanOfPrototype(*definition, 3, start, length);
    EXPECT_EQ(length, 0);
}

TEST(CodeCompletion, WordBeforeParen) {
    // Position 19 is just past the parenthesis. Blanks before the parenthesis are skipped, and the
    // third case shows that a text without one works too.
    EXPECT_EQ(WordBeforeParen("x = Dialog.Message(", 19), "Dialog.Message");
    EXPECT_EQ(WordBeforeParen("x = Dialog.Message  (", 21), "Dialog.Message");
    EXPECT_EQ(WordBeforeParen("if a_1", 6), "a_1");
    EXPECT_EQ(WordBeforeParen("   ", 3), "");
    EXPECT_EQ(WordBeforeParen("", 0), "");
}

TEST(ActionCallLine, TheCallAroundTheCaret) {
    const std::vector<CEditorActionName> actions = {
        {"Dialog.Message", true}, {"File.Exists", true}, {"Old.Thing", false}};
    struct Case {
        std::string line;
        int caret;
        std::string name;
        int start, end;
    };
    const std::string call = "x = Dialog.Message(\"a\", \"b\")";
    // Both ends belong to the call: it runs from 4 to its closing parenthesis at 27, so carets 3
    // and 28 find nothing. In the nested line, caret 34 is inside the inner call (20 to 36), and
    // 39 is past it, so the outer call is found.
    const Case cases[] = {
        {call, 4, "Dialog.Message", 4, 27},
        {call, 11, "Dialog.Message", 4, 27},
        {call, 18, "Dialog.Message", 4, 27},
        {call, 21, "Dialog.Message", 4, 27},
        {call, 27, "Dialog.Message", 4, 27},
        {call, 3, "", 0, 0},
        {call, 28, "", 0, 0},
        {"Dialog.Message(\"t\", File.Exists(\"a(\"), 2)", 34, "File.Exists", 20, 36},
        {"Dialog.Message(\"t\", File.Exists(\"a(\"), 2)", 39, "Dialog.Message", 0, 40},
        {"Dialog.Message('(', ')')", 20, "Dialog.Message", 0, 23},
        {"Old.Thing(1)", 10, "", 0, 0},
    };
    for (const Case& c : cases) {
        // The odd starting values show that a miss sets both positions to 0 instead of leaving
        // them alone.
        int start = -5, end = -5;
        EXPECT_EQ(FindActionCallInLine(c.line, c.caret, actions, start, end), c.name) << c.line << " @" << c.caret;
        EXPECT_EQ(start, c.start) << c.line << " @" << c.caret;
        EXPECT_EQ(end, c.end) << c.line << " @" << c.caret;
    }
}

} // namespace
