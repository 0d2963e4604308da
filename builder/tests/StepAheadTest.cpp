/*
 * Tests a step that runs ahead on its own while its reports are held back. Start takes the work as
 * a function, which gets a reporter to write to and to ask for cancel; after that either Finish
 * passes the reports to a real reporter and returns the step's result, or Abandon or the
 * destructor cancels it. Atomics carry the state that the test and the running step share.
 */
#include "builder/StepAhead.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr auto kSlice = std::chrono::milliseconds(5);

// Keeps every report as one line in order, and answers cancel polls as the test says.
class CReportLog : public CBuildReporter {
public:
    std::vector<std::string> m_reports;
    // Atomic because a test sets it from a second thread while Finish is running.
    std::atomic<bool> m_cancelled{false};
    int m_pumps = 0;

    void OutputLine(const std::string& line) override { m_reports.push_back(line); }
    void ReportWarning(const std::string& text, int number) override {
        m_reports.push_back("warning " + std::to_string(number) + " " + text);
    }
    void ReportError(const std::string& text, int number) override {
        m_reports.push_back("error " + std::to_string(number) + " " + text);
    }
    int IsCancelled() override { return m_cancelled ? 1 : 0; }
    void PumpMessages() override { ++m_pumps; }
};

// Waits until the step is cancelled; 1000 then.
int WaitForCancel(CBuildReporter& reporter) {
    while (!reporter.IsCancelled())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 1000;
}

} // namespace

TEST(StepAhead, ReportsAreHeldUntilFinishThenPassedOnInOrder) {
    // Declared before the step so that it outlives the function that captures it by reference.
    std::atomic<bool> done{false};
    CStepAhead step;
    step.Start([&](CBuildReporter& reporter) {
        reporter.OutputLine("> first");
        reporter.ReportWarning("careful", 7250);
        reporter.OutputLine("> second");
        reporter.ReportError("broken", 4201);
        done = true;
        return 4201;
    });
    EXPECT_TRUE(step.IsHeld());
    // Waiting here means the step has made its four reports before the log exists, so "> before"
    // coming first shows that they were held.
    while (!done)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    CReportLog log;
    log.OutputLine("> before");
    EXPECT_EQ(step.Finish(log, kSlice), 4201);
    EXPECT_EQ(log.m_reports, (std::vector<std::string>{"> before", "> first", "warning 7250 careful", "> second",
                                                        "error 4201 broken"}));
    EXPECT_FALSE(step.IsHeld());
}

TEST(StepAhead, FinishPumpsWhileItWaitsAndPassesTheCancelOn) {
    CStepAhead step;
    step.Start([](CBuildReporter& reporter) {
        reporter.OutputLine("> waiting");
        return WaitForCancel(reporter);
    });
    CReportLog log;
    std::thread canceller([&] {
        // The delay lets Finish wait for many 5 ms slices before the cancel arrives, which gives
        // it time to pump.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        log.m_cancelled = true;
    });
    EXPECT_EQ(step.Finish(log, kSlice), 1000);
    // The thread refers to log and must end before log is destroyed; destroying an unjoined
    // std::thread would also terminate the program.
    canceller.join();
    EXPECT_GT(log.m_pumps, 0);
    EXPECT_EQ(log.m_reports, std::vector<std::string>{"> waiting"});
}

TEST(StepAhead, AbandonCancelsTheStepAndDropsItsReports) {
    // Starts at -1, which the step never returns, and sits outside the block so it can be read
    // after the step is destroyed.
    std::atomic<int> result{-1};
    {
        CStepAhead step;
        step.Start([&](CBuildReporter& reporter) {
            reporter.OutputLine("> dropped");
            return result = WaitForCancel(reporter);
        });
        step.Abandon();
        // Read with no wait in between, so Abandon has to return only after the step has ended.
        EXPECT_EQ(result, 1000);
        EXPECT_FALSE(step.IsHeld());

        // A step started again runs afresh; leaving the scope abandons it too.
        result = -1;
        step.Start([&](CBuildReporter& reporter) { return result = WaitForCancel(reporter); });
    }
    EXPECT_EQ(result, 1000);
}
