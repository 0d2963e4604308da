// Paths kept through the design-time constants ("#PROJECTFILEDIR#") work on this machine wherever
// the window opens or shows a file, through the program's own set-up on the offscreen platform:
// the sample's files open and reach the CRC tool; the publish wizard's finished page saves the
// build log in a project-relative output folder and opens it and the folder.
#include "designer/tests/DesignProgramFixture.h"
#include "designer/tests/DesktopOpenRecorder.h"

#include "builder/config/BuildConfig.h"
#include "builder/ui/PublishWizard.h"
#include "cmake/TestPaths.h"
#include "common/ui/CRCCalculateDialog.h"
#include "platform/qt/ModalDriver.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTableView>

#include <algorithm>

namespace fs = std::filesystem;

namespace {

class DesignTimePathsJourney : public DesignProgramFixture {
public:
    CDesktopOpenRecorder m_opener;
};

} // namespace

// Each file of the sample, kept through the project's folder, opens with Tools > Open Selected
// File and presets the CRC tool, both as this machine names it.
TEST_F(DesignTimePathsJourney, TheSamplesProjectRelativeFilesOpenAndReachTheCrcTool) {
    fs::copy(fs::path(VRK_SOURCE_DIR) / "samples", m_t / "project", fs::copy_options::recursive);
    CBuildSwitches switches;
    switches.projectPath = m_t / "project/sample.vrk";
    StartProgram(switches);
    std::vector<std::string> expected;
    for (const auto& entry : Doc().m_ArchiveFiles)
        if (entry->FullName.rfind("#PROJECTFILEDIR#", 0) == 0)
            expected.push_back(fs::weakly_canonical(fs::path(m_t / "project") / entry->FullName.substr(17)).string());
    ASSERT_FALSE(expected.empty()) << "the sample keeps its files through the project's folder";

    std::vector<std::string> crc;
    QTableView* table = View(0).GetTable();
    for (int row = 0; row < View(0).GetModel()->rowCount(); ++row) {
        if (View(0).GetModel()->EntryAt(row)->FullName.rfind("#PROJECTFILEDIR#", 0) != 0)
            continue;
        table->clearSelection();
        table->selectionModel()->select(View(0).GetModel()->index(row, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
        Frame().UpdateCommands();
        Frame().Command(CDesignView::kOpenFile)->trigger();
        WhenModalShown([&](QWidget* window) {
            auto* dialog = dynamic_cast<CCRCCalculateDialog*>(window);
            ASSERT_NE(dialog, nullptr) << "the CRC tool opens";
            crc.push_back(fs::weakly_canonical(dialog->m_strInitialPath).string());
            static_cast<QDialog*>(dialog)->reject();
        });
        Frame().Command(CDesignView::kCalculateCRC)->trigger();
    }
    std::vector<std::string> opened = m_opener.opened;
    std::sort(opened.begin(), opened.end());
    std::sort(crc.begin(), crc.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_TRUE(m_prompt->Messages().empty()) << m_prompt->Messages()[0].text;
    EXPECT_EQ(opened, expected);
    EXPECT_EQ(crc, expected);
}

// With the output folder given through the project's folder, Build log... saves the log there
// and opens it, and Finish with "Open output folder" checked opens that folder.
TEST_F(DesignTimePathsJourney, ThePublishWizardSavesTheLogInAndOpensAProjectRelativeOutputFolder) {
    StartProgram();
    m_t.Write("source/a.txt", "a");
    AddFolderFiles(m_t / "source");
    fs::create_directories(m_t / "work");
    Save(m_t / "work/demo.vrk");
    CBuildConfig* config = Doc().m_BuildConfigMgr.FindBuildConfig(Doc().m_strActiveBuildConfig);
    if (!config)
        config = Doc().m_BuildConfigMgr.GetConfigs()[0];
    config->OutputFolder = "#PROJECTFILEDIR#/out";
    Doc().m_Preferences.BuildWithWizard = 1;
    Doc().m_Preferences.BuildConfirm = 0;
    const std::string out = fs::weakly_canonical(m_t / "work/out").string();

    bool finished = false;
    std::string log;
    WhenModalShown([&](QWidget* window) {
        auto* wizard = qobject_cast<CPublishWizard*>(window);
        ASSERT_NE(wizard, nullptr) << "the build goes through the publish wizard";
        QElapsedTimer clock;
        clock.start();
        for (int steps = 0; steps < 2; ++steps)
            wizard->next();
        while (wizard->currentId() != CPublishWizard::kFinishedPage && clock.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_EQ(wizard->currentId(), CPublishWizard::kFinishedPage);
        QPushButton* logButton = nullptr;
        for (QPushButton* button : wizard->FinishedPage()->findChildren<QPushButton*>())
            if (button->text() == "Build &log...")
                logButton = button;
        ASSERT_NE(logButton, nullptr);
        logButton->click();
        ASSERT_EQ(m_opener.opened.size(), 1u) << "the saved log opens";
        log = m_opener.opened[0];
        wizard->FinishedPage()->OpenFolderCheck()->setChecked(true);
        wizard->button(QWizard::FinishButton)->click();
        finished = true;
    });
    Frame().Command(CMainFrame::ID_PUBLISH_BUILD)->trigger();
    ASSERT_TRUE(finished);
    EXPECT_TRUE(m_prompt->Messages().empty()) << m_prompt->Messages()[0].text;
    EXPECT_EQ(fs::path(log).parent_path(), fs::path(out));
    EXPECT_EQ(fs::path(log).filename().string().rfind("demo_", 0), 0u) << log;
    EXPECT_GT(fs::file_size(log), 0u);
    EXPECT_EQ(m_opener.opened, (std::vector<std::string>{log, out}));
}
