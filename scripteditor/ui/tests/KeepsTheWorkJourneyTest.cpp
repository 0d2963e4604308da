// The script editor keeps what the user wrote, through the program's own set-up: Export writes a
// copy and leaves the script as it was (modified, its encoding), one file is open once whatever
// name reaches it, a save over a file changed on disk asks first (also after a rewrite that put
// the old write time back) and Return keeps the disk's version, a save over a read-only file
// asks first, Save As never follows another user's link, root's save leaves a user's script
// that user's, and the syntax check says of a file what Lua 5.1 says of its bytes.
#include "codeedit/ui/QNCodeEditorWnd.h"
#include "platform/FileStamp.h"
#include "platform/HostPath.h"
#include "platform/Prompt.h"
#include "platform/qt/ModalDriver.h"
#include "scripteditor/ui/ChildFrame.h"
#include "scripteditor/ui/MainFrame.h"
#include "scripteditor/ui/ScriptEditorDoc.h"
#include "scripteditor/ui/ScriptEditorView.h"
#include "scripteditor/ui/tests/ScriptEditorProgramFixture.h"
#include "testsupport/FileContents.h"
#include "testsupport/KeptTimesRewrite.h"
#include "testsupport/StatusOnlyChanges.h"
#include "testsupport/WindowInput.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kSyntaxCheckCommand = 32833;
constexpr int kExportCommand = 32839;

class KeepsTheWork : public ScriptEditorProgramFixture {};

} // namespace

// Edit > Export writes a copy, in a dialog that says so (not "Save As", which renames the
// script): the script stays modified, under its own name, in its own encoding, and closing still
// asks about it.
TEST_F(KeepsTheWork, ExportWritesACopyAndTheScriptStaysModified) {
    const std::string path = roots.Write("work/a.lua", "a = \"caf\xE9\"\r\n");
    const std::string copy = roots / "work/copy.lua";
    StartProgram({path});
    TypeAtEnd("-- \xD0\x96");
    ASSERT_EQ(OnlyFrame().Document().GetTitle(), "a.lua*");

    prompt->QueueAnswer(IDYES);
    QString title;
    WhenModalShown([&](QWidget* window) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        ASSERT_NE(dialog, nullptr) << "a file dialog opens";
        title = dialog->windowTitle();
        dialog->selectFile(QString::fromStdString(copy));
        static_cast<QDialog*>(dialog)->accept();
    });
    ASSERT_TRUE(program->Frame().Commands().Execute(kExportCommand));
    EXPECT_EQ(title.toStdString(), "Export Script");
    ASSERT_EQ(prompt->Messages().size(), 1u);
    EXPECT_NE(prompt->Messages()[0].text.find("Save this copy as UTF-8?"), std::string::npos)
        << prompt->Messages()[0].text;
    EXPECT_EQ(ReadFileText(copy), "a = \"caf\xC3\xA9\"\r\n-- \xD0\x96") << "the copy holds the text";
    EXPECT_EQ(ReadFileText(path), "a = \"caf\xE9\"\r\n") << "the script's own file is untouched";
    EXPECT_EQ(OnlyFrame().Document().GetTitle(), "a.lua*");
    EXPECT_TRUE(OnlyFrame().Document().IsModified());
    EXPECT_EQ(OnlyFrame().Document().GetPathName(), path);
    program->Frame().Commands().Update(qnse::ID_FILE_SAVE);
    EXPECT_TRUE(program->Frame().Commands().Action(qnse::ID_FILE_SAVE)->isEnabled());

    prompt->QueueAnswer(IDCANCEL);
    EXPECT_FALSE(program->Frame().close()) << "Cancel at the question keeps the window";
    ASSERT_EQ(prompt->Messages().size(), 2u);
    EXPECT_EQ(prompt->Messages()[1].text, "Save changes to a.lua?");

    // The script's own encoding did not change with the copy's: its save asks again.
    prompt->QueueAnswer(IDNO);
    EXPECT_FALSE(OnlyFrame().Document().DoFileSave());
    ASSERT_EQ(prompt->Messages().size(), 4u);
    EXPECT_NE(prompt->Messages()[2].text.find("Save the file as UTF-8 from now on?"), std::string::npos);
    EXPECT_EQ(ReadFileText(path), "a = \"caf\xE9\"\r\n");
}

