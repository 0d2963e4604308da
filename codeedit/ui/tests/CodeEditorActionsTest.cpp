/*
 * Tests what the code editor does with action calls: editing the call at the caret, inserting a
 * new one, the help line, completion lists, suggestions and argument tips, and also code
 * templates. A fixture fills an editor with a small set of actions, one constant and one global
 * variable, and the tests drive it with key events or direct calls. CActionsEditor stands between
 * the editor and its two sheets, recording what the action editor receives and giving the answers
 * a test has set. Most expected columns follow from the length of the text inserted.
 */
#include "actions/ActionTemplate.h"
#include "actions/VRKAction.h"
#include "codeedit/CodeCommands.h"
#include "codeedit/CodeTemplate.h"
#include "codeedit/ui/CodeTemplateMenu.h"
#include "codeedit/ui/QNCodeEditorWnd.h"
#include "platform/qt/ModalDriver.h"
#include "platform/qt/PropertySheet.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestRoots.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <gtest/gtest.h>

namespace {

// Builds an action definition by hand. The arguments get a name and nothing else, so the "string"
// before them in the expected prototypes is what an argument has without being given a type.
std::unique_ptr<CActionTemplate> Action(const std::string& name, const std::vector<std::string>& args,
                                        const std::string& returns = "nil") {
    auto definition = std::make_unique<CActionTemplate>();
    definition->m_strName = name;
    definition->m_strReturnType = returns;
    for (const std::string& arg : args) {
        auto argument = std::make_unique<CActionArgument>();
        argument->m_strName = arg;
        definition->m_Arguments.push_back(std::move(argument));
    }
    return definition;
}

// The editor with its action editor and wizard answered by the test.
class CActionsEditor : public CQNCodeEditorWnd {
public:
    // What the sheets were given, and what they answer.
    std::vector<CVRKAction> edited;
    // Kept beside edited, at the same index: the name of the definition that was found for the
    // call.
    std::vector<std::string> editedDefinitions;
    // Empty means the action editor is cancelled; otherwise these replace the call's arguments.
    std::optional<std::vector<std::string>> newArguments;
    std::optional<CVRKAction> wizardResult;
    // When set, the call is still recorded but then goes to the real sheet, which the test has to
    // close through a modal handler.
    bool realEditor = false;

protected:
    bool RunActionEditorSheet(CVRKAction& call, const CActionTemplate& definition) override {
        // Recorded before the answer is chosen, so a cancelled sheet counts as well and
        // edited.size() tells how often a sheet was opened.
        edited.push_back(call);
        editedDefinitions.push_back(definition.m_strName);
        if (realEditor)
            return CQNCodeEditorWnd::RunActionEditorSheet(call, definition);
        if (!newArguments)
            return false;
        call.m_Arguments = *newArguments;
        return true;
    }
    bool RunActionWizardSheet(CVRKAction& call) override {
        if (!wizardResult)
            return false;
        // Replaces the whole call, name and return variables included, since the wizard starts
        // with no call in the text.
        call = *wizardResult;
        return true;
    }
};

class CodeEditorActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The hot key table is static and shared by all editors, so bindings left by an earlier
        // test would otherwise still be in force.
        CCodeSenseCtrl::ResetDefaultHotKeys();
        std::vector<std::unique_ptr<CActionTemplate>> actions;
        actions.push_back(Action("Dialog.Message", {"Title", "Text"}, "number"));
        actions.push_back(Action("Dialog.Input", {"Title"}, "string"));
        actions.push_back(Action("Dialog.TimedMessage", {"Title", "Time"}));
        actions.push_back(Action("Dialog.Box", {}));
        actions.push_back(Action("File.Exists", {"Path"}, "boolean"));
        editor.SetActionTemplates(actions);
        // The second string is the name, an equals sign and a hint. For a global variable the part
        // after the sign becomes the list entry's tip; a constant shows none.
        editor.AddConstant("MB_OK", "MB_OK=0");
        editor.AddGlobalVariable("_SourceFolder", "_SourceFolder=The folder the setup runs from");
        // Comes after the actions, the constant and the variable have been added, as the lists are
        // built from them.
        editor.BuildCompletionLists();
        editor.RegisterLuaLanguage();
        editor.resize(600, 300);
        editor.show();
    }
    void Caret(int line, int column) { editor.SetSel({{line, column}, {line, column}}); }
    // Taken from the end of the selection, which for a bare caret is the same as its start.
    CTextPosition CaretNow() { return editor.GetSel(true).end; }
    void Type(const std::string& text) {
        for (char c : text) {
            // Qt's key codes for letters are the capitals, so 'o' is sent as Key_O with the text
            // "o". Other characters, capitals included, go as their own code.
            const int key = c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(QChar(c)));
            // sendEvent delivers at once, so the list or tip a character brings up can be checked
            // as soon as Type returns.
            QApplication::sendEvent(&editor, &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(QChar(c)));
            QApplication::sendEvent(&editor, &release);
        }
    }
    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = QString()) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(&editor, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(&editor, &release);
    }

    // Declared before the editor, so it is built first and destroyed last.
    CTestRoots roots;
    CActionsEditor editor;
};

