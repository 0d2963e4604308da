#include "platform/AtomicWrite.h"

#include "platform/FileFaults.h"
#include "testsupport/FileContents.h"
#include "testsupport/FileSizeLimit.h"
#include "testsupport/OtherUser.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <grp.h>
#include <iterator>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using vrk::WriteFileAtomic;

namespace {

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

struct stat LinkStatus(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
    return st;
}

// Saves "the new text" over PATH in a child that is killed at STEP of the save.
void SaveKilledAt(vrk::EFileStep step, const std::string& path) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        vrk::SetFileFault(step, path, vrk::kKilledAtFileStep);
        vrk::CAtomicFile file;
        if (file.Open(path) == 0 && file.Write("the new text") == 0)
            file.Commit();
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

} // namespace

TEST(AtomicWrite, TheSavedFileKeepsTheOldPermissionBits) {
    CTempFolder t;
    for (const mode_t mode : {mode_t(0600), mode_t(0640), mode_t(0755), mode_t(0444)}) {
        const std::string path = t.Write("file" + std::to_string(mode), "old");
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
        ASSERT_EQ(WriteFileAtomic(path, "new"), 0) << std::oct << mode;
        EXPECT_EQ(ReadFileText(path), "new");
        EXPECT_EQ(ModeOf(path), mode) << std::oct << mode;
    }
    const mode_t mask = umask(022);
    EXPECT_EQ(WriteFileAtomic(t / "fresh", "x"), 0);
    umask(mask);
    EXPECT_EQ(ModeOf(t / "fresh"), mode_t(0644)) << "a new file gets 0666 less the umask";
}

TEST(AtomicWrite, ASaveThroughASymbolicLinkReplacesTheFileItNamesAndKeepsTheLink) {
    CTempFolder t;
    t.Write("real/project.vrk", "old");
    chmod((t / "real/project.vrk").c_str(), 0640);
    t.MakeFolder("links");
    struct Case {
        const char* why;
        std::string link;
        std::string target;  // what the link holds
    };
    const Case cases[] = {
        {"relative link", "links/relative.vrk", "../real/project.vrk"},
        {"absolute link", "links/absolute.vrk", t / "real/project.vrk"},
        {"link to a link", "links/chain.vrk", "relative.vrk"},
    };
    for (const Case& c : cases)
        fs::create_symlink(c.target, t / c.link);
    for (const Case& c : cases) {
        const std::string text = std::string("saved through ") + c.why;
        ASSERT_EQ(WriteFileAtomic(t / c.link, text), 0) << c.why;
        EXPECT_TRUE(fs::is_symlink(t / c.link)) << c.why;
        EXPECT_EQ(fs::read_symlink(t / c.link).string(), c.target) << c.why;
        EXPECT_EQ(ReadFileText(t / "real/project.vrk"), text) << c.why;
        EXPECT_EQ(ModeOf(t / "real/project.vrk"), mode_t(0640)) << c.why;
    }
    EXPECT_EQ(FolderNames(t / "real"), std::vector<std::string>{"project.vrk"});

    fs::create_symlink("../real/new.vrk", t / "links/dangling.vrk");
    ASSERT_EQ(WriteFileAtomic(t / "links/dangling.vrk", "made"), 0);
    EXPECT_TRUE(fs::is_symlink(t / "links/dangling.vrk"));
    EXPECT_EQ(ReadFileText(t / "real/new.vrk"), "made") << "a link to a missing file creates that file";

    fs::create_symlink("loop-b", t / "links/loop-a");
    fs::create_symlink("loop-a", t / "links/loop-b");
    EXPECT_EQ(WriteFileAtomic(t / "links/loop-a", "x"), ELOOP);
}

TEST(AtomicWrite, NamesUpToTheFileNameLimitSave) {
    CTempFolder t;
    for (const size_t length : {248u, 249u, 252u, 255u}) {
        const std::string name(length, 'n');
        t.Write(name, "old");
        ASSERT_EQ(WriteFileAtomic(t / name, "new"), 0) << length;
        EXPECT_EQ(ReadFileText(t / name), "new") << length;
        fs::remove(t / name);
    }
    EXPECT_TRUE(FolderNames(t.Path()).empty()) << "no temporary file is left";
}

