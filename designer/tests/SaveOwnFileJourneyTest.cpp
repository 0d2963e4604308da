// The design window saves only the file its project was opened from or last saved to, through
// the program's own set-up: a second window's save of the same project since, the project's
// folder swapped for a link to another folder, or the file gone, is asked about first, and No,
// the default, writes nothing and keeps every file.
#include "designer/tests/DesignProgramFixture.h"

#include "files/ui/DesignViewModel.h"
#include "platform/qt/ModalDriver.h"
#include "testsupport/FileContents.h"
#include "testsupport/OwnProcessTest.h"
#include "testsupport/StatusOnlyChanges.h"

#include <QAction>
#include <QDir>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTableView>

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kFileSave = 57603;
constexpr int kFileSaveAs = 57604;

bool Holds(const std::string& text, const std::string& name) { return text.find(name) != std::string::npos; }

class SaveOwnFileJourney : public DesignProgramFixture {
public:
    // The program started with a new project of three files, saved as PATH.
    void MakeProject(const std::string& path) {
        StartProgram();
        for (const char* name : {"first.txt", "second.txt", "third.txt"})
            m_t.Write(std::string("files/") + name, name);
        AddFolderFiles(m_t / "files");
        fs::create_directories(fs::path(path).parent_path());
        Save(path);
        ASSERT_FALSE(Doc().IsModified());
    }
    // Removes the file NAME from the project, as a user does: selected in the files view, then
    // Project > Remove.
    void RemoveFile(const std::string& name) {
        CDesignView& view = View(0);
        QTableView* table = view.GetTable();
        table->clearSelection();
        int found = -1;
        for (int row = 0; row < view.GetModel()->rowCount(); ++row)
            if (view.GetModel()->EntryAt(row)->FileName == name)
                found = row;
        ASSERT_GE(found, 0) << name << " is in the project";
        table->selectionModel()->select(view.GetModel()->index(found, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
        Frame().UpdateCommands();
        Frame().Command(CDesignView::kRemoveSelected)->trigger();
        ASSERT_TRUE(Doc().IsModified());
    }
    // File > Save (Ctrl+S).
    void PressSave() { Frame().Command(kFileSave)->trigger(); }
};

} // namespace

// The other window of the test of two windows: it opens the project the variables name, removes a
// file and saves, asked nothing. It runs only in a process of its own, started by that test while
// its own window has the same project open.
TEST_F(SaveOwnFileJourney, DISABLED_AnotherWindowRemovesAFileAndSaves) {
    const char* project = std::getenv("VRK_OTHER_WINDOW_PROJECT");
    const char* removed = std::getenv("VRK_OTHER_WINDOW_REMOVES");
    if (!project || !removed)
        GTEST_SKIP() << "run by the test of two windows on one project";
    CBuildSwitches switches;
    switches.projectPath = project;
    StartProgram(switches);
    ASSERT_EQ(Doc().GetPathName(), project);
    RemoveFile(removed);
    PressSave();
    for (const CScriptedPrompt::Message& message : m_prompt->Messages())
        ADD_FAILURE() << "asked: " << message.text;
    EXPECT_FALSE(Doc().IsModified());
}

// "vrkdesign p.vrk" twice: the first removes a file and saves; the second removes another and
// saves. The second asks before it writes over the first's save, No first; No keeps the first's
// saved edit and the second's edit stays in its window. Yes writes the second's project, and a
// save after it asks nothing, since the file is the one it wrote.
TEST_F(SaveOwnFileJourney, TwoWindowsOnOneProjectNeverLoseASavedEdit) {
    const std::string project = m_t / "work/p.vrk";
    ASSERT_NO_FATAL_FAILURE(MakeProject(project));

    const std::string log = m_t / "other-window.log";
    const int status = RunTestInOwnProcess("SaveOwnFileJourney.DISABLED_AnotherWindowRemovesAFileAndSaves",
                                           {"VRK_OTHER_WINDOW_PROJECT=" + project, "VRK_OTHER_WINDOW_REMOVES=first.txt"},
                                           log);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other window saved: " << status << "\n"
                                                               << ReadFileText(log);
    const std::string othersSave = ReadFileText(project);
    ASSERT_FALSE(Holds(othersSave, "first.txt"));
    ASSERT_TRUE(Holds(othersSave, "second.txt"));

    RemoveFile("second.txt");
    m_prompt->QueueAnswer(IDNO);
    PressSave();
    ASSERT_EQ(m_prompt->Messages().size(), 1u);
    const CScriptedPrompt::Message asked = m_prompt->Messages()[0];
    EXPECT_EQ(asked.text.rfind("The project file \"" + project +
                                   "\" was saved over after this window opened or last saved it: another window or "
                                   "program put another file at its name.",
                               0),
              0u)
        << asked.text;
    EXPECT_EQ(asked.caption, "Varkona");
    EXPECT_EQ(asked.type, unsigned(MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2));
    EXPECT_EQ(ReadFileText(project), othersSave) << "No keeps the other window's saved edit";
    EXPECT_EQ(FolderNames(m_t / "work"), std::vector<std::string>{"p.vrk"});
    EXPECT_TRUE(Doc().IsModified()) << "and this window's edit stays, not saved";
    EXPECT_EQ(Frame().windowTitle().toStdString(), "p* - Varkona");

    m_prompt->QueueAnswer(IDYES);
    PressSave();
    EXPECT_EQ(m_prompt->Messages().size(), 2u);
    const std::string mine = ReadFileText(project);
    EXPECT_TRUE(Holds(mine, "first.txt") && !Holds(mine, "second.txt")) << "Yes writes this window's project";
    EXPECT_FALSE(Doc().IsModified());

    RemoveFile("third.txt");
    PressSave();
    EXPECT_EQ(m_prompt->Messages().size(), 2u) << "a file this window wrote last is saved over without a question";
    EXPECT_FALSE(Holds(ReadFileText(project), "third.txt"));
    EXPECT_EQ(FolderNames(m_t / "work"), std::vector<std::string>{"p.vrk"});
}

// In a team folder another member renames the project's folder and puts a link to the author's
// other folder at its name, where an unrelated private "sample.vrk" of hers lies. Ctrl+S asks, in
// the program's own message box, No the default; Return writes nothing, so every file of both
// folders stays as it was. An autosave writes nothing there either, and says why.
TEST_F(SaveOwnFileJourney, AProjectWhoseFolderBecameALinkElsewhereIsNeverSavedThere) {
    const std::string folder = m_t / "team/proj";
    const std::string project = folder + "/sample.vrk";
    ASSERT_NO_FATAL_FAILURE(MakeProject(project));
    const std::string saved = ReadFileText(project);
    const std::string unrelated = m_t.Write("author/sample.vrk", "her own sample");
    ASSERT_EQ(chmod(unrelated.c_str(), 0600), 0);
    m_t.Write("author/notes.txt", "notes");
    fs::rename(folder, m_t / "team/proj-renamed");
    fs::create_symlink(m_t / "author", folder);

    RemoveFile("second.txt");
    m_prompt.reset();  // the program's own message boxes answer from here on
    Frame().resize(800, 560);
    bool asked = false;
    WhenModalShown([&](QWidget* window) {
        asked = true;
        auto* box = qobject_cast<QMessageBox*>(window);
        ASSERT_NE(box, nullptr) << "a message box asks";
        EXPECT_EQ(box->text().toStdString(),
                  "The project file \"" + project +
                      "\" is in another folder now: its folder was moved or renamed after this window opened or "
                      "last saved it, and another folder, or a link to one, stands at its name.\r\n\r\nSave the "
                      "project into that folder?\r\n\r\nYes writes it there, over any file of that name. No writes "
                      "nothing and keeps every file there; the project stays here, not saved.");
        EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
        QPixmap picture = Frame().grab();
        QPainter painter(&picture);
        const QPixmap question = box->grab();
        painter.drawPixmap((picture.width() - question.width()) / 2, (picture.height() - question.height()) / 2,
                           question);
        EXPECT_TRUE(picture.save(ScreenshotFolder() + "/save-folder-moved-question.png"));
        // Return goes where a user's key goes: to the button that has the focus.
        SendKey(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
    });
    PressSave();
    EXPECT_TRUE(asked);
    EXPECT_EQ(ReadFileText(unrelated), "her own sample");
    struct stat st {};
    ASSERT_EQ(stat(unrelated.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(FolderNames(m_t / "author"), (std::vector<std::string>{"notes.txt", "sample.vrk"}));
    EXPECT_EQ(ReadFileText(m_t / "team/proj-renamed/sample.vrk"), saved);
    EXPECT_EQ(FolderNames(m_t / "team/proj-renamed"), std::vector<std::string>{"sample.vrk"});
    EXPECT_TRUE(Doc().IsModified());

    m_prompt = std::make_unique<CTestPrompt>();
    EXPECT_FALSE(Doc().AutoSave());
    ASSERT_EQ(m_prompt->Messages().size(), 1u);
    EXPECT_EQ(m_prompt->Messages()[0].text.rfind("The project was not autosaved: the project file \"" + project +
                                                     "\" is in another folder now",
                                                 0),
              0u)
        << m_prompt->Messages()[0].text;
    EXPECT_EQ(FolderNames(m_t / "author"), (std::vector<std::string>{"notes.txt", "sample.vrk"})) << "no Autosave folder";
}

// Another program moved the project's file away. Ctrl+S asks before it makes the file again, No
// first: No makes nothing. Save As to a new name asks nothing, as ever; Save then writes that file.
// Yes to the question makes the file again.
TEST_F(SaveOwnFileJourney, AProjectWhoseFileIsGoneIsAskedAboutBeforeItIsMadeAgain) {
    const std::string project = m_t / "work/p.vrk";
    ASSERT_NO_FATAL_FAILURE(MakeProject(project));
    const std::string saved = ReadFileText(project);
    fs::rename(project, m_t / "work/p-moved.vrk");

    RemoveFile("second.txt");
    m_prompt->QueueAnswer(IDNO);
    PressSave();
    ASSERT_EQ(m_prompt->Messages().size(), 1u);
    EXPECT_EQ(m_prompt->Messages()[0].text,
              "The project file \"" + project +
                  "\" is gone: it was moved, renamed or deleted after this window opened or last saved it.\r\n\r\n"
                  "Save the project under this name again?\r\n\r\nYes writes a new file there. No writes nothing; "
                  "the project stays here, not saved.");
    EXPECT_EQ(FolderNames(m_t / "work"), std::vector<std::string>{"p-moved.vrk"});
    EXPECT_TRUE(Doc().IsModified());

    m_prompt->QueueAnswer(IDYES);
    PressSave();
    EXPECT_EQ(m_prompt->Messages().size(), 2u);
    EXPECT_FALSE(Holds(ReadFileText(project), "second.txt")) << "Yes makes the file again";
    EXPECT_EQ(ReadFileText(m_t / "work/p-moved.vrk"), saved);

    const std::string copy = m_t / "work/p-new.vrk";
    RemoveFile("third.txt");
    Doc().SetSaveAsChooser([copy](const std::string&, bool) { return copy; });
    Frame().Command(kFileSaveAs)->trigger();
    EXPECT_EQ(m_prompt->Messages().size(), 2u) << "Save As to a new name asks nothing";
    EXPECT_FALSE(Holds(ReadFileText(copy), "third.txt"));
    EXPECT_EQ(Doc().GetPathName(), copy);
    EXPECT_EQ(FolderNames(m_t / "work"), (std::vector<std::string>{"p-moved.vrk", "p-new.vrk", "p.vrk"}));
}

// What other programs do to the project's file without changing a byte of it (a chmod to the
// mode it has, chmod -R g+r, a hard link, touch -a) moves its change time: Save asks nothing. A
// rewrite of as many bytes with the old times put back, then a chmod, is asked about, No first.
TEST_F(SaveOwnFileJourney, SaveAsksExactlyWhenAnotherProgramChangedTheProjectsBytes) {
    const std::string project = m_t / "work/p.vrk";
    ASSERT_NO_FATAL_FAILURE(MakeProject(project));
    auto edit = [&] {
        Doc().SetModifiedFlag(true);
        Frame().UpdateCommands();
    };
    for (const CStatusOnlyChange& change : StatusOnlyChanges()) {
        SCOPED_TRACE(change.name);
        edit();
        change.apply(project);
        PressSave();
        EXPECT_TRUE(m_prompt->Messages().empty()) << m_prompt->Messages().front().text;
        EXPECT_FALSE(Doc().IsModified()) << "saved";
    }

    const std::string saved = ReadFileText(project);
    std::string theirs = saved;
    theirs.replace(theirs.find("third.txt"), 9, "THIRD.txt");
    RewriteKeepingTimesThenChmod(project, theirs);
    edit();
    m_prompt->QueueAnswer(IDNO);
    PressSave();
    ASSERT_EQ(m_prompt->Messages().size(), 1u);
    EXPECT_EQ(m_prompt->Messages()[0].text.rfind("The project file \"" + project +
                                                     "\" was changed on disk after this window opened or last saved it.",
                                                 0),
              0u)
        << m_prompt->Messages()[0].text;
    EXPECT_EQ(ReadFileText(project), theirs) << "No keeps the other program's bytes";
    EXPECT_TRUE(Doc().IsModified());
}
