// A folder of the run's own in a temporary folder other users share: never one that stood at its
// name, open to its user alone, and gone, with what is in it, when its holder or the run is done,
// though never when someone else's stands at its name by then.
#include "platform/PrivateFolder.h"
#include "testsupport/FileContents.h"
#include "testsupport/PlantedNames.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

TEST(PrivateFolder, IsMadeAtTheFirstFreeNameAndNothingPlantedThereIsTakenOrTouched) {
    CTempFolder temp;
    const std::string shared = temp.MakeFolder("tmp");
    const CPlantedNames planted(shared, "work", temp / "own");

    const std::string made = MakePrivateFolder(shared + "/", "work");
    EXPECT_EQ(made, shared + "/" + planted.ExpectedFolderName());
    CPlantedNames::ExpectPrivateFolder(made);
    planted.ExpectUnchanged();

    EXPECT_EQ(MakePrivateFolder(temp / "missing", "work"), "");
    EXPECT_EQ(errno, ENOENT);
}

TEST(PrivateFolder, GoesWithItsHolderButNeverTakesWhatStandsAtItsNameByThen) {
    CTempFolder temp;
    std::string path;
    {
        CPrivateFolder folder;
        ASSERT_EQ(folder.Make(temp.Path(), "work"), 0);
        path = folder.Path();
        temp.Write("work_0/deep/picture.bmp", "x");
        fs::create_directory_symlink(temp.MakeFolder("kept"), path + "/link");
    }
    EXPECT_FALSE(fs::exists(fs::symlink_status(path))) << "removed with what it held";
    EXPECT_TRUE(fs::is_directory(temp / "kept")) << "a link in it is removed, never followed";

    // Gone before its holder (a cleaner of the temporary folder), its name taken by a link to
    // the user's files: the link and the files stay.
    const std::string own = temp.Write("own/a.jpg", "photo");
    {
        CPrivateFolder folder;
        ASSERT_EQ(folder.Make(temp.Path(), "work"), 0);
        EXPECT_TRUE(folder.Stands());
        fs::remove(folder.Path());
        fs::create_directory_symlink(temp / "own", folder.Path());
        EXPECT_FALSE(folder.Stands());
        path = folder.Path();
    }
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(ReadFileText(own), "photo");
}

TEST(PrivateFolder, TheRunKeepsOneFolderPerParentAndStemUntilItsStemIsRemoved) {
    CTempFolder temp;
    const std::string first = temp.MakeFolder("first"), second = temp.MakeFolder("second");
    const std::string preview = GetRunFolder(first, "preview");
    EXPECT_EQ(preview, first + "/preview_0");
    EXPECT_EQ(GetRunFolder(first + "/", "preview"), preview) << "the same folder for the rest of the run";
    const std::string elsewhere = GetRunFolder(second, "preview");
    EXPECT_EQ(elsewhere, second + "/preview_0");
    const std::string images = GetRunFolder(first, "images");
    temp.Write("first/preview_0/preview_1.bmp", "x");

    // Taken away behind the run's back: a new one, never what stands at the old name by then.
    fs::remove_all(elsewhere);
    temp.Write("second/preview_0", "planted");
    EXPECT_EQ(GetRunFolder(second, "preview"), second + "/preview_1");

    RemoveRunFolders("preview");
    EXPECT_FALSE(fs::exists(preview));
    EXPECT_FALSE(fs::exists(second + "/preview_1"));
    EXPECT_EQ(ReadFileText(second + "/preview_0"), "planted");
    EXPECT_TRUE(fs::is_directory(images)) << "another stem's folder stays";
    RemoveRunFolders("images");
    EXPECT_FALSE(fs::exists(images));
    EXPECT_EQ(GetRunFolder(first, "preview"), first + "/preview_0") << "made anew after its removal";
    RemoveRunFolders("preview");
}

TEST(PrivateFolder, TheRunsFoldersGoWhenItEnds) {
    CTempFolder temp;
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            bool written = false;
            {
                const std::string folder = GetRunFolder(temp.Path(), "run");
                std::ofstream(folder + "/picture.bmp") << "x";
                written = fs::exists(folder + "/picture.bmp");
            }
            std::exit(written ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_TRUE(fs::is_empty(temp.Path())) << "nothing left of the run";
}
