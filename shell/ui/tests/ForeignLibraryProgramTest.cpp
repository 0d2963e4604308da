// The program as a user starts it with a foreign copy of a library it opens on demand first on
// its search path (LD_LIBRARY_PATH): a library of the right name without the functions, or a
// file of that name that is no library at all. The feature that needs the library fails naming
// it; the program goes on.
#include "cmake/TestPaths.h"
#include "platform/FileFind.h"
#include "shell/ui/tests/ProgramRun.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The folder of the build tree holding an empty library under the name of libtiff ("tiff") or
// libzip ("zip"), and that name.
fs::path EmptyLibraryFolder(const char* which) {
    return BuildTree() / "tests/empty-libraries" / which;
}
std::string LibraryName(const char* which) {
    for (const auto& entry : fs::directory_iterator(EmptyLibraryFolder(which)))
        return entry.path().filename().string();
    return {};
}

// vrkdesign with the folder first on its library search path and the further variables.
ProgramRun RunWithLibraries(const CTempFolder& folder, const fs::path& libraries,
                            const std::string& variables, const std::string& arguments) {
    return RunProgramFile("/usr/bin/env", folder,
                          "LD_LIBRARY_PATH='" + libraries.string() + "' " + variables + " '" +
                              (BuildTree() / "bin/vrkdesign").string() + "' " + arguments);
}

// The sample project with a TIFF picture as the background of the install window.
std::string ProjectWithTiffBackground(const CTempFolder& folder) {
    fs::copy(fs::path(VRK_SOURCE_DIR) / "samples", folder / "project", fs::copy_options::recursive);
    // A TIFF signature is all the format guess needs; the library is asked before anything else.
    const std::string picture = folder.Write("project/back.tif", std::string("II*\0\10\0\0\0", 8));
    std::string text = ReadFileText(folder / "project/sample.vrk");
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{"<ShowBackGroundWindow>0</ShowBackGroundWindow>",
                                              "<ShowBackGroundWindow>1</ShowBackGroundWindow>"},
          {"<WindowAppearance>1</WindowAppearance>", "<WindowAppearance>2</WindowAppearance>"},
          {"<ImageFile/>", "<ImageFile>" + picture + "</ImageFile>"}}) {
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            text.replace(at, from.size(), to);
    }
    return folder.Write("project/tiff.vrk", text);
}

} // namespace

// A build whose background is a TIFF picture, with libtiff of the right name but without its
// functions, or not loadable at all: the build fails naming the library and what is wrong with
// it, as a failed build (status 1, "Build failed"), and leaves no temporary build folder.
TEST(ForeignLibraryProgram, ABuildNeedingALibraryThatFallsShortFailsNamingIt) {
    const std::string soname = LibraryName("tiff");
    ASSERT_FALSE(soname.empty());
    CTempFolder unloadable;
    unloadable.Write(soname, "not a library");
    const struct {
        fs::path libraries;
        std::string reason;
    } cases[] = {
        {EmptyLibraryFolder("tiff"),
         "the library " + soname + " could not be used: it has no function TIFF"},
        {unloadable.Path(), "the library " + soname + " could not be loaded: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.libraries.string());
        CTempFolder folder;
        const std::string project = ProjectWithTiffBackground(folder);
        const fs::path temp = folder / "tmp";
        fs::create_directories(temp);
        const ProgramRun run =
            RunWithLibraries(folder, c.libraries, "TMPDIR='" + temp.string() + "'",
                             "'" + project + "' /BUILD /STDOUT");
        EXPECT_EQ(run.status, 2057 % 256) << "the status is the error number modulo 256" << run.out << run.err;
        EXPECT_NE(
            run.out.find("Error 2057: Image could not be read: " + folder / "project/back.tif" +
                         " :: Failed to load image. Code 9: " + c.reason),
            std::string::npos)
            << run.out;
        EXPECT_NE(run.out.find("Build failed - "), std::string::npos) << run.out;
        EXPECT_TRUE(fs::is_empty(temp)) << "the temporary build folder is removed";
    }
}

// The design window opens with an empty libzip first on its search path.
TEST(ForeignLibraryProgram, TheWindowStartsWithALibraryThatFallsShort) {
    CTempFolder folder;
    const ProgramRun run =
        RunWithLibraries(folder, EmptyLibraryFolder("zip"),
                         "QT_QPA_PLATFORM=offscreen VRK_EXIT_AT_FIRST_IDLE=1", "");
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("first idle after show"), std::string::npos) << run.out << run.err;
}
