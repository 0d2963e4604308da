/*
 * Checks how the colour scheme names of a skin are read, first from plain themes.ini text and then
 * from a built module. ParseSkinColorSchemes gets the text directly, so the section rules can be
 * tried row by row. GetSkinColorSchemes gets module files that BuildSkin makes with the mingw-w64
 * tools in a temporary folder. Both functions fill a list passed in by the caller, and the tests
 * put a stale entry there to see that old content is dropped.
 */
#include "common/QNExecute.h"
#include "model/ProjectData.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

namespace {

// Builds a resource-only skin module with mingw-w64 from a resource script; the error text when
// the tools fail.
std::string BuildSkin(const CTempFolder& tmp, const std::string& rc, const std::string& name) {
    tmp.Write("skin.rc", rc);
    // With -nostdlib there is no runtime start code, so the module brings its own entry point;
    // returning 1 tells the Windows loader that start-up succeeded.
    tmp.Write(
        "entry.c",
        "int DllEntry(void* h, unsigned r, void* p) { (void)h; (void)r; (void)p; return 1; }\n");
    // The order matters: windres makes skin.res, which gcc then links.
    const std::pair<std::string, std::string> steps[] = {
        {"/usr/bin/x86_64-w64-mingw32-windres", "-O coff -o skin.res skin.rc"},
        {"/usr/bin/x86_64-w64-mingw32-gcc",
         "-shared -nostdlib -s -Wl,-e,DllEntry -o " + name + " entry.c skin.res"},
    };
    for (const auto& [program, args] : steps) {
        std::string out, err;
        // Starts as a failure, so a call that never sets it is not taken for success.
        uint32_t exitCode = 1;
        const int rc = CQNExecute().ExecuteToStrings(&out, &err, program, args, tmp.Path(),
                                                     &exitCode, nullptr);
        if (rc != 0 || exitCode != 0)
            return program + " " + args + " failed: " + err;
    }
    return std::string();
}

} // namespace

TEST(SkinColorSchemes, FileSectionsWithBothLinesAreListedInOrder) {
    struct Row {
        const char* ini;
        std::vector<std::string> schemes;
        const char* why;
    };
    // In the second row "[file.Blue]" yields "Blue": the prefix matches in either case, while the
    // name keeps its own. Silver lacks Sizes and is dropped.
    const Row rows[] = {
        {"[File.Normal]\r\nColorSchemes = NormalColor\r\nSizes = NormalSize\r\n",
         {"Normal"},
         "the plain case"},
        {"[Documentation]\nx=1\n  [file.Blue]  \nsizes=S\ncolorschemes= C "
         "\n[File.Silver]\nColorSchemes=C\n",
         {"Blue"},
         "letter case and blanks do not matter; a section needs both lines"},
        {"[File.A]\nColorSchemes=C\n[Other]\nSizes=S\n[File.B]\nSizes=S\nColorSchemes=C\n",
         {"B"},
         "another section ends the file section"},
        {"[File.A]\n;Sizes=S\nColorSchemes=C\n[File.B]\n; a comment\nColorSchemes=C\nSizes=S\n",
         {"B"},
         "comment lines are recognised by their first character"},
        {"ColorSchemes=C\nSizes=S\n[File.A]\n=Sizes\nColorSchemes=\nSizes=S\n",
         {},
         "no section, empty values"},
    };
    for (const Row& row : rows) {
        std::vector<std::string> schemes = {"stale"};
        ParseSkinColorSchemes(row.ini, schemes);
        EXPECT_EQ(schemes, row.schemes) << row.why;
    }
}

TEST(SkinColorSchemes, ReadFromTheThemeListOfASkinModule) {
    CTempFolder tmp;
    tmp.Write("themes.ini", "[File.Normal]\r\nColorSchemes = NormalColor\r\nSizes = NormalSize\r\n"
                            "[File.Dark]\r\nColorSchemes = DarkColor\r\nSizes = NormalSize\r\n");
    const std::string error =
        BuildSkin(tmp, "THEMES_INI TEXTFILE \"themes.ini\"\nSTRINGTABLE { 5000 \"Skin\" }\n",
                  "good.cjstyles");
    ASSERT_EQ(error, "");
    std::vector<std::string> schemes;
    GetSkinColorSchemes(tmp / "good.cjstyles", schemes);
    EXPECT_EQ(schemes, (std::vector<std::string>{"Normal", "Dark"}));

    // The same theme list goes in, but under string 5001 instead of 5000, so the refusal cannot
    // come from a missing list.
    ASSERT_EQ(BuildSkin(tmp, "THEMES_INI TEXTFILE \"themes.ini\"\nSTRINGTABLE { 5001 \"Other\" }\n",
                        "unsigned.cjstyles"),
              "");
    struct Row {
        std::string path;
        const char* why;
    };
    const Row refused[] = {
        {tmp / "unsigned.cjstyles", "a module without the skin's string"},
        {tmp / "themes.ini", "not a module"},
        {tmp / "missing.cjstyles", "no file"},
    };
    for (const Row& row : refused) {
        // A refused file must also empty the list.
        schemes = {"stale"};
        GetSkinColorSchemes(row.path, schemes);
        EXPECT_TRUE(schemes.empty()) << row.why;
    }
}
