#include "cmake/TestPaths.h"
#include "common/QNTextFile.h"
#include "model/document/DesignDoc.h"
#include "platform/AppProfile.h"
#include "platform/RecentFileList.h"
#include "shell/ui/DesignApp.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/StartupDialog.h"
#include "testsupport/FileContents.h"
#include "testsupport/InstalledService.h"
#include "testsupport/NameForms.h"
#include "testsupport/TestRoots.h"
#include "testsupport/WorkingFolder.h"

#include <QAction>
#include <filesystem>
#include <functional>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

class DesignAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy(std::string(VRK_SOURCE_DIR) + "/data", m_t.MakeFolder("bin"), fs::copy_options::recursive);
        ASSERT_TRUE(m_app.InitInstance());
        m_app.Frame().m_runStartupDialog = [](CStartupDialog&) { return int(IDCANCEL); };
    }
    // A project saved by this program, then given another name.
    std::string SavedProject(const std::string& name) {
        const std::string path = m_t / "saved.vrk";
        EXPECT_TRUE(m_app.Doc().OnSaveDocument(path));
        fs::rename(path, m_t / name);
        return m_t / name;
    }

    CTestRoots m_t;
    CTestPrompt m_prompt;
    CDesignApp m_app{CBuildSwitches()};
};

} // namespace

TEST_F(DesignAppTest, AnOldProjectIsConvertedIntoANewFileAndOpened) {
    const std::string old = SavedProject("old.vk7");
    std::string text = ReadFileText(old);
    const size_t declarationEnd = text.find("?>");
    ASSERT_NE(declarationEnd, std::string::npos);
    text.erase(0, declarationEnd + 2); // an old project may lack the declaration
    std::ofstream(old, std::ios::binary | std::ios::trunc) << text;
    const std::string converted = m_t / "converted.vrk";
    std::string proposed;
    m_app.m_chooseConvertedPath = [&](const std::string& path) {
        proposed = path;
        return converted;
    };

    m_prompt.QueueAnswer(IDCANCEL);
    EXPECT_FALSE(m_app.OpenDocumentFile(old));
    EXPECT_FALSE(fs::exists(converted));

    m_prompt.QueueAnswer(IDOK);
    ASSERT_TRUE(m_app.OpenDocumentFile(old));
    EXPECT_EQ(proposed, m_t / "old.vrk");
    EXPECT_EQ(m_app.Doc().GetPathName(), converted);
    EXPECT_EQ(ReadFileText(converted).rfind("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>", 0), 0u);
    EXPECT_EQ(ReadFileText(old), text);
    EXPECT_EQ(GetProfileString("Recent File List", "File1"), converted);
    ASSERT_GE(m_prompt.Messages().size(), 2u);
    EXPECT_EQ(m_prompt.Messages()[0].caption, "Notice");
    EXPECT_NE(m_prompt.Messages()[0].text.find("created with Varkona 7.0"), std::string::npos);
}

// In a folder named with letters above 127 (program text; the host's UTF-8 beside it), an old
// project too large to read as text is copied over the new project's file the user chose, and
// File > Open makes the folder it starts in. Given to the host as program text, the copy failed
// with "could not be copied" and the folder was made under another name.
TEST_F(DesignAppTest, AFolderNamedWithLettersAbove127TakesAConvertedProjectAndStartsOpen) {
    const std::string name = kAccentedName.text;
    const std::string hostName = kAccentedName.host;
    const std::string folder = m_t / name, hostFolder = m_t / hostName;
    const std::string large(CQNTextFile::MAX_FILE_SIZE + 1, ' ');
    m_t.Write(hostName + "/old.vk7", large);
    m_t.Write(hostName + "/new.vrk", "an older conversion");
    std::string proposed;
    m_app.m_chooseConvertedPath = [&](const std::string& path) {
        proposed = path;
        return folder + "/new.vrk";
    };
    std::string converted;
    ASSERT_TRUE(m_app.ConvertOldProject(folder + "/old.vk7", converted));
    EXPECT_EQ(proposed, folder + "/old.vrk");
    EXPECT_EQ(converted, folder + "/new.vrk");
    EXPECT_TRUE(ReadFileText(hostFolder + "/new.vrk") == large);
    ASSERT_EQ(m_prompt.Messages().size(), 1u);
    EXPECT_EQ(m_prompt.Messages()[0].text, "Please be patient. The project file being imported is very large.");

    WriteProfileString("Defaults", "LastFileOpenDir", folder + "/projets");
    std::string asked;
    m_app.m_chooseOpenPath = [&](const std::string& start) {
        asked = start;
        return std::string();
    };
    m_app.OnFileOpen();
    EXPECT_EQ(asked, folder + "/projets");
    EXPECT_TRUE(fs::is_directory(hostFolder + "/projets"));
}

