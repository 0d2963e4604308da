#include "platform/SaveTarget.h"

#include "platform/AtomicWrite.h"
#include "testsupport/FileContents.h"
#include "testsupport/KeptTimesRewrite.h"
#include "testsupport/StatusOnlyChanges.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;
using vrk::CSavedFile;
using vrk::ESavedFileChange;

namespace {

// Another program's save: a new file renamed over the old one.
void SaveOver(const std::string& path, const std::string& text) {
    std::ofstream(path + ".other") << text;
    fs::rename(path + ".other", path);
}

// The folder FOLDER renamed away, and a link to OTHER put at its name.
void SwapFolderForLink(const std::string& folder, const std::string& other) {
    fs::rename(folder, folder + "-moved");
    fs::create_symlink(other, folder);
}

} // namespace

// What others do to a document's file, or to its folder, between its open (or last save) and the
// next save: each is seen, and told apart.
TEST(SaveTarget, EveryChangeToTheFileOrItsFolderIsSeen) {
    CTempFolder t;
    const struct {
        const char* why;
        std::function<void(const std::string& folder, const std::string& file)> change;
        ESavedFileChange seen;
    } rows[] = {
        {"nothing done", [](const std::string&, const std::string&) {}, ESavedFileChange::None},
        {"its mode changed, which moves the change time but not the text",
         [](const std::string&, const std::string& file) {
             fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
         },
         ESavedFileChange::None},
        {"rewritten in place, the old times put back",
         [](const std::string&, const std::string& file) { RewriteKeepingTimes(file, "b = 1\n"); },
         ESavedFileChange::Changed},
        {"another window's save renamed over it",
         [](const std::string&, const std::string& file) { SaveOver(file, "a = 1\n"); }, ESavedFileChange::Replaced},
        {"a link to another file beside it put at its name",
         [](const std::string& folder, const std::string& file) {
             std::ofstream(folder + "/other.txt") << "a = 1\n";
             fs::remove(file);
             fs::create_symlink("other.txt", file);
         },
         ESavedFileChange::Replaced},
        {"removed", [](const std::string&, const std::string& file) { fs::remove(file); }, ESavedFileChange::Gone},
        {"its folder renamed, nothing at its name",
         [](const std::string& folder, const std::string&) { fs::rename(folder, folder + "-moved"); },
         ESavedFileChange::Gone},
        {"its folder renamed, a link to another folder with a file of that name at its name",
         [&t](const std::string& folder, const std::string&) {
             t.Write("other/doc.txt", "a = 1\n");
             SwapFolderForLink(folder, t / "other");
         },
         ESavedFileChange::FolderMoved},
        {"its folder renamed, a new folder with a file of that name at its name",
         [](const std::string& folder, const std::string& file) {
             fs::rename(folder, folder + "-moved");
             fs::create_directory(folder);
             std::ofstream(file) << "a = 1\n";
         },
         ESavedFileChange::FolderMoved},
    };
    int row = 0;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.why);
        const std::string folder = t.MakeFolder("row" + std::to_string(++row));
        const std::string file = t.Write("row" + std::to_string(row) + "/doc.txt", "a = 1\n");
        const std::optional<CSavedFile> kept = vrk::SavedFileAt(file);
        ASSERT_TRUE(kept && kept->file);
        r.change(folder, file);
        std::optional<CSavedFile> now;
        EXPECT_EQ(vrk::SavedFileChange(*kept, file, now), r.seen);
    }

    // A document whose file is not made yet: a file made at its name since is another's.
    const std::string fresh = t / "row1/new.txt";
    const std::optional<CSavedFile> none = vrk::SavedFileAt(fresh);
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->file);
    std::optional<CSavedFile> now;
    EXPECT_EQ(vrk::SavedFileChange(*none, fresh, now), ESavedFileChange::None);
    t.Write("row1/new.txt", "theirs");
    EXPECT_EQ(vrk::SavedFileChange(*none, fresh, now), ESavedFileChange::Replaced);
}

// What moves a file's change time, or its device number, and leaves its bytes as they were read
// or written asks nothing; other bytes behind the same size and the old write time ask, even with
// a chmod after them (which moves the change time as a no-op does).
TEST(SaveTarget, TheBytesDecideWhereTheTimesOrTheDeviceMoved) {
    CTempFolder t;
    int row = 0;
    auto fresh = [&] {
        t.MakeFolder("bytes" + std::to_string(++row));
        return t.Write("bytes" + std::to_string(row) + "/doc.txt", "a = 1\n");
    };
    for (const CStatusOnlyChange& change : StatusOnlyChanges()) {
        SCOPED_TRACE(change.name);
        const std::string file = fresh();
        const std::optional<CSavedFile> kept = vrk::SavedFileAt(file);
        ASSERT_TRUE(kept && kept->digest);
        change.apply(file);
        std::optional<CSavedFile> now;
        EXPECT_EQ(vrk::SavedFileChange(*kept, file, now), ESavedFileChange::None);
        ASSERT_TRUE(now);
        EXPECT_EQ(now->digest, kept->digest);
        EXPECT_NE(now->file->changed, kept->file->changed) << "the change time moved";
    }
    {
        SCOPED_TRACE("a same-size rewrite with the old times put back, then a chmod");
        const std::string file = fresh();
        const std::optional<CSavedFile> kept = vrk::SavedFileAt(file);
        RewriteKeepingTimesThenChmod(file, "b = 2\n");
        std::optional<CSavedFile> now;
        EXPECT_EQ(vrk::SavedFileChange(*kept, file, now), ESavedFileChange::Changed);
    }
    {
        // A share remounted gives its folder and file another device number, the same inodes.
        SCOPED_TRACE("remounted");
        const std::string file = fresh();
        std::optional<CSavedFile> kept = vrk::SavedFileAt(file);
        kept->folderDevice += 1;
        kept->file->device += 1;
        std::optional<CSavedFile> now;
        EXPECT_EQ(vrk::SavedFileChange(*kept, file, now), ESavedFileChange::None);
        t.Write("bytes" + std::to_string(row) + "/doc.txt", "b = 2\n");
        EXPECT_EQ(vrk::SavedFileChange(*kept, file, now), ESavedFileChange::FolderMoved)
            << "with other bytes the folder is taken for another";
    }
    {
        // What a save wrote carries the digest of its bytes: a chmod after it asks nothing.
        SCOPED_TRACE("written");
        const std::string file = fresh();
        CSavedFile written;
        ASSERT_EQ(vrk::WriteFileAtomic(file, "saved\n", nullptr, nullptr, &written), 0);
        ASSERT_TRUE(written.digest);
        StatusOnlyChanges().front().apply(file);
        std::optional<CSavedFile> now;
        EXPECT_EQ(vrk::SavedFileChange(written, file, now), ESavedFileChange::None);
        CSavedFile again;
        EXPECT_EQ(vrk::WriteFileAtomic(file, "saved again\n", nullptr, &*now, &again), 0)
            << "and the save replaces what stands there now";
    }
}

