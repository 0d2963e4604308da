/*
 * Checks the path helpers mostly by tables: each row holds an input and its result, and a loop
 * compares the two and prints the row's text on failure, so a new case is usually one more row.
 * The text helpers run on plain strings and take Windows and slash forms side by side. The
 * PathFolders tests work on real files below a temporary root, where Windows-style lookups that
 * ignore letter case have to find host files. The last test also changes the platform roots and
 * the registry store, and its steps depend on their order.
 */
#include "common/PathFunctions.h"
#include "platform/RegistryStore.h"
#include "platform/ShellFolders.h"
#include "testsupport/TestRoots.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

struct ShortenRow {
    const char* path;
    // The length aimed at, not a hard bound: the root and the file name are kept even when they
    // alone are longer.
    int max;
    const char* expected;
    const char* why;
};

// Leading folders stay as long as the whole result fits. With a maximum of 30, "C:\Program
// Files\...\file.txt" has 29 characters and is accepted, while keeping "App\" as well would give
// 33. With 20 even the first folder is too much, which leaves the 15 characters of
// "C:\...\file.txt". For a maximum of 12 the result "/.../file.txt" has 13, since nothing more can
// be dropped.
TEST(ShortenPath, KeepsRootAndNameAndDropsMiddleFolders) {
    const ShortenRow rows[] = {
        {"C:\\Program Files\\App\\Sub\\file.txt", 30, "C:\\Program Files\\...\\file.txt", "first folder kept"},
        {"C:\\Program Files\\App\\Sub\\file.txt", 20, "C:\\...\\file.txt", "no folder fits"},
        {"C:/Program Files/App/Sub/file.txt", 30, "C:/Program Files/.../file.txt", "slashes kept as given"},
        {"/home/user/projects/app/file.txt", 25, "/home/user/.../file.txt", "path of this machine"},
        {"/home/user/projects/app/file.txt", 12, "/.../file.txt", "only the name fits"},
        {"\\\\server\\share\\dir\\sub\\file.txt", 25, "\\\\server\\...\\file.txt", "network root kept whole"},
        {"C:\\a\\b\\very-long-file-name.txt", 20, "C:\\...\\very-long-file-name.txt", "name alone too long"},
        {"C:\\a.txt", 30, "C:\\a.txt", "short enough already"},
        {"C:\\file-with-a-long-name.txt", 10, "C:\\file-with-a-long-name.txt", "no separator after the root"},
        {"\\\\server-name-only", 5, "\\\\server-name-only", "network path without share"},
        {"ab", 1, "ab", "shorter than a root"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(ShortenPath(r.path, r.max), r.expected) << r.why;
}

struct CheckRow {
    const char* path;
    // Whether a leading %Name% may stand in for the drive or network root.
    bool constants;
    // Whether a drive root with no folder after it is refused.
    bool refuseBare;
    // In these rows 0 accepts the path, 1 is a separator at the end, 2 is a text too short to be a
    // folder (empty or "C:"), and 3 is a form that is not accepted.
    int expected;
};

// "C:\" ends in a separator yet does not give 1: it is accepted, or gives 3 when bare roots are
// refused, so the root has to be told apart before the check for a final separator. A constant
// must close before the first separator, which is why "%App\Data%" gives 3.
TEST(CheckFolderPath, TableOfForms) {
    const CheckRow rows[] = {
        {"", true, false, 2},
        {"C:", false, false, 2},
        {"C:\\Temp\\", false, false, 1},
        {"C:/Temp/", false, false, 1},
        {"C:\\", false, false, 0},
        {"C:\\", false, true, 3},
        {"C:/", false, true, 3},
        {"C:\\Temp", false, true, 0},
        {"C:/Temp", false, false, 0},
        {"\\\\srv\\share", false, false, 0},
        {"//srv/share", false, false, 0},
        {"Temp", false, false, 3},
        {"Temp", true, false, 3},
        {"%AppFolder%\\Data", true, false, 0},
        {"%AppFolder%/Data", true, false, 0},
        {"%AppFolder%\\Data", false, false, 3},
        {"%AppFolder%", true, false, 0},
        {"%App\\Data%", true, false, 3},
        {"\\Temp", false, false, 3},
        {"/Temp", false, false, 3},
        {"Cx\\Temp", false, false, 3},
    };
    for (const auto& r : rows)
        EXPECT_EQ(CheckFolderPath(r.path, r.constants, r.refuseBare), r.expected)
            << r.path << " constants=" << r.constants << " refuseBare=" << r.refuseBare;
}

struct WildRow {
    const char* name;
    const char* pattern;
    bool matches;
    const char* why;
};

// The two sides are treated differently inside brackets. For "a.txt" against "[a-c]*" the name's
// character becomes 'A' (65), which lies outside 97 to 99, so the match fails; "[A-C]*" covers 65
// to 67 and matches. Outside brackets both sides are compared without case. A bracket that is
// never closed is an ordinary character, so "a[1.txt" matches itself.
TEST(MatchesWildcard, TableOfPatterns) {
    const WildRow rows[] = {
        {"Setup.EXE", "*.exe", true, "letters compare without case"},
        {"a.txt", "[a-c]*", false, "the name's character is upper-cased, the set is not"},
        {"a.txt", "[A-C]*", true, "upper-case range"},
        {"b", "[abc]", false, "lower-case set never holds an upper-cased character"},
        {"b", "[ABC]", true, "set of single characters"},
        {"d", "[A-CD]", true, "range then a single character"},
        {"x", "[A-C]", false, "outside the range"},
        {"-", "[A-]", false, "a dash before the closing bracket fails"},
        {"", "*", true, "empty name"},
        {"", "", true, "both empty"},
        {"a", "", false, "name left over"},
        {"", "?", false, "question mark needs a character"},
        {"abc", "a?c", true, "question mark"},
        {"ac", "a?c", false, "question mark takes exactly one"},
        {"abcbc", "*bc", true, "star backs off to a later match"},
        {"readme", "*.*", false, "a dot is a plain character here"},
        {"a.b.c", "*.c", true, "last extension"},
        {"report.TMP", "*.tmp", true, "exclusion patterns ignore case"},
        {"a[1.txt", "a[1.txt", true, "an unclosed bracket stands for itself"},
        {"A[1", "a[1", true, "unclosed bracket, other letters without case"},
        {"a", "[", false, "unclosed bracket needs a bracket"},
        {"[", "[", true, "a lone bracket"},
        {"ab[", "*[", true, "star then an unclosed bracket"},
        {"x", "[", false, "the pattern's end is never read past"},
        {"x", "[x-", false, "unclosed range"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(MatchesWildcard(r.name, r.pattern), r.matches)
            << "'" << r.name << "' vs '" << r.pattern << "': " << r.why;
}

// There is no time limit in the test; a slow matcher shows by not finishing. One that went back to
// every earlier star would try the ways of placing 40 letters among 5000. Going back to the latest
// star alone is enough, because an earlier star taking more characters cannot help a later part to
// match.
TEST(MatchesWildcard, ManyStarsAgainstALongNameStayLinear) {
    std::string name(5000, 'a');
    std::string pattern;
    for (int i = 0; i < 40; ++i)
        pattern += "*a";
    // The name holds no 'b', so the mismatch appears only at the very end, the worst case for
    // backtracking. The next call adds the 'b' and must succeed with the same pattern.
    EXPECT_FALSE(MatchesWildcard(name, pattern + "*b"));
    EXPECT_TRUE(MatchesWildcard(name + "b", pattern + "*b"));
}

// The deepest known folder has to win: "C:\Windows\System32\drivers" also begins with
// "C:\Windows", but must become "%SystemFolder%\drivers" and not
// "%WindowsFolder%\System32\drivers". The rest of the path keeps its own separators. When no
// folder matches, the second argument comes back in place of the path.
TEST(ReplaceFoldersWithConstants, SystemFoldersBecomeConstants) {
    const struct {
        const char* folder;
        const char* expected;
    } rows[] = {
        {"C:\\Windows\\System32\\drivers", "%SystemFolder%\\drivers"},
        {"C:/Windows/System32/drivers", "%SystemFolder%/drivers"},
        {"C:\\Windows", "%WindowsFolder%"},
        {"C:\\Windows\\Temp\\x", "%WindowsFolder%\\Temp\\x"},
        {"C:\\Windows\\Fonts\\a\\b", "%FontsFolder%\\a\\b"},
        {"C:\\Program Files\\Common Files\\Shared", "%CommonFilesFolder%\\Shared"},
        {"C:\\WindowsApps\\x", "%Default%"},  // a folder only matches whole
        {"D:\\Other\\dir", "%Default%"},
        {"C:\\windows\\system32", "%Default%"}, // letter case counts here
        {"", "%Default%"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(ReplaceFoldersWithConstants(r.folder, "%Default%"), r.expected) << r.folder;
    // An empty default is returned as it is, so the caller gets an empty text and not the original
    // path.
    EXPECT_EQ(ReplaceFoldersWithConstants("D:\\x", ""), "");
}

// The two functions differ when there is no separator: for "b.txt" GetPathFolder gives an empty
// text, but GetPathFolderWithBackslash gives the whole text back. The latter keeps the separator
// it finds, so "/home/u\b.txt" ends in a backslash and "/home/u/b.txt" in a slash.
TEST(PathTexts, FolderParts) {
    const struct {
        const char* path;
        const char* folder;
        const char* withSeparator;
    } rows[] = {
        {"C:\\a\\b.txt", "C:\\a", "C:\\a\\"},
        {"/home/u/b.txt", "/home/u", "/home/u/"},
        {"/home/u\\b.txt", "/home/u", "/home/u\\"},
        {"b.txt", "", "b.txt"},
        {"", "", ""},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(GetPathFolder(r.path), r.folder) << r.path;
        EXPECT_EQ(GetPathFolderWithBackslash(r.path), r.withSeparator) << r.path;
    }
    // Both kinds of slash go from both ends, however many there are, and the one between the names
    // stays.
    std::string s = "\\/a\\b//";
    TrimSlashes(s);
    EXPECT_EQ(s, "a\\b");
    // Each trim works on one end and removes the whole run there. The second call continues with
    // the result of the first, "xxa".
    s = "xxaxx";
    TrimTrailingChar(s, 'x');
    EXPECT_EQ(s, "xxa");
    TrimLeadingChar(s, 'x');
    EXPECT_EQ(s, "a");
}

TEST(PathChecks, NamesAndShortForms) {
    // An empty name passes, so a caller that needs a name must test for that itself.
    EXPECT_TRUE(IsValidFileName(""));
    EXPECT_TRUE(IsValidFileName("setup 1.0.exe"));
    for (char c : std::string("\\/:*?\"<>|"))
        EXPECT_FALSE(IsValidFileName(std::string("a") + c + "b")) << c;

    // Short names have up to 8 characters and an extension of up to 3. The constant
    // "%ProgramFilesFolder%" is longer than that but does not count as a long name.
    EXPECT_FALSE(NeedsLongFileNames("C:\\DOS\\COMMAND.COM"));
    EXPECT_FALSE(NeedsLongFileNames("C:/DOS/COMMAND.COM"));
    EXPECT_FALSE(NeedsLongFileNames("%ProgramFilesFolder%\\APP"));
    // Three separate reasons for a long name: a blank, a folder of 10 characters, and an extension
    // of 4.
    EXPECT_TRUE(NeedsLongFileNames("C:\\Program\\a b"));
    EXPECT_TRUE(NeedsLongFileNames("C:\\LONGFOLDER\\a.txt"));
    EXPECT_TRUE(NeedsLongFileNames("C:\\APP\\a.html"));

    // The second argument lifts the limit on the length and form of the names, as "Program Files"
    // shows. It does not admit a wildcard or a path without a root.
    EXPECT_TRUE(IsShortNamePath("C:\\", false));
    EXPECT_TRUE(IsShortNamePath("C:\\APP\\BIN", false));
    EXPECT_TRUE(IsShortNamePath("\\\\SRV\\SHARE", false));
    EXPECT_FALSE(IsShortNamePath("C:\\Program Files", false));
    EXPECT_TRUE(IsShortNamePath("C:\\Program Files", true));
    EXPECT_FALSE(IsShortNamePath("C:\\A*", true));
    EXPECT_FALSE(IsShortNamePath("APP\\BIN", true));

    // These codes are not those of CheckFolderPath: an empty text is 1 here and 2 there, and a
    // separator at the end is 3 here and 1 there. Code 5 comes from a character that a name cannot
    // hold.
    const struct {
        const char* path;
        bool constants;
        int expected;
    } rows[] = {
        {"", false, 1},      {"C", false, 2},          {"C:\\a\\", false, 3},
        {"a\\b", false, 3},  {"%App%\\b", true, 0},     {"%App%\\b", false, 3},
        {"C:x", false, 3},   {"C:\\a?b", false, 5},     {"\\\\srv\\share", false, 0},
    };
    for (const auto& r : rows)
        EXPECT_EQ(ValidatePath(r.path, r.constants, false), r.expected) << r.path;
}

// Works on the text alone, so the folders need not exist. A ".." removes the folder before it, is
// dropped at the root, and is kept where a relative path has nothing left to remove: in
// "../a/../../b" the first inner ".." cancels "a" and the second stays, giving "../../b". A path
// that cancels out completely becomes ".", while an empty one stays empty.
TEST(LexicallyNormalPath, TableOfPaths) {
    const struct {
        const char* path;
        const char* normal;
    } rows[] = {
        {"/home/u/samples/../out/sample/Default", "/home/u/out/sample/Default"},
        {"/a/./b//c/", "/a/b/c"},
        {"C:\\setup\\..\\out", "C:/out"},
        {"/..", "/"},
        {"../a/../../b", "../../b"},
        {"a/..", "."},
        {"", ""},
    };
    for (const auto& r : rows)
        EXPECT_EQ(LexicallyNormalPath(r.path), r.normal) << r.path;
}

class PathFolders : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so every test has its own roots and
    // finds no files left by another.
    CTestRoots m_temp;
};

// The file is written as "Sub/ro.txt" and asked for as "sub/RO.TXT", so the function has to find
// the host's spelling first. A missing file counts as not read-only, so false does not prove that
// the file exists.
TEST_F(PathFolders, ReadOnlyFilesFoundInAnyLetterCase) {
    m_temp.Write("Sub/ro.txt");
    EXPECT_FALSE(IsFileReadOnly(m_temp / "sub/RO.TXT"));
    fs::permissions(m_temp / "Sub/ro.txt", fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_TRUE(IsFileReadOnly(m_temp / "sub/RO.TXT"));
    EXPECT_TRUE(IsFileReadOnly(m_temp.Path() + "\\Sub\\ro.txt"));
    EXPECT_FALSE(IsFileReadOnly(m_temp / "missing.txt"));
}

// Covers separators at the end, backslashes between folders, and a tree that is already there,
// which counts as success.
TEST_F(PathFolders, CreateFolderTreeMakesEveryMissingFolder) {
    EXPECT_TRUE(CreateFolderTree(m_temp / "a/b/c\\\\"));
    EXPECT_TRUE(fs::is_directory(m_temp / "a/b/c"));
    EXPECT_TRUE(CreateFolderTree(m_temp / "a\\b\\d"));
    EXPECT_TRUE(fs::is_directory(m_temp / "a/b/d"));
    EXPECT_TRUE(CreateFolderTree(m_temp / "a/b/c")) << "an existing folder";

    // The request says "out" where "Out" exists. The new folder must go into the existing one; the
    // last check fails if a second folder that differs only in case was made beside it.
    m_temp.MakeFolder("Out");
    EXPECT_TRUE(CreateFolderTree(m_temp / "out/Sub"));
    EXPECT_TRUE(fs::is_directory(m_temp / "Out/Sub")) << "existing folders keep their case";
    EXPECT_FALSE(fs::exists(m_temp / "out"));

    m_temp.Write("file");
    EXPECT_FALSE(CreateFolderTree(m_temp / "file/sub")) << "a file in the way";
}

// Relative paths are resolved against the base, here the "project" folder, so "../out" leads to
// its neighbour "out". Where the target is missing, the search goes up one folder at a time:
// "missing/deeper" climbs two levels and ends at the base.
TEST_F(PathFolders, NearestExistingPathClimbsToAFolderThatIsThere) {
    const std::string base = m_temp.MakeFolder("project");
    m_temp.MakeFolder("out");
    const std::string file = m_temp.Write("out/setup.exe");
    const struct {
        std::string path;
        std::string nearest;
    } rows[] = {
        {file, file},
        {m_temp / "project/../out/Default/setup", m_temp / "out"},
        {"../out", m_temp / "out"},
        {"missing/deeper", base},
        {"", base},
    };
    for (const auto& r : rows)
        EXPECT_EQ(NearestExistingPath(r.path, base), r.nearest) << r.path;
    EXPECT_EQ(NearestExistingPath("relative", ""), "")
        << "a relative path without a base leads nowhere";
}

TEST_F(PathFolders, CreateFolderTreeRefusesOtherForms) {
    // Remembered because a refused path must leave no trace: neither a folder below the working
    // folder nor a changed working folder.
    auto before = fs::current_path();
    EXPECT_FALSE(CreateFolderTree("\\\\server\\share\\x"));
    EXPECT_FALSE(CreateFolderTree("//server/share/x"));
    EXPECT_FALSE(CreateFolderTree("C:\\x\\y"));
    EXPECT_FALSE(CreateFolderTree("relative/x"));
    EXPECT_FALSE(CreateFolderTree(""));
    EXPECT_FALSE(fs::exists("relative"));
    EXPECT_EQ(fs::current_path(), before);
}

// The steps build on each other: first the folder from the test roots, then the fallback once that
// is empty, then the stored registry value, first unusable and then usable.
TEST_F(PathFolders, ModuleAndPersonalFolders) {
    EXPECT_EQ(GetModuleFolder(), m_temp / "bin");
    EXPECT_EQ(GetPersonalFolder(), m_temp / "home/Documents");
    // The whole set of roots is replaced at once, so it is rebuilt from the same folder to change
    // nothing but the documents entry.
    CPlatformRoots roots = CPlatformRoots::Under(m_temp.Path());
    roots.documents = "";
    SetPlatformRoots(roots);
    // With no documents root and no value stored yet, "C:" is the last resort. This check must
    // come before the values are written below.
    EXPECT_EQ(GetPersonalFolder(), "C:");
    const std::string key = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
    auto& store = vrk::CRegistryStore::Instance();
    ASSERT_TRUE(store.SetValue(vrk::RegRoot::CurrentUser, key, "Personal", {vrk::kRegSz, "ab"}));
    EXPECT_EQ(GetPersonalFolder(), "C:") << "too short a stored folder";
    // Overwrites the value refused above. The slashes at its end are trimmed, so callers can add a
    // separator of their own.
    ASSERT_TRUE(store.SetValue(vrk::RegRoot::CurrentUser, key, "Personal", {vrk::kRegSz, "/srv/docs//"}));
    EXPECT_EQ(GetPersonalFolder(), "/srv/docs");
    EXPECT_EQ(GetSpecialFolderPath(CSIDL_SYSTEM), "C:\\Windows\\System32");
}

} // namespace
