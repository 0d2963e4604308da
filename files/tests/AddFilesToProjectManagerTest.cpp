/*
 * Checks how added files get their destinations and how new file entries get their settings.
 * FakeProject stands in for the open project: it answers folder, variable and preference questions
 * from plain members that a test sets. The first test drives the folder map through a sequence of
 * calls on one map, where each call can change what later ones return. The second builds entries
 * from real files in a temporary folder, then changes the preferences and the project folder step
 * by step.
 */
#include "common/tests/PEFixtures.h"
#include "files/AddFilesToProjectManager.h"
#include "files/FileEntryText.h"
#include "model/SetupFileData.h"
#include "platform/PathSeparators.h"
#include "settings/Preferences.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

namespace {

// The open project as the map sees it: "%Var%" expands from a table, folders are members.
class FakeProject : public CAddFilesProject {
public:
    // The keys carry their percent signs, as Expand searches for the key as it stands.
    std::map<std::string, std::string> variables;
    std::string windows = "/win";
    std::string system = "/win/system32";
    std::string archiveBase = "/work/app";
    std::string externalBase = "/work";
    CPreferences prefs;
    // The extensions that get a shortcut, as the document's test would answer.
    std::set<std::string> shortcutExtensions;
    // Counts the calls, so that a test can tell that Initialize refreshes the constants exactly
    // once.
    int refreshed = 0;

    void RefreshConstants() override { ++refreshed; }
    std::string Expand(const std::string& text) const override {
        std::string out = text;
        // Each name is replaced until it no longer occurs, so a value must not contain its own
        // name, or the inner loop would never end.
        for (const auto& [name, value] : variables)
            for (size_t at; (at = out.find(name)) != std::string::npos;)
                out.replace(at, name.size(), value);
        return out;
    }
    // The project's folder stored through its constant, as the document does.
    std::string projectFolder;
    // With the project folder "/tmp/p", "/tmp/p/Sans.ttf" becomes "#PROJECTFILEDIR#/Sans.ttf".
    // While projectFolder is empty every path comes back unchanged, which the earlier checks rely
    // on.
    std::string Contract(const std::string& path) const override {
        if (projectFolder.empty() || !IsPathUnderFolder(path, projectFolder))
            return path;
        return "#PROJECTFILEDIR#" + path.substr(projectFolder.size());
    }
    std::string WindowsFolder() const override { return windows; }
    std::string SystemFolder() const override { return system; }
    std::string BaseFolder(bool archive) const override { return archive ? archiveBase : externalBase; }
    std::string DefaultDestination(const std::string& folder, const std::string& base,
                                   const std::string& constant) const override {
        // A folder outside the base, or the base itself, gets the bare constant. Otherwise the
        // part below is appended: "/work/app/data" over "/work/app" leaves "/data", which gives
        // "%AppFolder%\data".
        if (!IsPathUnderFolder(folder, base) || folder.size() <= base.size())
            return constant;
        std::string below = folder.substr(base.size());
        for (char& c : below)
            if (c == '/')
                c = '\\';
        return constant + below;
    }
    // Reports only whether the file exists and fills in nothing, so whatever an entry knows of its
    // file in these tests comes from MakeNewFileEntry.
    bool ReadFileVitals(CSetupFileData& entry) override { return std::filesystem::exists(entry.FullName); }
    const CPreferences& Preferences() const override { return prefs; }
    bool ShouldCreateShortcut(const std::string& extension) const override {
        // An exact lookup, so the set holds extensions in lower case and without the dot.
        return shortcutExtensions.count(extension) != 0;
    }
};

// Appends an entry with the four fields the map tests need, marked as an archive file; the entry
// is created here and handed to the list.
CSetupFileData* Listed(CObjectList<CSetupFileData>& list, const std::string& source, const std::string& name,
                       const std::string& dest) {
    CSetupFileData* entry = list.AddTail(new CSetupFileData);
    entry->Source = source;
    entry->FileName = name;
    entry->Dest = dest;
    entry->RTSource = kArchiveMarker;
    return entry;
}

} // namespace

