// Writing the head of a setup executable (layout in SetupHeadLayout.h), and the tools that
// prepare the runtime files on the way: resource stamping, the packer and code signing.
#include "builder/SetupArchive.h"

#include "builder/ResourceStamper.h"
#include "builder/SetupBuilderBase.h"
#include "builder/SetupEngineCipher.h"
#include "builder/SetupHeadLayout.h"
#include "builder/StepAhead.h"
#include "builder/TargetNames.h"
#include "builder/UPXPacker.h"
#include "builder/VRK7BuildSettings.h"
#include "builder/config/BuildConfig.h"
#include "common/Blowfish.h"
#include "common/DirectoryManager.h"
#include "common/ManifestInjection.h"
#include "common/PEExecutable.h"
#include "model/document/DesignDoc.h"
#include "platform/FileDescriptor.h"
#include "platform/FileFind.h"
#include "platform/FileOperations.h"
#include "platform/OpenFile.h"
#include "platform/PathKind.h"
#include "platform/PathSeparators.h"
#include "platform/RemoveFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

// Most of these numbers are both reported and returned, so a caller of WriteHeader gets the number
// the user saw. The icon and the skin share one. kWarnManifest is only a warning, and the head
// goes on after it.
enum : int {
    kErrRuntimeFile = 3013,
    kErrHeadField = 3014,
    kErrEntryCount = 3015,
    kErrConfigEntry = 3017,
    kErrImageEntry = 3018,
    kErrPrimerEntry = 3019,
    kErrIconOrSkinEntry = 3026,
    kErrHeadNotOpen = 3032,
    kWarnManifest = 7250,
};
constexpr int kDataFolder = 12;
// Entries are compressed with a 16 MB dictionary and word size 32, whatever the configuration's
// own dictionary setting is; on at least two threads, more when the configuration allows them
// (the setup configuration of a large project is several megabytes).
constexpr int32_t kEntryDictionaryExponent = 24;
constexpr int32_t kEntryWordSize = 32;
constexpr int32_t kEntryThreads = 2;
constexpr const char* kManifestWarning = "Warning: Failed to write permissions manifest to setup.";

// The attributes are cleared before the removal so that they do not stand in its way. Neither
// result is looked at: callers also use this on paths where there may be no file.
void RemoveWritable(const std::string& path) {
    SetFileAttributes(path, 0);
    RemoveFile(path);
}

// Callers here set size to 0 first and do not look at the result, so the number they write into
// the head comes from size alone.
bool FileSize(const std::string& path, uint64_t& size) { return RegularFileSize(path, size); }

// Removes a temporary file however the head writing ends. A file of that name left from
// before is removed first, unless it was made ahead for this head.
class TemporaryFile {
public:
    // With madeAhead true the file at this path is kept, because it already holds finished or
    // running work. It is still removed at the end.
    explicit TemporaryFile(std::string path, bool madeAhead = false) : m_path(std::move(path)) {
        if (!madeAhead)
            RemoveWritable(m_path);
    }
    ~TemporaryFile() { RemoveWritable(m_path); }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// Gives null for a null builder, so callers have one check to make for both.
const CDesignDoc* DocumentOf(const CSetupBuilderBase* builder) {
    return builder ? builder->GetDocument() : nullptr;
}

} // namespace

// The level picks the manifest and the platform picks its folder: level 2 with platform 1 gives
// the data folder followed by /x64/requireadminmanifest.bin. The result is empty without a
// document, even for the invoker manifest, and for a level outside 0 to 2.
std::string CSetupArchive::GetManifestFile(bool invoker, int platform) const {
    const CDesignDoc* document = DocumentOf(m_pBuilder);
    if (!document)
        return std::string();
    static const char* const kManifests[] = {"invokermanifest.bin", "highestavailablemanifest.bin",
                                             "requireadminmanifest.bin"};
    const int level = invoker ? 0 : document->m_ProjectData.UserPrivilegeLevel;
    // The level comes from the project and is used as an index into kManifests, which has exactly
    // three names.
    if (level < 0 || level > 2)
        return std::string();
    return GetProgramFolder(kDataFolder) + (platform == 1 ? "/x64/" : "/x86/") + kManifests[level];
}

