/*
 * Runs whole builds of a small project and checks the order of the steps, the log, the result and
 * what is left on disk. A function stored in m_actions under a step's name runs when the build
 * reaches that step; returning 0 lets the build go on, another value ends it and becomes the
 * result. Afterwards the tests read m_steps and m_lines. An empty build folder is gone when a
 * successful Build returns, while one with files in it stays until the builder is destroyed, so
 * some tests hold the builder in a unique_ptr and reset it before looking.
 */
#include "builder/tests/BuilderFixture.h"

#include "builder/BuildConfigSnapshot.h"
#include "builder/VRK7BuildSettings.h"
#include "builder/config/BuildConfig.h"
#include "platform/Archive.h"
#include "platform/OwnedFolder.h"
#include "platform/ByteOrder.h"
#include "platform/HostText.h"
#include "testsupport/FileContents.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// A screen whose archive form cannot be read back: the build copy of a project holding it fails.
class CUnreadableScreen : public CVRKScreenBase {
    VRK_DECLARE_SERIAL(CUnreadableScreen)
public:
    CUnreadableScreen() { m_nType = 100; }
    // Storing works, so a project with this screen can still be written to the stream; only the
    // load into the builder throws, after the base part is read. The text "unreadable screen" is
    // what error 1031 later quotes.
    void Serialize(CArchive& ar) override {
        CVRKScreenBase::Serialize(ar);
        if (ar.IsLoading())
            throw CArchiveException(CArchiveException::badSchema, "unreadable screen");
    }
};
VRK_IMPLEMENT_SERIAL(CUnreadableScreen, 1)

// The steps of a whole build in their order, as the recording builder names them.
const std::vector<std::string> kAllSteps = {
    "ReadUnattendedConstants",
    "LocateBuildConfiguration",
    "ExcludeFilesNotInConfiguration",
    "ExcludeDependencyModules",
    "ValidateProject",
    "ValidateFiles(archive,1)",
    "ValidateFiles(external,0)",
    "OrderFileList(archive)",
    "OrderFileList(external)",
    "ExpandFolderReferences",
    "CalculatePackageSizes",
    "CalculateExternalFileCRCs",
    "ExcludeGlobalScriptFiles",
    "IncludeGlobalScripts",
    "InitializeArchive",
    "CollectPrimerFiles",
    "IncludeActionPlugins",
    "CollectFonts",
    "CollectImages",
    "ProcessLanguages",
    "archive.CompressFiles",
    "ProcessDuringInstallScreens",
    "WriteConfigFile",
    "archive.Open",
    "archive.WriteHeader",
    "BuildSetupExecutable",
    "archive.CommitOutput",
    "archive.DeleteTempFiles",
};

// The stream creates an empty file and closes it at the end of its statement; truncate then sets
// the length without writing data, so a 5 GB setup costs hardly any space where the file system
// supports holes. The added bytes read as zero. A failed ASSERT leaves only this function, not the
// test that called it.
void WriteSparse(const std::string& path, uint64_t size) {
    std::ofstream(path, std::ios::binary);
    ASSERT_EQ(truncate(path.c_str(), off_t(size)), 0) << path;
}

class BuildDriverTest : public BuilderTest {
protected:
    void SetUp() override {
        BuilderTest::SetUp();
        m_t.MakeFolder("tmp");
        FillProject();
        // Looked up after FillProject, so that it is a configuration of the filled project. The
        // settings get the same pointer, and a test that changes m_config changes what Build sees.
        m_config = Doc().m_BuildConfigMgr.FindBuildConfig("Default");
        m_output = m_t.MakeFolder("Output");
        m_config->OutputFolder = m_output;
        m_settings.m_pBuildConfig = m_config;
    }

    // Makes the first step of BUILDER note in USED the temporary folder the build gave it.
    static void NoteTheTempFolder(CRecordingBuilder& builder, std::string& used) {
        // Both references are kept in the action, so the builder and the string must outlive
        // Build. USED stays as it was if the step never runs, and this replaces an action already
        // stored for ValidateProject.
        builder.m_actions["ValidateProject"] = [&] {
            used = builder.GetTempBuildFolder();
            return 0;
        };
    }

