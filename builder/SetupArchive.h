// The build's archive writer: one object per build, owned by the build driver. It knows what
// goes into the setup executable, the temporary folder it works in, the builder that reports
// for it and the results of the last compression. It writes the head file, compresses the
// project's files into numbered data files, and writes the output setup file with its
// segments: the head, then the dependency files, then every archive file's data.
//
// The output files are written under temporary names beside their final ones and only take
// the final names when CommitOutputFiles is called after the build has succeeded, so that a
// failed or cancelled build leaves the previous setup as it was; the commit puts the old set
// aside first, so that the final names hold the whole old set or the whole new one.
#pragma once

#include "builder/CompressedDataStore.h"
#include "builder/LzmaFileCompressor.h"
#include "builder/StepAhead.h"
#include "builder/config/CompressionType.h"
#include "model/SetupFileData.h"
#include "platform/FileDescriptor.h"
#include "platform/FileStamp.h"
#include "platform/HeldFolder.h"
#include "platform/ObjectList.h"
#include "platform/OutputLock.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class CBuildConfig;
class CBuildReporter;
class CSetupBuilderBase;

class CSetupArchive {
public:
    // Error numbers of the archive writer.
    enum : int {
        kErrDependencyMissing = 2090,
        kErrCompression = 2091,
        kErrOutputOpen = 3012,
        kErrAddFile = 3020,
        kErrInvalidOutputFolder = 3030,
        kErrCreateOutputFolder = 3031,
        kErrOutputNotOpen = 3032,
        kErrFreeSpaceUnknown = 3033,
        kErrNotEnoughSpace = 3035,
        kErrOpenData = 3037,
        kErrSeekData = 3038,
        kErrReadData = 3039,
        kErrWriteArchive = 3040,
        kWarnSegmentSizeRaised = 7003,
        kWarnDictionaryScaledBack = 7004,
    };
    static constexpr size_t kReadBufferSize = 65536;
    static constexpr size_t kOutputBufferSize = 1 << 20;
    // How often the build's thread looks at the window and the cancel flag while it waits for
    // compression on other threads.
    static constexpr std::chrono::milliseconds kWaitSlice{50};
    // The largest file whose data file may stay in memory.
    static constexpr uint64_t kMemoryDataFileLimit = 1 << 20;
    // Ends the name a build stages an output file under while it writes it: the final name, a
    // dot and eight random hex digits of this build's own, then this suffix.
    static constexpr const char* kStagingSuffix = ".vrkpart";
    // Ends the folder beside the setup ("." and the setup's name before it) that holds the old
    // setup and its segments while the commit puts the new ones in place.
    static constexpr const char* kAsideSuffix = ".vrkold";
    // The list of the commit, in that folder: a line "final<TAB>staged<TAB>device<TAB>file
    // number<TAB>size" for each new file, and "final<TAB>aside<TAB>device<TAB>file number<TAB>size"
    // for each file of the old set the commit moves aside, the numbers in decimal. Each new file
    // also has a second name, its staged name, in the folder.
    static constexpr const char* kCommitListName = "commit";

    // Called on the build's thread while files compress, with the input and output bytes of
    // the file being waited for; false stops that file's compression.
    using Progress = std::function<bool(uint64_t inBytes, uint64_t outBytes)>;
    // Free bytes on the drive of a path: 0 and the bytes, or non-zero when unknown.
    using FreeSpaceQuery = std::function<int(const std::string& path, uint64_t& bytes)>;
    // Called before each step of a commit that moves a file of the old or the new set (TO is
    // its new path) or deletes one (TO is empty: one of the old set, or a new one that could
    // not go back to its staged name): 0 lets it go on; an errno makes a move fail with that
    // error (a deletion goes on all the same).
    using CommitStep = std::function<int(const std::string& from, const std::string& to)>;

    CSetupArchive();
    ~CSetupArchive();
    CSetupArchive(const CSetupArchive&) = delete;
    CSetupArchive& operator=(const CSetupArchive&) = delete;

