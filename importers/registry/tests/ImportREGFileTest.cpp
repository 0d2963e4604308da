#include "importers/registry/ImportREGFile.h"

#include "common/LuaCompile.h"
#include "importers/WorkProgress.h"
#include "testsupport/FileContents.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CTextCollector : public CScriptTextSink {
public:
    void InsertTextAtCaret(const std::string& text) override { inserted.push_back(text); }
    std::string All() const {
        std::string all;
        for (const auto& text : inserted)
            all += text;
        return all;
    }
    std::vector<std::string> inserted;
};

class CCancelAfter : public CWorkCancel {
public:
    explicit CCancelAfter(int polls) : m_polls(polls) {}
    void SetStatusText(const std::string& text) override { statuses.push_back(text); }
    bool PumpAndTestCancel() override { return m_polls-- <= 0; }
    std::vector<std::string> statuses;

private:
    int m_polls;
};

// The lines inserted between the comment line and the final line break.
std::vector<std::string> ValueLines(const CTextCollector& sink) {
    std::vector<std::string> lines;
    for (size_t i = 1; i + 1 < sink.inserted.size(); ++i)
        lines.push_back(sink.inserted[i].substr(2));
    return lines;
}

std::string Utf16(const std::string& text) {
    std::string out = "\xFF\xFE";
    for (char c : text) {
        out += c;
        out += '\0';
    }
    return out;
}

struct ImportCase {
    const char* why;
    std::string file;
    std::vector<std::string> lines;
};

class ImportREGFileTest : public ::testing::Test {
protected:
    // Imports the text; the lines also compile as one Lua 5.1 chunk.
    bool Import(const std::string& bytes, CTextCollector& sink, CWorkCancel* work = nullptr) {
        const std::string path = m_temp.Write("import.reg", bytes);
        CImportREGFile importer(sink, work);
        const bool ok = importer.Import(path);
        m_error = importer.GetErrorText();
        std::string luaError;
        EXPECT_TRUE(CompileLuaChunk(sink.All(), "import", luaError)) << luaError << "\n" << sink.All();
        return ok;
    }
    CTempFolder m_temp;
    std::string m_error;
};

