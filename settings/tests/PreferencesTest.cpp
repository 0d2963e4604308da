/*
 * Drives CPreferences through real files: a test writes Preferences.xml itself or lets Load create
 * it, then checks the fields, the text on disk, the profile entry and the recorded prompt
 * messages. The PreferencesTest fixture supplies the folders, the password store and the prompt,
 * while the plain TEST cases at the top do without them. Several tests close a CPreferences in an
 * inner block, because its destructor saves, and then read the result through a second object or a
 * CQNXMLDocument. Load has to come before Save, since an object that was never loaded has no path
 * to write to.
 */
#include "settings/Preferences.h"

#include "builder/config/CertificatePassword.h"
#include "common/DirectoryManager.h"
#include "common/QNXMLDocument.h"
#include "common/SpellCheckerLib.h"
#include "platform/AppProfile.h"
#include "platform/PrivateProfile.h"
#include "testsupport/CodeSigningFields.h"
#include "testsupport/FileContents.h"
#include "testsupport/InstalledService.h"
#include "testsupport/RecordDocument.h"
#include "testsupport/TestRoots.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Every member as text, so that two records compare field by field.
std::vector<std::string> Snapshot(const CPreferences& p) {
    // The list is kept by hand: a new field of CPreferences takes part in the save and load test
    // only once it has a line here. The name in front of each value makes a failed comparison show
    // which field differs.
    std::vector<std::string> v;
    // A generic lambda, so that numbers and strings go through the same stream output.
    auto add = [&](const std::string& name, const auto& value) {
        std::ostringstream s;
        s << name << '=' << value;
        v.push_back(s.str());
    };
    auto addList = [&](const std::string& name, const std::vector<std::string>& list) {
        std::string joined;
        // The bar follows each item instead of standing between them, so {"a", "b"} gives "a|b|"
        // and a list with one empty item ("|") differs from an empty list ("").
        for (const auto& item : list)
            joined += item + '|';
        add(name, joined);
    };
    add("CreateSCExtensions", p.CreateSCExtensions);
    add("RegisterTTF", p.RegisterTTF);
    add("ScanDLL", p.ScanDLL);
    add("DropFolderMode", p.DropFolderMode);
    add("FileDestinationOption", p.FileDestinationOption);
    add("VersionFileExtensions", p.VersionFileExtensions);
    add("SaveFileTimeStatInfo", p.SaveFileTimeStatInfo);
    add("SaveFileVersionInfo", p.SaveFileVersionInfo);
    addList("IgnoreDLLs", p.IgnoreDLLs);
    add("TempFilesFolder", p.TempFilesFolder);
    add("OutputFolder", p.OutputFolder);
    add("ProjectsFolder", p.ProjectsFolder);
    add("PreferencesXMLLocation", p.PreferencesXMLLocation);
    add("AdditionalThemesFolder", p.AdditionalThemesFolder);
    add("BuildConfirm", p.BuildConfirm);
    add("OpenFolderAfterBuild", p.OpenFolderAfterBuild);
    add("BuildWithWizard", p.BuildWithWizard);
    // The cast makes the stream print a number; a byte-sized value would come out as a character.
    add("ReportStatusDuringBuild", int(p.ReportStatusDuringBuild));
    add("ExcludeFonts", p.ExcludeFonts);
    add("SupressResourceStampError", p.SupressResourceStampError);
    // The nested record is spread out field by field too, so a mismatch names the signing field
    // instead of just reporting that the records differ.
    const CCodeSigningSettings& c = p.CodeSigning;
    add("CodeSignSetups", c.CodeSignSetups);
    add("CodeSigningTool", c.CodeSigningTool);
    add("CodeSignLocation", c.CodeSignLocation);
    add("CodeSignWithSHA256", c.CodeSignWithSHA256);
    add("CodeSignCertificateFileSHA256", c.CodeSignCertificateFileSHA256);
    add("CodeSignCertificatePasswordSHA256", c.CodeSignCertificatePasswordSHA256);
    add("CodeSignTimeStampURLSHA256", c.CodeSignTimeStampURLSHA256);
    add("CodeSignArgumentsSHA256", c.CodeSignArgumentsSHA256);
    add("CodeSignWithSHA1", c.CodeSignWithSHA1);
    add("CodeSignTimeStampURLSHA1", c.CodeSignTimeStampURLSHA1);
    add("CodeSignArgumentsSHA1", c.CodeSignArgumentsSHA1);
    add("CodeSignSHA1CertificateToUse", c.CodeSignSHA1CertificateToUse);
    add("CodeSignCertificateFileSHA1", c.CodeSignCertificateFileSHA1);
    add("CodeSignCertificatePasswordSHA1", c.CodeSignCertificatePasswordSHA1);
    add("CodeSignDescription", c.CodeSignDescription);
    add("CodeSignDescriptionURL", c.CodeSignDescriptionURL);
    add("AutoSaveInterval", p.AutoSaveInterval);
    add("AutoSavePurgeLevel", p.AutoSavePurgeLevel);
    add("AutoSaveEnabled", p.AutoSaveEnabled);
    add("UndoRedoLevels", p.UndoRedoLevels);
    add("ShowProjWizard", p.ShowProjWizard);
    add("StartupOption", p.StartupOption);
    add("DefaultLang", p.DefaultLang);
    addList("Languages", p.Languages);
    add("Frequency", p.Frequency);
    add("HideInterface", p.HideInterface);
    add("UpdateEnabled", p.UpdateEnabled);
    add("JulianLastUpdateDate", p.JulianLastUpdateDate);
    add("MissingFile", p.MissingFile);
    add("GUIPaintTheme", p.GUIPaintTheme);
    add("DockingPaneTheme", p.DockingPaneTheme);
    add("TaskPanelTheme", p.TaskPanelTheme);
    add("TaskPanelAnimation", p.TaskPanelAnimation);
    add("DoubleClickEditsAction", p.DoubleClickEditsAction);
    add("AutoSyntaxCheck", p.AutoSyntaxCheck);
    add("ConfirmScriptCancel", p.ConfirmScriptCancel);
    addList("Dictionaries", p.Dictionaries);
    addList("CustDictionaries", p.CustDictionaries);
    add("LastCustDict", p.LastCustDict);
    add("AlwaysSuggestCorrections", p.AlwaysSuggestCorrections);
    add("SuggestFromMainDictionariesOnly", p.SuggestFromMainDictionariesOnly);
    add("IgnoreWordsInUppercase", p.IgnoreWordsInUppercase);
    add("IgnoreWordsWithNumbers", p.IgnoreWordsWithNumbers);
    add("IgnoreInternetAddresses", p.IgnoreInternetAddresses);
    add("CapitalizeSentences", p.CapitalizeSentences);
    add("NoUPX", p.NoUPX);
    return v;
}

