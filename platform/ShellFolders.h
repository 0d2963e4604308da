// Where the folders of this machine and of the Windows target machine lie.
//
// Folders of this machine (the program, the user's settings and data, documents, desktop,
// temporary files) come from a set of roots that follow the XDG base directories. Tests point
// every root at a temporary folder with SetPlatformRoots, so nothing they do reaches the real
// home folder.
//
// Folders of the target machine (Windows, System, Fonts, Program Files, Common Files) are the
// usual Windows defaults, kept as texts: a setup is authored here but runs there.
#pragma once

#include <string>

// Shell folder ids, with the values of the Windows shell so that stored numbers keep meaning.
constexpr int CSIDL_DESKTOP = 0x0000;
constexpr int CSIDL_PROGRAMS = 0x0002;
constexpr int CSIDL_PERSONAL = 0x0005;
constexpr int CSIDL_STARTUP = 0x0007;
constexpr int CSIDL_STARTMENU = 0x000b;
constexpr int CSIDL_MYMUSIC = 0x000d;
constexpr int CSIDL_MYVIDEO = 0x000e;
constexpr int CSIDL_DESKTOPDIRECTORY = 0x0010;
constexpr int CSIDL_FONTS = 0x0014;
constexpr int CSIDL_COMMON_STARTMENU = 0x0016;
constexpr int CSIDL_COMMON_PROGRAMS = 0x0017;
constexpr int CSIDL_COMMON_STARTUP = 0x0018;
constexpr int CSIDL_COMMON_DESKTOPDIRECTORY = 0x0019;
constexpr int CSIDL_APPDATA = 0x001a;
constexpr int CSIDL_LOCAL_APPDATA = 0x001c;
constexpr int CSIDL_COMMON_APPDATA = 0x0023;
constexpr int CSIDL_WINDOWS = 0x0024;
constexpr int CSIDL_SYSTEM = 0x0025;
constexpr int CSIDL_PROGRAM_FILES = 0x0026;
constexpr int CSIDL_MYPICTURES = 0x0027;
constexpr int CSIDL_PROFILE = 0x0028;
constexpr int CSIDL_PROGRAM_FILES_COMMON = 0x002b;
constexpr int CSIDL_COMMON_DOCUMENTS = 0x002e;
constexpr int CSIDL_COMMON_MUSIC = 0x0035;
constexpr int CSIDL_COMMON_PICTURES = 0x0036;
constexpr int CSIDL_COMMON_VIDEO = 0x0037;

// The roots of this machine's folders. Paths are absolute, without a final "/".
struct CPlatformRoots {
    std::string programFile;  // full path of the running program; its folder is the program folder
    std::string home;         // the user's home folder
    std::string configHome;   // per-user settings (XDG_CONFIG_HOME)
    std::string dataHome;     // per-user data, also the program's shared data (XDG_DATA_HOME)
    std::string systemData;   // data shared by every user, read-only (first of XDG_DATA_DIRS)
    std::string systemConfig; // settings shared by every user, read-only (first of XDG_CONFIG_DIRS)
    std::string documents;    // the user folders of xdg-user-dirs
    std::string desktop;
    std::string music;
    std::string pictures;
    std::string videos;
    std::string temp; // TMPDIR, else /tmp

    // The roots of the running process, from its environment.
    static CPlatformRoots FromEnvironment();
    // Every root below one folder, the program being BASE/bin/vrkdesign; for tests.
    static CPlatformRoots Under(const std::string& base);
};

// The roots in force: those of the environment until SetPlatformRoots replaces them.
const CPlatformRoots& GetPlatformRoots();
void SetPlatformRoots(const CPlatformRoots& roots);
// Goes back to the roots of the environment.
void ResetPlatformRoots();

// Full path of the running program.
std::string GetModuleFileName();

// The path of a shell folder, without a final separator; empty when there is no such folder
// (this machine has no common desktop, documents, music, pictures or videos folder). Target
// folders (CSIDL_WINDOWS, CSIDL_SYSTEM, CSIDL_FONTS, CSIDL_PROGRAM_FILES,
// CSIDL_PROGRAM_FILES_COMMON) give their Windows default texts.
std::string GetShellSpecialFolder(int csidl);

// The temporary folder of this machine, ending with "/".
std::string GetTempPath();

// The Windows and System folders of the target machine ("C:\Windows", "C:\Windows\System32").
std::string GetWindowsDirectory();
std::string GetSystemDirectory();
