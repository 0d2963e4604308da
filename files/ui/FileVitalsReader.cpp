#include "files/ui/FileVitalsReader.h"

#include "model/document/DesignDoc.h"

#include <algorithm>

CFileVitalsReader::CFileVitalsReader(std::vector<CFileVitalsSource> sources, int threads)
    : m_sources(std::move(sources)), m_results(m_sources.size()), m_done(m_sources.size(), 0) {
    const size_t count = std::min(m_sources.size(), size_t(std::max(threads, 1)));
    m_threads.reserve(count);
    for (size_t t = 0; t < count; ++t)
        m_threads.emplace_back([this] { Work(); });
}

CFileVitalsReader::~CFileVitalsReader() {
    Stop();
}

void CFileVitalsReader::Work() {
    for (size_t i = m_next++; i < m_sources.size() && !m_stop.load(); i = m_next++) {
        m_results[i] = CDesignDoc::ReadFileVitalsAt(m_sources[i]);
        m_done[i] = 1;
        if (++m_read == m_sources.size()) {
            // Under the lock, so that a waiter between its test and its wait cannot miss it.
            std::lock_guard lock(m_mutex);
            m_finished.notify_all();
        }
    }
}

bool CFileVitalsReader::WaitFor(std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_mutex);
    const bool all = m_finished.wait_for(lock, timeout, [this] { return m_read.load() == m_sources.size(); });
    lock.unlock();
    if (all)
        Stop();
    return all;
}

void CFileVitalsReader::Stop() {
    m_stop = true;
    for (std::jthread& thread : m_threads)
        if (thread.joinable())
            thread.join();
}
