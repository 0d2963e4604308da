// A worker-thread base class on std::thread. A derived class writes the thread body; the owner
// starts it, sends it 32-bit command words and stops it. Threads given the same
// synchronisation name share one lock.
//
// Field ownership: m_commands, m_lastQueued and m_terminate are guarded by m_queueLock (any
// thread); m_exitCode is written by the worker when its body ends and by the owner around
// start and stop (atomic); m_thread is touched by the owner only.
#pragma once

#include "platform/Archive.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace QN {

class CThreadException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CThread : public CObject {
public:
    // Command words: the wait gives CMD_TIMEOUT when nothing came in time; Start posts
    // CMD_START and Stop CMD_STOP. Other values are the derived class's own.
    enum : uint32_t { CMD_TIMEOUT = 1, CMD_START = 2, CMD_STOP = 7 };
    // Exit code before the first start, and while the body runs.
    enum : int { EXIT_NOT_STARTED = -2, STILL_ACTIVE = 259 };

    // The stack size is accepted for callers written against it; threads get the system's
    // default stack.
    explicit CThread(const std::string& syncName = "", size_t stackSize = 0);
    // A thread still running is asked to stop and waited for.
    ~CThread() override;
    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;

    const CRuntimeClass* GetRuntimeClass() const override;

    // Starts the body and posts CMD_START; a running thread refuses with "Thread is already
    // started!"; a thread the system cannot create throws with the system's message.
    void Start();
    // Posts CMD_STOP and checks every 100 ms, up to pollCount times, whether the body has
    // ended; returns the exit code (STILL_ACTIVE when it is still running).
    int Stop(int pollCount);
    // Ends the thread with the exit code: the body is asked to stop (WaitForCommand returns
    // CMD_STOP from then on and IsTerminating is true) and waited for, since a thread cannot
    // be killed safely here; then OnTerminated runs.
    void Terminate(int exitCode);

    // Queues a command for the body; a command equal to the last one queued is not queued again.
    void PostCommand(uint32_t command);
    int GetExitCode() const { return m_exitCode; }
    bool IsRunning() const { return m_exitCode == STILL_ACTIVE; }

    // The lock shared by every thread of the same synchronisation name.
    void Lock() { m_sync->lock(); }
    void Unlock() { m_sync->unlock(); }
    bool SharesLockWith(const CThread& other) const { return m_sync == other.m_sync; }

protected:
    // The thread body; its result is the exit code.
    virtual int ThreadHandler() = 0;
    // Runs on the owner's thread after Terminate.
    virtual void OnTerminated() {}

    // For the body: the next command, or CMD_TIMEOUT when none arrives within the time.
    uint32_t WaitForCommand(unsigned timeoutMs);
    bool IsTerminating();

private:
    void Join();

    static const CRuntimeClass classInfo;
    std::shared_ptr<std::recursive_mutex> m_sync;
    std::thread m_thread;
    std::atomic<int> m_exitCode{EXIT_NOT_STARTED};

    std::mutex m_queueLock;
    std::condition_variable m_queueSignal;
    std::deque<uint32_t> m_commands;
    uint32_t m_lastQueued = 0;
    bool m_hasQueued = false;
    bool m_terminate = false;
};

} // namespace QN
