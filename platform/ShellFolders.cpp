/*
 * Answers folder lookups from one set of roots shared by the whole process. The first lookup fills
 * the set from the environment, the password database and user-dirs.dirs; later ones reuse it
 * until it is replaced or reset, so a variable changed in between goes unnoticed. Ids of local
 * folders map to a root or to a name below one, while the Windows folders are fixed texts that do
 * not depend on the roots.
 */
#include "platform/ShellFolders.h"

#include "platform/HostPath.h"
#include "platform/PathSeparators.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <pwd.h>
#include <unistd.h>

namespace {

// Empty means not worked out yet: GetPlatformRoots then fills it. As a function's static it is
// built at first use, so a lookup made during another file's static initialisation finds it ready.
std::optional<CPlatformRoots>& Override() {
    static std::optional<CPlatformRoots> roots;
    return roots;
}

// A folder the file system names, as program text; empty when the text cannot hold it, so that
// the folder's default stands in for it.
std::string AsText(std::string_view hostPath) {
    std::string text;
    return HostNameToText(hostPath, text) ? text : std::string();
}

// An unset variable, an empty one and one that cannot be held as text all come back empty, so
// callers test for that alone.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? AsText(v) : std::string();
}

// An XDG variable holds an absolute path; a relative or empty one is ignored.
std::string XdgDir(const char* name, const std::string& fallback) {
    std::string v = Env(name);
    return (!v.empty() && v[0] == '/') ? WithoutTrailingSeparators(v) : fallback;
}

// The first absolute entry of a colon-separated XDG list.
std::string FirstOfList(const char* name, const std::string& fallback) {
    std::string list = Env(name);
    size_t start = 0;
    // With "rel:/opt/share" the first pass takes "rel", which is not absolute, and moves start to
    // 4; the second takes "/opt/share" and returns it. The last entry sets start past the size,
    // which ends the loop.
    while (start <= list.size()) {
        size_t end = list.find(':', start);
        if (end == std::string::npos)
            end = list.size();
        std::string entry = list.substr(start, end - start);
        if (!entry.empty() && entry[0] == '/')
            return WithoutTrailingSeparators(entry);
        start = end + 1;
    }
    return fallback;
}

// The user folders named in user-dirs.dirs (lines such as XDG_DESKTOP_DIR="$HOME/Desktop").
std::map<std::string, std::string> ReadUserDirs(const std::string& configHome,
                                                const std::string& home) {
    std::map<std::string, std::string> dirs;
    // A file that is missing or cannot be opened yields no lines, so the map stays empty and every
    // user folder gets its default.
    std::ifstream in(CHostPath(configHome + "/user-dirs.dirs").str());
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        std::string key = line.substr(0, eq);
        std::string value = AsText(std::string_view(line).substr(eq + 1));
        // The quotes must go first, because $HOME is recognised only at the very start:
        // "$HOME/Desktop" in quotes becomes $HOME/Desktop, then /home/u/Desktop for the home
        // /home/u.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        if (value.rfind("$HOME", 0) == 0)
            value = home + value.substr(5);
        // A value that is still relative is dropped; of several lines with the same key, the last
        // usable one wins.
        if (!value.empty() && value[0] == '/')
            dirs[key] = WithoutTrailingSeparators(value);
    }
    return dirs;
}

std::string ReadProgramFile() {
    std::string buffer(4096, '\0');
    ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    // readlink cuts a long target without an error, so a count that fills the buffer is treated as
    // cut: at most 4095 bytes are accepted.
    if (n <= 0 || size_t(n) >= buffer.size())
        return std::string();
    buffer.resize(size_t(n));
    return AsText(buffer);
}

// Tries HOME, then the user's password entry, then "/", so the folders derived from it always have
// an absolute start.
std::string HomeFolder() {
    std::string home = Env("HOME");
    if (!home.empty() && home[0] == '/')
        return WithoutTrailingSeparators(home);
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && !AsText(pw->pw_dir).empty())
        return WithoutTrailingSeparators(AsText(pw->pw_dir));
    return "/";
}

// The root folder already ends in a slash: "/" and ".config" give "/.config", not "//.config".
std::string Join(const std::string& folder, const char* name) {
    return folder == "/" ? folder + name : folder + "/" + name;
}

} // namespace

