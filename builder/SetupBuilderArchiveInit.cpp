// Hands the build's archive writer every path and list it needs for one build.
#include "builder/SetupBuilderBase.h"

#include "builder/SetupArchive.h"
#include "builder/VRK7BuildSettings.h"
#include "builder/config/BuildConfig.h"
#include "common/DirectoryManager.h"
#include "platform/FileFind.h"
#include "platform/PathSeparators.h"

namespace {

// File ids of the setup runtime in the Data folder's x86 and x64 subfolders.
struct RuntimeFileIds {
    int launcher, engine, lua;
};
constexpr RuntimeFileIds kX86Files = {25, 23, 33};
constexpr RuntimeFileIds kX64Files = {26, 24, 34};

} // namespace

int CSetupBuilderBase::InitializeArchive(CSetupArchive* archive, const std::string& tempBuildFolder) {
    if (!archive)
        return kErrInvalidPointer;
    OutputLine("Initializing archive...");
    OutputLine("> Temporary build folder: " + tempBuildFolder);

    // The file paths below add their own slash, so "/tmp/b/" must first lose its last one to give
    // "/tmp/b/QNDATA.ARC".
    const std::string folder = WithoutTrailingSeparators(tempBuildFolder);
    archive->SetTempFolder(tempBuildFolder);
    archive->m_strSetupFilePath = folder + "/QNDATA.ARC";
    // The archive borrows this list, the image list and the builder itself by pointer. They must
    // outlive its use of them, and ResetBuildData empties both lists.
    archive->m_pArchiveFiles = &m_ArchiveFiles;

    const CBuildConfig* config = m_pBuildSettings ? m_pBuildSettings->m_pBuildConfig : nullptr;
    // Platform 1 takes launcher 26, engine 24 and Lua library 34. Another value, or no settings or
    // configuration, takes 25, 23 and 33.
    const RuntimeFileIds& ids = config && config->Platform == 1 ? kX64Files : kX86Files;
    archive->m_strLauncherPath = GetProgramFile(ids.launcher);
    archive->m_strEngineDataFilePath = GetProgramFile(ids.engine);
    archive->m_strLuaLibraryPath = GetProgramFile(ids.lua);

    archive->m_strConfigFilePath = folder + "/QNDATA.DAT";
    archive->m_pImageFiles = &m_ImageFiles;
    archive->m_pBuilder = this;

    const CMainWindowSettings& window = m_ProjectData.MainWindow;
    // An icon that is switched off, unnamed or not on disk leaves m_strIconPath untouched, without
    // a warning.
    if (window.UseCustomIcon && !window.CustomIcon.empty() && PathExists(window.CustomIcon))
        archive->m_strIconPath = window.CustomIcon;
    return 0;
}
