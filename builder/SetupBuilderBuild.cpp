// The build driver: one call builds the open project under the configuration of the build
// settings, in a fixed order of steps; the first step that fails ends the build, and the
// result line is written on every path.
#include "builder/SetupBuilderBase.h"

#include "builder/VRK7BuildSettings.h"
#include "builder/config/BuildConfig.h"
#include "common/DirectoryManager.h"
#include "common/FileInfo.h"
#include "common/PathFunctions.h"
#include "common/QNExecute.h"
#include "model/document/DesignDoc.h"
#include "platform/ByteOrder.h"
#include "platform/FileFind.h"
#include "platform/FileOperations.h"
#include "platform/NumberText.h"
#include "platform/OpenFile.h"
#include "platform/PathKind.h"
#include "platform/PathSeparators.h"
#include "platform/PrivateFolder.h"
#include "platform/RemoveFile.h"
#include "platform/ShellFolders.h"

#include <locale.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <new>
#include <system_error>
#include <thread>

namespace {

// Bounds the wait for a setup file that cannot be opened or written yet: three tries, each failed
// one followed by a pause of 100 ms.
constexpr int kSizeFieldTries = 3;
constexpr auto kSizeFieldRetryPause = std::chrono::milliseconds(100);

// The system error code of a failed file operation, numbered as the build log shows them.
int SystemErrorCode(int err) {
    // EACCES and EPERM both become 5, EBUSY and ETXTBSY both 32, so the log does not tell these
    // pairs apart. An errno that is not listed passes through unchanged.
    switch (err) {
    case ENOENT: return 2;
    case ENOTDIR: return 3;
    case EACCES:
    case EPERM: return 5;
    case EBUSY:
    case ETXTBSY: return 32;
    default: return err;
    }
}

// The local time as "%d-%b-%y  %I:%M:%S %p" with English month names whatever the locale.
std::string LogStamp(std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    char text[64] = {};
    // A C locale of its own, passed straight to strftime_l, gives the English names without
    // changing the locale of the process. It has to be freed after use.
    locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    strftime_l(text, sizeof text, "%d-%b-%y  %I:%M:%S %p", &local, c);
    freelocale(c);
    return text;
}

// A span of seconds as "HH:MM:SS", hours within the day.
std::string SpanText(int64_t seconds) {
    // The wall clock can be set back during a build, which would make the span negative; it then
    // shows as 00:00:00.
    if (seconds < 0)
        seconds = 0;
    char text[16];
    // 3725 seconds give 01:02:05. Whole days drop out, so 90000 seconds (25 hours) give 01:00:00.
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", int(seconds / 3600 % 24), int(seconds / 60 % 60),
                  int(seconds % 60));
    return text;
}

// The summary line of one created setup file, by its size.
std::string SizeLine(const std::string& name, uint64_t size) {
    // Kilobytes are cut, not rounded: 2047 bytes show as 1 KB. The exact byte count stands beside
    // them, and a size of exactly 1048576 is the first shown in MB.
    const std::string bytes = std::to_string(size);
    if (size < 1024)
        return "> " + name + "  - " + bytes + " bytes";
    if (size < 1048576)
        return "> " + name + " - " + std::to_string(size / 1024) + " KB (" + bytes + " bytes)";
    return "> " + name + " - " + RealToText(double(size) / 1048576.0, 2) + " MB (" + bytes + " bytes)";
}

int64_t Now() { return int64_t(std::time(nullptr)); }

} // namespace