CPlatformRoots CPlatformRoots::FromEnvironment() {
    CPlatformRoots r;
    r.programFile = ReadProgramFile();
    r.home = HomeFolder();
    // The order matters: home must be set before the defaults built on it, and configHome before
    // user-dirs.dirs is looked for there.
    r.configHome = XdgDir("XDG_CONFIG_HOME", Join(r.home, ".config"));
    r.dataHome = XdgDir("XDG_DATA_HOME", Join(r.home, ".local/share"));
    r.systemData = FirstOfList("XDG_DATA_DIRS", "/usr/local/share");
    r.systemConfig = FirstOfList("XDG_CONFIG_DIRS", "/etc/xdg");
    auto userDirs = ReadUserDirs(r.configHome, r.home);
    auto userDir = [&](const char* key, const char* fallback) {
        auto it = userDirs.find(key);
        return it != userDirs.end() ? it->second : Join(r.home, fallback);
    };
    r.documents = userDir("XDG_DOCUMENTS_DIR", "Documents");
    r.desktop = userDir("XDG_DESKTOP_DIR", "Desktop");
    r.music = userDir("XDG_MUSIC_DIR", "Music");
    r.pictures = userDir("XDG_PICTURES_DIR", "Pictures");
    r.videos = userDir("XDG_VIDEOS_DIR", "Videos");
    r.temp = XdgDir("TMPDIR", "/tmp");
    return r;
}

// Only builds texts; it reads no environment variable and creates no folder.
CPlatformRoots CPlatformRoots::Under(const std::string& base) {
    std::string b = WithoutTrailingSeparators(base);
    CPlatformRoots r;
    r.programFile = b + "/bin/vrkdesign";
    r.home = b + "/home";
    r.configHome = r.home + "/.config";
    r.dataHome = r.home + "/.local/share";
    r.systemData = b + "/usr/share";
    r.systemConfig = b + "/etc/xdg";
    r.documents = r.home + "/Documents";
    r.desktop = r.home + "/Desktop";
    r.music = r.home + "/Music";
    r.pictures = r.home + "/Pictures";
    r.videos = r.home + "/Videos";
    r.temp = b + "/tmp";
    return r;
}

// The reference points into the shared set: SetPlatformRoots changes what it shows, and
// ResetPlatformRoots ends its life, so copy what must outlast either.
const CPlatformRoots& GetPlatformRoots() {
    auto& over = Override();
    if (!over)
        over = CPlatformRoots::FromEnvironment();
    return *over;
}

void SetPlatformRoots(const CPlatformRoots& roots) { Override() = roots; }

// Reads nothing itself; the next GetPlatformRoots reads the environment afresh.
void ResetPlatformRoots() { Override().reset(); }

std::string GetModuleFileName() { return GetPlatformRoots().programFile; }

std::string GetWindowsDirectory() { return "C:\\Windows"; }

std::string GetSystemDirectory() { return "C:\\Windows\\System32"; }

std::string GetTempPath() {
    const std::string& temp = GetPlatformRoots().temp;
    return temp == "/" ? temp : temp + "/";
}

std::string GetShellSpecialFolder(int csidl) {
    const CPlatformRoots& r = GetPlatformRoots();
    switch (csidl) {
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY:
        return r.desktop;
    case CSIDL_PERSONAL:
        return r.documents;
    case CSIDL_MYMUSIC:
        return r.music;
    case CSIDL_MYPICTURES:
        return r.pictures;
    case CSIDL_MYVIDEO:
        return r.videos;
    case CSIDL_PROFILE:
        return r.home;
    case CSIDL_APPDATA:
        return r.configHome;
    case CSIDL_LOCAL_APPDATA:
    case CSIDL_COMMON_APPDATA:
        return r.dataHome;
    // The desktop's menu entries and autostart entries play the start menu and start-up folder.
    case CSIDL_STARTMENU:
    case CSIDL_PROGRAMS:
        return Join(r.dataHome, "applications");
    case CSIDL_STARTUP:
        return Join(r.configHome, "autostart");
    case CSIDL_COMMON_STARTMENU:
    case CSIDL_COMMON_PROGRAMS:
        return Join(r.systemData, "applications");
    case CSIDL_COMMON_STARTUP:
        return Join(r.systemConfig, "autostart");
    case CSIDL_WINDOWS:
        return GetWindowsDirectory();
    case CSIDL_SYSTEM:
        return GetSystemDirectory();
    case CSIDL_FONTS:
        return "C:\\Windows\\Fonts";
    case CSIDL_PROGRAM_FILES:
        return "C:\\Program Files";
    case CSIDL_PROGRAM_FILES_COMMON:
        return "C:\\Program Files\\Common Files";
    // Ids are compared whole, so one with extra flag bits set ends here too.
    default:
        return std::string();
    }
}
