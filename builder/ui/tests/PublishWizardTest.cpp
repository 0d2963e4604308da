/*
 * Exercises the publish wizard from its single pages up to a whole run, against a recorded builder
 * whose executable step is scripted. Page tests build one page over a copy of the configuration
 * and call validatePage directly. Whole runs go through Run, which opens the modal wizard, lets a
 * lambda press its buttons and hands back whether it finished. The lambda and the scripted build
 * step share the fixture's fields, so a test can look at the wizard while the build is under way.
 * Answers to prompts have to be queued before the call that asks.
 */
#include "builder/tests/BuilderFixture.h"
#include "builder/ui/PublishWizard.h"
#include "builder/ui/SetupBuilderWizard.h"
#include "common/ui/HistoryEdit.h"
#include "platform/HostText.h"
#include "platform/qt/ModalDriver.h"
#include "platform/qt/QtText.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <regex>

namespace {

namespace fs = std::filesystem;
using Builder = CRecordedSteps<CSetupBuilderWizard>;

// Lets the wizard's own loop run until it shows PAGE (or five seconds pass).
bool WaitForPage(QWizard& wizard, int page) {
    // The loop ends on either condition, so the final comparison tells arrival from a timeout.
    // Events have to be processed here because the test's lambda runs inside the wizard's loop,
    // and the build would not advance while it simply waited.
    QElapsedTimer clock;
    clock.start();
    while (wizard.currentId() != page && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return wizard.currentId() == page;
}

class PublishWizardTest : public BuilderTest {
protected:
    // The base fixture has to be set up first, since the document is filled and searched right
    // after it. The segment mode starts at 0 so that a test choosing another medium makes a real
    // change.
    void SetUp() override {
        BuilderTest::SetUp();
        FillProject();
        m_config = Doc().m_BuildConfigMgr.FindBuildConfig("Default");
        m_out = m_t.MakeFolder("out");
        m_config->OutputFolder = m_out;
        m_config->SegmentSizeMode = 0;
        // Cleared after the edits above, so that a later IsModified reflects what the wizard did
        // and not this preparation.
        Doc().SetModifiedFlag(false);
        m_services.makeBuilder = [this](bool live, CDesignDoc& doc) {
            // The raw pointer is taken before the unique_ptr is returned. The step that captures
            // it is stored in that same builder, so it is not kept beyond the object it points to.
            auto builder = std::make_unique<Builder>(live, &doc);
            Builder* b = builder.get();
            // The compression step: it polls the page's flag and ends the build when it is up.
            builder->m_actions["BuildSetupExecutable"] = [this, b] {
                // The build runs while its page is on screen.
                m_pageDuringBuild = m_wizard ? m_wizard->currentId() : -1;
                // The hook runs before the cancel check, so a cancel made in it is seen by this
                // very step, which then fails with 1000 instead of returning 0.
                if (m_duringBuild)
                    m_duringBuild();
                if (!b->IsCancelled())
                    return 0;
                b->ReportError("Build cancelled by user", 1000);
                return 1000;
            };
            return builder;
        };
        // Opening is only recorded, in order, so tests can compare what would have been shown
        // without starting another program.
        m_services.openInShell = [this](const std::string& path) { m_opened.push_back(path); };
        m_services.clock = [] { return std::time_t(1700000000); };
    }

    // Runs the wizard; DRIVE acts on it as soon as it shows.
    bool Run(std::function<void(CPublishWizard&)> drive) {
        // The driver has to be registered before RunPublishWizard, which returns only when the
        // wizard is done. DRIVE is captured by value, so the callback holds its own copy.
        WhenModalShown([this, drive](QWidget* w) {
            m_wizard = static_cast<CPublishWizard*>(w);
            drive(*m_wizard);
        });
        const bool finished = RunPublishWizard(Doc(), m_config, nullptr, m_services);
        // m_wizard is set only while a wizard runs; the build step reads null as "no page" and
        // records -1.
        m_wizard = nullptr;
        return finished;
    }

    CBuildConfig* m_config = nullptr;
    std::string m_out;
    CPublishWizardServices m_services;
    CPublishWizard* m_wizard = nullptr;
    // Stays -1 until a build step runs with a wizard on screen, which makes a build that never
    // started visible to the test.
    int m_pageDuringBuild = -1;
    // Optional action inside the build step; left empty, the build goes straight to its cancel
    // check.
    std::function<void()> m_duringBuild;
    std::vector<std::string> m_opened;
};

// Units 0, 1 and 2 are bytes, KB and MB, and the limit is 2^31 bytes: 2048 MB, 2097152 KB and
// 2147483648 bytes all hit it exactly and are refused, while 2147483647 bytes passes. The size
// 9007199254740993 is 2^53 + 1; times 2^20 it would wrap in 64 bits to 1048576, so it shows that
// the check is not fooled by overflow. Medium 0 with size 0 passes because only medium 5 uses the
// custom size.
TEST_F(PublishWizardTest, TheMediaPageRefusesCustomSizesOfNoneOrTwoGigabytes) {
    const struct {
        int medium;
        const char* size;
        int unit;
        const char* refusal;
    } cases[] = {
        {5, "2048", 2, "Custom size must be less than 2 GB"},
        {5, "2097152", 1, "Custom size must be less than 2 GB"},
        {5, "2147483648", 0, "Custom size must be less than 2 GB"},
        {5, "9007199254740993", 2, "Custom size must be less than 2 GB"},
        {5, "2047", 2, nullptr},
        {5, "2147483647", 0, nullptr},
        {5, "0", 1, "Custom size must be greater than 0 bytes."},
        {0, "0", 1, nullptr},
    };
    for (const auto& c : cases) {
        CPubWizardData data;
        data.TakeFrom(m_config);
        CPublishWizardMediaType page(&data);
        page.MediumRadio(c.medium)->click();
        EXPECT_EQ(page.SizeEdit()->isEnabled(), c.medium == 5);
        page.SizeEdit()->setText(c.size);
        page.UnitList()->setCurrentIndex(c.unit);
        // The list of messages grows across the cases, so each refusal is checked as exactly one
        // more message than before.
        const size_t before = m_prompt.Messages().size();
        EXPECT_EQ(page.validatePage(), c.refusal == nullptr) << c.size << " " << c.unit;
        if (c.refusal) {
            ASSERT_EQ(m_prompt.Messages().size(), before + 1);
            EXPECT_EQ(m_prompt.Messages().back().text, c.refusal);
        } else {
            EXPECT_EQ(data.m_nSegmentSizeMode, c.medium);
            // Medium 0 is what the configuration already holds, so there the flag depends only on
            // whether the unit or size differs from the stored one.
            EXPECT_EQ(data.m_bChanged, c.medium != 0 || c.unit != m_config->CustomSegSizeMode ||
                                           std::to_string(m_config->CustomSegSize) != c.size);
        }
    }
}

TEST_F(PublishWizardTest, DecliningToReplaceTheSetupKeepsItAndThePage) {
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before the page looks for it.
    std::ofstream(m_out + "/setup.exe") << "old";
    CPubWizardData data;
    data.TakeFrom(m_config);
    CPublishWizardOutputLocation page(&data, Doc());
    m_prompt.QueueAnswer(IDNO);
    EXPECT_FALSE(page.validatePage());
    EXPECT_EQ(m_prompt.Messages().back().caption, "Output File Exists");
    EXPECT_TRUE(fs::exists(m_out + "/setup.exe"));
    // An empty name is refused with its own message, so no answer is queued for this second call.
    page.FileEdit()->setText("");
    EXPECT_FALSE(page.validatePage());
    EXPECT_EQ(m_prompt.Messages().back().text, "The setup filename cannot be empty.");
}

// The setup's folder is program text: a setup already under "Projets été/" is found, and the
// question comes before the build that replaces it.
TEST_F(PublishWizardTest, ASetupInAFolderNamedWithLettersAbove127IsAskedAboutBeforeItIsReplaced) {
    // The same folder is written in two encodings: the file is created under the UTF-8 bytes C3
    // A9, while the configuration holds the single byte E9 for the same letter. The page finds the
    // file only if it converts the name.
    m_t.Write("Projets \xC3\xA9t\xC3\xA9/setup.exe", "old");
    m_config->OutputFolder = m_t / "Projets \xE9t\xE9";
    CPubWizardData data;
    data.TakeFrom(m_config);
    CPublishWizardOutputLocation page(&data, Doc());
    m_prompt.QueueAnswer(IDNO);
    EXPECT_FALSE(page.validatePage());
    ASSERT_FALSE(m_prompt.Messages().empty());
    EXPECT_EQ(m_prompt.Messages().back().caption, "Output File Exists");
    m_prompt.QueueAnswer(IDYES);
    EXPECT_TRUE(page.validatePage());
    EXPECT_TRUE(fs::exists(m_t / "Projets \xC3\xA9t\xC3\xA9/setup.exe")) << "the build replaces it, not the page";
}

// A saved log is a file of this host, as the unattended build's log is: UTF-8 with "\n" line
// ends, under the project's name in the host's form.
TEST_F(PublishWizardTest, TheSavedLogIsUtf8WithLineFeeds) {
    Doc().SetPathName(m_t / "fond_\xE9t\xE9 \x80.vrk");
    std::string logPath;
    EXPECT_TRUE(Run([&](CPublishWizard& wizard) {
        // The first next leaves the media page and the second leaves the output page, after which
        // the build starts and the wizard moves on by itself.
        wizard.next();
        wizard.next();
        ASSERT_TRUE(WaitForPage(wizard, CPublishWizard::kFinishedPage));
        logPath = wizard.FinishedPage()->SaveLogFile();
        wizard.FinishedPage()->OpenFolderCheck()->setChecked(false);
        wizard.button(QWizard::FinishButton)->click();
    }));
    // Searching backwards from index 0 can match only there, so this tests that the path starts
    // with the prefix. The returned path is still program text, hence the conversion before the
    // file is read.
    ASSERT_EQ(logPath.rfind(m_out + "/fond_\xE9t\xE9 \x80_", 0), 0u) << logPath;
    const std::string log = ReadFileText(TextToUtf8(logPath));
    // The byte 80 of the project name has to arrive in the log as E2 82 AC, the UTF-8 form of the
    // euro sign, which a plain Latin-1 conversion would not give.
    EXPECT_NE(log.find("Project file: " + m_t / "fond_\xC3\xA9t\xC3\xA9 \xE2\x82\xAC.vrk\n"), std::string::npos) << log;
    EXPECT_EQ(log.find('\r'), std::string::npos) << "line ends in this system's form";
    EXPECT_TRUE(IsWellFormedUtf8(log));
}

TEST_F(PublishWizardTest, ABuildRunsOnItsPageAndTheFinishedPageReportsAndSavesTheLog) {
    Doc().SetPathName(m_t / "My Project.vrk");
    std::string report, logPath;
    bool boxEnabled = false;
    EXPECT_TRUE(Run([&](CPublishWizard& wizard) {
        wizard.MediaPage()->MediumRadio(5)->click();
        wizard.MediaPage()->SizeEdit()->setText("2048");
        wizard.MediaPage()->UnitList()->setCurrentIndex(2);
        // 2048 MB is refused, so next leaves the wizard on the media page; 2047 MB then lets it
        // through.
        wizard.next();
        EXPECT_EQ(wizard.currentId(), CPublishWizard::kMediaPage);
        wizard.MediaPage()->SizeEdit()->setText("2047");
        wizard.next();
        ASSERT_EQ(wizard.currentId(), CPublishWizard::kOutputPage);
        wizard.next();
        ASSERT_TRUE(WaitForPage(wizard, CPublishWizard::kFinishedPage));
        report = FromQt(wizard.FinishedPage()->ResultEdit()->toPlainText());
        boxEnabled = wizard.FinishedPage()->OpenFolderCheck()->isEnabled();
        logPath = wizard.FinishedPage()->SaveLogFile();
        // With the box cleared, Finish opens no folder, which leaves the saved log as the single
        // entry in m_opened.
        wizard.FinishedPage()->OpenFolderCheck()->setChecked(false);
        wizard.button(QWizard::FinishButton)->click();
    }));
    EXPECT_EQ(m_pageDuringBuild, CPublishWizard::kBuildingPage);
    EXPECT_NE(report.find("Build completed successfully."), std::string::npos) << report;
    EXPECT_NE(report.find("Build summary"), std::string::npos) << report;
    EXPECT_TRUE(boxEnabled);

    // "<project>_<dd-mm-YYYY_HH-MM-SS>.txt" in the output folder, holding the log.
    EXPECT_TRUE(std::regex_match(logPath, std::regex(std::regex_replace(m_out, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") +
                                                     R"(/My Project_\d\d-\d\d-\d{4}_\d\d-\d\d-\d\d\.txt)")))
        << logPath;
    const std::string log = ReadFileText(logPath);
    EXPECT_NE(log.find("Build completed successfully"), std::string::npos);
    // Saving the log also opens it, and the path handed to the shell is the one SaveLogFile
    // returned.
    ASSERT_EQ(m_opened.size(), 1u);
    EXPECT_EQ(m_opened[0], logPath);

    // The answers stay in the configuration and mark the project modified; the box's state
    // is kept for the next wizard.
    EXPECT_EQ(m_config->SegmentSizeMode, 5);
    EXPECT_EQ(m_config->CustomSegSize, 2047u);
    EXPECT_EQ(m_config->CustomSegSizeMode, 2);
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_EQ(Doc().m_Preferences.OpenFolderAfterBuild, 0);
}

// An output folder given through the project's folder is where the finished page opens and
// saves the log; a log that cannot be saved is said.
TEST_F(PublishWizardTest, TheFinishedPageFindsAProjectRelativeOutputFolder) {
    Doc().SetPathName(m_t / "demo.vrk");
    // The placeholder, the backslashes and the trailing separator all have to be resolved; with
    // the project in the test's root folder the result is the same "out" folder as m_out.
    m_config->OutputFolder = "#PROJECTFILEDIR#\\out\\";
    std::string logPath, unsaved;
    EXPECT_TRUE(Run([&](CPublishWizard& wizard) {
        wizard.next();
        wizard.next();
        ASSERT_TRUE(WaitForPage(wizard, CPublishWizard::kFinishedPage));
        logPath = wizard.FinishedPage()->SaveLogFile();
        // Removing the folder makes the second save fail: it returns an empty path and shows an
        // error naming the target. The folder is put back before Finish, which is to open it.
        fs::remove_all(m_out);
        unsaved = wizard.FinishedPage()->SaveLogFile();
        fs::create_directories(m_out);
        wizard.FinishedPage()->OpenFolderCheck()->setChecked(true);
        wizard.button(QWizard::FinishButton)->click();
    }));
    EXPECT_EQ(fs::path(logPath).parent_path(), fs::path(m_out));
    EXPECT_EQ(unsaved, "");
    ASSERT_FALSE(m_prompt.Messages().empty());
    EXPECT_EQ(m_prompt.Messages().back().caption, "Error");
    EXPECT_NE(m_prompt.Messages().back().text.find(m_out + "/demo_"), std::string::npos);
    // The order shows the log opened on saving and the folder on Finish; the failed save added
    // nothing.
    EXPECT_EQ(m_opened, (std::vector<std::string>{logPath, m_out}));
}

TEST_F(PublishWizardTest, AConfirmedCancelStopsTheBuildAndReportsItAborted) {
    std::string report;
    // Starts as true so that the false expected below can only come from the finished page.
    bool boxEnabled = true;
    m_duringBuild = [this] {
        m_prompt.QueueAnswer(IDYES);
        // The Cancel button while the build pumps: the wizard stays open.
        m_wizard->reject();
        EXPECT_TRUE(m_wizard->isVisible());
    };
    // Run still returns true after the abort, because the wizard goes on to its finished page and
    // is closed there with Finish.
    EXPECT_TRUE(Run([&](CPublishWizard& wizard) {
        wizard.next();
        wizard.next();
        ASSERT_TRUE(WaitForPage(wizard, CPublishWizard::kFinishedPage));
        report = FromQt(wizard.FinishedPage()->ResultEdit()->toPlainText());
        boxEnabled = wizard.FinishedPage()->OpenFolderCheck()->isEnabled();
        wizard.button(QWizard::FinishButton)->click();
    }));
    // The question is the first message of the run, so front is used and later messages do not
    // matter.
    EXPECT_EQ(m_prompt.Messages().front().text, "Are you are you want to abort the build?");
    EXPECT_NE(report.find("Build aborted."), std::string::npos) << report;
    EXPECT_NE(report.find("Error 1000"), std::string::npos) << report;
    EXPECT_FALSE(boxEnabled);
    EXPECT_TRUE(m_opened.empty());
    EXPECT_FALSE(Doc().IsModified());
}

// The pages edit the wizard's own data, so a new medium and folder are lost when it is rejected
// before the build: the configuration and the modified flag stay as they were.
TEST_F(PublishWizardTest, CancellingBeforeTheBuildChangesNothing) {
    const std::string folder = m_config->OutputFolder;
    EXPECT_FALSE(Run([](CPublishWizard& wizard) {
        wizard.MediaPage()->MediumRadio(4)->click();
        wizard.next();
        wizard.OutputPage()->FolderEdit()->setText("/elsewhere");
        wizard.reject();
    }));
    EXPECT_EQ(m_config->OutputFolder, folder);
    EXPECT_EQ(m_config->SegmentSizeMode, 0);
    EXPECT_FALSE(Doc().IsModified());
}

} // namespace
