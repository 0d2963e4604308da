// Putting a new setup with its segments in place of an old one: whatever fails, and wherever
// the build is stopped, the output folder ends up holding the whole old set or the whole new
// set, byte for byte, and nothing else.
#include "builder/tests/OldSetupFixture.h"

#include "platform/FileStamp.h"
#include "testsupport/FileContents.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>

namespace {

namespace fs = std::filesystem;

// Everything in a folder, hidden names and folders too: a folder's bytes are "<folder>".
using Contents = std::map<std::string, std::string>;

Contents FolderContents(const std::string& folder) {
    Contents contents;
    for (const auto& entry : fs::directory_iterator(folder))
        contents[entry.path().filename().string()] =
            entry.is_directory() ? std::string("<folder>") : ReadFileText(entry.path().string());
    return contents;
}

// The old setup in the output folder, as a build of this writer left it: the setup and three
// segments, the last one shorter.
const Contents& OldSet() {
    static const Contents set = [] {
        CTempFolder folder;
        const std::string out = folder.MakeFolder("old");
        EXPECT_EQ(BuildOldSet(out, "setup.exe", 4).files.size(), 4u);
        return FolderContents(out);
    }();
    return set;
}

// A build of a new setup with SEGMENTS segments (60 bytes each) written up to its commit.
void StageNewSet(ArchiveRun& run, int segments) {
    run.Head(60);
    run.AddStored("data", segments == 0 ? 30 : size_t(60 * segments));
    ASSERT_EQ(run.archive.AddFiles(run.folder / "out", "setup.exe", segments == 0 ? 0 : 60), 0);
}

// The new set as a build that nothing disturbs puts it in place.
Contents NewSet(int segments) {
    ArchiveRun run;
    run.folder.MakeFolder("out");
    StageNewSet(run, segments);
    EXPECT_TRUE(run.archive.CommitOutputFiles());
    return FolderContents(run.folder / "out");
}

// An output folder that holds the old set.
std::string OldOutput(const ArchiveRun& run) {
    const std::string out = run.folder.MakeFolder("out");
    for (const auto& [name, bytes] : OldSet())
        run.folder.Write("out/" + name, bytes);
    return out;
}

// What a child process ended with.
struct ChildEnd {
    bool signalled = false;
    int code = 0;
};

ChildEnd WaitForChild(pid_t child) {
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    return {WIFSIGNALED(status), WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status)};
}

// A child process stages the new set and commits it; its commit step raises SIG at the step
// numbered STOP (from 0), and lets FAILURE fail the steps it fails.
ChildEnd CommitInChild(ArchiveRun& run, int segments, int signal, int stop,
                       const CSetupArchive::CommitStep& failure = {}) {
    const pid_t child = fork();
    if (child == 0) {
        StageNewSet(run, segments);
        int step = 0;
        run.archive.SetCommitStep([&](const std::string& from, const std::string& to) {
            if (step++ == stop)
                raise(signal);
            return failure ? failure(from, to) : 0;
        });
        _exit(run.archive.CommitOutputFiles() ? 0 : 1);
    }
    return WaitForChild(child);
}

// The next build of the setup, in a child process, stopped by SIGTERM once it holds the claim:
// what the last build left is tidied by then.
void NextBuildStoppedAfterItsClaim(const std::string& out) {
    const pid_t child = fork();
    if (child == 0) {
        CArchiveTestBuilder builder;
        CSetupArchive next;
        next.m_pBuilder = &builder;
        if (next.ClaimOutput(out, "setup.exe") == 0)
            raise(SIGTERM);
        _exit(1);
    }
    const ChildEnd end = WaitForChild(child);
    EXPECT_TRUE(end.signalled && end.code == SIGTERM) << end.code;
}

// The names of a folder's contents, for a message.
std::string NamesOf(const Contents& contents) {
    std::string names;
    for (const auto& [name, bytes] : contents)
        names += " " + name;
    return names;
}

