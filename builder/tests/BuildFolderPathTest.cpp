// The build's own folder in a temporary folder others share: whatever names others planted there
// it gets one, and whatever the build and the programs it runs (the packer sets a mode, times and
// an owner by name) change by name lands in it, never outside.
#include "builder/tests/RuntimeFixture.h"

#include "builder/VRK7BuildSettings.h"
#include "platform/UniqueSubfolder.h"
#include "testsupport/FileContents.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What a by-name change of mode, owner or times would alter, of everything under a folder.
using Snapshot = std::map<std::string, std::tuple<mode_t, uid_t, gid_t, long, long>>;

// Every file, link and folder under ROOT but those in SKIPPED; a folder's times change with its
// entries, so only its mode and owner count.
Snapshot Take(const std::string& root, const std::vector<std::string>& skipped) {
    Snapshot taken;
    for (auto at = fs::recursive_directory_iterator(root); at != fs::recursive_directory_iterator(); ++at) {
        const std::string path = at->path().string();
        if (std::find(skipped.begin(), skipped.end(), path) != skipped.end()) {
            at.disable_recursion_pending();
            continue;
        }
        struct stat st {};
        EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
        const auto nanoseconds = [&st](const timespec& time) {
            return S_ISDIR(st.st_mode) ? 0 : time.tv_sec * 1000000000L + time.tv_nsec;
        };
        taken[path] = {st.st_mode, st.st_uid, st.st_gid, nanoseconds(st.st_mtim), nanoseconds(st.st_ctim)};
    }
    return taken;
}

class BuildFolderPath : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        m_t.MakeFolder("tmp");
    }

    // A small project built by the builder's own steps into "Output".
    void FillBuildSettings() {
        FillProject();
        m_config = Doc().m_BuildConfigMgr.FindBuildConfig("Default");
        m_config->OutputFolder = m_t.MakeFolder("Output");
        m_settings.m_pBuildConfig = m_config;
    }

    CBuildConfig* m_config = nullptr;
    CVRK7BuildSettings m_settings;
};

} // namespace

// Another user can plant every numbered name in the shared folder in no time: the build then
// works in a folder of an unguessable name, made and removed as the numbered one is.
TEST_F(BuildFolderPath, NamesPlantedPastEveryNumberNeverStopTheBuild) {
    const std::string temp = m_t / "tmp";
    for (unsigned n = 0; n <= kUniqueSubfolderTries; ++n)
        fs::create_directory(temp + "/_qn_vk_build_" + std::to_string(n));
    FillBuildSettings();
    CRecordingBuilder builder(true, &Doc());
    std::string used;
    builder.m_actions["ValidateProject"] = [&] {
        used = builder.GetTempBuildFolder();
        return 0;
    };
    EXPECT_EQ(builder.Build(&m_settings), 0) << builder.LastLine();
    ASSERT_EQ(used.rfind(temp + "/_qn_vk_build_", 0), 0u) << used;
    EXPECT_EQ(used.size(), temp.size() + 14 + 16) << used;
    EXPECT_FALSE(fs::exists(used)) << "removed as any build folder is";
    EXPECT_TRUE(fs::is_empty(temp + "/_qn_vk_build_0")) << "nothing of the build in a planted folder";
}

// A build folder under a folder of another user is refused naming that folder: she could rename
// the folder and put a link in its place once the build has made its folder there. Only the
// superuser can give a folder to another user.
TEST_F(BuildFolderPath, ABuildUnderAnotherUsersFolderIsRefusedNamingIt) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a folder to another user takes the superuser";
    const std::string hers = m_t.MakeFolder("hers");
    const std::string chosen = m_t.MakeFolder("hers/builds");
    ASSERT_EQ(::chown(hers.c_str(), 65534, 65534), 0);
    FillBuildSettings();
    Doc().m_Preferences.TempFilesFolder = chosen;
    CRecordingBuilder builder(true, &Doc());
    EXPECT_EQ(builder.Build(&m_settings), CSetupBuilderBase::kErrTempFolder);
    EXPECT_TRUE(builder.HasLine("Error 1030: Could not create the temporary build folder in: " + chosen +
                                " (the folder " + hers + " on the way to it belongs to another user)"))
        << builder.LastLine();
    EXPECT_TRUE(fs::is_empty(chosen));
    EXPECT_TRUE(fs::is_empty(m_t / "tmp")) << "never passed over for the system's in silence";
}

