/*
 * Checks the life of script documents through the main frame: the "*" in the title, Save, Save As,
 * Save All, Close All, the remembered dialog folders, a failed save and the action help. The
 * fixture stands in for the user: a test queues file dialog answers in "answers" and message box
 * answers in the prompt, acts, then compares the recorded requests and messages, the tab titles
 * and the files on disk. An empty answer is a cancelled dialog.
 */
#include "scripteditor/ui/tests/ScriptEditorFixture.h"

#include "platform/FileFind.h"
#include "platform/HelpViewer.h"
#include "testsupport/FileContents.h"

namespace {

using ScriptEditorDocs = ScriptEditorFixture;

TEST_F(ScriptEditorDocs, TypingMarksTheTitleAndSavingClearsIt) {
    const std::string path = roots.Write("x.lua", "a = 1\r\n");
    qnse::CChildFrame* frame = m_frame->OpenDocumentFile(path);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(Titles(), std::vector<std::string>{"x.lua"});
    EXPECT_FALSE(frame->Document().IsModified()) << "loading the file is no edit";
    // Execute returns false here because the command is disabled while the script is unmodified.
    EXPECT_FALSE(m_frame->Commands().Execute(qnse::ID_FILE_SAVE)) << "Save waits for a change";

    Type(frame, "b = 2\r\n");
    EXPECT_EQ(Titles(), std::vector<std::string>{"x.lua*"});
    EXPECT_TRUE(m_frame->Commands().Execute(qnse::ID_FILE_SAVE));
    EXPECT_EQ(Titles(), std::vector<std::string>{"x.lua"});
    // The typed line stands first: the caret is at the start of a freshly opened script.
    EXPECT_EQ(ReadFileText(path), "b = 2\r\na = 1\r\n");
    EXPECT_TRUE(requests.empty()) << "a script with a path saves without a dialog";
}

// One script has a file and the other has none, and both are modified. An empty path makes DoSave
// ask, even for the script that has a path.
TEST_F(ScriptEditorDocs, SaveAsProposesTheNameWithoutTheMark) {
    qnse::CChildFrame* opened = m_frame->OpenDocumentFile(roots.Write("x.lua", "a = 1"));
    Type(opened, "-- more\r\n");
    qnse::CChildFrame* created = m_frame->NewDocument();
    Type(created, "c = 3");
    ASSERT_EQ(Titles(), (std::vector<std::string>{"x.lua*", "Script1*"}));

    // Answers are used in order: the first dialog is cancelled, the second gets a path in a folder
    // that has to exist before the save.
    answers = {std::nullopt, roots / "saved/new.lua"};
    roots.MakeFolder("saved");
    EXPECT_FALSE(opened->Document().DoSave(""));
    EXPECT_TRUE(created->Document().DoSave(""));
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].fileName, "x.lua");
    // The untitled script's proposal gains the extension: the title "Script1*" loses its mark and
    // becomes "Script1.lua".
    EXPECT_EQ(requests[1].fileName, "Script1.lua");
    EXPECT_FALSE(requests[1].open);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"x.lua*", "new.lua"})) << "a cancelled Save As keeps the mark";
    EXPECT_EQ(ReadFileText(roots / "saved/new.lua"), "c = 3");
    EXPECT_EQ(created->Document().GetPathName(), roots / "saved/new.lua");
}

// The untitled script is first in line, so its cancelled dialog must keep the second one from
// being written, although that one has a path and needs no question.
TEST_F(ScriptEditorDocs, SaveAllStopsAtACancelledSaveAs) {
    qnse::CChildFrame* untitled = m_frame->NewDocument();
    const std::string path = roots.Write("b.lua", "old");
    qnse::CChildFrame* named = m_frame->OpenDocumentFile(path);
    Type(untitled, "x");
    Type(named, "new ");
    answers = {std::nullopt};

    EXPECT_FALSE(m_frame->SaveAll());
    EXPECT_EQ(requests.size(), 1u) << "the untitled script asks for a path";
    EXPECT_TRUE(named->Document().IsModified());
    EXPECT_EQ(ReadFileText(path), "old");

    // The second run finds both scripts still modified: the first takes this path, the second goes
    // to its own file without a dialog.
    answers = {roots / "a.lua"};
    EXPECT_TRUE(m_frame->SaveAll());
    EXPECT_EQ(ReadFileText(path), "new old");
    EXPECT_EQ(Titles(), (std::vector<std::string>{"a.lua", "b.lua"}));
}

// Cancel and No are tried on the same pair of scripts, one unmodified and one modified. Only the
// modified one may raise a question.
TEST_F(ScriptEditorDocs, CloseAllAsksAboutEachModifiedScript) {
    qnse::CChildFrame* clean = m_frame->OpenDocumentFile(roots.Write("a.lua", "a"));
    qnse::CChildFrame* edited = m_frame->OpenDocumentFile(roots.Write("b.lua", "b"));
    ASSERT_NE(clean, nullptr);
    Type(edited, "changed ");

    prompt.QueueAnswer(IDCANCEL);
    EXPECT_FALSE(m_frame->CloseAllDocuments());
    // Closed frames are deleted by a posted event, which does not run by itself here. Sending it
    // now means that a frame closed in spite of Cancel would be missing from the titles.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"a.lua", "b.lua*"})) << "Cancel closes nothing";
    ASSERT_EQ(prompt.Messages().size(), 1u);
    EXPECT_EQ(prompt.Messages()[0].text, "Save changes to b.lua?");
    // The mask leaves only the set of buttons, so the icon and default button bits do not matter.
    EXPECT_EQ(prompt.Messages()[0].type & MB_TYPEMASK, unsigned(MB_YESNOCANCEL));

    prompt.QueueAnswer(IDNO);
    EXPECT_TRUE(m_frame->CloseAllDocuments());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(m_frame->Frames().empty());
    EXPECT_EQ(ReadFileText(roots / "b.lua"), "b") << "No leaves the file as it was";
}

