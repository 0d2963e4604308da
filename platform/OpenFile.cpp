/*
 * Maps each purpose to one set of open(2) flags and makes a single call with them.
 */
#include "platform/OpenFile.h"

#include "platform/HostPath.h"

#include <fcntl.h>

int OpenFile(const std::string& path, EOpenFor how) {
    int flags = 0;
    switch (how) {
    // O_NOCTTY keeps a terminal opened by name from becoming the process's controlling terminal.
    case EOpenFor::Reading: flags = O_RDONLY | O_NOCTTY; break;
    case EOpenFor::Update: flags = O_RDWR; break;
    case EOpenFor::UpdateOwn: flags = O_RDWR | O_NOFOLLOW; break;
    case EOpenFor::Writing: flags = O_WRONLY; break;
    case EOpenFor::Appending: flags = O_WRONLY | O_APPEND; break;
    case EOpenFor::Creating: flags = O_WRONLY | O_CREAT; break;
    case EOpenFor::Replacing: flags = O_WRONLY | O_CREAT | O_TRUNC; break;
    case EOpenFor::CreatingNew: flags = O_WRONLY | O_CREAT | O_EXCL; break;
    }
    // The mode counts only when O_CREAT makes a file.
    return open(CHostPath(path).c_str(), flags | O_CLOEXEC, 0644);
}
