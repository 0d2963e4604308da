/*
 * Fills a project's list of session variables from a defaults file and from this machine's
 * folders, registry and environment. The defaults file supplies variables the list lacks, also
 * after a project has been read, and SetDesignTimeValues gives the built-in ones their values. The
 * order in that method matters: later values are expanded or copied from variables set earlier, as
 * the DAO path is from %CommonFilesFolder% and the launch user's folders are from the current
 * user's. The names it sets stand again in kFilledByTarget, which IsFilledByTarget searches, so
 * the two must be changed together.
 */
#include "model/base/DTSessionVarMgr.h"

#include "common/DirectoryManager.h"
#include "common/OSVersionInfo.h"
#include "platform/FileFind.h"
#include "platform/PathSeparators.h"
#include "platform/RegistryStore.h"
#include "platform/ShellFolders.h"
#include "platform/TextCase.h"

#include <cstdlib>

namespace {

using vrk::CRegistryStore;
using vrk::RegRoot;

// The registered owner and organization are under this key on the 9x family and under the NT key
// otherwise; the program folders are read from this one on both.
const char* const kCurrentVersion = "Software\\Microsoft\\Windows\\CurrentVersion";
const char* const kCurrentVersionNT = "Software\\Microsoft\\Windows NT\\CurrentVersion";

// A string value of the registry; false when the key does not exist. A missing value reads
// as an empty text.
bool ReadRegistryText(RegRoot root, const std::string& key, const std::string& name, std::string& text) {
    const CRegistryStore& store = CRegistryStore::Instance();
    // On false, text keeps what it held, so a caller has to replace or ignore it; GetDAOPath
    // relies on this to keep its path empty until a key is found.
    if (!store.KeyExists(root, key))
        return false;
    vrk::RegValue value;
    text = store.QueryValue(root, key, name, value) ? value.data : std::string();
    return true;
}

// The built-in variables SetDesignTimeValues sets, which the setup sets again where it runs.
constexpr const char* kFilledByTarget[] = {
    "%SourceFilename%", "%SourceFolder%", "%SourceDrive%", "%WindowsFolder%", "%SystemDrive%", "%SystemFolder%",
    "%TempFolder%", "%TempLaunchFolder%", "%RegOwner%", "%RegOrganization%", "%FontsFolder%", "%DesktopFolder%",
    "%DesktopFolderCommon%", "%StartFolder%", "%StartFolderCommon%", "%ApplicationDataFolder%",
    "%ApplicationDataFolderCommon%", "%StartProgramsFolder%", "%StartProgramsFolderCommon%", "%StartupFolder%",
    "%StartupFolderCommon%", "%CommonFilesFolder%", "%ProgramFilesFolder%", "%MyDocumentsFolder%", "%DAOPath%",
    "%CommonDocumentsFolder%", "%MyMusicFolder%", "%MyMusicFolderCommon%", "%MyPicturesFolder%",
    "%MyPicturesFolderCommon%", "%MyVideosFolder%", "%MyVideosFolderCommon%", "%ProgramFilesFolder64%",
    "%CommonFilesFolder64%", "%LaunchUserApplicationDataFolder%", "%LaunchUserDesktopFolder%", "%LaunchUserDomain%",
    "%LaunchUserMyDocumentsFolder%", "%LaunchUserName%", "%LaunchUserStartProgramsFolder%",
    "%LaunchUserStartFolder%", "%LaunchUserStartupFolder%", "%LaunchUserMyMusicFolder%",
    "%LaunchUserMyPicturesFolder%", "%LaunchUserMyVideosFolder%",
};

// Wants at least one character before the extension, so ".dll" alone does not match.
bool EndsWithDllNoCase(const std::string& path) {
    return path.size() > 4 && AsciiEqualNoCase(path.substr(path.size() - 4), ".DLL");
}

} // namespace

// The comparison is exact, percent signs and case included: "%TempFolder%" is found, "TempFolder"
// and "%tempfolder%" are not.
bool CDTSessionVarMgr::IsFilledByTarget(const std::string& name) {
    for (const char* filled : kFilledByTarget)
        if (name == filled)
            return true;
    return false;
}

void CDTSessionVarMgr::LoadDefaults() { LoadFromFile(m_defaultsFile, false); }

bool CDTSessionVarMgr::ReadXML(CQNXMLDocument& doc, bool replace) {
    bool result = CSessionVariableManager::ReadXML(doc, replace);
    // Runs whatever the base reading returned, and after it, so that a variable the project holds
    // wins over the default of the same name.
    AddMissingDefaults();
    return result;
}

