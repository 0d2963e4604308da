/*
 * Checks how the design-time variable list gets its values: platform folders, registry keys and
 * two environment variables feed SetDesignTimeValues, and a defaults file adds variables after a
 * load. The fixture builds its test roots first, then copies the platform roots and clears the
 * environment variables, so every test begins from the same state. Tests change one source, call
 * SetDesignTimeValues or GetDAOPath, and compare the names, values, types or order in the list. A
 * source must be in place before that call.
 */
#include "model/base/BuiltInConstExpander.h"
#include "model/base/DTSessionVarMgr.h"
#include "platform/RegistryStore.h"
#include "platform/ShellFolders.h"
#include "testsupport/TestRoots.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>

namespace {

using vrk::CRegistryStore;
using vrk::RegRoot;

// Names and values go into the markup unescaped, so callers pass only text free of characters such
// as an ampersand or an angle bracket.
std::string SessionVarsXml(const std::vector<std::tuple<std::string, std::string, int>>& vars) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<VRK7SessionVars>\r\n";
    for (const auto& [name, value, type] : vars)
        xml += "<SessionVar><Name>" + name + "</Name><Value>" + value + "</Value><Type>" +
               std::to_string(type) + "</Type></SessionVar>\r\n";
    return xml + "</VRK7SessionVars>\r\n";
}

