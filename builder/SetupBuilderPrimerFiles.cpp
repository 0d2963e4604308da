// The primer files a setup unpacks into its launch folder before anything else: the
// project's primer files of the configuration and the files its scrolling texts load, a plain
// text among them in the setup's own text.
#include "builder/SetupBuilderBase.h"

#include "builder/SetupArchive.h"
#include "builder/TargetNames.h"
#include "builder/VRK7BuildSettings.h"
#include "builder/config/BuildConfig.h"
#include "common/UserTextFile.h"
#include "platform/AtomicWrite.h"
#include "platform/FileDescriptor.h"
#include "platform/FileFind.h"
#include "platform/MakeFolder.h"
#include "platform/PathSeparators.h"
#include "platform/TextCase.h"

#include <algorithm>

namespace {

constexpr int kErrPrimerFileMissing = 2050;
constexpr int kErrSetupTextFile = 2056;
constexpr int kErrPrimerNameClash = 2058;
constexpr int kWarnScrollingTextFile = 7010;
constexpr const char* kScrollingTextFileID = "IDS_CTRL_SCROLLTEXT_FILE";
constexpr const char* kLaunchFolder = "%TempLaunchFolder%\\";

bool HasSeparator(const std::string& path) {
    for (char c : path)
        if (IsPathSeparator(c))
            return true;
    return false;
}

} // namespace

int CSetupBuilderBase::CollectPrimerFiles(CSetupArchive* archive) {
    if (!archive)
        return kErrInvalidPointer;
    OutputLine("Collecting primer files...");

    int code = 0;
    // Every text file the setup cannot hold is reported before the build ends.
    int textCode = 0;
    m_SetupTextFiles.clear();
    auto scan = [&](CObjectList<CVRKScreenBase>& screens, int neededByUninstall) {
        for (const auto& screen : screens) {
            if (code)
                return;
            const int type = screen->GetType();
            if (type == SCREEN_TYPE_SCROLLINGTEXT || type == SCREEN_TYPE_LICENSE || type == SCREEN_TYPE_CUSTOM ||
                type == SCREEN_TYPE_CUSTOM_PROGRESS)
                if (const int rc = CollectScrollingTextFiles(screen.get(), neededByUninstall); rc && !textCode)
                    textCode = rc;
            if (PumpAndPollCancelled())
                code = kErrCancelled;
        }
    };
    scan(m_BeforeInstallingScreens, 0);
    scan(m_AfterInstallingScreens, 0);
    if (m_UninstallData.CreateUninstall) {
        scan(m_UninstallData.BeforeScreens, 1);
        scan(m_UninstallData.AfterScreens, 1);
    }

    if (!code)
        code = textCode;
    m_PrimerFilePaths.clear();
    const CBuildConfig* config = m_pBuildSettings ? m_pBuildSettings->m_pBuildConfig : nullptr;
    const std::string configName = config ? config->Name : std::string();
    CObjectList<CPrimerFile>& primerFiles = m_ProjectData.PrimerFiles;
    for (size_t i = 0; i < primerFiles.GetCount() && code == 0;) {
        CPrimerFile* primer = primerFiles[i];
        if (!CBuildConfigManager::IsInConfig(&m_BuildConfigMgr, configName, primer->BuildConfigs)) {
            OutputLine("> Primer File Excluded: " + primer->SourcePath);
            primerFiles.RemoveAt(i);
        } else {
            const std::string& path = primer->SourcePath;
            // Primer files share one launch folder, where a second file of the same name would
            // replace the first.
            for (const std::string& earlier : m_PrimerFilePaths)
                if (!code && earlier != path && AsciiEqualNoCase(FileNameOf(earlier), FileNameOf(path))) {
                    ReportError("Primer files from different folders have the same file name: " + earlier + " and " +
                                    path,
                                kErrPrimerNameClash);
                    code = kErrPrimerNameClash;
                }
            m_PrimerFilePaths.push_back(path);
            if (!code && !FileExists(path)) {
                ReportError("Primer file not found: " + path, kErrPrimerFileMissing);
                code = kErrPrimerFileMissing;
            }
            ++i;
        }
        PumpMessages();
        if (IsCancelled() && code == 0) {
            ReportError(kCancelledText, kErrCancelled);
            code = kErrCancelled;
        }
    }

    // The head takes a plain text from the build's folder, where it stands in the setup's text.
    for (std::string& path : m_PrimerFilePaths)
        if (const auto staged = m_SetupTextFiles.find(path);
            staged != m_SetupTextFiles.end() && !staged->second.empty())
            path = staged->second;
    archive->m_pPrimerFiles = &m_PrimerFilePaths;
    return code;
}

