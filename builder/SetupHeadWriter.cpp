/*
 * Builds the head of a setup executable by adding one piece after another to the file at headPath.
 * WriteHeader sets the order: the launcher with its manifest and version resources, the marker and
 * flags, the engine, the script library, the entry count, and last the entries from WriteEntries.
 * Readers find most fields by their place, so a piece cannot be moved or dropped without changing
 * SetupHeadLayout.h too. Most failures pass through Fail, and a cancel is polled between steps.
 */
#include "builder/SetupHeadWriter.h"

#include "builder/CodeSigner.h"
#include "builder/ResourceStamper.h"
#include "builder/SetupBuilderBase.h"
#include "builder/SetupEngineCipher.h"
#include "builder/SetupHeadLayout.h"
#include "builder/UPXPacker.h"
#include "builder/config/BuildConfig.h"
#include "common/Blowfish.h"
#include "common/DirectoryManager.h"
#include "common/ManifestInjection.h"
#include "model/document/DesignDoc.h"
#include "platform/FileFind.h"
#include "platform/FileOperations.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kDataFolder = 12;
constexpr size_t kChunk = 32768;
// Entries are compressed with a 16 MB dictionary, word size 32 and two threads, whatever the
// configuration's own dictionary setting is.
constexpr int32_t kEntryDictionaryExponent = 24;
constexpr int32_t kEntryWordSize = 32;
constexpr int32_t kEntryThreads = 2;

// Both kinds of separator count: "C:\img\a.png" and "/tmp/a.png" both give "a.png". A path without
// one is returned whole.
std::string FileNamePart(const std::string& path) {
    size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// "/tmp//" gives "/tmp". A bare "/" gives an empty text, which still works because the callers add
// "/" and a file name.
std::string WithoutTrailingSeparators(std::string folder) {
    while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\'))
        folder.pop_back();
    return folder;
}

// The attributes are cleared first, so that a read-only mark does not stand in the way. The result
// of unlink is not looked at: a path with no file is no error here.
void RemoveFile(const std::string& path) {
    SetFileAttributes(path, 0);
    ::unlink(path.c_str());
}

// A write may take fewer bytes than it was given, so the loop goes on from where the last one
// stopped. A result of 0 counts as a failure, since trying again might never end; a count of 0
// succeeds without a write.
bool WriteAll(int fd, const void* data, size_t count) {
    const auto* p = static_cast<const uint8_t*>(data);
    while (count > 0) {
        ssize_t n = ::write(fd, p, count);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        count -= size_t(n);
    }
    return true;
}

// Copies the whole source to the end of the open file in chunks.
bool CopyInto(int outFd, const std::string& source) {
    int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    std::vector<uint8_t> buffer(kChunk);
    bool ok = true;
    for (;;) {
        ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        // Below 0 is a read error and 0 is the end of the file. Both leave the loop, but only the
        // first makes the copy fail.
        if (n < 0)
            ok = false;
        if (n <= 0)
            break;
        if (!WriteAll(outFd, buffer.data(), size_t(n))) {
            ok = false;
            break;
        }
    }
    ::close(in);
    return ok;
}

// On failure size keeps the value it had, so WriteHeader sets it to 0 before the call.
bool FileSize(const std::string& path, uint64_t& size) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    size = uint64_t(st.st_size);
    return true;
}

// Removes the prepared engine's temporary file however the head writing ends.
class TemporaryFile {
public:
    // Clears a file that an earlier build may have left at this path.
    explicit TemporaryFile(std::string path) : m_path(std::move(path)) { RemoveFile(m_path); }
    ~TemporaryFile() { RemoveFile(m_path); }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

} // namespace

// Picks the manifest by privilege level, 0 to 2; invoker forces level 0. Platform 1 with level 2
// gives a path ending in "/x64/requireadminmanifest.bin". The result is empty without a document,
// even for invoker, and for a level out of range.
std::string CSetupHeadWriter::GetManifestFile(bool invoker, int platform, const CDesignDoc* document) {
    if (!document)
        return std::string();
    static const char* const kManifests[] = {"invokermanifest.bin", "highestavailablemanifest.bin",
                                             "requireadminmanifest.bin"};
    const int level = invoker ? 0 : document->m_ProjectData.UserPrivilegeLevel;
    if (level < 0 || level > 2)
        return std::string();
    return GetProgramFolder(kDataFolder) + (platform == 1 ? "/x64/" : "/x86/") + kManifests[level];
}

