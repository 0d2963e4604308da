/*
 * Builds up the setup's head file by appending files or bytes, manages the numbered data files in
 * the temporary folder, and works out the names and sizes of setup segments. Open creates the head
 * empty and closes it; the two header appends then open it by path for themselves, so the order of
 * the calls is the order of the bytes. Data of an archive file is looked up in memory before the
 * disk. The free functions at the end keep no state and share one naming rule, SegmentFileName,
 * for making and recognising segments.
 */
#include "builder/SetupArchive.h"

#include "builder/CompressionQueue.h"
#include "builder/SetupBuilderBase.h"
#include "common/RegistryDiskFunctions.h"
#include "platform/CopyFile.h"
#include "platform/FileDescriptor.h"
#include "platform/NumberText.h"
#include "platform/OpenFile.h"
#include "platform/PathKind.h"
#include "platform/PathSeparators.h"
#include "platform/RemoveFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

CSetupArchive::CSetupArchive()
    : m_freeSpaceQuery(GetDiskFreeSpaceOfPath),
      m_nMemoryDataBudget(CCompressionQueue::DefaultMemoryBudget() / 2) {}

CSetupArchive::~CSetupArchive() { DiscardOutputFiles(); }

// TempDataFilePath puts its own slash after the folder, so "/work/" is kept as "/work". The root
// "/" becomes empty and still gives "/tmp0.tmp".
void CSetupArchive::SetTempFolder(const std::string& folder) {
    m_strTempFolder = folder;
    if (!m_strTempFolder.empty() && IsPathSeparator(m_strTempFolder.back()))
        m_strTempFolder.pop_back();
}

int CSetupArchive::Open() {
    const std::string path = WithForwardSlashes(m_strSetupFilePath);
    RemoveFile(path);
    const int fd = OpenFile(path, EOpenFor::Replacing);
    if (fd < 0)
        return 1;
    ::close(fd);
    return 0;
}

// errno must still hold the reason of the failed call on entry. The callers' FdCloser objects
// close only after this has returned, so closing cannot change the reason first.
int CSetupArchive::HeadStepFailed(const std::string& path) {
    m_strHeadFailure = path + ": " + std::strerror(errno);
    return 1;
}

int CSetupArchive::AppendFileToHeader(const std::string& path) {
    m_strHeadFailure.clear();
    const FdCloser in(OpenForReading(path));
    if (in.fd < 0)
        return HeadStepFailed(path);
    const FdCloser out(OpenFile(WithForwardSlashes(m_strSetupFilePath), EOpenFor::Appending));
    if (out.fd < 0)
        return HeadStepFailed(m_strSetupFilePath);
    const CCopyResult copied = CopyRest(in.fd, out.fd);
    // The copy hands its error back in the result, so it is put into errno, where HeadStepFailed
    // looks for it.
    errno = copied.error;
    return copied.Ok() ? 0 : HeadStepFailed(copied.readFailed ? path : m_strSetupFilePath);
}

// The offset is zeroed first and set only after the whole write, so after a failure it reads 0.
int CSetupArchive::AppendBytesToHeader(const void* bytes, size_t count, uint64_t* offset) {
    m_strHeadFailure.clear();
    if (offset)
        *offset = 0;
    const FdCloser out(OpenFile(WithForwardSlashes(m_strSetupFilePath), EOpenFor::Writing));
    if (out.fd < 0)
        return HeadStepFailed(m_strSetupFilePath);
    // Seeking to the end both places the write and gives the offset: with 4096 bytes in the head,
    // the new bytes start at 4096.
    const off_t end = ::lseek(out.fd, 0, SEEK_END);
    if (end < 0 || !WriteFull(out.fd, static_cast<const uint8_t*>(bytes), count))
        return HeadStepFailed(m_strSetupFilePath);
    if (offset)
        *offset = uint64_t(end);
    return 0;
}

// The descriptor stays open and remains the caller's. Failing to open or read the source returns 1
// without a report and leaves HeadFailure as it was.
int CSetupArchive::AppendFileToOpenFile(const std::string& path, int outputFd) {
    if (outputFd < 0)
        return 1;
    const FdCloser in(OpenForReading(path));
    if (in.fd < 0)
        return 1;
    const CCopyResult copied = CopyRest(in.fd, outputFd);
    if (!copied.Ok() && !copied.readFailed && m_pBuilder)
        m_pBuilder->ReportError("Could not write to archive file: " + m_strSetupFilePath + " (" +
                                    std::string(strerror(copied.error)) + ")",
                                kErrWriteArchive);
    return copied.Ok() ? 0 : 1;
}

