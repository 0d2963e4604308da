// Reads the disk state of many files while the thread that owns the document stays in charge
// of showing progress and taking events: it reads files itself for a bounded time while it
// waits, and helper threads of the reader's own (none for a few files) read the rest meanwhile.
// The readers see only their own copies of the paths and write only their own results, so
// nothing the document holds is touched while they run; the caller writes the results into the
// entries afterwards.
#pragma once

#include "model/document/FileVitals.h"
#include "platform/FileFind.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

class CFileVitalsReader {
public:
    // Starts reading at once on HELPERS threads; with none, the files are read only while the
    // caller waits.
    CFileVitalsReader(std::vector<CFileVitalsSource> sources, int helpers);
    // Stops the reading and waits for the threads.
    ~CFileVitalsReader();
    CFileVitalsReader(const CFileVitalsReader&) = delete;
    CFileVitalsReader& operator=(const CFileVitalsReader&) = delete;

    // How many helper threads are worth starting for COUNT files when the process may use
    // PROCESSORS processors, the caller's own among them: none for a few files, whose reading
    // takes less than starting a thread.
    static int HelpersFor(size_t count, int processors);

    // Reads files on the calling thread too until every file is read or TIMEOUT has passed;
    // true once every file is read.
    bool WaitFor(std::chrono::milliseconds timeout);
    // How many files are read so far.
    size_t ReadCount() const { return m_read.load(); }
    // The files not started yet are left unread; waits for the threads.
    void Stop();
    // Once WaitFor said every file is read, or after Stop: whether the file of a source was
    // read at all, and what was read of it.
    bool WasRead(size_t index) const { return m_done[index] != 0; }
    CFileVitals Result(size_t index) const;

private:
    // What was read of one file, held in plain bytes: the room for many files is then taken
    // without being written first, and each page is first touched by the thread that reads
    // its files. The status's name, which repeats the source's path, is not kept.
    struct Kept {
        uint64_t size;
        int64_t ctime, mtime, atime;
        uint8_t attribute;
        bool found;
        bool hasVersion;
        alignas(CFixedFileInfo) unsigned char fixed[sizeof(CFixedFileInfo)];
    };
    static_assert(std::is_trivially_copyable_v<CFixedFileInfo>);

    // Each thread reads with a folder reader of its own: the files of a list mostly follow
    // their folders, and a folder opened once serves all its files.
    void Read(size_t index, CFolderEntryReader& folders);
    // Takes the next few files and reads them, unless the reading stops; how many it read (none
    // once every file is taken).
    size_t ReadNext(CFolderEntryReader& folders);
    void Work();

    const std::vector<CFileVitalsSource> m_sources;
    std::unique_ptr<Kept[]> m_results;
    std::vector<unsigned char> m_done;
    std::atomic<size_t> m_next{0};
    std::atomic<size_t> m_read{0};
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::condition_variable m_finished;
    std::vector<std::jthread> m_threads;
    // The folder reader of the thread that waits.
    CFolderEntryReader m_waiterFolders;
};
