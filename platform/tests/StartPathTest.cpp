// A name a user gives the program to open is made full, or refused with one sentence when it
// cannot be; the recent list keeps full names only.
#include "platform/AppProfile.h"
#include "platform/FullPath.h"
#include "platform/RecentFileList.h"
#include "testsupport/TempFolder.h"
#include "testsupport/WorkingFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

// Each case: the folder the program runs in (below the test's, UTF-8 on disk), the name typed,
// and the full name (program text) or the refusal.
TEST(StartPath, ARelativeNameIsMadeFullOrRefusedWhenItsFolderHasNoName) {
    CTempFolder folder;
    struct Case {
        const char* runsIn;
        const char* typed;
        std::string full;
        std::string refusal;
    };
    const Case cases[] = {
        {"plain", "sample.vrk", folder / "plain/sample.vrk", ""},
        {"plain", "../plain/./sample.vrk", folder / "plain/sample.vrk", ""},
        {"Donn\xC3\xA9" "es \xE2\x82\xAC", "sample.vrk", folder / "Donn\xE9" "es \x80/sample.vrk", ""},
        {"plain", "/p/q.vrk", "/p/q.vrk", ""},
        {"proj_\xD0\x96/samples", "sample.vrk", "",
         "The name of \"" + folder / "proj_<U+0416>/samples/sample.vrk" +
             "\" holds U+0416, which the project's text cannot hold."},
        {"proj_\xD0\x96/samples", "caf\xE9.vrk", "",
         "The name of \"" + folder / "proj_<U+0416>/samples/caf\xE9.vrk" +
             "\" holds U+0416, which the project's text cannot hold."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " from " + c.runsIn);
        fs::create_directories(folder / c.runsIn);
        WorkingFolder here(folder / c.runsIn);
        std::string full = "left over", refusal = "left over";
        EXPECT_EQ(FullStartPath(c.typed, full, refusal), c.refusal.empty());
        EXPECT_EQ(refusal, c.refusal);
        if (c.refusal.empty())
            EXPECT_EQ(full, c.full);
    }
    // A name in full needs no current folder, whatever folder that is.
    WorkingFolder here(folder / "proj_\xD0\x96/samples");
    std::string full, refusal;
    EXPECT_TRUE(FullStartPath("/home/jos\xE9/p.vrk", full, refusal));
    EXPECT_EQ(full, "/home/jos\xE9/p.vrk");
}

TEST(StartPath, ANameFromAFolderThatIsGoneIsRefused) {
    CTempFolder folder;
    fs::create_directories(folder / "gone");
    WorkingFolder here(folder / "gone");
    fs::remove(folder / "gone");
    std::string full, refusal;
    EXPECT_FALSE(FullStartPath("sample.vrk", full, refusal));
    EXPECT_EQ(refusal, "The current folder cannot be read, so \"sample.vrk\" cannot be named in full.");
}

// A relative entry (an older profile's, or one edited by hand) would open a file of whatever
// folder the program runs in: it is never listed, and never added.
TEST(StartPath, TheRecentListHoldsFullNamesOnly) {
    CTempFolder folder;
    SetAppProfileFile(folder / "AppData.ini");
    WriteProfileString("Recent File List", "File1", "/p/a.vrk");
    WriteProfileString("Recent File List", "File2", "sample.vrk");
    WriteProfileString("Recent File List", "File3", "/p/caf\xE9.vrk");
    EXPECT_EQ(ReadRecentFiles(), (std::vector<std::string>{"/p/a.vrk", "/p/caf\xE9.vrk"}));
    AddToRecentFiles("other.vrk");
    EXPECT_EQ(ReadRecentFiles(), (std::vector<std::string>{"/p/a.vrk", "/p/caf\xE9.vrk"}));
    AddToRecentFiles("/p/b.vrk");
    EXPECT_EQ(ReadRecentFiles(), (std::vector<std::string>{"/p/b.vrk", "/p/a.vrk", "/p/caf\xE9.vrk"}));
    EXPECT_EQ(GetProfileString("Recent File List", "File4"), "") << "the relative entry left the profile";
    SetAppProfileFile(std::string());
}