// At every moment of a commit, the setup at its name stands with exactly its own segments: the
// final names then hold the whole old set or the whole new one. (A moment without the setup is
// allowed; its staged files and the folder the old set waits in hold no final name.)
void ExpectNoSetupWithoutItsOwnSegments(const std::string& out, const Contents& newSet) {
    Contents finals;
    for (const auto& [name, bytes] : FolderContents(out))
        if (!name.starts_with(".") && !name.ends_with(".vrkpart"))
            finals[name] = bytes;
    if (finals.contains("setup.exe")) {
        EXPECT_TRUE(finals == OldSet() || finals == newSet) << "the final names hold" << NamesOf(finals);
    }
}

// A builder whose third look at the window, once the first segment is being written, is when
// SIGTERM comes.
class CStoppedBuilder : public CArchiveTestBuilder {
public:
    void PumpMessages() override {
        if (++m_pumps == 3)
            raise(SIGTERM);
    }
};

// A builder whose first look at the window, while the data region is written, runs SWAP.
class CSwappingBuilder : public CArchiveTestBuilder {
public:
    explicit CSwappingBuilder(std::function<void()> swap) : m_swap(std::move(swap)) {}
    void PumpMessages() override {
        if (m_swap)
            std::exchange(m_swap, nullptr)();
    }

private:
    std::function<void()> m_swap;
};

} // namespace

// Each new set (no segments, two, three, five) over an old one of three segments, with each way a
// commit can go wrong: a rename that fails (the old setup's, the new setup's, a new
// segment's), the process killed before any step of the commit (in a child), and SIGTERM
// before any step. A failed rename leaves the old set; a kill leaves what the next build of the
// setup turns into the old set (stopped before the new setup took its name) or the new one;
// SIGTERM waits for the commit and leaves the new set.
TEST(SetupArchiveCommit, TheFinalNamesHoldTheWholeOldSetOrTheWholeNewOne) {
    for (const int segments : {0, 2, 3, 5}) {
        SCOPED_TRACE("new set with " + std::to_string(segments) + " segments");
        const Contents newSet = NewSet(segments);
        ASSERT_EQ(newSet.size(), size_t(segments + 1));

        struct Failure {
            const char* why;
            std::string from, to;
        };
        const std::vector<Failure> failures = {
            {"the old setup cannot be put aside", "/out/setup.exe", ""},
            {"the new setup's rename fails", ".vrkpart", "/out/setup.exe"},
            {"a new segment's rename fails", ".vrkpart", "/out/setup.2"},
        };
        for (const Failure& failure : failures) {
            SCOPED_TRACE(failure.why);
            if (segments == 0 && failure.to == "/out/setup.2")
                continue;
            ArchiveRun run;
            const std::string out = OldOutput(run);
            StageNewSet(run, segments);
            std::string failed;
            run.archive.SetCommitStep([&](const std::string& from, const std::string& to) {
                if (!failed.empty() || !from.ends_with(failure.from) || !to.ends_with(failure.to) || to.empty())
                    return 0;
                failed = from + " -> " + to;
                return EACCES;
            });
            EXPECT_FALSE(run.archive.CommitOutputFiles());
            ASSERT_FALSE(failed.empty());
            EXPECT_TRUE(run.builder.HasLineStarting("Error 3020: Error adding file to archive: ")) << run.builder.LastLine();
            EXPECT_TRUE(run.builder.LastLine().ends_with(" (13: Permission denied)")) << run.builder.LastLine();
            run.archive.DiscardOutputFiles();
            EXPECT_EQ(FolderContents(out), OldSet());
        }

        // Killed before each step in turn, until a commit runs to its end: the old set goes
        // aside (4 moves), the new comes in (one move a file), then the old set goes.
        const int newFiles = segments + 1;
        int stop = 0;
        for (;; ++stop) {
            SCOPED_TRACE("killed before step " + std::to_string(stop));
            ArchiveRun run;
            const std::string out = OldOutput(run);
            const ChildEnd end = CommitInChild(run, segments, SIGKILL, stop);
            ExpectNoSetupWithoutItsOwnSegments(out, newSet);
            // The next build of the setup finds what the killed one left.
            CSetupArchive next;
            next.m_pBuilder = &run.builder;
            ASSERT_EQ(next.ClaimOutput(out, "setup.exe"), 0) << run.builder.LastLine();
            next.DiscardOutputFiles();
            const bool putInPlace = stop >= int(OldSet().size()) + newFiles;
            EXPECT_EQ(FolderContents(out), putInPlace ? newSet : OldSet());
            if (!end.signalled) {
                EXPECT_EQ(end.code, 0);
                break;
            }
            EXPECT_EQ(end.code, SIGKILL);
            EXPECT_TRUE(run.builder.HasLineStarting("> The last build of " + out + "/setup.exe was stopped "));
        }
        EXPECT_EQ(stop, int(OldSet().size()) * 2 + newFiles) << "every step was stopped at once";

        for (int at = 0; at < stop; ++at) {
            SCOPED_TRACE("SIGTERM before step " + std::to_string(at));
            ArchiveRun run;
            const std::string out = OldOutput(run);
            const ChildEnd end = CommitInChild(run, segments, SIGTERM, at);
            EXPECT_TRUE(end.signalled && end.code == SIGTERM) << end.code;
            EXPECT_EQ(FolderContents(out), newSet);
        }
    }
}