// Rows and calls share one map and must stay in this order, because a lookup that returns 0 can
// record the file and make the next lookup of it return 1.
TEST(AddFilesToProjectManager, LearnsFromTheListAndPlacesNewFolders) {
    FakeProject project;
    project.variables["%Src%"] = "/work/app/bin";
    CObjectList<CSetupFileData> list;
    // The three entries spell one folder in three ways: through a variable with a trailing
    // backslash, in upper case and plainly. They must end up as a single record. "b.dll" is the
    // last new name, so "Moved" replaces "first", while "A.DLL" repeats "a.dll" and changes
    // nothing.
    Listed(list, "%Src%\\", "a.dll", "%AppFolder%\\first");
    Listed(list, "/WORK/APP/BIN", "b.dll", "%AppFolder%\\Moved");
    // A repeated name does not decide: the last new name of the folder does.
    Listed(list, "/work/app/bin", "A.DLL", "%AppFolder%\\ignored");
    CAddFilesToProjectManager map(project);
    map.Initialize(&list);
    EXPECT_EQ(project.refreshed, 1);
    ASSERT_EQ(map.Records().size(), 1u);

    // A result of 1 means the file is known already, 0 that it is not. A "-" in the last two
    // fields means the call must leave that text untouched.
    struct Case {
        int archiveMode;
        std::string path;
        int result;
        std::string dest, rtSource;
    };
    // "/win/system32" also lies below "/win", so the drivers row shows that the system folder
    // takes precedence over the Windows folder. A path without a folder returns 0 yet sets neither
    // text.
    const Case cases[] = {
        {1, "/work/app/bin/c.dll", 0, "%AppFolder%\\Moved", kArchiveMarker},
        {1, "/work/app/bin/C.DLL", 1, "-", "-"},       // recorded by the row above
        {1, "/Work/App/Bin/a.dll", 1, "-", "-"},       // listed, letter case ignored
        {1, "/work/app/data/x.txt", 0, "%AppFolder%\\data", kArchiveMarker},
        {1, "/work/app/y.txt", 0, "%AppFolder%", kArchiveMarker},
        {1, "/elsewhere/z.txt", 0, "%AppFolder%", kArchiveMarker},
        {1, "/win/system32/drivers/s.sys", 0, "%SystemFolder%\\drivers", kArchiveMarker},
        {1, "/win/fonts/f.fon", 0, "%WindowsFolder%\\fonts", kArchiveMarker},
        {1, "/window/w.txt", 0, "%AppFolder%", kArchiveMarker}, // a name that only begins like it
        {0, "/work/app/ext/e.bin", 0, "%AppFolder%\\app\\ext", "%SourceDrive%\\app\\ext"}, // both below the external base
        {0, "/work/e.bin", 0, "%AppFolder%", "%SourceDrive%"},
        {1, "nofolder.txt", 0, "-", "-"},
    };
    for (const Case& c : cases) {
        map.m_nArchiveMode = c.archiveMode;
        // Set anew for each row, so that a text left untouched can't be mistaken for one carried
        // over from the row before.
        std::string dest = "-", rt = "-";
        EXPECT_EQ(map.GetDestinationForSource(c.path, dest, rt), c.result) << c.path;
        EXPECT_EQ(dest, c.dest) << c.path;
        EXPECT_EQ(rt, c.rtSource) << c.path;
    }

    // The trailing slash and the upper-case name must still hit the recorded "c.dll". The lookup
    // that follows records it again, which gives the second ForgetFile something to remove.
    map.ForgetFile("/work/app/bin/", "C.dll");
    std::string dest, rt;
    EXPECT_EQ(map.GetDestinationForSource("/work/app/bin/c.dll", dest, rt), 0);
    // An entry's folder as it holds it, a variable in it, is the same folder.
    map.ForgetFile("%Src%\\", "c.dll");
    EXPECT_EQ(map.GetDestinationForSource("/work/app/bin/c.dll", dest, rt), 0) << "forgotten again";
    map.Initialize(nullptr);
    EXPECT_TRUE(map.Records().empty());
}

