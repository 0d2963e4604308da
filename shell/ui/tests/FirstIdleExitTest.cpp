// The start-up benchmark's switch: with VRK_EXIT_AT_FIRST_IDLE set a program says when it is
// first idle with its window painted and ends; without it nothing changes.
#include "shell/ui/FirstIdleExit.h"
#include "shell/ui/tests/ProgramRun.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Gives the first test proof that the window was really painted, since a loop that ended before
// any paint event would leave the count at 0.
class CPaintCounter : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

// Each step queues the next, so the loop is busy until the last has run.
void QueueSteps(int* done, int total) {
    // A zero timeout runs the step on a later pass of the event loop, not inside this call. With a
    // total of 50 the fiftieth step finds 50 < 50 false and queues nothing more. The counter is
    // held by pointer and must outlive the loop.
    QTimer::singleShot(0, qApp, [done, total] {
        if (++*done < total)
            QueueSteps(done, total);
    });
}

std::string Contents(std::FILE* file) {
    // Writing left the position at the end of the stream, so reading has to start over from the
    // front.
    std::rewind(file);
    std::string text;
    // The int keeps EOF apart from a byte of value 255, which a char could confuse with it.
    for (int c; (c = std::fgetc(file)) != EOF;)
        text += char(c);
    return text;
}

} // namespace

TEST(FirstIdleExit, EndsTheLoopOnceThePaintedWindowHasNothingLeftToDo) {
    qputenv(kExitAtFirstIdleVariable, "1");
    std::FILE* out = std::tmpfile();
    ASSERT_TRUE(out);
    CPaintCounter window;
    window.resize(200, 100);
    window.show();
    int done = 0;
    // Queued before the switch is armed, so work is already waiting when the watch for idleness
    // begins.
    QueueSteps(&done, 50);
    ArmFirstIdleExit(window, out);
    EXPECT_EQ(QApplication::exec(), 0);
    qunsetenv(kExitAtFirstIdleVariable);
    EXPECT_EQ(Contents(out), std::string(kFirstIdleLine) + "\n");
    EXPECT_GT(window.paints, 0);
    EXPECT_EQ(done, 50) << "ended while work was still queued";
    std::fclose(out);
}

TEST(FirstIdleExit, WithoutTheVariableNothingIsWrittenAndTheLoopRunsOn) {
    qunsetenv(kExitAtFirstIdleVariable);
    std::FILE* out = std::tmpfile();
    ASSERT_TRUE(out);
    QWidget window;
    window.show();
    ArmFirstIdleExit(window, out);
    // The switch ends the loop with 0, so a result of 7 shows that this timer ended it and not the
    // switch.
    QTimer::singleShot(300, qApp, [] { QCoreApplication::exit(7); });
    EXPECT_EQ(QApplication::exec(), 7);
    EXPECT_EQ(Contents(out), "");
    std::fclose(out);
}

// Both programs as the benchmark starts them.
TEST(FirstIdleExit, BothProgramsReportTheirFirstIdleMomentAndEnd) {
    CTempFolder folder;
    const struct {
        const char* program;
        std::string arguments;
    } cases[] = {
        {"vrkdesign", "'" + std::string(kVrkSourceDir) + "/samples/sample.vrk'"},
        {"QNScriptEditor", ""},
    };
    for (const auto& c : cases) {
        const std::string out = folder / "out.txt", err = folder / "err.txt";
        // HOME and the configuration folder lie in the temporary folder, which keeps the user's
        // own settings out of the run.
        const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen " +
                                    std::string(kExitAtFirstIdleVariable) + "=1 HOME='" + folder.Path() +
                                    "' XDG_CONFIG_HOME='" + (folder / "config") + "' '" +
                                    (BuildTree() / "bin" / c.program).string() + "' " + c.arguments + " >'" + out +
                                    "' 2>'" + err + "'";
        const int raw = std::system(command.c_str());
        // WEXITSTATUS means something only for a process that exited normally, so this check has
        // to come first.
        ASSERT_TRUE(raw != -1 && WIFEXITED(raw)) << c.program << ": " << ReadFileText(err);
        EXPECT_EQ(WEXITSTATUS(raw), 0) << c.program << ": " << ReadFileText(err);
        EXPECT_EQ(ReadFileText(out), std::string(kFirstIdleLine) + "\n") << c.program;
    }
}