// The new setup's rename fails (3020), and so does the rename of a new segment back to its
// staged name (the last one, whose name the old set of three segments may lack, or every one):
// that segment is deleted instead, and the old set stands whole at the final names with nothing
// beside it, no list of new files either for the next build to take an old file for a new one
// by. Killed before any step of that, the final names never hold a setup without its own
// segments, and the next build, stopped by SIGTERM once it holds the claim, leaves the old set
// whole: it takes from the final names only files it proves new.
TEST(SetupArchiveCommit, ANewFileThatCannotGoBackLeavesTheOldSetWhole) {
    for (const int segments : {2, 5}) {
        SCOPED_TRACE("new set with " + std::to_string(segments) + " segments");
        const Contents newSet = NewSet(segments);
        const std::string last = "/out/setup." + std::to_string(segments + 1);
        for (const bool every : {false, true}) {
            SCOPED_TRACE(every ? "no new segment can go back" : "the last new segment cannot go back");
            const CSetupArchive::CommitStep failure = [&](const std::string& from, const std::string& to) {
                if (from.ends_with(".vrkpart") && to.ends_with("/out/setup.exe"))
                    return EIO;
                if (to.ends_with(".vrkpart") && (every || from.ends_with(last)))
                    return EIO;
                return 0;
            };
            // The steps of that commit, and the first that fails: a kill before it is one of the
            // table above.
            int steps = 0, firstFailure = -1;
            {
                ArchiveRun run;
                const std::string out = OldOutput(run);
                StageNewSet(run, segments);
                const std::string staged = run.archive.GetStagedSetupPath();
                run.archive.SetCommitStep([&](const std::string& from, const std::string& to) {
                    const int error = failure(from, to);
                    if (error != 0 && firstFailure < 0)
                        firstFailure = steps;
                    ++steps;
                    return error;
                });
                EXPECT_FALSE(run.archive.CommitOutputFiles());
                EXPECT_EQ(run.builder.LastLine(), "Error 3020: Error adding file to archive: " + out + "/setup.exe (" +
                                                      staged + ") (5: Input/output error)");
                run.archive.DiscardOutputFiles();
                EXPECT_EQ(FolderContents(out), OldSet());

                NextBuildStoppedAfterItsClaim(out);
                EXPECT_EQ(FolderContents(out), OldSet());
                CSetupArchive next;
                next.m_pBuilder = &run.builder;
                ASSERT_EQ(next.ClaimOutput(out, "setup.exe"), 0) << run.builder.LastLine();
                next.DiscardOutputFiles();
                EXPECT_EQ(FolderContents(out), OldSet());
                EXPECT_FALSE(run.builder.HasLineStarting("> The last build of ")) << "nothing was left to tidy";
            }
            ASSERT_GE(firstFailure, 0);
            for (int stop = firstFailure; stop < steps; ++stop) {
                SCOPED_TRACE("killed before step " + std::to_string(stop));
                ArchiveRun run;
                const std::string out = OldOutput(run);
                const ChildEnd end = CommitInChild(run, segments, SIGKILL, stop, failure);
                EXPECT_TRUE(end.signalled && end.code == SIGKILL) << end.code;
                ExpectNoSetupWithoutItsOwnSegments(out, newSet);
                NextBuildStoppedAfterItsClaim(out);
                EXPECT_EQ(FolderContents(out), OldSet());
            }
        }
    }
}

