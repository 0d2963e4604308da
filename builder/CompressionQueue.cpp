/*
 * Runs compression and CRC jobs on worker threads within a memory budget. Submit puts a job in one
 * of two queues, a worker takes it when the budget allows, and WaitFor blocks until it is done.
 * One mutex guards the queues, the list of running jobs and the counters, but is released while a
 * job runs. A job's results are therefore complete only once its done flag is set.
 */
#include "builder/CompressionQueue.h"

#include "platform/AddressSpace.h"
#include "platform/FileDescriptor.h"
#include "platform/PathSeparators.h"
#include "platform/RemoveFile.h"

#include <zlib.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

// A quarter of the workers, at least one, may run early jobs while others are pending: 8 workers
// give 2, 3 give 1.
CCompressionQueue::CCompressionQueue(int workers, uint64_t memoryBudget, const lzma_allocator* allocator)
    : m_budget(memoryBudget), m_allocator(allocator), m_earlyWorkers(std::max(1, workers / 4)) {
    m_threads.reserve(size_t(std::max(0, workers)));
    for (int i = 0; i < workers; ++i) {
        try {
            m_threads.emplace_back([this] { WorkerMain(); });
        } catch (const std::system_error& e) {
            // A refused thread does not fail the constructor: the queue works with the threads it
            // already has, or with none, when WaitFor runs the jobs.
            m_threadFailure = e.code().message();
            break;
        }
    }
}

CCompressionQueue::~CCompressionQueue() {
    StopAll();
    {
        // Set under the mutex, so that a worker between testing its condition and falling asleep
        // cannot miss the wake-up.
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_all();
    for (std::thread& t : m_threads)
        t.join();
}

void CCompressionQueue::Submit(const std::shared_ptr<Job>& job) {
    {
        std::lock_guard lock(m_mutex);
        (job->early ? m_early : m_pending).push_back(job);
    }
    m_wake.notify_one();
}

bool CCompressionQueue::WaitFor(const Job& job, std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_mutex);
    // Without a worker the jobs run here, in the order a worker would take them.
    while (m_threads.empty() && !job.done) {
        std::deque<std::shared_ptr<Job>>* queue = NextQueue();
        if (!queue)
            break;
        const std::shared_ptr<Job> next = queue->front();
        queue->pop_front();
        lock.unlock();
        RunCatching(*next);
        lock.lock();
        next->done = true;
    }
    return m_finished.wait_for(lock, timeout, [&] { return job.done.load(); });
}

// Queued jobs are marked done without having run, so nobody waits for them forever. Running
// compressions are asked to stop; a CRC job does not look at the flag and is waited for to its
// end.
void CCompressionQueue::StopAll() {
    std::unique_lock lock(m_mutex);
    for (auto* queue : {&m_pending, &m_early}) {
        for (auto& job : *queue) {
            job->stop = true;
            job->done = true;
        }
        queue->clear();
    }
    for (auto& job : m_running)
        job->stop = true;
    m_finished.wait(lock, [&] { return m_running.empty(); });
}

namespace {

// What a build keeps of the address space beside its encoders and its data in memory: the
// data file being written, the engine prepared meanwhile, the setup's head afterwards.
constexpr uint64_t kRoomForTheRest = 64ull << 20;

// A quarter of the machine's memory, at least 256 MB.
uint64_t MachineBudget() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // sysconf gives -1 for a value it cannot tell; that counts as no memory, and the 256 MB
    // minimum applies.
    const uint64_t physical = pages > 0 && pageSize > 0 ? uint64_t(pages) * uint64_t(pageSize) : 0;
    return std::max<uint64_t>(physical / 4, 256ull << 20);
}

} // namespace

uint64_t CCompressionQueue::DefaultMemoryBudget() {
    return std::min(MachineBudget(), AddressSpaceLeft() / 2);
}

uint64_t CCompressionQueue::EncoderMemoryBudget(int threads, uint64_t held) {
    const uint64_t left = AddressSpaceLeft();
    if (left == UINT64_MAX)
        return MachineBudget();
    const uint64_t kept = uint64_t(std::max(threads, 0)) * ThreadStackSpace() + held + kRoomForTheRest;
    // The comparison keeps the unsigned subtraction from wrapping to a huge budget. With 1000 MB
    // left, 32 MB of stacks and 100 MB held, 804 MB remain; with 150 MB left the budget is 0.
    return std::min(MachineBudget(), left > kept ? left - kept : 0);
}

