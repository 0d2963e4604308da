/*
 * Exercises the document's lookups: path validation, folder variables, file list totals, the file
 * filter, text helpers and the list of variable names. The tests change the public members of the
 * document from Doc() directly, then call a query and compare its answer with exact values. Tables
 * of cases drive the validation and split tests. Output arguments are often filled with "stale"
 * first, so a query that leaves old content behind fails. Where a test needs a known start, it
 * empties the document or manager before adding its own entries.
 */
#include "builder/config/BuildConfig.h"
#include "files/VRKFilesFilter.h"
#include "model/document/tests/DocumentFixture.h"
#include "platform/PathSeparators.h"

#include <string>
#include <vector>

namespace {

// Makes the entry with new and hands it to the list; no test deletes it. Desc is derived from the
// name, so two entries with one name also share a description, which the description check below
// relies on.
CSetupFileData* AddFile(CObjectList<CSetupFileData>& list, const std::string& name, const std::string& dest,
                        uint64_t size, bool folderReference = false) {
    auto* entry = new CSetupFileData;
    entry->FileName = name;
    entry->Dest = dest;
    entry->Desc = "about " + name;
    entry->Size = size;
    entry->FldRef = folderReference ? 1 : 0;
    list.AddTail(entry);
    return entry;
}

TEST_F(DocumentTest, ValidateFilePathTakesTheTargetsAndThisMachinesPaths) {
    CDesignDoc& doc = Doc();
    doc.m_SessionVarMgr.SetVariable("%MyVar%", "x", 10);
    // Emptying the manager and then setting the built-in constants makes #SYSDIR# a known name for
    // the table below; %MyVar% is the known session variable and %Other% is deliberately left
    // unset.
    doc.m_BuildConfigMgr.DeleteAll();
    doc.SetBuiltInConstants();
    const std::string existing = m_t.Write("src/file.txt", "x");
    // The same existing file spelled with backslashes, to show that the existence check accepts
    // both separators on this machine.
    std::string existingBackslashed = existing;
    for (char& c : existingBackslashed)
        if (c == '/')
            c = '\\';

    struct Case {
        // The fields stand in the argument order of ValidateFilePath. In the rows, code 0 accepts,
        // 1 is empty, 2 too short, 3 malformed, 4 not found and 5 invalid characters.
        std::string path;
        bool constants, mustExist, variables, checkForm;
        int code;
        const char* message;
    };
    const char* malformed = "The path is malformed.";
    const std::vector<Case> cases = {
        {"", true, true, true, true, 1, "The filename is empty."},
        {"C", true, true, true, true, 2, "The filename must be at least two characters."},
        // A known variable or constant ends the checks at once, missing file or not.
        {"%MyVar%\\file.txt", false, true, true, true, 0, ""},
        {"#SYSDIR#\\nothing?.dll", true, true, false, true, 0, ""},
        // Known names count only where they are allowed.
        {"%MyVar%\\file.txt", false, false, false, true, 3, malformed},
        {"%Other%\\file.txt", false, false, true, true, 3,
         "The path is malformed.\r\nIt appears to contain an unknown session variable."},
        {"file.txt", false, false, false, true, 3, malformed},
        {"C:file.txt", false, false, false, true, 3, malformed},
        {"C:\\folder\\", false, false, false, true, 3, malformed},
        {"/home/me/folder/", false, false, false, true, 3, malformed},
        {"C:\\file?.txt", false, false, false, true, 5, "The filename contains invalid characters."},
        {"/home/me/a|b.txt", false, false, false, true, 5, "The filename contains invalid characters."},
        {"\\\\server\\share\\file.txt", false, false, false, true, 0, ""},
        {"C:\\folder\\file.txt", false, false, false, true, 0, ""},
        {"C:\\folder\\file.txt", false, true, false, true, 4, "The file does not exist."},
        {existing, false, true, false, true, 0, ""},
        {existingBackslashed, false, true, false, true, 0, ""},
        {existing + ".gone", false, true, false, true, 4, "The file does not exist."},
        // Without the form check a bare name passes.
        {"file.txt", false, false, false, false, 0, ""},
    };
    for (const Case& c : cases) {
        // Accepted rows expect an empty message, so the call has to clear this text even when it
        // finds nothing wrong.
        std::string message = "stale";
        EXPECT_EQ(doc.ValidateFilePath(c.path, c.constants, c.mustExist, c.variables, c.checkForm, message), c.code)
            << c.path;
        EXPECT_EQ(message, c.message) << c.path;
    }
}

TEST_F(DocumentTest, PathsBelowTheWindowsAndSystemFoldersBecomeTheirVariables) {
    CDesignDoc& doc = Doc();
    // The system folder lies inside the Windows folder, so the longer match has to win:
    // C:\WINDOWS\system32\drivers becomes %SystemFolder%\drivers and not
    // %WindowsFolder%\system32\drivers. Letter case does not matter.
    doc.m_strWindowsFolder = "C:\\Windows";
    doc.m_strSystemFolder = "C:\\Windows\\System32";
    EXPECT_EQ(doc.MapToFolderConstant("C:\\WINDOWS\\system32\\drivers"), "%SystemFolder%\\drivers");
    EXPECT_EQ(doc.MapToFolderConstant("C:\\Windows"), "%WindowsFolder%");
    EXPECT_EQ(doc.MapToFolderConstant("C:\\Windows\\Fonts\\a.ttf"), "%WindowsFolder%\\Fonts\\a.ttf");
    // A match must end at a folder boundary; WindowsApps merely starts with the same letters and
    // stays as it is.
    EXPECT_EQ(doc.MapToFolderConstant("C:\\WindowsApps\\x"), "C:\\WindowsApps\\x");
    EXPECT_TRUE(doc.IsInWindowsOrSystemFolder("c:/windows/system32/x.dll"));
    EXPECT_FALSE(doc.IsInWindowsOrSystemFolder("C:\\Program Files\\x.dll"));

    // A trailing separator on the folder makes no difference, and the root holds any absolute
    // path. The next two show that the folder's name must match whole and that a parent is not
    // under its child.
    EXPECT_TRUE(IsPathUnderFolder("/usr/lib/x", "/usr/lib/"));
    EXPECT_TRUE(IsPathUnderFolder("/usr/lib", "/"));
    EXPECT_FALSE(IsPathUnderFolder("/usr/library", "/usr/lib"));
    EXPECT_FALSE(IsPathUnderFolder("/usr", "/usr/lib"));
    EXPECT_FALSE(IsPathUnderFolder("/usr", "")) << "an empty folder holds nothing";
}

TEST_F(DocumentTest, FileListsAnswerCountsFoldersAndDescriptions) {
    CDesignDoc& doc = Doc();
    doc.DeleteContents();
    std::vector<std::string> folders;
    doc.GetDestinationFolders(folders);
    // With no files in the document, these 34 entries are the built-in folder variables alone.
    ASSERT_EQ(folders.size(), 34u);
    EXPECT_EQ(folders.front(), "%AppFolder%");
    EXPECT_EQ(folders.back(), "%WindowsFolder%");

    AddFile(doc.m_ArchiveFiles, "a.exe", "%AppFolder%\\bin", 100);
    AddFile(doc.m_ArchiveFiles, "*.*", "%AppFolder%\\bin", 7, true);
    AddFile(doc.m_ExternalFiles, "b.dat", "%AppFolder%", 50);
    AddFile(doc.m_ExternalFiles, "a.exe", "%AppFolder%\\bin", 1);

    double files = 0, references = 0, size = 0;
    doc.GetFileStatistics(files, references, size);
    // Three plain files count, a.exe twice because it is in both lists: 100 + 50 + 1 = 151. The
    // folder reference is counted apart and its 7 bytes are left out here, but GetTotalFileSize
    // includes them: 158.
    EXPECT_EQ(files, 3);
    EXPECT_EQ(references, 1);
    EXPECT_EQ(size, 151);
    EXPECT_EQ(doc.GetTotalFileSize(), 158u);

    folders.clear();
    doc.GetDestinationFolders(folders);
    // The 34 variables plus two distinct file destinations. Those come first, in order of first
    // use with the archive list before the external one, and the repeated bin folder is listed
    // once.
    ASSERT_EQ(folders.size(), 36u);
    EXPECT_EQ(folders[0], "%AppFolder%\\bin");
    EXPECT_EQ(folders[1], "%AppFolder%");
    EXPECT_EQ(folders[2], "%AppFolder%");  // the variables are not checked against the files

    std::vector<std::string> paths;
    doc.GetInstalledFilePaths(paths, false);
    // The two a.exe entries give one path, the folder reference gives none, and the result is
    // sorted: "b.dat" comes before "bin" because '.' is less than 'i'.
    EXPECT_EQ(paths, (std::vector<std::string>{"%AppFolder%\\b.dat", "%AppFolder%\\bin\\a.exe"}));
    std::vector<std::string> descriptions;
    doc.GetFileDescriptions(descriptions);
    // Duplicates are dropped here too, but the order is that of first appearance; sorted, "about
    // *.*" would lead, as '*' is less than 'a'.
    EXPECT_EQ(descriptions, (std::vector<std::string>{"about a.exe", "about *.*", "about b.dat"}));
}

TEST_F(DocumentTest, TheCurrentFilterDecidesWhenItIsOnAndExists) {
    CDesignDoc& doc = Doc();
    // AddTail returns the added filter, which is then set up in place to accept entries whose
    // status equals "Missing".
    auto* filter = doc.m_Filters.GetFilters().AddTail(new CVRKFilesFilter);
    filter->m_strName = "Missing files";
    filter->m_nProperty = CVRKFilesFilter::propStatus;
    filter->m_nRule = CVRKFilesFilter::ruleEqual;
    filter->m_strCriteria = "Missing";
    CSetupFileData present, missing;
    missing.Missing = 1;

    doc.m_strCurrentFilter = "Missing files";
    doc.m_nFilterOn = 1;
    EXPECT_FALSE(doc.PassesFileFilter(present));
    EXPECT_TRUE(doc.PassesFileFilter(missing)) << "the filter sees the entry's missing state";
    doc.m_nFilterOn = 0;
    EXPECT_TRUE(doc.PassesFileFilter(present)) << "filtering off";
    doc.m_nFilterOn = 1;
    // A current name that matches no filter lets the entry through, just as if filtering were off.
    doc.m_strCurrentFilter = "No such filter";
    EXPECT_TRUE(doc.PassesFileFilter(present));
}

TEST_F(DocumentTest, SmallTextHelpers) {
    struct SplitCase {
        const char* text;
        std::vector<std::string> parts;
    };
    // Empty text gives no parts at all, while a lone separator gives two empty ones. Blanks around
    // a part are removed, except that the last part keeps its trailing blanks, as "url " shows.
    const SplitCase splits[] = {
        {"", {}},
        {"a; b;", {"a", "b", ""}},
        {" exe ; lnk ;url ", {"exe", "lnk", "url "}},
        {";", {"", ""}},
    };
    for (const SplitCase& c : splits) {
        std::vector<std::string> parts{"stale"};
        SplitString(c.text, ';', parts);
        EXPECT_EQ(parts, c.parts) << c.text;
    }
    EXPECT_EQ(GetFileExtensionLower("Setup.EXE"), "exe");
    EXPECT_EQ(GetFileExtensionLower("README"), "");
    // The folder is cut off at a backslash too, and just the last extension goes: my.tool.exe
    // gives my.tool. The text file below has no version data and likewise falls back to its bare
    // name.
    EXPECT_EQ(GetFileVersionStrings("C:\\Tools\\my.tool.exe"), "my.tool");
    EXPECT_EQ(GetFileVersionStrings(m_t.Write("tools/plain.txt", "no version")), "plain");

    // The blanks and capitals around LNK must not keep "lnk" from matching.
    Doc().m_Preferences.CreateSCExtensions = "exe; LNK ;url";
    EXPECT_TRUE(Doc().ShouldCreateShortcut("EXE"));
    EXPECT_TRUE(Doc().ShouldCreateShortcut("lnk"));
    EXPECT_FALSE(Doc().ShouldCreateShortcut("dll"));
    Doc().m_Preferences.CreateSCExtensions = "exe;;chm;";
    EXPECT_TRUE(Doc().ShouldCreateShortcut("chm"));
    EXPECT_FALSE(Doc().ShouldCreateShortcut("")) << "a file without an extension, an empty part listed";
}

TEST_F(DocumentTest, VariableNamesListSessionVariablesThenConstants) {
    CDesignDoc& doc = Doc();
    doc.m_SessionVarMgr.DeleteAll();
    doc.m_SessionVarMgr.SetVariable("%ProductName%", "Demo", 1);
    doc.m_BuildConfigMgr.DeleteAll();
    doc.SetBuiltInConstants();
    std::vector<std::string> names;
    doc.GetAllVariableNames(names);
    const std::vector<std::string> expected = {
        "%ProductName%",   "#WINDIR#",         "#SYSDIR#",         "#VRKDIR#",        "#PROGRAMFILESDIR#",
        "#COMMONFILESDIR#", "#PROJECTFILEDIR#", "#JULIANDATE#",     "#DATE#",          "#CURRENTMONTH#",
        "#CURRENTMONTH2#", "#CURRENTDAY#",      "#CURRENTYEAR#",    "#CURRENTHOUR#",   "#CURRENTHOUR2#",
        "#CURRENTMINUTE#", "#CURRENTSECOND#",   "#ISODATE#",        "#EUROPEANDATE#",
    };
    // The comparison covers order as well: one session variable, then the 18 constants in the
    // order SetBuiltInConstants adds them.
    EXPECT_EQ(names, expected);

    // The script engine's names come from the shipped file, which is read once.
    std::vector<std::string> globals;
    doc.GetGlobalVariables(globals);
    EXPECT_NE(std::find(globals.begin(), globals.end(), "_SourceFolder"), globals.end());
    // If the second call read the file again, it would answer with _Other instead of the first
    // list.
    m_t.Write("bin/Data/_globalvars.xml", "<Globals><GlobalVar><Name>_Other</Name></GlobalVar></Globals>");
    std::vector<std::string> again;
    doc.GetGlobalVariables(again);
    EXPECT_EQ(again, globals);
}

} // namespace