int CSetupBuilderBase::Build(CVRK7BuildSettings* settings) {
    m_pBuildSettings = settings;
    const int64_t startTime = Now();
    m_nWarningCount = 0;
    m_nErrorCount = 0;
    // A null configuration is allowed this far. RunSteps still does the steps that can go without
    // one and ends with error 1010 before compressing.
    CBuildConfig* config = settings ? settings->m_pBuildConfig : nullptr;
    // The archive lives until this method returns, so output files that were not committed are
    // removed only after the result line has been written.
    std::unique_ptr<CBuildArchive> archive = CreateBuildArchive();

    // Each step names itself when the system refuses it memory or a thread; this names what is
    // left, so that the build still ends below with its folder removed and its result line.
    int result = RunGuarded("building the setup", [&] {
        // Each part runs only when the one before it returned 0, so rc holds the first failure.
        // The folder comes first because later steps write into it.
        int rc = PrepareTempBuildFolder();
        if (rc == 0)
            rc = CopyProject();
        if (rc == 0)
            rc = RunSteps(*archive, config);
        return rc;
    });

    // The clean-up from here on runs after a failure or cancel as well as after success.
    archive->DeleteTempFiles();
    // This is the intermediate archive file in the build's folder, not the finished setup. The
    // path is empty if the build ended before InitializeArchive set it.
    const std::string setupFile = archive->GetSetupFilePath();
    if (!setupFile.empty())
        RemoveFile(setupFile);

    // The summary comes before the result line because it can still raise warning 7300, which that
    // line has to count.
    if (result == 0 && config)
        WriteSummary(*config, startTime);

    OutputLine("");
    // The archive holds pointers to the builder's file and image lists, so they are emptied only
    // after its temporary files are deleted. The counters are not reset and can still be printed
    // below.
    ResetBuildData();
    OutputLine(std::string(result ? "Build failed" : "Build completed successfully") + " - " +
               std::to_string(m_nErrorCount) + " errors, " + std::to_string(m_nWarningCount) + " warnings");

    // Only an empty folder goes here; the builder takes what the steps left in it when it goes.
    m_tempBuildFolder.RemoveIfEmpty();
    return result;
}

int CSetupBuilderBase::PrepareTempBuildFolder() {
    std::string parent;
    if (m_pDocument) {
        const std::string& preferred = m_pDocument->m_Preferences.TempFilesFolder;
        if (!preferred.empty()) {
            // Creating the folder may fail without a report: the check below decides, and an
            // unusable preference simply leaves parent empty.
            CreateFolderPath(preferred);
            // A preference naming a file (or a folder below one) is no place to build in.
            if (FolderExists(preferred))
                parent = preferred;
        }
    }
    // Made by this build alone and open to its user alone: the staged copies of the project's
    // files are nobody else's to read. The first free number keeps the paths the setup records
    // the same from build to build. A chosen folder that others could rearrange under the build
    // is refused by name; one that merely cannot take the folder gives way to the system's.
    int error = parent.empty() ? 0 : m_tempBuildFolder.Make(parent, kBuildFolderStem);
    // With no usable preference the system's temporary folder is tried at once. After a failed
    // Make it is tried only if SharedFolderFault finds nothing against the chosen folder;
    // otherwise the error stands and is reported with that folder's name.
    if (parent.empty() || (error != 0 && SharedFolderFault(parent).empty())) {
        parent = GetTempPath();
        CreateFolderPath(parent);
        error = m_tempBuildFolder.Make(parent, kBuildFolderStem);
    }
    if (error != 0) {
        ReportError("Could not create the temporary build folder in: " + WithoutTrailingSeparators(parent) + " (" +
                        PrivateFolderError(parent, error) + ")",
                    kErrTempFolder);
        return kErrTempFolder;
    }
    return 0;
}

std::string CSetupBuilderBase::ResourceFailureText(const char* doing) {
    try {
        // Throws the exception being handled once more to learn its type, so this may be called
        // only from inside a catch block; without a current exception the program would terminate.
        // Types other than the two caught here pass on to the caller.
        throw;
    } catch (const std::bad_alloc&) {
        return std::string("Out of memory while ") + doing + " (the system refused the memory asked for)";
    } catch (const std::system_error& e) {
        // This is the code std::thread throws when the system cannot start a thread. Other system
        // errors get the general text below.
        if (e.code() == std::errc::resource_unavailable_try_again)
            return std::string("Could not start a thread while ") + doing + " (" + e.code().message() + ")";
        return std::string("The system refused a resource while ") + doing + " (" + e.what() + ")";
    }
}