// A whole build with the real packer, which sets the packed engine's mode, times and owner by
// its name in the build folder. Links to the author's own files stand at the names the build
// would use in the temporary folder: nothing outside the build folder changes, neither there nor
// in the project's files. Under a temporary folder that others could rearrange nothing is built.
TEST_F(BuildFolderPath, NoChangeByNameLandsOutsideTheBuildFolder) {
    if (!fs::exists(VRK_UPX_PROGRAM))
        GTEST_SKIP() << "UPX is not installed (setup.sh installs it)";
    fs::copy_file(VRK_UPX_PROGRAM, DataFolder() + "/upx.exe");
    const std::string mine = m_t.MakeFolder("mine");
    for (const char* name : {"banner.bmp", "QNDATA.DAT", "QNDATA.ARC", "tempconfig.tmp", "qn_tmp_rtm.tmp"}) {
        m_t.Write("mine/" + std::string(name), "the author's own");
        ASSERT_EQ(::chmod((mine + "/" + name).c_str(), 0600), 0);
    }
    const std::string temp = m_t / "tmp";
    fs::create_directory_symlink(mine, temp + "/_qn_vk_build_0");
    fs::create_symlink(mine + "/qn_tmp_rtm.tmp", temp + "/qn_tmp_rtm.tmp");
    const std::string open = m_t.MakeFolder("open");
    ASSERT_EQ(::chmod(open.c_str(), 0777), 0);
    m_t.MakeFolder("open/builds");

    struct Row {
        const char* why;
        std::string preference;
        int result;
    };
    Doc().DeleteContents();
    auto* file = new CSetupFileData;
    file->FileName = "readme.txt";
    file->FullName = m_t.Write("source/readme.txt", "Read me first.");
    file->Dest = "%AppFolder%";
    Doc().m_ArchiveFiles.AddTail(file);
    const std::string project = SaveProject("p");
    const Row rows[] = {
        {"the system's temporary folder", "", 0},
        {"a folder under one others may rename in", open + "/builds", CSetupBuilderBase::kErrTempFolder},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        Doc().m_Preferences.TempFilesFolder = row.preference;
        Doc().m_Preferences.NoUPX = 0;
        ASSERT_TRUE(Doc().m_Preferences.Save());
        // The setup, its log and the run's own settings in the user's folder are the run's to write.
        const std::vector<std::string> written = {m_t / "p/out", m_t / "p/build.log", m_t / "home"};
        const Snapshot before = Take(m_t.Path(), written);
        std::string said, log;
        EXPECT_EQ(BuildAsCommandLine("p", project, said, log), row.result) << log;
        if (row.result == 0) {
            EXPECT_NE(log.find("Build completed successfully"), std::string::npos) << log;
            EXPECT_NE(log.find("Packed 1 file."), std::string::npos) << "the packer ran: " << log;
        } else {
            EXPECT_NE(log.find("the folder " + open + " on the way to it may be written by other users"),
                      std::string::npos)
                << log;
        }
        const Snapshot after = Take(m_t.Path(), written);
        for (const auto& [path, was] : before) {
            const auto now = after.find(path);
            EXPECT_TRUE(now != after.end() && now->second == was) << path << " changed or went";
        }
        for (const auto& [path, now] : after)
            EXPECT_TRUE(before.count(path)) << path << " is new";
        for (const char* name : {"banner.bmp", "QNDATA.DAT", "QNDATA.ARC", "tempconfig.tmp", "qn_tmp_rtm.tmp"})
            EXPECT_EQ(ReadFileText(mine + "/" + name), "the author's own") << name;
    }
}
