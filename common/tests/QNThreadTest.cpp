/*
 * Drives a worker thread through its life: start, queued commands, stop with a time limit, and
 * forced termination. RecordingThread notes each command it receives and returns their number as
 * its exit code, so tests can check both order and count. The record is shared between the worker
 * and the test, and a lock guards it. Stop has to come before a second Start.
 */
#include "common/QNThread.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <mutex>
#include <vector>

namespace {

// Records every command until CMD_STOP, then exits with the number of commands it saw.
class RecordingThread : public QN::CThread {
public:
    explicit RecordingThread(const std::string& name = "") : CThread(name) {}
    std::vector<uint32_t> Seen() {
        // The list is copied under the lock, since the worker may be adding to it while a test
        // reads.
        std::lock_guard<std::mutex> guard(m_lock);
        return m_seen;
    }
    bool terminatedHook = false;
    // The worker reads this before every wait without a lock, so set it before Start.
    unsigned waitMs = 2000;

protected:
    int ThreadHandler() override {
        for (;;) {
            const uint32_t command = WaitForCommand(waitMs);
            {
                // The inner block releases the lock before Seen takes it again below. A std::mutex
                // is not recursive, so holding it there would block the thread for good.
                std::lock_guard<std::mutex> guard(m_lock);
                m_seen.push_back(command);
            }
            if (command == CMD_STOP)
                return int(Seen().size());
        }
    }
    void OnTerminated() override { terminatedHook = true; }

private:
    std::mutex m_lock;
    std::vector<uint32_t> m_seen;
};

} // namespace

TEST(QNThread, RunsTheBodyWithStartFirstAndStopsWithItsExitCode) {
    RecordingThread thread;
    EXPECT_EQ(thread.GetExitCode(), QN::CThread::EXIT_NOT_STARTED);
    thread.Start();
    EXPECT_EQ(thread.GetExitCode(), QN::CThread::STILL_ACTIVE);
    thread.PostCommand(40);
    thread.PostCommand(40);
    thread.PostCommand(41);
    // Four commands were seen: start, 40, 41 and stop.
    EXPECT_EQ(thread.Stop(50), 4);
    EXPECT_EQ(thread.Seen(), (std::vector<uint32_t>{QN::CThread::CMD_START, 40, 41, QN::CThread::CMD_STOP}))
        << "a command equal to the last queued one is not queued again";
}

TEST(QNThread, SecondStartIsRefusedWhileRunningButAllowedAfterStop) {
    RecordingThread thread;
    thread.Start();
    try {
        thread.Start();
        FAIL() << "no exception";
    } catch (const QN::CThreadException& e) {
        EXPECT_STREQ(e.what(), "Thread is already started!");
    }
    thread.Stop(50);
    thread.Start();
    // The record is not cleared between runs, so two starts and two stops make 4.
    EXPECT_EQ(thread.Stop(50), 4) << "the second run adds its own start and stop";
}

TEST(QNThread, WaitGivesTimeoutCommandWhenNothingArrives) {
    RecordingThread thread;
    thread.waitMs = 1;
    thread.Start();
    // Stop is queued after the start command; timeouts may come between, and on a busy
    // machine also before the start command, since the body runs before Start posts it.
    thread.Stop(50);
    const std::vector<uint32_t> seen = thread.Seen();
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), uint32_t(QN::CThread::CMD_START)), 1);
    EXPECT_EQ(seen.back(), QN::CThread::CMD_STOP);
    // Leaves out the last entry, the stop command checked above; before it there may be only the
    // one start and any number of timeouts.
    for (size_t i = 0; i + 1 < seen.size(); ++i) {
        if (seen[i] != QN::CThread::CMD_START) {
            EXPECT_EQ(seen[i], QN::CThread::CMD_TIMEOUT);
        }
    }
}

TEST(QNThread, StopThatDoesNotFinishInTimeReportsStillActive) {
    // Its body never looks at commands, so a stop request cannot end it; only the flag does. The
    // flag is atomic because the test sets it while the worker polls it.
    class Busy : public QN::CThread {
    public:
        std::atomic<bool> release{false};

    protected:
        int ThreadHandler() override {
            while (!release)
                std::this_thread::yield();
            return 5;
        }
    } busy;
    busy.Start();
    EXPECT_EQ(busy.Stop(1), QN::CThread::STILL_ACTIVE);
    busy.release = true;
    // After a stop that ran out of time the thread is still running, so Stop can be called again
    // to collect its exit code.
    EXPECT_EQ(busy.Stop(50), 5);
}

TEST(QNThread, TerminateSetsTheExitCodeAndRunsTheHook) {
    RecordingThread thread;
    thread.Start();
    // The body ends without returning a count, so the exit code is the one given here.
    thread.Terminate(99);
    EXPECT_EQ(thread.GetExitCode(), 99);
    EXPECT_TRUE(thread.terminatedHook);
    EXPECT_FALSE(thread.IsRunning());
}

TEST(QNThread, ThreadsOfOneNameShareTheirLock) {
    RecordingThread a("render"), b("render"), c("other");
    // The lock goes by the thread's name, not by the object: two separate objects named "render"
    // share one.
    EXPECT_TRUE(a.SharesLockWith(b));
    EXPECT_FALSE(a.SharesLockWith(c));
}