// The buffer's size tells whether it is allocated, so repeated calls cost nothing until
// FreeReadBuffer.
bool CSetupArchive::AllocateReadBuffer() {
    if (m_readBuffer.size() == kReadBufferSize)
        return true;
    try {
        m_readBuffer.resize(kReadBufferSize);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Swapping with an empty vector gives the memory back; clear() would keep the capacity.
void CSetupArchive::FreeReadBuffer() { std::vector<uint8_t>().swap(m_readBuffer); }

std::string CSetupArchive::TempDataFilePath(size_t index) const {
    return m_strTempFolder + "/tmp" + std::to_string(index) + ".tmp";
}

bool CSetupArchive::ReadDataFile(size_t index, std::vector<uint8_t>& bytes) const {
    // Memory comes first because data kept there has no file on disk. An entry without a value
    // means the data must be read from the file's ArchiveSourcePath.
    if (index < m_memoryData.size() && m_memoryData[index]) {
        bytes.assign(m_memoryData[index]->begin(), m_memoryData[index]->end());
        return true;
    }
    if (!m_pArchiveFiles || index >= m_pArchiveFiles->GetCount())
        return false;
    std::string reason;
    return ReadRegularFile((*m_pArchiveFiles)[index]->ArchiveSourcePath, bytes, reason);
}

// The converted images go too, but the skin file is left alone.
void CSetupArchive::DeleteTempFiles() {
    AbandonEnginePreparation();
    DeleteNumberedFilesFrom(0);
    if (m_pImageFiles)
        for (const std::string& image : *m_pImageFiles)
            RemoveFile(image);
    if (!m_strConfigFilePath.empty())
        RemoveFile(m_strConfigFilePath);
}

uint64_t SegmentSizeForMode(int32_t mode, uint64_t customSize, int32_t customUnit, uint64_t headSize) {
    switch (mode) {
    case 1: return headSize;
    case 2: return 681574400;
    case 3: return 737148928;
    case 4: return 2000000000;
    // For a custom size of 10, unit 1 gives 10240, unit 2 gives 10485760 and any other unit 10
    // bytes.
    case 5: return customSize * (customUnit == 1 ? 1024 : customUnit == 2 ? 1048576 : 1);
    default: return 0;
    }
}

// Only the last extension is replaced: "my.setup.exe" gives "my.setup.2". Without a dot, rfind
// gives npos and substr keeps the whole name, so "setup" gives "setup.2".
std::string SegmentFileName(const std::string& setupFileName, int number) {
    const size_t dot = setupFileName.rfind('.');
    return setupFileName.substr(0, dot) + "." + std::to_string(number);
}

bool IsSegmentOfSetup(const std::string& setupFileName, const std::string& name) {
    // The number after the last dot, read back through the writer's own naming: a leading
    // zero, a sign, a number past what the writer counts to or another letter case gives
    // another name, so only the exact names the writer can make are the setup's. Which of
    // them are an old setup's segments is for the old setup's head to say.
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return false;
    int number = 0;
    // Numbers start at 2 because the setup file itself is the first of the set, so "setup.1" is
    // refused.
    return ReadWholeNumber(std::string_view(name).substr(dot + 1), number) && number >= 2 &&
           SegmentFileName(setupFileName, number) == name;
}

std::vector<std::string> OldSegmentRun(const std::string& folder, const std::string& setupFileName) {
    // The setup reads its segments as it was built: "stem.2" on, one number after the other,
    // every one as long as "stem.2" but the last, which is shorter or the last that is there.
    // A name past a gap or after the short one is never read, so it is not the setup's.
    std::vector<std::string> run;
    std::optional<int64_t> full;
    for (int number = 2;; ++number) {
        const std::string name = SegmentFileName(setupFileName, number);
        const std::string path = folder + "/" + name;
        const std::optional<CFileStamp> stamp =
            PathKind(path) == EPathKind::RegularFile ? FileStampOf(path) : std::nullopt;
        if (!stamp)
            break;
        // Added before its size is compared, so the short last segment belongs to the run. With
        // sizes 100, 100, 40 and 100 from "setup.2" on, the run ends with "setup.4".
        run.push_back(name);
        if (!full)
            full = stamp->size;
        else if (stamp->size < *full)
            break;
    }
    return run;
}

// When the value is too large, low is left untouched: 4294967295 fits, 4294967296 does not.
bool SizeFitsIn32Bits(uint64_t value, uint32_t& low) {
    if (value >> 32)
        return false;
    low = uint32_t(value);
    return true;
}
