/*
 * Opens files for reading, moves whole blocks through descriptors and reads regular files into
 * memory. The openers try the path as written and then, if nothing is there, the name ResolveCase
 * gives. ReadRegularFile builds on the checked opener and on ReadFullAt, and accepts only content
 * that belongs to one version of the file. Failures leave their cause in errno, and where the
 * caller passes a reason, a one-line text as well. The read and write loops carry on after
 * interrupted and short transfers, and CBufferedWriter gathers small writes in front of WriteFull.
 */
#include "platform/FileDescriptor.h"

#include "platform/FileFaults.h"
#include "platform/FileFind.h"
#include "platform/HostPath.h"
#include "platform/PathSeparators.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

namespace {

std::string SystemMessage(int err) {
    std::string message = std::strerror(err);
    const size_t cut = message.find_first_of("\r\n");
    return cut == std::string::npos ? message : message.substr(0, cut);
}

std::string NotRegularMessage(mode_t mode) {
    if (S_ISDIR(mode))
        return SystemMessage(EISDIR);
    if (S_ISFIFO(mode))
        return "Not a regular file (a FIFO)";
    if (S_ISSOCK(mode))
        return "Not a regular file (a socket)";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "Not a regular file (a device)";
    return "Not a regular file";
}

// Sets errno last, after the string work, and returns -1 so that an opener can return the call's
// result directly.
int Refuse(int err, std::string why, std::string& reason) {
    reason = std::move(why);
    errno = err;
    return -1;
}

// Opened without waiting: a named pipe nobody writes to would otherwise hold the open for ever.
// Reads then wait as usual again.
int OpenWithoutWaiting(const std::string& path) {
    // O_NOCTTY keeps a terminal opened by this path from becoming the process's controlling
    // terminal.
    const int fd = ::open(CHostPath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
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
    // Only a missing name is worth a second look; a refusal such as EACCES goes back to the caller
    // unchanged.
    if (fd >= 0 || errno != ENOENT)
        return fd;
    return OpenWithoutWaiting(ResolveCase(path));
}

int OpenRegularFileForReading(const std::string& path, std::string& reason) {
    // What stands there is looked at before anything opens it: opening a device can do
    // something of its own, and opening a named pipe for reading would wait for a writer.
    std::string name = WithForwardSlashes(path);
    struct stat st {};
    int found = ::stat(CHostPath(name).c_str(), &st);
    if (found != 0 && errno == ENOENT) {
        name = ResolveCase(path);
        found = ::stat(CHostPath(name).c_str(), &st);
    }
    if (found != 0)
        return Refuse(errno, SystemMessage(errno), reason);
    // A directory gives EISDIR and any other kind EINVAL, since stat itself succeeded and left no
    // errno to pass on.
    if (!S_ISREG(st.st_mode))
        return Refuse(S_ISDIR(st.st_mode) ? EISDIR : EINVAL, NotRegularMessage(st.st_mode), reason);
    if (const int err = vrk::FileFault(vrk::EFileStep::Open, path))
        return Refuse(err, SystemMessage(err), reason);
    // Something else may have been put there since: what was opened is looked at again.
    const int fd = OpenWithoutWaiting(name);
    if (fd < 0)
        return Refuse(errno, SystemMessage(errno), reason);
    if (::fstat(fd, &st) != 0) {
        // Saved first, because close may overwrite errno.
        const int err = errno;
        ::close(fd);
        return Refuse(err, SystemMessage(err), reason);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return Refuse(S_ISDIR(st.st_mode) ? EISDIR : EINVAL, NotRegularMessage(st.st_mode), reason);
    }
    return fd;
}

// Size and modification time must match. The change time must too, unless the file has no name
// left: removing the last link moves that time without touching the content, so a file deleted or
// replaced during the read still counts as the same version.
bool IsSameOpenVersion(const struct stat& before, const struct stat& after) {
    const bool sameTimes = before.st_mtim.tv_sec == after.st_mtim.tv_sec &&
                           before.st_mtim.tv_nsec == after.st_mtim.tv_nsec;
    const bool sameChange = before.st_ctim.tv_sec == after.st_ctim.tv_sec &&
                            before.st_ctim.tv_nsec == after.st_ctim.tv_nsec;
    return before.st_size == after.st_size && sameTimes && (sameChange || after.st_nlink == 0);
}

namespace {

// Fills the caller's bytes only when a whole, unchanged version was read; on failure they stay as
// they were. Every attempt starts at offset 0 of the same descriptor, so a new file put under the
// name meanwhile is not picked up.
template <typename Bytes>
bool ReadRegularInto(const std::string& path, Bytes& bytes, std::string& reason, uint64_t limit) {
    const FdCloser file(OpenRegularFileForReading(path, reason));
    if (file.fd < 0)
        return false;
    auto fail = [&reason](int err) {
        Refuse(err, SystemMessage(err), reason);
        return false;
    };
    // What is read is one version of the file: a program that writes it in place meanwhile moves
    // its size or times, and the file is read again, a few times at most.
    constexpr int kAttempts = 3;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        struct stat st {};
        if (::fstat(file.fd, &st) != 0)
            return fail(errno);
        // Refuses an oversized file before memory is taken for it; the check in the loop catches
        // one that grows afterwards.
        if (uint64_t(st.st_size) > limit)
            return fail(EFBIG);
        try {
            // Read on past the measured size, in case the file grew meanwhile.
            Bytes read(size_t(st.st_size) + 1, 0);
            size_t used = 0;
            for (;;) {
                vrk::RunFileReadHook(path);
                const ssize_t got =
                    ReadFullAt(file.fd, reinterpret_cast<uint8_t*>(read.data()) + used, read.size() - used, used);
                if (got < 0)
                    return fail(errno);
                used += size_t(got);
                if (uint64_t(used) > limit)
                    return fail(EFBIG);
                // Room left over means the end was reached. A file measured at 10 bytes gets 11:
                // reading 10 ends the loop, while reading 11 shows that it grew, so the buffer
                // doubles to 22 and reading goes on at offset 11.
                if (used < read.size())
                    break;
                read.resize(read.size() * 2);
            }
            struct stat after {};
            if (::fstat(file.fd, &after) != 0)
                return fail(errno);
            if (!IsSameOpenVersion(st, after))
                continue;
            // Drops the spare room, so the result is as long as the bytes read.
            read.resize(used);
            bytes = std::move(read);
            return true;
        } catch (const std::bad_alloc&) {
            return fail(ENOMEM);
        }
    }
    Refuse(EAGAIN, "The file changed while it was read: another program is writing it", reason);
    return false;
}

} // namespace

bool ReadRegularFile(const std::string& path, std::string& bytes, std::string& reason, uint64_t limit) {
    return ReadRegularInto(path, bytes, reason, limit);
}

bool ReadRegularFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& reason, uint64_t limit) {
    return ReadRegularInto(path, bytes, reason, limit);
}

// Returns less than count only at the end of the file, and 0 when already there. An error gives -1
// even if some bytes arrived before it.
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

// Works as ReadFull does but with pread, which neither uses nor moves the descriptor's position,
// so a repeated read needs no seek.
ssize_t ReadFullAt(int fd, uint8_t* data, size_t count, uint64_t offset) {
    size_t done = 0;
    while (done < count) {
        const ssize_t got = ::pread(fd, data + done, count - done, off_t(offset + done));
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
        // A write that takes nothing counts as a failure; trying again could loop for ever.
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

// Bytes already held go out before newer ones, which keeps their order. With a capacity of 8 and 6
// bytes held, writing 4 flushes the 6 and keeps the 4; a piece of 8 or more goes straight to the
// descriptor after the flush. True may therefore mean only that the bytes are held, and a last
// Flush is needed to send them.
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
    // Emptied before the write, so bytes whose write failed are not sent again by a later flush.
    m_used = 0;
    return WriteFull(m_fd, m_buffer.data(), pending);
}