// Pumps before it asks, so that a cancel still waiting among the messages is seen. It reports the
// cancel itself, and the caller has only to return kErrCancelled.
bool CSetupHeadWriter::CancelCheck() {
    m_builder->PumpMessages();
    if (!m_builder->IsCancelled())
        return false;
    m_builder->ReportError(CSetupBuilderBase::kCancelledText, kErrCancelled);
    return true;
}

// Hands the number back so that a caller can report and leave in one statement.
int CSetupHeadWriter::Fail(int number, const std::string& text) {
    m_builder->ReportError(text, number);
    return number;
}

bool CSetupHeadWriter::AppendFile(const std::string& path) {
    int fd = ::open(m_sources.headPath.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = CopyInto(fd, path);
    // The close stands first in the test so that it runs even when the copy failed. A failed close
    // counts as a failed append, as it can be the first sign of a lost write.
    return ::close(fd) == 0 && ok;
}

// Adds bytes at the end of the head. When asked, it also gives the offset where they begin, or 0
// on failure.
bool CSetupHeadWriter::AppendBytes(const void* bytes, size_t count, uint64_t* offset) {
    if (offset)
        *offset = 0;
    int fd = ::open(m_sources.headPath.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    off_t end = ::lseek(fd, 0, SEEK_END);
    bool ok = end >= 0 && WriteAll(fd, bytes, count);
    if (::close(fd) != 0)
        ok = false;
    if (ok && offset)
        *offset = uint64_t(end);
    return ok;
}

// Appends one entry, its 280-byte head and then its data. The data is compressed into a temporary
// file first, because the head stands before it but holds its size and CRC, known only afterwards.
// Returns 0 or 1, and the caller reports which entry failed.
int CSetupHeadWriter::AddNamedFileToHeader(const std::string& source, const std::string& name, int headFd,
                                           const CCompressionType& compression) {
    const std::string compressed = WithoutTrailingSeparators(m_sources.tempFolder) + "/tempfile.tmp";
    // Runs on each way out, so the next entry, which uses the same path, does not meet this one's
    // data.
    struct Cleanup {
        const std::string& path;
        ~Cleanup() { RemoveFile(path); }
    } cleanup{compressed};
    SetupHead::EntryHead head;
    head.name = name;
    std::array<uint8_t, SetupHead::kEntryHeadSize> bytes{};
    // A name the setup engine could not find again is refused rather than cut.
    if (!SetupHead::EncodeEntryHead(head, bytes)) {
        m_lastErrorText = "Entry name longer than 263 characters: " + name;
        return 1;
    }
    if (m_compressor(source, compressed, compression, head.crc, head.storedSize, m_lastErrorText) != 0)
        return 1;
    // Encoded again now that the compressor has given the CRC and the stored size. The name fitted
    // the first time, so the result needs no second look.
    SetupHead::EncodeEntryHead(head, bytes);
    if (!WriteAll(headFd, bytes.data(), bytes.size())) {
        m_builder->ReportError(std::string("Could not write to Header info file. (") + std::strerror(errno) + ")",
                               kErrHeadWrite);
        return 1;
    }
    return CopyInto(headFd, compressed) ? 0 : 1;
}

// Makes the engine image as the setup will hold it. The order matters: the manifest and the
// packing change the file, so they come before the signature that must cover them. The scrambling
// comes last, as it garbles the PE header that the earlier tools read; undoing it gives the signed
// bytes back.
int CSetupHeadWriter::PrepareEngine(const std::string& enginePath) {
    const CBuildConfig& config = m_configuration;
    const CDesignDoc* document = m_builder->GetDocument();
    m_builder->OutputLine("> Setup engine");
    if (int rc = CBlowfish().DecryptFile(m_sources.engineDataPath, enginePath, CSetupEngineCipher::Key()))
        return Fail(kErrRuntimeFile, "Failed to decrypt setup engine file: " + std::to_string(rc));

    m_builder->OutputLine("> Setup engine manifest");
    if (!CManifestInjection().Inject(enginePath, GetManifestFile(false, config.Platform, document)))
        m_builder->ReportWarning("Warning: Failed to write permissions manifest to setup.", kWarnManifest);

    // Without a document the preference counts as off, and packing is allowed.
    const bool noUPX = document && document->m_Preferences.NoUPX;
    if (config.Platform != 1 && m_sources.skinPath.empty() && !noUPX) {
        m_builder->OutputLine("> Compressing setup engine");
        if (int rc = CUPXPacker(m_builder).PackWithUPX(enginePath))
            return rc;
    }
    if (config.CodeSigning.CodeSignSetups) {
        m_builder->OutputLine("Code signing setup runtime");
        if (int rc = CCodeSigner(m_builder, config.CodeSigning).SignFile(enginePath))
            return rc;
    }

    int fd = ::open(enginePath.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return Fail(kErrRuntimeFile, "Failed to open setup executable: " + enginePath);
    uint8_t start[SetupHead::kScrambledBytes];
    // Only the n bytes that were read are combined and written back over themselves, so an engine
    // of 1500 bytes is changed throughout but does not grow.
    ssize_t n = ::pread(fd, start, sizeof start, 0);
    bool ok = n >= 0;
    if (ok) {
        SetupHead::ScrambleEngine(start, size_t(n), CSetupEngineCipher::ScrambleByte());
        ok = ::pwrite(fd, start, size_t(n), 0) == n;
    }
    // Closing comes first, so that the descriptor is released after a failed read or write as
    // well.
    if (::close(fd) != 0 || !ok)
        return Fail(kErrRuntimeFile, "Failed to open setup executable: " + enginePath);
    return 0;
}

// Writes the entries in a fixed order and skips an empty icon or skin path. WriteHeader has
// already written their count by the same conditions, so a new kind of entry must be added in both
// places, or readers would stop early or run past the end.
int CSetupHeadWriter::WriteEntries(int headFd, const CCompressionType& compression) {
    const Sources& s = m_sources;
    m_builder->OutputLine("> Setup configuration");
    int rc = AddNamedFileToHeader(s.configFilePath, SetupHead::kConfigurationEntry, headFd, compression);
    // Removed whether or not it went in, as is each image once it has been tried. The icon, skin
    // and primer files are left in place.
    RemoveFile(s.configFilePath);
    if (rc)
        return Fail(kErrConfigEntry, "Error adding config file to archive header: " + s.configFilePath);
    if (CancelCheck())
        return kErrCancelled;
    if (!s.iconPath.empty()) {
        m_builder->OutputLine("> Setup icon");
        if (AddNamedFileToHeader(s.iconPath, SetupHead::kIconEntry, headFd, compression))
            return Fail(kErrIconOrSkinEntry, "Error adding icon file to archive header: " + s.iconPath);
        if (CancelCheck())
            return kErrCancelled;
    }
    m_builder->OutputLine("> Images");
    for (const std::string& image : s.images) {
        // The entry carries the file name without its folder, so the limit of 263 characters
        // applies to that name alone.
        rc = AddNamedFileToHeader(image, FileNamePart(image), headFd, compression);
        RemoveFile(image);
        if (rc)
            return Fail(kErrImageEntry, "Error adding image file to archive header: " + image);
    }
    if (CancelCheck())
        return kErrCancelled;
    if (!s.skinPath.empty()) {
        m_builder->OutputLine("> Skin file");
        if (AddNamedFileToHeader(s.skinPath, SetupHead::kSkinEntry, headFd, compression))
            return Fail(kErrIconOrSkinEntry, "Error adding skin file to archive header: " + s.skinPath);
        if (CancelCheck())
            return kErrCancelled;
    }
    for (const std::string& primer : s.primerFiles) {
        m_builder->OutputLine("> Primer file: " + primer);
        if (AddNamedFileToHeader(primer, FileNamePart(primer), headFd, compression))
            return Fail(kErrPrimerEntry, "Error adding primer file to archive header: " + primer);
        if (CancelCheck())
            return kErrCancelled;
    }
    return 0;
}

// The file at headPath must already exist, since none of the opens here creates it. Returns 0 or
// the number of the first failure; what was written until then stays in the file.
int CSetupHeadWriter::WriteHeader() {
    const Sources& s = m_sources;
    const CBuildConfig& config = m_configuration;
    // Worked out ahead because the count stands before the entries. The configuration is the
    // constant 1, so an icon, three images, no skin and two primers give 1 + 1 + 3 + 0 + 2 = 7.
    const uint32_t count = uint32_t(1 + (s.iconPath.empty() ? 0 : 1) + s.images.size() + (s.skinPath.empty() ? 0 : 1) +
                                    s.primerFiles.size());
    const uint8_t type = uint8_t(config.Compression.GetType());

    if (!FileExists(s.launcherPath))
        return Fail(kErrRuntimeFile, "Failed to find launcher file: " + s.launcherPath);
    if (!AppendFile(s.launcherPath))
        return Fail(kErrRuntimeFile, "Failed to add launcher file to archive header: " + s.launcherPath);

    m_builder->OutputLine("> Launcher manifest");
    // Done while the file holds nothing but the launcher, because rewriting a PE file's resources
    // could move or drop data behind it. With CollectLaunchUserInfo set the launcher gets the
    // invoker manifest, while the engine keeps the project's own level.
    if (!CManifestInjection().Inject(s.headPath, GetManifestFile(config.CollectLaunchUserInfo != 0, config.Platform,
                                                                 m_builder->GetDocument())))
        m_builder->ReportWarning("Warning: Failed to write permissions manifest to setup.", kWarnManifest);

    m_builder->OutputLine("> Version information");
    const CDesignDoc* document = m_builder->GetDocument();
    const bool suppress = document && document->m_Preferences.SupressResourceStampError;
    if (int rc = CResourceStamper(m_builder, config, suppress).StampResources(s.headPath))
        return rc;

    if (!AppendBytes(SetupHead::kDataMarker.data(), SetupHead::kDataMarker.size()))
        return Fail(kErrHeadField, "Could not add the data marker to the archive header");
    if (CancelCheck())
        return kErrCancelled;

    {
        // The block ends once the engine has been appended, which removes the temporary file
        // before the later steps; an early return removes it too.
        TemporaryFile engine(WithoutTrailingSeparators(s.tempFolder) + "/qn_tmp_rtm.tmp");
        if (int rc = PrepareEngine(engine.Path()))
            return rc;
        const uint8_t multiSegment = config.SegmentSizeMode != 0 ? 1 : 0;
        if (!AppendBytes(&multiSegment, 1))
            return Fail(kErrHeadField, "Could not add the multi-segment indicator to the archive header");
        if (!AppendBytes(&type, 1))
            return Fail(kErrHeadField, "Could not add the compression type indicator to the archive header");
        uint8_t field[8] = {};
        m_setupSizeOffset = 0;
        // Eight zero bytes hold the place of the setup size. Their offset is kept so that the
        // field can be found again once the size is known.
        if (!AppendBytes(field, sizeof field, &m_setupSizeOffset))
            return Fail(kErrHeadField, "Could not add the setup engine size to the archive header");
        // Measured only after PrepareEngine, since the manifest, packing and signing can all
        // change the length.
        uint64_t engineSize = 0;
        FileSize(engine.Path(), engineSize);
        WriteLE<uint64_t>(field, engineSize);
        if (!AppendBytes(field, sizeof field))
            return Fail(kErrHeadField, "Could not add the setup engine size to the archive header");
        if (!AppendFile(engine.Path()))
            return Fail(kErrRuntimeFile, "Failed to add setup engine file to archive header: " + s.engineDataPath);
    }
    if (CancelCheck())
        return kErrCancelled;

    uint8_t field[8] = {};
    uint64_t librarySize = 0;
    // A library that is not there leaves the size at 0, and the FileExists test below then ends
    // the work.
    FileSize(s.scriptLibraryPath, librarySize);
    WriteLE<uint64_t>(field, librarySize);
    if (!AppendBytes(field, sizeof field))
        return Fail(kErrHeadField, "Could not add the lua dll file size to the archive header");
    if (CancelCheck())
        return kErrCancelled;
    if (!FileExists(s.scriptLibraryPath) || !AppendFile(s.scriptLibraryPath))
        return Fail(kErrRuntimeFile, "Failed to add Lua 5.1 DLL  file to archive header: " + s.scriptLibraryPath);

    // Only the first four bytes are set and written; the other four still belong to the library
    // size.
    WriteLE<uint32_t>(field, count);
    if (!AppendBytes(field, 4))
        return Fail(kErrEntryCount, "Error adding file number token to archive header");
    if (CancelCheck())
        return kErrCancelled;

    // The entries share one descriptor, opened after the last AppendBytes. O_APPEND puts each
    // write at the end of the file.
    int headFd = ::open(s.headPath.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (headFd < 0)
        return kErrHeadNotOpen;
    // Uses the same type byte that was written after the marker, so that a reader knows how to
    // unpack the entries.
    const CCompressionType compression(type, kEntryDictionaryExponent, kEntryWordSize, kEntryThreads);
    int rc = WriteEntries(headFd, compression);
    ::close(headFd);
    return rc;
}