    // Stores the folder without one final separator.
    void SetTempFolder(const std::string& folder);
    const std::string& GetTempFolder() const { return m_strTempFolder; }

    // Creates the head file empty (replacing any old one): 0, or 1 when it cannot be created.
    int Open();
    // Appends a whole file to the head file: 0, or 1 when a file cannot be opened, read or
    // written (HeadFailure then says which and why).
    int AppendFileToHeader(const std::string& path);
    // Appends bytes to the head file; offset (when given) receives where they now stand. 0 or 1,
    // as above.
    int AppendBytesToHeader(const void* bytes, size_t count, uint64_t* offset);
    // Why the last append to the head file failed: "FILE: reason" of the file that could not be
    // read or written ("/tmp/.../QNDATA.ARC: File too large"); empty after a success.
    const std::string& HeadFailure() const { return m_strHeadFailure; }
    // Copies a whole file to the current position of the open head file: 0 or 1. A write
    // failure reports error 3040, naming the head file.
    int AppendFileToOpenFile(const std::string& path, int outputFd);
    bool AllocateReadBuffer();
    void FreeReadBuffer();
    // Deletes the numbered data files of every archive file (also those kept in memory) and
    // the configuration file, and stops the engine's preparation if the head never took it.
    void DeleteTempFiles();
    // The numbered data file of the n-th archive file. A data file kept in memory has this
    // name too, though nothing stands on disk.
    std::string TempDataFilePath(size_t index) const;
    // The bytes AddFiles will write for the n-th archive file, from memory or from its data
    // file; false when they cannot be read.
    bool ReadDataFile(size_t index, std::vector<uint8_t>& bytes) const;
    // Data files of small files stay in memory until AddFiles writes them, as long as they fit
    // into this many bytes together; creating thousands of small temporary files costs more
    // than compressing them. 0 puts every data file into the temporary folder.
    void SetMemoryDataBudget(uint64_t bytes) { m_nMemoryDataBudget = bytes; }

    // One file compressed with the settings' method (LZMA2 for the LZMA2 types): 0 or the
    // compressor's result, with the last error text set. Afterwards the CRC member holds the
    // input's CRC-32 and the stored size member the compressed size.
    int CompressFile(const std::string& source, const std::string& destination, const CCompressionType& settings,
                     const CLzmaFileCompressor::Progress& progress = {});
    int CompressLzma(const std::string& source, const std::string& destination, const CCompressionType& settings,
                     const CLzmaFileCompressor::Progress& progress = {});
    int CompressLzma2(const std::string& source, const std::string& destination, const CCompressionType& settings,
                      const CLzmaFileCompressor::Progress& progress = {});
    // Turns every archive file into its data file and records its stored size and CRC; the
    // dependency files are located and measured. 0 or the number of the error reported.
    // The setup engine, which needs none of this, is prepared meanwhile for WriteHeader.
    int CompressFiles(const CCompressionType& settings, const Progress& progress = {});
    // Replaces destination by a copy of source; false with the error text on failure.
    bool CopyFileReplacing(const std::string& source, const std::string& destination, std::string& errorText);
    // Copies count bytes from the offset of source into the open output file. 0 or an error.
    int CopyFileRange(const std::string& source, CBufferedWriter& output, uint64_t offset, uint64_t count);
    // Claims the setup file in the output folder for this build (one build at a time writes
    // it) and tidies what a killed build of it left: a commit it broke off is finished or
    // taken back, so that the final names hold a whole setup, and its staged files go. Only the
    // setup's own names are ever moved: a list of the new files, or a folder of the old set,
    // that names another file is refused by name with nothing moved.
    // 0, or 3012 (reported) when the setup cannot be claimed or tidied.
    int ClaimOutput(const std::string& outputFolder, const std::string& setupFileName);
    // Writes the output setup file (and its segments when segmentSize is not 0) under their
    // temporary names: the head, then the data region. 0 or the number of the error reported.
    int AddFiles(const std::string& outputFolder, const std::string& setupFileName, uint64_t segmentSize);

