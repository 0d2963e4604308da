/*
 * Tests the build step that puts action plug-ins and their support files into a setup. Plug-in
 * files and templates are written to the plug-in folder, and ScanPluginFolder makes them known to
 * the document. IncludeActionPlugins then goes through the project's entries and asks each library
 * for its dependencies through an exported function. A fake loader answers with plain functions of
 * the test in place of real libraries. The carried paths end up in m_PrimerFilePaths, in order.
 */
#include "actions/PluginLoader.h"
#include "builder/tests/ContentsFixture.h"
#include "common/DirectoryManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

namespace {

// The dependency exports of the test plug-ins.
int Charts(char* buffer, int* size) {
    // Names are separated by a vertical bar, and the empty entries at the end must be ignored. The
    // text has 30 characters, so a buffer of 31 is the smallest that also holds the terminating
    // zero.
    const char* names = "charts.dat|shared\\common.dll||";
    if (*size <= int(std::strlen(names)))
        return -1;
    std::strcpy(buffer, names);
    return 0;
}
int Maps(char* buffer, int* size) {
    const char* names = "shared\\common.dll";
    std::strcpy(buffer, *size > 20 ? names : "");
    return 0;
}
// A list longer than the first buffer: the host must ask again with the size it is told.
int LongList(char* buffer, int* size) {
    static const std::string names = std::string(120, 'x') + ".bin|" + "data.bin";
    // The list has 120 + 5 + 8 = 133 characters. The size told back is 133, without the
    // terminating zero, and a second call with exactly 133 would fail again, so the caller has to
    // offer at least 134.
    if (*size <= int(names.size())) {
        *size = int(names.size());
        return -1;
    }
    std::memcpy(buffer, names.c_str(), names.size() + 1);
    return 0;
}
int Empty(char* buffer, int*) {
    buffer[0] = 0;
    return 0;
}
int NamesMissingFile(char* buffer, int*) {
    std::strcpy(buffer, "gone.dat");
    return 0;
}

// Stands for a loaded library with at most one export. A null function looks to the caller just
// like a library that lacks the export.
class CFakeLibrary : public CPluginLibrary {
public:
    explicit CFakeLibrary(void* function) : m_function(function) {}
    void* GetExport(const char* name) override {
        return std::strcmp(name, "qnPlg_GetDependencies") == 0 ? m_function : nullptr;
    }
    void* m_function;
};

// Libraries by file name; a library listed with null has no dependency export, one not listed
// cannot be loaded.
class CFakeLoader : public CPluginLoader {
public:
    std::unique_ptr<CPluginLibrary> Load(const std::string& path) override {
        // The folder is dropped from the key, so test plug-ins need different file names even when
        // they lie in different folders.
        auto it = m_libraries.find(std::filesystem::path(path).filename().string());
        if (it == m_libraries.end())
            return nullptr;
        return std::make_unique<CFakeLibrary>(it->second);
    }
    std::map<std::string, void*> m_libraries;
};

class IncludeActionPlugins : public BuilderTest {
protected:
    void SetUp() override {
        BuilderTest::SetUp();
        SetPluginLoader(&m_loader);
        m_plugins = GetProgramFolder(7);
    }
    void TearDown() override {
        // m_loader is a member of the fixture and is destroyed with it, so the registered pointer
        // has to be taken back before that.
        SetPluginLoader(nullptr);
        BuilderTest::TearDown();
    }
    // Installs a plug-in library in its own folder, described by a template.
    std::string Install(const std::string& folder, const std::string& file, const char* platform, void* dependencies) {
        std::filesystem::create_directories(m_plugins + "/" + folder);
        const std::string path = m_plugins + "/" + folder + "/" + file;
        std::ofstream(path) << "MZ";
        // A folder has one template for all its plug-ins, so entries add up here and the file is
        // rewritten with all of them. Otherwise installing maps.lmd would drop charts.lmd from the
        // template.
        std::string& entries = m_templates[folder];
        entries += "<Plugin><File>" + file + "</File><Name>" + file + "</Name><SDKVersion>2</SDKVersion><Platform>" +
                   platform + "</Platform></Plugin>";
        std::ofstream(m_plugins + "/" + folder + "/_plugin_template.xml")
            << "<PluginTemplates>" << entries << "</PluginTemplates>";
        // Null leaves the library unknown to the loader, so loading it fails. A test that wants a
        // library without the export lists it with null itself.
        if (dependencies)
            m_loader.m_libraries[file] = dependencies;
        return path;
    }
    void Support(const std::string& relative) {
        std::filesystem::create_directories(std::filesystem::path(m_plugins + "/" + relative).parent_path());
        std::ofstream(m_plugins + "/" + relative) << "support";
    }
    CActionPluginInfo* Use(CContentsBuilder& builder, const std::string& relative,
                           std::vector<std::string> configs = {"All"}) {
        auto* entry = new CActionPluginInfo;
        entry->m_strRelativePath = relative;
        entry->m_BuildConfigs = std::move(configs);
        return builder.m_ProjectData.ActionPlugins.AddTail(entry);
    }