// A file reached by a symbolic link, a hard link or its name written another way is the tab
// already open.
TEST_F(KeepsTheWork, OneFileIsOpenOnceWhateverNameReachesIt) {
    const std::string path = roots.Write("work/dir/a.lua", "a = 1\r\n");
    const std::string folder = roots / "work/dir";
    std::filesystem::create_symlink(path, folder + "/link.lua");
    std::filesystem::create_hard_link(path, folder + "/hard.lua");
    std::filesystem::create_directory(folder + "/sub");
    StartProgram({path});
    qnse::CChildFrame* first = program->Frame().Frames().front();
    const std::string cwd = std::filesystem::current_path().string();
    ASSERT_EQ(chdir(folder.c_str()), 0);
    for (const std::string& name : {folder + "/link.lua", folder + "/hard.lua", std::string("./a.lua"),
                                    std::string("sub/../a.lua"), folder + "/./a.lua"}) {
        EXPECT_EQ(program->Frame().OpenDocumentFile(name), first) << name;
    }
    ASSERT_EQ(chdir(cwd.c_str()), 0);
    EXPECT_EQ(program->Frame().Frames().size(), 1u);
    EXPECT_TRUE(prompt->Messages().empty());
}

// A folder named on the command line is refused as a folder.
TEST_F(KeepsTheWork, AFolderOnTheCommandLineIsNamedAsAFolder) {
    roots.Write("work/a.lua", "");
    const std::string folder = roots / "work";
    program = qnse::SetUpScriptEditorProgram({roots / "bin/QNScriptEditor", folder});
    prompt = std::make_unique<CTestPrompt>();
    EXPECT_FALSE(program->Start());
    ASSERT_EQ(prompt->Messages().size(), 1u);
    EXPECT_EQ(prompt->Messages()[0].text,
              "Cannot open \"" + folder + "\": it is a folder, not a script file.");
}

// Another program writes the file after the editor read it: Save asks, naming the file. No keeps
// the disk's bytes and the edits in the window, still modified; Yes writes the window's text.
TEST_F(KeepsTheWork, ASaveOverAFileChangedOnDiskAsksFirst) {
    const std::string path = roots.Write("work/a.lua", "a = 1\r\n");
    StartProgram({path});
    qnse::CQNScriptEditorDoc& document = OnlyFrame().Document();
    TypeAtEnd("b = 2");
    const std::string theirs = "a = 1\r\n-- written by another editor\r\n";
    roots.Write("work/a.lua", theirs);

    prompt->QueueAnswer(IDNO);
    EXPECT_FALSE(document.DoFileSave());
    ASSERT_EQ(prompt->Messages().size(), 1u);
    const CScriptedPrompt::Message asked = prompt->Messages()[0];
    EXPECT_EQ(asked.text.rfind(path + "\r\n\r\nThis file was changed on disk after QNScriptEditor read it.", 0), 0u)
        << asked.text;
    EXPECT_EQ(asked.type, unsigned(MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2));
    EXPECT_EQ(ReadFileText(path), theirs) << "No keeps the disk's version";
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(document.GetTitle(), "a.lua*");
    EXPECT_EQ(Editor().GetText(), "a = 1\r\nb = 2") << "and the edits stay in the window";

    prompt->QueueAnswer(IDYES);
    EXPECT_TRUE(document.DoFileSave());
    EXPECT_EQ(prompt->Messages().size(), 2u) << "asked again, since the disk still holds what was not seen";
    EXPECT_EQ(ReadFileText(path), "a = 1\r\nb = 2") << "Yes writes the window's text";
    EXPECT_FALSE(document.IsModified());

    TypeAtEnd("\r");
    EXPECT_TRUE(document.DoFileSave());
    EXPECT_EQ(prompt->Messages().size(), 2u) << "a file that changed only by this editor's saves is not asked about";
    EXPECT_EQ(ReadFileText(path), "a = 1\r\nb = 2\r\n");

    // An export over the script's own file is this editor's write too.
    TypeAtEnd("c = 3");
    WhenModalShown([&](QWidget* window) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        ASSERT_NE(dialog, nullptr) << "a file dialog opens";
        dialog->selectFile(QString::fromStdString(path));
        WhenModalShown([](QWidget* replace) {
            auto* box = qobject_cast<QMessageBox*>(replace);
            ASSERT_NE(box, nullptr) << "the dialog asks before it replaces the file";
            box->button(QMessageBox::Yes)->click();
        });
        static_cast<QDialog*>(dialog)->accept();
    });
    ASSERT_TRUE(program->Frame().Commands().Execute(kExportCommand));
    EXPECT_EQ(ReadFileText(path), "a = 1\r\nb = 2\r\nc = 3");
    TypeAtEnd("\r");
    EXPECT_TRUE(document.DoFileSave());
    EXPECT_EQ(prompt->Messages().size(), 2u) << "the exported file is not taken for another program's change";
    EXPECT_EQ(ReadFileText(path), "a = 1\r\nb = 2\r\nc = 3\r\n");
}