    // Makes the setup-writing step create these files in the output folder, each reported
    // as a created setup file.
    void CreateSetupFiles(CRecordingBuilder& builder, std::vector<std::pair<std::string, uint64_t>> files) {
        // The list is captured by value because the parameter is gone when the step runs; builder
        // is a reference and must still exist then.
        builder.m_actions["BuildSetupExecutable"] = [this, &builder, files] {
            for (const auto& [name, size] : files) {
                WriteSparse(m_output + "/" + name, size);
                builder.ReportSegmentCreated(name);
            }
            return 0;
        };
    }

    // The lines from the one starting with START on, up to the first empty line.
    static std::vector<std::string> LinesFrom(const CRecordingBuilder& builder, const std::string& start) {
        std::vector<std::string> out;
        bool on = false;
        for (const auto& line : builder.m_lines) {
            // rfind with position 0 can match only at the start of the line, which makes it a
            // prefix test. Empty lines before START do not end the search, since ON is still false
            // there; without a match the result is empty.
            on = on || line.rfind(start, 0) == 0;
            if (on && line.empty())
                break;
            if (on)
                out.push_back(line);
        }
        return out;
    }

    CBuildConfig* m_config = nullptr;
    std::string m_output;
    CVRK7BuildSettings m_settings;
};

} // namespace

TEST_F(BuildDriverTest, ASuccessfulBuildRunsEveryStepInOrder) {
    const std::string pre = m_t / "pre.txt", post = m_t / "post.txt";
    m_config->PreBuildProg = "/bin/sh";
    // The double quotes keep the script one argument for sh, the single quotes keep the path whole
    // inside it.
    m_config->PreBuildCmdLine = "-c \"echo pre > '" + pre + "'\"";
    m_config->PreBuildWait = 1;
    m_config->PostBuildProg = "/bin/sh";
    // post.txt appears only if pre.txt is already there, so it proves the order of the two
    // programs as well as the run.
    m_config->PostBuildCmdLine = "-c \"test -e '" + pre + "' && echo post > '" + post + "'\"";
    m_config->PostBuildWait = 1;
    CRecordingBuilder builder(true, &Doc());
    // A build that did not wait for the pre-build program could get here before the file exists,
    // and the 99 would then end it.
    builder.m_actions["ValidateProject"] = [&] { return fs::exists(pre) ? 0 : 99; };
    CreateSetupFiles(builder, {{"setup.exe", 100}});

    EXPECT_EQ(builder.Build(&m_settings), 0);
    EXPECT_EQ(builder.m_steps, kAllSteps);
    EXPECT_TRUE(fs::exists(post));
    // The progress range counts the archive files twice.
    EXPECT_EQ(builder.m_progressRange, 4);
    EXPECT_EQ(builder.m_lines.front(), "Build started");
    EXPECT_EQ(builder.LastLine(), "Build completed successfully - 0 errors, 0 warnings");
    const auto preLine = std::find(builder.m_lines.begin(), builder.m_lines.end(), "Running pre-build program: /bin/sh");
    const auto postLine =
        std::find(builder.m_lines.begin(), builder.m_lines.end(), "Running post-build program: /bin/sh");
    const auto summary = std::find(builder.m_lines.begin(), builder.m_lines.end(), "\r\nBuild summary:");
    EXPECT_LT(preLine, postLine);
    EXPECT_LT(postLine, summary);
    // A missing pre or post line would be end() and fail the comparisons above, but a missing
    // summary would pass them as the greatest position, so it needs its own check.
    EXPECT_NE(summary, builder.m_lines.end());
    // The build copy is emptied at the end.
    EXPECT_TRUE(builder.m_ArchiveFiles.IsEmpty());
}

TEST_F(BuildDriverTest, TheFirstFailingStepEndsTheBuild) {
    const std::string post = m_t / "post.txt";
    m_config->PostBuildProg = "/bin/sh";
    m_config->PostBuildCmdLine = "-c \"echo post > '" + post + "'\"";
    m_config->PostBuildWait = 1;
    for (const char* failing : {"ReadUnattendedConstants", "ValidateFiles(external,0)", "CollectFonts",
                                "archive.CompressFiles", "archive.WriteHeader", "BuildSetupExecutable"}) {
        CRecordingBuilder builder(true, &Doc());
        CreateSetupFiles(builder, {{"setup.exe", 10}});
        // Stored after CreateSetupFiles, so in the BuildSetupExecutable round this action replaces
        // the one that creates files.
        builder.m_actions[failing] = [&builder] {
            builder.ReportError("Duplicate file name", 2051);
            return 2051;
        };
        EXPECT_EQ(builder.Build(&m_settings), 2051) << failing;
        const auto at = std::find(kAllSteps.begin(), kAllSteps.end(), failing);
        // The steps up to and including the failing one: CollectFonts stands at index 17, so 18
        // steps are expected, then the clean-up as the 19th. archive.CommitOutput must not appear.
        std::vector<std::string> expected(kAllSteps.begin(), at + 1);
        expected.push_back("archive.DeleteTempFiles");
        EXPECT_EQ(builder.m_steps, expected) << failing;
        EXPECT_FALSE(builder.HasLineStarting("\r\nBuild summary")) << failing;
        EXPECT_FALSE(builder.HasLineStarting("Running post-build")) << failing;
        // The step reported its own error; the count of 1 shows that the driver adds none for a
        // failed result.
        EXPECT_EQ(builder.LastLine(), "Build failed - 1 errors, 0 warnings") << failing;
        EXPECT_FALSE(fs::exists(post)) << failing;
    }
}

