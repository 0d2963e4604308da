// The output setup file and its segments: the head, then the data region of the dependency
// files and the archive files' data files, split where the segment size is reached.
#include "builder/SetupArchive.h"
#include "builder/SetupBuilderBase.h"
#include "platform/CopyFile.h"
#include "platform/FileDescriptor.h"
#include "platform/FileFind.h"
#include "platform/FileStamp.h"
#include "platform/OpenFile.h"
#include "platform/RemoveFile.h"
#include "platform/UniqueFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

// Builds the output by having AddFiles stage the setup file, copy the head into it and pass the
// dependency files and then the data files to PlaceFile. PlaceFile fills the current segment and
// opens the next ones through CloseOutput and CreateStagedFile, while CopyDataRange takes the
// bytes from memory or leaves them to CopyFileRange. They share one buffered writer whose
// descriptor changes with the segment, so it must be flushed before each change. A non-zero result
// stops the chain, and AddFiles then discards what was staged.
int CSetupArchive::CopyFileRange(const std::string& source, CBufferedWriter& output, uint64_t offset,
                                 uint64_t count) {
    if (output.Fd() < 0)
        return kErrOutputNotOpen;
    const int in = OpenForReading(source);
    if (in < 0) {
        m_pBuilder->ReportError("Could not open compressed file for reading: " + source + " (" + strerror(errno) + ")",
                                kErrOpenData);
        return kErrOpenData;
    }
    const FdCloser closer(in);
    if (::lseek(in, off_t(offset), SEEK_SET) < 0) {
        m_pBuilder->ReportError("Could not seek in compressed file: " + source + " (" + strerror(errno) + ")",
                                kErrSeekData);
        return kErrSeekData;
    }
    if (!AllocateReadBuffer()) {
        m_pBuilder->ReportError("Could not allocate read buffer for: " + source,
                                CSetupBuilderBase::kErrInvalidPointer);
        return CSetupBuilderBase::kErrInvalidPointer;
    }
    int result = 0;
    // The loop makes one pass more than there are full chunks, for the remainder. With a buffer of
    // 4 and a count of 10 it reads 4, 4 and 2; a count of 8 ends with a pass of zero bytes.
    const uint64_t fullChunks = count / kReadBufferSize;
    for (uint64_t chunk = 0; chunk <= fullChunks && result == 0; ++chunk) {
        const size_t want = chunk < fullChunks ? kReadBufferSize : size_t(count % kReadBufferSize);
        // A short read counts as a failure just like a read error, because the caller has already
        // fixed how many bytes belong in the output.
        if (ReadFull(in, m_readBuffer.data(), want) != ssize_t(want)) {
            // A file of the project is copied as it stands when the build takes it: one that
            // someone shortens meanwhile is named as changed, not as unreadable.
            const uint64_t end = offset + chunk * kReadBufferSize + want;
            struct stat now {};
            const std::string changed =
                ::fstat(in, &now) == 0 && uint64_t(now.st_size) < end
                    ? " (the file changed while it was read: it now holds " + std::to_string(now.st_size) +
                          " bytes, and the build was reading it up to byte " + std::to_string(end) + ")"
                    : std::string();
            m_pBuilder->ReportError("Failed to read compressed file: " + source + changed, kErrReadData);
            return kErrReadData;
        }
        if (!output.Write(m_readBuffer.data(), want)) {
            return ReportWriteFailure();
        }
        // A cancel sets result, which ends the loop before another chunk is read.
        CancelCheck(result);
    }
    return result;
}

// Must be called straight after the failed write or flush, before another call can change errno.
// The message gives the final name of the last output file, not its staging name.
int CSetupArchive::ReportWriteFailure() {
    const std::string reason = strerror(errno);
    if (m_outputFiles.empty())
        m_pBuilder->ReportError("Could not write to archive file. (" + reason + ")", kErrWriteArchive);
    else
        m_pBuilder->ReportError("Could not write to archive file: " + m_outputFiles.back().final + " (" + reason + ")",
                                kErrWriteArchive);
    return kErrWriteArchive;
}

// The descriptor is given up even when the flush fails. The writer is left at -1, so a second call
// does nothing and a later copy returns kErrOutputNotOpen.
int CSetupArchive::CloseOutput(CBufferedWriter& output) {
    if (output.Fd() < 0)
        return 0;
    int result = 0;
    if (!output.Flush()) {
        result = ReportWriteFailure();
    }
    // The setup's own descriptor stays open for its checksum.
    if (output.Fd() != m_setupFd)
        ::close(output.Fd());
    output.SetFd(-1);
    return result;
}

