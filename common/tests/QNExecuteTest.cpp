/*
 * Runs real shell scripts through CQNExecute and checks what comes back: output, exit code,
 * process id and the result for failed starts. A receiver gets the output in pieces and can end
 * the run, either by its cancel flag or by refusing a piece; the tests then check that the process
 * is really gone. Further tables cover how an argument text is split and quoted by the Windows
 * rules, and when a command is refused before anything starts. The scripts print or write files in
 * a chosen order, because the cancel tests depend on it.
 */
#include "common/QNExecute.h"

#include "platform/HostText.h"
#include "testsupport/ProcessState.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class QNExecuteTest : public ::testing::Test {
protected:

    // Writes an executable shell script into the test folder and returns its path.
    std::string Script(const std::string& name, const std::string& body) {
        std::string path = (m_dir / name).string();
        // The stream is a temporary that closes at the end of this statement. The file must be
        // closed before it is run, as the system can refuse to execute a file still open for
        // writing.
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        chmod(path.c_str(), 0755);
        return path;
    }

    // Must be declared before m_dir, whose initial value is taken from it; members are constructed
    // in the order of their declaration.
    CTempFolder m_tmp;
    fs::path m_dir{m_tmp.Path()};
};

// Records every piece and can stop the run.
class CRecordingReceiver : public CQNExecute::CRedirectReceiver {
public:
    bool OnOutput(const std::string& text) override {
        m_out.push_back(text);
        m_outBytes += text.size();
        // Returning false refuses the piece and so ends the run. The piece has been recorded by
        // then.
        return m_acceptOutput;
    }
    bool OnError(const std::string& text) override {
        m_err += text;
        return true;
    }
    // A limit of 0 means that the run is not cancelled from here; otherwise it is cancelled once
    // that many bytes have arrived.
    bool IsCancelled() override { return m_cancelAfterBytes && m_outBytes >= m_cancelAfterBytes; }
    void PumpMessages() override { ++m_pumps; }

    std::vector<std::string> m_out;
    std::string m_err;
    size_t m_outBytes = 0;
    size_t m_cancelAfterBytes = 0;
    bool m_acceptOutput = true;
    int m_pumps = 0;
};

TEST_F(QNExecuteTest, CapturesBothStreamsInPiecesAndTheExitCode) {
    // Writes 8192 letters to one stream and a line to the other, then ends with a code of its own,
    // so that mixed streams or a lost tail would show.
    std::string prog = Script("writer.sh", "head -c 8192 /dev/zero | tr '\\000' x\necho oops >&2\nexit 3");
    CRecordingReceiver receiver;
    // Start values that this run cannot give, so the checks below prove that both were written.
    uint32_t exitCode = 99, pid = 0;
    EXPECT_EQ(CQNExecute().Execute(receiver, prog, "", "", &exitCode, &pid), 0);
    EXPECT_EQ(exitCode, 3u);
    EXPECT_NE(pid, 0u);
    std::string all;
    for (const std::string& piece : receiver.m_out) {
        EXPECT_LE(piece.size(), CQNExecute::kPieceSize);
        all += piece;
    }
    // Two or more pieces show that the output was handed over in parts and not collected first.
    EXPECT_GE(receiver.m_out.size(), 2u);
    EXPECT_EQ(all, std::string(8192, 'x'));
    EXPECT_EQ(receiver.m_err, "oops\n");
}

TEST_F(QNExecuteTest, CancelStopsAProgramThatKeepsRunning) {
    std::string prog = Script("stays.sh", "head -c 8192 /dev/zero\nwhile :; do sleep 1; done");
    CRecordingReceiver receiver;
    // Exactly what the script prints before its endless loop, so the cancel comes after the last
    // byte and the count below can be exact.
    receiver.m_cancelAfterBytes = 8192;
    uint32_t exitCode = 0, pid = 0;
    EXPECT_EQ(CQNExecute().Execute(receiver, prog, "", "", &exitCode, &pid), CQNExecute::kCancelled);
    EXPECT_EQ(receiver.m_outBytes, 8192u);
    // The program was interrupted and reaped: its real status, not a stale code.
    EXPECT_EQ(exitCode, 128u + SIGINT);
    // Signal 0 sends nothing and just asks whether the process exists. One that has ended but is
    // not yet reaped would still be found, so a failure here means that it was reaped.
    EXPECT_NE(kill(pid_t(pid), 0), 0) << "the program is reaped before the run returns";
}

