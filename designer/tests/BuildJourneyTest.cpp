// A setup built from the design window as a user builds it, through the program's own set-up on
// the offscreen platform: the status bar follows the build with its step and a progress bar while
// the Output pane streams the log.
#include "designer/tests/DesignProgramFixture.h"

#include "common/ui/HistoryEdit.h"

#include <QProgressBar>
#include <QStatusBar>

#include <vector>

namespace fs = std::filesystem;

namespace {

// What the window showed at one step of the build's progress bar.
struct ProgressSeen {
    int value = 0;
    int maximum = 0;
    std::string step;
    std::string output;
};

class BuildJourney : public DesignProgramFixture {
public:
    // A saved project of three files, built without the wizard or its confirmation.
    void SavedProjectOfThreeFiles() {
        for (const char* name : {"a.txt", "b.txt", "c.txt"})
            m_t.Write(std::string("source/") + name, std::string(2000, name[0]));
        AddFolderFiles(m_t / "source");
        ASSERT_EQ(Doc().m_ArchiveFiles.GetCount(), 3u);
        fs::create_directories(m_t / "work");
        Save(m_t / "work/P.vrk");
        Doc().m_Preferences.BuildWithWizard = 0;
        Doc().m_Preferences.BuildConfirm = 0;
        Doc().m_Preferences.OpenFolderAfterBuild = 0;
    }
};

} // namespace

// While the files compress the status bar names the step and its bar moves; the Output pane
// already has the log up to that step; once the build ends both leave the status bar.
TEST_F(BuildJourney, TheStatusBarShowsTheBuildsStepAndProgressWhileTheOutputPaneStreamsTheLog) {
    StartProgram();
    SavedProjectOfThreeFiles();
    ASSERT_NE(Doc().m_Preferences.ReportStatusDuringBuild, 0) << "a user's build reports as it goes";
    Frame().resize(900, 560);
    QStatusBar* status = Frame().statusBar();
    std::vector<ProgressSeen> seen;
    bool pictured = false;
    // The bar comes with the build; each of its steps is looked at as the window shows it.
    const auto watch = QObject::connect(status, &QStatusBar::messageChanged, status, [&] {
        auto* bar = status->findChild<QProgressBar*>("BuildProgress");
        if (!bar || bar->property("watched").toBool())
            return;
        bar->setProperty("watched", true);
        QObject::connect(bar, &QProgressBar::valueChanged, bar, [&, bar](int value) {
            seen.push_back({value, bar->maximum(), status->currentMessage().toStdString(),
                            Frame().OutputEdit()->GetText()});
            if (!pictured && value > 0 && value < bar->maximum()) {
                pictured = true;
                EXPECT_TRUE(Frame().grab().save(ScreenshotFolder() + "/journey-build-progress.png"));
            }
        });
    });
    Frame().Command(CMainFrame::ID_PUBLISH_BUILD)->trigger();
    QObject::disconnect(watch);

    const std::string output = Frame().OutputEdit()->GetText();
    EXPECT_NE(output.find("Build completed successfully"), std::string::npos) << output;
    EXPECT_TRUE(pictured) << "the bar stood between its ends while the build ran";
    const auto midway = std::find_if(seen.begin(), seen.end(), [](const ProgressSeen& step) {
        return step.value > 0 && step.value < step.maximum;
    });
    ASSERT_NE(midway, seen.end());
    EXPECT_FALSE(midway->step.empty());
    EXPECT_NE(midway->step, "Building...") << "the status bar names the step the build is at";
    EXPECT_NE(midway->output.find(midway->step), std::string::npos) << "the log streams as it comes";
    EXPECT_EQ(midway->output.find("Build completed successfully"), std::string::npos);
    EXPECT_EQ(status->findChild<QProgressBar*>("BuildProgress"), nullptr);
    EXPECT_EQ(status->currentMessage(), "Ready") << "the message pane is never left blank";
}