// Memory the system refuses a step, or a thread it cannot start for one, ends the build as a
// failed step does: error 1032 says what the build was doing and why, the steps after it do
// not run, the temporary files and folder go and the result line is written.
TEST_F(BuildDriverTest, MemoryOrAThreadRefusedEndsTheBuildAsAFailedStep) {
    struct Case {
        const char* step;
        std::function<void()> refuse;
        std::string error;
    };
    // The text names the work being done, not the step, and ends with the reason: a fixed phrase
    // for memory, the system's own message for the thread.
    const Case cases[] = {
        {"ValidateProject", [] { throw std::bad_alloc(); },
         "Error 1032: Out of memory while checking the project (the system refused the memory asked for)"},
        {"archive.CompressFiles",
         [] { throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again)); },
         "Error 1032: Could not start a thread while compressing the project's files (Resource temporarily "
         "unavailable)"},
        {"archive.WriteHeader", [] { throw std::bad_alloc(); },
         "Error 1032: Out of memory while writing the head of the setup (the system refused the memory asked for)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        auto builder = std::make_unique<CRecordingBuilder>(true, &Doc());
        builder->m_actions[c.step] = [&c] {
            c.refuse();
            return 0;
        };
        EXPECT_EQ(builder->Build(&m_settings), CSetupBuilderBase::kErrNoResources);
        const auto at = std::find(kAllSteps.begin(), kAllSteps.end(), c.step);
        std::vector<std::string> expected(kAllSteps.begin(), at + 1);
        expected.push_back("archive.DeleteTempFiles");
        EXPECT_EQ(builder->m_steps, expected);
        EXPECT_TRUE(builder->HasLine(c.error)) << ::testing::PrintToString(builder->m_lines);
        // Here the step reported nothing, so the one error is the driver's own.
        EXPECT_EQ(builder->LastLine(), "Build failed - 1 errors, 0 warnings");
        const std::string folder = builder->GetTempBuildFolder();
        builder.reset();
        EXPECT_FALSE(fs::exists(folder));
    }
}

TEST_F(BuildDriverTest, WithoutAConfigurationTheBuildStopsBeforeCompression) {
    // The null pointer is noticed only between ProcessLanguages and archive.CompressFiles. Its
    // code 1010 is both the reported error and the result of Build.
    m_settings.m_pBuildConfig = nullptr;
    CRecordingBuilder builder(true, &Doc());
    EXPECT_EQ(builder.Build(&m_settings), 1010);
    EXPECT_TRUE(builder.Ran("ProcessLanguages"));
    EXPECT_FALSE(builder.Ran("archive.CompressFiles"));
    EXPECT_TRUE(builder.HasLine("Error 1010: Error invalide internal pointer"));
    EXPECT_EQ(builder.LastLine(), "Build failed - 1 errors, 0 warnings");
}

