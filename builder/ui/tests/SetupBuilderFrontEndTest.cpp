/*
 * Checks how the two builder front ends route their output: to a log control while live, or to a
 * text buffer otherwise. The builders are recorded variants driven directly, without a build, and
 * the controls are attached by hand through public pointers. The tests also cover collected
 * messages, progress, event pumping and controls that are absent or already destroyed.
 */
#include "builder/tests/RecordingBuilder.h"
#include "builder/ui/SetupBuilderGUI.h"
#include "builder/ui/SetupBuilderWizard.h"
#include "common/ui/HistoryEdit.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using Wizard = CRecordedSteps<CSetupBuilderWizard>;
using GUI = CRecordedSteps<CSetupBuilderGUI>;

} // namespace

TEST(SetupBuilderWizard, AWarningOrErrorIsCollectedWithTheLineBeforeIt) {
    CHistoryEdit log;
    Wizard wizard(true);
    wizard.m_pLogCtrl = &log;
    wizard.OutputLine("Code signing setup...");
    wizard.ReportWarning("Signing tool not found", 7100);
    // The percent sign shows that the message is taken as plain text and not as a format.
    wizard.ReportError("Cannot open 100% of it", 3012);
    wizard.OutputResult("Build summary:");

    EXPECT_EQ(wizard.m_strWarnings, "Code signing setup...\r\nWarning 7100: Signing tool not found\r\n");
    // The warning line itself does not become the line before the error.
    EXPECT_EQ(wizard.m_strErrors, "Code signing setup...\r\nError 3012: Cannot open 100% of it\r\n");
    EXPECT_EQ(wizard.m_strSummary, "Build summary:\r\n");
    EXPECT_EQ(wizard.GetWarningCount(), 1);
    EXPECT_EQ(wizard.GetErrorCount(), 1);
    EXPECT_EQ(log.GetText(), "Code signing setup...\r\nWarning 7100: Signing tool not found\r\n"
                             "Error 3012: Cannot open 100% of it\r\nBuild summary:\r\n");
}

TEST(SetupBuilderWizard, ProgressMovesOnlyWithLiveOutput) {
    for (bool live : {true, false}) {
        QProgressBar bar;
        Wizard wizard(live);
        wizard.m_pProgressCtrl = &bar;
        // The bar starts at its maximum, so a value of 0 afterwards proves that BeginProgress
        // resets it, even when buffered output ignores the steps.
        bar.setValue(bar.maximum());
        wizard.BeginProgress(8);
        wizard.StepProgress();
        wizard.StepProgress();
        EXPECT_EQ(bar.minimum(), 0);
        EXPECT_EQ(bar.maximum(), 8);
        EXPECT_EQ(bar.value(), live ? 2 : 0) << live;
    }
}

TEST(SetupBuilderWizard, BufferedOutputPumpsAboutOncePerHundredLinesOrRequests) {
    CHistoryEdit log;
    Wizard wizard(false);
    wizard.m_pLogCtrl = &log;
    int pumped = 0;
    // A zero timer fires only when events are processed, so each arming adds one to the count at
    // the next pump and shows exactly when it happened.
    const auto armed = [&] { QTimer::singleShot(0, [&] { ++pumped; }); };

    armed();
    for (int i = 0; i < 99; ++i)
        wizard.OutputLine("line");
    EXPECT_EQ(pumped, 0);
    wizard.OutputLine("hundredth");
    EXPECT_EQ(pumped, 1);
    EXPECT_EQ(log.GetText(), ""); // the page shows the log text after the build
    // "line" with its CR LF is 6 characters and "hundredth" with its own is 11, so 99 * 6 + 11 =
    // 605.
    EXPECT_EQ(wizard.GetLogText().size(), 99 * 6 + 11u);

    // Requests to pump are held back as well: a hundred of them process nothing and the next one
    // does.
    armed();
    for (int i = 0; i < 100; ++i)
        wizard.PumpMessages();
    EXPECT_EQ(pumped, 1);
    wizard.PumpMessages();
    EXPECT_EQ(pumped, 2);
}

TEST(SetupBuilderWizard, WithoutItsControlsLinesAreDroppedAndNothingCancels) {
    Wizard wizard(true);
    wizard.OutputLine("dropped");
    EXPECT_EQ(wizard.m_strLastLine, "");
    EXPECT_EQ(wizard.IsCancelled(), 0);
    int flag = 1;
    wizard.m_pCancelFlag = &flag;
    EXPECT_EQ(wizard.IsCancelled(), 1);
    {
        auto* log = new CHistoryEdit;
        wizard.m_pLogCtrl = log;
        // The control dies before the wizard, as when its page is closed; the calls below must not
        // reach the destroyed object.
        delete log;
    }
    wizard.OutputLine("after the page is gone");
    // No progress control was ever attached here, so this has to do nothing.
    wizard.BeginProgress(3);
}

TEST(SetupBuilderGUI, LiveLinesGoToTheOutputPaneBufferedOnesToTheLogText) {
    CHistoryEdit log;
    GUI live(true, nullptr, &log);
    live.OutputLine("Build started");
    live.OutputLine("50% \"done\"");
    EXPECT_EQ(log.GetText(), "Build started\r\n50% \"done\"\r\n");
    EXPECT_EQ(live.GetLogText(), "");

    CHistoryEdit untouched;
    GUI buffered(false, nullptr, &untouched);
    buffered.OutputLine("Build started");
    buffered.OutputLine("");
    EXPECT_EQ(untouched.GetText(), "");
    // An empty line still adds its CR LF, hence two in a row at the end.
    EXPECT_EQ(buffered.GetLogText(), "Build started\r\n\r\n");
}