    // The head of the setup executable (layout in SetupHeadLayout.h): the launcher with its
    // manifest and stamped resources, the data marker and flags, the engine deciphered,
    // manifested, packed, signed and scrambled, the script library and the named entries.
    // 0, or the number of the first error (already reported); the head file is left as far as
    // it was written. Records the setup size offset.
    int WriteHeader();
    // Compresses the source into "tempfile.tmp" of the temporary folder, then appends the entry
    // head and the compressed data to the open head file; "tempfile.tmp" is removed in every
    // case. 0, or 1 when compressing (the text in the last error) or writing fails.
    int AddNamedFileToHeader(const std::string& source, const std::string& name, int headFd,
                             const CCompressionType& compression);
    // One file compressed without touching the archive's members, so that it can run on a
    // thread of its own while the build goes on (then without pumping messages): the
    // compressor's result, the input's CRC-32 and the compressed size.
    struct EntryCompression {
        int result = 0;
        uint32_t crc = 0;
        uint64_t storedSize = 0;
        // Why the input or the output could not be opened or written, when that was the failure.
        std::string failure;
    };
    // The text of a failed compression: the compressor's text for its result, and the reason
    // of the file that failed when there is one ("Error opening input file: No such file or
    // directory").
    static std::string CompressionFailureText(const EntryCompression& entry);
    EntryCompression CompressEntry(bool lzma2, const std::string& source, const std::string& destination,
                                   const CCompressionType& settings, bool pumpMessages,
                                   const CLzmaFileCompressor::Progress& progress) const;
    // The manifest to write into an executable: the invoker manifest when asked, else the one
    // of the open project's privilege level (0 invoker, 1 highest available, 2 administrator);
    // from the "x64" runtime folder for platform 1, else "x86". Empty for another level or
    // without a document.
    std::string GetManifestFile(bool invoker, int platform) const;
    // The build configuration's version information and icon into the executable: 0 or 4100.
    int StampResources(const std::string& executable);
    // The Data folder's packer over the executable, reporting to the reporter: 0, 4200 or 4201.
    // What it leaves must be a program for MACHINE (0: any).
    static int PackWithUPX(const std::string& executable, uint16_t machine, CBuildReporter& reporter);
    // Signs the file as the build configuration asks: 0 or the number of the error reported.
    // The staged setup is signed only while it is the file the build made there (else 3020): the
    // tool signs a copy in the build's own folder, and the signed bytes come back through the
    // staged setup's descriptor.
    int SignFile(const std::string& path);

    // Reads the written setup and its segments back before they are committed: the setup must
    // be a program of the launcher's machine (not a DLL) whose head reads where the build put
    // it, and the segments as many and as long as that head says. 0, or 3020 (reported, naming
    // the file, and the signing tool when it wrote the setup last); nothing is moved either way.
    int ReadBackOutput();
    // Where the output setup file stands until it is committed (the file to sign).
    std::string GetStagedSetupPath() const;
    // Gives every written output file its final name, each only while it is still the file the
    // build made at its staged name (else 3020, "the staged file is no longer the one this build
    // made there"). The old setup and its old segments (OldSetNames) are put aside first and
    // deleted once the new set stands whole ("> Deleting existing archive segment: " for each
    // old segment). False when a step fails, reported as 3020, with the old set back at its
    // names and nothing of the new set at them (a new file that cannot go back to its staged
    // name is deleted); should even that fail, the next build of the setup puts it back.
    // SIGTERM, SIGINT and SIGHUP wait until the commit has ended either way.
    bool CommitOutputFiles();
    // Deletes the output files not yet committed and lets the claim on the setup go.
    void DiscardOutputFiles();
    // Tests make a step of the commit fail, or stop the process there, through this.
    void SetCommitStep(CommitStep step) { m_commitStep = std::move(step); }

