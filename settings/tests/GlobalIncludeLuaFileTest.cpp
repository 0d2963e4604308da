#include "settings/GlobalIncludeLuaFile.h"
#include "settings/tests/TempFolder.h"

#include "common/DirectoryManager.h"
#include "platform/ShellFolders.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

std::vector<uint8_t> Store(CGlobalIncludeLuaFile& file) {
    std::vector<uint8_t> buffer;
    CArchive ar(buffer, CArchive::store);
    file.Serialize(ar);
    return buffer;
}

// Runs with the working folder set to a folder and puts the old one back.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::filesystem::path& folder)
        : m_previous(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~WorkingFolder() { std::filesystem::current_path(m_previous); }

private:
    std::filesystem::path m_previous;
};

} // namespace

TEST(GlobalIncludeLuaFile, NewEntryBelongsToEveryConfiguration) {
    const CGlobalIncludeLuaFile file;
    EXPECT_EQ(file.Required, 0);
    EXPECT_EQ(file.Filename, "");
    EXPECT_EQ(file.Script, "");
    EXPECT_EQ(file.BuildConfigs, CBuildConfigNameList{"All"});
}

TEST(GlobalIncludeLuaFile, DefaultIncludeIsTheGlobalFunctionsScript) {
    TempFolder temp;
    WorkingFolder cwd(temp.Path());
    CGlobalIncludeLuaFileManager manager;
    manager.AddDefaultIncludes();
    ASSERT_EQ(manager.GetFiles().GetCount(), 1u);
    const CGlobalIncludeLuaFile* entry = manager.GetFiles()[0];
    EXPECT_EQ(entry->Filename, "#VRKDIR#\\Includes\\Scripts\\_VRK70_Global_Functions.lua");
    EXPECT_EQ(entry->Required, 1);
    EXPECT_EQ(entry->BuildConfigs, CBuildConfigNameList{"All"});

    std::ofstream(temp / "_VRK70_Global_Functions.lua") << "-- local copy\n";
    manager.DeleteAll();
    manager.AddDefaultIncludes();
    ASSERT_EQ(manager.GetFiles().GetCount(), 1u);
    EXPECT_EQ(manager.GetFiles()[0]->Filename, "_VRK70_Global_Functions.lua");
}

TEST(GlobalIncludeLuaFile, ArchiveFormOfOneRecord) {
    CGlobalIncludeLuaFile file;
    file.Required = 1;
    file.Filename = "a.lua";
    file.BuildConfigs = {"Debug", "Release"};
    const std::vector<uint8_t> expected = {
        1, 0, 0, 0,                                 // version
        1, 0, 0, 0,                                 // required
        5, 'a', '.', 'l', 'u', 'a',                 // path
        0,                                          // script text
        2, 0,                                       // configuration count
        5, 'D', 'e', 'b', 'u', 'g', 7, 'R', 'e', 'l', 'e', 'a', 's', 'e'};
    EXPECT_EQ(Store(file), expected);

    std::vector<uint8_t> otherVersion = expected;
    otherVersion[0] = 7;
    CArchive in(otherVersion, CArchive::load);
    CGlobalIncludeLuaFile back;
    back.Serialize(in);
    EXPECT_EQ(back.Required, 1);
    EXPECT_EQ(back.Filename, "a.lua");
    EXPECT_EQ(back.BuildConfigs, file.BuildConfigs) << "the stored list replaces \"All\"";
}

TEST(GlobalIncludeLuaFile, ListArchiveReplacesTheEntries) {
    CGlobalIncludeLuaFileManager source;
    source.AddDefaultIncludes();
    auto* second = source.GetFiles().AddTail(new CGlobalIncludeLuaFile);
    second->Filename = "%Scripts%\\extra.lua";
    second->Script = "x = 1";
    second->BuildConfigs.clear();
    std::vector<uint8_t> buffer;
    CArchive out(buffer, CArchive::store);
    source.Serialize(out);

    CGlobalIncludeLuaFileManager target;
    target.GetFiles().AddTail(new CGlobalIncludeLuaFile)->Filename = "old.lua";
    CArchive in(buffer, CArchive::load);
    target.Serialize(in);
    EXPECT_EQ(in.Remaining(), 0u);
    ASSERT_EQ(target.GetFiles().GetCount(), 2u);
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(Store(*target.GetFiles()[i]), Store(*source.GetFiles()[i])) << i;
}

TEST(GlobalIncludeLuaFile, ScriptsFolderHasNoFinalSeparator) {
    TempFolder temp;
    SetPlatformRoots(CPlatformRoots::Under(temp.Path().string()));
    CDirectoryManager::DeleteInstance();
    std::string program = GetProgramFolder(0);
    ASSERT_EQ(program.back(), '/') << "the program folder is kept with a final separator";
    program.pop_back();

    CGlobalIncludeLuaFileManager manager;
    EXPECT_EQ(manager.GetScriptsFolder(), program + "/Includes/Scripts");
    EXPECT_EQ(manager.GetScriptsFolder(), program + "/Includes/Scripts");
    std::filesystem::create_directories(program + "/Includes/Scripts");
    EXPECT_EQ(manager.GetScriptsFolder(), program + "/Includes/Scripts");

    CDirectoryManager::DeleteInstance();
    ResetPlatformRoots();
}