int CSetupBuilderBase::ReportResourceFailure(const char* doing) {
    ReportError(ResourceFailureText(doing), kErrNoResources);
    return kErrNoResources;
}

void CSetupBuilderBase::WriteLogHead() {
    OutputLine("Build started");
    OutputLine(LogStamp(std::time(nullptr)));
    const std::string path = m_pDocument ? m_pDocument->GetPathName() : std::string();
    OutputLine("Project file: " + (path.empty() ? std::string("Unsaved Document") : path));
    OutputLine("");
}

int CSetupBuilderBase::CopyProject() {
    // The log head is written here, after the temporary folder is made, so an error 1030 stands in
    // the log without "Build started" above it.
    WriteLogHead();
    if (PumpAndPollCancelled())
        return kErrCancelled;

    OutputLine("Updating screen themes...");
    // This works on the open document itself and has to come before SaveDocumentCopy, so that the
    // build copy takes in the updated themes.
    if (m_pDocument)
        m_pDocument->m_Themes.UpdateScreenThemes(false, "");
    if (PumpAndPollCancelled())
        return kErrCancelled;

    OutputLine("Creating build copy of the project data...");
    if (PumpAndPollCancelled())
        return kErrCancelled;
    // The steps above do without a document, but from here on it is dereferenced.
    if (!m_pDocument) {
        ReportError(kInvalidPointerText, kErrInvalidPointer);
        return kErrInvalidPointer;
    }
    std::vector<uint8_t> copy;
    // A project part that cannot be stored or read back ends the build with its cause.
    constexpr const char* kDoing = "making the build copy of the project";
    // The handlers for bad_alloc and system_error must stand before the one for std::exception,
    // their base class, or they would not be reached and a lack of memory would be reported as
    // 1031 instead of 1032.
    try {
        copy.reserve(32768);
        SaveDocumentCopy(copy, *m_pDocument);
        if (PumpAndPollCancelled())
            return kErrCancelled;
        LoadDocumentCopy(copy);
    } catch (const std::bad_alloc&) {
        // The load may have stopped halfway, so the partly filled members are emptied before the
        // error is reported. The exception is still being handled here, as ReportResourceFailure
        // needs.
        ResetBuildData();
        return ReportResourceFailure(kDoing);
    } catch (const std::system_error&) {
        ResetBuildData();
        return ReportResourceFailure(kDoing);
    } catch (const std::exception& e) {
        ResetBuildData();
        ReportError(std::string("Could not make the build copy of the project: ") + e.what(), kErrBuildCopy);
        return kErrBuildCopy;
    }
    if (PumpAndPollCancelled())
        return kErrCancelled;

    // A value only the archive form of the uninstall data carries.
    m_UninstallData.ArchiveOnlyValue = m_pDocument->m_ProjectData.UserPrivilegeLevel == 0 ? 1 : 0;
    return 0;
}

int CSetupBuilderBase::RunBuildProgram(const char* kind, const std::string& program, const std::string& arguments,
                                       bool wait) {
    if (program.empty())
        return 0;
    OutputLine(std::string("Running ") + kind + " program: " + program);
    // Whether it started and how it ended does not change the build.
    RunProgram(program, arguments, std::string(), wait);
    return 0;
}

