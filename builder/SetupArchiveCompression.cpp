// Compression of the project's files into the data files of the setup, and of single files.
#include "builder/CompressionQueue.h"
#include "builder/IdenticalFiles.h"
#include "builder/SetupArchive.h"
#include "builder/SetupBuilderBase.h"
#include "platform/AddressSpace.h"
#include "platform/CopyFile.h"
#include "platform/FileDescriptor.h"
#include "platform/FileFind.h"
#include "platform/FileOperations.h"
#include "platform/OpenFile.h"
#include "platform/PathSeparators.h"
#include "platform/ProcessorCount.h"
#include "platform/RemoveFile.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

namespace {

using Job = CCompressionQueue::Job;

CLzmaEncoderProps PropsFor(const CCompressionType& settings) {
    CLzmaEncoderProps props;
    props.dictSize = settings.GetDictionarySize(true);
    props.fb = settings.GetWordSize();
    props.algo = settings.GetAlgorithm();
    return props;
}

std::string RatioLine(uint64_t size, uint64_t stored) {
    const uint64_t ratio = size == 0 || stored >= size ? 0 : (size - stored) * 100 / size;
    return "... compression ratio: " + std::to_string(ratio) + "% (" + std::to_string(size) + " bytes -> " +
           std::to_string(stored) + " bytes)";
}

// The threads a build's compression asks for. LZMA's thread count bounds one encoder, and the
// LZMA encoder runs on one thread whatever it is given: such a build compresses one file on
// every processor it may use. LZMA2's count is the user's choice of threads for the whole build.
int ThreadsAsked(const CCompressionType& settings) {
    const int allowed = AllowedProcessorCount();
    return settings.IsLZMA2() ? std::clamp(settings.GetCPUThreads(), 1, allowed) : allowed;
}

// Writes a file's compressed data to its data file; false with the reason.
bool WriteDataFile(const std::string& path, std::span<const uint8_t> bytes, std::string& reason) {
    const int fd = OpenFile(WithForwardSlashes(path), EOpenFor::Replacing);
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    const bool written = WriteFull(fd, bytes.data(), bytes.size());
    int error = written ? 0 : errno;
    // The data is read back from the file: a write the closing refuses is no write.
    if (::close(fd) != 0 && written)
        error = errno;
    if (error != 0)
        reason = std::strerror(error);
    return error == 0;
}

} // namespace

int CSetupArchive::WorkerCount(const CCompressionType& settings) const {
    if (m_nMaxWorkers > 0)
        return m_nMaxWorkers;
    // Under an address-space limit a thread's stack counts whole: no more threads than leave
    // the encoders room beside their stacks; none leaves the work to the build's own thread.
    return ThreadsThatFit(ThreadsAsked(settings));
}

bool CSetupArchive::CancelCheck(int& result) {
    m_pBuilder->PumpMessages();
    if (!m_pBuilder->IsCancelled())
        return false;
    if (result == 0) {
        m_pBuilder->ReportError(CSetupBuilderBase::kCancelledText, CSetupBuilderBase::kErrCancelled);
        result = CSetupBuilderBase::kErrCancelled;
    }
    return true;
}

int CSetupArchive::CompressFile(const std::string& source, const std::string& destination,
                                const CCompressionType& settings, const CLzmaFileCompressor::Progress& progress) {
    return settings.IsLZMA2() ? CompressLzma2(source, destination, settings, progress)
                              : CompressLzma(source, destination, settings, progress);
}

int CSetupArchive::CompressLzma(const std::string& source, const std::string& destination,
                                const CCompressionType& settings, const CLzmaFileCompressor::Progress& progress) {
    return CompressWith(false, source, destination, settings, progress);
}

int CSetupArchive::CompressLzma2(const std::string& source, const std::string& destination,
                                 const CCompressionType& settings, const CLzmaFileCompressor::Progress& progress) {
    return CompressWith(true, source, destination, settings, progress);
}

int CSetupArchive::CompressWith(bool lzma2, const std::string& source, const std::string& destination,
                                const CCompressionType& settings, const CLzmaFileCompressor::Progress& progress) {
    const EntryCompression entry =
        CompressEntry(lzma2, source, destination, settings, m_pBuilder && m_pBuilder->IsLiveOutput(), progress);
    m_dwCRC = entry.crc;
    m_nStoredSize = entry.storedSize;
    if (entry.result != 0)
        m_strLastError = m_pBuilder && m_pBuilder->IsCancelled() ? CLzmaFileCompressor::GetErrorText(1)
                                                                 : CompressionFailureText(entry);
    return entry.result;
}