TEST(AtomicWrite, AWritePastTheFileSizeLimitFailsAndLeavesTheOldFile) {
    CTempFolder t;
    const std::string path = t.Write("project.vrk", "old text");
    chmod(path.c_str(), 0444);
    int err = 0;
    {
        FileSizeLimit limit(64);
        err = WriteFileAtomic(path, std::string(1000, 'x'));
    }
    EXPECT_EQ(err, EFBIG);
    EXPECT_EQ(ReadFileText(path), "old text");
    EXPECT_EQ(ModeOf(path), mode_t(0444));
    EXPECT_EQ(FolderNames(t.Path()), std::vector<std::string>{"project.vrk"}) << "no temporary file is left";
}

// A file written piece by piece replaces the old one only at Commit; given up before, or after
// a failed piece, it leaves the old file and no temporary file.
TEST(AtomicWrite, AFileWrittenInPiecesReplacesTheOldOneOnlyWhenCommitted) {
    CTempFolder t;
    const std::string path = t.Write("project.vrk", "old text");
    {
        vrk::CAtomicFile file;
        ASSERT_EQ(file.Open(path), 0);
        ASSERT_EQ(file.Write("new "), 0);
        EXPECT_EQ(ReadFileText(path), "old text");
    }
    EXPECT_EQ(ReadFileText(path), "old text");
    EXPECT_EQ(FolderNames(t.Path()), std::vector<std::string>{"project.vrk"});

    {
        vrk::CAtomicFile file;
        ASSERT_EQ(file.Open(path), 0);
        FileSizeLimit limit(64);
        EXPECT_EQ(file.Write(std::string(1000, 'x')), EFBIG);
        EXPECT_EQ(file.Write("more"), EFBIG) << "a failure stays";
        EXPECT_EQ(file.Commit(), EFBIG);
    }
    EXPECT_EQ(ReadFileText(path), "old text");
    EXPECT_EQ(FolderNames(t.Path()), std::vector<std::string>{"project.vrk"});

    vrk::CAtomicFile file;
    ASSERT_EQ(file.Open(path), 0);
    ASSERT_EQ(file.Write("new "), 0);
    ASSERT_EQ(file.Write("text"), 0);
    ASSERT_EQ(file.Commit(), 0);
    EXPECT_EQ(ReadFileText(path), "new text");
    EXPECT_EQ(FolderNames(t.Path()), std::vector<std::string>{"project.vrk"});
}

// A save killed while it writes leaves its temporary file; the next save of that file removes
// it. What only looks like one stays: another name (a user's "p.vrk.backup" among them),
// another file's save, an empty file (a save being set up), another owner's file, another
// mode, a link, and a save still in flight.
TEST(AtomicWrite, TheNextSaveRemovesWhatAKilledSaveLeftAndNothingElse) {
    CTempFolder t;
    const std::string path = t.Write("p.vrk", "old text");
    vrk::CAtomicFile inFlight;
    ASSERT_EQ(inFlight.Open(path), 0);
    ASSERT_EQ(inFlight.Write("a save in flight"), 0);
    const std::vector<std::string> beforeKill = FolderNames(t.Path());
    ASSERT_EQ(beforeKill.size(), 2u);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        vrk::CAtomicFile file;
        if (file.Open(path) == 0 && file.Write("half of the new te") == 0)
            raise(SIGKILL);
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    std::vector<std::string> killedNames;
    const std::vector<std::string> afterKill = FolderNames(t.Path());
    std::set_difference(afterKill.begin(), afterKill.end(), beforeKill.begin(), beforeKill.end(),
                        std::back_inserter(killedNames));
    ASSERT_EQ(killedNames.size(), 1u);
    const std::string killed = killedNames[0];
    EXPECT_EQ(ModeOf(t / killed), mode_t(0600));
    EXPECT_EQ(ReadFileText(path), "old text");

    const struct {
        const char* name;
        const char* contents;
        mode_t mode;
        bool foreign;
    } lookalikes[] = {
        {"p.vrk.saving-abc", "x", 0600, false},    {"p.vrk.saving-abcdef.bak", "x", 0600, false},
        {"q.vrk.saving-abcdef", "x", 0600, false}, {"p.vrk.saving-ab-def", "x", 0600, false},
        {"p.vrk.backup", "x", 0600, false},        {"p.vrk.saving-Empty1", "", 0600, false},
        {"p.vrk.saving-Mode04", "x", 0604, false}, {"p.vrk.saving-Other1", "x", 0600, true},
    };
    for (const auto& l : lookalikes) {
        const std::string file = t.Write(l.name, l.contents);
        ASSERT_EQ(chmod(file.c_str(), l.mode), 0);
        // Only the superuser can give a file away; other runs skip that case.
        if (l.foreign && chown(file.c_str(), 1, 1) != 0)
            fs::remove(file);
    }
    fs::create_symlink(t / killed, t / "p.vrk.saving-Link01");
    const std::vector<std::string> before = FolderNames(t.Path());

    ASSERT_EQ(WriteFileAtomic(path, "new text"), 0);
    EXPECT_EQ(ReadFileText(path), "new text");
    std::vector<std::string> expected = before;
    expected.erase(std::find(expected.begin(), expected.end(), killed));
    EXPECT_EQ(FolderNames(t.Path()), expected) << "only the killed save's file is gone";

    ASSERT_EQ(inFlight.Commit(), 0) << "the save in flight was left alone";
    EXPECT_EQ(ReadFileText(path), "a save in flight");
}

