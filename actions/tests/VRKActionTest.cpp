/*
 * Checks how a call object becomes script text and how it survives being stored. A table covers
 * the raw text form, which needs no definition, and a second test covers the script editor's way
 * of joining return variables. The definition tests build small templates by hand, start a call
 * from them and compare the text made with the definition's help to the raw text. The last test
 * stores a call in a byte buffer and loads it into a fresh one.
 */
#include "actions/ActionTemplate.h"
#include "actions/VRKAction.h"

#include <gtest/gtest.h>

namespace {

// Each pair in args is an argument's type and its easy default, in call order; every other field
// of the definition and its arguments keeps its initial value.
CActionTemplate MakeDefinition(const std::string& name, const std::string& returnType,
                               std::vector<std::pair<std::string, std::string>> args) {
    CActionTemplate definition;
    definition.m_strName = name;
    definition.m_strReturnType = returnType;
    for (auto& [type, easyDefault] : args) {
        auto arg = std::make_unique<CActionArgument>();
        arg->m_strType = type;
        arg->m_strEasyDefault = easyDefault;
        definition.m_Arguments.push_back(std::move(arg));
    }
    return definition;
}

} // namespace

TEST(VRKAction, ScriptTextTable) {
    struct Row {
        std::string name;
        std::vector<std::string> args;
        std::vector<std::string> returns;
        std::string expected;
        const char* why;
    };
    // Argument texts go into the call unchanged, so 'a' brings its own quotes. Only empty
    // arguments at the end may vanish; one in the middle keeps its comma so that "b" stays the
    // third argument.
    const Row rows[] = {
        {CVRKAction::kNoAction, {"a"}, {"r"}, "", "no action chosen"},
        {"Script", {"x = 1"}, {"r"}, "x = 1", "script call is its first argument"},
        {"Script", {}, {}, "", "script call without text"},
        {"Category.Action", {"'a'", "5"}, {"ok", "err"}, "ok, err = Category.Action('a', 5)", "full call"},
        {"Category.Action", {}, {"a", "", "b"}, "a, b = Category.Action()", "empty return variable skipped"},
        {"Category.Action", {"1"}, {"", ""}, "Category.Action(1)", "all return variables empty"},
        {"Category.Action", {"a", "", "b"}, {}, "Category.Action(a, , b)", "empty argument in the middle"},
        {"Category.Action", {"a", "", ""}, {}, "Category.Action(a)", "trailing empty arguments trimmed"},
        {"Category.Action", {"a, "}, {}, "Category.Action(a)", "trailing comma of the last argument cut"},
    };
    for (const Row& row : rows) {
        CVRKAction call;
        call.m_strName = row.name;
        call.m_Arguments = row.args;
        call.m_ReturnVariables = row.returns;
        // All rows share this one check, so the row's reason is what tells a failing row apart.
        EXPECT_EQ(call.GetRawScriptText(), row.expected) << row.why;
    }
}

TEST(VRKAction, ScriptEditorJoinsReturnVariablesWithoutBlank) {
    CVRKAction call;
    call.m_strName = "Category.Action";
    call.m_Arguments = {"'a'", "5"};
    call.m_ReturnVariables = {"ok", "err"};
    EXPECT_EQ(call.GetRawScriptText(CVRKAction::ReturnStyle::scriptEditor), "ok,err = Category.Action('a', 5)");
}

TEST(VRKAction, StartedFromDefinition) {
    const CActionTemplate nilTwoStrings = MakeDefinition("Cat.Two", "nil", {{"string", ""}, {"string", ""}});
    CVRKAction call;
    EXPECT_EQ(call.GetRawScriptText(), "");
    call.InitFromTemplate(&nilTwoStrings);
    EXPECT_EQ(call.m_Arguments, (std::vector<std::string>{"", ""}));
    EXPECT_TRUE(call.m_ReturnVariables.empty());
    // The definition's type "string" turns each empty text into "". The raw form below knows no
    // types, sees two trailing empty arguments and trims both.
    EXPECT_EQ(call.GetScriptText(&nilTwoStrings), "Cat.Two(\"\", \"\")");
    EXPECT_EQ(call.GetRawScriptText(), "Cat.Two()");

    const CActionTemplate boolNoArgs = MakeDefinition("Cat.Check", "boolean", {});
    // The same call is started again, so nothing of Cat.Two may remain in its text.
    call.InitFromTemplate(&boolNoArgs);
    EXPECT_EQ(call.GetScriptText(&boolNoArgs), "result = Cat.Check()");

    // A definition with fewer arguments than the call leaves the extra texts out; a number
    // argument stays empty.
    const CActionTemplate mixed = MakeDefinition("Cat.Mixed", "nil", {{"number", ""}});
    call.InitFromTemplate(&mixed);
    call.m_Arguments = {"", "extra"};
    EXPECT_EQ(call.GetScriptText(&mixed), "Cat.Mixed()");
}

TEST(VRKAction, ArchiveFormRoundTrips) {
    CVRKAction call;
    call.m_strName = "Cat.Act";
    call.m_Arguments = {"1", "\"x\""};
    call.m_ReturnVariables = {"result"};
    // Set only to show that the condition is not stored: the loaded call must come back with an
    // empty one.
    call.m_strCondition = "not stored";
    std::vector<uint8_t> buffer;
    CArchive out(buffer, CArchive::store);
    call.Serialize(out);
    EXPECT_EQ(buffer[0], 1);
    // "Cat.Act" has 7 characters; index 4 means the version fills four bytes, low byte first.
    EXPECT_EQ(buffer[4], 7);  // name length right after the version

    CVRKAction back;
    CArchive in(buffer, CArchive::load);
    back.Serialize(in);
    EXPECT_EQ(back.m_strName, "Cat.Act");
    EXPECT_EQ(back.m_Arguments, call.m_Arguments);
    EXPECT_EQ(back.m_ReturnVariables, call.m_ReturnVariables);
    EXPECT_EQ(back.m_strCondition, "");
    // Loading must use up exactly what was stored, or whatever follows the call in an archive
    // would be read from the wrong place.
    EXPECT_EQ(in.Remaining(), 0u);
}