void CDTSessionVarMgr::AddMissingDefaults() {
    // The file goes into a list of its own, to be compared name by name; the variables added below
    // are new objects because this list ends with the function.
    CSessionVariableManager defaults;
    if (!defaults.LoadFromFile(m_defaultsFile, true))
        return;
    for (const auto& var : defaults.GetVariables()) {
        if (!FindVariable(var->m_strName))
            m_VarList.AddTail(new CSessionVar(var->m_strName, var->m_strValue, var->m_nType));
    }
}

std::string CDTSessionVarMgr::GetDAOPath() const {
    static const char* const keys[] = {
        "Software\\Microsoft\\Shared Tools\\DAO360.dll",
        "Software\\Microsoft\\Shared Tools\\DAO350.dll",
        "Software\\Microsoft\\Shared Tools\\DAO350",
        "Software\\Microsoft\\Shared Tools\\DAO",
    };
    std::string path;
    // The first key that exists ends the search even when it has no "Path": the path is then empty
    // and the default folder is used, without a look at the later keys.
    for (const char* key : keys)
        if (ReadRegistryText(RegRoot::LocalMachine, key, "Path", path))
            break;
    // Separators go first, so that a .dll path ending in one is still recognised below.
    path = WithoutTrailingSeparators(path);
    if (EndsWithDllNoCase(path)) {
        // "C:\DAO\dao360.dll" has its last separator at 6 and becomes "C:\DAO"; a bare
        // "dao360.dll" names no folder and is emptied, which leads to the default.
        size_t cut = path.find_last_of("/\\");
        if (cut == std::string::npos)
            path.clear();
        else if (cut > 0)
            path.erase(cut);
        path = WithoutTrailingSeparators(path);
    }
    // The default is not checked for existence, and it needs %CommonFilesFolder% to be set
    // already, which is why SetDesignTimeValues asks for this path after setting that variable.
    if (path.empty() || !PathExists(path))
        return ExpandSessionVariables("%CommonFilesFolder%\\Microsoft Shared\\DAO");
    return path;
}

