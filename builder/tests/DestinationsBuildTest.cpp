// Where a setup installs is the author's choice: a drive, a network share, a folder beside a
// folder variable's or none at all build as "vrkdesign p.vrk /BUILD" builds them, and the
// setup holds each destination as the project gives it. An empty one is said by a warning
// that names the file.
#include "builder/config/BuildConfig.h"
#include "builder/tests/ContentsFixture.h"
#include "builder/tests/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace {

class DestinationsBuild : public RuntimeTest {};

TEST_F(DestinationsBuild, EveryDestinationTheAuthorGivesIsHeldAsGiven) {
    const std::vector<std::string> destinations = {
        "C:\\Tools", "D:\\", "%AppFolder%\\..\\Shared", "\\\\server\\share\\x", "%AppFolder%\\ok", ""};
    CDesignDoc& doc = Doc();
    doc.DeleteContents();
    doc.m_Preferences.NoUPX = 1;
    ASSERT_TRUE(doc.m_Preferences.Save());
    const std::string files = m_t.MakeFolder("files");
    for (size_t i = 0; i < destinations.size(); ++i) {
        auto* file = new CSetupFileData;
        file->FileName = "f" + std::to_string(i) + ".txt";
        file->FullName = files + "/" + file->FileName;
        m_t.Write("files/" + file->FileName, "goes to " + destinations[i]);
        file->Dest = destinations[i];
        doc.m_ArchiveFiles.AddTail(file);
    }
    const std::string project = SaveProject(".");
    std::string stderrText, log;
    const int result = BuildAsCommandLine(".", project, stderrText, log);
    ASSERT_EQ(result, 0) << log;
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
    const std::string warning = "Warning 7503: No destination folder is set for " + files +
                                "/f5.txt: the setup holds it with an empty destination, as the project does.";
    EXPECT_NE(log.find(warning), std::string::npos) << log;
    EXPECT_NE(stderrText.find(warning), std::string::npos) << stderrText;

    CSetupHeadContents head;
    CContentsBuilder reader(&Doc());
    ASSERT_NO_FATAL_FAILURE(ReadSetupConfiguration(m_t / "out/setup.exe", head, reader));
    std::map<std::string, std::string> held;
    for (size_t i = 0; i < reader.m_ArchiveFiles.GetCount(); ++i)
        held[reader.m_ArchiveFiles[i]->FileName] = reader.m_ArchiveFiles[i]->Dest;
    ASSERT_EQ(held.size(), destinations.size());
    for (size_t i = 0; i < destinations.size(); ++i)
        EXPECT_EQ(held["f" + std::to_string(i) + ".txt"], destinations[i]) << i;
}

// The install folder the setup offers is a folder Windows creates: its value, as the project
// file holds it and with the author's variables put in, is judged by the rule of every name the
// setup records, and a value Windows cannot hold fails the build by name with nothing written.
TEST_F(DestinationsBuild, TheInstallFolderIsJudgedAsTheSetupHoldsIt) {
    struct Row {
        const char* productName;
        const char* appFolder;
        std::string error; // empty: it builds
    };
    const Row rows[] = {
        {"My App", "%ProgramFilesFolder%\\%ProductName%", ""},
        {"CON", "%ProgramFilesFolder%\\%ProductName%",
         "Error 2059: Unsafe value of session variable %AppFolder%: \"%ProgramFilesFolder%\\CON\" has the step "
         "\"CON\", which Windows takes for a device."},
        {"My App", "..\\evil",
         "Error 2059: Unsafe value of session variable %AppFolder%: \"..\\evil\" steps out of its folder with "
         "\"..\"."},
    };
    int n = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.productName) + " | " + r.appFolder);
        const std::string folder = "case" + std::to_string(n++);
        CDesignDoc& doc = Doc();
        doc.DeleteContents();
        doc.m_Preferences.NoUPX = 1;
        ASSERT_TRUE(doc.m_Preferences.Save());
        doc.m_SessionVarMgr.SetVariable("%ProductName%", r.productName, CSessionVar::TypeProductInfo);
        doc.m_SessionVarMgr.SetVariable("%AppFolder%", r.appFolder, CSessionVar::TypeFolderDefault);
        doc.m_SessionVarMgr.SetVariable("%AppShortcutFolderName%", "Tools", CSessionVar::TypeFolderDefault);
        auto* file = new CSetupFileData;
        file->FileName = "app.txt";
        file->FullName = m_t.Write(folder + "/app.txt", "the app");
        file->Dest = "%AppFolder%";
        doc.m_ArchiveFiles.AddTail(file);
        const std::string project = SaveProject(folder);
        std::string stderrText, log;
        const int result = BuildAsCommandLine(folder, project, stderrText, log);
        const std::string setup = m_t / (folder + "/out/setup.exe");
        if (!r.error.empty()) {
            EXPECT_NE(result, 0);
            EXPECT_NE(log.find(r.error), std::string::npos) << log;
            EXPECT_NE(stderrText.find(r.error), std::string::npos) << stderrText;
            EXPECT_FALSE(std::filesystem::exists(setup));
            continue;
        }
        ASSERT_EQ(result, 0) << log;
        CSetupHeadContents head;
        CContentsBuilder reader(&Doc());
        ASSERT_NO_FATAL_FAILURE(ReadSetupConfiguration(setup, head, reader));
        EXPECT_EQ(reader.m_SessionVarMgr.GetVariableValue("%AppFolder%"), r.appFolder);
    }
}

