// A file read in parts through one open, from its first byte to its last: every part comes from
// the file that was opened, whatever is put at its name meanwhile (another program's save renames
// a new file over it), so the parts are of one version. A program that writes the file in place
// meanwhile moves its size or times, which IsUnchanged sees: what was read is then no one version
// and is refused.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

class COpenedFile {
public:
    COpenedFile() = default;
    ~COpenedFile();
    COpenedFile(const COpenedFile&) = delete;
    COpenedFile& operator=(const COpenedFile&) = delete;

    // Opens the regular file PATH as OpenRegularFileForReading opens it; false with errno set
    // and the reason in words.
    bool Open(const std::string& path, std::string& reason);
    bool IsOpen() const { return m_fd >= 0; }
    const std::string& Path() const { return m_path; }
    // The file's size when it was opened.
    uint64_t Size() const { return uint64_t(m_opened.st_size); }

    // Reads until COUNT bytes from OFFSET are in or the file ends: the count read, -1 (errno set)
    // on a read error.
    ssize_t ReadAt(void* data, size_t count, uint64_t offset) const;
    // Appends the bytes from OFFSET to the file's end; false with the reason.
    bool ReadRest(uint64_t offset, std::string& bytes, std::string& reason) const;
    // Whether the file opened is still the version it was then (see IsSameOpenVersion): no one
    // wrote it since.
    bool IsUnchanged() const;
    // The sentence that refuses what was read from a file that changed while it was read.
    std::string ChangedWhileReadText() const;

private:
    int m_fd = -1;
    std::string m_path;
    // The file as it was when opened.
    struct stat m_opened {};
};
