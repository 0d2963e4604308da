/*
 * Asks through F_GETLK whether a write lock would meet another one, without taking it.
 */
#include "platform/FileLocked.h"

#include "platform/FileDescriptor.h"
#include "platform/OpenFile.h"

#include <fcntl.h>

bool IsFileLocked(const std::string& path) {
    const FdCloser file(OpenFile(path, EOpenFor::Update));
    if (file.fd < 0)
        return false;
    // Zeroed l_start and l_len cover the whole file.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    return ::fcntl(file.fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}
