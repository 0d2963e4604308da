#include "common/FileInfo.h"

#include "platform/FileDescriptor.h"
#include "platform/FullPath.h"
#include "platform/PathSeparators.h"

#include <algorithm>
#include <ctime>
#include <string_view>
#include <vector>
#include <zlib.h>

namespace {

constexpr uint32_t kBlock = 16384;

// Offsets of the parts of a path, as the run-time library's splitter gives them.
struct PathParts {
    size_t driveEnd = 0;  // end of "C:"
    size_t folderEnd = 0; // end of the folder, after its final separator
    size_t titleEnd = 0;  // start of the extension
};

PathParts Split(const std::string& path) {
    PathParts p;
    if (path.size() >= 2 && path[1] == ':')
        p.driveEnd = 2;
    size_t sep = path.find_last_of("/\\");
    p.folderEnd = (sep == std::string::npos || sep < p.driveEnd) ? p.driveEnd : sep + 1;
    size_t dot = path.rfind('.');
    p.titleEnd = (dot == std::string::npos || dot < p.folderEnd) ? path.size() : dot;
    return p;
}

} // namespace

bool CFileInfo::Create(const std::string& path, int32_t userData) {
    std::vector<CFindData> found = FindFiles(path);
    if (found.empty())
        return false;
    size_t sep = path.find_last_of("/\\");
    CreateFromFindData(found.front(), sep == std::string::npos ? std::string() : path.substr(0, sep + 1),
                       userData);
    return true;
}

void CFileInfo::CreateFromFindData(const CFindData& data, const std::string& folder, int32_t userData) {
    m_path = folder + data.name;
    m_attributes = data.attributes;
    m_size = data.size;
    m_creationTime = FileTimeToTime(data.creationTime);
    m_lastAccessTime = FileTimeToTime(data.lastAccessTime);
    m_lastWriteTime = FileTimeToTime(data.lastWriteTime);
    m_crcBytesDone = 0;
    m_checksumBytesDone = 0;
    m_userData = userData;
    m_volume = data.volume;
    m_fileIndex = data.fileIndex;
}

std::string CFileInfo::GetDrive() const { return m_path.substr(0, Split(m_path).driveEnd); }

std::string CFileInfo::GetFolder() const {
    PathParts p = Split(m_path);
    return m_path.substr(p.driveEnd, p.folderEnd - p.driveEnd);
}

std::string CFileInfo::GetFileTitle() const {
    PathParts p = Split(m_path);
    return m_path.substr(p.folderEnd, p.titleEnd - p.folderEnd);
}

std::string CFileInfo::GetExtension() const { return m_path.substr(Split(m_path).titleEnd); }

std::string CFileInfo::GetFileName() const { return m_path.substr(Split(m_path).folderEnd); }

std::string CFileInfo::GetDriveAndFolder() const { return m_path.substr(0, Split(m_path).folderEnd); }

uint32_t CFileInfo::GetChecksum(uint32_t byteCount, bool reset, const std::atomic<int32_t>* abort,
                                std::atomic<uint32_t>* progress) {
    return Compute(Sum::Checksum, byteCount, reset, abort, progress);
}

uint32_t CFileInfo::GetCRC(uint32_t byteCount, bool reset, const std::atomic<int32_t>* abort,
                           std::atomic<uint32_t>* progress) {
    return Compute(Sum::Crc, byteCount, reset, abort, progress);
}

uint32_t CFileInfo::Compute(Sum kind, uint32_t byteCount, bool reset, const std::atomic<int32_t>* abort,
                            std::atomic<uint32_t>* progress) {
    uint32_t& value = kind == Sum::Crc ? m_crc : m_checksum;
    uint32_t& done = kind == Sum::Crc ? m_crcBytesDone : m_checksumBytesDone;
    if (reset) {
        value = kind == Sum::Crc ? 0xFFFFFFFFu : 0;
        done = 0;
    }
    // The counters are 32-bit: the resumable sums cover files below 4 GiB.
    const uint32_t size = m_size > 0xFFFFFFFFu ? 0xFFFFFFFFu : uint32_t(m_size);
    uint32_t target = size;
    if (byteCount != 0 && byteCount <= size)
        target = byteCount > 0xFFFFFFFCu ? size : (byteCount + 3u) & ~3u;
    if (done >= target)
        return value;

    const FdCloser file(OpenForReading(m_path));
    if (file.fd < 0)
        return value;
    std::vector<unsigned char> buffer(kBlock);
    while (done < target && !(abort && abort->load() != 0)) {
        const size_t want = std::min<uint32_t>(kBlock, target - done);
        const ssize_t read = ReadFullAt(file.fd, buffer.data(), want, done);
        if (read <= 0)
            break;
        const size_t got = size_t(read);
        if (kind == Sum::Crc) {
            value = ~uint32_t(crc32(~value, buffer.data(), uInt(got)));
        } else {
            for (size_t i = 0; i < got; ++i)
                value += uint32_t(buffer[i]) << (8 * ((done + i) % 4));
        }
        done += uint32_t(got);
        if (progress)
            progress->fetch_add(uint32_t(got));
    }
    // Once the whole file is covered the complemented CRC is stored; later calls find the
    // bytes done at the target and return it as it is.
    if (kind == Sum::Crc && done >= size)
        value = ~value;
    return value;
}

