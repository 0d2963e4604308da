// Reads the disk state of many files on every processor the process may use, while the thread
// that owns the document stays free to show progress and take events. The workers see only
// their own copies of the paths and write only their own results, so nothing the document
// holds is touched while they run; the caller writes the results into the entries afterwards.
#pragma once

#include "model/document/FileVitals.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

class CFileVitalsReader {
public:
    // Starts reading at once, on at most THREADS threads.
    CFileVitalsReader(std::vector<CFileVitalsSource> sources, int threads);
    // Stops the reading and waits for the threads.
    ~CFileVitalsReader();
    CFileVitalsReader(const CFileVitalsReader&) = delete;
    CFileVitalsReader& operator=(const CFileVitalsReader&) = delete;

    // Waits until every file is read or TIMEOUT has passed; true once every file is read.
    bool WaitFor(std::chrono::milliseconds timeout);
    // How many files are read so far.
    size_t ReadCount() const { return m_read.load(); }
    // The files not started yet are left unread; waits for the threads.
    void Stop();
    // Once WaitFor said every file is read, or after Stop: the results in the order of the
    // sources, with whether each file was read at all.
    const std::vector<CFileVitals>& Results() const { return m_results; }
    bool WasRead(size_t index) const { return m_done[index] != 0; }

private:
    void Work();

    const std::vector<CFileVitalsSource> m_sources;
    std::vector<CFileVitals> m_results;
    std::vector<unsigned char> m_done;
    std::atomic<size_t> m_next{0};
    std::atomic<size_t> m_read{0};
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::condition_variable m_finished;
    std::vector<std::jthread> m_threads;
};