std::string CSetupArchive::CompressionFailureText(const EntryCompression& entry) {
    const std::string text = CLzmaFileCompressor::GetErrorText(entry.result);
    return entry.failure.empty() ? text : text + ": " + entry.failure;
}

CSetupArchive::EntryCompression CSetupArchive::CompressEntry(bool lzma2, const std::string& source,
                                                             const std::string& destination,
                                                             const CCompressionType& settings, bool pumpMessages,
                                                             const CLzmaFileCompressor::Progress& progress) const {
    CLzmaFileCompressor compressor;
    compressor.SetMessagePump(pumpMessages, 2);
    compressor.SetAllocator(m_pEncoderAllocator);
    // One file alone (the setup configuration, a picture) may use every thread the build may.
    compressor.SetThreads(WorkerCount(settings));
    const CLzmaEncoderProps props = PropsFor(settings);
    EntryCompression entry;
    entry.result = compressor.CompressFile(source, destination, true, lzma2, &props, progress);
    entry.crc = compressor.GetInputCRC();
    entry.storedSize = compressor.GetBytesWritten();
    entry.failure = !compressor.GetInputFailure().empty() ? compressor.GetInputFailure() : compressor.GetOutputFailure();
    return entry;
}

int CSetupArchive::CompressFiles(const CCompressionType& settings, const Progress& progress) {
    if (!m_pBuilder)
        return CSetupBuilderBase::kErrInvalidPointer;
    m_pBuilder->OutputLine("Compressing files...");
    StartEnginePreparation();
    int result = CompressDependencyFiles();
    if (result == 0 && m_pArchiveFiles)
        result = CompressArchiveFiles(settings, progress);
    return result;
}

int CSetupArchive::CompressDependencyFiles() {
    int result = 0;
    for (const auto& module : m_pBuilder->m_ProjectData.DependencyModules) {
        for (const auto& file : module->SupportFiles) {
            CFindData found;
            if (!GetFindData(file->File, found) || found.attributes & FILE_ATTRIBUTE_DIRECTORY) {
                m_pBuilder->ReportError("Dependency file not found: " + file->File, kErrDependencyMissing);
                return kErrDependencyMissing;
            }
            file->LocatedPath = file->File;
            file->Size = found.size;
            file->StoredSize = found.size;
        }
        if (CancelCheck(result))
            return result;
    }
    return result;
}