void CDTSessionVarMgr::SetDesignTimeValues() {
    const bool family9x = CQNOSVersionInfo().m_platformId == VER_PLATFORM_WIN32_WINDOWS;
    auto set = [this](const char* name, const std::string& value) { SetVariable(name, value, 0); };
    auto shell = [](int csidl) { return GetShellFolderPath(csidl); };
    // A common folder of the 9x family is the user's own one.
    auto common = [&](int csidl, const char* userVariable) {
        // Expands the user's variable as it stands now, so each user folder must be set before its
        // common counterpart.
        return family9x ? ExpandSessionVariables(userVariable) : shell(csidl);
    };

    const std::string program = GetModuleFileName();
    set("%SourceFilename%", program);
    // A path without a separator leaves %SourceFolder% at the value it had.
    const size_t lastSeparator = program.find_last_of("/\\");
    if (lastSeparator != std::string::npos)
        set("%SourceFolder%", program.substr(0, lastSeparator));
    std::string drive;
    // A network path gives its server part: "\\server\share\app.exe" is cut at the separator at 8,
    // leaving "\\server". A path such as "C:\Tools\app.exe" takes the other branch and gives "C:".
    if (program.size() >= 2 && IsPathSeparator(program[0]) && IsPathSeparator(program[1])) {
        size_t end = program.size() > 2 ? program.find_first_of("/\\", 2) : std::string::npos;
        if (end != std::string::npos)
            drive = program.substr(0, end);
    } else if (program.size() >= 2 && program[1] == ':') {
        drive = program.substr(0, 2);
    }
    // A program of this machine has no drive: "%SourceDrive%\x" then reads as "/x".
    set("%SourceDrive%", drive);

    set("%WindowsFolder%", WithoutTrailingSeparators(shell(CSIDL_WINDOWS)));
    // Read back from the list, so "C:\Windows" gives the drive "C:"; a text shorter than two
    // characters leaves %SystemDrive% unchanged.
    const std::string windows = ExpandSessionVariables("%WindowsFolder%");
    if (windows.size() >= 2)
        set("%SystemDrive%", windows.substr(0, 2));
    set("%SystemFolder%", WithoutTrailingSeparators(GetSystemDirectory()));
    const std::string temp = GetTempPath();
    // Without a temporary folder the program's own folder stands in, so %SourceFolder% has to be
    // set before this.
    const std::string tempFolder = temp.empty() ? ExpandSessionVariables("%SourceFolder%") : WithoutTrailingSeparators(temp);
    set("%TempFolder%", tempFolder);
    set("%TempLaunchFolder%", tempFolder);

    set("%RegOwner%", "");
    set("%RegOrganization%", "");
    // Both values were emptied just above, so when this key is missing they stay empty instead of
    // keeping what the list held before.
    const char* ownerKey = family9x ? kCurrentVersion : kCurrentVersionNT;
    std::string text;
    if (ReadRegistryText(RegRoot::LocalMachine, ownerKey, "RegisteredOwner", text))
        set("%RegOwner%", text);
    if (ReadRegistryText(RegRoot::LocalMachine, ownerKey, "RegisteredOrganization", text))
        set("%RegOrganization%", text);

    set("%FontsFolder%", shell(CSIDL_FONTS));
    set("%DesktopFolder%", shell(CSIDL_DESKTOP));
    set("%DesktopFolderCommon%", common(CSIDL_COMMON_DESKTOPDIRECTORY, "%DesktopFolder%"));
    set("%StartFolder%", shell(CSIDL_STARTMENU));
    set("%StartFolderCommon%", common(CSIDL_COMMON_STARTMENU, "%StartFolder%"));
    set("%ApplicationDataFolder%", shell(CSIDL_APPDATA));
    set("%ApplicationDataFolderCommon%", shell(CSIDL_COMMON_APPDATA));
    set("%StartProgramsFolder%", shell(CSIDL_PROGRAMS));
    set("%StartProgramsFolderCommon%", common(CSIDL_COMMON_PROGRAMS, "%StartProgramsFolder%"));
    set("%StartupFolder%", shell(CSIDL_STARTUP));
    set("%StartupFolderCommon%", common(CSIDL_COMMON_STARTUP, "%StartupFolder%"));

    // The folders of the machine a setup runs on: the registry's values when it has the key,
    // otherwise the usual Windows folders.
    if (!ReadRegistryText(RegRoot::LocalMachine, kCurrentVersion, "CommonFilesDir", text))
        text = shell(CSIDL_PROGRAM_FILES_COMMON);
    set("%CommonFilesFolder%", text);
    // text is shared with the value above, but either the registry or the fallback assigns it
    // again, so the common files folder cannot carry over.
    if (!ReadRegistryText(RegRoot::LocalMachine, kCurrentVersion, "ProgramFilesDir", text))
        text = "C:\\Program Files";
    set("%ProgramFilesFolder%", text);

    std::string documents = shell(CSIDL_PERSONAL);
    // Two characters or fewer, such as an empty text or "C:", name no real folder; the registry's
    // "Personal" must pass the same test before "C:" is the last resort.
    if (documents.size() <= 2) {
        std::string personal;
        documents = ReadShellFolderFromRegistry(false, "Personal", personal) && personal.size() > 2
                        ? personal
                        : "C:";
    }
    set("%MyDocumentsFolder%", documents);
    set("%DAOPath%", GetDAOPath());
    set("%CommonDocumentsFolder%", shell(CSIDL_COMMON_DOCUMENTS));
    set("%MyMusicFolder%", shell(CSIDL_MYMUSIC));
    set("%MyMusicFolderCommon%", shell(CSIDL_COMMON_MUSIC));
    set("%MyPicturesFolder%", shell(CSIDL_MYPICTURES));
    set("%MyPicturesFolderCommon%", shell(CSIDL_COMMON_PICTURES));
    set("%MyVideosFolder%", shell(CSIDL_MYVIDEO));
    set("%MyVideosFolderCommon%", shell(CSIDL_COMMON_VIDEO));

    // The 64-bit folders come from the environment of a 64-bit system; elsewhere they are the
    // ordinary ones.
    const char* programW6432 = std::getenv("ProgramW6432");
    set("%ProgramFilesFolder64%", programW6432 ? programW6432 : shell(CSIDL_PROGRAM_FILES));
    // Asked before the shell, because a 32-bit process on 64-bit Windows gets the 32-bit folder
    // from the shell; getenv returns null where the variable is not set.
    const char* commonW6432 = std::getenv("CommonProgramW6432");
    set("%CommonFilesFolder64%", commonW6432 ? commonW6432 : shell(CSIDL_PROGRAM_FILES_COMMON));

    set("%LaunchUserApplicationDataFolder%", GetVariableValue("%ApplicationDataFolder%"));
    set("%LaunchUserDesktopFolder%", GetVariableValue("%DesktopFolder%"));
    set("%LaunchUserDomain%", "SampleUserDomain");
    set("%LaunchUserMyDocumentsFolder%", GetVariableValue("%MyDocumentsFolder%"));
    set("%LaunchUserName%", "SampleUserName");
    set("%LaunchUserStartProgramsFolder%", GetVariableValue("%StartProgramsFolder%"));
    set("%LaunchUserStartFolder%", GetVariableValue("%StartFolder%"));
    set("%LaunchUserStartupFolder%", GetVariableValue("%StartupFolder%"));
    set("%LaunchUserMyMusicFolder%", GetVariableValue("%MyMusicFolder%"));
    set("%LaunchUserMyPicturesFolder%", GetVariableValue("%MyPicturesFolder%"));
    set("%LaunchUserMyVideosFolder%", GetVariableValue("%MyVideosFolder%"));
}