TEST_F(CodeEditorActionsTest, EditActionReplacesExactlyTheCallWithItsReturnVariable) {
    // Made to mislead a simple scan: a comma and a closing parenthesis inside strings, a call
    // within a call, an assignment in front and a comment behind. The arguments must split into
    // exactly two, and the text around the call must survive.
    const std::string line = "  x = Dialog.Message(\"a, b\", File.Exists(\"c)\"))  -- done";
    editor.SetText("-- top\r\n" + line + "\r\nend");
    editor.newArguments = std::vector<std::string>{"\"T\"", "y"};
    // Column 8 is inside the word Dialog, which starts at column 6; the caret need not be within
    // the parentheses.
    Caret(1, 8);
    editor.EditAction();
    ASSERT_EQ(editor.edited.size(), 1u);
    EXPECT_EQ(editor.editedDefinitions[0], "Dialog.Message");
    EXPECT_EQ(editor.edited[0].m_ReturnVariables, std::vector<std::string>{"x"});
    EXPECT_EQ(editor.edited[0].m_Arguments, (std::vector<std::string>{"\"a, b\"", "File.Exists(\"c)\")"}));
    EXPECT_EQ(editor.GetLineText(1), "  x = Dialog.Message(\"T\", y)  -- done");
    EXPECT_EQ(editor.GetText(), "-- top\r\n  x = Dialog.Message(\"T\", y)  -- done\r\nend");
    EXPECT_EQ(CaretNow(), (CTextPosition{1, 8})) << "the caret goes back where it was";

    // Inside the nested call's parentheses the inner call is the one edited.
    editor.SetText(line);
    editor.newArguments = std::vector<std::string>{"\"d\""};
    // The parenthesis of File.Exists is at column 40 and its string starts at 41, so column 42 is
    // inside the inner call.
    Caret(0, 42);
    editor.EditAction();
    ASSERT_EQ(editor.edited.size(), 2u);
    EXPECT_EQ(editor.editedDefinitions[1], "File.Exists");
    // x receives the result of the outer call, so the inner one has no return variable.
    EXPECT_TRUE(editor.edited[1].m_ReturnVariables.empty());
    EXPECT_EQ(editor.GetLineText(0), "  x = Dialog.Message(\"a, b\", File.Exists(\"d\"))  -- done");

    // Cancel, or a caret on no call, changes nothing.
    editor.newArguments.reset();
    editor.EditAction();
    EXPECT_EQ(editor.GetLineText(0), "  x = Dialog.Message(\"a, b\", File.Exists(\"d\"))  -- done");
    // Column 1 lies in the indent before x, outside any call.
    Caret(0, 1);
    editor.EditAction();
    EXPECT_EQ(editor.edited.size(), 3u) << "no sheet without a call";
}

TEST_F(CodeEditorActionsTest, TheRealActionEditorWritesTheCallBackOnOK) {
    editor.SetText("ok = Dialog.Message('it''s', \"b\")");
    editor.realEditor = true;
    Caret(0, 10);
    // Has to be set before EditAction, which blocks until the sheet is closed.
    WhenModalShown([](QWidget* modal) {
        auto* sheet = qobject_cast<CPropertySheet*>(modal);
        ASSERT_NE(sheet, nullptr);
        sheet->PressButton(IDOK);
    });
    editor.EditAction();
    ASSERT_EQ(editor.edited.size(), 1u);
    EXPECT_EQ(editor.edited[0].m_Arguments, (std::vector<std::string>{"'it''s'", "\"b\""}));
    // Pressing OK without a change writes the arguments back with their own quotes, single and
    // double, so the text stays as it was.
    EXPECT_EQ(editor.GetText(), "ok = Dialog.Message('it''s', \"b\")");
}

