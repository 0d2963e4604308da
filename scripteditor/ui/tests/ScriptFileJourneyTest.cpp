// A script file as the user meets it in the script editor, through the program's own set-up: it
// keeps its encoding (UTF-16 without a mark too) and every byte that was not edited, a character
// its encoding cannot hold is never written as something else, Import over changes asks and is
// undone in one step, undoing back to the saved text takes the title's "*" away, and a file that
// cannot be read says why.
#include "codeedit/ui/QNCodeEditorWnd.h"
#include "platform/Prompt.h"
#include "platform/qt/ModalDriver.h"
#include "scripteditor/ui/ChildFrame.h"
#include "scripteditor/ui/MainFrame.h"
#include "scripteditor/ui/ScriptEditorDoc.h"
#include "scripteditor/ui/ScriptEditorView.h"
#include "scripteditor/ui/tests/ScriptEditorProgramFixture.h"
#include "testsupport/FileContents.h"
#include "testsupport/FileFault.h"
#include "testsupport/WindowInput.h"

#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

namespace {

// UTF-16 little-endian without a mark, as Windows programs save "Unicode" text.
std::string Utf16LEWithoutMark(const std::u16string& text) {
    std::string bytes;
    for (const char16_t unit : text) {
        bytes += char(unit & 0xFF);
        bytes += char(unit >> 8);
    }
    return bytes;
}

constexpr int kImportCommand = 32838;
constexpr int kSyntaxCheckCommand = 32833;

class ScriptFileJourney : public ScriptEditorProgramFixture {
protected:
    std::string Title() { return OnlyFrame().Document().GetTitle(); }
};

} // namespace

// Open, type a line at the end, save, and compare the file's bytes.
TEST_F(ScriptFileJourney, ASavedScriptKeepsItsEncodingAndEveryByteNotEdited) {
    struct Row {
        const char* why;
        std::string bytes;
        const char* typed; // UTF-8
        int answer;        // to the question about a character the file cannot hold; 0: none asked
        std::string saved; // empty: refused, the file untouched
    };
    const std::string nul("s = \"nul\0in\"\r\n", 14);
    const Row rows[] = {
        {"Windows code page 1252", "s = \"caf\xE9\"\r\n", "-- é€\r", 0,
         "s = \"caf\xE9\"\r\n-- \xE9\x80\r\n"},
        {"UTF-8", "s = \"caf\xC3\xA9\"\n", "-- Жé\r", 0,
         "s = \"caf\xC3\xA9\"\n-- \xD0\x96\xC3\xA9\n"},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBFs = 1\r\n", "-- é\r", 0,
         "\xEF\xBB\xBFs = 1\r\n-- \xC3\xA9\r\n"},
        {"a NUL byte", nul, "-- x\r", 0, nul + "-- x\r\n"},
        {"UTF-16LE without a mark", Utf16LEWithoutMark(u"s = 1\r\n"), "-- \u0416\u00e9\r", 0,
         Utf16LEWithoutMark(u"s = 1\r\n-- \u0416\u00e9\r\n")},
        {"a character 1252 cannot hold, kept as UTF-8", "s = \"caf\xE9\"\r\n", "-- Ж\r", IDYES,
         "s = \"caf\xC3\xA9\"\r\n-- \xD0\x96\r\n"},
        {"a character 1252 cannot hold, not saved", "s = \"caf\xE9\"\r\n", "-- Ж\r", IDNO, ""},
    };
    std::vector<std::string> paths;
    for (size_t i = 0; i < std::size(rows); ++i)
        paths.push_back(roots.Write("work/script" + std::to_string(i) + ".lua", rows[i].bytes));
    StartProgram(paths);
    const std::vector<qnse::CChildFrame*> frames = program->Frame().Frames();
    ASSERT_EQ(frames.size(), std::size(rows));
    for (size_t i = 0; i < frames.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.why);
        qnse::CQNScriptEditorDoc& document = frames[i]->Document();
        CQNCodeEditorWnd& editor = *frames[i]->View().Editor();
        const int last = editor.GetLineCount() - 1;
        editor.SetSel({{last, 0}, {last, 0}});
        Type(editor, QString::fromUtf8(row.typed));
        const size_t before = prompt->Messages().size();
        if (row.answer != 0)
            prompt->QueueAnswer(row.answer);
        const bool saved = document.DoFileSave();
        EXPECT_EQ(saved, !row.saved.empty());
        EXPECT_EQ(ReadFileText(paths[i]), row.saved.empty() ? row.bytes : row.saved);
        const std::vector<CScriptedPrompt::Message> said(prompt->Messages().begin() + long(before),
                                                         prompt->Messages().end());
        if (row.answer == 0) {
            EXPECT_TRUE(said.empty()) << said.front().text;
            continue;
        }
        ASSERT_FALSE(said.empty());
        EXPECT_EQ(
            said[0].text,
            "Line 2 holds the character U+0416, which Windows code page 1252, the encoding of this "
            "file, cannot hold.\r\n\r\nSave the file as UTF-8 from now on?");
        if (saved)
            continue;
        EXPECT_TRUE(document.IsModified()) << "a refused save leaves the script modified";
        EXPECT_EQ(document.GetTitle(), "script" + std::to_string(i) + ".lua*");
        ASSERT_EQ(said.size(), 2u);
        EXPECT_NE(said[1].text.find("U+0416"), std::string::npos) << said[1].text;
    }
}

