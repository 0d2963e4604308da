#include "platform/FileDescriptor.h"

#include "platform/FileFaults.h"
#include "platform/FileFind.h"
#include "platform/PathSeparators.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Opened without waiting: a named pipe nobody writes to would otherwise hold the open for ever.
// Reads then wait as usual again.
int OpenWithoutWaiting(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd >= 0) {
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags != -1)
            ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    return fd;
}

} // namespace

int OpenForReading(const std::string& path) {
    if (const int err = vrk::FileFault(vrk::EFileStep::Open, path)) {
        errno = err;
        return -1;
    }
    const int fd = OpenWithoutWaiting(WithForwardSlashes(path));
    if (fd >= 0 || errno != ENOENT)
        return fd;
    return OpenWithoutWaiting(ResolveCase(path));
}

ssize_t ReadFull(int fd, uint8_t* data, size_t count) {
    size_t done = 0;
    while (done < count) {
        const ssize_t got = ::read(fd, data + done, count - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        done += size_t(got);
    }
    return ssize_t(done);
}

bool WriteFull(int fd, const uint8_t* data, size_t count) {
    while (count > 0) {
        const ssize_t put = ::write(fd, data, count);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        data += put;
        count -= size_t(put);
    }
    return true;
}

FdCloser::~FdCloser() {
    if (fd >= 0)
        ::close(fd);
}

CBufferedWriter::CBufferedWriter(size_t capacity) : m_buffer(capacity) {}

bool CBufferedWriter::Write(const uint8_t* data, size_t count) {
    if (m_used + count > m_buffer.size() && !Flush())
        return false;
    if (count >= m_buffer.size())
        return WriteFull(m_fd, data, count);
    std::memcpy(m_buffer.data() + m_used, data, count);
    m_used += count;
    return true;
}

bool CBufferedWriter::Flush() {
    const size_t pending = m_used;
    m_used = 0;
    return WriteFull(m_fd, m_buffer.data(), pending);
}
