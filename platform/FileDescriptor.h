// Whole reads and writes on open file descriptors, which the plain calls may split or have
// interrupted, and the opening of a file for reading under the program's path rules.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct stat;

// Opens a file of this machine for reading (closed on exec): the name as given, or, only when
// that is not there, spelt as on disk (see ResolveCase). -1 with errno set when it cannot.
// The open never waits: a named pipe without a writer opens at once and reads as empty.
int OpenForReading(const std::string& path);

// Opens a file that a user named (a picture, an icon, a script, a language or constants file,
// a licence text) for reading, found as OpenForReading finds it. Only a regular file is
// opened: anything else (a folder, a named pipe, a socket, a device) is refused before it is
// opened, and the open itself never waits, so that a named pipe put there after the check is
// refused too instead of holding the reader until someone writes to it. The descriptor, or -1
// with errno set (ENOENT when nothing is there, EISDIR for a folder, EINVAL for another kind of
// file) and the reason in words ("No such file or directory", "Not a regular file (a FIFO)").
int OpenRegularFileForReading(const std::string& path, std::string& reason);

// Reads the whole of a file that a user named, opened as OpenRegularFileForReading opens it,
// when it holds at most LIMIT bytes. The bytes are one version of the file: one written in place
// while it is read is read again, and refused (EAGAIN) when it is still being written after a
// few reads. False with errno set (EFBIG when it holds more) and the reason in words (ENOMEM when
// there is no room for them); the bytes are then left as they were.
bool ReadRegularFile(const std::string& path, std::string& bytes, std::string& reason,
                     uint64_t limit = UINT64_MAX);
bool ReadRegularFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& reason,
                     uint64_t limit = UINT64_MAX);

// Reads until COUNT bytes are in or the file ends: the bytes read, -1 on a read error.
ssize_t ReadFull(int fd, uint8_t* data, size_t count);
// The same from OFFSET on, leaving the descriptor's own position where it was.
ssize_t ReadFullAt(int fd, uint8_t* data, size_t count, uint64_t offset);

// Writes all COUNT bytes; false (errno set where the system set it) when they cannot be.
bool WriteFull(int fd, const uint8_t* data, size_t count);

// Whether a file open for reading is the version it was when BEFORE was taken of it (an fstat of
// the same descriptor), as AFTER tells it: the same size, write and change time. A program that
// writes in place moves them, even one that puts the write time back; a file whose last name was
// taken away (another program's save renamed a new file over it) has its change time moved by
// that alone, and keeps its bytes.
bool IsSameOpenVersion(const struct stat& before, const struct stat& after);

// Closes a descriptor when it goes out of scope.
struct FdCloser {
    int fd = -1;
    FdCloser() = default;
    explicit FdCloser(int descriptor) : fd(descriptor) {}
    FdCloser(const FdCloser&) = delete;
    FdCloser& operator=(const FdCloser&) = delete;
    ~FdCloser();
};

// Gathers many small writes to one descriptor into few large ones. The descriptor stays the
// caller's to open and close: Flush before closing it or giving another.
class CBufferedWriter {
public:
    explicit CBufferedWriter(size_t capacity);
    CBufferedWriter(const CBufferedWriter&) = delete;
    CBufferedWriter& operator=(const CBufferedWriter&) = delete;

    void SetFd(int fd) { m_fd = fd; }
    int Fd() const { return m_fd; }
    // False (errno set) when bytes could not be written; what was pending is then dropped.
    bool Write(const uint8_t* data, size_t count);
    bool Flush();

private:
    int m_fd = -1;
    std::vector<uint8_t> m_buffer;
    size_t m_used = 0;
};
