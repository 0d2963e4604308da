// The record of one file or folder found on disk: path, attributes, size, times, and a running
// checksum and CRC-32 that can be computed in steps.
#pragma once

#include "platform/FileFind.h"

#include <atomic>
#include <cstdint>
#include <string>

class CFileInfo {
public:
    // Looks the path up (wildcards allowed: the first match is taken) and fills the record
    // from it with the folder part of PATH; false, and the record unchanged, when nothing is
    // found.
    bool Create(const std::string& path, int32_t userData = 0);
    // Path = FOLDER + the found name; attributes, size and times from the find data; the
    // bytes-done counters go back to 0; checksum and CRC are left as they are.
    void CreateFromFindData(const CFindData& data, const std::string& folder, int32_t userData);

    // Parts of the path: the drive ("C:", empty for other paths), the folder with its final
    // separator, the name without its extension, the extension with its dot, the name, and
    // drive and folder together.
    std::string GetDrive() const;
    std::string GetFolder() const;
    std::string GetFileTitle() const;
    std::string GetExtension() const;
    std::string GetFileName() const;
    std::string GetDriveAndFolder() const;

    // The additive checksum (sum of the little-endian 32-bit words) and the CRC-32 of the
    // first BYTECOUNT bytes (0, or more than the size: the whole file; otherwise rounded up to
    // a multiple of 4), continuing where the previous call stopped unless RESET. The CRC gets
    // its final complement only once the whole file is covered; before that the running
    // register is returned. ABORT stops the reading when it becomes non-zero; PROGRESS is
    // advanced by the bytes read.
    uint32_t GetChecksum(uint32_t byteCount = 0, bool reset = false,
                         const std::atomic<int32_t>* abort = nullptr,
                         std::atomic<uint32_t>* progress = nullptr);
    uint32_t GetCRC(uint32_t byteCount = 0, bool reset = false,
                    const std::atomic<int32_t>* abort = nullptr,
                    std::atomic<uint32_t>* progress = nullptr);

    int32_t GetUserData() const { return m_userData; }
    void SetUserData(int32_t value) { m_userData = value; }
    const std::string& GetFilePath() const { return m_path; }
    uint32_t GetAttributes() const { return m_attributes; }
    bool IsDirectory() const {
        return m_attributes != INVALID_FILE_ATTRIBUTES && (m_attributes & FILE_ATTRIBUTE_DIRECTORY);
    }
    uint64_t GetLength() const { return m_size; }
    int64_t GetCreationTime() const { return m_creationTime; }
    int64_t GetLastAccessTime() const { return m_lastAccessTime; }
    int64_t GetLastWriteTime() const { return m_lastWriteTime; }
    // Identifies the file on its volume, so that a scan can tell a folder it has already
    // entered through a link.
    uint64_t GetVolume() const { return m_volume; }
    uint64_t GetFileIndex() const { return m_fileIndex; }

private:
    enum class Sum { Checksum, Crc };
    uint32_t Compute(Sum kind, uint32_t byteCount, bool reset, const std::atomic<int32_t>* abort,
                     std::atomic<uint32_t>* progress);

    int32_t m_userData = 0;
    std::string m_path;
    uint32_t m_attributes = INVALID_FILE_ATTRIBUTES;
    uint64_t m_size = 0;
    int64_t m_creationTime = 0;
    int64_t m_lastAccessTime = 0;
    int64_t m_lastWriteTime = 0;
    uint32_t m_checksum = 0;
    uint32_t m_crc = 0xFFFFFFFFu;
    uint32_t m_crcBytesDone = 0;
    uint32_t m_checksumBytesDone = 0;
    uint64_t m_volume = 0;
    uint64_t m_fileIndex = 0;
};

// The framework's file-status record.
struct CFileStatus {
    int64_t m_ctime = 0; // seconds since 1970
    int64_t m_mtime = 0;
    int64_t m_atime = 0;
    uint64_t m_size = 0;
    uint8_t m_attribute = 0;
    std::string m_szFullName;
};

// Fills STATUS for an existing path: attributes without FILE_ATTRIBUTE_NORMAL, 64-bit size,
// times in seconds (a missing creation or access time takes the last-write time); the name is
// the path as given. False, with an empty name, when the path does not exist.
bool GetFileStatus(const std::string& path, CFileStatus& status);
// The same without the name, which stays as it was: for the states of many files whose paths
// the caller keeps.
bool GetFileStatusWithoutName(const std::string& path, CFileStatus& status);
// The same through a reader that opens each folder once: for many files, a folder's one after
// another, on one thread.
bool GetFileStatusWithoutName(const std::string& path, CFileStatus& status, CFolderEntryReader& reader);

// The full path with every existing name in the letter case stored on disk and "/" as
// separator; false (OUT holding the full path as far as it could be made) when it cannot be
// made.
bool GetFullPathWithCase(std::string& out, const std::string& path);

// The root of a path: "C:\" for a drive path, "\\server\share\" for a network path, "/" for an
// absolute path of this machine; the whole text when it has no separator.
std::string GetPathRoot(const std::string& path);

// A file time (100 ns since 1601) to seconds since 1970 in local time, with the year held to
// 1900-2037; the current time when it cannot be converted (times before 1970 among them).
int64_t FileTimeToTime(uint64_t fileTime);