// The builder and its build configuration are dereferenced unchecked, so they must exist;
// WriteHeader checks both before it comes here. A missing document only means that stamping errors
// are not suppressed.
int CSetupArchive::StampResources(const std::string& executable) {
    const CDesignDoc* document = DocumentOf(m_pBuilder);
    const bool suppress = document && document->m_Preferences.SupressResourceStampError;
    return CResourceStamper(m_pBuilder, *m_pBuilder->GetBuildSettings()->m_pBuildConfig, suppress)
        .StampResources(executable);
}

int CSetupArchive::PackWithUPX(const std::string& executable, uint16_t machine, CBuildReporter& reporter) {
    return CUPXPacker(&reporter).PackWithUPX(executable, machine);
}

// Adds one file as an entry: the name is tried first with an otherwise empty head, then the file
// is compressed to a temporary file and appended. That file has a fixed name, so entries must be
// added one after another. A return of 1 leaves the reason, where there is one, for the caller's
// message.
int CSetupArchive::AddNamedFileToHeader(const std::string& source, const std::string& name, int headFd,
                                        const CCompressionType& compression) {
    TemporaryFile compressed(m_strTempFolder + "/tempfile.tmp");
    SetupHead::EntryHead head;
    head.name = name;
    std::array<uint8_t, SetupHead::kEntryHeadSize> bytes{};
    // A name the setup engine could not find again is refused rather than cut, before any work.
    if (!SetupHead::EncodeEntryHead(head, bytes)) {
        m_strLastError = "Entry name longer than 263 characters: " + name;
        return 1;
    }
    if (CompressFile(source, compressed.Path(), compression) != 0)
        return 1;
    // The CRC and the stored size are read from members after CompressFile has returned, so no
    // other compression may come between the two calls.
    return AppendEntryToHeader(compressed.Path(), name, {0, m_dwCRC, m_nStoredSize, {}}, headFd);
}

// Writes the fixed-size entry head and then the compressed bytes at the descriptor's place.
// ReadSetupShape steps from entry to entry by the head's size plus storedSize, so storedSize must
// be the exact length of the compressed file. entry.result is not looked at here; the caller must
// have checked it.
int CSetupArchive::AppendEntryToHeader(const std::string& compressed, const std::string& name,
                                       const EntryCompression& entry, int headFd) {
    SetupHead::EntryHead head;
    head.name = name;
    head.crc = entry.crc;
    head.storedSize = entry.storedSize;
    std::array<uint8_t, SetupHead::kEntryHeadSize> bytes{};
    if (!SetupHead::EncodeEntryHead(head, bytes)) {
        m_strLastError = "Entry name longer than 263 characters: " + name;
        return 1;
    }
    if (!WriteFull(headFd, bytes.data(), bytes.size())) {
        // The failed write is reported here, where errno still tells the cause. WriteEntries then
        // reports which entry it was.
        m_pBuilder->ReportError("Could not write to Header info file: " + m_strSetupFilePath + " (" +
                                    std::strerror(errno) + ")",
                                kErrWriteArchive);
        return 1;
    }
    return AppendFileToOpenFile(compressed, headFd);
}

// The preparation ahead, its abandoning and WriteHeader must all mean the same file, so the name
// is made only here.
std::string CSetupArchive::EnginePath() const {
    return m_strTempFolder + "/qn_tmp_rtm.tmp";
}