// A save killed while it syncs its bytes, or after it has given its file the final mode and
// before the rename, leaves a file the next save knows for its own and removes: with the mode
// 0600 of every temporary file, or with the mode of the file it was to replace.
TEST(AtomicWrite, ASaveKilledWhileItSyncsOrJustBeforeTheRenameLeavesNothingForEver) {
    const struct {
        vrk::EFileStep step;
        mode_t leftMode;
    } kills[] = {{vrk::EFileStep::Fsync, 0600}, {vrk::EFileStep::Rename, 0640}};
    for (const auto& kill : kills) {
        SCOPED_TRACE(kill.leftMode);
        CTempFolder t;
        const std::string path = t.Write("p.vrk", "old text");
        ASSERT_EQ(chmod(path.c_str(), 0640), 0);
        ASSERT_NO_FATAL_FAILURE(SaveKilledAt(kill.step, path));
        const std::vector<std::string> left = FolderNames(t.Path());
        ASSERT_EQ(left.size(), 2u);
        EXPECT_EQ(ModeOf(t / left[1]), kill.leftMode);
        EXPECT_EQ(ReadFileText(path), "old text");

        ASSERT_EQ(WriteFileAtomic(path, "new text"), 0);
        EXPECT_EQ(FolderNames(t.Path()), std::vector<std::string>{"p.vrk"});
        EXPECT_EQ(ModeOf(path), mode_t(0640));
    }
}