// A NUL byte inside a Lua string is sound Lua: the check sees the whole text.
TEST_F(ScriptFileJourney, TheSyntaxCheckSeesTextAfterANulByte) {
    StartProgram({roots.Write("work/nul.lua", std::string("s = \"nul\0in\"\r\nx = = 1\r\n", 24))});
    ASSERT_TRUE(program->Frame().Commands().Execute(kSyntaxCheckCommand));
    ASSERT_EQ(prompt->Messages().size(), 1u);
    EXPECT_EQ(prompt->Messages()[0].text, "Line=2: unexpected symbol near '='");
}

// Edit > Import over changes asks first; No keeps the script, Yes replaces it in one step that
// Undo takes back, and an unchanged script is replaced without a question.
TEST_F(ScriptFileJourney, ImportOverChangesAsksAndUndoBringsThemBack) {
    const std::string imported = roots.Write("work/imported.lua", "imported = 1\r\n");
    StartProgram({roots.Write("work/mine.lua", "mine = 1\r\n")});
    qnse::CChildFrame& frame = OnlyFrame();
    CQNCodeEditorWnd& editor = *frame.View().Editor();
    editor.SetSel({{1, 0}, {1, 0}});
    Type(editor, "-- unsaved\r");
    const std::string typed = "mine = 1\r\n-- unsaved\r\n";
    ASSERT_EQ(editor.GetText(), typed);

    prompt->QueueAnswer(IDNO);
    AnswerFileDialog(imported);
    ASSERT_TRUE(program->Frame().Commands().Execute(kImportCommand));
    ASSERT_EQ(prompt->Messages().size(), 1u);
    EXPECT_EQ(prompt->Messages()[0].caption, "Import");
    EXPECT_EQ(prompt->Messages()[0].type, unsigned(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(editor.GetText(), typed) << "No keeps the script";

    prompt->QueueAnswer(IDYES);
    AnswerFileDialog(imported);
    ASSERT_TRUE(program->Frame().Commands().Execute(kImportCommand));
    EXPECT_EQ(editor.GetText(), "imported = 1\r\n");
    EXPECT_TRUE(frame.Document().IsModified());

    ASSERT_TRUE(program->Frame().Commands().Execute(qnse::ID_EDIT_UNDO));
    EXPECT_EQ(editor.GetText(), typed) << "one Undo takes the whole import back";

    ASSERT_TRUE(frame.Document().DoFileSave());
    AnswerFileDialog(imported);
    ASSERT_TRUE(program->Frame().Commands().Execute(kImportCommand));
    EXPECT_EQ(editor.GetText(), "imported = 1\r\n");
    EXPECT_EQ(prompt->Messages().size(), 2u) << "a saved script is replaced without a question";
}

// Typing marks the title; undoing back to the text as saved takes the mark away, and so does
// undoing back after a save.
TEST_F(ScriptFileJourney, UndoingBackToTheSavedTextTakesTheMarkAway) {
    StartProgram({roots.Write("work/a.lua", "a = 1\r\n")});
    qnse::CChildFrame& frame = OnlyFrame();
    CQNCodeEditorWnd& editor = *frame.View().Editor();
    Type(editor, "x");
    EXPECT_EQ(Title(), "a.lua*");
    ASSERT_TRUE(program->Frame().Commands().Execute(qnse::ID_EDIT_UNDO));
    EXPECT_EQ(Title(), "a.lua");
    EXPECT_FALSE(frame.Document().IsModified());

    Type(editor, "y");
    ASSERT_TRUE(frame.Document().DoFileSave());
    Type(editor, "z");
    EXPECT_EQ(Title(), "a.lua*");
    ASSERT_TRUE(program->Frame().Commands().Execute(qnse::ID_EDIT_UNDO));
    EXPECT_EQ(Title(), "a.lua");
    ASSERT_TRUE(program->Frame().Commands().Execute(qnse::ID_EDIT_UNDO));
    EXPECT_EQ(Title(), "a.lua*") << "before the save is a change again";
}

TEST_F(ScriptFileJourney, AFileThatCannotBeReadSaysWhy) {
    const std::string path = roots.Write("work/locked.lua", "x = 1\r\n");
    StartProgram();
    ScopedFileFault denied(vrk::EFileStep::Open, path, EACCES);
    EXPECT_EQ(program->Frame().OpenDocumentFile(path), nullptr);
    ASSERT_EQ(prompt->Messages().size(), 1u);
    EXPECT_EQ(prompt->Messages()[0].text,
              "Failed to open document.\r\n\r\n" + path + "\r\n\r\nPermission denied");

    // After a UTF-8 mark every byte is UTF-8's: one that is not is named where it stands, and the
    // file is not opened as another encoding.
    const std::string broken = roots.Write("work/broken.lua", "\xEF\xBB\xBFs = 1\rt = \"caf\xE9\"\r");
    EXPECT_EQ(program->Frame().OpenDocumentFile(broken), nullptr);
    ASSERT_EQ(prompt->Messages().size(), 2u);
    EXPECT_EQ(prompt->Messages()[1].text, "Failed to open document.\r\n\r\n" + broken +
                                              "\r\n\r\nThe file holds bytes that are not UTF-8 at line 2 "
                                              "(byte offset 17).");
}
