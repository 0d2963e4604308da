/*
 * Checks folder scans, file records, checksums, time conversion and path handling against real
 * files in temporary folders. The fixture writes a small tree afresh for each test, and a helper
 * turns an array's records into relative names, so that a scan is compared as one ordered list.
 * The other tests build single records or call the path and time functions directly. Many paths
 * are asked for in another letter case than the stored one and must still be found.
 */
#include "common/FileInfo.h"
#include "common/FileInfoArray.h"
#include "testsupport/TempFolder.h"

#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

namespace fs = std::filesystem;

namespace {

// A tree with names of mixed letter case:
//   A.TXT(10) b.txt(3) C.doc(1) Sub1/{deep/y.txt, x.TXT} sub2/z.txt
class FileTree : public ::testing::Test {
protected:
    void SetUp() override {
        m_t.Write("root/A.TXT", "0123456789");
        m_t.Write("root/b.txt", "abc");
        m_t.Write("root/C.doc", "d");
        m_t.Write("root/Sub1/x.TXT", "xx");
        m_t.Write("root/Sub1/deep/y.txt", "yyyy");
        m_t.Write("root/sub2/z.txt", "zzzzz");
        m_root = m_t / "root";
    }
    // Cuts off the root and the separator after it. A record with an empty path would make substr
    // throw, so this is only for records found below the root.
    std::vector<std::string> Relative(const CFileInfoArray& a) const {
        std::vector<std::string> out;
        for (const CFileInfo& f : a)
            out.push_back(f.GetFilePath().substr(m_root.size() + 1));
        return out;
    }
    CTempFolder m_t;
    std::string m_root;
};

using Names = std::vector<std::string>;

TEST_F(FileTree, RecursiveScanPutsEachFolderBeforeItsContentsAndFilesLast) {
    CFileInfoArray a;
    std::atomic<uint32_t> progress{0};
    // The count covers folder records too: three folders and five files matching *.txt make 8. The
    // extra slashes must not reach the stored paths, or Relative would return names with a leading
    // slash.
    EXPECT_EQ(a.AddFolder(m_root + "//", "*.txt", true, CFileInfoArray::noSort, true, nullptr, &progress), 8);
    EXPECT_EQ(Relative(a), (Names{"Sub1", "Sub1/deep", "Sub1/deep/y.txt", "Sub1/x.TXT", "sub2",
                                  "sub2/z.txt", "A.TXT", "b.txt"}));
    EXPECT_EQ(progress.load(), 8u);
    EXPECT_TRUE(a[0].IsDirectory());
    EXPECT_EQ(a[7].GetLength(), 3u);
}

TEST_F(FileTree, FolderRecordsAndRecursionAreSeparateChoices) {
    const struct {
        bool recurse;
        bool addFolders;
        Names expected;
    } rows[] = {
        {false, false, {"A.TXT", "b.txt"}},
        {false, true, {"Sub1", "sub2", "A.TXT", "b.txt"}},
        {true, false, {"Sub1/deep/y.txt", "Sub1/x.TXT", "sub2/z.txt", "A.TXT", "b.txt"}},
    };
    for (const auto& r : rows) {
        CFileInfoArray a;
        EXPECT_EQ(a.AddFolder(m_root, "*.TXT", r.recurse, 0, r.addFolders), int(r.expected.size()));
        EXPECT_EQ(Relative(a), r.expected) << "recurse=" << r.recurse << " addFolders=" << r.addFolders;
    }
}

TEST_F(FileTree, SortOrders) {
    // The unsorted order is the scan's own, which ignores letter case: A, b, C. Sorting by path
    // compares bytes, so 'C' (0x43) comes before 'b' (0x62).
    const struct {
        int order;
        Names expected;
    } rows[] = {
        {CFileInfoArray::appendAtEnd, {"A.TXT", "b.txt", "C.doc"}},
        {7, {"A.TXT", "b.txt", "C.doc"}},
        {CFileInfoArray::sizeAscending, {"C.doc", "b.txt", "A.TXT"}},
        {CFileInfoArray::sizeDescending, {"A.TXT", "b.txt", "C.doc"}},
        {CFileInfoArray::pathAscending, {"A.TXT", "C.doc", "b.txt"}}, // bytes: upper case first
        {CFileInfoArray::pathDescending, {"b.txt", "C.doc", "A.TXT"}},
    };
    for (const auto& r : rows) {
        CFileInfoArray a;
        a.AddFolder(m_root, "*.*", false, r.order, false);
        EXPECT_EQ(Relative(a), r.expected) << "order " << r.order;
    }
}

TEST_F(FileTree, EqualKeysPutTheNewerRecordFirst) {
    m_t.Write("root/same1", "123");
    CFileInfoArray bySize;
    bySize.AddFile(m_root + "/b.txt", CFileInfoArray::sizeAscending);
    // same1 and b.txt both hold 3 bytes, so the sizes tie, and index 0 shows that the newcomer
    // went in front.
    EXPECT_EQ(bySize.AddFile(m_root + "/same1", CFileInfoArray::sizeAscending), 0);
    EXPECT_EQ(Relative(bySize), (Names{"same1", "b.txt"}));

    CFileInfoArray byPath;
    byPath.AddFile(m_root + "/b.txt", CFileInfoArray::pathAscending);
    CFileInfo copy = byPath[0];
    copy.SetUserData(7);
    EXPECT_EQ(byPath.AddSorted(copy, CFileInfoArray::pathDescending), 0);
    EXPECT_EQ(byPath[0].GetUserData(), 7);
}

// The flag goes up during the scan, from the status callback for Sub1. Sub1 is already recorded
// and Sub1/deep still gets its record, but sub2 is not reached, and the files waiting at each
// level, x.TXT as well as A.TXT, are dropped.
TEST_F(FileTree, AbortInTheFolderPassSkipsEveryFilePassStillOpen) {
    CFileInfoArray a;
    std::atomic<int32_t> abort{0};
    a.m_folderStatus = [&](const std::string& shown) {
        if (shown.find("Sub1") != std::string::npos)
            abort = 1;
    };
    a.AddFolder(m_root, "*.*", true, 0, true, &abort);
    EXPECT_EQ(Relative(a), (Names{"Sub1", "Sub1/deep"}));
}

TEST_F(FileTree, StatusShowsShortenedPaths) {
    CFileInfoArray a;
    std::vector<std::string> folders, files;
    a.m_folderStatus = [&](const std::string& s) { folders.push_back(s); };
    a.m_fileStatus = [&](const std::string& s) { files.push_back(s); };
    const std::string deep = "root/a-rather-long-folder-name/and-another-long-one";
    m_t.Write(deep + "/C.doc");
    a.AddFolder(m_t / deep, "*.doc", false, 0, false);
    ASSERT_EQ(folders.size(), 1u);
    ASSERT_EQ(files.size(), 1u);
    // The full path is longer than 47 characters, so its middle gives way to dots while the file
    // name stays whole. The expected ending has 10 characters, hence the 10 below.
    EXPECT_LE(files[0].size(), 47u);
    EXPECT_EQ(files[0].substr(files[0].size() - 10), "/.../C.doc");
    EXPECT_EQ(folders[0].back(), '*');
}

TEST_F(FileTree, MissingFolderAddsNothingAndLinkLoopsEndOnce) {
    CFileInfoArray a;
    EXPECT_EQ(a.AddFolder(m_root + "/none", "*", true, 0, true), 0);
    EXPECT_EQ(a.GetSize(), 0);

    // The link points back to the root that contains it, so following it would list the tree
    // without end. It gets a folder record, but nothing below it is added: four folders and one
    // y.txt make 5.
    fs::create_directory_symlink(m_root, m_root + "/Sub1/loop");
    EXPECT_EQ(a.AddFolder(m_root, "y.txt", true, 0, true), 5);
    EXPECT_EQ(Relative(a), (Names{"Sub1", "Sub1/deep", "Sub1/deep/y.txt", "Sub1/loop", "sub2"}));
}

TEST_F(FileTree, AddFileAndCreate) {
    CFileInfoArray a;
    // The 0 is the index of the new record, not a failure code. A missing file still takes a place
    // in the array, so a caller has to look at the record's path or attributes to notice.
    EXPECT_EQ(a.AddFile(m_root + "/missing", 0), 0);
    EXPECT_EQ(a[0].GetFilePath(), "");
    EXPECT_EQ(a[0].GetAttributes(), INVALID_FILE_ATTRIBUTES);

    CFileInfo info;
    ASSERT_TRUE(info.Create(m_root + "/*.DOC", 5));
    EXPECT_EQ(info.GetFilePath(), m_root + "/C.doc");
    EXPECT_EQ(info.GetUserData(), 5);
    EXPECT_FALSE(info.Create(m_root + "/*.none"));
    EXPECT_EQ(info.GetFilePath(), m_root + "/C.doc") << "unchanged when nothing is found";
}

TEST(FileInfoParts, SplitLikeTheRuntimeSplitter) {
    // The last dot of the name starts the extension, so .bashrc is all extension and has an empty
    // title. A dot in a folder name, as in u.d, does not count, and a network path has no drive.
    const struct {
        const char* path;
        const char* drive;
        const char* folder;
        const char* title;
        const char* ext;
    } rows[] = {
        {"C:\\dir\\sub\\file.tar.gz", "C:", "\\dir\\sub\\", "file.tar", ".gz"},
        {"/home/u/.bashrc", "", "/home/u/", "", ".bashrc"},
        {"/home/u.d/noext", "", "/home/u.d/", "noext", ""},
        {"\\\\srv\\share\\a.b", "", "\\\\srv\\share\\", "a", ".b"},
        {"name.txt", "", "", "name", ".txt"},
    };
    for (const auto& r : rows) {
        CFileInfoArray a;
        CFindData d;
        d.name = r.path;
        CFileInfo info;
        info.CreateFromFindData(d, "", 0);
        EXPECT_EQ(info.GetDrive(), r.drive) << r.path;
        EXPECT_EQ(info.GetFolder(), r.folder) << r.path;
        EXPECT_EQ(info.GetFileTitle(), r.title) << r.path;
        EXPECT_EQ(info.GetExtension(), r.ext) << r.path;
        EXPECT_EQ(info.GetFileName(), std::string(r.title) + r.ext) << r.path;
        EXPECT_EQ(info.GetDriveAndFolder(), std::string(r.drive) + r.folder) << r.path;
    }
}

TEST(FileInfoSums, ChecksumAndCrcInSteps) {
    CTempFolder t;
    const std::string text = "abcdefghi";
    CFileInfo info;
    ASSERT_TRUE(info.Create(t.Write("Sum.bin", text)));
    const uint32_t whole = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(text.data()), 9));

    std::atomic<uint32_t> progress{0};
    // zlib returns its result already complemented, so the ~ turns the value for abcd back into
    // the running register that GetCRC holds between steps. The next call can then go on with
    // efghi.
    EXPECT_EQ(info.GetCRC(3, false, nullptr, &progress), ~uint32_t(crc32(0, reinterpret_cast<const Bytef*>("abcd"), 4)))
        << "3 rounds up to 4 and the register is not yet complemented";
    EXPECT_EQ(progress.load(), 4u);
    EXPECT_EQ(info.GetCRC(), whole) << "continues where it stopped";
    EXPECT_EQ(info.GetCRC(), whole) << "complemented once only";
    EXPECT_EQ(info.GetCRC(0, true), whole);

    // The checksum adds 32-bit words, low byte first, so abcd is 0x64636261 and the lone i is
    // filled up with zeros to 0x69. A limit of 5 rounds up to 8 bytes and gives w1 + w2 =
    // 0xCCCAC8C6.
    const uint32_t w1 = 0x64636261, w2 = 0x68676665, w3 = 0x69;
    EXPECT_EQ(info.GetChecksum(5), w1 + w2);
    EXPECT_EQ(info.GetChecksum(), w1 + w2 + w3);
    EXPECT_EQ(info.GetChecksum(4, true), w1);

    std::atomic<int32_t> abort{1};
    CFileInfo stopped;
    stopped.Create(t.Path() + "/sum.BIN");
    EXPECT_EQ(stopped.GetCRC(0, false, &abort), 0xFFFFFFFFu);

    fs::remove(t / "Sum.bin");
    EXPECT_EQ(stopped.GetChecksum(), 0u) << "a file that cannot be opened leaves the value";
}

