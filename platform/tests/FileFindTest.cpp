/*
 * Runs path lookup, file search, file data and the platform's folder roots against real files in
 * temporary folders. Lookup ignores letter case and answers with names as the disk has them, which
 * the search and file data tests rely on when they ask in another case. The folder tests change
 * state shared by the whole process, the platform roots and environment variables, and put it back
 * before they end.
 */
#include "platform/FileFind.h"
#include "platform/ShellFolders.h"
#include "testsupport/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Keeps the order of the results, so a comparison with a list checks the sorting as well as the
// matches.
std::vector<std::string> Names(const std::vector<CFindData>& found) {
    std::vector<std::string> names;
    for (const auto& f : found)
        names.push_back(f.name);
    return names;
}

TEST(ResolveCase, GivesTheNamesAsStoredOnDisk) {
    CTempFolder t;
    t.Write("Alpha/Beta/File.TXT");
    const std::string base = t.Path();
    EXPECT_EQ(ResolveCase(base + "/alpha/BETA/file.txt"), base + "/Alpha/Beta/File.TXT");
    // Backslashes count as separators and come back as slashes; the trailing one is kept.
    EXPECT_EQ(ResolveCase(base + "\\ALPHA\\beta\\"), base + "/Alpha/Beta/");
    EXPECT_EQ(ResolveCase(base + "/alpha/missing/file.txt"), base + "/Alpha/missing/file.txt")
        << "from the first missing component on, the path is kept as given";
    EXPECT_EQ(ResolveCase(base + "//alpha///Beta"), base + "/Alpha/Beta");
    EXPECT_EQ(ResolveCase(base + "/Alpha/Beta/File.TXT"), base + "/Alpha/Beta/File.TXT");
    EXPECT_EQ(ResolveCase(base + "/Alpha//Beta/"), base + "/Alpha/Beta/");
    // Dot segments stay in the path as given; they are not folded away.
    EXPECT_EQ(ResolveCase(base + "/Alpha/./Beta/../Beta"), base + "/Alpha/./Beta/../Beta");
}

TEST(FindFiles, MatchesWithoutCaseAndListsInVolumeOrder) {
    CTempFolder t;
    for (const char* name : {"b.txt", "A.TXT", "c.Txt", "a.doc", "readme", ".hidden.txt"})
        t.Write(std::string("Dir/") + name);
    t.MakeFolder("Dir/Sub.txt");
    // The order ignores case: "b.txt" comes before "Sub.txt", where plain byte order would put the
    // capital S first. The folder Sub.txt matches like a file.
    EXPECT_EQ(Names(FindFiles(t / "dir/*.txt")),
              (std::vector<std::string>{".hidden.txt", "A.TXT", "b.txt", "c.Txt", "Sub.txt"}));
    // Seven is the six files plus the folder Sub.txt; "readme" counts although it has no dot.
    EXPECT_EQ(Names(FindFiles(t / "Dir/*.*")).size(), 7u) << "*.* takes names without a dot";
    EXPECT_EQ(Names(FindFiles(t / "Dir/?.DOC")), (std::vector<std::string>{"a.doc"}));
    EXPECT_EQ(Names(FindFiles(t / "Dir\\README")), (std::vector<std::string>{"readme"}));
    EXPECT_EQ(Names(FindFiles(t / "Dir/readme")), (std::vector<std::string>{"readme"}));
    EXPECT_EQ(Names(FindFiles(t / "dir/a.txt")), (std::vector<std::string>{"A.TXT"}));
    EXPECT_TRUE(FindFiles(t / "Dir/.").empty());
    EXPECT_TRUE(FindFiles(t / "Dir/..").empty());
    EXPECT_TRUE(FindFiles(t / "Dir/").empty());
    EXPECT_TRUE(FindFiles(t / "nothere/*").empty());
}

TEST(FindFiles, HostilePatternsEndQuickly) {
    CTempFolder t;
    t.Write(std::string(200, 'a'));
    std::string pattern;
    // Sixty "*a" pairs against 200 letters can be split in a huge number of ways. With "*b" at the
    // end nothing matches, so a matcher that tried each split would practically never finish.
    for (int i = 0; i < 60; ++i)
        pattern += "*a";
    EXPECT_EQ(FindFiles(t.Path() + "/" + pattern + "*b").size(), 0u);
    EXPECT_EQ(FindFiles(t.Path() + "/" + pattern).size(), 1u);
    EXPECT_TRUE(FindFiles(t.Path() + "/[").empty());
}

TEST(GetFindData, AttributesSizeAndTimes) {
    CTempFolder t;
    std::string file = t.Write("f.bin", "12345");
    std::string hidden = t.Write(".h");
    t.MakeFolder("Folder");
    // Without the owner's write permission the file reports as read-only, and its leading dot
    // makes it hidden; line by line below, both flags join the archive flag.
    fs::permissions(t / ".h", fs::perms::owner_write, fs::perm_options::remove);
    // The first entry is the access time, the second the write time. File times count 100 ns steps
    // from 1601, so (946684800 + 11644473600) * 10000000 gives 125911584000000000, and 500 ns add
    // 5 to the write time.
    timespec times[2] = {{946684800, 0}, {946684800, 500}}; // 1 January 2000 UTC
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);

    CFindData d;
    ASSERT_TRUE(GetFindData(t / "F.BIN", d));
    EXPECT_EQ(d.name, "f.bin");
    EXPECT_EQ(d.attributes, FILE_ATTRIBUTE_ARCHIVE);
    EXPECT_EQ(d.size, 5u);
    EXPECT_EQ(d.lastWriteTime, 125911584000000005ull);
    EXPECT_EQ(d.lastAccessTime, 125911584000000000ull);
    EXPECT_NE(d.creationTime, 0u);

    EXPECT_EQ(GetFileAttributes(hidden), FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(GetFileAttributes(t / "folder"), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributes(t / "none"), INVALID_FILE_ATTRIBUTES);
    // One second before 1601 would be negative; it becomes 0 instead of wrapping to a huge
    // unsigned value.
    EXPECT_EQ(UnixTimeToFileTime(-11644473601LL), 0u);
}

