/*
 * Answers folder and file paths by id from two tables that the single instance fills in its
 * constructor. GetProgramFolder and GetProgramFile go through GetInstance, which builds the object
 * on first use; folder 15 and file 13 skip the tables and ask the installed project path source
 * instead. The functions after them find the per-user and shared data folders, from the shell or
 * else the registry, and create folder paths. The constructor calls these while g_instance is
 * still null, so they must not call back into the manager.
 */
#include "common/DirectoryManager.h"

#include "common/PathFunctions.h"
#include "platform/FileFind.h"
#include "platform/MakeFolder.h"
#include "platform/PathSeparators.h"
#include "platform/RegistryStore.h"
#include "platform/ServiceSlot.h"
#include "platform/ShellFolders.h"

#include <new>

namespace {

CDirectoryManager* g_instance = nullptr;

CServiceSlot<std::function<std::string()>>& ProjectPathSource() {
    static CServiceSlot<std::function<std::string()>> source{"project path source"};
    return source;
}
VRK_LIST_SERVICE_SLOT(ProjectPathSource);

// Both parts begin with a separator because they are joined to folder paths that have lost their
// final one.
const char* const kProductPart = "/Quentara/Varkona/9.0";
const char* const kDocumentsPart = "/Varkona 9";

// The fixed set does not depend on the locale and, unlike isspace, the comparison is defined for
// negative char values.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

void TrimBlanks(std::string& s) {
    size_t b = 0;
    while (b < s.size() && IsBlank(s[b]))
        ++b;
    size_t e = s.size();
    while (e > b && IsBlank(s[e - 1]))
        --e;
    // For a string of blanks only, b and e both equal size(), and substr gives an empty string.
    s = s.substr(b, e - b);
}

std::string OpenProjectPath() {
    const auto& source = ProjectPathSource().Get();
    // Calling an empty std::function throws, so without a source the answer is an empty path.
    return source ? source() : std::string();
}

} // namespace

CDirectoryManager::CDirectoryManager() {
    std::string module = GetModuleFileName();
    size_t cut = module.find_last_of("/\\");
    const std::string executables = cut == std::string::npos ? std::string() : module.substr(0, cut + 1);
    // The shipped data lies beside the program in a build tree and under share/ once installed.
    const std::string program = GetProgramDataFolder() + "/";
    // Order matters from here on: f[5], f[6], f[12] and f[13] are parts of later entries, and the
    // file table is built from the folders. Only f[0] ends with a separator. f[15] and p[13] stay
    // empty because GetFolder and GetFile work them out at each call.
    std::string* f = m_folders;

    f[0] = program;
    f[1] = program + "Themes";
    f[3] = program + "Screens";
    f[12] = program + "Data";
    f[13] = program + "Includes";
    f[16] = program + "Languages";
    f[17] = f[12] + "/Actions";

    f[5] = GetAppDataFolder() + kProductPart;
    // Only the user and common roots are created here; the other paths are just composed.
    CreateFolderPath(f[5]);
    f[6] = GetCommonAppDataFolder() + kProductPart;
    CreateFolderPath(f[6]);

    f[2] = f[6] + "/Themes";
    f[4] = f[6] + "/Screens";
    f[7] = f[13] + "/Plugins";
    f[8] = f[12] + "/Importers";
    f[9] = program + "Dependencies";
    f[10] = program + "Runtimes";
    f[14] = program + "Docs";
    f[11] = GetShellFolderPath(CSIDL_PERSONAL) + kDocumentsPart + "/Projects";
    f[18] = GetShellFolderPath(CSIDL_PERSONAL) + kDocumentsPart + "/Output";
    f[19] = f[12] + "/x86";
    f[20] = f[12] + "/x64";
    f[21] = f[13] + "/Skins";

    const std::string& user = f[5];
    const std::string& data = f[12];
    const std::string& x86 = f[19];
    const std::string& x64 = f[20];
    std::string* p = m_files;
    p[0] = f[14] + "/vrkhelp.chm";
    p[1] = data + "/_help_map.xml";
    p[2] = data + "/_DefaultScreens.xml";
    p[3] = user + "/_cols_arc.xml";
    p[4] = data + "/_cols_arc.xml";
    p[5] = user + "/_cols_ext.xml";
    p[6] = data + "/_cols_ext.xml";
    p[7] = user + "/_filters.xml";
    p[8] = data + "/_def_filters.xml";
    p[9] = user + "/Custom.dic";
    p[10] = data + "/Custom.dic";
    p[11] = data + "/_code_templates.xml";
    p[12] = user + "/AppData.ini";
    p[14] = data + "/_default_session_vars.xml";
    p[15] = f[16] + "/language_map.xml";
    p[16] = user + "/cmdbars.dat";
    p[17] = f[6] + "/vrk.xml";
    p[18] = f[6] + "/update.exe";
    p[19] = data + "/_ctrl_IDs.xml";
    p[20] = data + "/_constants.xml";
    p[21] = data + "/lzma.exe";
    p[22] = executables + "QNScriptEditor.exe";
    // The engine pieces alternate 32-bit and 64-bit; the manifests give the three 32-bit
    // files first.
    p[23] = x86 + "/w32wiz.da2";
    p[24] = x64 + "/w32wiz.da2";
    p[25] = x86 + "/w32wiz.da1";
    p[26] = x64 + "/w32wiz.da1";
    p[27] = x86 + "/invokermanifest.bin";
    p[28] = x86 + "/highestavailablemanifest.bin";
    p[29] = x86 + "/requireadminmanifest.bin";
    p[30] = x64 + "/invokermanifest.bin";
    p[31] = x64 + "/highestavailablemanifest.bin";
    p[32] = x64 + "/requireadminmanifest.bin";
    p[33] = x86 + "/lua5.1.dll";
    p[34] = x64 + "/lua5.1.dll";
}