    // The build's encoders take their memory from this allocator (null: the C heap); it is
    // used from several threads at once.
    void SetEncoderAllocator(const lzma_allocator* allocator) { m_pEncoderAllocator = allocator; }
    // How the free space of the output drive is found (default: the file system's statistics).
    void SetFreeSpaceQuery(FreeSpaceQuery query) { m_freeSpaceQuery = std::move(query); }
    const FreeSpaceQuery& GetFreeSpaceQuery() const { return m_freeSpaceQuery; }
    // The most files compressed at once; 0 (the default) follows the compression settings'
    // thread count, never more than the machine's hardware threads.
    void SetMaxWorkers(int workers) { m_nMaxWorkers = workers; }

    // Members; InitializeArchive fills the paths, the lists and the builder.
    std::string m_strCurrentFile;
    std::string m_strSetupFilePath;
    uint32_t m_dwCRC = 0xFFFFFFFF;
    uint64_t m_nStoredSize = 0;
    std::string m_strLastError;
    CObjectList<CSetupFileData>* m_pArchiveFiles = nullptr;
    const std::vector<std::string>* m_pPrimerFiles = nullptr;
    std::string m_strIconPath;
    std::string m_strConfigFilePath;
    std::string m_strLauncherPath;
    std::string m_strEngineDataFilePath;
    std::string m_strLuaLibraryPath;
    // The converted images and the skin that go into the head as named entries (none when
    // null or empty).
    const std::vector<std::string>* m_pImageFiles = nullptr;
    std::string m_strSkinPath;
    CSetupBuilderBase* m_pBuilder = nullptr;
    std::optional<uint64_t> m_nSetupSizeOffset;

private:
    // A file the build stages: its names, and the device and file number of the file it made
    // under the staged name, so that nothing put at that name since (a link into another
    // folder, another file) is ever written, signed or renamed to the final name.
    struct OutputFile {
        std::string staged;
        std::string final;
        CFileStamp identity;
    };
    // A new file of a commit with what tells it from every other file once it has left its
    // staged name: its device, file number and size when the commit began (none in a list an
    // earlier version wrote, and such a file is never taken for a new one).
    struct NewFile {
        OutputFile names;
        std::optional<CFileStamp> identity;
    };
    void AddOutputFile(const OutputFile& file);
    // Keeps a file's data in the memory store; false when the store is refused the memory, and
    // the data then goes to the file's data file, as the data of a file past the budget does,
    // so that a build short of memory still ends with its setup.
    bool HoldInMemory(size_t index, std::span<const uint8_t> bytes);
    // The same for a plain copy of the file at PATH; false when it cannot be read or held.
    bool HoldCopyInMemory(size_t index, const std::string& path);
    // Removes the staging files of this setup and its segments that a killed build left in
    // the output folder; called with the claim held.
    void RemoveLeftStagingFiles();
    // Lets the claim on the setup go, its lock file with it.
    void ReleaseClaim();
    // The name of the folder in the output folder that holds the old set during a commit, and
    // its path (for messages and the commit step).
    std::string AsideName() const;
    std::string AsideFolder() const;
    // The old set the commit puts aside, the setup first: the names of the files the old setup
    // reads (see CommitOutputFiles).
    std::vector<std::string> OldSetNames() const;
    // Files at the segment names of a setup that is no longer there (OldSegmentRun, with
    // nothing at the setup's name), when the new set needs one of their names: removed when the
    // builder may remove them (MayRemoveLeftSegments), else error 3020 saying what they look
    // like and what to do, and false. True when nothing of the kind stands in the way.
    bool ClearSegmentsWithoutSetup();
    // Whether the staged file is still the very file the build made at that name.
    bool StagedIsOwn(const OutputFile& file) const;
    // One move of the commit between the output folder and the aside folder (or within the
    // output folder), after the commit step: 0 or the errno.
    int CommitMove(const CHeldFolder& from, const std::string& fromName, const CHeldFolder& to,
                   const std::string& toName);
    // Each new file that stands at its final name back under its staged name (or gone), then
    // the old set (OLD_NAMES, in the folder ASIDE) back, the setup last, and the folder emptied:
    // true when the final names hold the whole old set. Otherwise the old setup stays aside
    // with the list, for the next build of the setup.
    bool PutBackOldSet(const CHeldFolder& aside, const std::vector<NewFile>& newFiles,
                       const std::vector<std::string>& oldNames);
    // Deletes the old set kept aside, then empties the folder: false when the folder is no
    // longer the one made at its name.
    bool DropOldSet(const CHeldFolder& aside, const std::vector<std::string>& oldNames,
                    const std::vector<NewFile>& newFiles);
    // Removes the new files' second names and the list from the aside folder, then the folder
    // while it is the one made at its name: false when it is not.
    bool EmptyAsideFolder(const CHeldFolder& aside, const std::vector<NewFile>& newFiles);
    // Finishes or takes back the commit a killed build left; false (reported) when it cannot.
    bool RecoverCommit();