// A program that keeps file times (a "cp -p" over the file, an editor that puts the time back)
// rewrites it in place with as many bytes and the old write time. Save still asks, in the
// program's own message box, and Return, pressed out of habit, keeps the disk's version.
TEST_F(KeepsTheWork, ARewriteThatKeptTheOldTimeIsSeenAndReturnKeepsTheDisksVersion) {
    const std::string path = roots.Write("work/a.lua", "a = 1\r\n");
    StartProgram({path});
    program->Frame().show();
    qnse::CQNScriptEditorDoc& document = OnlyFrame().Document();
    TypeAtEnd("b = 2");
    const std::optional<CFileStamp> read = FileStampOf(path);
    ASSERT_TRUE(read);
    const std::string theirs = "a = 9\r\n";
    RewriteKeepingTimes(path, theirs);
    const std::optional<CFileStamp> rewritten = FileStampOf(path);
    ASSERT_TRUE(rewritten);
    ASSERT_TRUE(rewritten->IsSameFile(*read) && rewritten->size == read->size && rewritten->modified == read->modified)
        << "the rewrite left file, size and write time as the editor read them";

    prompt.reset();  // the program's own message boxes answer from here on
    bool asked = false;
    WhenModalShown([&](QWidget* window) {
        asked = true;
        auto* box = qobject_cast<QMessageBox*>(window);
        ASSERT_NE(box, nullptr) << "a message box asks";
        EXPECT_EQ(box->text().toStdString().rfind(path + "\r\n\r\nThis file was changed on disk", 0), 0u)
            << box->text().toStdString();
        EXPECT_EQ(box->icon(), QMessageBox::Warning);
        EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
        const QString shots = QDir(QCoreApplication::applicationDirPath() + "/../test-screenshots").absolutePath();
        QDir().mkpath(shots);
        EXPECT_TRUE(box->grab().save(shots + "/script-editor-changed-on-disk.png"));
        // Return goes where a user's key goes: to the button that has the focus.
        SendKey(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
    });
    EXPECT_FALSE(document.DoFileSave());
    EXPECT_TRUE(asked);
    EXPECT_EQ(ReadFileText(path), theirs) << "Return keeps the disk's version";
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(Editor().GetText(), "a = 1\r\nb = 2") << "and the edits stay in the window";
}

// The user made the script read-only (in a folder the user may write, so the host would let the
// save replace it): Save asks in the program's own message box, naming the file, No first. No
// keeps the file and the edits in the window; Yes writes the text and the file stays read-only.
TEST_F(KeepsTheWork, ASaveOverAReadOnlyFileAsksFirst) {
    const std::string path = roots.Write("work/locked.lua", "a = 1\r\n");
    namespace fs = std::filesystem;
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    StartProgram({path});
    program->Frame().show();
    qnse::CQNScriptEditorDoc& document = OnlyFrame().Document();
    TypeAtEnd("b = 2");

    prompt.reset();  // the program's own message boxes answer from here on
    int asked = 0;
    const auto answer = [&](QMessageBox::StandardButton button, const char* shot) {
        WhenModalShown([&, button, shot](QWidget* window) {
            ++asked;
            auto* box = qobject_cast<QMessageBox*>(window);
            ASSERT_NE(box, nullptr) << "a message box asks";
            EXPECT_EQ(box->text().toStdString().rfind(path + "\r\n\r\nThis file is read-only.", 0), 0u)
                << box->text().toStdString();
            EXPECT_EQ(box->icon(), QMessageBox::Warning);
            EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
            if (shot) {
                const QString shots =
                    QDir(QCoreApplication::applicationDirPath() + "/../test-screenshots").absolutePath();
                QDir().mkpath(shots);
                EXPECT_TRUE(box->grab().save(shots + "/" + shot));
            }
            box->button(button)->click();
        });
    };

    answer(QMessageBox::No, "script-editor-read-only.png");
    EXPECT_FALSE(document.DoFileSave());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(ReadFileText(path), "a = 1\r\n") << "No keeps the file";
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(Editor().GetText(), "a = 1\r\nb = 2") << "and the edits stay in the window";

    answer(QMessageBox::Yes, nullptr);
    EXPECT_TRUE(document.DoFileSave());
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(ReadFileText(path), "a = 1\r\nb = 2") << "Yes writes the window's text";
    EXPECT_FALSE(document.IsModified());
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read)
        << "and the file stays read-only";
}