// Every test runs with its own per-user folders and a prompt that records the messages.
class PreferencesTest : public ::testing::Test {
protected:
    // The store folder is static state that outlives a test, so each test points it into its own
    // root and TearDown clears it again.
    void SetUp() override { CCertificatePassword::SetStoreFolder(m_temp / "passwords"); }
    void TearDown() override { CCertificatePassword::SetStoreFolder(""); }

    std::string UserFolder() const { return GetProgramFolder(5); }
    // This is where Load looks when the profile names no other folder; the test with a folder from
    // the profile checks that nothing appears here then.
    std::string PrefsFile() const { return UserFolder() + "/Preferences.xml"; }
    std::string Profile() const { return GetAppProfileFile(); }
    // Binary mode keeps line ends and broken text byte for byte. The temporary stream closes at
    // the end of the statement, so the file is complete before a following Load, and opening it
    // replaces what an earlier row left.
    void WritePrefs(const std::string& text) const { std::ofstream(PrefsFile(), std::ios::binary) << text; }

    // Built before SetUp and destroyed after TearDown. A CPreferences local to a test body goes
    // before them, so the save in its destructor still finds the folders and the prompt.
    CTestRoots m_temp;
    CTestPrompt m_prompt;
};

} // namespace

TEST(PreferencesDates, JulianDayNumbers) {
    struct Row {
        int month, day, year, expected;
    };
    // The rows sit on both sides of year ends and leap days. 2000 is a leap year, so 1 January
    // (2451545) plus 59 days is 29 February (2451604) and 1 March follows as 2451605. 1900 is not,
    // so 28 February (2415079) and 1 March (2415080) are neighbours.
    const Row rows[] = {
        {1, 1, 2000, 2451545}, {3, 1, 2000, 2451605}, {2, 29, 2000, 2451604},
        {12, 31, 1999, 2451544}, {3, 1, 1900, 2415080}, {2, 28, 1900, 2415079},
    };
    for (const Row& r : rows)
        EXPECT_EQ(DateToJulianDay(r.month, r.day, r.year), r.expected)
            << r.year << '-' << r.month << '-' << r.day;
    // Today's number changes daily, so only a lower bound can be checked; a clock that is set far
    // back makes this fail.
    EXPECT_GT(GetTodayJulianDay(), 2461000) << "a date after 2025";
}

