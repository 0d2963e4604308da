// The primer files a setup unpacks into its launch folder before anything else: the
// project's primer files of the configuration and the files its scrolling texts load.
#include "builder/SetupBuilderBase.h"

#include "builder/SetupArchive.h"
#include "builder/TargetNames.h"
#include "builder/VRK7BuildSettings.h"
#include "builder/config/BuildConfig.h"
#include "platform/FileFind.h"
#include "platform/PathSeparators.h"
#include "platform/TextCase.h"

#include <algorithm>

namespace {

constexpr int kErrPrimerFileMissing = 2050;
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
    auto scan = [&](CObjectList<CVRKScreenBase>& screens, int neededByUninstall) {
        for (const auto& screen : screens) {
            if (code)
                return;
            const int type = screen->GetType();
            if (type == SCREEN_TYPE_SCROLLINGTEXT || type == SCREEN_TYPE_LICENSE || type == SCREEN_TYPE_CUSTOM ||
                type == SCREEN_TYPE_CUSTOM_PROGRESS)
                CollectScrollingTextFiles(screen.get(), neededByUninstall);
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

    archive->m_pPrimerFiles = &m_PrimerFilePaths;
    return code;
}

void CSetupBuilderBase::CollectScrollingTextFiles(CVRKScreenBase* screen, int neededByUninstall) {
    std::vector<std::string> ids;
    screen->GetScrollingTextFileIDs(ids);
    if (ids.empty())
        return;
    const bool custom = screen->GetType() == SCREEN_TYPE_CUSTOM || screen->GetType() == SCREEN_TYPE_CUSTOM_PROGRESS;

    for (const auto& table : screen->GetLanguages()) {
        for (const auto& message : table->m_messages) {
            if (message->m_strID.find(kScrollingTextFileID) == std::string::npos ||
                std::find(ids.begin(), ids.end(), message->m_strID) == ids.end())
                continue;
            const std::string path = message->m_strText;
            if (!FileExists(path)) {
                ReportWarning("Screen \"" + screen->GetName() +
                                  "\" uses a scrolling text control with the 'load from file' option enabled but the "
                                  "file does not exist: \"" +
                                  path + "\" Language: " + table->m_language.m_strName,
                              kWarnScrollingTextFile);
            } else {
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
}