TEST_F(QNExecuteTest, CancelKillsWhatIgnoresTheInterrupt) {
    const std::string pidFile = (m_dir / "child.pid").string();
    // The script ignores the interrupt, and its child inherits that, so a kill is needed for both.
    // The child's id is written before "started" is printed; as the cancel waits for the first
    // byte of output, the file is complete by the time it is read.
    std::string prog = Script("ignores.sh", "trap '' INT\nsleep 30 &\necho $! > '" + pidFile +
                                                "'\necho started\nwait");
    CRecordingReceiver receiver;
    receiver.m_cancelAfterBytes = 1;
    uint32_t exitCode = 0, pid = 0;
    EXPECT_EQ(CQNExecute().Execute(receiver, prog, "", "", &exitCode, &pid), CQNExecute::kCancelled);
    EXPECT_EQ(exitCode, 128u + SIGKILL);
    EXPECT_NE(kill(pid_t(pid), 0), 0);
    std::ifstream in(pidFile);
    pid_t child = 0;
    ASSERT_TRUE(in >> child);
    // The child belongs to the script and not to the test, so the test cannot reap it and has to
    // wait until it is gone.
    EXPECT_TRUE(WaitUntilProcessEnds(child)) << "the program's own child goes with its group";
}

TEST_F(QNExecuteTest, MessagesRunWhileTheProgramRuns) {
    // Prints nothing, so the message calls counted below must come from the waiting itself and not
    // from arriving output.
    std::string prog = Script("sleeps.sh", "sleep 0.3");
    CRecordingReceiver receiver;
    EXPECT_EQ(CQNExecute().Execute(receiver, prog, "", "", nullptr, nullptr), 0);
    EXPECT_GT(receiver.m_pumps, 0);
}

TEST_F(QNExecuteTest, AProgramThatClosesItsPipesAndRunsOnIsWaitedForAndCanBeCancelled) {
    // After both pipes have closed, the run keeps looking for the program's end (and at the
    // messages and the cancel flag) until it has really ended.
    std::string prog = Script("closes.sh", "echo going quiet\nexec >&- 2>&-\nsleep 0.5\nexit 7");
    CRecordingReceiver receiver;
    uint32_t exitCode = 0;
    EXPECT_EQ(CQNExecute().Execute(receiver, prog, "", "", &exitCode, nullptr), 0);
    EXPECT_EQ(exitCode, 7u);
    EXPECT_GT(receiver.m_pumps, 0);

    // Cancelled once its output is in, while it runs on without pipes. The program becomes the
    // one process that runs on: a shell looping over sleeps may take an interrupt that lands
    // between two of them for its child's own and run on until it is killed.
    std::string quiet = Script("quiet.sh", "echo x\nexec >&- 2>&-\nexec sleep 60");
    CRecordingReceiver canceller;
    // The length of "x" and its line end: the cancel holds off until the whole line is in.
    canceller.m_cancelAfterBytes = 2;
    uint32_t pid = 0;
    EXPECT_EQ(CQNExecute().Execute(canceller, quiet, "", "", &exitCode, &pid), CQNExecute::kCancelled);
    EXPECT_EQ(exitCode, 128u + SIGINT);
    EXPECT_NE(kill(pid_t(pid), 0), 0);
}

TEST_F(QNExecuteTest, ReceiverStopsTheRun) {
    std::string marker = (m_dir / "started").string();
    std::string prog = Script("touch.sh", "echo x; touch '" + marker + "'");
    struct AlwaysCancelled : CRecordingReceiver {
        bool IsCancelled() override { return true; }
    } before;
    EXPECT_EQ(CQNExecute().Execute(before, prog, "", "", nullptr, nullptr), CQNExecute::kCancelled);
    // Gives a program started by mistake a tenth of a second to create the marker; checking at
    // once could miss it.
    usleep(100000);
    EXPECT_FALSE(fs::exists(marker)) << "a receiver cancelled before the start starts nothing";

    CRecordingReceiver refuses;
    // The cancel flag stays false for this receiver, so the refusal of the output is the sole
    // cause of the cancelled result.
    refuses.m_acceptOutput = false;
    uint32_t exitCode = 7;
    EXPECT_EQ(CQNExecute().Execute(refuses, prog, "", "", &exitCode, nullptr), CQNExecute::kCancelled);
}

