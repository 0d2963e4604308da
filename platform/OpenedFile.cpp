/*
 * Keeps one descriptor together with the fstat snapshot taken right after opening. Reads go by
 * offset through that descriptor, so they share no file position. A caller opens, reads its parts,
 * then asks IsUnchanged before relying on them.
 */
#include "platform/OpenedFile.h"

#include "platform/FileDescriptor.h"
#include "platform/FileFaults.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

COpenedFile::~COpenedFile() {
    if (m_fd >= 0)
        ::close(m_fd);
}

bool COpenedFile::Open(const std::string& path, std::string& reason) {
    if (m_fd >= 0)
        ::close(std::exchange(m_fd, -1));
    m_path = path;
    m_fd = OpenRegularFileForReading(path, reason);
    if (m_fd < 0)
        return false;
    if (::fstat(m_fd, &m_opened) != 0) {
        // Saved first, because strerror and close may overwrite errno, which the caller gets along
        // with the reason.
        const int err = errno;
        reason = std::strerror(err);
        ::close(std::exchange(m_fd, -1));
        errno = err;
        return false;
    }
    return true;
}

ssize_t COpenedFile::ReadAt(void* data, size_t count, uint64_t offset) const {
    vrk::RunFileReadHook(m_path);
    return ReadFullAt(m_fd, static_cast<uint8_t*>(data), count, offset);
}

bool COpenedFile::ReadRest(uint64_t offset, std::string& bytes, std::string& reason) const {
    constexpr size_t kChunk = 256 * 1024;
    // The size at opening is only a hint for the reservation; the test keeps the unsigned
    // subtraction from wrapping when the offset lies past it.
    bytes.reserve(bytes.size() + (Size() > offset ? size_t(Size() - offset) : 0));
    std::string chunk(kChunk, '\0');
    for (;;) {
        const ssize_t n = ReadAt(chunk.data(), kChunk, offset);
        if (n < 0) {
            reason = std::strerror(errno);
            return false;
        }
        // Only a read of nothing ends the loop, so a file that has grown is read to its present
        // end.
        if (n == 0)
            return true;
        bytes.append(chunk.data(), size_t(n));
        offset += uint64_t(n);
    }
}

bool COpenedFile::IsUnchanged() const {
    struct stat now {};
    return ::fstat(m_fd, &now) == 0 && IsSameOpenVersion(m_opened, now);
}

std::string COpenedFile::ChangedWhileReadText() const {
    return m_path + " changed while it was read: another program wrote to it meanwhile, so what was read is no "
                    "one version of it, and none of it is kept. Open it again once that program is done.";
}