int CSetupArchive::CreateStagedFile(const std::string& final) {
    // Each build stages under a name of its own, made new (never a file or link that stood
    // there), which only it removes or renames; what it writes goes through this descriptor.
    OutputFile file{std::string(), final, {}};
    const int fd = CreateUniqueFile(final + ".", kStagingSuffix, file.staged);
    // The stamp is taken from the open descriptor, so it describes the very file just created,
    // whatever the path leads to later.
    const std::optional<CFileStamp> identity = fd < 0 ? std::nullopt : FileStampOfOpenFile(fd);
    if (!identity) {
        m_pBuilder->ReportError("Failed to open setup archive for writing: " + final + " (" + strerror(errno) + ")",
                                kErrOutputOpen);
        // The file was created but not stamped. It is not yet among the output files, so it has to
        // be closed and removed here.
        if (fd >= 0) {
            ::close(fd);
            RemoveFile(file.staged);
        }
        return -1;
    }
    file.identity = *identity;
    AddOutputFile(file);
    return fd;
}

// A null bytes pointer means the data is in the file at path. Otherwise offset + count must lie
// within the span, which is not checked here.
int CSetupArchive::CopyDataRange(const std::string& path, const std::span<const uint8_t>* bytes,
                                 CBufferedWriter& output, uint64_t offset, uint64_t count) {
    if (!bytes)
        return CopyFileRange(path, output, offset, count);
    if (output.Fd() < 0)
        return kErrOutputNotOpen;
    int result = 0;
    for (uint64_t done = 0; done < count && result == 0;) {
        const size_t piece = size_t(std::min<uint64_t>(count - done, kReadBufferSize));
        if (!output.Write(bytes->data() + offset + done, piece)) {
            return ReportWriteFailure();
        }
        done += piece;
        CancelCheck(result);
    }
    return result;
}

// currentSize counts what the current segment holds, head included, and carries over from file to
// file. With segments of 100, 70 already used and a file of 250, 30 bytes fill the current
// segment; the remaining 220 need (220 + 99) / 100 = 3 more, of 100, 100 and 20, and currentSize
// ends at 20.
int CSetupArchive::PlaceFile(const std::string& path, const std::span<const uint8_t>* bytes, uint64_t size,
                             uint64_t segmentSize, uint64_t& currentSize, int& segmentNumber, CBufferedWriter& output,
                             const std::string& outputFolder, const std::string& setupFileName) {
    if (segmentSize == 0)
        return CopyDataRange(path, bytes, output, 0, size);
    // An exact fit stays in this segment: 70 used plus 30 makes 100. The next file with any data
    // then gets an offset of 0 and starts in a new segment.
    if (currentSize + size <= segmentSize) {
        currentSize += size;
        return CopyDataRange(path, bytes, output, 0, size);
    }
    uint64_t offset = segmentSize - currentSize;
    int result = CopyDataRange(path, bytes, output, 0, offset);
    uint64_t rest = size - offset;
    const uint64_t pieces = (rest + segmentSize - 1) / segmentSize;
    for (uint64_t piece = 0; piece < pieces && result == 0; ++piece) {
        ++segmentNumber;
        const std::string name = SegmentFileName(setupFileName, segmentNumber);
        m_pBuilder->ReportSegmentCreated(name);
        // The old segment is closed before the next one is staged, so that a failed flush is still
        // reported under the old segment's name.
        result = CloseOutput(output);
        if (result != 0)
            break;
        const int fd = CreateStagedFile(outputFolder + "/" + name);
        if (fd < 0) {
            result = kErrOutputOpen;
            break;
        }
        output.SetFd(fd);
        const uint64_t length = std::min(rest, segmentSize);
        result = CopyDataRange(path, bytes, output, offset, length);
        offset += length;
        rest -= length;
        currentSize = length;
        CancelCheck(result);
    }
    return result;
}

