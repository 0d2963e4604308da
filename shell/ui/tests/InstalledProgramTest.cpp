// The installation as a Linux user makes it: "cmake --install" of this build tree into a fresh
// prefix, then the installed program building the sample project with the data it finds under
// the prefix's share/vrkdesign, and the setup read back whole.
#include "cmake/TestPaths.h"
#include "shell/ui/tests/ProgramRun.h"
#include "testsupport/SetupReadBack.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

TEST(InstalledProgram, InstallsIntoAPrefixAndBuildsTheSampleFromThere) {
    CTempFolder folder;
    const fs::path prefix = folder / "prefix";
    const std::string install = std::string("'") + VRK_CMAKE_COMMAND + "' --install '" + BuildTree().string() +
                                "' --prefix '" + prefix.string() + "' >'" + (folder / "install.txt") + "' 2>&1";
    ASSERT_EQ(std::system(install.c_str()), 0) << ReadFileText(folder / "install.txt");

    const char* const installed[] = {
        "bin/vrkdesign",
        "bin/QNScriptEditor",
        "bin/vrkcrashreport",
        "share/vrkdesign/Data/_help_map.xml",
        "share/vrkdesign/Data/x86/w32wiz.da1",
        "share/vrkdesign/Data/x64/w32wiz.da2",
        "share/vrkdesign/Languages/language_map.xml",
        "share/vrkdesign/Docs/vrkhelp/index.htm",
        "share/vrkdesign/Docs/vrkhelp/Program_Reference/Actions/File.Copy.htm",
        "share/vrkdesign/ScriptEditorHelp/index.htm",
        "share/vrkdesign/ScriptEditorHelp/Program_Reference/Actions/index.htm",
        "share/applications/com.quentara.vrkdesign.desktop",
        "share/applications/com.quentara.QNScriptEditor.desktop",
        "share/icons/hicolor/scalable/apps/com.quentara.vrkdesign.svg",
        "share/icons/hicolor/scalable/apps/com.quentara.QNScriptEditor.svg",
        "share/metainfo/com.quentara.vrkdesign.metainfo.xml",
        "share/mime/packages/vrkdesign-project.xml",
    };
    for (const char* path : installed)
        EXPECT_TRUE(fs::is_regular_file(prefix / path)) << path;
    EXPECT_FALSE(fs::exists(prefix / "bin/Data")) << "the data belongs under share/, not beside the programs";

    // The sample travels: its files are named from its own folder and its messages file from
    // the program's data folder, which the installed program finds under the prefix.
    fs::copy(fs::path(VRK_SOURCE_DIR) / "samples", folder / "project", fs::copy_options::recursive);
    const ProgramRun run = RunProgramFile(prefix / "bin/vrkdesign", folder,
                                          "'" + (folder / "project/sample.vrk") + "' /BUILD /STDOUT");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("Build completed successfully - 0 errors, "), std::string::npos) << run.out;
    const std::string files = folder / "project/files/";
    EXPECT_EQ(ReadSetupBack(folder / "out/sample/Default/sample_setup.exe"),
              (std::vector<std::string>{ReadFileText(files + "readme.txt"), ReadFileText(files + "license.txt")}));
}