// The files must be in the folder before the rows run, since an entry is made only for a file that
// exists.
TEST(AddFilesToProjectManager, NewEntriesTakeTheirSettingsFromDestinationExtensionAndPreferences) {
    CTempFolder t;
    FakeProject project;
    project.shortcutExtensions = {"exe", "chm"};
    project.prefs.RegisterTTF = 1;
    project.prefs.ScanDLL = 1;
    const PEFixtures& pe = PEFixtures::Shared("i686");
    ASSERT_TRUE(pe.error.empty()) << pe.error;
    for (const char* name : {"liba.dll", "libc.dll", "app.exe"})
        std::filesystem::copy_file(pe.Path(name), t / name);
    // Needs this font installed on the machine; copy_file throws when it is absent and the test
    // fails there.
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", t / "Sans.ttf");
    // Has the extension of a font but not the content, so it must keep its destination and stay
    // unregistered although the preference is on.
    t.Write("Broken.ttf", "not a font");
    t.Write("Guide.chm", "help");
    t.Write("notes", "no extension");

    // The want fields hold what is expected. listKind 1 is used by one row, the one whose entry
    // must come out uncompressed.
    struct Case {
        std::string name, dest;
        int listKind;
        std::string wantDest;
        int shared, supInUse, protect, compress, scAppFld;
        std::string scDesc;
        int regTTF;
        std::string ttfName;
        int regOCX;
    };
    // "%windowsfolder%" is in lower case to show that the constant is recognised whatever its
    // case: that entry is shared and protected like the one in "%SystemFolder%". Both libraries go
    // through with scanning on, but just "liba.dll" is expected to be registered. The good font is
    // moved from "%AppFolder%\Fonts" to "%FontsFolder%".
    const Case cases[] = {
        {"notes", "%AppFolder%", 0, "%AppFolder%", 0, 0, 0, 1, 0, "", 0, "", 0},
        {"Guide.chm", "%AppFolder%", 1, "%AppFolder%", 0, 0, 0, 0, 1, "Guide", 0, "", 0},
        {"app.exe", "%windowsfolder%\\x", 0, "%windowsfolder%\\x", 1, 0, 1, 1, 1, "app", 0, "", 0},
        {"libc.dll", "%SystemFolder%", 0, "%SystemFolder%", 1, 1, 1, 1, 0, "", 0, "", 0},
        {"liba.dll", "%AppFolder%", 0, "%AppFolder%", 0, 0, 0, 1, 0, "", 0, "", 1},
        {"Sans.ttf", "%AppFolder%\\Fonts", 0, "%FontsFolder%", 0, 0, 0, 1, 0, "", 1, "DejaVu Sans (TrueType)", 0},
        {"Broken.ttf", "%AppFolder%\\Fonts", 0, "%AppFolder%\\Fonts", 0, 0, 0, 1, 0, "", 0, "", 0},
    };
    for (const Case& c : cases) {
        auto entry = MakeNewFileEntry(project, t / c.name, c.dest, "rt", c.listKind);
        // Ends the test on a null entry, since the checks below dereference it.
        ASSERT_TRUE(entry) << c.name;
        EXPECT_EQ(entry->FullName, t / c.name);
        EXPECT_EQ(entry->Source, t.Path());
        EXPECT_EQ(entry->FileName, c.name);
        EXPECT_EQ(entry->RTSource, "rt");
        EXPECT_EQ(entry->Overwrite, 1);
        EXPECT_EQ(entry->Dest, c.wantDest) << c.name;
        // Compared as one vector, so a failure prints all seven settings together; both lists must
        // name them in the same order.
        EXPECT_EQ((std::vector<int>{entry->Shared, entry->SupInUse, entry->Protect, entry->Compress, entry->SCAppFld,
                                    entry->RegTTF, entry->RegOCX}),
                  (std::vector<int>{c.shared, c.supInUse, c.protect, c.compress, c.scAppFld, c.regTTF, c.regOCX}))
            << c.name;
        EXPECT_EQ(entry->SCDesc, c.scDesc) << c.name;
        EXPECT_EQ(entry->TTFName, c.ttfName) << c.name;
    }
    EXPECT_EQ(MakeNewFileEntry(project, t / "Sans.ttf", "", "", 0)->Ext, "ttf");
    EXPECT_EQ(MakeNewFileEntry(project, t / "notes", "", "", 0)->Ext, "");
    EXPECT_FALSE(MakeNewFileEntry(project, t / "missing.txt", "%AppFolder%", "rt", 0));

    // Without the preferences, fonts and libraries are plain files.
    project.prefs.RegisterTTF = 0;
    project.prefs.ScanDLL = 0;
    EXPECT_EQ(MakeNewFileEntry(project, t / "Sans.ttf", "%AppFolder%", "rt", 0)->Dest, "%AppFolder%");
    EXPECT_EQ(MakeNewFileEntry(project, t / "liba.dll", "%AppFolder%", "rt", 0)->RegOCX, 0);

    // A file of the project's folder is stored through its constant; what the entry learns
    // of the file still comes from the file itself.
    project.projectFolder = t.Path();
    project.prefs.RegisterTTF = 1;
    const auto font = MakeNewFileEntry(project, t / "Sans.ttf", "%AppFolder%", "rt", 0);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->Source, "#PROJECTFILEDIR#");
    EXPECT_EQ(font->FullName, "#PROJECTFILEDIR#/Sans.ttf");
    EXPECT_EQ(font->TTFName, "DejaVu Sans (TrueType)");
}
