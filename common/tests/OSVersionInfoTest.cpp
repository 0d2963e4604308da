/*
 * Checks how CQNOSVersionInfo turns a version report into a name, a set of flags and version
 * numbers. Most tests pass in a made-up COSVersionReport, so Windows versions can be checked on a
 * Linux machine; one test uses the default constructor, which reads the running system. The last
 * test checks that the functions on user rights agree with each other and with the effective user
 * id.
 */
#include "common/OSVersionInfo.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Marks the report as valid and makes it a workstation unless told otherwise. The product type is
// what separates pairs such as 6.1, which is Windows 7 for type 1 and Windows Server 2008 R2 for
// type 3.
COSVersionReport Report(int platform, int major, int minor, int productType = VER_NT_WORKSTATION,
                        int build = 0) {
    COSVersionReport r;
    r.valid = true;
    r.platformId = platform;
    r.majorVersion = major;
    r.minorVersion = minor;
    r.productType = productType;
    r.buildNumber = build;
    return r;
}

// Counts the flags that are set, so that a row can say "this one and no other".
int FlagsSet(const CQNOSVersionInfo& v) {
    // The sum works because a set flag is 1. A new version flag has to be added to this list, or a
    // row that sets it as well would still count one.
    const int flags[] = {v.IsWin95, v.IsWin98, v.IsWinME, v.IsWinNT3, v.IsWinNT4, v.IsWin2000,
                         v.IsWinXP, v.IsWinServer2003, v.IsWinVista, v.IsWinServer2008, v.IsWin7,
                         v.IsWinServer2008R2, v.IsWin8, v.IsWinServer2012, v.IsWin81,
                         v.IsWinServer2012R2, v.IsWin10, v.IsWinServer2016};
    int n = 0;
    for (int f : flags)
        n += f;
    return n;
}

TEST(OSVersionInfo, NamesAndFlagsOfEachVersion) {
    const struct {
        COSVersionReport report;
        const char* name;
        // A pointer to member lets each row name the one flag it expects, which the loop reads
        // from the object built from that row.
        int CQNOSVersionInfo::*flag;
    } rows[] = {
        {Report(1, 4, 0), "Windows 95", &CQNOSVersionInfo::IsWin95},
        {Report(1, 3, 95), "Windows 95", &CQNOSVersionInfo::IsWin95},
        {Report(1, 4, 10), "Windows 98", &CQNOSVersionInfo::IsWin98},
        {Report(1, 4, 90), "Windows ME", &CQNOSVersionInfo::IsWinME},
        {Report(2, 3, 51), "Windows NT 3", &CQNOSVersionInfo::IsWinNT3},
        {Report(2, 4, 0), "Windows NT 4", &CQNOSVersionInfo::IsWinNT4},
        {Report(2, 5, 0), "Windows 2000", &CQNOSVersionInfo::IsWin2000},
        {Report(2, 5, 1), "Windows XP", &CQNOSVersionInfo::IsWinXP},
        {Report(2, 5, 2), "Windows Server,XP x64", &CQNOSVersionInfo::IsWinServer2003},
        {Report(2, 6, 0), "Windows Vista", &CQNOSVersionInfo::IsWinVista},
        {Report(2, 6, 0, 3), "Windows Server 2008", &CQNOSVersionInfo::IsWinServer2008},
        {Report(2, 6, 1), "Windows 7", &CQNOSVersionInfo::IsWin7},
        {Report(2, 6, 1, 3), "Windows Server 2008 R2", &CQNOSVersionInfo::IsWinServer2008R2},
        {Report(2, 6, 2), "Windows 8", &CQNOSVersionInfo::IsWin8},
        {Report(2, 6, 2, 2), "Windows Server 2012", &CQNOSVersionInfo::IsWinServer2012},
        {Report(2, 6, 3), "Windows 8.1", &CQNOSVersionInfo::IsWin81},
        {Report(2, 6, 3, 3), "Windows Server 2012 R2", &CQNOSVersionInfo::IsWinServer2012R2},
        {Report(2, 10, 0), "Windows 10", &CQNOSVersionInfo::IsWin10},
        {Report(2, 10, 0, 3), "Windows Server 2016", &CQNOSVersionInfo::IsWinServer2016},
    };
    for (const auto& r : rows) {
        CQNOSVersionInfo v(r.report);
        EXPECT_EQ(v.m_name, r.name) << r.report.majorVersion << "." << r.report.minorVersion;
        EXPECT_EQ(v.*r.flag, 1) << r.name;
        EXPECT_EQ(FlagsSet(v), 1) << r.name;
    }
}

TEST(OSVersionInfo, UnknownVersionsKeepTheirNumbers) {
    // Version 6.4 lies between 8.1 (6.3) and 10.0 and matches no known version.
    CQNOSVersionInfo v(Report(2, 6, 4, 1, 9600));
    EXPECT_EQ(v.m_name, "Unknown OS");
    EXPECT_EQ(FlagsSet(v), 0);
    EXPECT_EQ(v.m_majorVersion, 6);
    EXPECT_EQ(v.m_minorVersion, 4);
    EXPECT_EQ(v.m_buildNumber, 9600);

    // The high word 0x040A repeats version 4.10 as the bytes 4 and 10; only the low word, 2222, is
    // the build number.
    CQNOSVersionInfo nine(Report(1, 4, 10, 1, 0x040A0000 | 2222));
    EXPECT_EQ(nine.m_buildNumber, 2222) << "the 9x family keeps the low word of the build";

    // A report left at its defaults falls back to the 9x platform with the Windows 95 flag set,
    // yet the name stays unknown. Code that reads only the flags sees Windows 95 here.
    CQNOSVersionInfo failed{COSVersionReport{}};
    EXPECT_EQ(failed.IsWin95, 1);
    EXPECT_EQ(failed.m_name, "Unknown OS");
    EXPECT_EQ(failed.m_platformId, VER_PLATFORM_WIN32_WINDOWS);
}

TEST(OSVersionInfo, ThisMachineReportsItsOwnSystem) {
    CQNOSVersionInfo v;
    EXPECT_EQ(v.m_platformId, VER_PLATFORM_LINUX);
    // rfind with position 0 can only match at the very start, so this is a prefix test.
    EXPECT_EQ(v.m_name.rfind("Linux ", 0), 0u) << v.m_name;
    EXPECT_GT(v.m_majorVersion, 0);
    EXPECT_EQ(FlagsSet(v), 0);
}

TEST(UserRights, FullRightsAndLimitedRightsExcludeEachOther) {
    // Effective user id 0 is root, which counts as the administrator here.
    EXPECT_EQ(IsUserAdministrator(), geteuid() == 0);
    EXPECT_NE(IsTokenLimited(), IsTokenNotLimited());
    if (IsUserAdministrator()) {
        EXPECT_FALSE(IsUserAdminWithLimitedToken());
    }
}

} // namespace