// The files compress on worker threads, several at once, but every result is taken here in
// list order: the log, the recorded sizes and CRCs and the data files are the same as if the
// files were compressed one after the other. A file with the same bytes as an earlier one is
// not compressed again: it takes the earlier one's result and data. When a file runs out of
// memory the dictionary steps down and every file after it is compressed again with the
// smaller one.
int CSetupArchive::CompressArchiveFiles(const CCompressionType& settings, const Progress& progress) {
    CObjectList<CSetupFileData>& files = *m_pArchiveFiles;
    const size_t count = files.GetCount();
    CCompressionType current = settings;
    const int workers = WorkerCount(settings);
    // The data the build may hold in memory: that of the small files, within its budget.
    uint64_t smallFiles = 0;
    for (size_t index = 0; index < count; ++index)
        if (files[index]->Compress && files[index]->Size <= kMemoryDataFileLimit)
            smallFiles += files[index]->Size;
    // The budget is taken before the workers start: their stacks are counted in it.
    CCompressionQueue queue(workers,
                            CCompressionQueue::EncoderMemoryBudget(workers, std::min(smallFiles, m_nMemoryDataBudget)),
                            m_pEncoderAllocator);
    const int asked = m_nMaxWorkers > 0 ? m_nMaxWorkers : ThreadsAsked(settings);
    if (queue.Workers() < asked)
        m_pBuilder->OutputLine(
            "> The files compress on " +
            (queue.Workers() ? std::to_string(queue.Workers()) + " of " + std::to_string(asked) + " threads"
                             : std::string("the build's own thread")) +
            (queue.ThreadFailure().empty() ? " (the address-space limit leaves no room for more)."
                                           : " (no more could start: " + queue.ThreadFailure() + ")."));

    std::vector<IdenticalFileCandidate> candidates(count);
    for (size_t index = 0; index < count; ++index)
        if (files[index]->Compress)
            candidates[index] = {files[index]->FullName, files[index]->Size};
    const std::vector<size_t> sameAs = FindIdenticalFiles(candidates, workers);

    std::vector<std::shared_ptr<Job>> jobs(count);
    m_memoryData.clear();
    m_memoryData.resize(count);
    m_memoryStore.Clear();
    // Which files keep their data file in memory, settled once in list order so that a redo
    // after a step-down does not count a file twice.
    std::vector<int8_t> inMemory(count, -1);
    uint64_t memoryReserved = 0;
    // Every file from the first given is handed to the workers at once: while one large file is
    // waited for, the others keep compressing the files after it. Finished results wait in
    // memory (within the data budget) or in their data files, so running ahead costs nothing the
    // build would not spend anyway.
    auto submitFrom = [&](size_t first) {
        std::vector<uint64_t> sizes(count, 0);
        for (size_t index = first; index < count; ++index)
            if (sameAs[index] == index && files[index]->Compress)
                sizes[index] = files[index]->Size;
        const std::vector<bool> early = CCompressionQueue::EarlyJobs(sizes);
        for (size_t index = first; index < count; ++index) {
            const CSetupFileData& entry = *files[index];
            std::shared_ptr<Job>& job = jobs[index];
            job.reset();
            if (sameAs[index] != index)
                continue;
            if (entry.Compress) {
                job = std::make_shared<Job>();
                job->source = entry.FullName;
                job->lzma2 = current.IsLZMA2();
                job->early = early[index];
                job->props = PropsFor(current);
                job->memory = CLzmaFileCompressor::EncoderMemoryUsage(job->lzma2, &job->props, entry.Size);
                if (inMemory[index] < 0) {
                    inMemory[index] = entry.Size <= kMemoryDataFileLimit &&
                                          memoryReserved + entry.Size <= m_nMemoryDataBudget;
                    if (inMemory[index])
                        memoryReserved += entry.Size;
                }
                job->inMemory = inMemory[index] > 0;
                if (job->inMemory)
                    job->memory += entry.Size;
                else
                    job->destination = TempDataFilePath(index);
            } else if (!entry.NoCRC) {
                job = std::make_shared<Job>();
                job->kind = CCompressionQueue::Kind::Crc;
                job->source = entry.FullName;
            }
            if (job)
                queue.Submit(job);
        }
    };
    auto waitFor = [&](Job& job) {
        while (!queue.WaitFor(job, kWaitSlice)) {
            m_pBuilder->PumpMessages();
            if (m_pBuilder->IsCancelled() || (progress && !progress(job.inBytes, job.outBytes)))
                job.stop = true;
        }
        // Memory a worker was refused outside the encoder ends the step here.
        if (job.failure)
            std::rethrow_exception(job.failure);
    };

    int result = 0;
    submitFrom(0);
    for (size_t n = 0; n < count && result == 0; ++n) {
        m_pBuilder->StepProgress();
        CSetupFileData& entry = *files[n];
        uint32_t crc = m_dwCRC;
        if (entry.Compress && sameAs[n] != n) {
            const CSetupFileData& original = *files[sameAs[n]];
            m_pBuilder->OutputLine("> Compressing: " + entry.FullName);
            entry.ArchiveSourcePath = original.ArchiveSourcePath;
            entry.StoreOnly = original.StoreOnly;
            entry.Compress = original.Compress;
            m_memoryData[n] = m_memoryData[sameAs[n]];
            m_dwCRC = crc = original.CRC;
            m_nStoredSize = original.CompSize;
        } else if (entry.Compress) {
            entry.ArchiveSourcePath = TempDataFilePath(n);
            entry.StoreOnly = 0;
            m_pBuilder->OutputLine("> Compressing: " + entry.FullName);
            for (;;) {
                waitFor(*jobs[n]);
                if (jobs[n]->result != CLzmaFileCompressor::kMemory || current.GetDictionaryExponent() <= 16)
                    break;
                const std::string before = current.GetDictionarySizeText();
                current.StepDownDictionary();
                m_pBuilder->ReportWarning("Memory allocation error. Scaling back dictionary size from: " + before +
                                              " to " + current.GetDictionarySizeText(),
                                          kWarnDictionaryScaledBack);
                // The files after this one were started with the larger dictionary.
                queue.StopAll();
                submitFrom(n);
            }
            Job& job = *jobs[n];
            m_dwCRC = crc = job.crc;
            m_nStoredSize = job.written;
            if (job.result != 0) {
                const bool cancelled = m_pBuilder->IsCancelled();
                m_strLastError = CLzmaFileCompressor::GetErrorText(cancelled ? 1 : job.result);
                if (!cancelled && job.result == CLzmaFileCompressor::kOpenInput)
                    m_strLastError += ": " + entry.FullName + " (" + job.inputFailure + ")";
                else if (!cancelled && !job.outputFailure.empty())
                    m_strLastError += ": " + entry.ArchiveSourcePath + " (" + job.outputFailure + "), compressing " +
                                      entry.FullName;
                else if (!cancelled && job.result == CLzmaFileCompressor::kMemory)
                    m_strLastError += ", compressing " + entry.FullName;
                result = cancelled ? int(CSetupBuilderBase::kErrCancelled) : int(kErrCompression);
                m_pBuilder->ReportError(m_strLastError, result);
                break;
            }
            if (job.written >= entry.Size) {
                // Compression does not pay: the data file becomes a plain copy of the file.
                std::string error;
                if (!job.inMemory || !HoldCopyInMemory(n, entry.FullName))
                    CopyFileReplacing(entry.FullName, entry.ArchiveSourcePath, error);
                if (!error.empty()) {
                    m_pBuilder->ReportError(error, kErrDependencyMissing);
                    result = kErrDependencyMissing;
                    break;
                }
                entry.StoreOnly = 1;
                entry.Compress = 0;
                m_nStoredSize = entry.Size;
            } else if (job.inMemory && !HoldInMemory(n, job.data)) {
                std::string reason;
                if (!WriteDataFile(entry.ArchiveSourcePath, job.data, reason)) {
                    m_strLastError = CLzmaFileCompressor::GetErrorText(CLzmaFileCompressor::kOpenOutput) + ": " +
                                     entry.ArchiveSourcePath + " (" + reason + "), compressing " + entry.FullName;
                    result = kErrCompression;
                    m_pBuilder->ReportError(m_strLastError, result);
                    break;
                }
            }
            jobs[n].reset();
        } else {
            entry.ArchiveSourcePath = entry.FullName;
            entry.StoreOnly = 1;
            m_pBuilder->OutputLine("> Copying (no compression): " + entry.FullName);
            m_nStoredSize = entry.Size;
            if (!entry.NoCRC) {
                Job& job = *jobs[n];
                waitFor(job);
                crc = 0;
                if (job.opened)
                    m_dwCRC = crc = job.crc;
            }
        }
        entry.CompSize = m_nStoredSize;
        entry.CRC = crc;
        m_pBuilder->OutputLine(RatioLine(entry.Size, m_nStoredSize));
        CancelCheck(result);
    }
    if (result != 0) {
        queue.StopAll();
        DeleteNumberedFilesFrom(0);
    }
    return result;
}

