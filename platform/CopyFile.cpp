#include "platform/CopyFile.h"

#include "platform/FileDescriptor.h"
#include "platform/HostPath.h"
#include "platform/OpenFile.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace {

constexpr size_t kCopyBlock = size_t(1) << 20;

// Copies FROM, read at offsets from its first byte, to TO at offsets from its first byte; the
// number of bytes copied, or -1 with errno set.
int64_t CopyAtOffsets(int from, int to) {
    std::vector<uint8_t> block(kCopyBlock);
    for (uint64_t at = 0;;) {
        const ssize_t got = ReadFullAt(from, block.data(), block.size(), at);
        if (got < 0)
            return -1;
        for (size_t done = 0; done < size_t(got);) {
            const ssize_t put = ::pwrite(to, block.data() + done, size_t(got) - done, off_t(at + done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                return -1;
            done += size_t(put);
        }
        at += uint64_t(got);
        if (size_t(got) < block.size())
            return int64_t(at);
    }
}

} // namespace

int CopyFileReplacing(const std::string& from, const std::string& to) {
    std::error_code error;
    std::filesystem::copy_file(CHostPath(from).str(), CHostPath(to).str(),
                               std::filesystem::copy_options::overwrite_existing, error);
    return error.value();
}

bool CopyOpenFileTo(int fd, const std::string& to, std::string& why) {
    const FdCloser out(OpenFile(to, EOpenFor::CreatingNew));
    if (out.fd < 0 || CopyAtOffsets(fd, out.fd) < 0) {
        why = std::strerror(errno);
        return false;
    }
    return true;
}

bool CopyFileIntoOpen(const std::string& from, int fd, std::string& why) {
    const FdCloser in(OpenRegularFileForReading(from, why));
    if (in.fd < 0)
        return false;
    const int64_t size = CopyAtOffsets(in.fd, fd);
    if (size < 0 || ::ftruncate(fd, off_t(size)) != 0 || ::lseek(fd, 0, SEEK_END) < 0) {
        why = std::strerror(errno);
        return false;
    }
    return true;
}