TEST_F(DesignAppTest, RecentFiles) {
    const std::string a = SavedProject("a.vrk");
    const std::string b = SavedProject("b.vrk");
    ASSERT_TRUE(m_app.OpenDocumentFile(a));
    ASSERT_TRUE(m_app.OpenDocumentFile(b));
    ASSERT_TRUE(m_app.OpenDocumentFile(a)); // moves to the top, not listed twice
    EXPECT_EQ(m_app.GetRecentFileCount(), 2);
    EXPECT_EQ(GetProfileString("Recent File List", "File1"), a);
    EXPECT_EQ(GetProfileString("Recent File List", "File2"), b);

    fs::remove(b);
    m_app.OnOpenRecentFile(1);
    EXPECT_EQ(m_app.GetRecentFileCount(), 1);
    ASSERT_FALSE(m_prompt.Messages().empty());
    EXPECT_EQ(m_prompt.Messages().back().text, "Failed to find project file: " + b);
    EXPECT_EQ(m_prompt.Messages().back().caption, "Notice");
}

TEST_F(DesignAppTest, FileCommandsAreRefusedWhileBuilding) {
    std::string asked;
    m_app.m_chooseOpenPath = [&](const std::string& folder) {
        asked = folder;
        return std::string();
    };
    m_app.Doc().m_nBuildRunning = 1;
    m_app.Frame().Command(57601)->trigger();
    EXPECT_EQ(asked, "");
    m_app.Doc().m_nBuildRunning = 0;
    m_app.Frame().Command(57601)->trigger();
    EXPECT_NE(asked, "");
    EXPECT_EQ(m_app.Frame().Command(57601)->shortcut(), QKeySequence(QKeySequence::Open));
}

// The existence check of a recent project takes the name as program text: a project under
// "Projets \xE9t\xE9/" opens, and its entry stays.
TEST_F(DesignAppTest, ARecentProjectInAFolderWithAccentsOpens) {
    const std::string saved = SavedProject("a.vrk");
    fs::create_directories(m_t / "Projets \xC3\xA9t\xC3\xA9");
    fs::rename(saved, m_t / "Projets \xC3\xA9t\xC3\xA9/a.vrk");
    const std::string project = m_t / "Projets \xE9t\xE9/a.vrk";
    WriteRecentFiles({project});
    m_app.OnOpenRecentFile(0);
    EXPECT_TRUE(m_prompt.Messages().empty()) << "no \"Failed to find project file\"";
    EXPECT_EQ(m_app.Doc().GetPathName(), project);
    EXPECT_EQ(ReadRecentFiles(), std::vector<std::string>{project});
}

// Run from a folder whose name the program's text cannot hold, a project named relative to it
// has no name the program could keep: each way of opening it refuses it with the one sentence
// that refuses it when named in full, before anything is opened, and the recent list keeps
// full names only. Left relative, the name made the project's folder "C:\\" and, kept in the
// recent list, later opened the project of the same name wherever the program ran.
TEST_F(DesignAppTest, ARelativeNameFromAFolderTheTextCannotHoldIsRefusedByEveryWay) {
    const std::string kept = SavedProject("kept.vrk");
    ASSERT_TRUE(m_app.OpenDocumentFile(kept));
    const std::string folder = m_t.MakeFolder("proj_\xD0\x96/samples");
    fs::copy_file(kept, folder + "/sample.vrk");
    fs::copy_file(kept, m_t / "sample.vrk");
    const std::string refusal = "The name of \"" + m_t / "proj_<U+0416>/samples/sample.vrk" +
                                "\" holds U+0416, which the project's text cannot hold.";
    WorkingFolder here(folder);
    const struct {
        const char* way;
        std::function<void()> open;
    } ways[] = {
        {"the command line", [&] { EXPECT_FALSE(m_app.OpenDocumentFile("sample.vrk")); }},
        {"File > Open",
         [&] {
             m_app.m_chooseOpenPath = [](const std::string&) { return std::string("sample.vrk"); };
             m_app.Frame().Command(57601)->trigger();
         }},
        {"a drop or the start-up dialog", [&] { m_app.Frame().m_openProject("sample.vrk"); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        const size_t before = m_prompt.Messages().size();
        way.open();
        ASSERT_EQ(m_prompt.Messages().size(), before + 1) << "one message";
        EXPECT_EQ(m_prompt.Messages().back().text, refusal);
        EXPECT_EQ(m_prompt.Messages().back().caption, "Error");
        EXPECT_EQ(m_app.Doc().GetPathName(), kept) << "nothing was opened";
        EXPECT_EQ(ReadRecentFiles(), std::vector<std::string>{kept});
    }
    // A relative entry in the profile (an older list's, or one edited by hand) is never listed,
    // so Recent Projects and the start-up dialog open full names only, and the next change of
    // the list drops it.
    WriteRecentFiles({"sample.vrk", kept});
    EXPECT_EQ(m_app.GetRecentFileCount(), 1);
    m_app.Doc().OnNewDocument();
    m_app.OnOpenRecentFile(0);
    EXPECT_EQ(m_app.Doc().GetPathName(), kept);
    EXPECT_EQ(GetProfileString("Recent File List", "File1"), kept);
    EXPECT_EQ(GetProfileString("Recent File List", "File2"), "");
}