int CSetupBuilderBase::RunSteps(CBuildArchive& archive, CBuildConfig* config) {
// Runs one step under RunGuarded and leaves RunSteps with its number if it is not 0. The text
// names the step in error 1032, so it has to read well after "while".
#define VRK_STEP(doing, call)                                                                                  \
    if (int rc = RunGuarded(doing, [&] { return (call); }))                                                    \
        return rc;
    VRK_STEP("reading the unattended build's constants", ReadUnattendedConstants());
    VRK_STEP("preparing the build configuration", LocateBuildConfiguration());
    VRK_STEP("leaving out the files the configuration does not take", ExcludeFilesNotInConfiguration());
    VRK_STEP("leaving out the dependency modules the configuration does not take", ExcludeDependencyModules());

    if (config)
        VRK_STEP("running the pre-build program",
                 RunBuildProgram("pre-build", config->PreBuildProg, config->PreBuildCmdLine, config->PreBuildWait != 0));

    CSetupArchive* setupArchive = archive.GetArchive();
    VRK_STEP("checking the project", ValidateProject());
    VRK_STEP("checking the archive files", ValidateFiles(&m_ArchiveFiles, 1));
    VRK_STEP("checking the external files", ValidateFiles(&m_ExternalFiles, 0));
    VRK_STEP("ordering the archive files", OrderFileList(&m_ArchiveFiles));
    VRK_STEP("ordering the external files", OrderFileList(&m_ExternalFiles));
    VRK_STEP("expanding the folder references", ExpandFolderReferences());
    // Counted after the folder references have become files, so that the range covers what they
    // stand for: 40 files give a range of 80.
    BeginProgress(int(m_ArchiveFiles.GetCount() * 2));
    VRK_STEP("adding up the packages' sizes", CalculatePackageSizes());
    VRK_STEP("computing the external files' CRCs", CalculateExternalFileCRCs());
    VRK_STEP("leaving out the global script files", ExcludeGlobalScriptFiles());
    VRK_STEP("including the global scripts", IncludeGlobalScripts());
    // The archive must have its paths and lists before the next two steps add primer files to it
    // and before CompressFiles, Open and WriteHeader use them.
    VRK_STEP("initializing the setup archive", InitializeArchive(setupArchive, GetTempBuildFolder()));
    VRK_STEP("collecting the primer files", CollectPrimerFiles(setupArchive));
    VRK_STEP("including the action plug-ins", IncludeActionPlugins(setupArchive));
    VRK_STEP("checking the names the setup creates", CheckTargetNames());
    VRK_STEP("collecting the fonts", CollectFonts());
    VRK_STEP("converting the images", CollectImages(GetTempBuildFolder()));
    VRK_STEP("making the message tables of the languages", ProcessLanguages(GetTempBuildFolder()));

    // The steps below read the configuration directly, so a build without one ends here.
    if (!config) {
        ReportError(kInvalidPointerText, kErrInvalidPointer);
        return kErrInvalidPointer;
    }
    VRK_STEP("compressing the project's files", archive.CompressFiles(config->Compression));
    VRK_STEP("preparing the screens shown during the installation",
             ProcessDuringInstallScreens(&m_DuringInstallingScreens));
    VRK_STEP("writing the setup configuration file", WriteConfigFile(archive.GetConfigFilePath()));

    OutputLine("Initializing archive file...");
    if (archive.Open() != 0) {
        ReportError("Failed to open setup archive for writing: " + archive.GetSetupFilePath(), kErrOpenArchive);
        return kErrOpenArchive;
    }
    OutputLine("Creating archive header...");
    VRK_STEP("writing the head of the setup", archive.WriteHeader());
    CFileStatus head;
    // The size is taken from the file on disk once the head is written, and BuildSetupExecutable
    // gets it as the archive's size.
    if (!GetFileStatus(archive.GetSetupFilePath(), head)) {
        ReportError("Failed to determine size of archive", kErrArchiveSize);
        return kErrArchiveSize;
    }
    VRK_STEP("writing the setup file and its segments", BuildSetupExecutable(setupArchive, head.m_size));

    // Signing comes between writing and committing, so a setup that could not be signed is never
    // put in place.
    if (config->CodeSigning.CodeSignSetups)
        VRK_STEP("signing the setup", SignOutput(archive, *config));
    VRK_STEP("putting the new setup in place", archive.CommitOutput());
#undef VRK_STEP

    // Runs only once the new setup is in place. Its result is not looked at, and a resource
    // failure here is caught in Build under the general name "building the setup".
    RunBuildProgram("post-build", config->PostBuildProg, config->PostBuildCmdLine, config->PostBuildWait != 0);
    return 0;
}