// The build makes its folder in one step that fails when anything stands at the name, so there
// is no moment between a look and the making at which another user's folder could be planted
// and taken: a folder, a file, a link to a folder and a link to nothing at the first numbers are
// passed over and left as they are. Only its user may enter the folder; it goes with the
// builder.
TEST_F(BuildDriverTest, TheBuildWorksInTheFirstFolderItMakesItselfAndRemovesIt) {
    const std::string temp = m_t / "tmp";
    const std::string planted = m_t.MakeFolder("tmp/_qn_vk_build_0");
    m_t.Write("tmp/_qn_vk_build_1", "a file takes the number too");
    const std::string elsewhere = m_t.MakeFolder("elsewhere");
    fs::create_directory_symlink(elsewhere, temp + "/_qn_vk_build_2");
    // A link to nothing looks free to a check that follows links, yet mkdir fails on it because
    // the name is taken. With numbers 0 to 3 occupied, the build must end up at 4.
    fs::create_directory_symlink(m_t / "nowhere", temp + "/_qn_vk_build_3");
    auto builder = std::make_unique<CRecordingBuilder>(true, &Doc());
    std::string used;
    mode_t mode = 0;
    builder->m_actions["CollectImages"] = [&] {
        used = builder->GetTempBuildFolder();
        struct stat st {};
        stat(used.c_str(), &st);
        // The mask drops the file type and keeps the permission, sticky and set-id bits, so the
        // 0700 expected below rules out those extras too.
        mode = st.st_mode & 07777;
        // What a step leaves in the folder goes with the builder.
        std::ofstream(used + "/converted.bmp") << "BM";
        return 0;
    };
    EXPECT_EQ(builder->Build(&m_settings), 0);
    EXPECT_EQ(used, temp + "/_qn_vk_build_4");
    EXPECT_EQ(mode, mode_t(0700));
    EXPECT_FALSE(fs::exists(used + "/QNDATA.ARC"));
    // Build has returned, but the file the step left keeps the folder in place until the builder
    // goes.
    EXPECT_TRUE(fs::exists(used + "/converted.bmp"));
    builder.reset();
    EXPECT_FALSE(fs::exists(used));
    EXPECT_TRUE(fs::is_empty(planted));
    EXPECT_TRUE(fs::is_empty(elsewhere));
    EXPECT_FALSE(fs::exists(m_t / "nowhere"));
    EXPECT_TRUE(fs::is_regular_file(temp + "/_qn_vk_build_1"));
}

// The folder of a build that was killed outright carries its owner file with nobody holding
// it: the next build removes it and takes its number. A folder whose owner lives, one without an owner file, a link
// to a killed build's folder and, when the tests run as the superuser, another user's killed
// build are left alone.
TEST_F(BuildDriverTest, TheFolderOfAKilledBuildIsRemovedByTheNext) {
    const std::string temp = m_t / "tmp";
    const std::string owner = std::string("/") + COwnedFolder::kOwnerFileName;
    const std::string killed = m_t.MakeFolder("tmp/_qn_vk_build_0");
    m_t.Write("tmp/_qn_vk_build_0/QNDATA.ARC", "half");
    m_t.Write("tmp/_qn_vk_build_0" + owner, "4242\n");
    const std::string running = m_t.MakeFolder("tmp/_qn_vk_build_1");
    // Lives to the end of the test, so its claim on folder 1 holds through the whole build.
    COwnedFolder other;
    ASSERT_TRUE(other.Claim(running));
    const std::string foreign = m_t.MakeFolder("tmp/_qn_vk_build_2");
    const std::string linkedKilled = m_t.MakeFolder("elsewhere/killed");
    m_t.Write("elsewhere/killed/QNDATA.ARC", "half");
    m_t.Write("elsewhere/killed" + owner, "4243\n");
    fs::create_directory_symlink(linkedKilled, temp + "/_qn_vk_build_3");
    const std::string otherUsers = m_t.MakeFolder("tmp/_qn_vk_build_4");
    m_t.Write("tmp/_qn_vk_build_4" + owner, "4244\n");
    // Giving a folder away normally needs superuser rights. If it fails, folder 4 still belongs to
    // the test's user and counts as a killed build of its own, so the last check expects it to go;
    // otherwise it must stay.
    const bool gaveAway = chown(otherUsers.c_str(), 1, 1) == 0;

    CRecordingBuilder builder(true, &Doc());
    std::string used;
    NoteTheTempFolder(builder, used);
    EXPECT_EQ(builder.Build(&m_settings), 0);
    // The build takes number 0, yet folder 4 may have to go as well, so the search for killed
    // builds cannot stop at the first number it can use.
    EXPECT_EQ(used, killed);
    EXPECT_FALSE(fs::exists(killed + "/QNDATA.ARC"));
    EXPECT_FALSE(fs::exists(used)) << "this build's own folder is gone too";
    EXPECT_TRUE(fs::exists(running));
    EXPECT_TRUE(fs::exists(foreign));
    EXPECT_TRUE(fs::is_symlink(temp + "/_qn_vk_build_3"));
    EXPECT_TRUE(fs::exists(linkedKilled + "/QNDATA.ARC"));
    EXPECT_EQ(fs::exists(otherUsers), gaveAway) << "another user's folder stays; one's own killed build goes";
}