// Gathers what PackEngine needs from the members, the document and the launcher into one value, so
// that the packing can run on its own without reading this object.
CSetupArchive::EnginePlan CSetupArchive::PlanEngine(const CBuildConfig& config) const {
    const CDesignDoc* document = DocumentOf(m_pBuilder);
    EnginePlan plan;
    plan.source = m_strEngineDataFilePath;
    plan.manifest = GetManifestFile(false, config.Platform);
    // The engine is packed only when the platform is not 1, there is no skin and the document does
    // not turn the packer off. A missing document does not prevent packing.
    plan.pack = config.Platform != 1 && m_strSkinPath.empty() && !(document && document->m_Preferences.NoUPX);
    if (plan.pack) {
        // A launcher that cannot be read fails the head by name later; the engine is then
        // held to no machine here.
        CPEExecutable launcher;
        if (launcher.Open(m_strLauncherPath) == CExecutableFile::kNoError)
            plan.machine = launcher.GetImage().Machine();
    }
    return plan;
}

// Works only from its arguments, so it serves both the step made ahead and the build in place; the
// reporter is the one difference. The order matters: the manifest goes into the decrypted program,
// and the packer then compresses the program with the manifest in it.
int CSetupArchive::PackEngine(const EnginePlan& plan, const std::string& enginePath, CBuildReporter& reporter) {
    reporter.OutputLine("> Setup engine");
    // The decryption's own code appears only in the message; the caller gets kErrRuntimeFile. The
    // packer's code below is passed on as it is.
    if (int rc = CBlowfish().DecryptFile(plan.source, enginePath, CSetupEngineCipher::Key())) {
        reporter.ReportError("Failed to decrypt setup engine file: " + std::to_string(rc), kErrRuntimeFile);
        return kErrRuntimeFile;
    }

    reporter.OutputLine("> Setup engine manifest");
    if (!CManifestInjection().Inject(enginePath, plan.manifest))
        reporter.ReportWarning(kManifestWarning, kWarnManifest);

    if (plan.pack) {
        reporter.OutputLine("> Compressing setup engine");
        if (int rc = PackWithUPX(enginePath, plan.machine, reporter))
            return rc;
    }
    return 0;
}

// Optional: when nothing is started here, PrepareEngine finds no step held and does the same work
// in place. The old file is removed now because WriteHeader leaves the file alone while a step is
// held.
void CSetupArchive::StartEnginePreparation() {
    const CVRK7BuildSettings* settings = m_pBuilder ? m_pBuilder->GetBuildSettings() : nullptr;
    if (!settings || !settings->m_pBuildConfig)
        return;
    const std::string enginePath = EnginePath();
    RemoveWritable(enginePath);
    // The plan is made in the capture, on the calling thread, before the step starts. The step
    // owns copies of the plan and the path and does not hold this object.
    m_engineAhead.Start([plan = PlanEngine(*settings->m_pBuildConfig), enginePath](CBuildReporter& reporter) {
        return PackEngine(plan, enginePath, reporter);
    });
}

void CSetupArchive::AbandonEnginePreparation() {
    if (!m_engineAhead.IsHeld())
        return;
    // The step is given up before its file is removed; the other way round it could write the file
    // again after the removal.
    m_engineAhead.Abandon();
    RemoveWritable(EnginePath());
}

// Finishes the engine file in three steps: packed, signed, scrambled. The config makes a plan only
// when no step is held; otherwise the plan made at the start counts.
int CSetupArchive::PrepareEngine(const CBuildConfig& config, const std::string& enginePath) {
    const int packed = m_engineAhead.IsHeld() ? m_engineAhead.Finish(*m_pBuilder, kWaitSlice)
                                              : PackEngine(PlanEngine(config), enginePath, *m_pBuilder);
    if (packed)
        return packed;
    // Signing comes after the packer, which would change signed bytes, and before the scrambling,
    // because the signing tool needs the program's first bytes as they are.
    if (config.CodeSigning.CodeSignSetups) {
        m_pBuilder->OutputLine("Code signing setup runtime");
        if (int rc = SignFile(enginePath))
            return rc;
    }

    // The first bytes are combined with the scramble byte that the setup engine undoes.
    int fd = OpenFile(enginePath, EOpenFor::Update);
    bool ok = fd >= 0;
    if (ok) {
        uint8_t start[SetupHead::kScrambledBytes];
        // The read may give fewer bytes than asked for, as with a very short file; only the n
        // bytes read are scrambled and written back to the same place.
        ssize_t n = ::pread(fd, start, sizeof start, 0);
        ok = n >= 0;
        if (ok) {
            SetupHead::ScrambleEngine(start, size_t(n), CSetupEngineCipher::ScrambleByte());
            ok = ::pwrite(fd, start, size_t(n), 0) == n;
        }
        // A write error can first show when the file is closed, so a failed close counts as a
        // failure too.
        if (::close(fd) != 0)
            ok = false;
    }
    if (!ok) {
        m_pBuilder->ReportError("Failed to open setup executable: " + enginePath, kErrRuntimeFile);
        return kErrRuntimeFile;
    }
    return 0;
}

