// A step of the build run ahead of its place, on a thread of its own while the build does
// other work. What the step reports is held back and passed on when the build reaches the
// step's place, so the log, the counters and the order of the lines are those of the step run
// there. The step must not touch what the build thread changes meanwhile: it gets what it needs
// when it starts.
#pragma once

#include "builder/BuildReporter.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

// How work run beside the build starts: on a thread of its own where the system starts one and
// an address-space limit leaves room for it, else in its place when its result is asked for.
std::launch AheadPolicy();

class CStepAhead {
public:
    // The step's result is its error number (0 to go on), as the build's steps give it.
    using Step = std::function<int(CBuildReporter& reporter)>;

    CStepAhead() = default;
    // Abandons a step still held.
    ~CStepAhead();
    CStepAhead(const CStepAhead&) = delete;
    CStepAhead& operator=(const CStepAhead&) = delete;

    // Starts the step on its own thread (or, where none can start, leaves it to run in Finish);
    // a step still held is abandoned first.
    void Start(Step step);
    // Whether a step was started and neither finished nor abandoned.
    bool IsHeld() const { return m_result.valid(); }
    // Waits for the step in slices, pumping the reporter's messages and passing its cancel on
    // to the step; then passes what the step reported on to the reporter, in order, and
    // returns the step's result.
    int Finish(CBuildReporter& reporter, std::chrono::milliseconds slice);
    // Cancels the step and waits for it to end; what it reported is dropped.
    void Abandon();

private:
    // Holds the step's reports; its cancel flag is set from the build's thread.
    class CHeldReports : public CBuildReporter {
    public:
        void OutputLine(const std::string& line) override;
        void ReportWarning(const std::string& text, int number) override;
        void ReportError(const std::string& text, int number) override;
        int IsCancelled() override { return m_cancelled.load() ? 1 : 0; }
        void PumpMessages() override {}

        void Cancel() { m_cancelled.store(true); }
        void PassOn(CBuildReporter& reporter) const;

    private:
        enum class Kind { Line, Warning, Error };
        struct Report {
            Kind kind;
            std::string text;
            int number;
        };
        std::vector<Report> m_reports;
        std::atomic<bool> m_cancelled{false};
    };

    std::unique_ptr<CHeldReports> m_held;
    std::future<int> m_result;
};