// The script prints each argument in brackets, which shows where one ends and the next begins. A
// shell would have replaced $HOME, ended the command at the semicolon and run the backquoted word;
// here all three arrive as plain text.
TEST_F(QNExecuteTest, ArgumentsFollowWindowsQuotingAndNeverReachAShell) {
    std::string prog = Script("args.sh", "for a in \"$@\"; do printf '[%s]' \"$a\"; done");
    std::string out, err;
    uint32_t exitCode = 1;
    ASSERT_EQ(CQNExecute().ExecuteToStrings(&out, &err, prog, "\"a b\" $HOME ; rm `x` \"q\\\"q\"", "", &exitCode, nullptr), 0);
    EXPECT_EQ(out, "[a b][$HOME][;][rm][`x`][q\"q]");
    EXPECT_EQ(exitCode, 0u);
}

TEST(SplitWindowsArgumentsTest, FollowsTheRuntimeRules) {
    struct Row {
        const char* text;
        std::vector<std::string> args;
        const char* why;
    } rows[] = {
        {"", {}, "nothing"},
        {"  a\tb  ", {"a", "b"}, "blanks and tabs separate"},
        {"\"a b\" c", {"a b", "c"}, "quotes group"},
        {"a\"b c\"d", {"ab cd"}, "quotes inside an argument"},
        {"\"\"", {""}, "an empty quoted argument is kept"},
        {"a\\\\b", {"a\\\\b"}, "backslashes not before a quote are literal"},
        {"a\\\"b", {"a\"b"}, "an odd run before a quote escapes it"},
        {"\"a\\\\\" b", {"a\\", "b"}, "an even run before a quote halves and the quote closes"},
        {"\"C:\\Program Files\\x\\\\\"", {"C:\\Program Files\\x\\"}, "a quoted folder with a final backslash"},
        {"\"a\"\"b\"", {"a\"b"}, "two quotes inside quotes give one"},
        {"\"open", {"open"}, "an unclosed quote runs to the end"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(SplitWindowsArguments(r.text), r.args) << r.why;
}

// Checks the quoted text and also that splitting undoes the quoting. A second argument is added
// behind it, because a quote left open or closed too early would swallow "next" or cut the first
// argument in pieces.
TEST(QuoteWindowsArgumentTest, SplitGivesEveryArgumentBack) {
    struct Row {
        std::string argument;
        const char* quoted;
        const char* why;
    } rows[] = {
        {"plain", "plain", "nothing to quote"},
        {"", "\"\"", "an empty argument is kept"},
        {"a b", "\"a b\"", "a blank"},
        {"say \"hi\"", "\"say \\\"hi\\\"\"", "quotes are escaped"},
        {"C:\\dir\\", "C:\\dir\\", "backslashes alone stay as they are"},
        {"C:\\my dir\\", "\"C:\\my dir\\\\\"", "a final backslash doubles inside quotes"},
        {"a\\\"b", "\"a\\\\\\\"b\"", "backslashes before a quote double, plus one"},
        {"x\" -pass secret", "\"x\\\" -pass secret\"", "a quote cannot end the argument early"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(QuoteWindowsArgument(r.argument), r.quoted) << r.why;
        EXPECT_EQ(SplitWindowsArguments(QuoteWindowsArgument(r.argument) + " next"),
                  (std::vector<std::string>{r.argument, "next"}))
            << r.why;
    }
}

TEST_F(QNExecuteTest, WorkingFolderAndStartFailures) {
    std::string prog = Script("pwd.sh", "pwd");
    std::string out;
    ASSERT_EQ(CQNExecute().ExecuteToStrings(&out, nullptr, prog, "", m_dir.string(), nullptr, nullptr), 0);
    // The script prints the real folder, so symbolic links in the temporary path are resolved
    // before comparing.
    EXPECT_EQ(out, fs::canonical(m_dir).string() + "\n");

    // The two long argument texts fail for different reasons: 32768 characters are too many by
    // themselves, while 32760 would fit alone but not with the program's path in front.
    struct Row {
        std::string program, arguments, folder;
        int expected;
        const char* why;
    } rows[] = {
        {(m_dir / "missing").string(), "", "", 2, "a missing program"},
        {prog, "", (m_dir / "nofolder").string(), CQNExecute::kBadWorkingFolder, "a missing working folder"},
        {prog, "", std::string(260, 'f'), CQNExecute::kInvalidParameter, "a working folder of 260 characters"},
        {prog, std::string(32768, 'a'), "", CQNExecute::kInvalidParameter, "arguments that fill the whole buffer"},
        {prog, std::string(32760, 'a'), "", CQNExecute::kCommandTooLong, "a command line that does not fit"},
    };
    for (const Row& r : rows) {
        // A start value that must survive: on a failed start the exit code is left untouched, so a
        // caller must look at the result first.
        uint32_t exitCode = 42;
        EXPECT_EQ(CQNExecute().ExecuteToStrings(nullptr, nullptr, r.program, r.arguments, r.folder, &exitCode, nullptr),
                  r.expected)
            << r.why;
        EXPECT_EQ(exitCode, 42u) << r.why << ": nothing started";
    }
}

// A project's pre- and post-build programs, their arguments and their folders are program
// text: each reaches the host in its own form, so that the program named is the one that runs.
TEST_F(QNExecuteTest, ProgramArgumentsAndFolderNamedWithLettersAbove127) {
    // The octal form is needed in the first word: a hexadecimal escape would also take in the "e"
    // that follows it.
    const std::string folder = "Donn\351es \xFC \xDF \x80";
    // On disk the folder and script have UTF-8 names, while the run below is given the one-byte
    // texts. It can succeed only if program, argument and folder are each converted.
    const fs::path hostFolder = m_dir / TextToUtf8(folder);
    fs::create_directories(hostFolder);
    Script(TextToUtf8(folder) + "/caf\xC3\xA9.sh", "printf '%s|' \"$(pwd)\" \"$@\"");
    const std::string program = m_dir.string() + "/" + folder + "/caf\xE9.sh";
    std::string out;
    uint32_t exitCode = 1;
    ASSERT_EQ(CQNExecute().ExecuteToStrings(&out, nullptr, program, "\"fond_\xE9t\xE9.png\"", m_dir.string() + "/" + folder,
                                            &exitCode, nullptr),
              0);
    EXPECT_EQ(exitCode, 0u);
    // printf repeats its format for each value, so the folder and the argument both end in a bar.
    // Both come back as the UTF-8 bytes the program saw, not converted back.
    EXPECT_EQ(out, fs::canonical(hostFolder).string() + "|fond_\xC3\xA9t\xC3\xA9.png|");
}

// Runs without a receiver. When RunProgram is told not to wait, true says that the program was
// started and nothing about how it ended.
TEST_F(QNExecuteTest, PlainRunsWaitForTheExitCode) {
    std::string prog = Script("exit5.sh", "exit 5");
    uint32_t exitCode = 0;
    EXPECT_EQ(CQNExecute().ExecuteProgram(prog, "", "", true, 0, &exitCode, nullptr), 0);
    EXPECT_EQ(exitCode, 5u);
    EXPECT_TRUE(RunProgram(prog, "", "", true));
    EXPECT_TRUE(RunProgram(prog, "", "", false));
    EXPECT_FALSE(RunProgram((m_dir / "missing").string(), "", "", true));
    // 500 characters are already too many here, far fewer than the captured runs above are tested
    // with.
    EXPECT_FALSE(RunProgram(prog, std::string(500, 'a'), "", true)) << "too long for its buffer: refused, not cut";
}

// The program is quoted only if its path needs it, and empty arguments leave no blank at the end.
// Codes outside the table, such as 33 and -1, share one text. The last text holds its special sign
// as a single byte, not as UTF-8.
TEST(QNExecuteTextTest, CommandLineAndShellErrorTexts) {
    EXPECT_EQ(BuildCommandLine("/opt/tool", ""), "/opt/tool");
    EXPECT_EQ(BuildCommandLine("/opt/my tool", "-x 1"), "\"/opt/my tool\" -x 1");
    EXPECT_EQ(GetShellErrorText(33), "Unknown Error");
    EXPECT_EQ(GetShellErrorText(-1), "Unknown Error");
    EXPECT_EQ(GetShellErrorText(2), "The specified file was not found.");
    EXPECT_EQ(GetShellErrorText(11), "The .exe file is invalid (non-Win32\xAE .exe or error in .exe image).");
}

} // namespace
