// Auto-save through the program's own set-up: a project opened by its name on the command line
// is autosaved as one opened from the window is, and the Autosave folder is used only as a folder
// of the user's own: another user's link or folder at its name is refused by name, and nothing is
// written or removed through it.
#include "designer/tests/DesignProgramFixture.h"

#include "testsupport/FileContents.h"

#include <QElapsedTimer>
#include <QTimer>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

class AutoSaveJourney : public DesignProgramFixture {
public:
    // A project of one file saved as PATH by the program, which is then closed.
    void MakeProject(const std::string& path) {
        StartProgram();
        m_t.Write("files/readme.txt", "readme");
        AddFolderFiles(m_t / "files");
        fs::create_directories(fs::path(path).parent_path());
        Save(path);
        m_prompt.reset();
        m_program.reset();
    }
    // "vrkdesign PATH".
    void OpenByCommandLine(const std::string& path) {
        CBuildSwitches switches;
        switches.projectPath = path;
        StartProgram(switches);
        ASSERT_EQ(Doc().GetPathName(), path);
    }
    // Runs the window's events until DONE holds or a few seconds passed.
    static bool RunUntil(const std::function<bool()>& done) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < 10000) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }
};

} // namespace

// "vrkdesign p.vrk": opening the project set the auto-save timer to the preference's interval,
// and when it runs out (made short here) the copy is in the project's Autosave folder.
TEST_F(AutoSaveJourney, AProjectNamedOnTheCommandLineIsAutosaved) {
    const std::string project = m_t / "work/p.vrk";
    ASSERT_NO_FATAL_FAILURE(MakeProject(project));
    ASSERT_NO_FATAL_FAILURE(OpenByCommandLine(project));
    ASSERT_TRUE(Doc().m_Preferences.AutoSaveEnabled);
    auto* timer = Frame().findChild<QTimer*>("autoSaveTimer");
    ASSERT_NE(timer, nullptr) << "opening the project set the auto-save timer";
    ASSERT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), Doc().m_Preferences.AutoSaveInterval * 60000);

    timer->setInterval(20);
    ASSERT_TRUE(RunUntil([&] { return fs::exists(m_t / "work/Autosave") && !FolderNames(m_t / "work/Autosave").empty(); }))
        << "a copy is made";
    timer->stop();
    const std::vector<std::string> copies = FolderNames(m_t / "work/Autosave");
    EXPECT_EQ(copies.front().rfind("autosave_", 0), 0u) << copies.front();
    EXPECT_EQ(ReadFileText(m_t / ("work/Autosave/" + copies.front())), ReadFileText(project));
    EXPECT_TRUE(m_prompt->Messages().empty());
}

// In a team's folder another member put, at the project's "Autosave", a link to the author's
// other project's Autosave folder (twelve copies), or a folder of her own. The autosave refuses,
// naming the folder, and writes and removes nothing there.
TEST_F(AutoSaveJourney, AnAutosaveFolderThatIsALinkOrAnotherUsersIsRefusedByName) {
    const std::string project = m_t / "team/p.vrk";
    ASSERT_NO_FATAL_FAILURE(MakeProject(project));
    std::vector<std::string> others;
    for (int i = 1; i <= 12; ++i) {
        const std::string name = "autosave_2026-01-" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "_10-00-00.vrk";
        m_t.Write("author/other/Autosave/" + name, "the other project's copy");
        others.push_back(name);
    }
    const std::string autosave = m_t / "team/Autosave";
    const bool root = geteuid() == 0;
    const struct {
        const char* what;
        std::function<void()> plant;
        const char* why;
    } rows[] = {
        {"a link to the author's other Autosave folder",
         [&] {
             fs::create_symlink(m_t / "author/other/Autosave", autosave);
             if (root) {
                 ASSERT_EQ(lchown(autosave.c_str(), 65534, 65534), 0);
             }
         },
         " is a link or a file, not a folder of this user's own"},
        {"a folder of another user's",
         [&] {
             fs::create_directory(autosave);
             m_t.Write("team/Autosave/autosave_2026-01-01_10-00-00.vrk", "hers");
             if (root) {
                 ASSERT_EQ(chown((autosave + "/autosave_2026-01-01_10-00-00.vrk").c_str(), 65534, 65534), 0);
                 ASSERT_EQ(chown(autosave.c_str(), 65534, 65534), 0);
             }
         },
         " belongs to another user"},
    };
    ASSERT_NO_FATAL_FAILURE(OpenByCommandLine(project));
    Doc().m_Preferences.AutoSavePurgeLevel = 10;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        if (!root && std::string(row.why) == " belongs to another user")
            continue; // only the superuser can give a folder to another user
        fs::remove_all(autosave);
        ASSERT_NO_FATAL_FAILURE(row.plant());
        const std::vector<std::string> before = FolderNames(autosave);
        const size_t asked = m_prompt->Messages().size();
        EXPECT_FALSE(Doc().AutoSave());
        ASSERT_EQ(m_prompt->Messages().size(), asked + 1);
        EXPECT_EQ(m_prompt->Messages().back().text, "The project was not autosaved: " + autosave + row.why +
                                                    ". Nothing was written or removed there.");
        EXPECT_EQ(FolderNames(autosave), before) << "nothing written or removed through it";
        EXPECT_EQ(FolderNames(m_t / "author/other/Autosave"), others);
    }
}