// A save told which file it replaces replaces that file and no other: a file changed or put at
// the name since, or a folder swapped for a link, between the question and the rename, is kept
// and named. What it wrote is the file at the name afterwards, as a later look sees it.
TEST(SaveTarget, ASaveOfADocumentsFileReplacesOnlyThatFile) {
    CTempFolder t;
    const std::string folder = t.MakeFolder("proj");
    const std::string file = t.Write("proj/doc.txt", "opened\n");
    const std::optional<CSavedFile> opened = vrk::SavedFileAt(file);
    ASSERT_TRUE(opened);

    CSavedFile written;
    std::string why;
    ASSERT_EQ(vrk::WriteFileAtomic(file, "first save\n", &why, &*opened, &written), 0) << why;
    EXPECT_EQ(vrk::SavedFileAt(file), written) << "what the save wrote is what stands there";
    CSavedFile second;
    ASSERT_EQ(vrk::WriteFileAtomic(file, "second save\n", &why, &written, &second), 0) << why;
    EXPECT_EQ(ReadFileText(file), "second save\n");

    EXPECT_EQ(vrk::WriteFileAtomic(file, "from an old version\n", &why, &written), ESTALE);
    EXPECT_EQ(why, file + " is no longer the file this save replaces: another program changed, replaced or "
                          "removed it, or put one at its name, since. Nothing was saved; what stands there is kept.");
    EXPECT_EQ(ReadFileText(file), "second save\n");

    // Replaced while the save writes.
    {
        vrk::CAtomicFile save;
        ASSERT_EQ(save.Open(file, &second), 0);
        ASSERT_EQ(save.Write("mine\n"), 0);
        SaveOver(file, "theirs\n");
        EXPECT_EQ(save.Commit(), ESTALE);
        EXPECT_EQ(save.Refusal().rfind(file + " is no longer the file this save replaces", 0), 0u) << save.Refusal();
    }
    EXPECT_EQ(ReadFileText(file), "theirs\n");
    EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"doc.txt"}) << "no temporary file is left";

    // Where none stood, one made since is kept too.
    const std::optional<CSavedFile> none = vrk::SavedFileAt(t / "proj/new.txt");
    ASSERT_TRUE(none);
    t.Write("proj/new.txt", "made by another\n");
    EXPECT_EQ(vrk::WriteFileAtomic(t / "proj/new.txt", "mine\n", &why, &*none), ESTALE);
    EXPECT_EQ(ReadFileText(t / "proj/new.txt"), "made by another\n");
}

// The folder is swapped for a link to another folder that holds a file of the same name. A save
// begun before writes into the folder it began in (the document's file, moved with it); one begun
// after refuses by the folder's name. The file in the other folder is never touched.
TEST(SaveTarget, AFolderSwappedForALinkNeverLeadsASaveElsewhere) {
    CTempFolder t;
    const std::string folder = t.MakeFolder("proj");
    const std::string file = t.Write("proj/sample.vrk", "project\n");
    const std::string unrelated = t.Write("mine/sample.vrk", "unrelated\n");
    ASSERT_EQ(chmod(unrelated.c_str(), 0600), 0);
    const std::optional<CSavedFile> opened = vrk::SavedFileAt(file);
    ASSERT_TRUE(opened);

    CSavedFile written;
    {
        vrk::CAtomicFile save;
        ASSERT_EQ(save.Open(file, &*opened), 0);
        ASSERT_EQ(save.Write("saved\n"), 0);
        SwapFolderForLink(folder, t / "mine");
        ASSERT_EQ(save.Commit(), 0) << save.Refusal();
        written = save.Written();
    }
    EXPECT_EQ(ReadFileText(t / "proj-moved/sample.vrk"), "saved\n") << "the document's own file, where it went";
    EXPECT_EQ(ReadFileText(unrelated), "unrelated\n");

    std::string why;
    EXPECT_EQ(vrk::WriteFileAtomic(file, "again\n", &why, &written), ESTALE);
    EXPECT_EQ(why, folder + " is no longer the folder the file was opened from or last saved to: it was moved, or "
                            "another folder or a link to one was put at its name. Nothing was saved; the files "
                            "there are kept.");
    EXPECT_EQ(ReadFileText(unrelated), "unrelated\n");
    EXPECT_EQ(FolderNames(t / "mine"), std::vector<std::string>{"sample.vrk"});
    struct stat st {};
    ASSERT_EQ(stat(unrelated.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}