// Another user planted a link, in a folder both may write, at the name the user saves a script as;
// it leads to a private script of the user's elsewhere. After the dialog's Yes to replacing it,
// the save is refused naming the link and its owner; both files are kept and the script stays
// modified under its own name. Root's Save of the script, another user's, leaves it that user's.
TEST_F(KeepsTheWork, SaveAsNeverFollowsAnotherUsersLinkAndRootsSaveKeepsTheOwner) {
    if (geteuid() != 0)
        GTEST_SKIP() << "making a link and a file of another user takes the superuser";
    namespace fs = std::filesystem;
    const std::string path = roots.Write("work/a.lua", "a = 1\r\n");
    ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
    ASSERT_EQ(chmod(path.c_str(), 0644), 0);
    const std::string secret = roots.Write("private/secret.lua", "secret = 1\r\n");
    const std::string planted = roots.MakeFolder("shared") + "/planted.lua";
    fs::create_symlink(secret, planted);
    ASSERT_EQ(lchown(planted.c_str(), 65534, 65534), 0);
    StartProgram({path});
    qnse::CQNScriptEditorDoc& document = OnlyFrame().Document();
    TypeAtEnd("b = 2");

    bool replaceAsked = false;
    WhenModalShown([&](QWidget* window) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        ASSERT_NE(dialog, nullptr) << "the Save As dialog opens";
        dialog->selectFile(QString::fromStdString(planted));
        WhenModalShown([&](QWidget* replace) {
            auto* box = qobject_cast<QMessageBox*>(replace);
            ASSERT_NE(box, nullptr) << "the dialog asks before it replaces the file";
            replaceAsked = true;
            box->button(QMessageBox::Yes)->click();
        });
        static_cast<QDialog*>(dialog)->accept();
    });
    EXPECT_FALSE(document.DoSave("", true));
    EXPECT_TRUE(replaceAsked);
    ASSERT_EQ(prompt->Messages().size(), 1u);
    EXPECT_EQ(
        prompt->Messages()[0].text,
        "The file could not be saved.\r\n\r\n" + path + "\r\n\r\n" + planted +
            " is a symbolic link of another user, nobody (uid 65534): a save follows only a link "
            "of its own user or of root. Nothing was saved; the link and the file it leads to are "
            "kept.");
    EXPECT_EQ(ReadFileText(secret), "secret = 1\r\n");
    EXPECT_EQ(fs::read_symlink(planted).string(), secret);
    EXPECT_EQ(ReadFileText(path), "a = 1\r\n");
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(document.GetTitle(), "a.lua*");

    EXPECT_TRUE(document.DoFileSave());
    EXPECT_EQ(ReadFileText(path), "a = 1\r\nb = 2");
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
}

// The check compiles the bytes a build packs, which the setup's Lua 5.1 loader reads: it agrees
// with the Lua 5.1 compiler on each file, a byte-order mark included.
TEST_F(KeepsTheWork, TheSyntaxCheckAgreesWithTheLua51Compiler) {
    const struct {
        const char* why;
        std::string bytes;
    } rows[] = {
        {"UTF-8 with a byte-order mark, good", "\xEF\xBB\xBFs = \"caf\xC3\xA9\"\r\n"},
        {"UTF-8 with a byte-order mark, bad", "\xEF\xBB\xBFs = = \"caf\xC3\xA9\"\r\n"},
        {"UTF-8, good", "s = \"caf\xC3\xA9\"\r\nt = \"\xD0\x96\"\r\n"},
        {"UTF-8, bad", "s = \"caf\xC3\xA9\"\r\nif s then\r\n"},
        {"code page 1252, good", "s = \"caf\xE9\"\r\n"},
        {"code page 1252, bad", "s = \"caf\xE9\"\r\nx = = 1\r\n"},
    };
    ASSERT_EQ(std::system("command -v luac5.1 >/dev/null"), 0) << "luac5.1 comes with the package lua5.1";
    std::vector<std::string> paths;
    for (size_t i = 0; i < std::size(rows); ++i)
        paths.push_back(roots.Write("work/check" + std::to_string(i) + ".lua", rows[i].bytes));
    StartProgram(paths);
    const std::vector<qnse::CChildFrame*> frames = program->Frame().Frames();
    ASSERT_EQ(frames.size(), std::size(rows));
    for (size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(rows[i].why);
        const std::string log = paths[i] + ".luac";
        const int luac = std::system(("luac5.1 -p '" + paths[i] + "' 2>'" + log + "'").c_str());
        const size_t before = prompt->Messages().size();
        program->Frame().MdiArea()->setActiveSubWindow(frames[i]);
        ASSERT_TRUE(program->Frame().Commands().Execute(kSyntaxCheckCommand));
        ASSERT_EQ(prompt->Messages().size(), before + 1);
        const CScriptedPrompt::Message said = prompt->Messages().back();
        EXPECT_EQ(said.caption == "Status", luac == 0) << said.text << " / luac: " << ReadFileText(log);
        EXPECT_EQ(said.type, unsigned(MB_OK | (luac == 0 ? MB_ICONEXCLAMATION : MB_ICONERROR)));
        if (luac == 0)
            continue;
        // Both name the same line.
        const std::string luacSays = ReadFileText(log);
        const size_t colon = luacSays.find(".lua:");
        ASSERT_NE(colon, std::string::npos) << luacSays;
        const std::string line = luacSays.substr(colon + 5, luacSays.find(':', colon + 5) - colon - 5);
        EXPECT_EQ(said.text.rfind("Line=" + line + ":", 0), 0u) << said.text << " / luac: " << luacSays;
    }
}