// A build ended by SIGTERM while it writes its setup leaves the old setup as it was and nothing
// beside it: no staged file, no lock file.
TEST(SetupArchiveCommit, ASignalWhileTheSetupIsWrittenLeavesOnlyTheOldSetup) {
    ArchiveRun run;
    const std::string out = OldOutput(run);
    const pid_t child = fork();
    if (child == 0) {
        CStoppedBuilder stopped;
        run.archive.m_pBuilder = &stopped;
        run.Head(60);
        run.AddStored("data", 300);
        run.archive.AddFiles(out, "setup.exe", 60);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_EQ(FolderContents(out), OldSet());
}

// The list of the new files a killed build left names files by name and identity; recovery
// moves or deletes what it names. A list that names anything but the setup, its segments and
// their staged names (a user's file by its true identity, a file outside the folder, another
// setup's file), or a folder that holds a file of another name, is refused by name, and nothing
// is moved or deleted. So is a list that gives a user's file of a segment's name with its true
// identity (the list alone proves nothing: the build made no second name of it in the folder),
// and a link in the folder at the name of a segment the list says was moved there.
TEST(SetupArchiveCommit, RecoveryRefusesAListThatNamesAnotherFile) {
    struct Row {
        const char* why;
        // The list's lines, "NOTES", "VICTIM" and "OTHER" standing for the identity of the user's
        // file, the file outside the folder and the other setup; and the name the refusal gives.
        std::vector<std::string> lines;
        const char* named;
        const char* asideFile = nullptr;
        // A link put in the folder under this name, to the user's file of that name.
        const char* asideLink = nullptr;
    };
    const Row rows[] = {
        {"a user's file by its true identity",
         {"notes.txt\tnotes.txt.0123abcd.vrkpart\tNOTES", "setup.exe\tsetup.exe.0123abcd.vrkpart\t1\t2\t3"},
         "on line 1 names \"notes.txt\", which is not a file of this setup"},
        {"a file outside the folder",
         {"setup.2\tsetup.2.0123abcd.vrkpart\t1\t2\t3", "../victim.txt\tsetup.exe.0123abcd.vrkpart\tVICTIM"},
         "on line 2 names \"../victim.txt\", which is not a file of this setup"},
        {"a staged name outside the folder", {"setup.exe\t../victim.txt\tVICTIM"},
         "on line 1 names \"../victim.txt\", which is not a staged name of setup.exe"},
        {"another setup's file", {"other.exe\tother.exe.0123abcd.vrkpart\tOTHER"},
         "on line 1 names \"other.exe\", which is not a file of this setup"},
        {"a line without names", {"setup.exe"}, "on line 1 names no file of this setup"},
        {"a file of another name aside",
         {"setup.exe\tsetup.exe.0123abcd.vrkpart\t1\t2\t3"},
         "the folder holds ",
         "notes.txt"},
        {"a user's segment-named file by its true identity",
         {"setup.2\tsetup.2.0123abcd.vrkpart\t1\t2\t3", "setup.7\tsetup.7.0123abcd.vrkpart\tSEVEN"},
         "on line 2 names \"setup.7\", which the build cannot prove it made"},
        {"a link planted aside in the place of a segment the build moved there",
         {"setup.exe\tsetup.exe.0123abcd.vrkpart\t1\t2\t3", "setup.3\taside\tTHREE"},
         "on line 2 names \"setup.3\", and the folder holds another file at that name than the one the build moved "
         "there",
         nullptr,
         "setup.3"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        ArchiveRun run;
        const std::string out = OldOutput(run);
        run.folder.Write("out/notes.txt", "the user's notes");
        run.folder.Write("out/other.exe", "another setup");
        run.folder.Write("victim.txt", "the author's file");
        run.folder.Write("out/setup.7", "the user's");
        const std::string aside = run.folder.MakeFolder("out/.setup.exe.vrkold");
        if (row.asideFile)
            run.folder.Write("out/.setup.exe.vrkold/" + std::string(row.asideFile), "planted");
        if (row.asideLink) {
            ASSERT_EQ(symlink((out + "/" + row.asideLink).c_str(), (aside + "/" + row.asideLink).c_str()), 0);
        }
        auto identity = [](const std::string& path) {
            const std::optional<CFileStamp> stamp = FileStampOf(path);
            return std::to_string(stamp->device) + "\t" + std::to_string(stamp->inode) + "\t" +
                   std::to_string(stamp->size);
        };
        const std::pair<std::string, std::string> marks[] = {{"NOTES", identity(out + "/notes.txt")},
                                                             {"VICTIM", identity(run.folder / "victim.txt")},
                                                             {"OTHER", identity(out + "/other.exe")},
                                                             {"SEVEN", identity(out + "/setup.7")},
                                                             {"THREE", identity(out + "/setup.3")}};
        std::string list;
        for (std::string line : row.lines) {
            for (const auto& [mark, numbers] : marks)
                if (line.ends_with(mark))
                    line = line.substr(0, line.size() - mark.size()) + numbers;
            list += line + "\n";
        }
        run.folder.Write("out/.setup.exe.vrkold/commit", list);
        const Contents before = FolderContents(out), asideBefore = FolderContents(aside);

        CSetupArchive next;
        next.m_pBuilder = &run.builder;
        EXPECT_EQ(next.ClaimOutput(out, "setup.exe"), 3012);
        const std::string refusal = run.builder.LastLine();
        EXPECT_TRUE(refusal.starts_with("Error 3012: Failed to claim the setup for this build: the last build of " +
                                        out + "/setup.exe was stopped while it put its setup in place, and "))
            << refusal;
        EXPECT_NE(refusal.find(row.asideFile ? aside + "/notes.txt" : "its list " + aside + "/commit"),
                  std::string::npos)
            << refusal;
        EXPECT_NE(refusal.find(row.named), std::string::npos) << refusal;
        EXPECT_NE(refusal.find(": nothing is moved"), std::string::npos) << refusal;
        next.DiscardOutputFiles();
        EXPECT_EQ(FolderContents(out), before);
        EXPECT_EQ(FolderContents(aside), asideBefore);
        EXPECT_EQ(ReadFileText(run.folder / "victim.txt"), "the author's file");
    }
}

// Another user of a shared output folder swaps a staged file for a link to a file of the
// author's while the build writes it: whether that happens while the data region is written or
// before the commit writes the checksum, the build writes only through the descriptor that made
// the file, never renames the link into place, and fails naming the file.
TEST(SetupArchiveCommit, AStagedFileSwappedForALinkIsNeitherWrittenNorPublished) {
    // A real launcher makes the head, so that the commit writes the setup's checksum; the
    // author's file is a launcher too, with more after it, so a checksum written there would
    // change it.
    const std::vector<uint8_t> launcher = ReadFileBytes(std::string(VRK_RUNTIME_FOLDER) + "/x64/w32wiz.da1");
    struct Row {
        const char* why;
        const char* swapped; // the final name of the staged file swapped
        bool whileWriting;
    };
    const Row rows[] = {{"the setup while the data region is written", "setup.exe", true},
                        {"the setup before the commit", "setup.exe", false},
                        {"a segment before the commit", "setup.2", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        ArchiveRun run;
        const std::string out = OldOutput(run);
        std::vector<uint8_t> victim = launcher;
        victim.insert(victim.end(), {'t', 'h', 'e', ' ', 'a', 'u', 't', 'h', 'o', 'r'});
        const std::string victimPath = run.folder / "author/secrets.exe";
        run.folder.MakeFolder("author");
        WriteFileBytes(victimPath, victim);
        WriteFileBytes(run.archive.m_strSetupFilePath, launcher);
        run.AddStored("data", 300);

        std::string swappedPath;
        auto swap = [&] {
            if (!swappedPath.empty())
                return;
            for (const auto& [name, bytes] : FolderContents(out))
                if (name.starts_with(std::string(row.swapped) + ".") && name.ends_with(".vrkpart"))
                    swappedPath = out + "/" + name;
            ASSERT_FALSE(swappedPath.empty());
            ASSERT_EQ(unlink(swappedPath.c_str()), 0);
            ASSERT_EQ(symlink(victimPath.c_str(), swappedPath.c_str()), 0);
        };
        CSwappingBuilder swapping(row.whileWriting ? std::function<void()>(swap) : std::function<void()>());
        run.archive.m_pBuilder = &swapping;
        const bool segment = row.swapped == std::string("setup.2");
        ASSERT_EQ(run.archive.AddFiles(out, "setup.exe", segment ? launcher.size() + 100 : 0), 0);
        if (!row.whileWriting)
            swap();
        ASSERT_FALSE(swappedPath.empty());
        EXPECT_FALSE(run.archive.CommitOutputFiles());
        EXPECT_EQ(swapping.LastLine(), "Error 3020: Error adding file to archive: " + out + "/" + row.swapped + " (" +
                                           swappedPath +
                                           ") (the staged file is no longer the one this build made there)");
        EXPECT_TRUE(ReadFileBytes(victimPath) == victim) << "no byte reached the link's target";
        run.archive.DiscardOutputFiles();
        EXPECT_EQ(FolderContents(out), OldSet());
        EXPECT_TRUE(ReadFileBytes(victimPath) == victim);
    }
}

// The signing tool takes the staged setup by name and leaves the signed copy there: it is run
// only on the file the build made, and the signed file is the one committed. Swapped for a link
// before signing, the tool never runs and the build fails naming the file.
TEST(SetupArchiveCommit, OnlyTheBuildsOwnSetupIsSignedAndTheSignedOneIsCommitted) {
    enum class ESwap { None, BeforeSigning, WhileSigning };
    for (const ESwap swap : {ESwap::None, ESwap::BeforeSigning, ESwap::WhileSigning}) {
        SCOPED_TRACE(swap == ESwap::None            ? "signed as built"
                     : swap == ESwap::BeforeSigning ? "swapped for a link before signing"
                                                    : "swapped for a link while the tool signs");
        ArchiveRun run;
        const std::string out = OldOutput(run);
        const std::string ran = run.folder / "tool-ran.txt";
        const std::string victim = run.folder.Write("author/secrets.txt", "the author's file");
        StageNewSet(run, 0);
        const std::string staged = run.archive.GetStagedSetupPath();
        // The tool signs whatever it is given; in the third run, another user swaps the staged
        // setup for a link to the author's file while it does.
        const std::string swapWhileSigning =
            swap == ESwap::WhileSigning ? "rm -f '" + staged + "'; ln -s '" + victim + "' '" + staged + "'\n" : "";
        const std::string tool = run.folder.Write(
            "tools/signer", "#!/bin/bash\nargs=(\"$@\")\nfor ((i = 0; i < $#; i++)); do\n"
                            "  case \"${args[i]}\" in -in) in=${args[i+1]} ;; -out) out=${args[i+1]} ;; esac\ndone\n"
                            "echo \"$in\" >> '" + ran + "'\n" + swapWhileSigning +
                            "{ cat \"$in\"; printf signed; } > \"$out\"\n");
        chmod(tool.c_str(), 0755);
        CCodeSigningSettings& signing = run.config.CodeSigning;
        signing.CodeSignSetups = 1;
        signing.CodeSignLocation = tool;
        signing.CodeSignWithSHA1 = 0;
        signing.CodeSignWithSHA256 = 1;
        signing.CodeSignCertificateFileSHA256 = run.folder.Write("cert.p12", "certificate");

        const std::vector<uint8_t> built = ReadFileBytes(staged);
        if (swap == ESwap::BeforeSigning) {
            ASSERT_EQ(unlink(staged.c_str()), 0);
            ASSERT_EQ(symlink(victim.c_str(), staged.c_str()), 0);
        }
        const int signedResult = run.archive.SignFile(staged);
        const std::string refusal = "Error 3020: Error adding file to archive: " + out + "/setup.exe (" + staged +
                                    ") (the staged file is no longer the one this build made there)";
        if (swap == ESwap::BeforeSigning) {
            EXPECT_EQ(signedResult, 3020);
            EXPECT_EQ(run.builder.LastLine(), refusal);
            EXPECT_FALSE(FileExists(ran)) << "the tool never ran";
            run.archive.DiscardOutputFiles();
            EXPECT_EQ(FolderContents(out), OldSet());
            EXPECT_EQ(ReadFileText(victim), "the author's file");
            continue;
        }
        ASSERT_EQ(signedResult, 0) << run.builder.LastLine();
        // The tool is given a copy in the build's own folder, never a name in the output folder.
        const std::string copy = run.folder / ("build/" + std::filesystem::path(staged).filename().string());
        EXPECT_EQ(ReadFileText(ran), copy + "\n");
        EXPECT_FALSE(FileExists(copy));
        if (swap == ESwap::WhileSigning) {
            EXPECT_FALSE(run.archive.CommitOutputFiles());
            EXPECT_EQ(run.builder.LastLine(), refusal);
            EXPECT_EQ(ReadFileText(victim), "the author's file");
            run.archive.DiscardOutputFiles();
            EXPECT_EQ(FolderContents(out), OldSet());
            continue;
        }
        ASSERT_TRUE(run.archive.CommitOutputFiles()) << run.builder.LastLine();
        std::vector<uint8_t> expected = built;
        expected.insert(expected.end(), {'s', 'i', 'g', 'n', 'e', 'd'});
        EXPECT_TRUE(ReadFileBytes(out + "/setup.exe") == expected);
    }
}

// Another user of a shared output folder moves the folder the old set is put aside in away and
// puts a link to a folder of the author's at its name, before any step of the commit: the commit
// goes on through the folder it made, so nothing in the author's folder is read, moved or
// deleted, the build fails naming the folder, and the final names hold the whole old set or the
// whole new one.
TEST(SetupArchiveCommit, TheAsideFolderSwappedForALinkIsNeverReached) {
    const int segments = 2;
    const Contents newSet = NewSet(segments);
    const int steps = int(OldSet().size()) * 2 + segments + 1;
    for (int at = 0; at < steps; ++at) {
        SCOPED_TRACE("swapped before step " + std::to_string(at));
        ArchiveRun run;
        const std::string out = OldOutput(run);
        run.folder.MakeFolder("author");
        const Contents authors = {{"setup.exe", "the author's setup"},
                                  {"setup.2", "the author's segment"},
                                  {"commit", "the author's notes"},
                                  {"setup.exe.0123abcd.vrkpart", "the author's draft"}};
        for (const auto& [name, bytes] : authors)
            run.folder.Write("author/" + name, bytes);
        const std::string author = run.folder / "author";
        const std::string aside = out + "/.setup.exe.vrkold";
        const std::string stolen = run.folder.MakeFolder("mallory") + "/stolen";
        StageNewSet(run, segments);
        int step = 0;
        run.archive.SetCommitStep([&](const std::string&, const std::string&) {
            if (step++ == at) {
                EXPECT_EQ(rename(aside.c_str(), stolen.c_str()), 0);
                EXPECT_EQ(symlink(author.c_str(), aside.c_str()), 0);
            }
            return 0;
        });
        EXPECT_FALSE(run.archive.CommitOutputFiles());
        EXPECT_TRUE(run.builder.LastLine().starts_with("Error 3020: Error adding file to archive: " + out +
                                                       "/setup.exe (" + aside + ") (the folder the old setup "))
            << run.builder.LastLine();
        run.archive.DiscardOutputFiles();
        EXPECT_EQ(FolderContents(author), authors);
        struct stat link {};
        EXPECT_EQ(lstat(aside.c_str(), &link), 0);
        EXPECT_TRUE(S_ISLNK(link.st_mode)) << "the link is left as it was";
        Contents finals = FolderContents(out);
        finals.erase(".setup.exe.vrkold");
        EXPECT_TRUE(finals == OldSet() || finals == newSet) << "the final names hold" << NamesOf(finals);
        EXPECT_TRUE(FolderContents(stolen).empty()) << NamesOf(FolderContents(stolen));
    }
}