// Appends the entries in a fixed order: configuration, icon, images, skin, primer files. The
// conditions here must match those of the count in WriteHeader, which is already in the file by
// now. The descriptor stays the caller's to close. Returns 0, an error number or what CancelCheck
// put into result.
int CSetupArchive::WriteEntries(int headFd, const CCompressionType& compression,
                                std::future<EntryCompression>& configuration,
                                const std::string& compressedConfiguration) {
    int result = 0;
    // An entry that could not be compressed or named says why.
    m_strLastError.clear();
    auto fail = [&](int number, const std::string& text) {
        m_pBuilder->ReportError(text + (m_strLastError.empty() ? "" : " (" + m_strLastError + ")"), number);
        return number;
    };
    m_pBuilder->OutputLine("> Setup configuration");
    // Waits in slices so that the builder's messages are still handled. A deferred future answers
    // deferred and not timeout, so the loop ends at once and get() does the compression on this
    // thread.
    while (configuration.wait_for(kWaitSlice) == std::future_status::timeout)
        m_pBuilder->PumpMessages();
    const EntryCompression compressed = configuration.get();
    // Starts as a failure, so that a compression that went wrong takes the same way out as a
    // failed append.
    int rc = 1;
    if (compressed.result != 0)
        m_strLastError = CompressionFailureText(compressed);
    else
        rc = AppendEntryToHeader(compressedConfiguration, SetupHead::kConfigurationEntry, compressed, headFd);
    // The configuration file goes whether or not the entry was written. This must stay after
    // get(), since the compression reads the file until then.
    RemoveWritable(m_strConfigFilePath);
    if (rc)
        return fail(kErrConfigEntry, "Error adding config file to archive header: " + m_strConfigFilePath);
    if (CancelCheck(result))
        return result;
    if (!m_strIconPath.empty()) {
        m_pBuilder->OutputLine("> Setup icon");
        if (AddNamedFileToHeader(m_strIconPath, SetupHead::kIconEntry, headFd, compression))
            return fail(kErrIconOrSkinEntry, "Error adding icon file to archive header: " + m_strIconPath);
        if (CancelCheck(result))
            return result;
    }
    m_pBuilder->OutputLine("> Images");
    if (m_pImageFiles) {
        for (const std::string& image : *m_pImageFiles) {
            rc = AddNamedFileToHeader(image, FileNameOf(image), headFd, compression);
            // Each image is removed once it has been tried, also when it failed, so rc is checked
            // only afterwards. Primer files, further down, are left in place.
            RemoveWritable(image);
            if (rc)
                return fail(kErrImageEntry, "Error adding image file to archive header: " + image);
        }
    }
    if (CancelCheck(result))
        return result;
    if (!m_strSkinPath.empty()) {
        m_pBuilder->OutputLine("> Skin file");
        if (AddNamedFileToHeader(m_strSkinPath, SetupHead::kSkinEntry, headFd, compression))
            return fail(kErrIconOrSkinEntry, "Error adding skin file to archive header: " + m_strSkinPath);
        if (CancelCheck(result))
            return result;
    }
    if (m_pPrimerFiles) {
        for (const std::string& primer : *m_pPrimerFiles) {
            m_pBuilder->OutputLine("> Primer file: " + primer);
            if (AddNamedFileToHeader(primer, FileNameOf(primer), headFd, compression))
                return fail(kErrPrimerEntry, "Error adding primer file to archive header: " + primer);
            if (CancelCheck(result))
                return result;
        }
    }
    return 0;
}

