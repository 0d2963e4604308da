#include "builder/tests/BuilderFixture.h"

#include "builder/SetupBuilderReceiver.h"
#include "testsupport/ProcessState.h"

#include <csignal>
#include <filesystem>
#include <fstream>

namespace {

class ToolRunTest : public BuilderTest {
protected:
    // A shell script that the test runs as a tool.
    std::string Script(const std::string& name, const std::string& body) {
        const std::string path = m_t.Write(name, "#!/bin/sh\n" + body + "\n");
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return path;
    }
};

} // namespace

TEST_F(ToolRunTest, EachPipePieceOfAToolBecomesOneLogLine) {
    const std::string tool = Script("talks.sh", "printf 'one\\ntwo\\n'\nsleep 0.3\nprintf 'trouble' >&2");
    CRecordingBuilder builder(true, &Doc());
    CSetupBuilderReceiver receiver(&builder);
    uint32_t exitCode = 99;
    EXPECT_EQ(CQNExecute().Execute(receiver, tool, "", "", &exitCode, nullptr), 0);
    EXPECT_EQ(exitCode, 0u);
    // Two lines written at once arrive as one piece and stay one entry, line ends and all.
    EXPECT_EQ(builder.m_lines, (std::vector<std::string>{"one\ntwo\n", "trouble"}));
    EXPECT_GT(builder.m_pumps, 0);
}

TEST_F(ToolRunTest, ASilentToolLogsNothing) {
    CRecordingBuilder builder(true, &Doc());
    CSetupBuilderReceiver receiver(&builder);
    EXPECT_EQ(CQNExecute().Execute(receiver, Script("quiet.sh", "exit 4"), "", "", nullptr, nullptr), 0);
    EXPECT_TRUE(builder.m_lines.empty());
}

TEST_F(ToolRunTest, StopBuildEndsAToolAndEverythingItStarted) {
    const std::string pidFile = m_t / "sleep.pid";
    const std::string tool = Script("waits.sh", "sleep 30 &\necho $! > '" + pidFile + "'\necho started\nwait");

    // Stop Build is pressed once the tool has said it started.
    class CStoppingBuilder : public CRecordingBuilder {
    public:
        using CRecordingBuilder::CRecordingBuilder;
        int IsCancelled() override { return !m_lines.empty(); }
    } builder(true, &Doc());
    CSetupBuilderReceiver receiver(&builder);
    uint32_t exitCode = 0, pid = 0;
    EXPECT_EQ(CQNExecute().Execute(receiver, tool, "", "", &exitCode, &pid), CQNExecute::kCancelled);
    EXPECT_EQ(builder.m_lines, std::vector<std::string>{"started\n"});
    EXPECT_NE(exitCode, 0u);
    EXPECT_NE(exitCode, uint32_t(CQNExecute::kStillActive));
    // The tool itself is reaped before the run returns; its child goes with the group.
    EXPECT_NE(kill(pid_t(pid), 0), 0);
    pid_t child = 0;
    ASSERT_TRUE(std::ifstream(pidFile) >> child);
    EXPECT_TRUE(WaitUntilProcessEnds(child));
}

TEST_F(ToolRunTest, ACancelledBuildStartsNoTool) {
    const std::string marker = m_t / "ran";
    CRecordingBuilder builder(true, &Doc());
    builder.m_cancelAfterPolls = 1;
    CSetupBuilderReceiver receiver(&builder);
    EXPECT_EQ(CQNExecute().Execute(receiver, Script("marks.sh", "touch '" + marker + "'"), "", "", nullptr, nullptr),
              CQNExecute::kCancelled);
    EXPECT_FALSE(std::filesystem::exists(marker));
    EXPECT_TRUE(builder.m_lines.empty());
}
