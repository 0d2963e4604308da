// A folder of the run's own in a temporary folder other users share: never one that stood at its
// name, open to its user alone, and gone, with what is in it, when its holder or the run is done,
// though never when someone else's stands at its name by then.
#include "platform/PrivateFolder.h"
#include "platform/UniqueSubfolder.h"
#include "testsupport/FileContents.h"
#include "testsupport/PlantedNames.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

TEST(PrivateFolder, IsMadeAtTheFirstFreeNameAndNothingPlantedThereIsTakenOrTouched) {
    CTempFolder temp;
    const std::string shared = temp.MakeFolder("tmp");
    const CPlantedNames planted(shared, "work", temp / "own");

    CPrivateFolder made;
    ASSERT_EQ(made.Make(shared + "/", "work"), 0);
    EXPECT_EQ(made.Path(), shared + "/" + planted.ExpectedFolderName());
    CPlantedNames::ExpectPrivateFolder(made.Path());
    planted.ExpectUnchanged();

    CPrivateFolder missing;
    EXPECT_EQ(missing.Make(temp / "missing", "work"), ENOENT);
    EXPECT_EQ(missing.Path(), "");
}

// Names planted without end never stop the folder: past the numbers, it takes a name no one can
// plant ahead. Its owner mark is the same, so the next run removes it should its own be killed.
TEST(PrivateFolder, NamesPlantedPastEveryNumberNeverStopIt) {
    CTempFolder temp;
    const std::string shared = temp.MakeFolder("tmp");
    for (unsigned n = 0; n <= kUniqueSubfolderTries; ++n)
        if (n % 2)
            std::ofstream(shared + "/work_" + std::to_string(n)) << "";
        else
            fs::create_directory(shared + "/work_" + std::to_string(n));
    const std::string made = CreateUniqueSubfolder(shared, "work", 0700);
    ASSERT_EQ(made.rfind(shared + "/work_", 0), 0u) << made;
    const std::string digits = made.substr(shared.size() + 6);
    EXPECT_EQ(digits.size(), 16u) << made;
    EXPECT_EQ(digits.find_first_not_of("0123456789abcdef"), std::string::npos) << made;
    CPlantedNames::ExpectPrivateFolder(made);
    EXPECT_NE(CreateUniqueSubfolder(shared, "work", 0700), made) << "a fresh one each time";

    std::string killed;
    {
        CPrivateFolder folder;
        ASSERT_EQ(folder.Make(shared, "build"), 0);
        CPrivateFolder past;
        for (unsigned n = 1; n <= kUniqueSubfolderTries; ++n)
            fs::create_directory(shared + "/build_" + std::to_string(n));
        ASSERT_EQ(past.Make(shared, "build"), 0);
        killed = past.Path();
        ASSERT_NE(killed, shared + "/build_" + std::to_string(kUniqueSubfolderTries));
        // Killed outright: its owner mark stays, held by no one, and so does the folder.
        fs::remove(killed + "/" + COwnedFolder::kOwnerFileName);
        std::ofstream(killed + "/" + COwnedFolder::kOwnerFileName) << "4242\n";
        std::ofstream(killed + "/QNDATA.ARC") << "half";
    }
    CPrivateFolder next;
    ASSERT_EQ(next.Make(shared, "build"), 0);
    EXPECT_FALSE(fs::exists(killed)) << "the killed run's folder at its unguessable name is removed";
    EXPECT_EQ(next.Path(), shared + "/build_0");
}

// A folder that others could rearrange (rename the folder made in it and put a link in its
// place) is refused by name, whoever would use it; one with the sticky bit, such as the
// system's temporary folder, and one of the user's own are fine.
TEST(PrivateFolder, AParentOthersCouldRearrangeIsRefused) {
    CTempFolder temp;
    const bool root = ::geteuid() == 0;
    struct Row {
        const char* name;
        mode_t mode;
        bool otherUser;
        const char* fault;
    };
    const Row rows[] = {
        {"open", 0777, false, "other users may write to it and it has no sticky bit"},
        {"others-write", 0703, false, "other users may write to it and it has no sticky bit"},
        {"sticky", 01777, false, ""},
        {"own", 0755, false, ""},
        {"hers", 01777, true, "it belongs to another user"},
    };
    for (const Row& row : rows) {
        if (row.otherUser && !root)
            continue;
        SCOPED_TRACE(row.name);
        const std::string parent = temp.MakeFolder(row.name);
        ASSERT_EQ(::chmod(parent.c_str(), row.mode), 0);
        if (row.otherUser) {
            ASSERT_EQ(::chown(parent.c_str(), 4242, 4242), 0);
        }
        EXPECT_EQ(SharedFolderFault(parent), row.fault);
        CPrivateFolder folder;
        const int error = folder.Make(parent, "work");
        const std::string run = GetRunFolder(parent, "run");
        if (*row.fault) {
            EXPECT_EQ(error, EACCES);
            EXPECT_EQ(run, "");
            EXPECT_EQ(errno, EACCES);
            EXPECT_EQ(PrivateFolderError(parent, error), row.fault);
            EXPECT_TRUE(fs::is_empty(parent)) << "nothing made there";
        } else {
            EXPECT_EQ(error, 0);
            EXPECT_EQ(folder.Path(), parent + "/work_0");
            EXPECT_EQ(run, parent + "/run_0");
        }
        RemoveRunFolders("run");
    }
    EXPECT_EQ(SharedFolderFault("/tmp"), "") << "the superuser's sticky folder";
}

