// Building the sample again over its segmented setup from the design window, as a user does it,
// through the program's own set-up on the offscreen platform, from the Output pane and through
// the publish wizard: Yes to "Output File Exists" lets the build replace the old set, which it
// does only once the new set is whole; segments whose setup was deleted by hand are asked about.
#include "designer/tests/DesignProgramFixture.h"

#include "builder/config/BuildConfig.h"
#include "builder/ui/PublishWizard.h"
#include "builder/ui/BuildConfigSelectorCombo.h"
#include "builder/ui/SelectBuildConfiguration.h"
#include "cmake/TestPaths.h"
#include "common/ui/HistoryEdit.h"
#include "platform/qt/QtPrompt.h"
#include "testsupport/FileContents.h"
#include "testsupport/SetupReadBack.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>

#include <functional>
#include <map>
#include <random>

namespace fs = std::filesystem;

namespace {

enum class Route { outputPane, wizard };

const char* RouteName(Route route) { return route == Route::wizard ? "the publish wizard" : "the Output pane"; }

// Every file of a folder by name, with its bytes.
using Files = std::map<std::string, std::string>;

class RebuildJourney : public DesignProgramFixture {
public:
    // The sample opened in the window, its Default configuration in segments of 30 KB and its
    // readme of README_SIZE letters that do not compress into one segment.
    void OpenSample(size_t readmeSize) {
        fs::copy(fs::path(VRK_SOURCE_DIR) / "samples", m_t / "project", fs::copy_options::recursive);
        WriteReadme(readmeSize);
        CBuildSwitches switches;
        switches.projectPath = m_t / "project/sample.vrk";
        StartProgram(switches);
        CBuildConfig* config = Doc().m_BuildConfigMgr.FindBuildConfig("Default");
        ASSERT_NE(config, nullptr);
        config->SegmentSizeMode = CBuildConfig::SEGMENTS_CUSTOM;
        config->CustomSegSize = 30;
        config->CustomSegSizeMode = 1;
        Doc().m_Preferences.BuildConfirm = 0;
        Doc().m_Preferences.OpenFolderAfterBuild = 0;
        // As the project names it, through its own folder.
        m_out = m_t / "project/../out/sample/Default";
    }
    void WriteReadme(size_t size) {
        std::mt19937 random{uint32_t(size)};
        m_readme.assign(size, ' ');
        for (char& letter : m_readme)
            letter = char('a' + random() % 26);
        m_t.Write("project/files/readme.txt", m_readme);
    }
    // Publish > Build by ROUTE with the Default configuration: the build's log. By the Output
    // pane, the first window shown after the configuration is chosen goes to NEXT_MODAL when given.
    std::string Build(Route route, std::function<void(QWidget*)> nextModal = {}) {
        Doc().m_Preferences.BuildWithWizard = route == Route::wizard ? 1 : 0;
        std::string log;
        bool finished = route != Route::wizard;
        WhenModalShown([&](QWidget* window) {
            auto* dialog = qobject_cast<CSelectBuildConfiguration*>(window);
            ASSERT_NE(dialog, nullptr) << "the sample's two configurations are offered";
            dialog->Selector()->setCurrentIndex(dialog->Selector()->findText("Default"));
            if (route == Route::wizard)
                WhenModalShown([&](QWidget* shown) {
                    auto* wizard = qobject_cast<CPublishWizard*>(shown);
                    ASSERT_NE(wizard, nullptr) << "the build goes through the publish wizard";
                    for (int steps = 0; steps < 2; ++steps)
                        wizard->next();
                    QElapsedTimer clock;
                    clock.start();
                    while (wizard->currentId() != CPublishWizard::kFinishedPage && clock.elapsed() < 60000)
                        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                    ASSERT_EQ(wizard->currentId(), CPublishWizard::kFinishedPage);
                    log = wizard->BuildingPage()->LogEdit()->GetText();
                    wizard->FinishedPage()->OpenFolderCheck()->setChecked(false);
                    wizard->button(QWizard::FinishButton)->click();
                    finished = true;
                });
            else if (nextModal)
                WhenModalShown(nextModal);
            static_cast<QDialog*>(dialog)->accept();
        });
        Frame().Command(CMainFrame::ID_PUBLISH_BUILD)->trigger();
        EXPECT_TRUE(finished);
        return route == Route::wizard ? log : Frame().OutputEdit()->GetText();
    }
    Files OutputFiles() const {
        Files files;
        for (const auto& entry : fs::directory_iterator(m_out))
            files[entry.path().filename().string()] =
                entry.is_regular_file() ? ReadFileText(entry.path().string()) : std::string("<not a file>");
        return files;
    }
    // The setup reads back whole, and the folder holds it and its segments and nothing else.
    void ExpectWholeNewSetAlone() {
        const std::string setup = m_out + "/sample_setup.exe";
        EXPECT_EQ(ReadSetupBack(setup),
                  (std::vector<std::string>{m_readme, ReadFileText(m_t / "project/files/license.txt")}));
        Files expected;
        for (const std::string& path : CSetupHeadReader::SegmentPaths(setup))
            expected[fs::path(path).filename().string()] = ReadFileText(path);
        EXPECT_GE(expected.size(), 2u) << "the new setup has segments";
        EXPECT_EQ(OutputFiles(), expected);
    }
    // The last question asked, by its caption.
    std::string LastCaption() const {
        return m_prompt->Messages().empty() ? std::string() : m_prompt->Messages().back().caption;
    }

