/*
 * Checks that package edits are made on a map built from the setup files and reach those files
 * only through ApplyToFiles.
 */
#include "model/FilePackageMap.h"
#include "model/SetupFileData.h"

#include <gtest/gtest.h>

TEST(FilePackageMap, EditsReachTheFilesOnlyWhenApplied) {
    CObjectList<CSetupFileData> archive, external;
    CSetupFileData* a = archive.AddTail(new CSetupFileData);
    CSetupFileData* none = archive.AddTail(new CSetupFileData);
    CSetupFileData* b = external.AddTail(new CSetupFileData);
    a->Packages = {"core", "docs", "core"};
    b->Packages = {"docs"};

    CFilePackageMapManager map;
    ASSERT_TRUE(map.BuildFromFiles(archive, external));
    ASSERT_EQ(map.GetMaps().size(), 2u);  // the file without packages is left out

    map.RenamePackage("core", "base");
    // Only the first "core" of the file is renamed; its duplicate stays and is what RemovePackage
    // takes out below.
    EXPECT_EQ(map.GetMaps()[0].m_Packages, (std::vector<std::string>{"base", "docs", "core"}));
    EXPECT_EQ(a->Packages[0], "core") << "nothing reaches the files before they are applied";

    ASSERT_TRUE(map.DuplicatePackage("docs", "manual"));
    map.RemovePackage("core");
    map.ApplyToFiles();
    // The first file goes from base, docs, core to base, docs, manual: "manual" joins wherever
    // "docs" is, and "core" goes.
    EXPECT_EQ(a->Packages, (std::vector<std::string>{"base", "docs", "manual"}));
    EXPECT_EQ(b->Packages, (std::vector<std::string>{"docs", "manual"}));
    EXPECT_TRUE(none->Packages.empty());
}
