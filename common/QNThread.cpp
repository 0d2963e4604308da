/*
 * Runs a derived class's ThreadHandler on a std::thread and passes it commands through a queue.
 * m_exitCode doubles as the running state: it is STILL_ACTIVE from Start until the handler's
 * result replaces it. Ending is cooperative: Stop only posts a command and waits a limited time,
 * while Terminate and the destructor raise m_terminate and wait until the body returns, so a body
 * has to keep calling WaitForCommand or IsTerminating.
 */
#include "common/QNThread.h"

#include <chrono>
#include <map>
#include <system_error>

namespace QN {

namespace {

// The process-wide list of shared locks by synchronisation name; an entry lives as long as a
// thread of that name does.
std::shared_ptr<std::recursive_mutex> SharedLock(const std::string& name) {
    static std::mutex listLock;
    static std::map<std::string, std::weak_ptr<std::recursive_mutex>> locks;
    std::lock_guard<std::mutex> guard(listLock);
    // The map holds weak pointers, so names whose threads are all gone are swept out here rather
    // than when a thread ends.
    for (auto it = locks.begin(); it != locks.end();)
        it = it->second.expired() ? locks.erase(it) : std::next(it);
    std::shared_ptr<std::recursive_mutex> lock = locks[name].lock();
    if (!lock) {
        lock = std::make_shared<std::recursive_mutex>();
        locks[name] = lock;
    }
    return lock;
}

} // namespace

const CRuntimeClass CThread::classInfo{"CThread", 0, nullptr};

CThread::CThread(const std::string& syncName, size_t) : m_sync(SharedLock(syncName)) {}

CThread::~CThread() {
    if (m_thread.joinable()) {
        {
            std::lock_guard<std::mutex> guard(m_queueLock);
            // Set under the queue lock, so a worker about to sleep in WaitForCommand cannot miss
            // the signal.
            m_terminate = true;
        }
        m_queueSignal.notify_all();
        m_thread.join();
    }
}

const CRuntimeClass* CThread::GetRuntimeClass() const {
    return &classInfo;
}

void CThread::Start() {
    if (IsRunning())
        throw CThreadException("Thread is already started!");
    // A body that has ended leaves its std::thread joinable, and assigning over a joinable one
    // would end the process.
    Join();
    {
        std::lock_guard<std::mutex> guard(m_queueLock);
        m_commands.clear();
        m_hasQueued = false;
        m_terminate = false;
    }
    // Set before the thread exists; set afterwards, it could overwrite the result of a body that
    // finishes quickly.
    m_exitCode = STILL_ACTIVE;
    try {
        m_thread = std::thread([this] { m_exitCode = ThreadHandler(); });
    } catch (const std::system_error& error) {
        m_exitCode = EXIT_NOT_STARTED;
        throw CThreadException(error.code().message());
    }
    PostCommand(CMD_START);
}

int CThread::Stop(int pollCount) {
    PostCommand(CMD_STOP);
    // A pollCount of 20 waits about two seconds at most.
    for (int i = 0; i < pollCount && IsRunning(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (!IsRunning())
        Join();
    return m_exitCode;
}

void CThread::Terminate(int exitCode) {
    {
        std::lock_guard<std::mutex> guard(m_queueLock);
        m_terminate = true;
    }
    m_queueSignal.notify_all();
    Join();
    // Written after the join, because the worker stores its own result as its last step.
    m_exitCode = exitCode;
    OnTerminated();
}

void CThread::PostCommand(uint32_t command) {
    {
        std::lock_guard<std::mutex> guard(m_queueLock);
        // The comparison is with the last command queued, even if the body has already taken it: a
        // second 10 is dropped until some other command has been posted.
        if (m_hasQueued && m_lastQueued == command)
            return;
        m_commands.push_back(command);
        m_lastQueued = command;
        m_hasQueued = true;
    }
    m_queueSignal.notify_one();
}

uint32_t CThread::WaitForCommand(unsigned timeoutMs) {
    std::unique_lock<std::mutex> lock(m_queueLock);
    const bool ready = m_queueSignal.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                              [this] { return m_terminate || !m_commands.empty(); });
    // Termination comes before the queue, so commands still waiting are not delivered.
    if (m_terminate)
        return CMD_STOP;
    if (!ready)
        return CMD_TIMEOUT;
    const uint32_t command = m_commands.front();
    m_commands.pop_front();
    return command;
}

bool CThread::IsTerminating() {
    std::lock_guard<std::mutex> guard(m_queueLock);
    return m_terminate;
}

void CThread::Join() {
    // A thread that joined itself would never return, so a call from the worker does nothing.
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
}

} // namespace QN
