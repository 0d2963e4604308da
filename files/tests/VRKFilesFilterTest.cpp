/*
 * Checks the filters that narrow a list of setup files and the manager that keeps them in XML. A
 * filter joins a property, a rule and a criteria text, and Matches turns the entry's property into
 * a comparable value before applying the rule. The manager loads filters by file, finds them by
 * name without regard to case, and remembers the path for a later save. Files are written to a
 * temporary folder, apart from the shipped defaults, which are read from the source tree.
 */
#include "files/VRKFilterManager.h"
#include "model/SetupFileData.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <functional>

namespace {

using P = CVRKFilesFilter;

// Starts from a default entry and lets the caller change it, so a table row names just the fields
// that matter to it.
CSetupFileData Entry(const std::function<void(CSetupFileData&)>& set) {
    CSetupFileData entry;
    set(entry);
    return entry;
}

// Midnight in the machine's own time zone, because the date property is compared by local day. A
// fixed UTC number would make the date rows depend on where the test runs.
uint64_t LocalMidnight(int year, int month, int day) {
    struct tm t = {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    // A negative value lets mktime work out whether daylight saving time applies on that day; 0
    // could shift the result by an hour.
    t.tm_isdst = -1;
    return static_cast<uint64_t>(mktime(&t));
}

} // namespace

// Each row sets up one filter and one entry and states whether the entry stays visible. An unknown
// property or rule hides the entry instead of letting it through.
TEST(VRKFilesFilter, MatchesTable) {
    struct Row {
        int property;
        int rule;
        std::string criteria;
        CSetupFileData entry;
        bool passes;
        const char* why;
    };
    // The version is packed as two 16-bit numbers per word: 0x00010009 is 1.9 and 0x0001000A is
    // 1.10. Greater and less compare number by number, so 1.9 is below 1.10 although as text it
    // would be above.
    const auto version = [](uint32_t ms, uint32_t ls) {
        return Entry([=](CSetupFileData& f) {
            f.UseTrueVer = 1;
            f.FileVerMS = ms;
            f.FileVerLS = ls;
        });
    };
    const Row rows[] = {
        {P::propFilename, P::ruleEqual, "", Entry([](auto& f) { f.FileName = "a.exe"; }), false, "default filter"},
        {P::propFilename, P::ruleEqual, "", Entry([](auto&) {}), true, "default filter, empty name"},
        {P::propInstallOrder, P::ruleGreater, "-5", Entry([](auto& f) { f.InstallOrder = 0; }), true, "signed order"},
        {P::propInstallOrder, P::ruleGreater, "abc", Entry([](auto& f) { f.InstallOrder = 1; }), true,
         "letters read as 0"},
        {P::propSize, P::ruleLess, "1000000", Entry([](auto& f) { f.Size = 5000000000ull; }), false, "64-bit size"},
        {P::propSize, P::ruleMatchPattern, "12*", Entry([](auto& f) { f.Size = 12345; }), true, "size pattern"},
        {P::propSize, P::ruleMatchPattern, "12*", Entry([](auto& f) { f.Size = 3125; }), false, "size pattern miss"},
        {P::propFileVersion, P::ruleGreater, "1.10", version(0x00010009, 0), false, "9 is less than 10"},
        {P::propFileVersion, P::ruleGreater, "1.10", version(0x0001000A, 1), true, "1.10.0.1"},
        {P::propFileVersion, P::ruleEqual, "1.2", version(0x00010002, 0), false, "equality is textual"},
        {P::propFileVersion, P::ruleIsEmpty, "", Entry([](auto&) {}), true, "no version information"},
        {P::propCompressFile, P::ruleEqual, "true", Entry([](auto& f) { f.Compress = 1; }), true, "boolean text"},
        {P::propCompressFile, P::ruleIsEmpty, "", Entry([](auto& f) { f.Compress = 0; }), false,
         "a boolean is never empty"},
        {P::propFilename, P::ruleMatchPattern, "*.DLL", Entry([](auto& f) { f.FileName = "setup.dll"; }), true,
         "pattern ignores case"},
        {P::propFilename, P::ruleNotMatchPattern, "*.DLL", Entry([](auto& f) { f.FileName = "setup.dll"; }), false,
         "negated pattern"},
        {P::propDate, P::ruleGreaterOrEqual, "2009-01-01",
         Entry([](auto& f) { f.TmModify = LocalMidnight(2009, 1, 1) + 3600; }), true, "same local day"},
        {P::propDate, P::ruleGreaterOrEqual, "2009-01-01",
         Entry([](auto& f) { f.TmModify = LocalMidnight(2008, 12, 31) + 3600; }), false, "day before"},
        {P::propShortcut, P::ruleMatchPattern, "*Desktop*",
         Entry([](auto& f) {
             f.SCDesc = "App";
             // The description is just "App", so "*Desktop*" can match only if this flag adds the
             // word to the shortcut's text.
             f.SCDesk = 1;
         }),
         true, "desktop shortcut"},
        {P::propShortcut, P::ruleEqual, "App (Start Menu, Quick Launch)",
         Entry([](auto& f) {
             f.SCDesc = "App";
             // The places in brackets come from the flags, Start Menu before Quick Launch, and the
             // criteria must repeat that order.
             f.SCStartRoot = 1;
             f.SCQLaunch = 1;
         }),
         true, "shortcut text"},
        {P::propInstallAttributes, P::ruleEqual, "r_h_",
         Entry([](auto& f) {
             f.UseOrigAttr = 0;
             // Bit 1 is read-only and bit 2 is hidden, which gives the letters r and h; the unset
             // attributes keep their places as underscores.
             f.Attr = 0x03;
         }),
         true, "attribute letters"},
        {P::propPackage, P::ruleEqual, "core,docs", Entry([](auto& f) { f.Packages = {"core", "docs"}; }), true,
         "package list"},
        {P::propBuildConfigurations, P::ruleEqual, "all", Entry([](auto&) {}), true, "configuration names"},
        {P::propOverwrite, P::ruleEqual, "Ask the user", Entry([](auto& f) { f.Overwrite = 4; }), true, "overwrite"},
        {P::propDescription, P::ruleLess, "b", Entry([](auto& f) { f.Desc = "A"; }), true, "text order ignores case"},
        {29, P::ruleIsEmpty, "", Entry([](auto&) {}), false, "unknown property hides everything"},
        {P::propFilename, 10, "", Entry([](auto&) {}), false, "unknown rule hides everything"},
    };
    for (const Row& row : rows) {
        // A new filter for every row, so nothing set by one row reaches the next.
        CVRKFilesFilter filter;
        filter.m_nProperty = row.property;
        filter.m_nRule = row.rule;
        filter.m_strCriteria = row.criteria;
        EXPECT_EQ(filter.Matches(row.entry), row.passes) << row.why;
    }
    // The status is not stored in the entry: the second argument of Matches says whether the file
    // is missing. The same default entry therefore passes with true and fails with false.
    CVRKFilesFilter status;
    status.m_nProperty = P::propStatus;
    status.m_strCriteria = "missing";
    EXPECT_TRUE(status.Matches(CSetupFileData(), true));
    EXPECT_FALSE(status.Matches(CSetupFileData(), false));
}

// Follows the filters from a hand-written file through a save, a reload, a removal and another
// save.
TEST(VRKFilterManager, LoadKeepsTheFirstOfTwoNamesAndSaveReplacesAReadOnlyFile) {
    CTempFolder temp;
    // Four children and two filters: the unknown element is skipped, "dlls" repeats "DLLs" apart
    // from case and is dropped, and the filter without a name is called "New Filter".
    const std::string defaults =
        temp.Write("_def_filters.xml",
                   "<VRKListFilters><Filter><Name>DLLs</Name><Property>10</Property><Rule>8</Rule>"
                   "<Criteria>*.dll</Criteria></Filter><Other/><Filter><Name>dlls</Name></Filter>"
                   "<Filter><Criteria>x</Criteria></Filter></VRKListFilters>");
    CVRKFilterManager manager;
    ASSERT_TRUE(manager.LoadFilters(defaults));
    ASSERT_EQ(manager.GetFilters().GetCount(), 2u);
    // The criteria shows which of the two survived, as the dropped one had none.
    EXPECT_EQ(manager.FindFilter("dlls")->m_strCriteria, "*.dll");
    EXPECT_EQ(manager.GetFilters()[1]->m_strName, "New Filter");

    const std::string user = temp / "_filters.xml";
    temp.Write("_filters.xml", "old");
    // The owner may now only read the old file, so saving has to deal with the permission before
    // it can replace the contents.
    std::filesystem::permissions(user, std::filesystem::perms::owner_read);
    ASSERT_TRUE(manager.SaveFilters(user));
    // A second manager sees just what reached the disk, not what the first one holds in memory.
    CVRKFilterManager again;
    ASSERT_TRUE(again.LoadFilters(user));
    ASSERT_EQ(again.GetFilters().GetCount(), 2u);
    EXPECT_EQ(again.GetFilters()[0]->m_nRule, P::ruleMatchPattern);

    again.RemoveFilter("DLLS");
    // Without an argument the filters go to the path remembered from the last load, which the
    // third manager then reads back.
    ASSERT_TRUE(again.SaveFilters());
    CVRKFilterManager third;
    ASSERT_TRUE(third.LoadFilters(user));
    EXPECT_EQ(third.GetFilters().GetCount(), 1u);
}

// A load replaces the filters and the remembered path only when the whole file is accepted.
TEST(VRKFilterManager, FailedLoadsChangeNothing) {
    CTempFolder temp;
    CVRKFilterManager manager;
    ASSERT_TRUE(manager.LoadFilters(temp.Write("ok.xml", "<VRKListFilters><Filter><Name>A</Name></Filter></VRKListFilters>")));
    // Three ways to fail: no file at all, well-formed XML with another root element, and the right
    // root cut off in the middle.
    for (const std::string& path : {temp / "missing.xml", temp.Write("foreign.xml", "<Filters/>"),
                                    temp.Write("broken.xml", "<VRKListFilters><Filter>")}) {
        EXPECT_FALSE(manager.LoadFilters(path)) << path;
        EXPECT_EQ(manager.GetFilters().GetCount(), 1u);
        // If a failed load changed this path, a later save without an argument would write over
        // the wrong file.
        EXPECT_EQ(manager.GetRememberedPath(), temp / "ok.xml");
    }
}

// Writes a filter to a buffer and reads it back into a new one, with all four fields set so that a
// swapped order would show.
TEST(VRKFilesFilter, ArchiveFormRoundTrips) {
    CVRKFilesFilter filter;
    filter.m_strName = "Big";
    filter.m_nProperty = P::propSize;
    filter.m_nRule = P::ruleGreater;
    filter.m_strCriteria = "1000";
    std::vector<uint8_t> buffer;
    CArchive out(buffer, CArchive::store);
    filter.Serialize(out);
    // 21 bytes: "Big" takes a length byte and three letters, "1000" a length byte and four digits,
    // and the other twelve are 4-byte values. The archive is still open here, so the bytes must
    // reach the buffer without a close.
    EXPECT_EQ(buffer.size(), 4u + 4 + 4 + 4 + 5);
    CVRKFilesFilter back;
    CArchive in(buffer, CArchive::load);
    back.Serialize(in);
    EXPECT_EQ(back.m_strName, "Big");
    EXPECT_EQ(back.m_nProperty, P::propSize);
    EXPECT_EQ(back.m_nRule, P::ruleGreater);
    EXPECT_EQ(back.m_strCriteria, "1000");
}

TEST(VRKFilterManager, ShippedDefaultFiltersLoad) {
    CVRKFilterManager manager;
    ASSERT_TRUE(manager.LoadFilters(std::string(VRK_SOURCE_DIR) + "/data/Data/_def_filters.xml"));
    // A lower bound and not an exact count, so filters can be added to the shipped file without
    // touching this test.
    EXPECT_GE(manager.GetFilters().GetCount(), 5u);
    CSetupFileData dll;
    dll.FileName = "Setup.DLL";
    // Relies on the shipped file having a filter of this name; renaming it there breaks this line.
    // The capital extension must match as well.
    EXPECT_TRUE(manager.FindFilter("libraries")->Matches(dll));
}
