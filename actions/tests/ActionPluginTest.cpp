/*
 * Tests how plug-ins are queried, scanned, merged into the action catalogue and saved with a
 * project. The fixture moves the program folders into a temporary folder and installs a fake
 * loader and a scripted prompt. A fake plug-in therefore has two halves: a file on disk for the
 * scan to find, and an entry in m_loader.libraries under the same file name that maps export names
 * to functions of this file. One test puts the native loader back and opens a real library.
 */
#include "actions/ActionPluginManager.h"
#include "actions/ActionTemplateManager.h"
#include "actions/PluginLoader.h"
#include "common/DirectoryManager.h"
#include "common/QNXMLDocument.h"
#include "platform/Prompt.h"
#include "platform/ShellFolders.h"
#include "platform/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>

namespace {

// Exports of the fake plug-ins. The name export asks for a bigger buffer first, as a plug-in
// with a long name does; the second export never fits.
int g_nameCalls = 0;
// The buffer size offered in the latest call, which shows how far the host enlarged its buffer.
int g_lastNameSize = 0;
int NameNeedsMore(char* buffer, int* size) {
    ++g_nameCalls;
    g_lastNameSize = *size;
    // Asks for 150 but needs 151, so the host has to add room for the terminator itself. A first
    // call with a smaller buffer fails, and a second one with 151 succeeds.
    if (*size < 151) {
        *size = 150;
        return -1;
    }
    std::memset(buffer, 'n', 150);  // no terminator: the host must end the text itself
    return 0;
}
// Fails at whatever size it is offered, so a host that retried until success would loop forever;
// the query must give up with an empty text.
int NeverFits(char*, int* size) {
    *size = 5000;
    return -1;
}
int Version2() { return 2; }
int Version1() { return 1; }
// Supplies one action that is new and one, Dialog.Message, whose name the built-in catalogue
// already holds, so that a merge adds just one.
int ActionsXML(char* buffer, int* size) {
    const char* xml = "<ActionTemplates><Action><Name>Fake.Act</Name></Action>"
                      "<Action><Name>Dialog.Message</Name></Action></ActionTemplates>";
    // Equality is refused too, because strcpy also writes the terminator.
    if (*size <= int(std::strlen(xml)))
        return -1;
    std::strcpy(buffer, xml);
    return 0;
}

// Stands in for an opened library; a name that is not in the map gives null, as a missing export
// does.
class CFakeLibrary : public CPluginLibrary {
public:
    explicit CFakeLibrary(std::map<std::string, void*> exports) : m_exports(std::move(exports)) {}
    void* GetExport(const char* name) override {
        auto it = m_exports.find(name);
        return it == m_exports.end() ? nullptr : it->second;
    }
    std::map<std::string, void*> m_exports;
};

// Finds a library by its file name alone, so the folder in the path plays no part. A file without
// an entry acts as one that cannot be loaded, and loads counts failed attempts as well.
class CFakeLoader : public CPluginLoader {
public:
    std::unique_ptr<CPluginLibrary> Load(const std::string& path) override {
        ++loads;
        auto it = libraries.find(std::filesystem::path(path).filename().string());
        if (it == libraries.end())
            return nullptr;
        // Each load gets its own copy of the exports, so destroying the library leaves the entry
        // ready for the next query.
        return std::make_unique<CFakeLibrary>(it->second);
    }
    std::map<std::string, std::map<std::string, void*>> libraries;
    int loads = 0;
};

class ActionPlugins : public ::testing::Test {
protected:
    void SetUp() override {
        // The old directory manager goes first and the roots are set before the folder is asked
        // for; otherwise m_plugins could point outside the temporary folder.
        CDirectoryManager::DeleteInstance();
        SetPlatformRoots(CPlatformRoots::Under(m_temp.Path()));
        m_plugins = GetProgramFolder(7);
        SetPluginLoader(&m_loader);
        CPrompt::Install(&m_prompt);
        g_nameCalls = 0;
    }
    // The loader and the prompt are members of the fixture, so the global pointers to them must be
    // cleared before it is destroyed.
    void TearDown() override {
        CPrompt::Install(nullptr);
        SetPluginLoader(nullptr);
        CDirectoryManager::DeleteInstance();
        ResetPlatformRoots();
    }
    // Creates the parent folders as well, so "Sub/listed.lmd" works on its own. The default text
    // need not be a real library, since the fake loader does not read it.
    std::string AddFile(const std::string& relative, const std::string& text = "MZ") {
        const std::string path = m_plugins + "/" + relative;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path) << text;
        return path;
    }