// Another user who may write a folder the saver saves in plants a link at the name the user
// saves under, leading to a private file of the user's elsewhere. The save does not follow it
// (nor a link of the user's own that leads to one), says so naming the link and its owner, and
// leaves the link and the file it leads to as they were, with no temporary file anywhere.
TEST(AtomicWrite, ALinkOfAnotherUserIsNeverFollowedAndBothFilesAreKept) {
    if (geteuid() != 0)
        GTEST_SKIP() << "making a link of another user takes the superuser";
    CTempFolder t;
    const std::string secret = t.Write("private/letter.txt", "private");
    ASSERT_EQ(chmod(secret.c_str(), 0600), 0);
    t.MakeFolder("shared");
    const struct {
        const char* why;
        std::string saveAs;
        std::string refusedLink;
        std::string leadsTo;
    } cases[] = {
        {"another user's link at the name", t / "shared/planted.txt", t / "shared/planted.txt",
         secret},
        {"the user's own link to another user's", t / "shared/mine.txt", t / "shared/planted.txt",
         secret},
        {"another user's link to a file not made yet", t / "shared/dangling.txt",
         t / "shared/dangling.txt", t / "private/new.txt"},
    };
    fs::create_symlink(secret, t / "shared/planted.txt");
    fs::create_symlink("planted.txt", t / "shared/mine.txt");
    fs::create_symlink(t / "private/new.txt", t / "shared/dangling.txt");
    for (const char* planted : {"shared/planted.txt", "shared/dangling.txt"})
        ASSERT_EQ(lchown((t / planted).c_str(), kOtherUser, kOtherGroup), 0);
    const std::vector<std::string> shared = FolderNames(t / "shared");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        std::string why;
        EXPECT_EQ(WriteFileAtomic(c.saveAs, "overwritten", &why), EACCES);
        EXPECT_EQ(why.rfind(c.refusedLink + " is a symbolic link of another user, ", 0), 0u) << why;
        EXPECT_NE(
            why.find("(uid 65534): a save follows only a link of its own user or of root. Nothing "
                     "was saved; the link and the file it leads to are kept."),
            std::string::npos)
            << why;
        vrk::CAtomicFile file;
        EXPECT_EQ(file.Open(c.saveAs), EACCES);
        EXPECT_EQ(file.RefusedLink(), why);
        EXPECT_TRUE(file.RefusingFolder().empty()) << "the folder did not refuse";
        EXPECT_EQ(fs::read_symlink(c.refusedLink).string(), c.leadsTo);
        EXPECT_EQ(LinkStatus(c.refusedLink).st_uid, kOtherUser);
    }
    EXPECT_EQ(ReadFileText(secret), "private");
    EXPECT_EQ(ModeOf(secret), mode_t(0600));
    EXPECT_EQ(FolderNames(t / "private"), std::vector<std::string>{"letter.txt"});
    EXPECT_EQ(FolderNames(t / "shared"), shared);

    // Root's link and the user's own are followed, as before.
    fs::remove(t / "shared/planted.txt");
    fs::create_symlink(secret, t / "shared/planted.txt");
    ASSERT_EQ(WriteFileAtomic(t / "shared/mine.txt", "saved"), 0);
    EXPECT_EQ(ReadFileText(secret), "saved");
    EXPECT_TRUE(fs::is_symlink(t / "shared/mine.txt"));
}