// Keeps an environment variable away for one test.
class CEnvironmentGuard {
public:
    // Only the pointer to the name is kept, so the name must outlive the guard; the fixture passes
    // string literals.
    explicit CEnvironmentGuard(const char* name) : m_name(name) {
        // The value is copied into a string before unsetenv, because the pointer getenv returned
        // need not stay valid after the environment changes.
        if (const char* v = std::getenv(name))
            m_saved = v;
        unsetenv(name);
    }
    // Puts back the state from before the test even when the test set the variable itself, as the
    // registry test does with ProgramW6432. A variable that was absent is removed again, not left
    // behind as an empty one.
    ~CEnvironmentGuard() {
        if (m_saved)
            setenv(m_name, m_saved->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    // Empty when the variable did not exist, which differs from one that existed with an empty
    // text.
    std::optional<std::string> m_saved;
};

class DesignTimeValues : public ::testing::Test {
protected:
    // The file is named but not written here, so a test that wants defaults has to create it
    // first.
    void SetUp() override { m_vars.m_defaultsFile = m_t / "defaults.xml"; }
    // ASSERT_TRUE needs a function returning void, and on failure it leaves only this helper: the
    // calling test is marked as failed but runs on.
    static void SetText(RegRoot root, const std::string& key, const std::string& name, const std::string& text) {
        ASSERT_TRUE(CRegistryStore::Instance().SetValue(root, key, name, vrk::RegValue{vrk::kRegSz, text}));
    }
    // Keeps the order of the list, so a comparison with an expected vector checks order and count
    // as well as names and values.
    std::vector<std::pair<std::string, std::string>> List() const {
        std::vector<std::pair<std::string, std::string>> list;
        for (const auto& v : m_vars.GetVariables())
            list.emplace_back(v->m_strName, v->m_strValue);
        return list;
    }

    // Members are built in the order of declaration: the roots object must come before the copy in
    // m_roots. A test can then change one field of that copy and leave the others as they were.
    CTestRoots m_t;
    const CPlatformRoots m_roots = GetPlatformRoots();
    CDTSessionVarMgr m_vars;
    // ProgramW6432 decides the 64-bit program folder, so a value set on the machine running the
    // tests would otherwise replace the expected C:\Program Files.
    CEnvironmentGuard m_program64{"ProgramW6432"};
    CEnvironmentGuard m_common64{"CommonProgramW6432"};
};

TEST_F(DesignTimeValues, EveryBuiltInVariableInOrderWithItsValue) {
    m_vars.SetDesignTimeValues();
    const std::string home = m_t / "home";
    const std::string commonFiles = "C:\\Program Files\\Common Files";
    // A variable whose source is missing still stands in the list with an empty value, such as the
    // owner without a registry key or the common desktop folder.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"%SourceFilename%", m_t / "bin/vrkdesign"},
        {"%SourceFolder%", m_t / "bin"},
        {"%SourceDrive%", ""},
        {"%WindowsFolder%", "C:\\Windows"},
        {"%SystemDrive%", "C:"},
        {"%SystemFolder%", "C:\\Windows\\System32"},
        {"%TempFolder%", m_t / "tmp"},
        {"%TempLaunchFolder%", m_t / "tmp"},
        {"%RegOwner%", ""},
        {"%RegOrganization%", ""},
        {"%FontsFolder%", "C:\\Windows\\Fonts"},
        {"%DesktopFolder%", home + "/Desktop"},
        {"%DesktopFolderCommon%", ""},
        {"%StartFolder%", home + "/.local/share/applications"},
        {"%StartFolderCommon%", m_t / "usr/share/applications"},
        {"%ApplicationDataFolder%", home + "/.config"},
        {"%ApplicationDataFolderCommon%", home + "/.local/share"},
        {"%StartProgramsFolder%", home + "/.local/share/applications"},
        {"%StartProgramsFolderCommon%", m_t / "usr/share/applications"},
        {"%StartupFolder%", home + "/.config/autostart"},
        {"%StartupFolderCommon%", m_t / "etc/xdg/autostart"},
        {"%CommonFilesFolder%", commonFiles},
        {"%ProgramFilesFolder%", "C:\\Program Files"},
        {"%MyDocumentsFolder%", home + "/Documents"},
        {"%DAOPath%", commonFiles + "\\Microsoft Shared\\DAO"},
        {"%CommonDocumentsFolder%", ""},
        {"%MyMusicFolder%", home + "/Music"},
        {"%MyMusicFolderCommon%", ""},
        {"%MyPicturesFolder%", home + "/Pictures"},
        {"%MyPicturesFolderCommon%", ""},
        {"%MyVideosFolder%", home + "/Videos"},
        {"%MyVideosFolderCommon%", ""},
        {"%ProgramFilesFolder64%", "C:\\Program Files"},
        {"%CommonFilesFolder64%", commonFiles},
        {"%LaunchUserApplicationDataFolder%", home + "/.config"},
        {"%LaunchUserDesktopFolder%", home + "/Desktop"},
        {"%LaunchUserDomain%", "SampleUserDomain"},
        {"%LaunchUserMyDocumentsFolder%", home + "/Documents"},
        {"%LaunchUserName%", "SampleUserName"},
        {"%LaunchUserStartProgramsFolder%", home + "/.local/share/applications"},
        {"%LaunchUserStartFolder%", home + "/.local/share/applications"},
        {"%LaunchUserStartupFolder%", home + "/.config/autostart"},
        {"%LaunchUserMyMusicFolder%", home + "/Music"},
        {"%LaunchUserMyPicturesFolder%", home + "/Pictures"},
        {"%LaunchUserMyVideosFolder%", home + "/Videos"},
    };
    EXPECT_EQ(List(), expected);
    // Variables that SetDesignTimeValues creates get type 0. IsFilledByTarget compares the whole
    // name: the negative cases below include one in lower case and one without percent signs.
    for (const auto& v : m_vars.GetVariables()) {
        EXPECT_EQ(v->m_nType, 0) << v->m_strName;
        EXPECT_TRUE(CDTSessionVarMgr::IsFilledByTarget(v->m_strName)) << v->m_strName;
    }
    // The author's variables, and the product's, are the project's own.
    for (const char* own : {"%AppFolder%", "%ProductName%", "%AppShortcutFolderName%", "%windowsfolder%", "WindowsFolder"})
        EXPECT_FALSE(CDTSessionVarMgr::IsFilledByTarget(own)) << own;
}

TEST_F(DesignTimeValues, RegistryValuesOfTheTargetFolders) {
    // Writing the owner also creates its key, so the organization below is the case of a key that
    // is there without the value.
    SetText(RegRoot::LocalMachine, "Software\\Microsoft\\Windows NT\\CurrentVersion", "RegisteredOwner", "Ada");
    SetText(RegRoot::LocalMachine, "Software\\Microsoft\\Windows\\CurrentVersion", "CommonFilesDir", "D:\\Common");
    SetText(RegRoot::LocalMachine, "Software\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir", "D:\\Programs");
    setenv("ProgramW6432", "E:\\Programs64", 1);
    m_vars.SetDesignTimeValues();
    EXPECT_EQ(m_vars.GetVariableValue("%RegOwner%"), "Ada");
    EXPECT_EQ(m_vars.GetVariableValue("%RegOrganization%"), "") << "key there, value missing";
    EXPECT_EQ(m_vars.GetVariableValue("%CommonFilesFolder%"), "D:\\Common");
    EXPECT_EQ(m_vars.GetVariableValue("%ProgramFilesFolder%"), "D:\\Programs");
    // No DAO key is set, so the path is built from the common files folder just read: D:\Common
    // plus \Microsoft Shared\DAO.
    EXPECT_EQ(m_vars.GetVariableValue("%DAOPath%"), "D:\\Common\\Microsoft Shared\\DAO");
    EXPECT_EQ(m_vars.GetVariableValue("%ProgramFilesFolder64%"), "E:\\Programs64");
    // Neither ProgramW6432 nor the CommonFilesDir value reaches this variable; it keeps its
    // default while CommonProgramW6432 is unset.
    EXPECT_EQ(m_vars.GetVariableValue("%CommonFilesFolder64%"), "C:\\Program Files\\Common Files");
}

TEST_F(DesignTimeValues, ExistingVariablesKeepTheirTypeAndOldValuesGo) {
    // Types 2 and 1 differ from the 0 a new variable gets, so a variable that was removed and
    // added again would show.
    m_vars.SetVariable("%TempFolder%", "old", 2);
    m_vars.SetVariable("%RegOwner%", "someone before", 1);
    m_vars.SetDesignTimeValues();
    // Stops the test here when the variable is gone, since the next line dereferences the result.
    ASSERT_NE(m_vars.FindVariable("%TempFolder%"), nullptr);
    EXPECT_EQ(m_vars.FindVariable("%TempFolder%")->m_nType, 2);
    EXPECT_EQ(m_vars.GetVariableValue("%TempFolder%"), m_t / "tmp");
    EXPECT_EQ(m_vars.GetVariables()[0]->m_strName, "%TempFolder%") << "keeps its place";
    EXPECT_EQ(m_vars.GetVariableValue("%RegOwner%"), "") << "no owner key: emptied, not kept";
    EXPECT_EQ(m_vars.FindVariable("%RegOwner%")->m_nType, 1);
}

// The folder is the text before the last separator. For \\server that separator is the second
// character, which leaves a single backslash. The drive of a network path is its server part, but
// it is empty when nothing follows the server name.
TEST_F(DesignTimeValues, SourceDriveOfEachKindOfProgramPath) {
    const struct {
        const char* program;
        const char* drive;
        const char* folder;
    } rows[] = {
        {"\\\\server\\share\\vrk.exe", "\\\\server", "\\\\server\\share"},
        {"C:\\Tools\\vrk.exe", "C:", "C:\\Tools"},
        {"/opt/vrk/bin/vrkdesign", "", "/opt/vrk/bin"},
        {"\\\\server", "", "\\"},
    };
    for (const auto& r : rows) {
        // Each row starts from the fixture's roots and uses a new list, so no folder or drive
        // carries over from the row before.
        CPlatformRoots roots = m_roots;
        roots.programFile = r.program;
        SetPlatformRoots(roots);
        CDTSessionVarMgr vars;
        vars.SetDesignTimeValues();
        EXPECT_EQ(vars.GetVariableValue("%SourceDrive%"), r.drive) << r.program;
        EXPECT_EQ(vars.GetVariableValue("%SourceFolder%"), r.folder) << r.program;
    }
    CPlatformRoots roots = m_roots;
    roots.programFile = "vrk";
    SetPlatformRoots(roots);
    CDTSessionVarMgr vars;
    vars.SetDesignTimeValues();
    // Asks for the variable itself, because an empty value would not tell a listed variable from
    // one that was not added.
    EXPECT_EQ(vars.FindVariable("%SourceFolder%"), nullptr) << "a path without separator sets no folder";
}

// The keys are added from the last one looked up to the first: DAO350, then DAO350.dll, then
// DAO360.dll. Each new key therefore takes over from those already there.
TEST_F(DesignTimeValues, DaoFolderFromTheFirstKeyThatExists) {
    const std::string shared = "Software\\Microsoft\\Shared Tools\\";
    std::string dll = m_t.Write("Dao/dao350.dll");
    // The file on disk is Dao/dao350.dll. The registry text differs in case and is accepted all
    // the same, and the result keeps the registry's spelling of the folder.
    SetText(RegRoot::LocalMachine, shared + "DAO350", "Path", m_t.Path() + "/dao/DAO350.DLL");
    EXPECT_EQ(m_vars.GetDAOPath(), m_t / "dao") << "a .dll path gives its folder";
    // This path names a folder, not a .dll, and ends in two backslashes; both are cut off.
    SetText(RegRoot::LocalMachine, shared + "DAO350.dll", "Path", m_t.Path() + "/Dao\\\\");
    EXPECT_EQ(m_vars.GetDAOPath(), m_t / "Dao");
    // The key is created without a Path value. The search ends at it and gives the fallback under
    // %CommonFilesFolder%, although DAO350.dll still holds a usable path.
    ASSERT_TRUE(CRegistryStore::Instance().CreateKey(RegRoot::LocalMachine, shared + "DAO360.dll"));
    m_vars.SetVariable("%CommonFilesFolder%", "X:\\Common", 0);
    EXPECT_EQ(m_vars.GetDAOPath(), "X:\\Common\\Microsoft Shared\\DAO")
        << "the first key that exists wins, even without its value";
    // A Path whose file does not exist leads to the same fallback, not to the next key.
    SetText(RegRoot::LocalMachine, shared + "DAO360.dll", "Path", m_t.Path() + "/missing/dao360.dll");
    EXPECT_EQ(m_vars.GetDAOPath(), "X:\\Common\\Microsoft Shared\\DAO");
}

TEST_F(DesignTimeValues, DefaultsJoinTheListOnceAfterItsOwnVariables) {
    // %C% stands in both files with different values, to show which one wins.
    m_t.Write("defaults.xml", SessionVarsXml({{"%A%", "a", 1}, {"%B%", "b", 2}, {"%C%", "c", 2}}));
    m_t.Write("project.xml", SessionVarsXml({{"%C%", "mine", 2}, {"%X%", "x", 10}}));

    // On an empty list LoadDefaults adds all three variables, so the shorter additions below come
    // from the merge and not from the file.
    CDTSessionVarMgr fresh;
    fresh.m_defaultsFile = m_vars.m_defaultsFile;
    fresh.LoadDefaults();
    ASSERT_EQ(fresh.GetVariables().GetCount(), 3u);

    ASSERT_TRUE(m_vars.LoadFromFile(m_t / "project.xml", true));
    // The project's %C% keeps its value and place; only %A% and %B% are appended, in the order of
    // the defaults file.
    EXPECT_EQ(List(), (std::vector<std::pair<std::string, std::string>>{
                          {"%C%", "mine"}, {"%X%", "x"}, {"%A%", "a"}, {"%B%", "b"}}));
    EXPECT_EQ(m_vars.FindVariable("%B%")->m_nType, 2);

    // A missing defaults file does not make the load fail. The count of 2 also shows that loading
    // replaces the list: %A% and %B% from the first load are gone.
    m_vars.m_defaultsFile = m_t / "missing.xml";
    ASSERT_TRUE(m_vars.LoadFromFile(m_t / "project.xml", true));
    EXPECT_EQ(m_vars.GetVariables().GetCount(), 2u);
}

TEST_F(DesignTimeValues, ConstantsListExpandsHashNames) {
    CBuiltInConstExpander constants;
    constants.SetVariable("#WINDIR#", "C:\\Windows", 10);
    constants.SetDesignTimeValues();
    // For this list SetDesignTimeValues adds nothing, so the one constant set above stays alone.
    EXPECT_EQ(constants.GetVariables().GetCount(), 1u);
    // Only names between hash signs are replaced; the same name between percent signs stays as
    // text.
    EXPECT_EQ(constants.ExpandSessionVariables("#WINDIR#\\x %WINDIR%"), "C:\\Windows\\x %WINDIR%");
}

TEST_F(DesignTimeValues, ShippedDefaultsFileReads) {
    CDTSessionVarMgr vars;
    // Read from the source tree, not from the test roots, so a change to the shipped file can fail
    // this test.
    vars.m_defaultsFile = std::string(VRK_SOURCE_DIR) + "/data/Data/_default_session_vars.xml";
    vars.LoadDefaults();
    ASSERT_NE(vars.FindVariable("%AppFolder%"), nullptr);
    // Must come before the expansion: the expected path starts with C:\Program Files, the target
    // folder value that this call fills in.
    vars.SetDesignTimeValues();
    EXPECT_EQ(vars.ExpandSessionVariables("%AppFolder%"), "C:\\Program Files\\My Company\\My Product");
}

} // namespace