// Runs open, save, open, save. The first two dialogs start in the Documents folder, so the folder
// just used for opening does not carry over to saving; the next two start in "in" and "out", each
// from its own last use.
TEST_F(ScriptEditorDocs, OpenAndSaveDialogsRememberTheirFoldersApart) {
    const std::string documents = roots / "home/Documents/";
    const std::string a = roots.Write("in/a.lua", "a");
    roots.MakeFolder("out");
    answers = {a, roots / "out/b.lua"};
    ASSERT_TRUE(m_frame->Commands().Execute(qnse::ID_FILE_OPEN));
    ASSERT_EQ(m_frame->Frames().size(), 1u);
    EXPECT_TRUE(m_frame->Frames()[0]->Document().DoSave(""));
    // Both dialogs are cancelled this time: only the folder they start in matters, and the
    // remembered folders checked at the end must stay as they were.
    answers = {std::nullopt, std::nullopt};
    // True even though the dialog is cancelled: the command was enabled and ran.
    EXPECT_TRUE(m_frame->Commands().Execute(qnse::ID_FILE_OPEN));
    EXPECT_FALSE(m_frame->Frames()[0]->Document().DoSave(""));

    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].folder, documents);
    EXPECT_TRUE(FolderExists(documents)) << "the first folder is made when it is missing";
    EXPECT_EQ(requests[1].folder, documents);
    EXPECT_EQ(requests[2].folder, roots / "in");
    EXPECT_EQ(requests[3].folder, roots / "out");
    EXPECT_EQ(GetProfileString("Directories", "LastFileOpenDir"), roots / "in");
    EXPECT_EQ(GetProfileString("Directories", "LastFileSaveAsDir"), roots / "out");
}

TEST_F(ScriptEditorDocs, FailedSaveIsReportedAndTheScriptStaysModified) {
    qnse::CChildFrame* frame = m_frame->NewDocument();
    Type(frame, "x");
    // The parent folders do not exist, so writing fails after the user has chosen a path.
    answers = {roots / "missing/folder/x.lua"};
    EXPECT_FALSE(frame->Document().DoFileSave());
    ASSERT_EQ(prompt.Messages().size(), 1u);
    // The reason follows the name.
    EXPECT_EQ(prompt.Messages()[0].text,
              "The file could not be saved.\r\n\r\nScript1\r\n\r\nNo such file or directory");
    EXPECT_EQ(prompt.Messages()[0].caption, "Error");
    EXPECT_EQ(Titles(), std::vector<std::string>{"Script1*"});
}

// Takes the place of the help window and keeps each requested topic string, so a test can compare
// the exact text. Returning true reports the topic as shown.
class CRecordingViewer : public CHelpViewer {
public:
    bool DisplayTopic(const std::string& display) override {
        shown.push_back(display);
        return true;
    }
    std::vector<std::string> shown;
};

// Follows ShowActionHelp through three cases: an unknown name, an action under the default help
// path and the same action under a configured one.
TEST_F(ScriptEditorDocs, ActionHelpOpensTheActionsTopicOrWarns) {
    CInstalled<CHelpViewer, CRecordingViewer> viewer;
    // The shipped definition is used, so that "Application.Exit" is a real built-in action; the
    // lists of constants and global variables may be empty.
    roots.Write("bin/Data/Actions/Application.xml", ReadFileText(std::string(VRK_SOURCE_DIR) + "/data/Data/Actions/Application.xml"));
    roots.Write("bin/Data/_constants.xml", "<Constants/>");
    roots.Write("bin/Data/_globalvars.xml", "<Globals/>");
    qnse::CActionTemplateManager::GetInstance()->Initialize(qnse::GetFolder(0), qnse::GetFile(3), qnse::GetFile(4),
                                                            qnse::GetFile(6));
    qnse::CHelpHandler::GetInstance()->SetHelpFile(roots / "bin/Help");
    qnse::CChildFrame* frame = m_frame->NewDocument();

    frame->View().ShowActionHelp("NoSuchAction");
    ASSERT_EQ(prompt.Messages().size(), 1u);
    EXPECT_NE(prompt.Messages()[0].text.find("\"NoSuchAction\""), std::string::npos);
    // An unknown name ends at the warning and asks for no topic.
    EXPECT_TRUE(viewer.shown.empty());

    frame->View().ShowActionHelp("Application.Exit");
    const std::string config =
        roots.Write("se.xml", "<QNScriptEditor><HelpFile ActionsPath=\"/Ref/Actions/\"/></QNScriptEditor>");
    // Set between two calls for the same action: the first uses the default path, the second must
    // take up the new configuration without a new view.
    qnse::CDirectoryManager::GetInstance()->SetConfigFile(config);
    frame->View().ShowActionHelp("Application.Exit");
    // Each string is the help file, "::", the topic, ">" and the window's name. The configured
    // "/Ref/Actions/" shows up with single slashes only.
    EXPECT_EQ(viewer.shown,
              (std::vector<std::string>{roots / "bin/Help::/Program_Reference/Actions/Application.Exit.htm>QNScriptEditor Help",
                                        roots / "bin/Help::/Ref/Actions/Application.Exit.htm>QNScriptEditor Help"}));
}

}  // namespace