TEST(PreferencesLists, ExcludedFontsAndIgnoredLibraries) {
    CPreferences p;
    EXPECT_EQ(p.GetPreferencesFilePath(), "") << "never loaded: no folder, no file";
    // Save reports failure here rather than choosing a folder by itself.
    EXPECT_FALSE(p.Save());
    // The text is split at commas and trimmed, and exact repeats drop out: the padded "Arial"
    // equals the first one, while "arial" stays because the comparison respects case. The item
    // already in the vector shows that the result replaces the old content instead of being
    // appended.
    p.ExcludeFonts = "Arial, Courier New,  Arial  ,arial";
    std::vector<std::string> fonts = {"left over"};
    p.GetExcludedFonts(fonts);
    EXPECT_EQ(fonts, (std::vector<std::string>{"Arial", "Courier New", "arial"}));

    // Splitting gives a.dll, b.dll, a second a.dll and two blank pieces; the repeat and the blanks
    // drop out. Joining the remaining two puts a semicolon between them and none at the end.
    p.SetIgnoredDLLsText("a.dll; b.dll ;a.dll;;  ");
    EXPECT_EQ(p.IgnoreDLLs, (std::vector<std::string>{"a.dll", "b.dll"}));
    EXPECT_EQ(p.GetIgnoredDLLsText(), "a.dll;b.dll");
    p.SetIgnoredDLLsText("");
    EXPECT_TRUE(p.IgnoreDLLs.empty());
}

TEST_F(PreferencesTest, FirstStartCreatesTheFileWithEveryDefault) {
    // The fallback "none" comes back only if the entry is missing, which is what makes this a
    // first start. An entry that exists but is empty has its own test below.
    ASSERT_EQ(vrk::GetPrivateProfileString("Preferences", "FolderLocation", "none", Profile()), "none");
    {
        CPreferences p;
        ASSERT_TRUE(p.Load());
        EXPECT_EQ(p.PreferencesXMLLocation, UserFolder());
        EXPECT_EQ(vrk::GetPrivateProfileString("Preferences", "FolderLocation", "", Profile()),
                  UserFolder());
        // No Save has been called yet, so Load itself must have written the file and the profile
        // entry.
        ASSERT_TRUE(fs::exists(PrefsFile()));
        EXPECT_TRUE(m_prompt.Messages().empty());
        EXPECT_FALSE(fs::exists(p.ProjectsFolder)) << "the first load reads no file";
        EXPECT_FALSE(fs::exists(p.OutputFolder));

        EXPECT_EQ(p.CreateSCExtensions, "exe;hlp;chm;bat;com");
        EXPECT_EQ(p.IgnoreDLLs,
                  (std::vector<std::string>{"msvcp80d.dll", "msvcm80d.dll", "msvcr80d.dll"}));
        EXPECT_EQ(p.DropFolderMode, 2);
        EXPECT_EQ(p.TempFilesFolder, "") << "the system's temporary folder at the time of each build";
        EXPECT_EQ(p.OutputFolder, GetProgramFolder(18));
        EXPECT_EQ(p.ProjectsFolder, GetProgramFolder(11));
        EXPECT_EQ(p.ExcludeFonts, "Arial, Courier New, Times New Roman");
        EXPECT_EQ(p.CodeSigning, CCodeSigningSettings());
        EXPECT_EQ(p.AutoSaveInterval, 15);
        EXPECT_EQ(p.Languages, std::vector<std::string>{"English"});
        // A new file counts from today, not from day 0, so the update interval starts at the first
        // start.
        EXPECT_EQ(p.JulianLastUpdateDate, uint32_t(GetTodayJulianDay()));
        EXPECT_EQ(p.MissingFile, 255u);
        EXPECT_TRUE(p.Dictionaries.empty());
    }
    CQNXMLDocument doc;
    ASSERT_TRUE(doc.LoadFile(PrefsFile()));
    EXPECT_EQ(doc.GetDoc().find("<?xml"), std::string::npos) << "no declaration";
    ASSERT_TRUE(doc.FindElement("Preferences"));
    // The comparison covers the order of the groups as well as their names, so a new group has to
    // be added here at the place where Save writes it.
    EXPECT_EQ(ChildNames(doc),
              (std::vector<std::string>{"AddingFiles", "Folders", "Build", "CodeSigning",
                                        "Documents", "StartupOptions", "Languages", "Updates",
                                        "GUI", "SpellChecker", "NoUPX"}));
    // ChildNames has walked through the children, so the position goes back to the start before
    // one of them is looked up by name.
    doc.ResetChildPosition();
    ASSERT_TRUE(doc.FindChildElement("AddingFiles"));
    ASSERT_TRUE(doc.EnterElement());
    EXPECT_EQ(ChildNames(doc),
              (std::vector<std::string>{"CreateSCExtensions", "RegisterTTF", "ScanDLL",
                                        "DropFolderMode", "FileDestinationOption",
                                        "VersionFileExtensions", "SaveFileTimeStatInfo",
                                        "SaveFileVersionInfo", "IgnoreDLLs"}));
    EXPECT_NE(doc.GetDoc().find("<IgnoreDLLs>msvcp80d.dll;msvcm80d.dll;msvcr80d.dll</IgnoreDLLs>"),
              std::string::npos);
    // The count stands before the items, the items are numbered from 00 with two digits, and lines
    // end in CR LF. The tests for incomplete files below rely on the same naming.
    EXPECT_NE(doc.GetDoc().find("<NumDefLangs>1</NumDefLangs>\r\n<Lang00>English</Lang00>"),
              std::string::npos);

    CPreferences second;
    second.Load();
    EXPECT_TRUE(fs::is_directory(second.ProjectsFolder)) << "a load that reads the file makes them";
    EXPECT_TRUE(fs::is_directory(second.OutputFolder));
}

