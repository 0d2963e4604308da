// A file mapped read-only into memory, for reading executables without loading them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class CMappedFile {
public:
    enum Status { kMapped = 0, kCannotOpen = 1, kCannotMap = 2, kCannotView = 3, kOtherKind = 4 };

    CMappedFile() = default;
    CMappedFile(const CMappedFile&) = delete;
    CMappedFile& operator=(const CMappedFile&) = delete;
    virtual ~CMappedFile();

    // Maps the whole file; returns the status (also kept). An empty file maps to no bytes.
    int Open(const std::string& path);
    // Maps the file only when it starts with SIGNATURE, else leaves it with kOtherKind after
    // reading just those bytes: most files asked about are not the kind a caller looks for, and
    // reading a few bytes costs far less than mapping them. A name not found as written is
    // looked up without regard to letter case.
    int OpenStartingWith(const std::string& path, std::string_view signature);
    // Unmaps and closes; the status becomes kCannotOpen. Closing twice does nothing.
    void Close();

    int GetStatus() const { return m_status; }
    const uint8_t* GetView() const { return m_view; }
    uint32_t GetSize() const { return m_size; }

private:
    // Maps the open file FD (which it then owns), when it starts with SIGNATURE.
    int Map(int fd, std::string_view signature);

    int m_fd = -1;
    const uint8_t* m_view = nullptr;
    size_t m_mappedSize = 0;
    uint32_t m_size = 0;
    int m_status = kCannotOpen;
};