TEST_F(CodeEditorActionsTest, AddActionInsertsTheCallAndALineBreakAtALineEnd) {
    CVRKAction call;
    call.m_strName = "Dialog.Message";
    call.m_Arguments = {"\"a\"", "\"b\""};
    call.m_ReturnVariables = {"r"};
    editor.wizardResult = call;
    editor.SetText("x = 1\r\n\r\ny = 2");
    Caret(1, 0);
    editor.AddAction();
    EXPECT_EQ(editor.GetText(), "x = 1\r\nr = Dialog.Message(\"a\", \"b\");\r\n\r\ny = 2");
    EXPECT_EQ(CaretNow(), (CTextPosition{2, 0}));

    // Within a line no line break is added.
    Caret(3, 0);
    editor.AddAction();
    EXPECT_EQ(editor.GetLineText(3), "r = Dialog.Message(\"a\", \"b\");y = 2");
    // The inserted text, from r to the semicolon, is 29 characters long, and the caret stands
    // right after it.
    EXPECT_EQ(CaretNow(), (CTextPosition{3, 29}));

    // A cancelled wizard leaves the text alone.
    editor.wizardResult.reset();
    const std::string before = editor.GetText();
    editor.AddAction();
    EXPECT_EQ(editor.GetText(), before);
}

TEST_F(CodeEditorActionsTest, TheHelpLineShowsThePrototypeAtTheCaret) {
    std::string help;
    editor.SetText("x = File.Exists(p)\r\nlocal a = 1");
    Caret(1, 3);
    editor.SetHelpLine([&](const std::string& text) { help = text; });
    EXPECT_EQ(help, CQNCodeEditorWnd::kHelpLineTip);
    // Column 16 is just behind the opening parenthesis of File.Exists, which is at 15.
    Caret(0, 16);
    EXPECT_EQ(help, "boolean File.Exists(string Path)");
}

TEST_F(CodeEditorActionsTest, DialogDotListsTheMembersAndChoosingOneCompletesTheName) {
    Type("Dialog.");
    ASSERT_TRUE(editor.isListActive());
    EXPECT_TRUE(editor.IsMemberListMode());
    // The names come without "Dialog." and in the list's own order, which is neither alphabetical
    // nor that of SetActionTemplates.
    EXPECT_EQ(editor.GetCodeListEntries(), (std::vector<std::string>{"Input", "Message", "Box", "TimedMessage"}));
    // Moves the list's selection to an entry, as the arrow keys would; Return then accepts it.
    // Just "Message" is added after the typed "Dialog.".
    editor.SendScintilla(QsciScintillaBase::SCI_AUTOCSELECT, 0UL, "Message");
    Press(Qt::Key_Return);
    EXPECT_EQ(editor.GetText(), "Dialog.Message");
    EXPECT_EQ(CaretNow(), (CTextPosition{0, 14}));
    EXPECT_FALSE(editor.IsMemberListMode());
}

TEST_F(CodeEditorActionsTest, AUniquePrefixIsSuggestedAndTabTakesIt) {
    // _SourceFolder is the one known name that starts with "_So", so it is offered as a tip rather
    // than in a list.
    Type("x = _So");
    ASSERT_TRUE(editor.IsSuggestionMode());
    EXPECT_EQ(editor.GetCodeTip().kind, CCodeTip::plain);
    EXPECT_EQ(editor.GetCodeTip().text, "_SourceFolder");
    EXPECT_TRUE(editor.SendScintilla(QsciScintillaBase::SCI_CALLTIPACTIVE));
    Press(Qt::Key_Tab, Qt::NoModifier, "\t");
    EXPECT_EQ(editor.GetText(), "x = _SourceFolder");
    // Four characters of "x = " plus the 13 of _SourceFolder: Tab completes the typed prefix and
    // does not insert a tab character.
    EXPECT_EQ(CaretNow(), (CTextPosition{0, 17}));
    EXPECT_FALSE(editor.IsSuggestionMode());
}

TEST_F(CodeEditorActionsTest, TheArgumentTipFollowsTheCommasThatSeparateArguments) {
    const std::string prototype = "number Dialog.Message(string Title, string Text)";
    // Cuts the emphasised argument out of the tip's text; highlightStart and highlightEnd are
    // offsets into it, with the end not included.
    auto highlighted = [&] {
        const CCodeTip& tip = editor.GetCodeTip();
        return tip.text.substr(size_t(tip.highlightStart), size_t(tip.highlightEnd - tip.highlightStart));
    };
    Type("Dialog.Message(");
    ASSERT_EQ(editor.GetCodeTip().kind, CCodeTip::function);
    EXPECT_EQ(editor.GetCodeTip().text, prototype);
    EXPECT_EQ(highlighted(), "string Title");
    Type("\"a, b\"");
    EXPECT_EQ(highlighted(), "string Title") << "a comma in a string";
    // This comma stands outside the string and so moves the highlight on to the second argument.
    Type(", ");
    EXPECT_EQ(highlighted(), "string Text");
    // Closing the call takes the tip away.
    Type(")");
    EXPECT_EQ(editor.GetCodeTip().kind, CCodeTip::none);
}

