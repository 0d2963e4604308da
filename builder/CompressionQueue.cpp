#include "builder/CompressionQueue.h"

#include "platform/FileFind.h"
#include "platform/PathSeparators.h"

#include <zlib.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

CCompressionQueue::CCompressionQueue(int workers, uint64_t memoryBudget, const lzma_allocator* allocator)
    : m_budget(memoryBudget), m_allocator(allocator) {
    for (int i = 0; i < std::max(1, workers); ++i)
        m_threads.emplace_back([this] { WorkerMain(); });
}

CCompressionQueue::~CCompressionQueue() {
    StopAll();
    {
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
        m_pending.push_back(job);
    }
    m_wake.notify_one();
}

bool CCompressionQueue::WaitFor(const Job& job, std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_mutex);
    return m_finished.wait_for(lock, timeout, [&] { return job.done.load(); });
}

void CCompressionQueue::StopAll() {
    std::unique_lock lock(m_mutex);
    for (auto& job : m_pending) {
        job->stop = true;
        job->done = true;
    }
    m_pending.clear();
    for (auto& job : m_running)
        job->stop = true;
    m_finished.wait(lock, [&] { return m_running.empty(); });
}

uint64_t CCompressionQueue::DefaultMemoryBudget() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    const uint64_t physical = pages > 0 && pageSize > 0 ? uint64_t(pages) * uint64_t(pageSize) : 0;
    return std::max<uint64_t>(physical / 4, 256ull << 20);
}

void CCompressionQueue::WorkerMain() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [&] {
            return m_quit || (!m_pending.empty() && (m_running.empty() ||
                                                     m_memoryInUse + m_pending.front()->memory <= m_budget));
        });
        if (m_quit)
            return;
        std::shared_ptr<Job> job = m_pending.front();
        m_pending.pop_front();
        m_running.push_back(job);
        m_memoryInUse += job->memory;
        lock.unlock();
        Run(*job);
        lock.lock();
        m_memoryInUse -= job->memory;
        m_running.erase(std::find(m_running.begin(), m_running.end(), job));
        job->done = true;
        m_finished.notify_all();
        m_wake.notify_all();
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
    const CLzmaFileCompressor::Progress progress = [&job](uint64_t in, uint64_t out) {
        job.inBytes = in;
        job.outBytes = out;
        return !job.stop.load();
    };
    if (job.inMemory) {
        job.result = compressor.CompressToMemory(job.source, job.data, true, job.lzma2, &job.props, progress);
        job.crc = compressor.GetInputCRC();
        job.written = compressor.GetBytesWritten();
        return;
    }
    job.result = compressor.CompressFile(job.source, job.destination, true, job.lzma2, &job.props, progress);
    if (job.result == CLzmaFileCompressor::kOpenOutput && !job.stop) {
        // The data file is replaced, also when an earlier build left it read-only.
        ::unlink(WithForwardSlashes(job.destination).c_str());
        job.result = compressor.CompressFile(job.source, job.destination, true, job.lzma2, &job.props, progress);
    }
    job.crc = compressor.GetInputCRC();
    job.written = compressor.GetBytesWritten();
}

bool ComputeFileCrc(const std::string& path, std::vector<uint8_t>& buffer, uint32_t& crc) {
    int fd = ::open(WithForwardSlashes(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT)
        fd = ::open(ResolveCase(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    uLong value = crc32(0L, Z_NULL, 0);
    bool ok = true;
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            ok = false;
        if (got <= 0)
            break;
        value = crc32(value, buffer.data(), uInt(got));
    }
    ::close(fd);
    if (ok)
        crc = uint32_t(value);
    return ok;
}