    CFakeLoader m_loader;
    std::string m_plugins;
    std::map<std::string, std::string> m_templates;
};

TEST_F(IncludeActionPlugins, EachPluginAndEachOfItsSupportFilesIsCarriedOnce) {
    const std::string charts = Install("Charts", "charts.lmd", "x86", (void*)&Charts);
    const std::string maps = Install("Charts", "maps.lmd", "x86", (void*)&Maps);
    const std::string quiet = Install("Quiet", "quiet.lmd", "x86", nullptr);
    m_loader.m_libraries["quiet.lmd"] = nullptr;  // loads, but has no dependency export
    const std::string windows = Install("Windows", "native.lmd", "x86", nullptr);
    const std::string big = Install("Big", "big.lmd", "x86", (void*)&LongList);
    const std::string empty = Install("Empty", "empty.lmd", "x86", (void*)&Empty);
    Support("Charts/charts.dat");
    Support("Charts/shared/common.dll");
    Support("Big/" + std::string(120, 'x') + ".bin");
    Support("Big/data.bin");
    // Has to follow the installs, since the scan can only find what is already on disk.
    Doc().m_ActionPlugins.ScanPluginFolder();

    CContentsBuilder builder(&Doc());
    Use(builder, "Charts\\charts.lmd");
    Use(builder, "Charts\\maps.lmd");
    // This plug-in is never installed, so it must be excluded by its configuration before its
    // availability is checked; otherwise the step would end with 3051.
    Use(builder, "Release\\only.lmd", {"Release"});
    Use(builder, "Quiet\\quiet.lmd");
    Use(builder, "Windows\\native.lmd");
    Use(builder, "Big\\big.lmd");
    Use(builder, "Empty\\empty.lmd");
    ASSERT_EQ(builder.CSetupBuilderBase::IncludeActionPlugins(nullptr), 0) << builder.LastLine();

    // A plug-in is followed by its support files. Both charts.lmd and maps.lmd name common.dll,
    // which stands only after the first. native.lmd cannot be loaded, so its dependencies stay
    // unknown; it is still carried, with a log line and no error.
    EXPECT_EQ(builder.m_PrimerFilePaths,
              (std::vector<std::string>{charts, m_plugins + "/Charts/charts.dat", m_plugins + "/Charts/shared/common.dll",
                                        maps, quiet,
                                        windows, big, m_plugins + "/Big/" + std::string(120, 'x') + ".bin",
                                        m_plugins + "/Big/data.bin", empty}));
    EXPECT_TRUE(builder.HasLine("> Plugin Excluded: Release\\only.lmd"));
    EXPECT_EQ(builder.m_ProjectData.ActionPlugins.GetCount(), 6u) << "the excluded plug-in leaves the build copy";
    EXPECT_EQ(builder.CountLinesStarting("> Adding plugin support file: "), 4);
    EXPECT_EQ(builder.CountLinesStarting("> The plugin library cannot be loaded"), 1);
    EXPECT_EQ(builder.GetErrorCount(), 0);
}

TEST_F(IncludeActionPlugins, APluginThatCannotBeUsedEndsTheStep) {
    Install("X64", "wide.lmd", "x64", (void*)&Empty);
    Install("Broken", "broken.lmd", "x86", (void*)&NamesMissingFile);
    Doc().m_ActionPlugins.ScanPluginFolder();
    struct Row {
        const char* relative;
        int result;
        std::string error;
    } rows[] = {
        {"X64\\wide.lmd", 3052, "Error 3052: Error: \"X64\\wide.lmd\" plugin platform is not compatible with output platform."},
        {"Gone\\gone.lmd", 3051, "Error 3051: Error: Plugin \"Gone\\gone.lmd\" is not available"},
        {"Broken\\broken.lmd", 1033, "Error 1033: Plugin support file: \"" + m_plugins + "/Broken/gone.dat\" not found."},
    };
    for (const Row& row : rows) {
        CContentsBuilder builder(&Doc());
        Use(builder, row.relative);
        // Not installed either, so going on to it would log a second error; a count of one shows
        // that the step stopped.
        Use(builder, "Never\\reached.lmd");
        EXPECT_EQ(builder.CSetupBuilderBase::IncludeActionPlugins(nullptr), row.result) << row.relative;
        EXPECT_EQ(builder.LastLine(), row.error);
        EXPECT_EQ(builder.GetErrorCount(), 1) << row.relative;
    }
    CContentsBuilder wide(&Doc());
    // Only the platform differs from the refused row above, which shows that wide.lmd itself was
    // in order there.
    wide.m_config.Platform = 1;
    Use(wide, "X64\\wide.lmd");
    EXPECT_EQ(wide.CSetupBuilderBase::IncludeActionPlugins(nullptr), 0) << "a 64-bit setup takes it";

    CContentsBuilder none(&Doc());
    EXPECT_EQ(none.CSetupBuilderBase::IncludeActionPlugins(nullptr), 0);
    EXPECT_TRUE(none.m_lines.empty()) << "a project without plug-ins says nothing";
}

} // namespace
