/*
 * Creates the file, registers it for removal on a signal and only then writes the bytes, so the
 * secret is covered from its first byte. Remove undoes both steps.
 */
#include "platform/PrivateFile.h"

#include "platform/FileDescriptor.h"
#include "platform/RemoveFile.h"
#include "platform/SignalCleanup.h"
#include "platform/UniqueFile.h"

#include <cerrno>
#include <unistd.h>

CPrivateFile::~CPrivateFile() { Remove(); }

int CPrivateFile::Create(const std::string& folder, const std::string& prefix, std::string_view bytes) {
    std::string start = folder;
    if (start.empty() || start.back() != '/')
        start += '/';
    std::string path;
    const int fd = CreateUniqueFile(start + prefix, "", path, 0600); // never an existing file
    if (fd < 0)
        return errno;
    m_path = path;
    vrk::RemoveFileOnSignal(m_path);
    int error = 0;
    // Cleared so that a failed write that sets no errno is reported as EIO, not as a stale error.
    errno = 0;
    if (!WriteFull(fd, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))
        error = errno ? errno : EIO;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0)
        Remove();
    return error;
}

void CPrivateFile::Remove() {
    if (m_path.empty())
        return;
    // Deleted before the registration is dropped, so a signal in between still finds it
    // registered.
    RemoveFile(m_path);
    vrk::KeepOnSignal(m_path);
    m_path.clear();
}