// Builds the head strictly from front to back: launcher, data marker, two one-byte fields, setup
// size, engine with its size, Lua library with its size, entry count, entries. ReadSetupShape
// finds each part by the length of those before it, so a change of order or width here must be
// made there too.
int CSetupArchive::WriteHeader() {
    if (!m_pBuilder || !m_pBuilder->GetBuildSettings() || !m_pBuilder->GetBuildSettings()->m_pBuildConfig)
        return CSetupBuilderBase::kErrInvalidPointer;
    const CBuildConfig& config = *m_pBuilder->GetBuildSettings()->m_pBuildConfig;
    int result = 0;
    m_strHeadFailure.clear();
    // A failed append to the head says which file it could not read or write, and why.
    auto fail = [&](int number, const std::string& text) {
        m_pBuilder->ReportError(text + (m_strHeadFailure.empty() ? "" : " (" + m_strHeadFailure + ")"), number);
        return number;
    };
    // The leading 1 is the configuration, which is always an entry. With an icon, three images, no
    // skin and two primer files the count is 1 + 1 + 3 + 0 + 2 = 7.
    const uint32_t count = uint32_t(1 + (m_strIconPath.empty() ? 0 : 1) + (m_pImageFiles ? m_pImageFiles->size() : 0) +
                                    (m_strSkinPath.empty() ? 0 : 1) + (m_pPrimerFiles ? m_pPrimerFiles->size() : 0));
    // This byte also goes into the head, where ReadSetupShape uses it to choose the decoder: 0 and
    // 1 for LZMA, 2 and 3 for LZMA2.
    const uint8_t type = uint8_t(config.Compression.GetType());
    const CCompressionType compression(type, kEntryDictionaryExponent, kEntryWordSize,
                                       std::max(kEntryThreads, config.Compression.GetCPUThreads()));
    // The setup configuration of a large project takes a while to compress: it compresses on a
    // thread of its own while the rest of the head is put together (or, without one, in its
    // place among the entries). However this function ends, the thread is waited for before
    // its file is removed.
    const TemporaryFile compressedConfiguration(m_strTempFolder + "/tempconfig.tmp");
    // The lambda holds references to locals, so the future must be declared after them: locals are
    // destroyed in reverse order, and the destructor of a future from std::async waits for a
    // running thread.
    std::future<EntryCompression> configuration = std::async(AheadPolicy(), [&] {
        return CompressEntry(compression.IsLZMA2(), m_strConfigFilePath, compressedConfiguration.Path(), compression,
                             false, {});
    });

    if (!FileExists(m_strLauncherPath))
        return fail(kErrRuntimeFile, "Failed to find launcher file: " + m_strLauncherPath);
    if (AppendFileToHeader(m_strLauncherPath))
        return fail(kErrRuntimeFile, "Failed to add launcher file to archive header: " + m_strLauncherPath);

    m_pBuilder->OutputLine("> Launcher manifest");
    // The manifest and the version information go in before anything is appended behind the
    // launcher, because both edit the program and can move the end of its last section.
    if (!CManifestInjection().Inject(m_strSetupFilePath, GetManifestFile(config.CollectLaunchUserInfo != 0, config.Platform)))
        m_pBuilder->ReportWarning(kManifestWarning, kWarnManifest);

    m_pBuilder->OutputLine("> Version information");
    if (int rc = StampResources(m_strSetupFilePath))
        return rc;

    // The marker has to follow the launcher directly: ReadSetupShape looks for it where the raw
    // data of the last section ends.
    if (AppendBytesToHeader(SetupHead::kDataMarker.data(), SetupHead::kDataMarker.size(), nullptr))
        return fail(kErrHeadField, "Could not add the data marker to the archive header");
    if (CancelCheck(result))
        return result;

    // One buffer for all the number fields. It is still all zeros when it is appended as the setup
    // size, and is filled anew for each later field.
    uint8_t field[8] = {};
    {
        // IsHeld is asked before PrepareEngine takes the step's result, so an engine made ahead is
        // not deleted here. The block ends the file's life as soon as it has been appended.
        const TemporaryFile engine(EnginePath(), m_engineAhead.IsHeld());
        if (int rc = PrepareEngine(config, engine.Path()))
            return rc;
        // Any segment mode other than 0 becomes 1, as ReadSetupShape refuses a larger value.
        const uint8_t multiSegment = config.SegmentSizeMode != 0 ? 1 : 0;
        if (AppendBytesToHeader(&multiSegment, 1, nullptr))
            return fail(kErrHeadField, "Could not add the multi-segment indicator to the archive header");
        if (AppendBytesToHeader(&type, 1, nullptr))
            return fail(kErrHeadField, "Could not add the compression type indicator to the archive header");
        // Cleared first, so that a failed append does not leave the offset of an earlier head
        // behind.
        m_nSetupSizeOffset.reset();
        uint64_t offset = 0;
        // Eight zero bytes keep the place of the setup size, and their offset is remembered. While
        // the field is zero, ReadSetupShape takes the file's own length instead.
        if (AppendBytesToHeader(field, sizeof field, &offset))
            return fail(kErrHeadField, "Could not add the setup engine size to the archive header");
        m_nSetupSizeOffset = offset;
        // Measured only now, since packing and signing change the engine's length. The size is
        // stored low byte first: 300000 becomes E0 93 04 00 00 00 00 00.
        uint64_t engineSize = 0;
        FileSize(engine.Path(), engineSize);
        WriteLE<uint64_t>(field, engineSize);
        if (AppendBytesToHeader(field, sizeof field, nullptr))
            return fail(kErrHeadField, "Could not add the setup engine size to the archive header");
        if (AppendFileToHeader(engine.Path()))
            return fail(kErrRuntimeFile, "Failed to add setup engine file to archive header: " + m_strEngineDataFilePath);
    }
    if (CancelCheck(result))
        return result;

    uint64_t librarySize = 0;
    FileSize(m_strLuaLibraryPath, librarySize);
    // The size stands before the library so that a reader can skip it: 8 bytes for the field, then
    // as many as the field says.
    WriteLE<uint64_t>(field, librarySize);
    if (AppendBytesToHeader(field, sizeof field, nullptr))
        return fail(kErrHeadField, "Could not add the lua dll file size to the archive header");
    if (CancelCheck(result))
        return result;
    if (!FileExists(m_strLuaLibraryPath) || AppendFileToHeader(m_strLuaLibraryPath))
        return fail(kErrRuntimeFile, "Failed to add Lua 5.1 DLL  file to archive header: " + m_strLuaLibraryPath);

    // Only the first four bytes of the buffer are set and appended, so what the library size left
    // in the other four does not matter. A count of 7 is written as 07 00 00 00.
    WriteLE<uint32_t>(field, count);
    if (AppendBytesToHeader(field, 4, nullptr))
        return fail(kErrEntryCount, "Error adding file number token to archive header");
    if (CancelCheck(result))
        return result;

    // The entries go through one descriptor opened for appending, so they land behind the count
    // just written. From here on nothing else may append to the file until it is closed.
    int headFd = OpenFile(WithForwardSlashes(m_strSetupFilePath), EOpenFor::Appending);
    if (headFd < 0)
        return kErrHeadNotOpen;
    result = WriteEntries(headFd, compression, configuration, compressedConfiguration.Path());
    ::close(headFd);
    return result;
}
