/*
 * Copies bytes between open descriptors through one read and write loop, CopyRest, and wraps it
 * for callers that have a path on one side or on both. The wrappers open or rewind what they were
 * given, run the loop and turn its result into an errno or a message. Descriptors opened here
 * close on return, while one passed in stays open with its position moved.
 */
#include "platform/CopyFile.h"

#include "platform/FileDescriptor.h"
#include "platform/OpenFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace {

constexpr size_t kCopyBlock = size_t(1) << 20;
constexpr size_t kSmallestBlock = 4096;

} // namespace

CCopyResult CopyRest(int from, int to, const CopyBlockDone& blockDone) {
    CCopyResult result;
    // A small file needs no block of the full size: many small files copy without the cost of
    // a large block each.
    struct stat st {};
    // The extra byte leaves room beyond the measured size, and 4096 is the least: a file of 100
    // bytes gets a 4096-byte block, one of 10000 gets 10001. A source that is not a regular file,
    // or cannot be measured, gets the full block.
    const size_t size =
        ::fstat(from, &st) == 0 && S_ISREG(st.st_mode) && uint64_t(st.st_size) < kCopyBlock
            ? std::max<size_t>(size_t(st.st_size) + 1, kSmallestBlock)
            : kCopyBlock;
    const std::unique_ptr<uint8_t[]> block(new uint8_t[size]);
    for (;;) {
        const ssize_t got = ::read(from, block.get(), size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            result.error = errno;
            result.readFailed = true;
            return result;
        }
        if (got == 0)
            return result;
        if (!WriteFull(to, block.get(), size_t(got))) {
            // WriteFull also fails when a write takes no bytes, which need not set errno; EIO then
            // keeps the failure from reading as 0, success.
            result.error = errno ? errno : EIO;
            return result;
        }
        result.bytes += uint64_t(got);
        if (blockDone && !blockDone(result.bytes)) {
            // The block just written is already counted in bytes; error stays 0, so only Ok or
            // this flag tells that the copy is partial.
            result.stopped = true;
            return result;
        }
    }
}

int CopyFileReplacing(const std::string& from, const std::string& to) {
    std::string reason;
    const FdCloser in(OpenRegularFileForReading(from, reason));
    struct stat st {};
    if (in.fd < 0 || ::fstat(in.fd, &st) != 0)
        return errno;
    FdCloser out(OpenFile(to, EOpenFor::CreatingNew));
    const bool made = out.fd >= 0;
    // Only a name already taken leads to the second open; any other failure is returned as it is.
    if (!made && errno == EEXIST)
        out.fd = OpenFile(to, EOpenFor::Replacing);
    if (out.fd < 0)
        return errno;
    // Only the file made here takes the source's permissions, without its set-id and sticky bits;
    // a file that was there keeps its own.
    if (made)
        ::fchmod(out.fd, st.st_mode & 0777);
    const CCopyResult copied = CopyRest(in.fd, out.fd);
    return copied.error;
}

bool CopyOpenFileTo(int fd, const std::string& to, std::string& why) {
    const FdCloser out(OpenFile(to, EOpenFor::CreatingNew));
    // The rewind is tried only once the new file is open, so errno belongs to whichever step
    // failed first.
    const CCopyResult copied =
        out.fd < 0 || ::lseek(fd, 0, SEEK_SET) < 0 ? CCopyResult{0, errno} : CopyRest(fd, out.fd);
    if (!copied.Ok()) {
        why = std::strerror(copied.error);
        return false;
    }
    return true;
}

bool CopyFileIntoOpen(const std::string& from, int fd, std::string& why) {
    const FdCloser in(OpenRegularFileForReading(from, why));
    if (in.fd < 0)
        return false;
    CCopyResult copied = ::lseek(fd, 0, SEEK_SET) < 0 ? CCopyResult{0, errno} : CopyRest(in.fd, fd);
    // Cuts off what the old content had beyond the new: 4 bytes copied over 10 leave a file of 4.
    // It must follow a complete copy, whose byte count is the new length.
    if (copied.Ok() && ::ftruncate(fd, off_t(copied.bytes)) != 0)
        copied.error = errno;
    if (!copied.Ok()) {
        why = std::strerror(copied.error);
        return false;
    }
    return true;
}