    std::string m_out;
    std::string m_readme;
};

} // namespace

// An old set of several segments built again, smaller, with Yes to "Output File Exists": the new set
// stands whole, read back, and not one file of the old set is left.
TEST_F(RebuildJourney, YesReplacesTheOldSetWithTheWholeNewOne) {
    OpenSample(400000);
    for (const Route route : {Route::outputPane, Route::wizard}) {
        SCOPED_TRACE(RouteName(route));
        WriteReadme(400000);
        if (fs::exists(m_out + "/sample_setup.exe"))
            m_prompt->QueueAnswer(IDYES);
        const std::string first = Build(Route::outputPane);
        ASSERT_NE(first.find("Build completed successfully"), std::string::npos) << first;
        const Files old = OutputFiles();
        ASSERT_GE(old.size(), 4u) << "the old set has segments the new one lacks";

        WriteReadme(70000);
        m_prompt->QueueAnswer(IDYES);
        const std::string log = Build(route);
        EXPECT_EQ(LastCaption(), "Output File Exists");
        EXPECT_EQ(m_prompt->PendingAnswers(), 0u);
        EXPECT_NE(log.find("Build completed successfully"), std::string::npos) << log;
        ExpectWholeNewSetAlone();
        const Files now = OutputFiles();
        EXPECT_LT(now.size(), old.size());
        for (const auto& [name, bytes] : now)
            EXPECT_NE(old.count(name) ? old.at(name) : std::string(), bytes) << name << " is the old one";
    }
}

// A build that fails after Yes (a file of the project is gone) leaves the old set as it was,
// byte for byte; put back, the file builds again over it.
TEST_F(RebuildJourney, ABuildThatFailsAfterYesLeavesTheOldSetWhole) {
    OpenSample(100000);
    const std::string first = Build(Route::outputPane);
    ASSERT_NE(first.find("Build completed successfully"), std::string::npos) << first;
    const Files old = OutputFiles();
    ASSERT_GE(old.size(), 2u);
    const std::string readme = m_t / "project/files/readme.txt";
    for (const Route route : {Route::outputPane, Route::wizard}) {
        SCOPED_TRACE(RouteName(route));
        fs::rename(readme, readme + ".away");
        m_prompt->QueueAnswer(IDYES);
        const std::string log = Build(route);
        EXPECT_EQ(LastCaption(), "Output File Exists");
        EXPECT_NE(log.find("Error 2051: File missing: "), std::string::npos) << log;
        EXPECT_EQ(OutputFiles(), old);
        fs::rename(readme + ".away", readme);
    }
    m_prompt->QueueAnswer(IDYES);
    EXPECT_NE(Build(Route::outputPane).find("Build completed successfully"), std::string::npos);
    ExpectWholeNewSetAlone();
}

