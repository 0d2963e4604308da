#include "files/ui/SysListInfoManager.h"

#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

TEST(SysListInfoManager, TheProviderIsAskedOncePerTypeWhateverTheLetterCase) {
    CTempFolder t;
    CSysListInfoManager icons;
    const int upper = icons.GetIconIndex(t.Write("a.TXT", "a"), "TXT", false);
    EXPECT_EQ(icons.GetIconIndex(t.Write("b.txt", "b"), "txt", false), upper);
    EXPECT_EQ(icons.GetIconIndex(t.Write("c.Txt", "c"), ".Txt", false), upper) << "leading dots are no part of the key";
    EXPECT_EQ(icons.GetLookupCount(), 1);
    EXPECT_TRUE(icons.HasExtension("tXt"));

    // A folder with and without its trailing separator is one entry.
    const std::string folder = t.MakeFolder("sub");
    const int first = icons.GetIconIndex(folder, "", true);
    EXPECT_EQ(icons.GetIconIndex(folder + "/", "", true), first);
    EXPECT_EQ(icons.GetLookupCount(), 2);

    // Programs carry their own pictures: each is asked for.
    icons.GetIconIndex(t.Write("one.exe", "1"), "exe", false);
    icons.GetIconIndex(t.Write("two.EXE", "2"), "EXE", false);
    EXPECT_EQ(icons.GetLookupCount(), 4);
    EXPECT_FALSE(icons.HasExtension("exe"));

    // A missing file shows a library's icon, without asking.
    const int missing = icons.GetIconIndex(t / "gone.xyz", "xyz", false);
    EXPECT_EQ(missing, icons.FindIconIndex("DLL"));
    EXPECT_EQ(icons.GetLookupCount(), 4);
}

// A path given in another letter case than the disk's still finds its file, and so its own icon
// rather than the library's.
TEST(SysListInfoManager, APathInAnotherLetterCaseFindsItsFile) {
    CTempFolder t;
    CSysListInfoManager icons;
    t.Write("Picture.PNG", "p");
    const int found = icons.GetIconIndex(t / "picture.png", "png", false);
    EXPECT_EQ(icons.GetLookupCount(), 1) << "the provider was asked for the file on disk";
    EXPECT_TRUE(icons.HasExtension("png"));
    EXPECT_NE(found, icons.FindIconIndex("dll"));
}