// tm counts years from 1900 and months from 0. The -1 lets mktime work out whether daylight saving
// applies; a fixed 0 would shift summer hours where it does.
time_t LocalTime(int year, int month, int day, int hour) {
    tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_isdst = -1;
    return mktime(&fields);
}

TEST(FileTimes, YearsAreHeldTo1970Through2037) {
    const time_t before = time(nullptr);
    EXPECT_GE(FileTimeToTime(UnixTimeToFileTime(LocalTime(1960, 6, 15, 12))), before);
    EXPECT_GE(FileTimeToTime(0), before);

    // Only the year is replaced: noon on 4 July 2050 becomes noon on 4 July 2037, compared in
    // local time.
    time_t late = time_t(FileTimeToTime(UnixTimeToFileTime(LocalTime(2050, 7, 4, 12))));
    tm fields{};
    localtime_r(&late, &fields);
    EXPECT_EQ(fields.tm_year + 1900, 2037);
    EXPECT_EQ(fields.tm_mon + 1, 7);
    EXPECT_EQ(fields.tm_mday, 4);
    EXPECT_EQ(fields.tm_hour, 12);

    const time_t ordinary = LocalTime(2024, 3, 5, 9);
    EXPECT_EQ(FileTimeToTime(UnixTimeToFileTime(ordinary)), ordinary);
}

