// The script editor saves only the file its script was read from or last saved to, through the
// program's own set-up: another editor's save of the same script since, the script's folder
// swapped for a link to a folder of another user, or the file gone, is asked about first, and No,
// the default, writes nothing and keeps every file.
#include "codeedit/ui/QNCodeEditorWnd.h"
#include "platform/Prompt.h"
#include "scripteditor/ui/ChildFrame.h"
#include "scripteditor/ui/ScriptEditorDoc.h"
#include "scripteditor/ui/ScriptEditorView.h"
#include "scripteditor/ui/tests/ScriptEditorProgramFixture.h"
#include "testsupport/FileContents.h"
#include "testsupport/OwnProcessTest.h"
#include "testsupport/WindowInput.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class SaveOwnScript : public ScriptEditorProgramFixture {
protected:
    qnse::CQNScriptEditorDoc& Document() { return OnlyFrame().Document(); }
};

} // namespace

// The other editor of the test of two editors: it opens the script the variable names, adds a
// line and saves, asked nothing. It runs only in a process of its own, started by that test while
// its own editor has the same script open.
TEST_F(SaveOwnScript, DISABLED_AnotherEditorAddsALineAndSaves) {
    const char* script = std::getenv("VRK_OTHER_EDITOR_SCRIPT");
    if (!script)
        GTEST_SKIP() << "run by the test of two editors on one script";
    StartProgram({script});
    TypeAtEnd("\r-- the other editor's line");
    EXPECT_TRUE(Document().DoFileSave());
    for (const CScriptedPrompt::Message& message : prompt->Messages())
        ADD_FAILURE() << "asked: " << message.text;
}

// QNScriptEditor twice on one script: the first adds a line and saves, the second adds another
// and saves. The second asks before it writes over the first's save, No first: No keeps the
// first's saved line and the second's stays in its window.
TEST_F(SaveOwnScript, TwoEditorsOnOneScriptNeverLoseASavedEdit) {
    const std::string path = roots.Write("work/a.lua", "a = 1\r\n");
    StartProgram({path});
    TypeAtEnd("b = 2");

    const std::string log = roots / "other-editor.log";
    const int status =
        RunTestInOwnProcess("SaveOwnScript.DISABLED_AnotherEditorAddsALineAndSaves", {"VRK_OTHER_EDITOR_SCRIPT=" + path}, log);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other editor saved: " << status << "\n"
                                                               << ReadFileText(log);
    const std::string othersSave = ReadFileText(path);
    ASSERT_EQ(othersSave, "a = 1\r\n\r\n-- the other editor's line");

    prompt->QueueAnswer(IDNO);
    EXPECT_FALSE(Document().DoFileSave());
    ASSERT_EQ(prompt->Messages().size(), 1u);
    const CScriptedPrompt::Message asked = prompt->Messages()[0];
    EXPECT_EQ(asked.text.rfind(path + "\r\n\r\nThis file was saved over after QNScriptEditor read it: another "
                                      "window or program put another file at its name.",
                               0),
              0u)
        << asked.text;
    EXPECT_EQ(asked.type, unsigned(MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2));
    EXPECT_EQ(ReadFileText(path), othersSave) << "No keeps the other editor's saved line";
    EXPECT_EQ(FolderNames(roots / "work"), std::vector<std::string>{"a.lua"});
    EXPECT_TRUE(Document().IsModified());
    EXPECT_EQ(Editor().GetText(), "a = 1\r\nb = 2") << "and this editor's line stays in its window";
}

// The owner of a script's folder (another user; the editor runs as root) renames the folder and
// puts a link at its name to a folder only root may use. Save asks: nothing stands at the new
// target, but the folder is another one. No makes no file there; every file of both folders
// stays as it was.
TEST_F(SaveOwnScript, AScriptWhoseFolderBecameALinkElsewhereIsNeverSavedThere) {
    const std::string folder = roots / "home/user/scripts";
    const std::string path = roots.Write("home/user/scripts/a.lua", "a = 1\r\n");
    const std::string rootOnly = roots.MakeFolder("root-only");
    roots.Write("root-only/settings.lua", "secret = 1\r\n");
    ASSERT_EQ(chmod(rootOnly.c_str(), 0700), 0);
    StartProgram({path});
    TypeAtEnd("b = 2");
    fs::rename(folder, roots / "home/user/scripts-renamed");
    fs::create_symlink(rootOnly, folder);
    if (geteuid() == 0) {
        ASSERT_EQ(lchown(folder.c_str(), 65534, 65534), 0);
    }

    prompt->QueueAnswer(IDNO);
    EXPECT_FALSE(Document().DoFileSave());
    ASSERT_EQ(prompt->Messages().size(), 1u);
    EXPECT_EQ(prompt->Messages()[0].text,
              path + "\r\n\r\nThis file's folder is another folder now: the folder QNScriptEditor read it "
                     "from was moved or renamed, and another folder, or a link to one, stands at its name. Save "
                     "the text into that folder?\r\n\r\nYes writes it there, over any file of that name. No writes "
                     "nothing and keeps every file there; the text stays here, not saved.");
    EXPECT_EQ(FolderNames(rootOnly), std::vector<std::string>{"settings.lua"});
    EXPECT_EQ(ReadFileText(roots / "home/user/scripts-renamed/a.lua"), "a = 1\r\n");
    EXPECT_EQ(FolderNames(roots / "home/user/scripts-renamed"), std::vector<std::string>{"a.lua"});
    EXPECT_TRUE(Document().IsModified());
}

// Another program deleted the script. Save asks before it makes the file again, No first: No
// makes nothing and the text stays; Yes makes the file, and the next save asks nothing.
TEST_F(SaveOwnScript, AScriptWhoseFileIsGoneIsAskedAboutBeforeItIsMadeAgain) {
    const std::string path = roots.Write("work/a.lua", "a = 1\r\n");
    StartProgram({path});
    TypeAtEnd("b = 2");
    fs::remove(path);

    prompt->QueueAnswer(IDNO);
    EXPECT_FALSE(Document().DoFileSave());
    ASSERT_EQ(prompt->Messages().size(), 1u);
    EXPECT_EQ(prompt->Messages()[0].text,
              path + "\r\n\r\nThis file is gone: it was moved, renamed or deleted after QNScriptEditor read it. "
                     "Save the text under this name again?\r\n\r\nYes writes a new file there. No writes nothing; "
                     "the text stays here, not saved.");
    EXPECT_TRUE(FolderNames(roots / "work").empty());
    EXPECT_TRUE(Document().IsModified());

    prompt->QueueAnswer(IDYES);
    EXPECT_TRUE(Document().DoFileSave());
    EXPECT_EQ(ReadFileText(path), "a = 1\r\nb = 2");
    TypeAtEnd("\r");
    EXPECT_TRUE(Document().DoFileSave());
    EXPECT_EQ(prompt->Messages().size(), 2u) << "the file this editor made is saved over without a question";
}