TEST_F(CodeEditorActionsTest, NothingIsOfferedInACommentOrAString) {
    // The same "Dialog." that opens the member list in code must do nothing here, and neither must
    // the prefix that is otherwise suggested.
    Type("-- Dialog.");
    EXPECT_FALSE(editor.isListActive());
    Type(" _So");
    EXPECT_FALSE(editor.IsSuggestionMode());
    editor.SetText("");
    // The string is left open, so the caret is still inside it when Ctrl+Space asks for the list
    // outright; that is refused too.
    Type("s = \"_So");
    EXPECT_FALSE(editor.IsSuggestionMode());
    Press(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_FALSE(editor.isListActive());
}

TEST_F(CodeEditorActionsTest, TheCodeListHoldsEveryNameAndAVariableEntryShowsItsHint) {
    editor.SetText("x = ");
    Caret(0, 4);
    Press(Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(editor.isListActive());
    EXPECT_FALSE(editor.IsMemberListMode());
    // Unlike the list after a dot, this one holds full names: the five actions, then the constant
    // and the variable.
    EXPECT_EQ(editor.GetCodeListEntries(),
              (std::vector<std::string>{"Dialog.Message", "Dialog.Input", "Dialog.TimedMessage", "Dialog.Box",
                                        "File.Exists", "MB_OK", "_SourceFolder"}));
    EXPECT_EQ(editor.CodeListEntryTip("_SourceFolder"), "The folder the setup runs from");
    EXPECT_EQ(editor.CodeListEntryTip("File.Exists"), "boolean File.Exists(string Path)");
    EXPECT_EQ(editor.CodeListEntryTip("MB_OK"), "") << "constants have no tip here";
}

TEST(CodeTemplateMenu, InsertsPlainAndWrappingTemplatesWithTheCaretAtTheirStart) {
    CTempFolder temp;
    CCodeTemplateManager templates;
    // A template file that does not exist gives an empty menu and no error.
    templates.Load(temp / "missing.xml");
    EXPECT_TRUE(BuildCodeTemplateMenu(templates)->actions().isEmpty());

    temp.Write("t.xml", "<QNCodeTemplates>"
                        "<Template><Name>Note</Name><Top>-- note</Top></Template>"
                        "<Template><Name>If</Name><Type>wrap</Type><Top>if x then</Top><Bottom>end</Bottom></Template>"
                        "</QNCodeTemplates>");
    templates.Load(temp / "t.xml");
    const std::unique_ptr<QMenu> menu = BuildCodeTemplateMenu(templates);
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[1]->text(), "If");
    // Ids count up from 666 in the order of the file: Note has 666 and If 667. InsertCodeTemplate
    // looks a template up by that id.
    EXPECT_EQ(menu->actions()[1]->data().toInt(), 667);

    CCodeSenseCtrl editor;
    const std::string lines = "l0\r\nl1\r\nl2\r\nl3\r\nl4\r\nl5\r\nl6\r\nl7";
    editor.SetText(lines);
    editor.SetSel({{3, 1}, {5, 2}});
    EXPECT_TRUE(InsertCodeTemplate(editor, templates, 666));
    EXPECT_EQ(editor.GetText(), "l0\r\nl1\r\nl2\r\n-- note\r\nl3\r\nl4\r\nl5\r\nl6\r\nl7");
    EXPECT_EQ(editor.GetSel(true).end, (CTextPosition{3, 0}));

    editor.SetText(lines);
    editor.SetSel({{4, 1}, {6, 2}});
    EXPECT_TRUE(InsertCodeTemplate(editor, templates, 667));
    EXPECT_EQ(editor.GetText(), "l0\r\nl1\r\nl2\r\nl3\r\nif x then\r\nl4\r\nl5\r\nl6\r\nend\r\nl7");
    EXPECT_EQ(editor.GetSel(true).end, (CTextPosition{4, 0}));
    EXPECT_FALSE(InsertCodeTemplate(editor, templates, 20000)) << "the menu gave new ids";
}

} // namespace