TEST(FileStatus, FilledForExistingPathsOnly) {
    CTempFolder t;
    std::string file = t.Write("Dir/File.txt", "12345");
    timespec times[2] = {{0, UTIME_OMIT}, {LocalTime(2024, 3, 5, 9), 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);

    CFileStatus status;
    ASSERT_TRUE(GetFileStatus(t / "dir/FILE.TXT", status));
    EXPECT_EQ(status.m_szFullName, t / "dir/FILE.TXT");
    EXPECT_EQ(status.m_size, 5u);
    EXPECT_EQ(status.m_attribute, FILE_ATTRIBUTE_ARCHIVE);
    EXPECT_EQ(status.m_mtime, LocalTime(2024, 3, 5, 9));
    EXPECT_NE(status.m_ctime, 0);

    EXPECT_FALSE(GetFileStatus(t / "dir/none", status));
    EXPECT_EQ(status.m_szFullName, "");
    EXPECT_FALSE(GetFileStatus("", status));
}

TEST(FullPath, PlainAndUntidyPathsOfTheSameFileGiveOneFullPath) {
    // A plain absolute path is taken as it is; every other form is tidied to the same one.
    CTempFolder t;
    t.Write("a/b/c.txt");
    const std::string root = t.Path();
    // Dot segments are resolved in the text alone: x does not exist, and c.txt/.. goes up from a
    // file, yet both succeed. A trailing slash is kept, but a final dot goes together with its
    // slash.
    const struct {
        const char* below;
        const char* full;
    } rows[] = {
        {"/a/b/c.txt", "/a/b/c.txt"}, {"/a/b/", "/a/b/"},         {"//a///b/c.txt", "/a/b/c.txt"},
        {"/a/./b/c.txt", "/a/b/c.txt"}, {"/a/x/../b/c.txt", "/a/b/c.txt"}, {"/a/b/.", "/a/b"},
        {"/a/b/c.txt/..", "/a/b"},    {"\\a\\b\\c.txt", "/a/b/c.txt"},
    };
    for (const auto& row : rows) {
        CFileStatus status;
        EXPECT_EQ(GetFileStatus(root + row.below, status), true) << row.below;
        std::string out;
        EXPECT_TRUE(GetFullPathWithCase(out, root + row.below)) << row.below;
        EXPECT_EQ(out, root + row.full) << row.below;
    }
}

TEST(FullPath, RestoresStoredCaseAndRoots) {
    CTempFolder t;
    t.Write("Alpha/Beta.txt");
    std::string out;
    ASSERT_TRUE(GetFullPathWithCase(out, t.Path() + "\\ALPHA\\.\\x\\..\\beta.TXT"));
    EXPECT_EQ(out, t / "Alpha/Beta.txt");
    const fs::path before = fs::current_path();
    // The working folder belongs to the whole process and has to be put back. The call in between
    // uses EXPECT, because a failing ASSERT would return at once and leave the folder changed.
    fs::current_path(t.Path());
    EXPECT_TRUE(GetFullPathWithCase(out, "alpha"));
    fs::current_path(before);
    EXPECT_EQ(out, t / "Alpha");
    EXPECT_FALSE(GetFullPathWithCase(out, ""));

    // A root includes its separator only if the path has one there, so C: stays C:. For a network
    // path the share is part of the root. A bare name comes back whole.
    const struct {
        const char* path;
        const char* root;
    } rows[] = {
        {"C:\\a\\b", "C:\\"},      {"C:", "C:"},
        {"\\\\srv\\share\\a", "\\\\srv\\share\\"}, {"//srv/share", "//srv/share"},
        {"/home/u", "/"},          {"name", "name"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(GetPathRoot(r.path), r.root) << r.path;
}

} // namespace