int CSetupBuilderBase::CollectScrollingTextFiles(CVRKScreenBase* screen, int neededByUninstall) {
    std::vector<CVRKScreenBase::CScrollingTextFileID> ids;
    screen->GetScrollingTextFileIDs(ids);
    if (ids.empty())
        return 0;
    const bool custom = screen->GetType() == SCREEN_TYPE_CUSTOM || screen->GetType() == SCREEN_TYPE_CUSTOM_PROGRESS;

    int code = 0;
    for (const auto& table : screen->GetLanguages()) {
        for (const auto& message : table->m_messages) {
            if (message->m_strID.find(kScrollingTextFileID) == std::string::npos)
                continue;
            const auto id =
                std::find_if(ids.begin(), ids.end(), [&](const auto& known) { return known.id == message->m_strID; });
            if (id == ids.end())
                continue;
            const std::string path = message->m_strText;
            if (!FileExists(path)) {
                ReportWarning("Screen \"" + screen->GetName() +
                                  "\" uses a scrolling text control with the 'load from file' option enabled but the "
                                  "file does not exist: \"" +
                                  path + "\" Language: " + table->m_language.m_strName,
                              kWarnScrollingTextFile);
            } else {
                // An HTML page names its own encoding to the browser that shows it, and keeps it.
                if (!id->html)
                    if (const int rc = StageSetupTextFile(path, screen->GetName()); rc && !code)
                        code = rc;
                auto* primer = new CPrimerFile;
                primer->SourcePath = path;
                primer->DeleteOnExit = 1;
                primer->NeededByUninstall = neededByUninstall;
                m_ProjectData.PrimerFiles.AddTail(primer);
                // The setup finds the file where it unpacks primer files.
                if (HasSeparator(path))
                    message->m_strText = kLaunchFolder + FileNameOf(path);
            }
            if (!custom)
                break;
        }
    }
    return code;
}

int CSetupBuilderBase::StageSetupTextFile(const std::string& path, const std::string& screen) {
    if (m_SetupTextFiles.count(path))
        return 0;
    // Read once, whichever screens show it.
    m_SetupTextFiles[path] = path;
    std::string bytes, reason;
    // What cannot be read goes on as it is: the head says why it cannot take the file.
    if (!ReadRegularFile(path, bytes, reason))
        return 0;
    std::string text;
    CTextFileFault fault;
    if (!UserTextToProgramText(bytes, text, &fault)) {
        ReportError("Text file of screen \"" + screen + "\" holds " + TextFileFaultText(fault) +
                        ", which the setup's text (code page 1252) cannot hold: " + path,
                    kErrSetupTextFile);
        m_SetupTextFiles[path].clear();
        return kErrSetupTextFile;
    }
    if (text == bytes)
        return 0;
    // A folder of its own for each file keeps two files of one name apart.
    const std::string folder = GetTempBuildFolder() + "/texts";
    const std::string own = folder + "/" + std::to_string(m_SetupTextFiles.size());
    const std::string staged = own + "/" + FileNameOf(path);
    std::string why;
    if (GetTempBuildFolder().empty() || !MakeFolder(folder) || !MakeFolder(own))
        why = "the build's folder cannot take it";
    else if (vrk::WriteFileAtomic(staged, text, &why) == 0)
        why.clear();
    else if (why.empty())
        why = "it cannot be written";
    if (!why.empty()) {
        ReportError("Text file of screen \"" + screen + "\" could not be written in the setup's text: " + path + " (" +
                        why + ")",
                    kErrSetupTextFile);
        m_SetupTextFiles[path].clear();
        return kErrSetupTextFile;
    }
    OutputLine("> Text file in the setup's text (from " + std::string(TextFileFormName(TextFileFormOf(bytes))) +
               "): " + path);
    m_SetupTextFiles[path] = staged;
    return 0;
}
