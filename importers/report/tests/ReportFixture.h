// A project document filled with one of everything the report describes, in a fresh
// temporary program folder, with local time fixed to UTC and a fixed report clock.
#pragma once

#include "importers/WorkProgress.h"
#include "importers/report/SetupReporter.h"
#include "model/document/DesignDoc.h"
#include "testsupport/TestRoots.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The output log as a list of lines.
class CRecordedOutput : public CWorkOutput {
public:
    void AppendLine(const std::string& text) override { lines.push_back(text); }
    std::vector<std::string> lines;
};

// Confirms Cancel at the given poll (1 = the first); 0 never.
class CCancelAtPoll : public CWorkCancel {
public:
    explicit CCancelAtPoll(int at) : m_at(at) {}
    void SetStatusText(const std::string& text) override { status = text; }
    bool PumpAndTestCancel() override { return ++polls == m_at; }
    int polls = 0;
    std::string status;

private:
    int m_at;
};

class ReportTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    CDesignDoc& Doc();
    // Fills the document with the fixture project and saves it as "Projects/Widget.vrk".
    void FillFixtureProject();
    // Runs a report of the document into PATH (the temporary "Reports/Widget_Report.htm"
    // when empty) and returns the result.
    int Run(const CReportSections& sections, const std::string& path = std::string(),
            CWorkCancel* cancel = nullptr);
    std::string ReportPath() const { return m_t / "Reports/Widget_Report.htm"; }

    CTestRoots m_t;
    CDesignRunState m_run;
    std::unique_ptr<CDesignDoc> m_doc;
    CRecordedOutput m_output;
    static constexpr std::time_t kReportTime = 1700000000; // 14-Nov-23 10:13:20 PM UTC

private:
    std::string m_oldTz;
    bool m_hadTz = false;
};