// A session variable within a step of a destination adds the steps of its value there: a
// device or a ".." among them fails the build, naming the destination, the variable and its
// value, with nothing written; a sound value builds and the setup holds the destination and the
// value as the project gives them.
TEST_F(DestinationsBuild, AVariableWithinADestinationIsJudgedWithItsValue) {
    const std::string destination = "%AppFolder%\\x%V%";
    struct Row {
        const char* value;
        std::string fault; // empty: it builds
    };
    const Row rows[] = {
        {"\\sub\\dir", ""},
        {"\\CON", "\"x\\CON\" has the step \"CON\", which Windows takes for a device."},
        {"\\..\\..\\..\\evil", "\"x\\..\\..\\..\\evil\" steps out of its folder with \"..\"."},
    };
    int n = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.value);
        const std::string folder = "case" + std::to_string(n++);
        CDesignDoc& doc = Doc();
        doc.DeleteContents();
        doc.m_Preferences.NoUPX = 1;
        ASSERT_TRUE(doc.m_Preferences.Save());
        doc.m_SessionVarMgr.SetVariable("%AppFolder%", "%ProgramFilesFolder%\\My App", CSessionVar::TypeFolderDefault);
        doc.m_SessionVarMgr.SetVariable("%AppShortcutFolderName%", "Tools", CSessionVar::TypeFolderDefault);
        doc.m_SessionVarMgr.SetVariable("%V%", r.value, CSessionVar::TypeCustom);
        auto* file = new CSetupFileData;
        file->FileName = "app.txt";
        file->FullName = m_t.Write(folder + "/app.txt", "the app");
        const std::string owner = file->FullName;
        file->Dest = destination;
        doc.m_ArchiveFiles.AddTail(file);
        const std::string project = SaveProject(folder);
        std::string stderrText, log;
        const int result = BuildAsCommandLine(folder, project, stderrText, log);
        const std::string setup = m_t / (folder + "/out/setup.exe");
        if (!r.fault.empty()) {
            const std::string error = "Error 2059: Unsafe destination of " + owner +
                                      " \"%AppFolder%\\x%V%\" with session variable %V% set to \"" + r.value +
                                      "\": " + r.fault;
            EXPECT_NE(result, 0);
            EXPECT_NE(log.find(error), std::string::npos) << log;
            EXPECT_NE(stderrText.find(error), std::string::npos) << stderrText;
            EXPECT_FALSE(std::filesystem::exists(setup));
            continue;
        }
        ASSERT_EQ(result, 0) << log;
        CSetupHeadContents head;
        CContentsBuilder reader(&Doc());
        ASSERT_NO_FATAL_FAILURE(ReadSetupConfiguration(setup, head, reader));
        ASSERT_EQ(reader.m_ArchiveFiles.GetCount(), 1u);
        EXPECT_EQ(reader.m_ArchiveFiles[0]->Dest, destination);
        EXPECT_EQ(reader.m_SessionVarMgr.GetVariableValue("%V%"), r.value);
    }
}

} // namespace