// Relies on the paths, sizes and in-memory data that CompressFiles recorded. On success the
// setup's descriptor stays open in m_setupFd.
int CSetupArchive::AddFiles(const std::string& outputFolder, const std::string& setupFileName,
                            uint64_t segmentSize) {
    if (!m_pBuilder || !m_pArchiveFiles)
        return 0;
    int result = 0;
    m_pBuilder->OutputLine("Adding files to archive...");
    // A cancel can simply return here, as the output has not been claimed yet.
    for (size_t i = 0; i < m_pBuilder->m_ProjectData.DependencyModules.GetCount(); ++i)
        if (CancelCheck(result))
            return result;

    if (const int error = ClaimOutput(outputFolder, setupFileName))
        return error;
    const std::string finalPath = m_strOutputFolder + "/" + setupFileName;

    m_pBuilder->OutputLine("Creating archive head...");
    m_pBuilder->ReportSegmentCreated(setupFileName);
    m_setupFd = CreateStagedFile(finalPath);
    // CreateStagedFile has already cleaned up after itself, so only the claim is left to give
    // back.
    if (m_setupFd < 0) {
        ReleaseClaim();
        return kErrOutputOpen;
    }
    if (std::string copyError; !CopyFileIntoOpen(m_strSetupFilePath, m_setupFd, copyError)) {
        m_pBuilder->ReportError("Error adding file to archive: " + finalPath + " (" + m_strSetupFilePath + ") (" +
                                    copyError + ")",
                                kErrAddFile);
        DiscardOutputFiles();
        return kErrAddFile;
    }
    // The position after the copy is the head's length, which counts against the first segment: a
    // head of 40 leaves 60 of a segment of 100.
    uint64_t currentSize = uint64_t(::lseek(m_setupFd, 0, SEEK_CUR));

    // The data files are mostly small: they reach the disk in large writes.
    CBufferedWriter output(kOutputBufferSize);
    output.SetFd(m_setupFd);
    // The setup file itself is segment 1; PlaceFile increments before naming, so the first extra
    // segment is number 2.
    int segmentNumber = 1;
    // A data file must still have the size recorded for it: the configuration file tells the
    // setup engine how many bytes to take.
    auto place = [&](const std::string& path, const std::span<const uint8_t>* bytes, uint64_t recordedSize) {
        m_strCurrentFile = path;
        CFindData found;
        // Data held in memory has no data file to look up, so its span gives the size.
        if (bytes)
            found.size = bytes->size();
        if (!bytes && !GetFindData(path, found)) {
            m_pBuilder->ReportError("Could not open compressed file for reading: " + path + " (" +
                                        strerror(ENOENT) + ")",
                                    kErrOpenData);
            result = kErrOpenData;
        } else if (found.size != recordedSize) {
            // Fewer bytes than were measured cannot be read at all: the file changed meanwhile.
            m_pBuilder->ReportError("Failed to read compressed file: " + path +
                                        (found.size < recordedSize
                                             ? " (the file changed since the build read it: it now holds " +
                                                   std::to_string(found.size) + " bytes, and the build took it as " +
                                                   std::to_string(recordedSize) + ")"
                                             : std::string()),
                                    kErrReadData);
            result = kErrReadData;
        } else {
            result = PlaceFile(path, bytes, found.size, segmentSize, currentSize, segmentNumber, output,
                               m_strOutputFolder, setupFileName);
        }
        CancelCheck(result);
    };

    for (const auto& module : m_pBuilder->m_ProjectData.DependencyModules) {
        for (const auto& file : module->SupportFiles) {
            // This leaves only the inner loop; later modules stop at their first file in the same
            // way.
            if (result != 0)
                break;
            m_pBuilder->StepProgress();
            m_pBuilder->OutputLine("> Adding dependency file: " + file->File);
            place(file->LocatedPath, nullptr, file->Size);
        }
    }
    size_t added = 0;
    // added is incremented after a failing file too. If index 4 fails, the loop ends with added at
    // 5, where the cleanup below begins; after a failed dependency file it is still 0.
    for (; added < m_pArchiveFiles->GetCount() && result == 0; ++added) {
        CSetupFileData& entry = *(*m_pArchiveFiles)[added];
        m_pBuilder->StepProgress();
        m_pBuilder->OutputLine("> Adding file: " + entry.FullName);
        const std::span<const uint8_t>* inMemory =
            added < m_memoryData.size() && m_memoryData[added] ? &*m_memoryData[added] : nullptr;
        place(entry.ArchiveSourcePath, inMemory, entry.CompSize);
        // The Compress test protects the project's own files: for an entry that was never to be
        // compressed, ArchiveSourcePath is the original file.
        if (result != 0 && entry.Compress && !inMemory)
            RemoveFile(entry.ArchiveSourcePath);
    }
    // Runs after a failure as well, so that a segment's descriptor is not left open. The last
    // buffered bytes are written only here, so its error counts, but an earlier one takes
    // precedence.
    const int closed = CloseOutput(output);
    if (result == 0)
        result = closed;
    if (result != 0) {
        DeleteNumberedFilesFrom(added);
        DiscardOutputFiles();
    }
    return result;
}