TEST_F(BuildDriverTest, TheBuildFolderPreferenceIsUsedOnlyWhenItIsAFolder) {
    const std::string file = m_t.Write("not-a-folder.txt", "x");
    struct Row {
        std::string preference;
        std::string expectedParent;
        const char* why;
    };
    // An unusable choice falls back to the system's folder and the build succeeds, unlike a folder
    // others could rearrange, which is refused. In the first row both missing levels, builds and
    // nested, are made.
    const Row rows[] = {
        {m_t / "builds/nested", m_t / "builds/nested", "a missing folder is created"},
        {file + "/below", m_t / "tmp", "a folder below a regular file cannot be made"},
        {file, m_t / "tmp", "a regular file is no folder"},
        {"", m_t / "tmp", "no preference: the system's temporary folder"},
    };
    for (const Row& row : rows) {
        Doc().m_Preferences.TempFilesFolder = row.preference;
        CRecordingBuilder builder(true, &Doc());
        std::string used;
        NoteTheTempFolder(builder, used);
        EXPECT_EQ(builder.Build(&m_settings), 0) << row.why;
        // Each round gets number 0 because the folder of the round before is gone.
        EXPECT_EQ(used, row.expectedParent + "/_qn_vk_build_0") << row.why;
        EXPECT_FALSE(fs::exists(used)) << row.why;
    }
}

// What the steps leave in the build folder, in subfolders too, goes with the builder; the
// temporary files folder is program text, so one named with letters above 127 serves as well.
TEST_F(BuildDriverTest, TheBuilderTakesTheBuildFolderWithWhatTheStepsLeftInIt) {
    // \351 is octal for the byte E9. Written as \xE9 it would swallow the e after it, since a hex
    // escape runs on as long as hex digits follow.
    for (const std::string parent : {"tmp", "Donn\351es \xFC \xDF \x80"}) {
        SCOPED_TRACE(parent);
        const std::string host = TextToUtf8(parent);
        m_t.MakeFolder(host);
        // The preference takes the program's single-byte text, while the folder on disk has the
        // UTF-8 name in HOST; the file calls here use the converted form.
        Doc().m_Preferences.TempFilesFolder = m_t / parent;
        auto builder = std::make_unique<CRecordingBuilder>(true, &Doc());
        std::string used;
        builder->m_actions["CollectImages"] = [&] {
            used = builder->GetTempBuildFolder();
            const std::string hostUsed = TextToUtf8(used);
            std::ofstream(hostUsed + "/QNDATA.DAT") << "data";
            fs::create_directory(hostUsed + "/images");
            std::ofstream(hostUsed + "/images/logo.bmp") << "BM";
            return int(CSetupBuilderBase::kErrCancelled);
        };
        // Ended by the step, the build leaves the folder to the builder.
        EXPECT_EQ(builder->Build(&m_settings), CSetupBuilderBase::kErrCancelled);
        EXPECT_EQ(used, m_t / (parent + "/_qn_vk_build_0"));
        EXPECT_TRUE(fs::exists(m_t / (host + "/_qn_vk_build_0/images/logo.bmp")));
        builder.reset();
        EXPECT_FALSE(fs::exists(m_t / (host + "/_qn_vk_build_0")));
        EXPECT_TRUE(fs::exists(m_t / host));
    }
}

