// Rows copied in one design window are pasted in another window of the program, each in a
// process of its own, through the desktop's clipboard: every row arrives, however many. Only a
// real X server has a clipboard shared between processes (Qt's offscreen one is the process's
// own), so the test runs under xcb; CTest runs it so, with an X server of its own.
#include "designer/tests/DesignProgramFixture.h"

#include "files/FileEntryText.h"
#include "files/ui/DesignViewModel.h"
#include "model/SetupFileData.h"
#include "testsupport/FileContents.h"
#include "testsupport/OwnProcessTest.h"

#include <QAction>
#include <QGuiApplication>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kRows = 100000;
// The other window opens, asks for the rows and pastes them: slow under the sanitizers, but
// never without end.
constexpr int kMostSecondsOfOtherWindow = 600;

std::string RowName(int row) {
    char name[32];
    std::snprintf(name, sizeof name, "f%06d.txt", row);
    return name;
}

class CopyBetweenWindowsJourney : public DesignProgramFixture {
public:
    void SetUp() override {
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "needs the clipboard of an X server: CTest runs it under Xvfb";
        DesignProgramFixture::SetUp();
    }

    // A project of ROWS archive files named f000000.txt... in one folder, saved as PATH.
    static void MakeProject(const std::string& path, const std::string& folder, int rows) {
        auto doc = std::make_unique<CDesignDoc>();
        doc->OnNewDocument();
        for (int row = 0; row < rows; ++row) {
            auto* entry = new CSetupFileData;
            entry->FileName = RowName(row);
            entry->Source = folder;
            entry->FullName = folder + "/" + entry->FileName;
            entry->Ext = "txt";
            entry->Dest = "%AppFolder%";
            entry->RTSource = kArchiveMarker;
            doc->m_ArchiveFiles.AddTail(entry);
        }
        doc->m_ProjectData.BaseFolderArchive = folder;
        ASSERT_TRUE(doc->OnSaveDocument(path));
    }
    void Press(int command) {
        Frame().UpdateCommands();
        ASSERT_TRUE(Frame().Command(command)->isEnabled()) << "command " << command;
        Frame().Command(command)->trigger();
        Settle();
    }
};

} // namespace

// The other window: a new project, whose Paste command sees the rows the first window copied
// and takes them all. It runs only in a process of its own, started by the test below.
TEST_F(CopyBetweenWindowsJourney, DISABLED_AnotherWindowPastesTheCopiedRows) {
    const char* expected = std::getenv("VRK_PASTE_EXPECTS_ROWS");
    if (!expected)
        GTEST_SKIP() << "run by the test of two windows";
    StartProgram();
    ASSERT_EQ(View(0).GetItemCount(), 0);
    ASSERT_NO_FATAL_FAILURE(Press(CDesignView::kPaste));
    for (const CScriptedPrompt::Message& message : m_prompt->Messages())
        ADD_FAILURE() << "told: " << message.text;
    const int rows = std::atoi(expected);
    ASSERT_EQ(View(0).GetItemCount(), rows);
    int misnamed = 0;
    for (int row = 0; row < rows; ++row)
        misnamed += View(0).GetModel()->EntryAt(row)->FileName == RowName(row) ? 0 : 1;
    EXPECT_EQ(misnamed, 0) << "each row arrives as it was copied, in order";
    EXPECT_TRUE(Doc().IsModified());
}

// Window A opens a project of 100,000 files, Ctrl+A, Ctrl+C; window B, a program of its own,
// pastes: all 100,000 rows arrive in B, and A keeps answering the clipboard while B asks.
TEST_F(CopyBetweenWindowsJourney, EveryCopiedRowReachesTheOtherWindow) {
    const std::string project = m_t / "work/many.vrk";
    std::filesystem::create_directories(m_t / "work");
    ASSERT_NO_FATAL_FAILURE(MakeProject(project, m_t / "files", kRows));
    CBuildSwitches switches;
    switches.projectPath = project;
    ASSERT_NO_FATAL_FAILURE(StartProgram(switches));
    ASSERT_EQ(View(0).GetItemCount(), kRows);
    ASSERT_NO_FATAL_FAILURE(Press(CDesignView::kSelectAll));
    ASSERT_NO_FATAL_FAILURE(Press(CDesignView::kCopy));

    const std::string log = m_t / "other-window.log";
    const int status = RunTestInOwnProcess("CopyBetweenWindowsJourney.DISABLED_AnotherWindowPastesTheCopiedRows",
                                           {"VRK_PASTE_EXPECTS_ROWS=" + std::to_string(kRows)}, log,
                                           [] { QCoreApplication::processEvents(); }, kMostSecondsOfOtherWindow);
    const std::string output = ReadFileText(log);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other window pasted: " << status << "\n"
                                                               << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
    EXPECT_EQ(View(0).GetItemCount(), kRows) << "the copy leaves its own window as it was";
}