std::vector<bool> CCompressionQueue::EarlyJobs(const std::vector<uint64_t>& sizes) {
    // A quarter of the workers carry a fifth of the work: they are done before the others.
    std::vector<size_t> bySize(sizes.size());
    uint64_t total = 0;
    for (size_t i = 0; i < sizes.size(); ++i) {
        bySize[i] = i;
        total += sizes[i];
    }
    // Largest first, and equal sizes keep their order. Ten files of 10 bytes have a fifth of 20,
    // so the first two become early.
    std::stable_sort(bySize.begin(), bySize.end(), [&](size_t a, size_t b) { return sizes[a] > sizes[b]; });
    std::vector<bool> early(sizes.size(), false);
    uint64_t taken = 0;
    for (const size_t index : bySize) {
        if (taken >= total / 5 || sizes[index] == 0)
            break;
        taken += sizes[index];
        early[index] = true;
    }
    return early;
}

// Call with the mutex held. Early jobs beyond their share of workers are taken only when nothing
// else is pending; null means both queues are empty.
std::deque<std::shared_ptr<CCompressionQueue::Job>>* CCompressionQueue::NextQueue() {
    if (!m_early.empty() && (m_runningEarly < m_earlyWorkers || m_pending.empty()))
        return &m_early;
    return m_pending.empty() ? nullptr : &m_pending;
}

void CCompressionQueue::WorkerMain() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        std::deque<std::shared_ptr<Job>>* queue = nullptr;
        m_wake.wait(lock, [&] {
            queue = NextQueue();
            // A job larger than the whole budget still runs, but alone; otherwise it would wait
            // forever. Only the front of the chosen queue is weighed, so smaller jobs behind it do
            // not overtake it.
            return m_quit ||
                   (queue && (m_running.empty() || m_memoryInUse + queue->front()->memory <= m_budget));
        });
        if (m_quit)
            return;
        std::shared_ptr<Job> job = queue->front();
        queue->pop_front();
        m_running.push_back(job);
        m_memoryInUse += job->memory;
        m_runningEarly += job->early ? 1 : 0;
        lock.unlock();
        RunCatching(*job);
        lock.lock();
        m_runningEarly -= job->early ? 1 : 0;
        m_memoryInUse -= job->memory;
        m_running.erase(std::find(m_running.begin(), m_running.end(), job));
        job->done = true;
        m_finished.notify_all();
        // All workers are woken, because the memory given back may admit several waiting jobs.
        m_wake.notify_all();
    }
}

// An exception leaving a thread's function would end the process, so it is kept in the job for
// whoever waits for it.
void CCompressionQueue::RunCatching(Job& job) {
    try {
        Run(job);
    } catch (...) {
        job.failure = std::current_exception();
    }
}

void CCompressionQueue::Run(Job& job) {
    if (job.kind == Kind::Crc) {
        std::vector<uint8_t> buffer(36312);
        job.opened = ComputeFileCrc(job.source, buffer, job.crc);
        return;
    }
    CLzmaFileCompressor compressor;
    compressor.SetAllocator(m_allocator);
    // Returning false is how a compression under way learns of a stop.
    const CLzmaFileCompressor::Progress progress = [&job](uint64_t in, uint64_t out) {
        job.inBytes = in;
        job.outBytes = out;
        return !job.stop.load();
    };
    if (job.inMemory) {
        job.result = compressor.CompressToMemory(job.source, job.data, true, job.lzma2, &job.props, progress);
        // The bytes may wait a while for the writer: without the room the buffer grew by.
        job.data.shrink_to_fit();
        job.crc = compressor.GetInputCRC();
        job.written = compressor.GetBytesWritten();
        job.inputFailure = compressor.GetInputFailure();
        job.outputFailure = compressor.GetOutputFailure();
        return;
    }
    job.result = compressor.CompressFile(job.source, job.destination, true, job.lzma2, &job.props, progress);
    // One retry only: the second result stands, whatever it is. A stopped job leaves the existing
    // file alone.
    if (job.result == CLzmaFileCompressor::kOpenOutput && !job.stop) {
        // The data file is replaced, also when an earlier build left it read-only.
        RemoveFile(WithForwardSlashes(job.destination));
        job.result = compressor.CompressFile(job.source, job.destination, true, job.lzma2, &job.props, progress);
    }
    job.crc = compressor.GetInputCRC();
    job.written = compressor.GetBytesWritten();
    job.inputFailure = compressor.GetInputFailure();
    job.outputFailure = compressor.GetOutputFailure();
}

// The buffer must not be empty, since a read of zero bytes looks like the end of the file. On
// failure crc keeps its old value; an empty file succeeds with 0.
bool ComputeFileCrc(const std::string& path, std::vector<uint8_t>& buffer, uint32_t& crc) {
    const FdCloser file(OpenForReading(path));
    if (file.fd < 0)
        return false;
    uLong value = crc32(0L, Z_NULL, 0);
    bool ok = true;
    for (;;) {
        const ssize_t got = ::read(file.fd, buffer.data(), buffer.size());
        // A signal interrupted the read before any byte arrived, so it is repeated.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            ok = false;
        if (got <= 0)
            break;
        value = crc32(value, buffer.data(), uInt(got));
    }
    if (ok)
        crc = uint32_t(value);
    return ok;
}
