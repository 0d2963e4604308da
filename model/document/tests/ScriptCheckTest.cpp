/*
 * Checks that a pending script check writes one HTML report beside the project file, then clears
 * its flag so that a second call returns an empty path.
 */
#include "DocumentFixture.h"

#include "common/QNEvent.h"
#include "model/ProjectData.h"

namespace {

class ScriptCheckTest : public DocumentTest {};

TEST_F(ScriptCheckTest, AConvertedProjectGetsItsReportOnceBesideTheProjectFile) {
    m_run.scriptCheckPending = true;
    CDesignDoc& doc = Doc();
    doc.SetPathName(m_t / "old/Legacy.vrk");
    m_t.MakeFolder("old");
    const auto script = [&](const char* name, const std::string& text) {
        CQNEvent* event = doc.m_ProjectData.FindEvent(name);
        if (!event)
            event = doc.m_ProjectData.Events.AddTail(new CQNEvent(name, "", ""));
        event->m_strScript = text;
    };
    script(kEventGlobalFunctions, "for k, v in t do");
    // The CR LF puts the loop on the script's second line, hence "[Line: 002]" below, and its
    // angle brackets must come out escaped.
    script(kEventOnStartup, "x = 1\r\nfor a in <b> do");

    const std::string report = doc.RunPendingScriptCheck();
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(report.rfind(m_t / "old/Legacy_", 0), 0u) << report;
    const std::string text = ReadFileText(report);
    EXPECT_NE(text.find("<h2>Global Functions</h2>\r\n<p><b>Global Functions:</b><br>\r\n[Line: 001] for k, v in t do"),
              std::string::npos);
    EXPECT_NE(text.find("[Line: 002] for a in &lt;b&gt; do<br>"), std::string::npos);
    // The first and last places found being the same means the line is reported exactly once.
    EXPECT_EQ(text.find("for k, v in t do"), text.rfind("for k, v in t do"));
    EXPECT_FALSE(m_run.scriptCheckPending);
    EXPECT_EQ(doc.RunPendingScriptCheck(), "") << "the check runs once";
}

} // namespace
