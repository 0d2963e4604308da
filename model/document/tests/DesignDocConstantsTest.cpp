/*
 * Checks the values a project document derives from its clock, its path name and its build
 * configuration, and the path conversions that rest on them. The tests set these inputs first and
 * then call SetBuiltInConstants, which fills a list of named constants; expanding a path replaces
 * such names with folders, and contracting one does the reverse. Other tests cover the default
 * destination of a file and the details read from disk for file entries and folder references. A
 * fixed clock and explicit path names keep the expected values independent of the day and the
 * machine.
 */
#include "builder/config/BuildConfig.h"
#include "model/document/DesignTimePath.h"
#include "model/document/tests/DocumentFixture.h"

#include <ctime>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

class DesignDocConstantsTest : public DocumentTest {
protected:
    // A local time, whatever the zone of the machine.
    static std::time_t LocalTime(int year, int month, int day, int hour, int minute, int second) {
        // The C library counts years from 1900 and months from 0, so March 2024 is stored as year
        // 124 and month 2.
        std::tm t{};
        t.tm_year = year - 1900;
        t.tm_mon = month - 1;
        t.tm_mday = day;
        t.tm_hour = hour;
        t.tm_min = minute;
        t.tm_sec = second;
        // A negative value lets mktime work out whether daylight saving time applies; a fixed 0 or
        // 1 could shift the hour in some zones.
        t.tm_isdst = -1;
        return std::mktime(&t);
    }
};

TEST_F(DesignDocConstantsTest, DateAndTimeConstantsComeFromOneClockReading) {
    CDesignDoc& doc = Doc();
    doc.SetClock([] { return LocalTime(2024, 3, 5, 9, 7, 4); });
    // Constants of a configuration would join the list and upset the exact count at the end.
    doc.m_BuildConfigMgr.DeleteAll();
    doc.SetBuiltInConstants();
    // The single-digit month, day and hour show which constants are padded: the names ending in 2
    // give "03" and "09", the plain ones "3" and "9", while minute and second are padded without
    // such a name. March 5 also tells the month-first #DATE# from the day-first #EUROPEANDATE#.
    // The Julian day is 2451545 for January 1, 2000, plus 8766 days for 24 years and 64 days more,
    // which makes 2460375.
    const std::pair<const char*, const char*> expected[] = {
        {"#DATE#", "03/05/24"},        {"#CURRENTMONTH#", "3"},  {"#CURRENTMONTH2#", "03"},
        {"#CURRENTDAY#", "5"},         {"#CURRENTYEAR#", "2024"}, {"#CURRENTHOUR#", "9"},
        {"#CURRENTHOUR2#", "09"},      {"#CURRENTMINUTE#", "07"}, {"#CURRENTSECOND#", "04"},
        {"#ISODATE#", "2024-03-05"},   {"#EUROPEANDATE#", "05/03/24"},
        {"#JULIANDATE#", "2460375"},   {"#PROJECTFILEDIR#", "C:\\"},
    };
    for (const auto& [name, value] : expected)
        EXPECT_EQ(doc.m_BuiltInConstants.GetVariableValue(name), value) << name;
    // Without a configuration the list holds exactly the eighteen built-in constants.
    EXPECT_EQ(doc.m_BuiltInConstants.GetVariables().GetCount(), 18u);
}

