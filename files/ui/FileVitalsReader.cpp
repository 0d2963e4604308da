#include "files/ui/FileVitalsReader.h"

#include "model/document/DesignDoc.h"

#include <algorithm>
#include <cstring>

namespace {

// Below this many files per thread, starting one costs more than it saves: a file's state is
// read in a few microseconds, a thread is started in about a hundred.
constexpr size_t kFilesPerHelper = 256;
// Files are taken and counted a few at a time: each take and each count is a write that the
// other readers' processors must see, which one file at a time cost a tenth of the reading.
constexpr size_t kFilesPerTake = 16;

} // namespace

CFileVitalsReader::CFileVitalsReader(std::vector<CFileVitalsSource> sources, int helpers)
    : m_sources(std::move(sources)), m_results(std::make_unique_for_overwrite<Kept[]>(m_sources.size())),
      m_done(m_sources.size(), 0) {
    const size_t count = std::min(m_sources.size(), size_t(std::max(helpers, 0)));
    m_threads.reserve(count);
    for (size_t t = 0; t < count; ++t)
        m_threads.emplace_back([this] { Work(); });
}

CFileVitalsReader::~CFileVitalsReader() {
    Stop();
}

int CFileVitalsReader::HelpersFor(size_t count, int processors) {
    return int(std::min(size_t(std::max(processors - 1, 0)), count / kFilesPerHelper));
}

void CFileVitalsReader::Read(size_t index, CFolderEntryReader& folders) {
    // A file whose version is read too is opened by its path anyway; the others' states are
    // read relative to their folders.
    const CFileVitalsSource& source = m_sources[index];
    CFileVitals vitals;
    if (source.version)
        vitals = CDesignDoc::ReadFileVitalsAt(source);
    else
        vitals.found = GetFileStatusWithoutName(source.path, vitals.status, folders);
    Kept& kept = m_results[index];
    kept.size = vitals.status.m_size;
    kept.ctime = vitals.status.m_ctime;
    kept.mtime = vitals.status.m_mtime;
    kept.atime = vitals.status.m_atime;
    kept.attribute = vitals.status.m_attribute;
    kept.found = vitals.found;
    kept.hasVersion = vitals.hasVersion;
    if (vitals.hasVersion)
        std::memcpy(kept.fixed, &vitals.fixed, sizeof vitals.fixed);
    m_done[index] = 1;
}

size_t CFileVitalsReader::ReadNext(CFolderEntryReader& folders) {
    const size_t begin = m_next.fetch_add(kFilesPerTake);
    if (begin >= m_sources.size())
        return 0;
    const size_t end = std::min(begin + kFilesPerTake, m_sources.size());
    size_t i = begin;
    for (; i < end && !m_stop.load(); ++i)
        Read(i, folders);
    if ((m_read += i - begin) == m_sources.size()) {
        // Under the lock, so that a waiter between its test and its wait cannot miss it.
        std::lock_guard lock(m_mutex);
        m_finished.notify_all();
    }
    return i - begin;
}

CFileVitals CFileVitalsReader::Result(size_t index) const {
    const Kept& kept = m_results[index];
    CFileVitals vitals;
    vitals.found = kept.found;
    vitals.status.m_size = kept.size;
    vitals.status.m_ctime = kept.ctime;
    vitals.status.m_mtime = kept.mtime;
    vitals.status.m_atime = kept.atime;
    vitals.status.m_attribute = kept.attribute;
    vitals.hasVersion = kept.hasVersion;
    if (kept.hasVersion)
        std::memcpy(&vitals.fixed, kept.fixed, sizeof vitals.fixed);
    return vitals;
}

void CFileVitalsReader::Work() {
    CFolderEntryReader folders;
    while (!m_stop.load() && ReadNext(folders) > 0) {
    }
}

bool CFileVitalsReader::WaitFor(std::chrono::milliseconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    // The clock is asked once a take only: a file is read in microseconds.
    while (!m_stop.load() && ReadNext(m_waiterFolders) > 0 && std::chrono::steady_clock::now() < until) {
    }
    std::unique_lock lock(m_mutex);
    const bool all = m_finished.wait_until(lock, until, [this] { return m_read.load() == m_sources.size(); });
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