// The setup deleted by hand, its segments kept: each build asks once, naming them, with "keep
// them and stop" the default. Kept, the build stops with the error that says what to do and
// they stay byte for byte; removed, the build replaces them with the whole new set.
TEST_F(RebuildJourney, SegmentsLeftWithoutTheirSetupAreAskedAboutOnce) {
    OpenSample(100000);
    for (const Route route : {Route::outputPane, Route::wizard}) {
        SCOPED_TRACE(RouteName(route));
        if (fs::exists(m_out + "/sample_setup.exe"))
            m_prompt->QueueAnswer(IDYES);
        const std::string first = Build(Route::outputPane);
        ASSERT_NE(first.find("Build completed successfully"), std::string::npos) << first;
        ASSERT_TRUE(fs::remove(m_out + "/sample_setup.exe"));
        const Files left = OutputFiles();
        ASSERT_GE(left.size(), 2u);
        std::string names;
        for (int n = 2; left.count("sample_setup." + std::to_string(n)); ++n)
            names += (names.empty() ? "" : ", ") + ("sample_setup." + std::to_string(n));

        const size_t asked = m_prompt->Messages().size();
        m_prompt->QueueAnswer(IDNO);
        const std::string kept = Build(route);
        ASSERT_EQ(m_prompt->Messages().size(), asked + 1) << "asked once";
        const CScriptedPrompt::Message& question = m_prompt->Messages().back();
        EXPECT_EQ(question.caption, "Segments Without Their Setup");
        EXPECT_EQ(PromptDefaultAnswer(question.type), IDNO) << "keeping them is the default";
        EXPECT_NE(question.text.find(m_out + "/sample_setup.exe"), std::string::npos) << question.text;
        EXPECT_NE(question.text.find("look like the segments of an earlier setup of this name:\r\n\r\n" + names +
                                     "\r\n"),
                  std::string::npos)
            << question.text;
        EXPECT_NE(kept.find("Error 3020: "), std::string::npos) << kept;
        EXPECT_NE(kept.find("they are kept: delete them"), std::string::npos) << kept;
        EXPECT_EQ(OutputFiles(), left);

        m_prompt->QueueAnswer(IDYES);
        const std::string removed = Build(route);
        EXPECT_EQ(m_prompt->Messages().size(), asked + 2);
        EXPECT_EQ(LastCaption(), "Segments Without Their Setup");
        EXPECT_NE(removed.find("Build completed successfully"), std::string::npos) << removed;
        ExpectWholeNewSetAlone();
    }
}

// The question as the window shows it: a message box over the window whose default button
// keeps the segments, so Enter stops the build and leaves them as they were.
TEST_F(RebuildJourney, TheQuestionAboutLeftSegmentsKeepsThemOnEnter) {
    OpenSample(100000);
    const std::string first = Build(Route::outputPane);
    ASSERT_NE(first.find("Build completed successfully"), std::string::npos) << first;
    ASSERT_TRUE(fs::remove(m_out + "/sample_setup.exe"));
    const Files left = OutputFiles();
    Frame().resize(900, 560);

    CQtPrompt windowed;
    windowed.SetOwner(&Frame());
    CPrompt* scripted = CPrompt::Install(&windowed);
    std::string text;
    const std::string log = Build(Route::outputPane, [&](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        ASSERT_NE(box, nullptr) << "the question is a message box";
        text = box->text().toStdString();
        EXPECT_EQ(box->windowTitle(), "Segments Without Their Setup");
        EXPECT_TRUE(box->grab().save(ScreenshotFolder() + "/journey-left-segments-question.png"));
        SendKey(box, Qt::Key_Return);
    });
    CPrompt::Install(scripted);
    EXPECT_NE(text.find("sample_setup.2"), std::string::npos) << text;
    EXPECT_NE(log.find("Error 3020: "), std::string::npos) << log;
    EXPECT_EQ(OutputFiles(), left);
}