TEST_F(DesignDocConstantsTest, ConfigurationConstantsComeFirstAndBuiltInOnesWin) {
    CDesignDoc& doc = Doc();
    doc.SetClock([] { return LocalTime(2024, 3, 5, 9, 7, 4); });
    doc.SetPathName("/home/me/projects/demo.vrk");
    CBuildConfig config;
    // The value of an #ASC_ constant is a character code, so 9 becomes a tab; "x" is no number and
    // gives an empty text.
    config.Vars.AddTail(new CBCVar("#ASC_TAB#", "9"));
    config.Vars.AddTail(new CBCVar("#CURRENTYEAR#", "1999"));
    config.Vars.AddTail(new CBCVar("#ASC_BAD#", "x"));
    CBuiltInConstExpander list;
    // With a list passed in, the constants are read from that list and not from the document's
    // own.
    doc.SetBuiltInConstants(&config, &list);
    EXPECT_EQ(list.GetVariables()[0]->m_strName, "#ASC_TAB#");
    EXPECT_EQ(list.GetVariableValue("#ASC_TAB#"), "\t");
    EXPECT_EQ(list.GetVariableValue("#ASC_BAD#"), "");
    EXPECT_EQ(list.GetVariableValue("#CURRENTYEAR#"), "2024");
    EXPECT_EQ(list.GetVariableValue("#PROJECTFILEDIR#"), "/home/me/projects");
    // The 18 built-in constants plus #ASC_TAB# and #ASC_BAD# make 20: #CURRENTYEAR# is overridden
    // in place of being listed twice, and the constant with the bad code still counts.
    EXPECT_EQ(list.GetVariables().GetCount(), 20u);
}

// The project's folder: a name without a folder lies in the current folder, never in "C:\";
// only a project that has no name yet gets "C:\".
TEST_F(DesignDocConstantsTest, TheProjectFolderOfANameWithoutAFolderIsTheCurrentFolder) {
    // Read at run time, because the folder the tests are started from is not fixed.
    const std::string current = std::filesystem::current_path().string();
    const struct {
        const char* pathName;
        std::string folder;
        const char* why;
    } rows[] = {
        {"", "C:\\", "a project never saved has no folder"},
        {"demo.vrk", current, "a bare name names a file of the current folder"},
        {"/home/me/projects/demo.vrk", "/home/me/projects", "a full name keeps its folder"},
        {"C:\\Projects\\demo.vrk", "C:\\Projects", "a Windows name keeps its folder as written"},
    };
    for (const auto& row : rows) {
        // The name has to be set before the constants are built, since the folder constant is
        // derived from it.
        Doc().SetPathName(row.pathName);
        Doc().SetBuiltInConstants();
        EXPECT_EQ(Doc().m_BuiltInConstants.GetVariableValue("#PROJECTFILEDIR#"), row.folder) << row.why;
    }
}

TEST_F(DesignDocConstantsTest, DefaultDestinationKeepsTheSubfolder) {
    struct Case {
        const char* path;
        const char* folder;
        const char* variable;
        const char* result;
    };
    // The part of the path below the folder is appended to the variable with backslashes, so
    // "/work/app/bin/x64" gives "\bin\x64" even though the folder differs in case and both it and
    // the variable end in a separator. "/work/application" only begins like "/work/app" and is not
    // below it, so the bare variable comes back.
    const Case cases[] = {
        {"/work/app/bin/", "/work/app", "%AppFolder%", "%AppFolder%\\bin"},
        {"/work/app/bin/x64", "/work/APP/", "%AppFolder%\\", "%AppFolder%\\bin\\x64"},
        {"/work/app/", "/work/app", "%AppFolder%", "%AppFolder%"},
        {"/work/application", "/work/app", "%AppFolder%", "%AppFolder%"},
        {"C:\\Work\\App\\bin", "C:\\Work\\App", "%AppFolder%", "%AppFolder%\\bin"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CDesignDoc::GetDefaultDestination(c.path, c.folder, c.variable), c.result) << c.path;
}

TEST_F(DesignDocConstantsTest, FileVitalsAreReadAgainFromDisk) {
    CDesignDoc& doc = Doc();
    doc.m_Preferences.VersionFileExtensions = "exe,dll";
    CSetupFileData entry;
    entry.FullName = m_t.Write("data/file.txt", "0123456789");
    entry.Ext = "txt";
    // Stale version data on a file whose extension is not in the list: the update has to clear
    // both fields, not just leave them unread.
    entry.UseTrueVer = 1;
    entry.FileVerMS = 7;
    EXPECT_TRUE(doc.UpdateFileVitals(entry));
    EXPECT_EQ(entry.Size, 10u);
    EXPECT_NE(entry.TmModify, 0u);
    EXPECT_EQ(entry.UseTrueVer, 0);
    EXPECT_EQ(entry.FileVerMS, 0u);

    // A folder reference is checked by its source folder; a missing one leaves the entry alone.
    CSetupFileData reference;
    reference.FldRef = 1;
    reference.Source = m_t / "no-such-folder";
    // A marker value that shows whether the failed update touched the entry.
    reference.Size = 42;
    EXPECT_FALSE(doc.UpdateFileVitals(reference));
    EXPECT_EQ(reference.Size, 42u);
    reference.Source = m_t / "data";
    EXPECT_TRUE(doc.UpdateFileVitals(reference));
}

} // namespace