// Root saves a file of another user's (a project, a script): the file keeps its owner, group and
// mode, set-id bits included, so its owner can still write it. A save killed after it gave its
// file that owner, just before the rename, leaves one the next save by root removes.
TEST(AtomicWrite, ASaveByRootKeepsTheOwnerAndGroupOfTheFileItReplaces) {
    if (geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user takes the superuser";
    CTempFolder t;
    for (const mode_t mode : {mode_t(0644), mode_t(0600), mode_t(02775), mode_t(04755), mode_t(06755)}) {
        SCOPED_TRACE(mode);
        const std::string path = t.Write("theirs.vrk", "old");
        ASSERT_EQ(chown(path.c_str(), kOtherUser, kOtherGroup), 0);
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
        ASSERT_EQ(WriteFileAtomic(path, "new"), 0);
        EXPECT_EQ(ReadFileText(path), "new");
        const struct stat st = LinkStatus(path);
        EXPECT_EQ(st.st_uid, kOtherUser);
        EXPECT_EQ(st.st_gid, kOtherGroup);
        EXPECT_EQ(st.st_mode & 07777, mode);
        fs::remove(path);
    }

    const std::string path = t.Write("theirs.vrk", "old text");
    ASSERT_EQ(chown(path.c_str(), kOtherUser, kOtherGroup), 0);
    ASSERT_EQ(chmod(path.c_str(), 0644), 0);
    ASSERT_NO_FATAL_FAILURE(SaveKilledAt(vrk::EFileStep::Rename, path));
    const std::vector<std::string> left = FolderNames(t.Path());
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(LinkStatus(t / left[1]).st_uid, kOtherUser);
    ASSERT_EQ(WriteFileAtomic(path, "new text"), 0);
    EXPECT_EQ(FolderNames(t.Path()), std::vector<std::string>{"theirs.vrk"});
}

// A user other than root follows root's links as well as its own. Saving over a file of
// another owner in a folder it may write, it may not keep that owner: the save still succeeds
// and the file becomes the saver's, with its mode kept.
TEST(AtomicWrite, AUserFollowsRootsLinksAndSavesOverAFileItCannotGiveBack) {
    if (geteuid() != 0)
        GTEST_SKIP() << "running a save as another user takes the superuser";
    CTempFolder t;
    ASSERT_EQ(chmod(t.Path().c_str(), 0755), 0);
    const std::string shared = t.MakeFolder("shared");
    ASSERT_EQ(chmod(shared.c_str(), 0777), 0);
    const std::string theirs = t.Write("shared/theirs.txt", "nobody's");
    ASSERT_EQ(chown(theirs.c_str(), kOtherUser, kOtherGroup), 0);
    fs::create_symlink("theirs.txt", t / "shared/root-link.txt");
    const std::string roots = t.Write("shared/roots.txt", "root's");
    ASSERT_EQ(chmod(roots.c_str(), 0666), 0);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (!BecomeOtherUser())
            _exit(10);
        if (symlink("theirs.txt", (t / "shared/own-link.txt").c_str()) != 0)
            _exit(11);
        if (WriteFileAtomic(t / "shared/root-link.txt", "through root's link") != 0)
            _exit(12);
        if (WriteFileAtomic(t / "shared/own-link.txt", "through its own link") != 0)
            _exit(13);
        _exit(WriteFileAtomic(roots, "over root's file") == 0 ? 0 : 14);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(fs::is_symlink(t / "shared/root-link.txt"));
    EXPECT_TRUE(fs::is_symlink(t / "shared/own-link.txt"));
    EXPECT_EQ(ReadFileText(theirs), "through its own link");
    EXPECT_EQ(ReadFileText(roots), "over root's file");
    const struct stat st = LinkStatus(roots);
    EXPECT_EQ(st.st_uid, kOtherUser);
    EXPECT_EQ(st.st_mode & 07777, 0666u);
}

// A user (not root) saves over files in a folder every user may write. Where the replaced file's
// owner is not kept, the saved file keeps neither set-ID bit, and where its group is not kept, no
// set-group-ID bit, as cp and install do: a save over another user's set-user-ID program never
// hands out a program that runs as the saver. Where owner and group are kept, so are the bits.
TEST(AtomicWrite, AUserSavingOverAnotherUsersSetIdFileKeepsNoSetIdBit) {
    if (geteuid() != 0)
        GTEST_SKIP() << "files of another user and a save as another user take the superuser";
    CTempFolder t;
    ASSERT_EQ(chmod(t.Path().c_str(), 0755), 0);
    ASSERT_EQ(chmod(t.MakeFolder("shared").c_str(), 0777), 0);
    const struct {
        const char* why;
        uid_t owner;
        gid_t group;
        mode_t mode;
        gid_t groupAfter;
        mode_t modeAfter;
    } rows[] = {
        {"another user's set-user-ID file", 0, 0, 04777, kOtherGroup, 0777},
        {"another user's file with both set-ID bits", 0, 0, 06777, kOtherGroup, 0777},
        {"another user's set-group-ID file of the saver's group", 0, kOtherGroup, 02775, kOtherGroup, 0775},
        {"the saver's own set-user-ID file", kOtherUser, kOtherGroup, 04755, kOtherGroup, 04755},
        {"the saver's own set-group-ID file of a group not the saver's", kOtherUser, 0, 02775, kOtherGroup, 0775},
    };
    std::vector<std::string> paths;
    for (const auto& row : rows) {
        paths.push_back(t.Write("shared/file" + std::to_string(paths.size()), "old"));
        ASSERT_EQ(chown(paths.back().c_str(), row.owner, row.group), 0);
        ASSERT_EQ(chmod(paths.back().c_str(), row.mode), 0);
    }

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (!BecomeOtherUser())
            _exit(100);
        for (size_t i = 0; i < paths.size(); ++i)
            if (WriteFileAtomic(paths[i], "saved by another user") != 0)
                _exit(int(i) + 1);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the save that failed, counted from 1";
    for (size_t i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(rows[i].why);
        EXPECT_EQ(ReadFileText(paths[i]), "saved by another user");
        const struct stat st = LinkStatus(paths[i]);
        EXPECT_EQ(st.st_uid, kOtherUser);
        EXPECT_EQ(st.st_gid, rows[i].groupAfter);
        EXPECT_EQ(st.st_mode & 07777, rows[i].modeAfter) << std::oct << (st.st_mode & 07777);
    }
}