int CSetupBuilderBase::SignOutput(CBuildArchive& archive, const CBuildConfig& config) {
    const std::string finalPath = WithoutTrailingSeparators(config.OutputFolder) + "/" + config.Filename;
    // The final path counts only when the archive has no staged one; otherwise the size and the
    // signature go into the staged file.
    const std::string path = archive.GetWrittenOutputPath(finalPath);
    int failure = 0;
    for (int attempt = 1; attempt <= kSizeFieldTries; ++attempt) {
        uint64_t size = 0;
        int fd = -1;
        // The size is read afresh on each try. If this or the opening fails, fd stays -1 and the
        // try goes straight to the warning.
        if (!RegularFileSize(path, size))
            failure = SystemErrorCode(errno);
        else if ((fd = OpenFile(path, EOpenFor::UpdateOwn)) < 0)
            failure = SystemErrorCode(errno);
        if (fd >= 0) {
            uint8_t field[8];
            // Stored as eight bytes, lowest first: a size of 258 becomes 02 01 and six zeros. It
            // is the size before signing, and it must be written first because changing the file
            // afterwards would break the signature.
            WriteLE<uint64_t>(field, size);
            const bool written =
                pwrite(fd, field, sizeof field, off_t(archive.GetSetupSizeOffset())) == ssize_t(sizeof field);
            failure = written ? 0 : SystemErrorCode(errno);
            // Closed before SignFile opens the same path, and on a failed write too, so that no
            // try leaves a descriptor behind.
            close(fd);
            if (written) {
                OutputLine("Code signing setup...");
                // Only the writing of the size is retried. The signing result is returned as it
                // is, after a single attempt.
                return archive.SignFile(path);
            }
        }
        // Each failed try counts as a warning, so three of them leave three warnings 7005 in the
        // log before error 3023 ends the build.
        ReportWarning("Failed writing setup size to archive prior to code signing (" + std::to_string(failure) +
                          ") attempt " + std::to_string(attempt) + " retrying.",
                      kWarnSizeBeforeSigning);
        std::this_thread::sleep_for(kSizeFieldRetryPause);
    }
    ReportError("Failed writing setup size to archive prior to code signing (" + std::to_string(failure) + ").",
                kErrSizeBeforeSigning);
    return kErrSizeBeforeSigning;
}

void CSetupBuilderBase::WriteSummary(const CBuildConfig& config, int64_t startTime) {
    // The session variables are expanded by the open document's manager, not the build copy's;
    // without a document the folder is used as written.
    const std::string folder = WithoutTrailingSeparators(
        m_pDocument ? m_pDocument->m_SessionVarMgr.ExpandSessionVariables(config.OutputFolder) : config.OutputFolder);
    OutputResult("\r\nBuild summary:");
    OutputResult("Output folder: " + LexicallyNormalPath(folder));
    OutputResult("Setup files created:");
    for (const std::string& name : m_CreatedSetupFiles) {
        CFileInfo info;
        // A file whose details cannot be read is listed with 0 bytes and so gets no size warning.
        const uint64_t size = info.Create(folder + "/" + name) ? info.GetLength() : 0;
        OutputResult(SizeLine(name, size));
        // A setup of exactly 2147483648 bytes gets no warning; one byte more does.
        if (size > kLargeSetupSize && config.SegmentSizeMode == CBuildConfig::SEGMENTS_NONE)
            ReportWarning("Your setup is over 2GB in size. For maximum compatibility  it is highly recommended that "
                          "you split your executable up into 2GB segments.",
                          kWarnOver2GB);
    }
    OutputResult("Total build time: " + SpanText(Now() - startTime));
}