bool GetFileStatus(const std::string& path, CFileStatus& status) {
    if (!GetFileStatusWithoutName(path, status)) {
        status.m_szFullName.clear();
        return false;
    }
    status.m_szFullName = path;
    return true;
}

namespace {

bool StatusWithoutName(const std::string& path, CFileStatus& status, CFolderEntryReader* reader) {
    // The letter case is resolved by GetFindData itself, and only where the path needs it.
    // A refresh of many files asks for each of them, and their paths are mostly plain already:
    // such a path is read as it is.
    const bool plain = IsPlainAbsolute(path);
    std::string full;
    CFindData data;
    if (!plain && !FullPath(path, full))
        return false;
    const std::string& real = plain ? path : full;
    if (!(reader ? reader->Read(real, data) : GetFindData(real, data)))
        return false;
    status.m_attribute = uint8_t(data.attributes & ~FILE_ATTRIBUTE_NORMAL);
    status.m_size = data.size;
    status.m_mtime = FileTimeToTime(data.lastWriteTime);
    status.m_ctime = data.creationTime ? FileTimeToTime(data.creationTime) : status.m_mtime;
    status.m_atime = data.lastAccessTime ? FileTimeToTime(data.lastAccessTime) : status.m_mtime;
    return true;
}

} // namespace

bool GetFileStatusWithoutName(const std::string& path, CFileStatus& status) {
    return StatusWithoutName(path, status, nullptr);
}

bool GetFileStatusWithoutName(const std::string& path, CFileStatus& status, CFolderEntryReader& reader) {
    return StatusWithoutName(path, status, &reader);
}

bool GetFullPathWithCase(std::string& out, const std::string& path) {
    std::string full;
    if (!FullPath(path, full)) {
        out = path;
        return false;
    }
    out = ResolveCase(full);
    return true;
}

std::string GetPathRoot(const std::string& path) {
    size_t i = 0;
    for (; i + 1 < path.size(); ++i)
        if (IsPathSeparator(path[i]) && IsPathSeparator(path[i + 1]))
            break;
    if (i + 1 < path.size()) {
        size_t server = path.find_first_of("/\\", i + 2);
        size_t share = server == std::string::npos ? server : path.find_first_of("/\\", server + 1);
        return share == std::string::npos ? path : path.substr(0, share + 1);
    }
    size_t first = path.find_first_of("/\\");
    return first == std::string::npos ? path : path.substr(0, first + 1);
}

int64_t FileTimeToTime(uint64_t fileTime) {
    const time_t seconds = time_t(fileTime / 10000000u) - time_t(11644473600LL);
    // No time zone is two days from UTC: a time two days before 2038 by UTC falls in the years
    // kept wherever the machine is, and needs no look at its local calendar. A refresh of many
    // files asks for three times each.
    constexpr time_t k2038LessTwoDays = 2145916800 - 2 * 86400;
    if (seconds >= 0 && seconds < k2038LessTwoDays)
        return int64_t(seconds);
    const int64_t now = int64_t(time(nullptr));
    tm fields{};
    if (!localtime_r(&seconds, &fields))
        return now;
    // Within the years kept, the way back through the calendar gives the same second, so it is
    // not taken: mktime reads the time zone file again on every call, under a process-wide
    // lock, which made reading the times of many files on several threads slower than on one.
    if (seconds >= 0 && fields.tm_year <= 137)
        return int64_t(seconds);
    if (fields.tm_mday < 1 || fields.tm_mday > 31)
        fields.tm_mday = 1;
    fields.tm_mon = std::clamp(fields.tm_mon, 0, 11);
    fields.tm_year = std::clamp(fields.tm_year, 0, 137);
    fields.tm_isdst = -1;
    time_t result = mktime(&fields);
    return result < 0 ? now : int64_t(result);
}