// A path of the project opens on this machine: constants of the configuration and of the
// project, then session variables, with "/" for every separator.
TEST_F(DesignDocConstantsTest, ADesignTimePathIsExpandedWithTheConstantsAndTheVariables) {
    CDesignDoc& doc = Doc();
    doc.SetPathName("/home/me/projects/demo.vrk");
    // Leaves the configuration added below as the only one that can supply #SOURCES# and #NESTED#.
    doc.m_BuildConfigMgr.DeleteAll();
    auto* config = new CBuildConfig;
    config->Name = "Default";
    config->Vars.AddTail(new CBCVar("#SOURCES#", "/data/src"));
    // Needs a second round of expansion: "#NESTED#\c.txt" turns into
    // "#PROJECTFILEDIR#\nested\c.txt" and then into "/home/me/projects/nested/c.txt".
    config->Vars.AddTail(new CBCVar("#NESTED#", "#PROJECTFILEDIR#\\nested"));
    doc.m_BuildConfigMgr.GetConfigs().AddTail(config);
    doc.m_SessionVarMgr.SetVariable("%Docs%", "/home/me/Documents", 0);
    doc.SetBuiltInConstants();
    const struct {
        const char* path;
        const char* expected;
        const char* why;
    } rows[] = {
        {"#PROJECTFILEDIR#\\files\\a.txt", "/home/me/projects/files/a.txt", "the project's own folder"},
        {"#SOURCES#\\b.txt", "/data/src/b.txt", "a constant of the configuration"},
        {"#NESTED#\\c.txt", "/home/me/projects/nested/c.txt", "a constant that names another"},
        {"%Docs%\\d.txt", "/home/me/Documents/d.txt", "a session variable"},
        {"/plain/e.txt", "/plain/e.txt", "a path of this machine stays"},
        {"#UNKNOWN#\\f.txt", "#UNKNOWN#/f.txt", "a name that is no constant stays"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(doc.ExpandDesignTimePath(row.path), row.expected) << row.why;

    // Many entries at once come to the same paths: files by their full names, folder
    // references by their folders, and the version read for the listed extensions only.
    doc.m_Preferences.VersionFileExtensions = "exe, .DLL";
    // The first vector keeps the entries alive until the test ends, and the second holds the plain
    // pointers that the batch call takes.
    std::vector<std::unique_ptr<CSetupFileData>> owned;
    std::vector<CSetupFileData*> entries;
    for (const auto& row : rows)
        for (const char* ext : {"exe", "dll", "txt"}) {
            auto file = std::make_unique<CSetupFileData>();
            file->FullName = row.path;
            file->Ext = ext;
            auto reference = std::make_unique<CSetupFileData>();
            reference->FldRef = 1;
            reference->Source = row.path;
            reference->Ext = ext;
            // Both are released to plain pointers because a unique_ptr cannot be moved out of a
            // braced list. The file goes in before its reference, so each row adds six entries:
            // exe file, exe reference, dll file, dll reference, txt file, txt reference.
            for (auto* entry : {file.release(), reference.release()}) {
                owned.emplace_back(entry);
                entries.push_back(entry);
            }
        }
    const std::vector<CFileVitalsSource> sources = doc.FileVitalsSources(entries, 3);
    ASSERT_EQ(sources.size(), entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        // The call for one entry serves as the yardstick, which also proves that the batch keeps
        // the order of its input.
        const CFileVitalsSource one = doc.FileVitalsSource(*entries[i]);
        EXPECT_EQ(sources[i].path, one.path) << i;
        EXPECT_EQ(sources[i].version, one.version) << i;
    }
    // Fixed expectations for the first row, so that the two calls cannot pass by agreeing on a
    // wrong result. Index 0 is the exe file, 1 its folder reference and 4 the txt file.
    EXPECT_EQ(sources[0].path, rows[0].expected);
    EXPECT_TRUE(sources[0].version);
    EXPECT_FALSE(sources[1].version) << "a folder reference";
    EXPECT_FALSE(sources[4].version) << "an extension not listed";
}

// A path of this machine goes into the project through the project's or the program's folder
// constant, and comes back out as the same path.
TEST_F(DesignDocConstantsTest, APathInTheProjectsOrTheProgramsFolderIsStoredThroughItsConstant) {
    CDesignDoc& doc = Doc();
    // The trailing slash must not be doubled or lost: "/opt/vrk/Data/e.txt" is stored as
    // "#VRKDIR#/Data/e.txt".
    doc.m_strProgramFolder = "/opt/vrk/";
    // A match must end at a separator, which is why "/home/me/px" is not taken for "/home/me/p".
    // For the project in "/opt/vrk/Samples" both folders contain "d.txt", and the longer one, the
    // project's, is used.
    const struct {
        const char* project;
        const char* path;
        const char* stored;
        const char* why;
    } rows[] = {
        {"/home/me/p/demo.vrk", "/home/me/p/files/a.txt", "#PROJECTFILEDIR#/files/a.txt", "below the project"},
        {"/home/me/p/demo.vrk", "/home/me/p", "#PROJECTFILEDIR#", "the project's folder itself"},
        {"/home/me/p/demo.vrk", "/HOME/me/P/b.txt", "#PROJECTFILEDIR#/b.txt", "names compare without case"},
        {"/home/me/p/demo.vrk", "/home/me/px/c.txt", "/home/me/px/c.txt", "a folder that only begins alike"},
        {"/home/me/p/demo.vrk", "/opt/vrk/Languages/French.xml", "#VRKDIR#/Languages/French.xml", "the program's"},
        {"/opt/vrk/Samples/s.vrk", "/opt/vrk/Samples/d.txt", "#PROJECTFILEDIR#/d.txt", "the nearer folder wins"},
        {"/opt/vrk/Samples/s.vrk", "/opt/vrk/Data/e.txt", "#VRKDIR#/Data/e.txt", "outside the project"},
        {"", "/home/me/p/f.txt", "/home/me/p/f.txt", "an unsaved project has no folder"},
        {"/demo.vrk", "/g.txt", "/g.txt", "the root stands for no folder"},
        {"/home/me/p/demo.vrk", "/elsewhere/h.txt", "/elsewhere/h.txt", "any other path"},
    };
    for (const auto& row : rows) {
        doc.SetPathName(row.project);
        doc.SetBuiltInConstants();
        const std::string stored = ContractDesignTimePath(doc, row.path);
        EXPECT_EQ(stored, row.stored) << row.why;
        // The row in capitals cannot make the round trip: its stored form expands with the project
        // folder's own spelling, to "/home/me/p/b.txt".
        if (std::string(row.path).rfind("/HOME", 0) != 0) {
            EXPECT_EQ(doc.ExpandDesignTimePath(stored), row.path) << row.why << ": back again";
        }
    }
}