// The temporary folder that earlier versions stored as the default (mostly "/tmp", else the
// folder TMPDIR named at their first start) reads as the default again, so that builds follow
// TMPDIR; a folder the user chose stays.
TEST_F(PreferencesTest, AStoredSystemTemporaryFolderReadsAsTheDefault) {
    // Whole paths are compared, apart from a trailing slash: "/tmp/" counts as "/tmp", but
    // "/var/tmp" merely ends the same way and stays as the user's choice.
    const std::pair<std::string, std::string> rows[] = {
        {"/tmp", ""},
        {"/tmp/", ""},
        {m_temp / "tmp", ""},
        {m_temp / "builds", m_temp / "builds"},
        {"/var/tmp", "/var/tmp"},
    };
    for (const auto& [stored, read] : rows) {
        {
            // The value goes into the file through a normal Save, and the block ends the writing
            // object before a fresh one reads it back.
            CPreferences p;
            p.Load();
            p.TempFilesFolder = stored;
            ASSERT_TRUE(p.Save());
        }
        CPreferences p;
        p.Load();
        EXPECT_EQ(p.TempFilesFolder, read) << stored;
    }
}

TEST_F(PreferencesTest, EveryValueSurvivesSaveAndLoad) {
    const std::string dict = m_temp / "main.dic";
    const std::string custom = m_temp / "custom.dic";
    // The dictionaries have to exist on disk, because paths to missing ones are dropped and the
    // round trip would then fail for a reason that has nothing to do with storing.
    std::ofstream(dict) << "x";
    std::ofstream(custom) << "x";
    std::vector<std::string> saved;
    {
        CPreferences p;
        p.Load();
        // The values differ from the defaults that the first start test knows, such as 5 against
        // 15 for AutoSaveInterval, so a field that is not written or not read falls back and shows
        // up in the comparison.
        p.CreateSCExtensions = "exe";
        p.RegisterTTF = 0;
        p.ScanDLL = 1;
        p.DropFolderMode = 1;
        p.FileDestinationOption = 0;
        p.VersionFileExtensions = "exe";
        p.SaveFileTimeStatInfo = 1;
        p.SaveFileVersionInfo = 1;
        p.IgnoreDLLs = {"x.dll"};
        // Must not be one of the system's temporary folders, which would read back as an empty
        // string.
        p.TempFilesFolder = m_temp / "t";
        p.OutputFolder = m_temp / "o";
        p.ProjectsFolder = m_temp / "p";
        p.AdditionalThemesFolder = "/a;/b";
        p.BuildConfirm = 0;
        p.OpenFolderAfterBuild = 0;
        p.BuildWithWizard = 0;
        p.ReportStatusDuringBuild = 0;
        p.ExcludeFonts = "Tahoma";
        p.SupressResourceStampError = 1;
        p.CodeSigning = CodeSigningWithEveryField();
        p.AutoSaveInterval = 5;
        p.AutoSavePurgeLevel = 3;
        p.AutoSaveEnabled = 0;
        p.UndoRedoLevels = 50;
        p.ShowProjWizard = 0;
        p.StartupOption = 2;
        p.DefaultLang = "German";
        // The snapshot joins the items in order, so the order of the languages has to survive as
        // well.
        p.Languages = {"German", "French", "English"};
        p.Frequency = 7;
        p.HideInterface = 1;
        p.UpdateEnabled = 0;
        // Larger than 2147483647, the highest signed 32-bit value, so it survives only if it is
        // written and read as unsigned.
        p.JulianLastUpdateDate = 4000000000u;
        p.MissingFile = 0x00FF8000;
        p.GUIPaintTheme = 3;
        p.DockingPaneTheme = 4;
        p.TaskPanelTheme = 5;
        p.TaskPanelAnimation = 2;
        p.DoubleClickEditsAction = 0;
        p.AutoSyntaxCheck = 0;
        p.ConfirmScriptCancel = 0;
        p.Dictionaries = {dict};
        p.CustDictionaries = {custom};
        p.LastCustDict = custom;
        p.AlwaysSuggestCorrections = 0;
        p.SuggestFromMainDictionariesOnly = 1;
        p.IgnoreWordsInUppercase = 0;
        p.IgnoreWordsWithNumbers = 0;
        p.IgnoreInternetAddresses = 0;
        p.CapitalizeSentences = 0;
        p.NoUPX = 1;
        ASSERT_TRUE(p.Save());
        // Taken after Save, so that it shows the state that went into the file, and inside the
        // block while p still exists.
        saved = Snapshot(p);
    } // the destructor saves the same state again
    CPreferences loaded;
    loaded.Load();
    EXPECT_EQ(Snapshot(loaded), saved);
    EXPECT_TRUE(m_prompt.Messages().empty());
}