TEST_F(ImportREGFileTest, EveryDataFormBecomesItsLine) {
    const std::string v5 = "Windows Registry Editor Version 5.00\r\n\r\n";
    const std::string v4 = "REGEDIT4\r\n\r\n";
    const ImportCase cases[] = {
        {"a key without values writes its key line only", v5 + "[HKEY_CURRENT_USER\\Software\\Empty]\r\n",
         {"Registry.CreateKey(HKEY_CURRENT_USER,\"Software\\\\Empty\");"}},
        {"a key with values writes value lines only; @ is the default value",
         v5 + "[HKEY_LOCAL_MACHINE\\Software\\A]\r\n@=\"def\"\r\n\"Name\"=\"x\"\r\n",
         {"Registry.SetValue(HKEY_LOCAL_MACHINE,\"Software\\\\A\",\"\",\"def\",REG_SZ);",
          "Registry.SetValue(HKEY_LOCAL_MACHINE,\"Software\\\\A\",\"Name\",\"x\",REG_SZ);"}},
        {"dwords in decimal", v5 + "[HKEY_USERS\\K]\r\n\"Count\"=dword:0000000a\r\n\"Max\"=dword:ffffffff\r\n",
         {"Registry.SetValue(HKEY_USERS,\"K\",\"Count\",\"10\",REG_DWORD);",
          "Registry.SetValue(HKEY_USERS,\"K\",\"Max\",\"4294967295\",REG_DWORD);"}},
        {"raw bytes, 64-bit values too", v5 + "[HKEY_USERS\\K]\r\n\"B\"=hex:01,ab,ff\r\n\"Q\"=hex(b):01,00\r\n",
         {"Registry.SetValue(HKEY_USERS,\"K\",\"B\",\"01 AB FF\",REG_BINARY);",
          "Registry.SetValue(HKEY_USERS,\"K\",\"Q\",\"01 00\",REG_BINARY);"}},
        {"version 5 expandable and multi-strings are UTF-16",
         v5 + "[HKEY_USERS\\K]\r\n\"E\"=hex(2):25,00,53,00,00,00\r\n\"M\"=hex(7):61,00,00,00,62,00,00,00,00,00\r\n",
         {"Registry.SetValue(HKEY_USERS,\"K\",\"E\",\"%S\",REG_EXPAND_SZ);",
          "Registry.SetValue(HKEY_USERS,\"K\",\"M\",\"a|b||\",REG_MULTI_SZ);"}},
        {"REGEDIT4 expandable and multi-strings are 8-bit, every byte counts",
         v4 + "[HKEY_USERS\\K]\r\n\"E\"=hex(2):25,53,79,73,25,00\r\n\"M\"=hex(7):61,00,62,00,00\r\n",
         {"Registry.SetValue(HKEY_USERS,\"K\",\"E\",\"%Sys%\",REG_EXPAND_SZ);",
          "Registry.SetValue(HKEY_USERS,\"K\",\"M\",\"a|b||\",REG_MULTI_SZ);"}},
        {"escaped backslashes and quotes in a string mean one of each",
         v5 + "[HKEY_USERS\\K]\r\n\"Path\"=\"C:\\\\Temp\"\r\n\"Q\"=\"say \\\"hi\\\"\"\r\n",
         {"Registry.SetValue(HKEY_USERS,\"K\",\"Path\",\"C:\\\\Temp\",REG_SZ);",
          "Registry.SetValue(HKEY_USERS,\"K\",\"Q\",\"say \\\"hi\\\"\",REG_SZ);"}},
        {"continued lines are joined before decoding",
         v5 + "[HKEY_USERS\\K]\r\n\"Long\"=hex:01,02,\\\r\n  03,04,\\\r\n  05\r\n",
         {"Registry.SetValue(HKEY_USERS,\"K\",\"Long\",\"01 02 03 04 05\",REG_BINARY);"}},
        {"deletions keep their minus", v5 + "[-HKEY_CURRENT_USER\\Gone]\r\n\r\n[HKEY_USERS\\K]\r\n\"Old\"=-\r\n",
         {"Registry.CreateKey(-HKEY_CURRENT_USER,\"Gone\");", "Registry.SetValue(HKEY_USERS,\"K\",\"Old\",\"-\",REG_SZ);"}},
        {"an indented section line belongs to the section before; a root without a path",
         v5 + "[HKEY_USERS]\r\n  [HKEY_USERS\\Not]\r\n\"V\"=\"1\"\r\n",
         {"Registry.SetValue(HKEY_USERS,\"\",\"V\",\"1\",REG_SZ);"}},
        {"a comment line writes nothing without =", v5 + "[HKEY_USERS\\K]\r\n;just a note\r\n", {}},
        {"a root in lower case is written as the root's name", v5 + "[hkey_users\\K]\r\n",
         {"Registry.CreateKey(HKEY_USERS,\"K\");"}},
    };
    for (const ImportCase& c : cases) {
        CTextCollector sink;
        EXPECT_TRUE(Import(c.file, sink)) << c.why << ": " << m_error;
        EXPECT_EQ(ValueLines(sink), c.lines) << c.why;
    }
}

TEST_F(ImportREGFileTest, CommentAndFinalLineBreakFrameTheLines) {
    CTextCollector sink;
    ASSERT_TRUE(Import("REGEDIT4\n[HKEY_USERS\\K]\n", sink));
    const std::string path = m_temp / "import.reg";
    EXPECT_EQ(sink.inserted, (std::vector<std::string>{"\r\n--Imported from REG file: " + path,
                                                      "\r\nRegistry.CreateKey(HKEY_USERS,\"K\");", "\r\n"}));
}

TEST_F(ImportREGFileTest, Utf16FileWithByteOrderMark) {
    CTextCollector sink;
    ASSERT_TRUE(Import(Utf16("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_USERS\\K]\r\n\"A\"=\"\xE9t\xE9\"\r\n"), sink))
        << m_error;
    EXPECT_EQ(ValueLines(sink), std::vector<std::string>{"Registry.SetValue(HKEY_USERS,\"K\",\"A\",\"\xE9t\xE9\",REG_SZ);"});
}