    // PumpMessages, then IsCancelled; on a cancel with no error pending reports 1000 and
    // makes it the result.
    bool CancelCheck(int& result);
    // The threads a compression may use: SetMaxWorkers's number, or the settings' thread count
    // within the machine's hardware threads.
    int WorkerCount(const CCompressionType& settings) const;
    int CompressWith(bool lzma2, const std::string& source, const std::string& destination,
                     const CCompressionType& settings, const CLzmaFileCompressor::Progress& progress);
    int CompressDependencyFiles();
    int CompressArchiveFiles(const CCompressionType& settings, const Progress& progress);
    // Makes a new file under a staged name of its own for FINAL and records it with its
    // identity: the descriptor (which writes it), or -1 with the error reported as 3012.
    int CreateStagedFile(const std::string& final);
    // Notes errno's reason for PATH as the head's failure; returns 1.
    int HeadStepFailed(const std::string& path);
    // Reports error 3040 with errno's reason, naming the setup file or segment being written
    // (by its final name, the one its user knows), and returns 3040.
    int ReportWriteFailure();
    // Writes what the output holds and closes its file: 0, or 3040 (reported) when the writing
    // fails. Nothing happens without an open file.
    int CloseOutput(CBufferedWriter& output);
    // Copies count bytes from the offset of a data file, or of its bytes in memory when given.
    int CopyDataRange(const std::string& path, const std::span<const uint8_t>* bytes, CBufferedWriter& output,
                      uint64_t offset, uint64_t count);
    int PlaceFile(const std::string& path, const std::span<const uint8_t>* bytes, uint64_t size, uint64_t segmentSize,
                  uint64_t& currentSize, int& segmentNumber, CBufferedWriter& output, const std::string& outputFolder,
                  const std::string& setupFileName);
    // Deletes the data files of the archive files from this one on, on disk and in memory.
    void DeleteNumberedFilesFrom(size_t first);
    // What preparing the engine needs, taken on the build's thread when the preparation starts.
    struct EnginePlan {
        std::string source;
        std::string manifest;
        bool pack = false;
        uint16_t machine = 0; // the launcher's, which the packed engine must run on too
    };
    EnginePlan PlanEngine(const CBuildConfig& config) const;
    // The engine's temporary file in the temporary folder.
    std::string EnginePath() const;
    // The engine deciphered, given its manifest and packed into its temporary file: the part
    // of its preparation that runs ahead while the files compress.
    static int PackEngine(const EnginePlan& plan, const std::string& enginePath, CBuildReporter& reporter);
    void StartEnginePreparation();
    // Stops a preparation the head did not take and removes its file.
    void AbandonEnginePreparation();
    // Parts of WriteHeader: the engine into its temporary file (taking what was prepared
    // ahead, with its reports, or preparing it here), signed and scrambled; and the named
    // entries.
    int PrepareEngine(const CBuildConfig& config, const std::string& enginePath);
    // The entries after the configuration's, whose compression is waited for here.
    int WriteEntries(int headFd, const CCompressionType& compression, std::future<EntryCompression>& configuration,
                     const std::string& compressedConfiguration);
    // Appends the entry head and the already compressed data of one entry to the open head file.
    int AppendEntryToHeader(const std::string& compressed, const std::string& name, const EntryCompression& entry,
                            int headFd);

