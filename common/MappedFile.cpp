/*
 * Maps regular files read-only and keeps the descriptor, view and status together. Both ways of
 * opening end in one routine that first releases the previous file, so an object can be reused,
 * though pointers into its old view then become invalid.
 */
#include "common/MappedFile.h"

#include "platform/FileDescriptor.h"
#include "platform/OpenFile.h"

#include <algorithm>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

CMappedFile::~CMappedFile() { Close(); }

int CMappedFile::Open(const std::string& path) {
    return Map(OpenFile(path, EOpenFor::Reading), {});
}

int CMappedFile::OpenStartingWith(const std::string& path, std::string_view signature) {
    return Map(OpenForReading(path), signature);
}

int CMappedFile::Map(int fd, std::string_view signature) {
    Close();
    m_fd = fd;
    struct stat st {};
    if (m_fd < 0 || fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        Close();
        return m_status = kCannotOpen;
    }
    if (!signature.empty()) {
        std::string head(signature.size(), '\0');
        // A file shorter than the signature gives a short read and so counts as another kind.
        if (pread(m_fd, head.data(), head.size(), 0) != ssize_t(head.size()) || head != signature) {
            // Close resets the status to kCannotOpen, so the real reason has to be stored after
            // it.
            Close();
            return m_status = kOtherKind;
        }
    }
    // Files are addressed with 32-bit offsets; a larger file is seen as its first 4 GB.
    m_mappedSize = size_t(std::min<uint64_t>(uint64_t(st.st_size), 0xFFFFFFFFu));
    m_size = uint32_t(m_mappedSize);
    // mmap refuses a length of 0; an empty file is therefore kMapped with a null view.
    if (m_mappedSize > 0) {
        void* view = mmap(nullptr, m_mappedSize, PROT_READ, MAP_PRIVATE, m_fd, 0);
        if (view == MAP_FAILED) {
            Close();
            return m_status = kCannotView;
        }
        m_view = static_cast<const uint8_t*>(view);
    }
    return m_status = kMapped;
}

void CMappedFile::Close() {
    if (m_view)
        munmap(const_cast<uint8_t*>(m_view), m_mappedSize);
    if (m_fd >= 0)
        close(m_fd);
    m_view = nullptr;
    m_fd = -1;
    m_mappedSize = 0;
    m_size = 0;
    m_status = kCannotOpen;
}