void CSetupArchive::DeleteNumberedFilesFrom(size_t first) {
    // Removed by the very name they were written under (a case-resolving delete would list the
    // folder for each); a file whose data is held in memory never had one.
    if (m_pArchiveFiles)
        for (size_t n = first; n < m_pArchiveFiles->GetCount(); ++n)
            if (n >= m_memoryData.size() || !m_memoryData[n])
                RemoveFile(WithForwardSlashes(TempDataFilePath(n)));
    if (first < m_memoryData.size())
        m_memoryData.resize(first);
    if (first == 0)
        m_memoryStore.Clear();
}

bool CSetupArchive::HoldInMemory(size_t index, std::span<const uint8_t> bytes) {
    try {
        m_memoryData[index] = m_memoryStore.Add(bytes);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool CSetupArchive::HoldCopyInMemory(size_t index, const std::string& path) {
    try {
        std::vector<uint8_t> copy;
        std::string reason;
        return ReadRegularFile(path, copy, reason) && HoldInMemory(index, copy);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool CSetupArchive::CopyFileReplacing(const std::string& source, const std::string& destination,
                                      std::string& errorText) {
    const std::string dest = WithForwardSlashes(destination);
    SetFileAttributes(dest, FILE_ATTRIBUTE_NORMAL);
    RemoveFile(dest);
    const int error = ::CopyFileReplacing(source, dest);
    if (error) {
        RemoveFile(dest);
        errorText = "File copy failed (" + std::string(strerror(error)) + "): " + source + " -> " + destination;
    }
    return error == 0;
}