// The whole path is judged on the machine itself: a folder of the user's own is refused when
// another user could move it away from under the program, through a folder above it that is
// hers, a link on the way that is hers, or a folder above it that a group with other members may
// write to. The refusal names the folder or link at fault. Only the superuser can give a folder
// or link to another user.
TEST(PrivateFolder, APathAnotherUserCouldRearrangeIsRefusedNamingTheFolderAtFault) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a folder to another user takes the superuser";
    const passwd* nobody = ::getpwnam("nobody");
    const uid_t hers = nobody ? nobody->pw_uid : 65534;
    CTempFolder temp;
    const std::string herFolder = temp.MakeFolder("hers");
    const std::string underHers = temp.MakeFolder("hers/own");
    ASSERT_EQ(::chown(herFolder.c_str(), hers, hers), 0);
    const std::string own = temp.MakeFolder("own");
    const std::string sticky = temp.MakeFolder("sticky");
    ASSERT_EQ(::chmod(sticky.c_str(), 01777), 0);
    const std::string herLink = sticky + "/work";
    fs::create_directory_symlink(own, herLink);
    ASSERT_EQ(::lchown(herLink.c_str(), hers, hers), 0);
    const std::string ownLink = sticky + "/mine";
    fs::create_directory_symlink(own, ownLink);
    const std::string ownLinkToHers = sticky + "/to-hers";
    fs::create_directory_symlink(underHers, ownLinkToHers);
    struct Row {
        std::string parent;
        std::string fault;
    };
    std::vector<Row> rows = {
        {underHers, "the folder " + herFolder + " on the way to it belongs to another user"},
        {herLink, "it is a link of another user"},
        {herLink + "/", "it is a link of another user"},
        {own + "/../sticky/work/", "it is a link of another user"},
        {ownLinkToHers, "the folder " + herFolder + " on the way to it belongs to another user"},
        {ownLink, ""},
        {own, ""},
    };
    fs::create_directory(own + "/sub");
    rows.push_back({herLink + "/sub", "the link " + herLink + " on the way to it belongs to another user"});
    // A folder of another user's own group: she is a member too.
    if (nobody) {
        const std::string team = temp.MakeFolder("team");
        ASSERT_EQ(::chown(team.c_str(), 0, nobody->pw_gid), 0);
        ASSERT_EQ(::chmod(team.c_str(), 0775), 0);
        rows.push_back({temp.MakeFolder("team/own"), "the folder " + team +
                                                         " on the way to it may be written by other members of "
                                                         "its group and has no sticky bit"});
        rows.push_back({team, "other members of its group may write to it and it has no sticky bit"});
    }
    for (const Row& row : rows) {
        SCOPED_TRACE(row.parent);
        EXPECT_EQ(SharedFolderFault(row.parent), row.fault);
        CPrivateFolder folder;
        const int error = folder.Make(row.parent, "work");
        if (row.fault.empty()) {
            EXPECT_EQ(error, 0);
            continue;
        }
        EXPECT_EQ(error, EACCES);
        EXPECT_EQ(PrivateFolderError(row.parent, error), row.fault);
    }
    EXPECT_TRUE(fs::is_empty(underHers)) << "nothing made under her folder";
    EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(own), fs::directory_iterator()),
              std::vector<fs::path>{own + "/sub"})
        << "nothing made through her link";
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
        fs::remove_all(folder.Path());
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

// Another process of the same user removed the run's folder (its own tidying, or a cleaner) and
// made its own at the name: that one is not the run's, however alike, and the run neither works
// in it nor removes it.
TEST(PrivateFolder, AFolderOfAnotherProcessOfTheSameUserAtTheNameIsNotTheRuns) {
    CTempFolder temp;
    const std::string parent = temp.MakeFolder("tmp");
    const std::string first = GetRunFolder(parent, "preview");
    ASSERT_EQ(first, parent + "/preview_0");
    fs::remove_all(first);
    CPrivateFolder others;
    ASSERT_EQ(others.Make(parent, "preview"), 0);
    ASSERT_EQ(others.Path(), first);
    temp.Write("tmp/preview_0/theirs.bmp", "x");

    EXPECT_EQ(GetRunFolder(parent, "preview"), parent + "/preview_1");
    RemoveRunFolders("preview");
    EXPECT_EQ(ReadFileText(first + "/theirs.bmp"), "x") << "the other's folder and file stay";
    EXPECT_TRUE(others.Stands());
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