    CTempFolder m_temp;
    std::string m_plugins;
    CFakeLoader m_loader;
    CScriptedPrompt m_prompt;
};

} // namespace

TEST_F(ActionPlugins, TextQueryEnlargesTheBufferOnceAndTerminatesTheText) {
    m_loader.libraries["big.lmd"] = {{"qnPlg_GetPluginName", (void*)&NameNeedsMore},
                                     {"qnPlg_GetAuthorInfo", (void*)&NeverFits}};
    CActionPluginInfo plugin;
    plugin.m_strFilePath = AddFile("big.lmd");
    // The text must be exactly 150 characters although the export wrote no terminator.
    EXPECT_EQ(plugin.QueryPluginName(), std::string(150, 'n'));
    EXPECT_EQ(g_nameCalls, 2);
    // 151 is the 150 the plug-in asked for plus one for the terminator.
    EXPECT_EQ(g_lastNameSize, 151);
    EXPECT_EQ(plugin.QueryAuthorInfo(), "");
    EXPECT_EQ(plugin.QueryPluginVersion(), "");  // missing export
    EXPECT_EQ(plugin.QuerySDKVersion(), -1);
}

TEST_F(ActionPlugins, ScanListsAcceptedPluginsWithTheirRelativePaths) {
    m_loader.libraries["top.lmd"] = {{"qnPlg_GetSDKVersion", (void*)&Version2}, {"qnPlg_GetPluginActionXML", (void*)&ActionsXML}};
    // Loads well but reports version 1, which the scan refuses.
    m_loader.libraries["old.lmd"] = {{"qnPlg_GetSDKVersion", (void*)&Version1}};
    AddFile("top.lmd");
    AddFile("old.lmd");
    AddFile("unloadable.lmd");
    AddFile("Sub/listed.lmd");
    // The entry names the file in another case and must still match. The fake loader has no
    // listed.lmd, so this plug-in can be accepted only through its entry.
    AddFile("Sub/_plugin_template.xml",
            "<PluginTemplates><Plugin><File>LISTED.LMD</File><Name>Listed</Name><SDKVersion>2</SDKVersion>"
            "<Platform>X64</Platform><InterfaceFile>../../escape.so</InterfaceFile></Plugin></PluginTemplates>");

    CActionPluginManager manager;
    manager.ScanPluginFolder();
    // Of the four files, top.lmd and listed.lmd remain; old.lmd has the wrong version and
    // unloadable.lmd has no library.
    ASSERT_EQ(manager.GetPlugins().GetCount(), 2u);
    // The lookup ignores case, while the stored path keeps the spelling found on disk.
    const CActionPluginInfo* listed = manager.FindPlugin("sub\\LISTED.lmd");
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(listed->m_strRelativePath, "Sub\\listed.lmd");
    EXPECT_EQ(listed->m_strName, "Listed");
    EXPECT_EQ(listed->m_nPlatform, 1);
    EXPECT_EQ(listed->m_strInterfaceFile, "");  // never a library outside the plug-in's folder
    ASSERT_NE(manager.FindPlugin("top.lmd"), nullptr);
    EXPECT_EQ(manager.FindPlugin("top.lmd")->m_strRelativePath, "top.lmd");
    EXPECT_EQ(manager.FindPlugin("old.lmd"), nullptr);
}

