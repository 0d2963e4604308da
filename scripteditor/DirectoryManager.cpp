/*
 * Works out the editor's folders and files when the instance is first asked for, then answers from
 * two arrays. The constructor sets the folders, and BuildFiles derives the file paths from them. A
 * configurable entry gets its default first and is then replaced if the configuration names
 * something that exists. SetConfigFile repeats the file step for a named configuration, and
 * DeleteInstance forgets that configuration together with the rest.
 */
#include "scripteditor/DirectoryManager.h"

#include "common/DirectoryManager.h"
#include "common/PathFunctions.h"
#include "platform/FileFind.h"
#include "platform/ShellFolders.h"
#include "scripteditor/SEConfig.h"

#include <memory>

namespace qnse {

namespace {

std::unique_ptr<CDirectoryManager>& Instance() {
    static std::unique_ptr<CDirectoryManager> instance;
    return instance;
}

// Takes the configured path in place of the default only when it names something real.
void Override(std::string& slot, const std::string& configured) {
    if (!configured.empty() && PathExists(configured))
        slot = configured;
}

}  // namespace

CDirectoryManager* CDirectoryManager::GetInstance() {
    // The constructor is private, so std::make_unique could not call it; the member function uses
    // new itself.
    if (!Instance())
        Instance().reset(new CDirectoryManager);
    return Instance().get();
}

void CDirectoryManager::DeleteInstance() { Instance().reset(); }

CDirectoryManager::CDirectoryManager() {
    m_folders[1] = GetProgramDataFolder() + "/";
    m_folders[3] = GetShellFolderPath(CSIDL_PERSONAL) + "/";
    // The per-user folder follows the XDG data folder, as the program's other per-user data.
    m_folders[2] = GetPlatformRoots().dataHome + "/Quentara/Quentara Script Editor/2.0/";
    ::CreateFolderPath(m_folders[2]);
    m_folders[0] = m_folders[1] + "Data/Actions";
    // Built without a path, so this reads the default configuration beside the program.
    CQNSEConfig config;
    Override(m_folders[0], config.GetActionsFolder());
    BuildFiles();
}

void CDirectoryManager::BuildFiles() {
    const std::string& program = m_folders[1];
    const std::string& user = m_folders[2];
    // File 7 is empty until SetConfigFile is called, and an empty path makes CQNSEConfig fall back
    // to the default file.
    CQNSEConfig config(m_files[7]);
    // The default is assigned again on each call, so an override from an earlier configuration
    // does not outlive it.
    m_files[2] = program + kDefaultHelpFile;
    Override(m_files[2], config.GetHelpFile());
    m_files[0] = user + "AppData.ini";
    m_files[1] = user + "XTP.xml";
    m_files[3] = program + "Data/_constants.xml";
    Override(m_files[3], config.GetConstantsFile());
    m_files[4] = program + "Data/_globalvars.xml";
    Override(m_files[4], config.GetGlobalVarsFile());
    m_files[5] = user + "_codeprefs.xml";
    m_files[6] = program + "Data/_code_templates.xml";
    Override(m_files[6], config.GetCodeTemplatesFile());
}

void CDirectoryManager::SetConfigFile(const std::string& path) {
    // Stored before BuildFiles runs, which opens the configuration through this slot.
    m_files[7] = path;
    CQNSEConfig config(path);
    Override(m_folders[0], config.GetActionsFolder());
    BuildFiles();
}

std::string CDirectoryManager::GetFolder(int id) const {
    return id >= 0 && id < kFolderCount ? m_folders[id] : std::string();
}

std::string CDirectoryManager::GetFile(int id) const {
    return id >= 0 && id < kFileCount ? m_files[id] : std::string();
}

std::string GetFolder(int id) { return CDirectoryManager::GetInstance()->GetFolder(id); }

std::string GetFile(int id) { return CDirectoryManager::GetInstance()->GetFile(id); }

}  // namespace qnse