// A reader that opens each folder once answers every path as GetFindData does: files of one
// folder after another (the first read by its path, the rest relative to the folder), then of
// another folder and back, names in another letter case, a file that is gone, a folder itself,
// paths it does not read relative to a folder.
TEST(FolderEntryReader, AnswersEveryPathAsGetFindDataDoes) {
    CTempFolder t;
    t.Write("One/a.txt", "1");
    t.Write("One/b.txt", "22");
    t.Write("One/c.txt", "4444");
    t.Write("Two/c.txt", "333");
    t.MakeFolder("Two/Sub");
    const std::string paths[] = {
        t / "One/a.txt", t / "One/b.txt", t / "One/c.txt", t / "Two/c.txt", t / "One/a.txt", t / "one/B.TXT",
        t / "One/gone.txt", t / "Two/Sub", t / "Two/Sub/", t / "Two\\c.txt", t / "Two//c.txt", "/", "relative.txt",
    };
    // One reader serves the whole list, so what it keeps from one path is in place when the next
    // is read; the order of the paths matters.
    CFolderEntryReader reader;
    for (const std::string& path : paths) {
        // Fresh for each path, so a missing file cannot be compared with data left by the path
        // before.
        CFindData expected, read;
        const bool found = GetFindData(path, expected);
        EXPECT_EQ(reader.Read(path, read), found) << path;
        EXPECT_EQ(read.name, expected.name) << path;
        EXPECT_EQ(read.attributes, expected.attributes) << path;
        EXPECT_EQ(read.size, expected.size) << path;
        EXPECT_EQ(read.lastWriteTime, expected.lastWriteTime) << path;
        EXPECT_EQ(read.fileIndex, expected.fileIndex) << path;
    }
}

TEST(ShellFolders, RootsUnderOneFolder) {
    CTempFolder t;
    // Replaces the roots for the whole process until ResetPlatformRoots; the checks between are
    // EXPECTs, which do not leave the test early and skip the reset.
    SetPlatformRoots(CPlatformRoots::Under(t.Path()));
    EXPECT_EQ(GetModuleFileName(), t / "bin/vrkdesign");
    EXPECT_EQ(GetTempPath(), t / "tmp/");
    EXPECT_EQ(GetShellSpecialFolder(CSIDL_APPDATA), t / "home/.config");
    EXPECT_EQ(GetShellSpecialFolder(CSIDL_STARTUP), t / "home/.config/autostart");
    EXPECT_EQ(GetShellSpecialFolder(CSIDL_PROGRAM_FILES_COMMON), "C:\\Program Files\\Common Files");
    EXPECT_EQ(GetShellSpecialFolder(CSIDL_COMMON_VIDEO), "");
    ResetPlatformRoots();
    EXPECT_NE(GetModuleFileName(), t / "bin/vrkdesign");
}

TEST(ShellFolders, EnvironmentRootsFollowXdg) {
    CTempFolder t;
    // The desktop entry has $HOME filled in, while the relative music entry is refused and falls
    // back to the Music folder under home.
    t.Write("cfg/user-dirs.dirs", "# comment\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\nXDG_MUSIC_DIR=\"relative\"\n");
    const char* names[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DATA_DIRS", "TMPDIR"};
    // The optional tells an unset variable from an empty one. The values are copied, since setenv
    // may invalidate what getenv returned.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    for (const char* n : names) {
        const char* v = getenv(n);
        saved.emplace_back(n, v ? std::optional<std::string>(v) : std::nullopt);
    }
    setenv("HOME", t.Path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (t / "cfg").c_str(), 1);
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    setenv("XDG_DATA_DIRS", "bad:/opt/share/:/usr/share", 1);
    unsetenv("TMPDIR");
    // The roots are read into r while the changed variables are in force, and the old values
    // return before the checks.
    CPlatformRoots r = CPlatformRoots::FromEnvironment();
    for (auto& [n, v] : saved) {
        if (v)
            setenv(n.c_str(), v->c_str(), 1);
        else
            unsetenv(n.c_str());
    }
    EXPECT_EQ(r.home, t.Path());
    EXPECT_EQ(r.configHome, t / "cfg");
    // XDG_DATA_HOME was relative, so it is ignored and the default under home applies.
    EXPECT_EQ(r.dataHome, t / ".local/share");
    // "bad" is not absolute and is skipped; the next entry, "/opt/share/", is taken without its
    // trailing slash.
    EXPECT_EQ(r.systemData, "/opt/share");
    EXPECT_EQ(r.desktop, t / "Schreibtisch");
    EXPECT_EQ(r.music, t / "Music");
    EXPECT_EQ(r.documents, t / "Documents");
    EXPECT_EQ(r.temp, "/tmp");
}

} // namespace