TEST_F(ActionPlugins, TemplateEntryDescribesAPluginWithoutLoadingIt) {
    AddFile("Sub/listed.lmd");
    // The matching entry comes second, so taking the first entry without comparing file names
    // would yield "Other".
    AddFile("Sub/_plugin_template.xml",
            "<PluginTemplates><Plugin><File>other.lmd</File><Name>Other</Name></Plugin>"
            "<Plugin><File>Listed.LMD</File><Name>Listed</Name><SDKVersion>2</SDKVersion>"
            "<InterfaceFile>impl/iface.so</InterfaceFile></Plugin></PluginTemplates>");
    CActionPluginInfo plugin;
    ASSERT_TRUE(plugin.LoadFromFile(m_plugins + "/Sub/listed.lmd"));
    EXPECT_EQ(plugin.m_strName, "Listed");
    // The path is joined to the plug-in's own folder, and the interface file need not exist for
    // that: none is created here.
    EXPECT_EQ(plugin.m_strInterfaceFile, m_plugins + "/Sub/impl/iface.so");
    EXPECT_EQ(m_loader.loads, 0);
}

TEST_F(ActionPlugins, ProjectPluginActionsFollowTheBuiltInOnesAndMissingOnesAreReported) {
    m_loader.libraries["top.lmd"] = {{"qnPlg_GetSDKVersion", (void*)&Version2}, {"qnPlg_GetPluginActionXML", (void*)&ActionsXML}};
    m_loader.libraries["old.lmd"] = {{"qnPlg_GetSDKVersion", (void*)&Version1}};
    AddFile("top.lmd");
    AddFile("old.lmd");
    AddFile("unloadable.lmd");
    CActionPluginManager manager;
    manager.ScanPluginFolder();

    CActionTemplateManager catalogue;
    ASSERT_TRUE(catalogue.LoadTemplates(VRK_SOURCE_DIR "/data/Data/Actions"));
    const size_t builtIn = catalogue.GetTemplates().size();
    // The second round shows that plug-in actions are replaced and not appended: the count must
    // stay at one more than the built-in ones.
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(catalogue.LoadPluginTemplates({"top.lmd", "TOP.lmd", "top.lmd", "gone\\missing.lmd", "old.lmd",
                                                   "unloadable.lmd"},
                                                  manager));
        // "TOP.lmd" is another path of the same plug-in: its actions are already there.
        ASSERT_EQ(catalogue.GetTemplates().size(), builtIn + 1) << round;
        const CActionTemplate* act = catalogue.FindTemplate("Fake.Act");
        ASSERT_NE(act, nullptr);
        EXPECT_EQ(act->m_nSourceKind, CActionTemplate::pluginSupplied);
        EXPECT_EQ(act->m_strPluginPath, "top.lmd");
        // The plug-in's action of the same name must not displace the built-in one.
        EXPECT_EQ(catalogue.FindTemplate("Dialog.Message")->m_nSourceKind, CActionTemplate::builtIn);
    }
    // Each of the two rounds warns once, gathering its three failures into a single message in the
    // project's order.
    ASSERT_EQ(m_prompt.Messages().size(), 2u);
    EXPECT_EQ(m_prompt.Messages()[0].caption, "Error Reading Plugin Actions");
    EXPECT_EQ(m_prompt.Messages()[0].text,
              "The following action plugins are referenced by\r\nthis project but could not be loaded. Please\r\n"
              "re-install or address the issues for the plugins\r\nreferenced below:\r\n\r\n"
              "gone\\missing.lmd  (file not found)\r\n"
              "old.lmd  (unsupported plugin version)\r\n"
              "unloadable.lmd  (failed to load plugin)\r\n");
}

