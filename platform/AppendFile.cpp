#include "platform/AppendFile.h"

#include "platform/FileDescriptor.h"
#include "platform/HostPath.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

int AppendToFile(const std::string& path, std::string_view bytes) {
    const int fd = open(CHostPath(path).c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno;
    const bool written = WriteFull(fd, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    const int error = written ? 0 : errno;
    // A full disk may show itself only when the file is closed.
    if (close(fd) != 0 && written)
        return errno;
    return error;
}