TEST_F(PreferencesTest, ASaveOfUnchangedPreferencesLeavesTheFileAlone) {
    // The inode number tells a rewritten file from an untouched one, because a real save puts a
    // new file in the old one's place. The EXPECT_NE further down checks that assumption; if
    // saving wrote into the existing file, the number would stay and the test would prove nothing.
    auto inode = [&] {
        struct stat st {};
        EXPECT_EQ(stat(PrefsFile().c_str(), &st), 0);
        return st.st_ino;
    };
    CPreferences p;
    p.Load();
    // The baseline is taken after an explicit Save, so the test does not depend on whether this
    // first one writes anything.
    ASSERT_TRUE(p.Save());
    const ino_t first = inode();
    ASSERT_TRUE(p.Save());
    EXPECT_EQ(inode(), first) << "the same preferences again are not written";

    // Flipping the value guarantees a change whatever the default is.
    p.NoUPX = !p.NoUPX;
    ASSERT_TRUE(p.Save());
    EXPECT_NE(inode(), first);
    CPreferences again;
    again.Load();
    EXPECT_EQ(again.NoUPX, p.NoUPX);
}

TEST_F(PreferencesTest, FilesThatHoldLessLoadAsDefaults) {
    struct Row {
        const char* why;
        std::string text;
        std::vector<std::string> languages;
        std::string defaultLang;
    };
    // NumDefLangs is an upper limit for the index, not a promise of items. With 3, indexes 00 to
    // 02 count: Lang00 and Lang02 are taken in index order, not file order, Lang3 lacks the second
    // digit and Lang03 is beyond the limit. With 2147483647 only the elements present matter, so
    // index 1 comes before index 100, and the first of two Lang01 wins. A missing or zero count
    // leaves the default list, and a missing DefaultLang stays English.
    const Row rows[] = {
        {"empty root", "<Preferences/>", {"English"}, "English"},
        {"no language count", "<Preferences><Languages><Lang00>German</Lang00></Languages></Preferences>",
         {"English"}, "English"},
        {"count 0 keeps the defaults",
         "<Preferences><Languages><NumDefLangs>0</NumDefLangs><Lang00>German</Lang00></Languages>"
         "</Preferences>",
         {"English"}, "English"},
        {"missing indexes are skipped",
         "<Preferences><Languages><DefaultLang>French</DefaultLang><NumDefLangs>3</NumDefLangs>"
         "<Lang02>French</Lang02><Lang00>German</Lang00><Lang3>x</Lang3><Lang03>Beyond</Lang03>"
         "</Languages></Preferences>",
         {"German", "French"}, "French"},
        {"a huge count costs nothing",
         "<Preferences><Languages><NumDefLangs>2147483647</NumDefLangs><Lang100>Far</Lang100>"
         "<Lang01>Second</Lang01><Lang01>Dup</Lang01></Languages></Preferences>",
         {"Second", "Far"}, "English"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // The p of the previous row has been destroyed by now, so the save in its destructor
        // cannot replace this row's text.
        WritePrefs(row.text);
        CPreferences p;
        p.Load();
        EXPECT_EQ(p.Languages, row.languages);
        EXPECT_EQ(p.DefaultLang, row.defaultLang);
        // None of the rows holds these values, so a group that is absent from the file must leave
        // its fields at their defaults.
        EXPECT_EQ(p.AutoSaveInterval, 15);
        EXPECT_EQ(p.IgnoreDLLs.size(), 3u);
        EXPECT_EQ(p.JulianLastUpdateDate, uint32_t(GetTodayJulianDay()));
        EXPECT_TRUE(m_prompt.Messages().empty());
        ASSERT_TRUE(p.Save());
        CQNXMLDocument doc;
        ASSERT_TRUE(doc.LoadFile(PrefsFile()));
        ASSERT_TRUE(doc.FindElement("Preferences"));
        // The same 11 groups as after a first start, however little the loaded file held.
        EXPECT_EQ(ChildNames(doc).size(), 11u) << "a save writes the full layout";
    }
}

TEST_F(PreferencesTest, NumbersAndSpellingDictionaries) {
    const std::string dict = m_temp / "present.dic";
    std::ofstream(dict) << "x";
    // Numbers are read from their leading digits: "12abc" gives 12, while "many" has none and
    // gives 0, not the field's default. 4294967295 is the highest unsigned 32-bit value and must
    // not be cut to the signed range.
    WritePrefs("<Preferences><Documents><AutoSaveInterval>12abc</AutoSaveInterval>"
               "<UndoRedoLevels>many</UndoRedoLevels></Documents>"
               "<GUI><MissingFile>4294967295</MissingFile></GUI>"
               "<SpellChecker><Dictionary>/gone.dic</Dictionary><CustDictionary>" + dict +
               "</CustDictionary><CustDictionary>/gone2.dic</CustDictionary></SpellChecker>"
               "<NoUPX>1</NoUPX></Preferences>");
    CPreferences p;
    p.Load();
    EXPECT_EQ(p.AutoSaveInterval, 12);
    EXPECT_EQ(p.UndoRedoLevels, 0);
    EXPECT_EQ(p.MissingFile, 4294967295u);
    EXPECT_EQ(p.Dictionaries, std::vector<std::string>{GetProgramSpellDictionary()})
        << "missing main dictionaries give way to the program's own";
    // Custom dictionaries have no substitute: the missing one is dropped and the existing one
    // stays.
    EXPECT_EQ(p.CustDictionaries, std::vector<std::string>{dict});
    EXPECT_EQ(p.NoUPX, 1);

    // The file goes after Load has accepted it, so the check for existing dictionaries has to run
    // again in Save.
    fs::remove(dict);
    p.Save();
    EXPECT_EQ(ReadFileText(PrefsFile()).find("CustDictionary>"), std::string::npos)
        << "dictionaries that have disappeared drop out on save";
}

TEST_F(PreferencesTest, OlderCodeSigningGroupIsConvertedWithItsNotice) {
    struct Row {
        int tool, setups;
        bool retired, changed;
        std::string location, sha1File;
    };
    // Tool 1 is the retired one: its location and certificate file are dropped and retiredTool is
    // reported, even with setups 1, in place of settingsChanged. Tool 0 keeps both values. Its
    // notice depends on setups: 1 reports the change, 0 converts the same settings silently.
    const Row rows[] = {
        {1, 1, true, false, "", ""},
        {0, 1, false, true, "/bin/signer", "old.pfx"},
        {0, 0, false, false, "/bin/signer", "old.pfx"},
    };
    for (const Row& row : rows) {
        // Names the row in a failure: 11, 1 or 0 for the three rows.
        SCOPED_TRACE(row.tool * 10 + row.setups);
        WritePrefs("<Preferences><CodeSigning><CodeSignTool>" + std::to_string(row.tool) +
                   "</CodeSignTool><CodeSignSetups>" + std::to_string(row.setups) +
                   "</CodeSignSetups><CodeSignLocation>/bin/signer</CodeSignLocation>"
                   "<CodeSignCertificateFile>old.pfx</CodeSignCertificateFile>"
                   "<CodeSignTimeStampURL>http://ts</CodeSignTimeStampURL>"
                   "<Arguments>-x</Arguments></CodeSigning></Preferences>");
        CPreferences p;
        p.Load();
        EXPECT_EQ(p.GetCodeSigningNotices().retiredTool, row.retired);
        EXPECT_EQ(p.GetCodeSigningNotices().settingsChanged, row.changed);
        // The older group knows a single certificate, and its settings move to the SHA1 side in
        // each row, with the SHA256 side switched off.
        EXPECT_EQ(p.CodeSigning.CodeSignWithSHA256, 0);
        EXPECT_EQ(p.CodeSigning.CodeSignWithSHA1, 1);
        EXPECT_EQ(p.CodeSigning.CodeSignSHA1CertificateToUse, 1);
        EXPECT_EQ(p.CodeSigning.CodeSigningTool, 0);
        EXPECT_EQ(p.CodeSigning.CodeSignLocation, row.location);
        EXPECT_EQ(p.CodeSigning.CodeSignCertificateFileSHA1, row.sha1File);
        // The time stamp address and the arguments carry over even when the tool is retired, so
        // only its location and certificate are lost.
        EXPECT_EQ(p.CodeSigning.CodeSignTimeStampURLSHA1, "http://ts");
        EXPECT_EQ(p.CodeSigning.CodeSignArgumentsSHA1, "-x");
    }
}

TEST_F(PreferencesTest, CertificatePasswordsLeaveTheFileAsSoonAsTheyAreRead) {
    // "s3cret!" in Base64, as older versions stored it.
    const std::string legacy =
        "<CodeSignCertificatePasswordSHA256>\r\nczNjcmV0IQ==\r\n</CodeSignCertificatePasswordSHA256>";
    // The reference is absent, a self-closed element or an element without text. Each has to count
    // as no reference, or the stored password beside it would be passed over and stay in the file.
    // The line breaks around the encoded text must not matter.
    const struct {
        const char* why;
        std::string group;
    } rows[] = {
        {"an older file's password", legacy},
        {"beside an empty reference", "<CodeSignCertificatePasswordSourceSHA256/>" + legacy},
        {"beside a reference without text",
         "<CodeSignCertificatePasswordSourceSHA256></CodeSignCertificatePasswordSourceSHA256>" + legacy},
    };
    for (const auto& row : rows) {
        WritePrefs("<Preferences><CodeSigning>" + row.group + "</CodeSigning></Preferences>");
        std::string reference;
        {
            CPreferences p;
            p.Load();
            EXPECT_TRUE(p.GetCodeSigningNotices().passwordMoved) << row.why;
            // After Load the field holds a reference into the password store, not the password;
            // Resolve turns it back into the text.
            reference = p.CodeSigning.CodeSignCertificatePasswordSHA256;
            std::string password, error;
            ASSERT_TRUE(CCertificatePassword::Resolve(reference, password, error)) << row.why << ": " << error;
            EXPECT_EQ(password, "s3cret!") << row.why;
            // Removed at once, not when the preferences are next saved.
            const std::string text = ReadFileText(PrefsFile());
            EXPECT_EQ(text.find("czNjcmV0IQ"), std::string::npos) << row.why;
            // The file has to name the new reference right away too, or the stored password could
            // no longer be found from it.
            EXPECT_NE(text.find(reference), std::string::npos) << row.why;
        }
        // By now the destructor has saved once more. This load finds the reference and keeps it,
        // so the move happens once and its notice does not come back.
        CPreferences again;
        again.Load();
        EXPECT_EQ(again.CodeSigning.CodeSignCertificatePasswordSHA256, reference) << row.why;
        EXPECT_FALSE(again.GetCodeSigningNotices().passwordMoved) << row.why;
    }
}

TEST_F(PreferencesTest, BrokenFileIsKeptBesideTheNewOne) {
    // The closing tag of BuildConfirm is missing, so the file as a whole cannot be parsed.
    const std::string broken = "<Preferences><Build><BuildConfirm>0</Build>";
    WritePrefs(broken);
    {
        CPreferences p;
        p.Load();
        // The 0 that stands before the fault is not picked up: a broken file gives the defaults
        // throughout, not a mixture.
        EXPECT_EQ(p.BuildConfirm, 1);
        EXPECT_EQ(p.GetBackupPath(), PrefsFile() + ".bak");
    }
    // Checked after the block, so the copy must also outlast the save in the destructor, and it
    // must match the broken text exactly.
    EXPECT_EQ(ReadFileText(PrefsFile() + ".bak"), broken);
    CQNXMLDocument doc;
    EXPECT_TRUE(doc.LoadFile(PrefsFile())) << "the defaults were saved in its place";
    ASSERT_EQ(m_prompt.Messages().size(), 1u);
    EXPECT_NE(m_prompt.Messages()[0].text.find(PrefsFile() + ".bak"), std::string::npos);
    EXPECT_EQ(m_prompt.Messages()[0].caption, "Notice");

    // A second broken file while the first copy still exists: the new copy takes the next free
    // name, .bak2.
    WritePrefs("not xml at all");
    CPreferences second;
    second.Load();
    EXPECT_EQ(second.GetBackupPath(), PrefsFile() + ".bak2") << "an older copy is not replaced";
    EXPECT_EQ(ReadFileText(PrefsFile() + ".bak"), broken);
}

TEST_F(PreferencesTest, FileThatCannotBeCopiedIsLeftAlone) {
    // A folder in the file's place can be neither read nor copied.
    fs::create_directories(PrefsFile());
    // The inner folder keeps the outer one from being empty, so a plain remove cannot clear it
    // away, and it shows afterwards that nothing was touched.
    fs::create_directories(PrefsFile() + "/inside");
    {
        CPreferences p;
        p.Load();
        // An empty path says that no copy exists. Save then has to refuse, since writing the
        // defaults would destroy the only version of the content.
        EXPECT_EQ(p.GetBackupPath(), "");
        EXPECT_FALSE(p.Save());
    }
    EXPECT_TRUE(fs::is_directory(PrefsFile() + "/inside"));
    // One message in all: neither the refused Save nor the destructor adds another.
    ASSERT_EQ(m_prompt.Messages().size(), 1u);
    EXPECT_NE(m_prompt.Messages()[0].text.find("left unchanged"), std::string::npos);
}

TEST_F(PreferencesTest, OtherRootIsKeptAsACopyBeforeTheDefaultsReplaceIt) {
    // Well-formed XML with a foreign root, so parsing succeeds and the check of the root name has
    // to catch it. It is then handled like a broken file.
    const std::string text = "<Settings><Build/></Settings>";
    WritePrefs(text);
    {
        CPreferences p;
        p.Load();
        EXPECT_EQ(p.AutoSaveInterval, 15);
        EXPECT_EQ(p.GetBackupPath(), PrefsFile() + ".bak");
        ASSERT_EQ(m_prompt.Messages().size(), 1u);
        const std::string& message = m_prompt.Messages()[0].text;
        // rfind with position 0 matches at the very start only, so this tests how the message
        // begins; the path of the copy may follow anywhere.
        EXPECT_EQ(message.rfind("Could not parse preferences file.  Using default settings.", 0), 0u) << message;
        EXPECT_NE(message.find(PrefsFile() + ".bak"), std::string::npos) << message;
        EXPECT_EQ(m_prompt.Messages()[0].type, unsigned(MB_OK | MB_ICONINFORMATION));
    }
    EXPECT_EQ(ReadFileText(PrefsFile() + ".bak"), text);
    CQNXMLDocument doc;
    ASSERT_TRUE(doc.LoadFile(PrefsFile()));
    EXPECT_TRUE(doc.FindElement("Preferences")) << "the defaults were saved in its place";
}

TEST_F(PreferencesTest, EmptyProfileEntryMeansTheUserDataFolder) {
    // Unlike at a first start, the entry exists but holds nothing, and that must not be used as a
    // folder name.
    vrk::WritePrivateProfileString("Preferences", "FolderLocation", "", Profile());
    CPreferences p;
    p.Load();
    EXPECT_EQ(p.PreferencesXMLLocation, UserFolder());
    EXPECT_TRUE(fs::exists(PrefsFile()));
}

TEST_F(PreferencesTest, PreferencesFolderComesFromTheProfile) {
    // Two missing levels, so Load has to create the parent folder as well.
    const std::string elsewhere = m_temp / "elsewhere/deeper";
    vrk::WritePrivateProfileString("Preferences", "FolderLocation", elsewhere.c_str(), Profile());
    CPreferences p;
    p.Load();
    EXPECT_EQ(p.PreferencesXMLLocation, elsewhere);
    EXPECT_TRUE(fs::exists(elsewhere + "/Preferences.xml")) << "the folder is made when missing";
    EXPECT_FALSE(fs::exists(PrefsFile()));
    EXPECT_EQ(p.GetPreferencesFilePath(), elsewhere + "/Preferences.xml");
}

TEST_F(PreferencesTest, NewBuildConfigurationsStartFromThePreferences) {
    CPreferences p;
    p.Load();
    p.Load(); // reads the file the first start made, which creates the output folder
    // These changes are never saved explicitly before the defaults are taken, so the values must
    // come from the object in memory and not from the file.
    p.CodeSigning.CodeSignSetups = 1;
    p.CodeSigning.CodeSignCertificateFileSHA256 = "team.pfx";
    // The configuration picks its starting values up from this scope, so the scope has to be set
    // up before config is constructed and stay alive around it.
    CServiceScope<CBuildConfigDefaults> defaults(p.GetBuildConfigDefaults("9.5.1.0"));
    const CBuildConfig config;
    EXPECT_EQ(config.OutputFolder, p.OutputFolder);
    EXPECT_EQ(config.CodeSigning, p.CodeSigning);
    EXPECT_EQ(config.ResourceProductVersion, "9.5.1.0");
}
