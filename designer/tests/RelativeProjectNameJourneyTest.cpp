// A project started the way people start programs on this machine: by a name relative to the
// folder they work in. The window opens it by its full name, so its folder constant is a full
// path and the recent list finds it from anywhere.
#include "designer/tests/DesignProgramFixture.h"

#include "common/ui/HistoryEdit.h"
#include "platform/AppProfile.h"

#include <QStatusBar>

namespace fs = std::filesystem;

namespace {

// Runs with the working folder set to FOLDER and puts the old one back.
class WorkingFolder {
public:
    explicit WorkingFolder(const fs::path& folder) : m_previous(fs::current_path()) { fs::current_path(folder); }
    ~WorkingFolder() { fs::current_path(m_previous); }

private:
    fs::path m_previous;
};

class RelativeProjectName : public DesignProgramFixture {
public:
    // "work/P.vrk" holding two files of its own "source" folder, which the project names
    // through its folder; then the program is closed.
    void SavedProjectWithItsOwnFiles() {
        StartProgram();
        for (const char* name : {"a.txt", "b.txt"})
            m_t.Write(std::string("work/source/") + name, std::string(1000, name[0]));
        AddFolderFiles(m_t / "work/source");
        Save(m_t / "work/P.vrk");
        m_program.reset();
    }
    // Starts the program with TYPED as its project, as "vrkdesign TYPED" from the current folder.
    void StartWith(const std::string& typed) {
        CBuildSwitches switches;
        switches.projectPath = typed;
        StartProgram(switches);
        Doc().m_Preferences.BuildWithWizard = 0;
        Doc().m_Preferences.BuildConfirm = 0;
        Doc().m_Preferences.OpenFolderAfterBuild = 0;
    }
    std::string BuildFromTheWindow() {
        Frame().Command(CMainFrame::ID_PUBLISH_BUILD)->trigger();
        Settle();
        return Frame().OutputEdit()->GetText();
    }
};

} // namespace

TEST_F(RelativeProjectName, OpensByItsFullNameFromItsOwnFolderAndFromItsParent) {
    SavedProjectWithItsOwnFiles();
    const std::string full = m_t / "work/P.vrk";
    const struct {
        const char* folder;
        const char* typed;
    } starts[] = {
        {"work", "P.vrk"},
        {"work", "./P.vrk"},
        {"", "work/P.vrk"},
        {"work/source", "../P.vrk"},
    };
    for (const auto& start : starts) {
        SCOPED_TRACE(std::string(start.typed) + " from \"" + start.folder + "\"");
        WorkingFolder here(m_t / start.folder);
        StartWith(start.typed);
        EXPECT_EQ(Doc().GetPathName(), full);
        EXPECT_EQ(Doc().ExpandDesignTimePath("#PROJECTFILEDIR#"), m_t / "work");
        EXPECT_EQ(GetProfileString("Recent File List", "File1"), full) << "the recent list keeps the full name";
        if (std::string(start.folder) == "work")
            EXPECT_TRUE(Frame().grab().save(ScreenshotFolder() + "/journey-relative-project-opened.png"));
        m_program.reset();
    }
}

// A project in the recent list opens from any folder, though it was first opened by a name
// relative to another.
TEST_F(RelativeProjectName, TheRecentListOpensItFromAnotherFolder) {
    SavedProjectWithItsOwnFiles();
    {
        WorkingFolder here(m_t / "work");
        StartWith("P.vrk");
        m_program.reset();
    }
    WorkingFolder elsewhere(m_t.MakeFolder("elsewhere"));
    StartProgram();
    Doc().OnNewDocument();
    m_program->App().OnOpenRecentFile(0);
    EXPECT_TRUE(m_prompt->Messages().empty()) << "no \"Failed to find project file\"";
    EXPECT_EQ(Doc().GetPathName(), m_t / "work/P.vrk");
    EXPECT_EQ(GetProfileString("Recent File List", "File1"), m_t / "work/P.vrk") << "the entry stays";
}

// A failed build says so in the status bar; the Output pane says why.
TEST_F(RelativeProjectName, AFailedBuildSaysSoInTheStatusBar) {
    SavedProjectWithItsOwnFiles();
    fs::remove(m_t / "work/source/b.txt");
    StartWith(m_t / "work/P.vrk");
    const std::string output = BuildFromTheWindow();
    EXPECT_EQ(output.find("Build completed successfully"), std::string::npos) << output;
    const std::string message = Frame().statusBar()->currentMessage().toStdString();
    EXPECT_EQ(message.rfind("Build failed with error ", 0), 0u) << message;
}
