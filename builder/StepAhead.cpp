#include "builder/StepAhead.h"

#include "platform/AddressSpace.h"

std::launch AheadPolicy() {
    return ThreadsThatFit(1) ? std::launch::async | std::launch::deferred : std::launch::deferred;
}

void CStepAhead::CHeldReports::OutputLine(const std::string& line) {
    m_reports.push_back({Kind::Line, line, 0});
}

void CStepAhead::CHeldReports::ReportWarning(const std::string& text, int number) {
    m_reports.push_back({Kind::Warning, text, number});
}

void CStepAhead::CHeldReports::ReportError(const std::string& text, int number) {
    m_reports.push_back({Kind::Error, text, number});
}

void CStepAhead::CHeldReports::PassOn(CBuildReporter& reporter) const {
    for (const Report& report : m_reports) {
        switch (report.kind) {
        case Kind::Line: reporter.OutputLine(report.text); break;
        case Kind::Warning: reporter.ReportWarning(report.text, report.number); break;
        case Kind::Error: reporter.ReportError(report.text, report.number); break;
        }
    }
}

CStepAhead::~CStepAhead() {
    Abandon();
}

void CStepAhead::Start(Step step) {
    Abandon();
    m_held = std::make_unique<CHeldReports>();
    // The reports are only read on the build's thread after the future has given the result.
    // A step without a thread of its own runs when Finish asks for it: the run is handed over
    // as a copy, since a thread that failed to start keeps what it took.
    const auto run = [held = m_held.get(), step = std::move(step)] { return step(*held); };
    m_result = std::async(AheadPolicy(), run);
}

int CStepAhead::Finish(CBuildReporter& reporter, std::chrono::milliseconds slice) {
    while (m_result.wait_for(slice) == std::future_status::timeout) {
        reporter.PumpMessages();
        if (reporter.IsCancelled())
            m_held->Cancel();
    }
    const int result = m_result.get();
    m_held->PassOn(reporter);
    m_held.reset();
    return result;
}

void CStepAhead::Abandon() {
    if (!m_result.valid())
        return;
    m_held->Cancel();
    // A step that never started is dropped unrun.
    if (m_result.wait_for(std::chrono::seconds(0)) != std::future_status::deferred)
        m_result.wait();
    m_result = {};
    m_held.reset();
}