// The script editor has no project: a name it cannot hold is refused in its own words.
TEST_F(KeepsTheWork, ARefusedCharacterIsNamedAgainstTheScriptEditorsText) {
    StartProgram();
    EXPECT_EQ(UnheldNameMessage("/w/\xD0\x96.lua", U'\x0416'),
              "The name of \"/w/\xD0\x96.lua\" holds U+0416, which the script editor's text cannot hold");
}

// "QNScriptEditor テスト.lua a.lua", as a file manager's "Open with" passes two files: the name
// code page 1252 cannot hold is named by its own characters with the one it cannot hold, and the
// other file opens, whichever comes first.
TEST_F(KeepsTheWork, ANameTheTextCannotHoldIsNamedAndTheOtherFilesOpen) {
    const std::string good = roots.Write("work/a.lua", "a = 1\r\n");
    const std::string unheld = roots / "work/\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88.lua";  // テスト.lua, as the host names it
    std::ofstream(unheld) << "b = 2\r\n";
    const std::string named = "The name of \"" + roots / "work/<U+30C6><U+30B9><U+30C8>.lua" +
                              "\" holds U+30C6, which the script editor's text cannot hold. It is not opened.";
    for (const std::vector<std::string>& files : {std::vector<std::string>{unheld, good}, {good, unheld}}) {
        SCOPED_TRACE(files.front());
        StartProgram(files);
        ASSERT_EQ(prompt->Messages().size(), 1u);
        EXPECT_EQ(prompt->Messages()[0].text, named);
        EXPECT_EQ(OnlyFrame().Document().GetPathName(), good);
        EXPECT_EQ(Editor().GetText(), "a = 1\r\n");
        for (qnse::CChildFrame* child : program->Frame().Frames())
            child->CloseWithoutAsking();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Put back in the order they were installed in.
        prompt.reset();
        program.reset();
    }
}

// What other programs do to the script's file without changing a byte of it (a chmod to the mode
// it has, chmod -R g+r, a hard link, touch -a) asks nothing at the next save; a rewrite of as
// many bytes with the old times put back, then a chmod, is asked about.
TEST_F(KeepsTheWork, SaveAsksExactlyWhenAnotherProgramChangedTheBytes) {
    const std::string path = roots.Write("work/a.lua", "a = 1\r\n");
    StartProgram({path});
    qnse::CQNScriptEditorDoc& document = OnlyFrame().Document();
    for (const CStatusOnlyChange& change : StatusOnlyChanges()) {
        SCOPED_TRACE(change.name);
        TypeAtEnd("\r");
        change.apply(path);
        EXPECT_TRUE(document.DoFileSave());
        EXPECT_TRUE(prompt->Messages().empty()) << prompt->Messages().front().text;
    }
    TypeAtEnd("b = 2");
    std::string theirs = ReadFileText(path);
    theirs[0] = 'z';
    RewriteKeepingTimesThenChmod(path, theirs);
    prompt->QueueAnswer(IDNO);
    EXPECT_FALSE(document.DoFileSave());
    ASSERT_EQ(prompt->Messages().size(), 1u);
    EXPECT_EQ(prompt->Messages()[0].text.rfind(path + "\r\n\r\nThis file was changed on disk after QNScriptEditor read it.", 0),
              0u)
        << prompt->Messages()[0].text;
    EXPECT_EQ(ReadFileText(path), theirs) << "No keeps the other program's bytes";
}