// A temporary folder that another user could rearrange under the build (rename its folder and
// put a link of hers in its place) is refused by name, with the reason, whether it is the
// system's (TMPDIR) or the one chosen in the preferences; nothing is built or made there. A
// chosen folder is never passed over for the system's in silence. The sticky folder all share
// is fine.
TEST_F(BuildDriverTest, ATemporaryFolderOthersCouldRearrangeIsRefusedByName) {
    const std::string open = "other users may write to it and it has no sticky bit";
    struct Row {
        const char* why;
        std::string preference;
        std::string shared;
        mode_t mode;
        const char* fault;
    };
    // 0777 lets every user rename entries; the sticky bit in 01777 limits that to the owner of the
    // entry, the folder's owner and the superuser. An empty fault marks a row whose build must
    // succeed.
    const Row rows[] = {
        {"the system's", "", m_t / "tmp", 0777, open.c_str()},
        {"the chosen one", m_t / "chosen", m_t / "chosen", 0777, open.c_str()},
        {"the chosen one, sticky", m_t / "sticky", m_t / "sticky", 01777, ""},
        {"the system's, sticky", "", m_t / "tmp", 01777, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        fs::create_directories(row.shared);
        // chmod sets the mode exactly, whereas the mode of a newly created folder is cut down by
        // the umask.
        ASSERT_EQ(chmod(row.shared.c_str(), row.mode), 0);
        Doc().m_Preferences.TempFilesFolder = row.preference;
        CRecordingBuilder builder(true, &Doc());
        std::string used;
        NoteTheTempFolder(builder, used);
        const int result = builder.Build(&m_settings);
        if (*row.fault) {
            EXPECT_EQ(result, CSetupBuilderBase::kErrTempFolder);
            EXPECT_TRUE(builder.HasLine("Error 1030: Could not create the temporary build folder in: " + row.shared +
                                        " (" + row.fault + ")"))
                << builder.LastLine();
            EXPECT_EQ(used, "") << "no step ran";
            EXPECT_TRUE(fs::is_empty(row.shared)) << "nothing made there";
            EXPECT_TRUE(fs::is_empty(m_t / "tmp") || row.preference.empty()) << "nor in the system's instead";
        } else {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(used, row.shared + "/_qn_vk_build_0");
        }
        // tmp serves the later rows too, so the open mode of the first row must not stay on it.
        ASSERT_EQ(chmod(row.shared.c_str(), 0755), 0);
    }
}

TEST_F(BuildDriverTest, TheLogHeadNamesTheProjectFile) {
    {
        CRecordingBuilder builder(true, &Doc());
        builder.Build(&m_settings);
        ASSERT_GE(builder.m_lines.size(), 4u);
        EXPECT_EQ(builder.m_lines[2], "Project file: Unsaved Document");
        EXPECT_EQ(builder.m_lines[3], "");
        // "14-Dec-26  03:04:05 AM": English month, two blanks, 12-hour clock.
        const std::string& stamp = builder.m_lines[1];
        // 9 characters of date, 2 blanks, 8 of time and 3 for " AM" make 22. A shorter stamp must
        // end the test here, as substr(9, 2) throws when the text has fewer than 9.
        ASSERT_EQ(stamp.size(), 22u) << stamp;
        EXPECT_EQ(stamp.substr(9, 2), "  ");
        EXPECT_TRUE(stamp.ends_with(" AM") || stamp.ends_with(" PM")) << stamp;
    }
    Doc().SetPathName(m_t / "My Setup.vrk");
    CRecordingBuilder builder(true, &Doc());
    builder.Build(&m_settings);
    EXPECT_EQ(builder.m_lines[2], "Project file: " + (m_t / "My Setup.vrk"));
}

TEST_F(BuildDriverTest, ACancelDuringTheBuildCopyGivesOneErrorAndNoSummary) {
    // The polls: after the head (1), after the themes (2), before the store (3), after the
    // store (4), after the load (5).
    for (int poll : {1, 3, 4, 5}) {
        CRecordingBuilder builder(true, &Doc());
        // The cancel shows up at the poll with this number. All four lie before the first step,
        // which is why only the clean-up is recorded.
        builder.m_cancelAfterPolls = poll;
        EXPECT_EQ(builder.Build(&m_settings), 1000) << poll;
        EXPECT_EQ(std::count(builder.m_lines.begin(), builder.m_lines.end(), "Error 1000: Build cancelled by user"),
                  1)
            << poll;
        EXPECT_EQ(builder.m_steps, std::vector<std::string>{"archive.DeleteTempFiles"}) << poll;
        EXPECT_FALSE(builder.HasLineStarting("\r\nBuild summary")) << poll;
        EXPECT_FALSE(builder.HasLineStarting("Total build time")) << poll;
        EXPECT_EQ(builder.LastLine(), "Build failed - 1 errors, 0 warnings") << poll;
        EXPECT_EQ(builder.m_pumps, poll);
    }
}

TEST_F(BuildDriverTest, AProjectThatCannotBeCopiedEndsInAReportedError) {
    auto* screen = new CUnreadableScreen;
    screen->SetName("Broken");
    // The project stores without trouble and fails on loading, while the copy is made, so only the
    // clean-up is recorded.
    Doc().m_BeforeInstallingScreens.AddTail(screen);
    CRecordingBuilder builder(true, &Doc());
    EXPECT_EQ(builder.Build(&m_settings), CSetupBuilderBase::kErrBuildCopy);
    EXPECT_TRUE(builder.HasLine("Error 1031: Could not make the build copy of the project: unreadable screen"));
    EXPECT_EQ(builder.m_steps, std::vector<std::string>{"archive.DeleteTempFiles"});
    EXPECT_EQ(builder.LastLine(), "Build failed - 1 errors, 0 warnings");
}

TEST_F(BuildDriverTest, TheSummaryGivesTrueSizesOfEveryCreatedFile) {
    Doc().m_SessionVarMgr.SetVariable("%OutDir%", m_output, 10);
    // The summary must show the folder with the variable replaced and the closing slash gone,
    // which is just m_output.
    m_config->OutputFolder = "%OutDir%/";
    CRecordingBuilder builder(true, &Doc());
    // The sizes sit at the limits: 1023 is still given in bytes, 1024 is 1 KB, 1048576 is 1.00 MB.
    // 5 << 30 is 5368709120, too large for 32 bits, and divided by 1048576 gives 5120.00 MB.
    // 2147483648 is exactly 2 GB and passes; one byte more brings the warning.
    CreateSetupFiles(builder, {{"setup.exe", 1023},
                               {"setup.1", 1024},
                               {"setup.2", 1048576},
                               {"setup.3", 5ull << 30},
                               {"setup.4", 2147483648ull},
                               {"setup.5", 2147483649ull}});
    EXPECT_EQ(builder.Build(&m_settings), 0);
    const std::string warning =
        "Warning 7300: Your setup is over 2GB in size. For maximum compatibility  it is highly recommended that you "
        "split your executable up into 2GB segments.";
    const std::vector<std::string> expected = {
        "\r\nBuild summary:",
        "Output folder: " + m_output,
        "Setup files created:",
        "> setup.exe  - 1023 bytes",
        "> setup.1 - 1 KB (1024 bytes)",
        "> setup.2 - 1.00 MB (1048576 bytes)",
        "> setup.3 - 5120.00 MB (5368709120 bytes)",
        warning,
        "> setup.4 - 2048.00 MB (2147483648 bytes)",
        "> setup.5 - 2048.00 MB (2147483649 bytes)",
        warning,
        "Total build time: 00:00:00",
    };
    auto summary = LinesFrom(builder, "\r\nBuild summary:");
    // The build takes well under a second or two; only the form of the time is fixed.
    ASSERT_EQ(summary.size(), expected.size());
    // The prefix leaves only the last digit open, so up to nine seconds pass. The line is then
    // replaced by the expected one to let the whole list be compared at once.
    EXPECT_TRUE(summary.back().rfind("Total build time: 00:00:0", 0) == 0) << summary.back();
    summary.back() = expected.back();
    EXPECT_EQ(summary, expected);
    EXPECT_EQ(builder.LastLine(), "Build completed successfully - 0 errors, 2 warnings");
}

TEST_F(BuildDriverTest, ASegmentedSetupGetsNoSizeWarning) {
    // The same 5 GB without segments would bring warning 7300, as in the summary test.
    m_config->SegmentSizeMode = CBuildConfig::SEGMENTS_DVD;
    CRecordingBuilder builder(true, &Doc());
    CreateSetupFiles(builder, {{"setup.exe", 5ull << 30}});
    EXPECT_EQ(builder.Build(&m_settings), 0);
    EXPECT_EQ(builder.GetWarningCount(), 0);
}

TEST_F(BuildDriverTest, SigningWritesTheSetupSizeFirst) {
    m_config->CodeSigning.CodeSignSetups = 1;
    CRecordingBuilder builder(true, &Doc());
    CreateSetupFiles(builder, {{"setup.exe", 100}});
    std::vector<uint8_t> atSigning;
    // Read inside the signing step, because a look after Build could not tell whether the size was
    // written before or after signing.
    builder.m_actions["archive.SignFile"] = [&] {
        atSigning = ReadFileBytes(m_output + "/setup.exe");
        return 0;
    };
    EXPECT_EQ(builder.Build(&m_settings), 0);
    ASSERT_EQ(atSigning.size(), 100u);
    // The size is a 64-bit little-endian number in bytes 8 to 15. The created file holds zeros, so
    // the 100 can only come from the build; the length is still 100, so the number is written over
    // existing bytes and not inserted.
    EXPECT_EQ(ReadLE<uint64_t>(atSigning.data() + 8), 100u);
    const auto signLine = std::find(builder.m_lines.begin(), builder.m_lines.end(), "Code signing setup...");
    EXPECT_NE(signLine, builder.m_lines.end());
    const auto signStep = std::find(builder.m_steps.begin(), builder.m_steps.end(), "archive.SignFile");
    ASSERT_NE(signStep, builder.m_steps.end());
    EXPECT_EQ(*(signStep + 1), "archive.CommitOutput");
}

TEST_F(BuildDriverTest, AnOutputFileGoneBeforeSigningIsTriedThreeTimes) {
    m_config->CodeSigning.CodeSignSetups = 1;
    CRecordingBuilder builder(true, &Doc());
    EXPECT_EQ(builder.Build(&m_settings), 3023);
    std::vector<std::string> reports;
    for (const auto& line : builder.m_lines)
        if (line.rfind("Warning", 0) == 0 || line.rfind("Error", 0) == 0)
            reports.push_back(line);
    // Each of the three attempts gives a warning; only after the third does the error follow, and
    // its code is the result of Build. Hence 1 error and 3 warnings in the last line.
    EXPECT_EQ(reports,
              (std::vector<std::string>{
                  "Warning 7005: Failed writing setup size to archive prior to code signing (2) attempt 1 retrying.",
                  "Warning 7005: Failed writing setup size to archive prior to code signing (2) attempt 2 retrying.",
                  "Warning 7005: Failed writing setup size to archive prior to code signing (2) attempt 3 retrying.",
                  "Error 3023: Failed writing setup size to archive prior to code signing (2).",
              }));
    EXPECT_FALSE(builder.Ran("archive.SignFile"));
    EXPECT_FALSE(builder.HasLine("Code signing setup..."));
    EXPECT_EQ(builder.LastLine(), "Build failed - 1 errors, 3 warnings");
}

TEST_F(BuildDriverTest, TheConfigurationIsRestoredAfterABuildThatChangedIt) {
    m_config->OutputFolder = "#OUTDIR#\\Release";
    m_config->SetConstantValue("#OUTDIR#", m_output);
    std::vector<uint8_t> before;
    {
        CArchive ar(before, CArchive::store);
        m_config->Serialize(ar);
    }
    CRecordingBuilder builder(true, &Doc());
    // Plays the part of a constants file that changes the configuration during the build: one
    // field is overwritten and one constant added.
    builder.m_actions["LocateBuildConfiguration"] = [&] {
        m_config->OutputFolder = m_output;
        m_config->SetConstantValue("#FROMFILE#", "set by a constants file");
        return 0;
    };
    {
        CBuildConfigSnapshot snapshot(*m_config);
        EXPECT_EQ(builder.Build(&m_settings), 0);
        // Build itself leaves the changes in place. The end of the snapshot undoes them in the
        // same object, which m_config still points to below.
        EXPECT_EQ(m_config->OutputFolder, m_output);
    }
    std::vector<uint8_t> after;
    CArchive ar(after, CArchive::store);
    m_config->Serialize(ar);
    EXPECT_EQ(after, before);
}

TEST_F(BuildDriverTest, TheUninstallDataCarriesWhetherTheSetupRunsWithoutElevation) {
    for (int level : {0, 2}) {
        Doc().m_ProjectData.UserPrivilegeLevel = level;
        CRecordingBuilder builder(true, &Doc());
        // Filled during a step because Build empties its project copy at the end; -1 would mean
        // the step never ran.
        int seen = -1;
        builder.m_actions["ValidateProject"] = [&] {
            seen = builder.m_UninstallData.ArchiveOnlyValue;
            return 0;
        };
        builder.Build(&m_settings);
        EXPECT_EQ(seen, level == 0 ? 1 : 0);
    }
}

TEST_F(BuildDriverTest, ABuildProgramThatCannotStartDoesNotFailTheBuild) {
    // The folder named missing is not there, so neither program can start. The announcing lines
    // are still written, and neither failure counts as an error or a warning.
    m_config->PreBuildProg = m_t / "missing/pre.exe";
    m_config->PostBuildProg = m_t / "missing/post.exe";
    m_config->PostBuildWait = 1;
    CRecordingBuilder builder(true, &Doc());
    EXPECT_EQ(builder.Build(&m_settings), 0);
    EXPECT_TRUE(builder.HasLine("Running pre-build program: " + (m_t / "missing/pre.exe")));
    EXPECT_TRUE(builder.HasLine("Running post-build program: " + (m_t / "missing/post.exe")));
    EXPECT_EQ(builder.LastLine(), "Build completed successfully - 0 errors, 0 warnings");
}
