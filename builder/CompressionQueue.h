// Compresses several files at once on worker threads, for a writer that takes the results in
// list order on its own thread. Jobs start in the order they are submitted; a job starts only
// while the memory its encoder needs fits into the budget beside the jobs already running (one
// job always may run), so a build never asks for more memory than one file at a time would
// when the budget is small.
//
// Jobs marked early (the largest files) start before the others, but on at most a quarter of
// the workers at once while other jobs wait: the largest files then do not come last and
// leave the other workers idle at the end, and the files in list order keep moving meanwhile.
#pragma once

#include "builder/LzmaFileCompressor.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CCompressionQueue {
public:
    enum class Kind { Compress, Crc };

    // One file's work. The submitter fills the inputs before Submit and reads the results
    // after the job is done; the worker writes the results and the progress counters; stop may
    // be set by anyone at any time.
    struct Job {
        Kind kind = Kind::Compress;
        std::string source;
        std::string destination;
        bool inMemory = false; // compress into data, not into the destination file
        bool lzma2 = false;
        CLzmaEncoderProps props;
        uint64_t memory = 0; // what the encoder needs, counted against the budget
        bool early = false;  // may start before the jobs submitted ahead of it

        int result = 0;        // the compressor's result (Compress)
        std::string inputFailure; // why the source could not be opened (Compress)
        std::string outputFailure; // why the destination could not be written (Compress)
        bool opened = false;   // the source could be read (Crc)
        uint32_t crc = 0;      // CRC-32 of the source
        uint64_t written = 0;  // bytes of the compressed file (Compress)
        std::vector<uint8_t> data; // the compressed bytes (Compress in memory)
        // What the work threw (memory refused where no result code says so), for the
        // submitter to throw on its own thread.
        std::exception_ptr failure;

        std::atomic<uint64_t> inBytes{0};
        std::atomic<uint64_t> outBytes{0};
        std::atomic<bool> stop{false};
        std::atomic<bool> done{false};
    };

    // Starts the workers. A worker the system cannot start leaves the work to those that did
    // (Workers, ThreadFailure); without any, each job runs in WaitFor, on the thread that waits.
    CCompressionQueue(int workers, uint64_t memoryBudget, const lzma_allocator* allocator);
    // Stops every job and waits for the workers to end.
    ~CCompressionQueue();
    CCompressionQueue(const CCompressionQueue&) = delete;
    CCompressionQueue& operator=(const CCompressionQueue&) = delete;

    void Submit(const std::shared_ptr<Job>& job);
    // Waits at most the timeout for the job to be done; true when it is.
    bool WaitFor(const Job& job, std::chrono::milliseconds timeout);
    // Drops the jobs not yet started, stops the running ones and waits until they have ended,
    // so that no worker touches any file afterwards.
    void StopAll();

    // The workers that run, and why the others asked for could not start (empty when all did).
    int Workers() const { return int(m_threads.size()); }
    const std::string& ThreadFailure() const { return m_threadFailure; }

    // The machine's memory that a build lets its encoders use at once (within half of the
    // address space left under a limit): what the data a build holds in memory is measured by.
    static uint64_t DefaultMemoryBudget();
    // The memory the encoders of THREADS workers about to start may use at once. Under an
    // address-space limit that is what is left of it now beside what the build holds
    // meanwhile: the workers' stacks, HELD bytes of data kept in memory and room for the rest
    // of the build. The encoders' needs are counted whole against it (EncoderMemoryUsage),
    // so the files compress side by side wherever their encoders fit, and a limit costs no
    // time while they do.
    static uint64_t EncoderMemoryBudget(int threads, uint64_t held);
    // Which of the sizes are large enough to start early: the largest, until together they make
    // a fifth of the sum (what the workers allowed on early jobs carry while the others work
    // through the rest). Sizes of 0 never are.
    static std::vector<bool> EarlyJobs(const std::vector<uint64_t>& sizes);

private:
    void WorkerMain();
    void Run(Job& job);
    // Run, keeping what it throws in the job.
    void RunCatching(Job& job);
    // The queue the next job comes from; null when no job may start now.
    std::deque<std::shared_ptr<Job>>* NextQueue();

    const uint64_t m_budget;
    const lzma_allocator* const m_allocator;
    std::mutex m_mutex;
    std::condition_variable m_wake;     // a job was submitted or memory came free
    std::condition_variable m_finished; // a job ended
    std::deque<std::shared_ptr<Job>> m_pending;
    std::deque<std::shared_ptr<Job>> m_early;
    const int m_earlyWorkers;
    int m_runningEarly = 0;
    std::vector<std::shared_ptr<Job>> m_running;
    uint64_t m_memoryInUse = 0;
    bool m_quit = false;
    std::vector<std::thread> m_threads;
    std::string m_threadFailure;
};

// CRC-32 of a whole file, read in chunks into the buffer; false (errno set) when it cannot be
// read.
bool ComputeFileCrc(const std::string& path, std::vector<uint8_t>& buffer, uint32_t& crc);