CDirectoryManager::~CDirectoryManager() = default;

CDirectoryManager* CDirectoryManager::GetInstance() {
    if (!g_instance)
        g_instance = new (std::nothrow) CDirectoryManager;
    return g_instance;
}

void CDirectoryManager::DeleteInstance() {
    delete g_instance;
    // Clearing the pointer lets GetInstance build a new object. The project path source is held
    // outside the instance and survives.
    g_instance = nullptr;
}

void CDirectoryManager::SetProjectPathSource(std::function<std::string()> source) {
    ProjectPathSource().Install(std::move(source));
}

std::string CDirectoryManager::GetFolder(int id) const {
    if (id < 0 || id >= FolderCount)
        return std::string();
    if (id == 15) {
        std::string project = OpenProjectPath();
        // For /home/a/b.vrk the folder is /home/a/, final separator included; a path with no
        // separator gives an empty string.
        size_t cut = project.find_last_of("/\\");
        return cut == std::string::npos ? std::string() : project.substr(0, cut + 1);
    }
    return m_folders[id];
}

std::string CDirectoryManager::GetFile(int id) const {
    if (id < 0 || id >= FileCount)
        return std::string();
    if (id == 13)
        return OpenProjectPath();
    return m_files[id];
}

std::string GetProgramFolder(int id) {
    CDirectoryManager* manager = CDirectoryManager::GetInstance();
    return manager ? manager->GetFolder(id) : std::string();
}

std::string GetProgramFile(int id) {
    CDirectoryManager* manager = CDirectoryManager::GetInstance();
    return manager ? manager->GetFile(id) : std::string();
}

std::string GetShellFolderPath(int csidl) {
    return WithoutTrailingSeparators(GetShellSpecialFolder(csidl));
}

bool ReadShellFolderFromRegistry(bool machine, const std::string& name, std::string& path) {
    const char* const key = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
    const vrk::RegRoot root = machine ? vrk::RegRoot::LocalMachine : vrk::RegRoot::CurrentUser;
    const vrk::CRegistryStore& store = vrk::CRegistryStore::Instance();
    if (!store.KeyExists(root, key))
        return false;
    vrk::RegValue value;
    // A key without the value still returns true, with an empty path; a missing key leaves path
    // untouched.
    path = store.QueryValue(root, key, name, value) ? value.data : std::string();
    return true;
}

namespace {

std::string DataFolder(int csidl, bool machine, const char* registryName) {
    std::string path = GetShellFolderPath(csidl);
    // An empty answer or a bare drive such as C: is too short to use. The result is trimmed again
    // below because a registry value may end with a separator.
    if (path.size() <= 2) {
        std::string stored;
        if (ReadShellFolderFromRegistry(machine, registryName, stored))
            path = stored;
    }
    return WithoutTrailingSeparators(path);
}

} // namespace

std::string GetAppDataFolder() { return DataFolder(CSIDL_APPDATA, false, "AppData"); }

std::string GetCommonAppDataFolder() { return DataFolder(CSIDL_COMMON_APPDATA, true, "Common AppData"); }

bool CreateFolderPath(const std::string& path) {
    std::string p = path;
    TrimBlanks(p);
    // The kind of path is settled before its final separators are stripped. The second trim
    // removes blanks that stood before them, so "/a/b /" becomes "/a/b".
    const bool absolute = !p.empty() && IsPathSeparator(p[0]);
    const bool network = p.size() >= 2 && IsPathSeparator(p[0]) && IsPathSeparator(p[1]);
    p = WithoutTrailingSeparators(p);
    TrimBlanks(p);
    // //srv names only a server and gives true; //srv/share gives false, and so does // alone.
    if (network) {
        // The server part is never created or tested; anything below it is out of reach.
        return p.size() > 2 && p.find_first_of("/\\", 2) == std::string::npos;
    }
    if (!absolute)
        return false;
    if (p.size() == 1)
        return true; // the root
    // Existing folders keep the letter case they have on disk.
    std::string real = ResolveCase(p + "/");
    // The separator added at the end makes the loop reach the last folder too: /a/b/ calls
    // MakeFolder for /a, then for /a/b. Starting at 1 skips the root. Parents come first, and
    // those already made stay when a later one fails.
    for (size_t i = 1; i < real.size(); ++i) {
        if (real[i] != '/')
            continue;
        if (!MakeFolder(real.substr(0, i)))
            return false;
    }
    return true;
}