TEST_F(ActionPlugins, NativeLoaderOpensALinuxPluginInsideThePluginsFolderOnly) {
    SetPluginLoader(nullptr);
    std::filesystem::create_directories(m_plugins + "/Native");
    std::filesystem::copy_file(VRK_TEST_PLUGIN, m_plugins + "/Native/native.lmd");
    std::filesystem::copy_file(VRK_TEST_PLUGIN, m_temp.Path() + "/outside.lmd");

    CActionPluginManager manager;
    manager.ScanPluginFolder();
    // The copy beside the Plugins folder must not be listed.
    ASSERT_EQ(manager.GetPlugins().GetCount(), 1u);
    const CActionPluginInfo* plugin = manager.GetPlugins()[0];
    EXPECT_EQ(plugin->m_strName, "Native Test Plugin");
    EXPECT_EQ(plugin->m_strRelativePath, "Native\\native.lmd");
    EXPECT_EQ(plugin->m_nSDKVersion, 2);

    CActionTemplateManager catalogue;
    catalogue.LoadPluginTemplates({"Native\\native.lmd"}, manager);
    EXPECT_NE(catalogue.FindTemplate("Native.Hello"), nullptr);

    CActionPluginInfo outside;
    outside.m_strFilePath = m_temp.Path() + "/outside.lmd";
    EXPECT_EQ(outside.QueryPluginName(), "");
    // The text of this path starts with the Plugins folder, but its ".." steps climb out again, so
    // a comparison of unresolved paths would let it through.
    EXPECT_EQ(GetPluginLoader().Load(m_plugins + "/Native/../../../outside.lmd"), nullptr);
}

TEST(ActionPluginInfo, ProjectFileFormsRoundTrip) {
    CActionPluginInfo plugin;
    plugin.m_strRelativePath = "Sub\\p.lmd";
    plugin.m_BuildConfigs = {"Debug", "Release"};
    CQNXMLDocument doc;
    doc.SetDocument("<ActionPlugins/>");
    // Makes ActionPlugins the current element, so that WriteXML puts its Plugin element inside it.
    doc.FindElement("ActionPlugins");
    ASSERT_TRUE(plugin.WriteXML(doc));
    EXPECT_EQ(doc.GetDoc(), "<ActionPlugins>\r\n<Plugin>\r\n<RelativePath>Sub\\p.lmd</RelativePath>\r\n"
                                 "<BuildConfigs>\r\n<Cfg>Debug</Cfg>\r\n<Cfg>Release</Cfg>\r\n</BuildConfigs>\r\n"
                                 "</Plugin>\r\n</ActionPlugins>");

    struct Row {
        std::string xml;
        std::string path;
        std::vector<std::string> configs;
    };
    // The rows are the form just written, an older one with the path as the element's own text,
    // and one without configurations. The last two must fall back to "All".
    const Row rows[] = {
        {doc.GetDoc(), "Sub\\p.lmd", {"Debug", "Release"}},
        {"<ActionPlugins><Plugin>old\\form.lmd</Plugin></ActionPlugins>", "old\\form.lmd", {"All"}},
        {"<ActionPlugins><Plugin><RelativePath>x.lmd</RelativePath></Plugin></ActionPlugins>", "x.lmd", {"All"}},
    };
    for (const Row& row : rows) {
        CQNXMLDocument in;
        in.SetDocument(row.xml);
        in.FindElement("ActionPlugins");
        ASSERT_TRUE(in.FindChildElement("Plugin"));
        CActionPluginInfo read;
        // A leftover value shows that reading replaces the list and does not add to it.
        read.m_BuildConfigs = {"stale"};
        EXPECT_TRUE(read.ReadXML(in)) << row.xml;
        EXPECT_EQ(read.m_strRelativePath, row.path);
        EXPECT_EQ(read.m_BuildConfigs, row.configs);
    }

    // The archive form is checked with a full path and a name set as well.
    plugin.m_strFilePath = "/p/Sub/p.lmd";
    plugin.m_strName = "P";
    std::vector<uint8_t> buffer;
    CArchive out(buffer, CArchive::store);
    plugin.Serialize(out);
    CActionPluginInfo back;
    CArchive in(buffer, CArchive::load);
    back.Serialize(in);
    EXPECT_EQ(back.m_strFilePath, plugin.m_strFilePath);
    EXPECT_EQ(back.m_strRelativePath, plugin.m_strRelativePath);
    EXPECT_EQ(back.m_strName, "P");
    EXPECT_EQ(back.m_BuildConfigs, plugin.m_BuildConfigs);
}