    std::string m_strTempFolder;
    std::string m_strHeadFailure;
    std::vector<uint8_t> m_readBuffer;
    std::vector<OutputFile> m_outputFiles;
    // The staged setup, open from its creation until it is committed or discarded: the head,
    // the data region and the checksum are written through it, never through its name.
    int m_setupFd = -1;
    // Held from before the first staged file until they are all committed or discarded.
    COutputLock m_outputLock;
    // The output folder, held while the claim is: the commit and the tidying work through it.
    CHeldFolder m_outFolder;
    std::string m_strOutputFolder;
    std::string m_strSetupFileName;
    const lzma_allocator* m_pEncoderAllocator = nullptr;
    FreeSpaceQuery m_freeSpaceQuery;
    CommitStep m_commitStep;
    int m_nMaxWorkers = 0;
    // The data files kept in memory, by archive file, in the store; none where the data file
    // is on disk. Files with the same bytes share theirs.
    std::vector<std::optional<std::span<const uint8_t>>> m_memoryData;
    CCompressedDataStore m_memoryStore;
    uint64_t m_nMemoryDataBudget;
    // The engine prepared while the files compress, until the head takes it.
    CStepAhead m_engineAhead;
};

// What a setup file's head says of the set it reads: whether it has segments, the size of its
// first file (every segment but the last is as long; the setup size field holds it once the
// setup is signed) and the bytes of its head and data region together, which its configuration
// gives (none when the configuration is none this program can read).
struct SetupShape {
    bool segmented = false;
    uint64_t firstFileSize = 0;
    std::optional<uint64_t> total;
    bool operator==(const SetupShape&) const = default;
};
// The shape the head of the open setup file FD gives; none when it is not a head this writer
// makes (or it is damaged or cut short). Read through the descriptor alone.
std::optional<SetupShape> ReadSetupShape(int fd);
// The size settled for one build configuration's segment mode and head size; 0 means one file.
uint64_t SegmentSizeForMode(int32_t mode, uint64_t customSize, int32_t customUnit, uint64_t headSize);
// The name of segment number (2, 3, ...) of a setup file: "setup.exe" gives "setup.2".
std::string SegmentFileName(const std::string& setupFileName, int number);
// Whether a file name is one the segment writer makes for the setup file: exactly a name
// SegmentFileName gives for a number from 2 on, in its letter case, whatever the number of
// digits. Which files are an old setup's segments is the old setup's head's to say.
bool IsSegmentOfSetup(const std::string& setupFileName, const std::string& name);
// The files in FOLDER that a setup of that name would read as its segments, by their names alone
// (what is left of a set whose setup is gone): "stem.2", "stem.3" and on, each a
// regular file under exactly that name, up to the first number that is missing and ending after
// the first one shorter than "stem.2" (only the last segment is). A user's "stem.2024" past a
// gap, or "stem.7" after a set of ".2" to ".4", is not one.
std::vector<std::string> OldSegmentRun(const std::string& folder, const std::string& setupFileName);
// The final name a staged name stands for: "setup.exe.0123abcd.vrkpart" gives "setup.exe"; none
// for a name of another shape. The staged name itself is made by CreateUniqueFile.
std::optional<std::string> FinalNameOfStaged(const std::string& staged);
// Stores the low half and returns true when the value fits into 32 bits.
bool SizeFitsIn32Bits(uint64_t value, uint32_t& low);
