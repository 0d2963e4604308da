// The operating system the design environment runs on, as a display name and a set of
// flags, and the user's rights.
#pragma once

#include <string>

constexpr int VER_PLATFORM_WIN32_WINDOWS = 1; // the Windows 9x family
constexpr int VER_PLATFORM_WIN32_NT = 2;
constexpr int VER_PLATFORM_LINUX = 100;

constexpr int VER_NT_WORKSTATION = 1;

// What the system says about its version.
struct COSVersionReport {
    bool valid = false; // false when the version could not be read
    int platformId = 0;
    int majorVersion = 0;
    int minorVersion = 0;
    int buildNumber = 0;
    int productType = 0;     // VER_NT_WORKSTATION, or a server
    std::string systemName;  // the system's own name and release, where it has one
};

// The report of the running system. On Linux: VER_PLATFORM_LINUX with the kernel's release
// numbers and its name ("Linux 6.1.0-18-amd64").
COSVersionReport GetOSVersionReport();

class CQNOSVersionInfo {
public:
    // Detects the running system.
    CQNOSVersionInfo();
    // Classifies a given report.
    explicit CQNOSVersionInfo(const COSVersionReport& report);
    virtual ~CQNOSVersionInfo() = default;

    int IsWin95 = 0;
    int IsWin98 = 0;
    int IsWinME = 0;
    int IsWinNT3 = 0;
    int IsWinNT4 = 0;
    int IsWin2000 = 0;
    int IsWinXP = 0;
    int IsWinServer2003 = 0;
    int IsWinVista = 0;
    int IsWinServer2008 = 0;
    int IsWin7 = 0;
    int IsWinServer2008R2 = 0;
    int IsWin8 = 0;
    int IsWinServer2012 = 0;
    int IsWin81 = 0;
    int IsWinServer2012R2 = 0;
    int IsWin10 = 0;
    int IsWinServer2016 = 0;
    int m_platformId = VER_PLATFORM_WIN32_WINDOWS;
    int m_majorVersion = 0;
    int m_minorVersion = 0;
    int m_buildNumber = 0;
    std::string m_name = "Unknown OS";

private:
    void Classify(const COSVersionReport& report);
};

// True when the user runs with full rights: on Linux, as the superuser.
bool IsUserAdministrator();
// True for a member of the administrators' groups (sudo, wheel, admin) that runs without
// full rights.
bool IsUserAdminWithLimitedToken();
// Whether the process runs with limited rights although its user may take full ones.
bool IsTokenLimited();
bool IsTokenNotLimited();
