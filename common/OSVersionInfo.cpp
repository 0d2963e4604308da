/*
 * Reads the kernel's name and release into a version report, turns a report into flags and a
 * display name, and answers questions about the user's rights. Detection and classification are
 * separate, so a report built by hand goes through the same rules as the running system's. The
 * rights functions do not use the report; they look at the effective user and its groups.
 */
#include "common/OSVersionInfo.h"

#include <charconv>
#include <cstring>
#include <grp.h>
#include <sys/utsname.h>
#include <unistd.h>
#include <vector>

COSVersionReport GetOSVersionReport() {
    COSVersionReport report;
    utsname names{};
    if (uname(&names) != 0)
        return report;
    report.valid = true;
    report.platformId = VER_PLATFORM_LINUX;
    report.productType = VER_NT_WORKSTATION;
    // "6.1.0-18-amd64": the first three numbers are major, minor and build.
    const char* p = names.release;
    const char* const last = p + std::strlen(p);
    int* fields[] = {&report.majorVersion, &report.minorVersion, &report.buildNumber};
    for (int* field : fields) {
        // For "6.1.0-18-amd64" this reads 6, 1 and 0, then stops at the "-". A part that is no
        // number ends the loop and leaves its field at 0. The terminating zero at the end of the
        // release makes *end readable even when the number is the last thing in it.
        const auto [end, error] = std::from_chars(p, last, *field);
        if (error != std::errc() || *end != '.')
            break;
        p = end + 1;
    }
    report.systemName = std::string(names.sysname) + " " + names.release;
    return report;
}

CQNOSVersionInfo::CQNOSVersionInfo() { Classify(GetOSVersionReport()); }

CQNOSVersionInfo::CQNOSVersionInfo(const COSVersionReport& report) { Classify(report); }

void CQNOSVersionInfo::Classify(const COSVersionReport& r) {
    // An unreadable version sets the Windows 95 flag, but the name stays "Unknown OS" and the
    // numbers keep their defaults.
    if (!r.valid) {
        IsWin95 = 1;
        return;
    }
    m_platformId = r.platformId;
    m_majorVersion = r.majorVersion;
    m_minorVersion = r.minorVersion;
    const int major = r.majorVersion, minor = r.minorVersion;
    auto set = [this](int& flag, const char* name) {
        flag = 1;
        m_name = name;
    };

    if (r.platformId == VER_PLATFORM_WIN32_WINDOWS) {
        // The Windows 9x family carries the version again in the upper 16 bits of the build
        // number, so these are masked off.
        m_buildNumber = r.buildNumber & 0xFFFF;
        if (major < 4 || (major == 4 && minor == 0))
            set(IsWin95, "Windows 95");
        else if (minor <= 10)
            set(IsWin98, "Windows 98");
        else
            set(IsWinME, "Windows ME");
        return;
    }
    m_buildNumber = r.buildNumber;
    if (r.platformId == VER_PLATFORM_LINUX) {
        // On Linux no flag is set; the platform number and the name alone tell the system.
        if (!r.systemName.empty())
            m_name = r.systemName;
        return;
    }
    if (r.platformId != VER_PLATFORM_WIN32_NT)
        return;
    const bool workstation = r.productType == VER_NT_WORKSTATION;
    // The conditions from here on exclude one another, so at most one flag is set. A version that
    // fits none, such as 6.4, keeps "Unknown OS" with its numbers filled in.
    if (major == 3)
        set(IsWinNT3, "Windows NT 3");
    if (major == 4)
        set(IsWinNT4, "Windows NT 4");
    if (major == 5 && minor == 0)
        set(IsWin2000, "Windows 2000");
    if (major == 5 && minor != 0 && minor != 2)
        set(IsWinXP, "Windows XP");
    if (major == 5 && minor == 2)
        set(IsWinServer2003, "Windows Server,XP x64");
    if (major == 6 && minor == 0)
        workstation ? set(IsWinVista, "Windows Vista") : set(IsWinServer2008, "Windows Server 2008");
    if (major == 6 && minor == 1)
        workstation ? set(IsWin7, "Windows 7") : set(IsWinServer2008R2, "Windows Server 2008 R2");
    if (major == 6 && minor == 2)
        workstation ? set(IsWin8, "Windows 8") : set(IsWinServer2012, "Windows Server 2012");
    if (major == 6 && minor == 3)
        workstation ? set(IsWin81, "Windows 8.1") : set(IsWinServer2012R2, "Windows Server 2012 R2");
    if (major == 10 && minor == 0)
        workstation ? set(IsWin10, "Windows 10") : set(IsWinServer2016, "Windows Server 2016");
}

namespace {

bool InAdministratorsGroup() {
    std::vector<gid_t> groups(size_t(getgroups(0, nullptr)) + 1);
    int n = getgroups(int(groups.size()), groups.data());
    if (n < 0)
        return false;
    groups.resize(size_t(n));
    // The system need not list the effective group among the supplementary ones, so it is added by
    // hand.
    groups.push_back(getegid());
    for (const char* name : {"sudo", "wheel", "admin"}) {
        // A group name that this system does not have gives null and is passed over.
        if (const group* g = getgrnam(name)) {
            for (gid_t gid : groups)
                if (gid == g->gr_gid)
                    return true;
        }
    }
    return false;
}

} // namespace

bool IsUserAdministrator() { return geteuid() == 0; }

bool IsTokenLimited() { return geteuid() != 0 && InAdministratorsGroup(); }

// True for the superuser, and also for an ordinary user outside the administrators' groups, who
// has no fuller rights to take.
bool IsTokenNotLimited() { return !IsTokenLimited(); }

bool IsUserAdminWithLimitedToken() { return IsTokenLimited(); }