// Texts of the file can never leave their string literal, and a root must be a registry root.
TEST_F(ImportREGFileTest, HostileFilesStayInsideTheirStrings) {
    const std::string v5 = "Windows Registry Editor Version 5.00\r\n";
    const ImportCase cases[] = {
        {"quotes, a lone CR and control characters in key, name and data",
         v5 + "[HKEY_USERS\\K\"); os.exit(1) --]\r\n\"N\x01\"=\"a\rb\x1b\"\r\n",
         {"Registry.SetValue(HKEY_USERS,\"K\\\"); os.exit(1) --\",\"N\\001\",\"a\\rb\\027\",REG_SZ);"}},
        {"expandable data with a line feed and a digit after a control character",
         v5 + "[HKEY_USERS\\K]\r\n\"E\"=hex(2):41,00,0a,00,31,00,02,00,37,00,00,00\r\n",
         {"Registry.SetValue(HKEY_USERS,\"K\",\"E\",\"A\\n1\\0027\",REG_EXPAND_SZ);"}},
    };
    for (const ImportCase& c : cases) {
        CTextCollector sink;
        EXPECT_TRUE(Import(c.file, sink)) << c.why << ": " << m_error;
        EXPECT_EQ(ValueLines(sink), c.lines) << c.why;
    }

    CTextCollector sink;
    EXPECT_FALSE(Import(v5 + "[HKEY_USERS\\A]\r\n[os.exit(1)\\K]\r\n\"V\"=\"1\"\r\n", sink));
    EXPECT_EQ(m_error, "Unknown registry root key \"os.exit(1)\" in the section [os.exit(1)\\K]");
    EXPECT_EQ(ValueLines(sink), std::vector<std::string>{"Registry.CreateKey(HKEY_USERS,\"A\");"})
        << "the lines before stay, nothing of the bad section is written";

    const std::string odd = m_temp.Write("odd\nos.exit(1)\n.reg", "REGEDIT4\n[HKEY_USERS\\K]\n");
    CTextCollector pathSink;
    CImportREGFile importer(pathSink);
    ASSERT_TRUE(importer.Import(odd));
    EXPECT_EQ(pathSink.inserted[0], "\r\n--Imported from REG file: " + m_temp.Path() + "/odd\\nos.exit(1)\\n.reg");
    std::string luaError;
    EXPECT_TRUE(CompileLuaChunk(pathSink.All(), "import", luaError)) << luaError;
}

TEST_F(ImportREGFileTest, FailuresNameTheirCause) {
    const struct {
        std::string file;
        const char* error;
    } cases[] = {
        {"", "Not a valid REG file.  Must have at least two lines."},
        {"REGEDIT4\r\n", "Not a valid REG file.  Must have at least two lines."},
        {"REGEDIT5\r\n[HKEY_USERS\\K]\r\n", "Could not identify .REG file format."},
    };
    for (const auto& c : cases) {
        CTextCollector sink;
        EXPECT_FALSE(Import(c.file, sink));
        EXPECT_EQ(m_error, c.error);
        EXPECT_TRUE(sink.inserted.empty());
    }
    CTextCollector sink;
    CImportREGFile importer(sink);
    EXPECT_FALSE(importer.Import(m_temp / "missing.reg"));
    EXPECT_EQ(importer.GetErrorText(), "The specified file does not exist: " + (m_temp / "missing.reg"));
}

TEST_F(ImportREGFileTest, CancelKeepsTheLinesWrittenSoFar) {
    std::string file = "REGEDIT4\r\n";
    for (int i = 0; i < 20; ++i)
        file += "[HKEY_USERS\\K" + std::to_string(i) + "]\r\n";
    CTextCollector sink;
    CCancelAfter cancel(12);
    EXPECT_FALSE(Import(file, sink, &cancel));
    EXPECT_EQ(m_error, "Operation cancelled by user");
    EXPECT_GT(sink.inserted.size(), 2u);
    EXPECT_LT(sink.inserted.size(), 22u);
    EXPECT_EQ(sink.inserted.back(), "\r\n");
    EXPECT_EQ(cancel.statuses.front(), "Loading REG file...");
}

TEST(ImportREGFileParts, HexDigitsAndLuaEscapes) {
    EXPECT_EQ(CImportREGFile::ParseHexDigits("ff"), 255u);
    EXPECT_EQ(CImportREGFile::ParseHexDigits("12345"), 0x1234u) << "at most four digits";
    EXPECT_EQ(CImportREGFile::ParseHexDigits("g1"), 0u);
    EXPECT_EQ(CImportREGFile::EscapeLuaString("a\\b\"c'd\r\ne\tf\x07\x08\x7f"),
              "a\\\\b\\\"c\\'d\\r\\ne\\tf\\a\\b\\127");
}

} // namespace
