#include "common/VersionResource.h"
#include "common/tests/VersionBlockFixture.h"

#include <gtest/gtest.h>

namespace {

const uint16_t kFile[4] = {1, 2, 3, 4};
const uint16_t kProduct[4] = {5, 6, 7, 8};

std::vector<uint8_t> Sample() {
    return VersionBlock(kFile, kProduct, "040904b0",
                        {CVersionNode::Text("CompanyName", "Quentara"),
                         CVersionNode::Text("ProductVersion", "5.6 beta \xE9")},
                        {0x09, 0x04, 0xB0, 0x04, 0x07, 0x04, 0xE4, 0x04});
}

TEST(VersionResource, FixedInformationTranslationsAndStrings) {
    std::vector<uint8_t> block = Sample();
    CFixedFileInfo fixed;
    ASSERT_TRUE(VerQueryFixedFileInfo(block, fixed));
    EXPECT_EQ(fixed.fileVersionMS, 0x00010002u);
    EXPECT_EQ(fixed.fileVersionLS, 0x00030004u);
    EXPECT_EQ(fixed.productVersionMS, 0x00050006u);
    EXPECT_EQ(fixed.productVersionLS, 0x00070008u);

    auto translations = VerQueryTranslations(block);
    ASSERT_EQ(translations.size(), 2u);
    EXPECT_EQ(translations[0], std::make_pair(uint16_t(0x0409), uint16_t(0x04B0)));
    EXPECT_EQ(translations[1], std::make_pair(uint16_t(0x0407), uint16_t(0x04E4)));

    std::string text;
    ASSERT_TRUE(VerQueryString(block, "\\StringFileInfo\\040904B0\\productversion", text));
    EXPECT_EQ(text, "5.6 beta \xE9");
    ASSERT_TRUE(VerQueryString(block, "\\StringFileInfo\\040904b0\\CompanyName", text));
    EXPECT_EQ(text, "Quentara");
    EXPECT_FALSE(VerQueryString(block, "\\StringFileInfo\\040904b0\\PrivateBuild", text));
    EXPECT_FALSE(VerQueryString(block, "\\StringFileInfo\\04070000\\CompanyName", text));
}

TEST(VersionResource, BrokenBlocksFindNothing) {
    const std::vector<uint8_t> good = Sample();
    CFixedFileInfo fixed;
    std::string text;
    // Every truncation, and every length field blown up, stays inside the bytes.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        std::vector<uint8_t> b(good.begin(), good.begin() + long(cut));
        VerQueryFixedFileInfo(b, fixed);
        VerQueryTranslations(b);
        VerQueryString(b, "\\StringFileInfo\\040904b0\\ProductVersion", text);
    }
    for (size_t at = 0; at + 1 < good.size(); at += 2) {
        std::vector<uint8_t> b = good;
        b[at] = 0xFF;
        b[at + 1] = 0xFF;
        VerQueryFixedFileInfo(b, fixed);
        VerQueryTranslations(b);
        VerQueryString(b, "\\StringFileInfo\\040904b0\\ProductVersion", text);
    }
    std::vector<uint8_t> noSignature = good;
    noSignature[40] ^= 0xFF; // inside the fixed information's signature
    EXPECT_FALSE(VerQueryFixedFileInfo(noSignature, fixed));
    EXPECT_FALSE(VerQueryFixedFileInfo({}, fixed));
    EXPECT_TRUE(VerQueryTranslations({}).empty());
}

} // namespace

#include "common/QNExecute.h"
#include "common/QNGetFileVersionInfo.h"
#include "testsupport/TempFolder.h"

#include <fstream>

namespace {

// Links a resource script into a small 32-bit DLL with the mingw-w64 tools; the error text
// when that fails.
std::string LinkDll(const CTempFolder& t, const std::string& name, const std::string& rc) {
    std::ofstream(t / (name + ".rc")) << rc;
    std::ofstream(t / "entry.c") << "int DllEntry(void* h, unsigned r, void* p) { (void)h; (void)r; (void)p; return 1; }\n";
    const std::pair<std::string, std::string> steps[] = {
        {"/usr/bin/i686-w64-mingw32-windres", "-O coff -o " + name + ".res " + name + ".rc"},
        {"/usr/bin/i686-w64-mingw32-gcc", "-shared -nostdlib -s -Wl,-e,_DllEntry -o " + name + ".dll entry.c " + name + ".res"},
    };
    for (const auto& [program, args] : steps) {
        std::string out, err;
        uint32_t exitCode = 1;
        if (CQNExecute().ExecuteToStrings(&out, &err, program, args, t.Path(), &exitCode, nullptr) != 0 || exitCode != 0)
            return program + " " + args + ": " + err;
    }
    return std::string();
}

TEST(FileVersionInfo, ReadsTheVersionResourceOfARealDll) {
    CTempFolder t;
    const std::string rc =
        "1 VERSIONINFO\n FILEVERSION 9,8,7,6\n PRODUCTVERSION 1,2,3,4\n"
        "BEGIN\n BLOCK \"StringFileInfo\"\n BEGIN\n  BLOCK \"040704e4\"\n  BEGIN\n"
        "   VALUE \"ProductVersion\", \"1.2 Gold\"\n   VALUE \"PrivateBuild\", \"nightly\"\n  END\n END\n"
        " BLOCK \"VarFileInfo\"\n BEGIN\n  VALUE \"Translation\", 0x407, 1252\n END\nEND\n";
    const std::string error = LinkDll(t, "Full", rc);
    ASSERT_EQ(error, "");
    CQNGetFileVersionInfo info;
    EXPECT_EQ(info.GetFileVersion(t / "full.DLL"), "9.8.7.6");
    EXPECT_EQ(info.GetProductVersion(t / "Full.dll"), "1.2 Gold");
    EXPECT_EQ(info.GetPrivateBuild(t / "Full.dll"), "nightly");
}

TEST(FileVersionInfo, FallsBackToTheFixedNumbers) {
    CTempFolder t;
    // The translation names a language that has no string table.
    const std::string rc =
        "1 VERSIONINFO\n FILEVERSION 2,0,0,1\n PRODUCTVERSION 3,1,0,7\n"
        "BEGIN\n BLOCK \"StringFileInfo\"\n BEGIN\n  BLOCK \"040904b0\"\n  BEGIN\n"
        "   VALUE \"ProductVersion\", \"other language\"\n  END\n END\n"
        " BLOCK \"VarFileInfo\"\n BEGIN\n  VALUE \"Translation\", 0x407, 1252\n END\nEND\n";
    ASSERT_EQ(LinkDll(t, "Fixed", rc), "");
    ASSERT_EQ(LinkDll(t, "None", "7 RCDATA { \"no version\" }\n"), "");
    t.Write("plain.txt", "not an executable");
    CQNGetFileVersionInfo info;
    EXPECT_EQ(info.GetProductVersion(t / "Fixed.dll"), "3.1.0.7");
    EXPECT_EQ(info.GetPrivateBuild(t / "Fixed.dll"), "");
    for (const char* name : {"None.dll", "plain.txt", "missing.dll"}) {
        EXPECT_EQ(info.GetFileVersion(t / name), "") << name;
        EXPECT_EQ(info.GetProductVersion(t / name), "") << name;
        EXPECT_EQ(info.GetPrivateBuild(t / name), "") << name;
    }
}

} // namespace
