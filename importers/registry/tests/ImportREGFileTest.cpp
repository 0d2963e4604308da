/*
 * Runs the registry file importer on small files written to a temporary folder and compares what
 * it hands to its sink with the exact Lua lines expected. A table row or test holds the bytes of a
 * file; the import sends its texts to a collector that keeps the inserts apart, and a helper
 * strips the frame around the script lines. The fixture's import helper also compiles the
 * collected text as Lua 5.1, so a wrongly quoted text fails even where no exact line is compared.
 * Tests that need the left-out list create their own importer, because the helper's importer is
 * gone when it returns.
 */
#include "importers/registry/ImportREGFile.h"

#include "common/LuaCompile.h"
#include "importers/WorkProgress.h"
#include "testsupport/FileContents.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using namespace std::string_literals;

// Keeps each insert as its own entry instead of one long text, because the tests check the number
// of inserts and what the first and last ones hold.
class CTextCollector : public CScriptTextSink {
public:
    void InsertTextAtCaret(const std::string& text) override { inserted.push_back(text); }
    // The inserts carry their own line breaks, so joining them without a separator gives the
    // script exactly as an editor would receive it.
    std::string All() const {
        std::string all;
        for (const auto& text : inserted)
            all += text;
        return all;
    }
    std::vector<std::string> inserted;
};

// Stands in for a user who cancels during an import: the moment is set by a count of polls, not by
// time, so a test run is repeatable.
class CCancelAfter : public CWorkCancel {
public:
    explicit CCancelAfter(int polls) : m_polls(polls) {}
    void SetStatusText(const std::string& text) override { statuses.push_back(text); }
    // The count is compared before it is lowered: with 2 the first two polls answer false and the
    // third finds 0 and answers true. Later polls find negative numbers and stay true.
    bool PumpAndTestCancel() override { return m_polls-- <= 0; }
    std::vector<std::string> statuses;

private:
    int m_polls;
};

// The lines inserted between the comment line and the final line break.
std::vector<std::string> ValueLines(const CTextCollector& sink) {
    std::vector<std::string> lines;
    // Starts at 1 to pass over the comment and stops before the last insert, the closing line
    // break. Writing the bound as i + 1 < size keeps it right for an empty sink, where size() - 1
    // would wrap to a huge number. The substr(2) drops the "\r\n" that starts each script line.
    for (size_t i = 1; i + 1 < sink.inserted.size(); ++i)
        lines.push_back(sink.inserted[i].substr(2));
    return lines;
}

// The text as a UTF-16LE file with its byte-order mark, every character as the registry editor
// writes it (a pair of units above U+FFFF).
std::string Utf16(const std::u16string& text) {
    std::string out = "\xFF\xFE";
    for (char16_t unit : text) {
        // Low byte first, as the mark FF FE announces. U+4E2D becomes 2D 4E, and U+1F600, held as
        // the units D83D and DE00, becomes 3D D8 00 DE.
        out += char(unit & 0xFF);
        out += char(unit >> 8);
    }
    return out;
}

// Takes each byte as one character up to U+00FF, so \xE9 becomes the unit 00E9. UTF-8 text would
// come out as one character per byte; text beyond 8 bits needs the char16_t overload.
std::string Utf16(const std::string& text) {
    std::string out = "\xFF\xFE";
    for (char c : text) {
        out += c;
        out += '\0';
    }
    return out;
}

// One row of a table: the reason shown when it fails, the whole file including its header line,
// and the script lines expected without the comment and closing break that ValueLines removes.
struct ImportCase {
    const char* why;
    std::string file;
    std::vector<std::string> lines;
};

class ImportREGFileTest : public ::testing::Test {
protected:
    // Imports the text; the lines also compile as one Lua 5.1 chunk.
    bool Import(const std::string& bytes, CTextCollector& sink, CWorkCancel* work = nullptr) {
        // The file keeps this fixed name in the test's folder, and a test may import it again by
        // that name after this helper returns.
        const std::string path = m_temp.Write("import.reg", bytes);
        CImportREGFile importer(sink, work);
        const bool ok = importer.Import(path);
        // The importer is local to this call, so its error text is copied out for the test to look
        // at afterwards.
        m_error = importer.GetErrorText();
        std::string luaError;
        // Runs for failed and cancelled imports too: a script that was cut short must still be
        // whole Lua statements.
        EXPECT_TRUE(CompileLuaChunk(sink.All(), "import", luaError)) << luaError << "\n" << sink.All();
        return ok;
    }
    CTempFolder m_temp;
    std::string m_error;
};

TEST_F(ImportREGFileTest, EveryDataFormBecomesItsLine) {
    // The header decides how hex(2) and hex(7) bytes are read. Under version 5 the bytes
    // 25,00,53,00,00,00 are the units "%", "S" and a closing NUL; under REGEDIT4 each byte is a
    // character of its own, so 25,53,79,73,25,00 gives "%Sys%".
    const std::string v5 = "Windows Registry Editor Version 5.00\r\n\r\n";
    const std::string v4 = "REGEDIT4\r\n\r\n";
    // Numbers to trace: hex(4) bytes 0a,01,00,00 are little-endian, so 0x0000010A, written as 266.
    // In hex(7) data each NUL turns into "|": "a", NUL, "b", NUL, NUL gives "a|b||", where the
    // last bar is the NUL that ends the list.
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
        {"raw bytes, written as hex or as type 3", v5 + "[HKEY_USERS\\K]\r\n\"B\"=hex:01,ab,ff\r\n\"T\"=hex(3):02\r\n",
         {"Registry.SetValue(HKEY_USERS,\"K\",\"B\",\"01 AB FF\",REG_BINARY);",
          "Registry.SetValue(HKEY_USERS,\"K\",\"T\",\"02\",REG_BINARY);"}},
        {"a 32-bit number written as four little-endian bytes",
         v5 + "[HKEY_USERS\\K]\r\n\"D\"=hex(4):0a,01,00,00\r\n",
         {"Registry.SetValue(HKEY_USERS,\"K\",\"D\",\"266\",REG_DWORD);"}},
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
        {"an indented section line belongs to the section before; a root without a path",
         v5 + "[HKEY_USERS]\r\n  [HKEY_USERS\\Not]\r\n\"V\"=\"1\"\r\n",
         {"Registry.SetValue(HKEY_USERS,\"\",\"V\",\"1\",REG_SZ);"}},
        {"a root in lower case is written as the root's name", v5 + "[hkey_users\\K]\r\n",
         {"Registry.CreateKey(HKEY_USERS,\"K\");"}},
    };
    for (const ImportCase& c : cases) {
        // A new sink for each row, since a collector is never emptied and the frame check in
        // ValueLines counts on holding one import only.
        CTextCollector sink;
        EXPECT_TRUE(Import(c.file, sink)) << c.why << ": " << m_error;
        EXPECT_EQ(ValueLines(sink), c.lines) << c.why;
    }
}

// The script never does something other than the file says: what the Registry actions cannot
// express, and names or data that 8-bit text cannot hold, stay out of the script and are named.
// Each case is imported as a version 5 UTF-16LE file and, where its text is 8-bit, as a
// REGEDIT4 file.
TEST_F(ImportREGFileTest, WhatTheScriptCannotSayIsLeftOutAndNamed) {
    const std::string notHeld = "it holds a character above U+00FF or a NUL, which 8-bit text cannot hold.";
    const struct {
        const char* why;
        // Holds no header line, because the loop below puts a different one in front for each
        // format. The row with a NUL in a name needs the s suffix on its literal; without it the
        // text would end at that NUL.
        std::u16string body;
        // Where a key's values are all left out, a CreateKey line is expected in their place: the
        // key itself is in the file and can be expressed.
        std::vector<std::string> lines;
        std::vector<std::string> leftOut;
    } cases[] = {
        {"a value deletion sets nothing", u"[HKEY_USERS\\K]\r\n\"Old\"=-\r\n\"New\"=\"1\"\r\n",
         {"Registry.SetValue(HKEY_USERS,\"K\",\"New\",\"1\",REG_SZ);"},
         {"Value \"Old\" of [HKEY_USERS\\K] was left out: the Registry actions cannot delete a value."}},
        {"a key deletion creates nothing", u"[-HKEY_CURRENT_USER\\Gone]\r\n\r\n[HKEY_USERS\\K]\r\n",
         {"Registry.CreateKey(HKEY_USERS,\"K\");"},
         {"Key [-HKEY_CURRENT_USER\\Gone] was left out: the Registry actions cannot delete a key."}},
        {"a quoted name runs to its closing quote, = and escapes included; comments are skipped",
         u"[HKEY_USERS\\K]\r\n; a=b is a note\r\n\"a=b\"=\"c\"\r\n\"C:\\\\Dir\\\\x.dll\"=dword:1\r\n"
         u"\"say \\\"hi\\\"\"=\"x\"\r\n",
         {"Registry.SetValue(HKEY_USERS,\"K\",\"a=b\",\"c\",REG_SZ);",
          "Registry.SetValue(HKEY_USERS,\"K\",\"C:\\\\Dir\\\\x.dll\",\"1\",REG_DWORD);",
          "Registry.SetValue(HKEY_USERS,\"K\",\"say \\\"hi\\\"\",\"x\",REG_SZ);"},
         {}},
        {"a key with only comments is still created", u"[HKEY_USERS\\K]\r\n;just a note\r\n;a=b\r\n",
         {"Registry.CreateKey(HKEY_USERS,\"K\");"}, {}},
        {"64-bit and typeless values have no Registry type; the key is still created",
         u"[HKEY_USERS\\K]\r\n\"Q\"=hex(b):01,00,00,00,00,00,00,00\r\n\"N\"=hex(0):\r\n",
         {"Registry.CreateKey(HKEY_USERS,\"K\");"},
         {"Value \"Q\" of [HKEY_USERS\\K] was left out: the Registry actions have no type for hex(b) data.",
          "Value \"N\" of [HKEY_USERS\\K] was left out: the Registry actions have no type for hex(0) data."}},
        {"an entry without name=data", u"[HKEY_USERS\\K]\r\n\"broken\r\n@\"x\"\r\n",
         {"Registry.CreateKey(HKEY_USERS,\"K\");"},
         {"Line \"\"broken\" of [HKEY_USERS\\K] was left out: it is no value entry (a quoted name or @, then \"=\" "
          "and the data).",
          "Line \"@\"x\"\" of [HKEY_USERS\\K] was left out: it is no value entry (a quoted name or @, then \"=\" "
          "and the data)."}},
        {"names beyond 8 bits, a pair of units and a NUL included",
         u"[HKEY_USERS\\K]\r\n\"\u4E2D\u6587\"=\"x\"\r\n\"x\U0001F600y\"=\"1\"\r\n\"a\0b\"=\"2\"\r\n\"ok\"=\"3\"\r\n"s,
         {"Registry.SetValue(HKEY_USERS,\"K\",\"ok\",\"3\",REG_SZ);"},
         {"Value \"<U+4E2D><U+6587>\" of [HKEY_USERS\\K] was left out: " + notHeld,
          "Value \"x<U+1F600>y\" of [HKEY_USERS\\K] was left out: " + notHeld,
          "Value \"a<U+0000>b\" of [HKEY_USERS\\K] was left out: " + notHeld}},
        {"data beyond 8 bits, in a string and in UTF-16 hex data",
         u"[HKEY_USERS\\K]\r\n\"S\"=\"\u00E9\u4E2D\"\r\n\"E\"=hex(2):2d,4e,00,00\r\n",
         {"Registry.CreateKey(HKEY_USERS,\"K\");"},
         {"Value \"S\" of [HKEY_USERS\\K] was left out: " + notHeld,
          "Value \"E\" of [HKEY_USERS\\K] was left out: " + notHeld}},
        {"a string without its closing quote is not taken for what its line happens to hold",
         u"[HKEY_USERS\\K]\r\n\"Open\"=\"unterminated\r\n\"Esc\"=\"ends in \\\"\r\n\"Done\"=\"1\"\r\n",
         {"Registry.SetValue(HKEY_USERS,\"K\",\"Done\",\"1\",REG_SZ);"},
         {"Value \"Open\" of [HKEY_USERS\\K] was left out: its quoted string has no closing quote.",
          "Value \"Esc\" of [HKEY_USERS\\K] was left out: its quoted string has no closing quote."}},
        {"a key name beyond 8 bits leaves out the key and its values",
         u"[HKEY_USERS\\\u4E2D]\r\n\"a\"=\"1\"\r\n[HKEY_USERS\\K]\r\n",
         {"Registry.CreateKey(HKEY_USERS,\"K\");"},
         {"Key [HKEY_USERS\\<U+4E2D>] was left out: " + notHeld,
          "Value \"a\" of [HKEY_USERS\\<U+4E2D>] was left out: its key was left out."}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> files = {Utf16(u"Windows Registry Editor Version 5.00\r\n\r\n" + c.body)};
        std::string narrow = "REGEDIT4\r\n\r\n";
        // The description takes part in the test: a row whose text mentions "UTF-16" is not run as
        // REGEDIT4. Its hex(2) bytes 2d,4e,00,00 mean U+4E2D only in a version 5 file; read as
        // 8-bit text they would be "-N", which can be held. Rewording a description can therefore
        // change which files are run.
        bool fits = std::string(c.why).find("UTF-16") == std::string::npos;
        for (char16_t unit : c.body) {
            // One unit above 0xFF rules the 8-bit file out for the whole row. The cast below then
            // cuts that unit short, which does no harm because the narrow text is not used.
            fits = fits && unit <= 0xFF;
            narrow += char(unit);
        }
        if (fits)
            files.push_back(narrow);
        for (const std::string& file : files) {
            CTextCollector sink;
            const std::string path = m_temp.Write("import.reg", file);
            CImportREGFile importer(sink);
            // Leaving something out is not a failure: Import still returns true, and the list is
            // the only sign of it.
            EXPECT_TRUE(importer.Import(path)) << c.why << ": " << importer.GetErrorText();
            // Comparing with the narrow text tells the formats apart for the message; the UTF-16
            // file starts with its byte-order mark and so cannot equal it.
            EXPECT_EQ(ValueLines(sink), c.lines) << c.why << (file == narrow ? " (REGEDIT4)" : " (UTF-16)");
            EXPECT_EQ(importer.GetLeftOut(), c.leftOut) << c.why << (file == narrow ? " (REGEDIT4)" : " (UTF-16)");
            std::string luaError;
            EXPECT_TRUE(CompileLuaChunk(sink.All(), "import", luaError)) << luaError;
        }
    }
}

// A file whose keys have no registry root (a program's own registry file, its key lines stamped
// with a time): every key, value and stray line is named, none passed over.
TEST_F(ImportREGFileTest, KeysWithoutARootAreNamedWithEachValue) {
    const std::string noRoot = "its key path starts with no registry root (HKEY_CLASSES_ROOT, HKEY_CURRENT_CONFIG, "
                               "HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE or HKEY_USERS).";
    CTextCollector sink;
    // Lines end in a bare line feed here. The ";;" line is a comment and must not show up in the
    // list, while "#arch=win32" must, as it stands before the first key. The doubled backslash in
    // the first key is really in the file and is shown unchanged.
    ASSERT_TRUE(Import("REGEDIT4\n;; All keys relative to \\\\Machine\n\n#arch=win32\n\n"
                       "[Software\\\\Foo] 1607524812\n#time=1d6cf3b1a2b3c4d\n\"Name\"=\"value\"\n@=\"default\"\n\n"
                       "[Software\\Bar]\n\"Count\"=dword:00000001\n\n[HKEY_USERS\\K] 1607524812\n\"A\"=\"1\"\n",
                       sink))
        << m_error;
    // Checked before the second import below, which adds its own comment, line and break to the
    // same sink.
    EXPECT_EQ(ValueLines(sink), std::vector<std::string>{"Registry.SetValue(HKEY_USERS,\"K\",\"A\",\"1\",REG_SZ);"})
        << "a key line with a time stamp is a key line";
    // Imports the same file again with an importer that stays alive, because the left-out list
    // went away with the one inside the helper.
    CImportREGFile importer(sink);
    ASSERT_TRUE(importer.Import(m_temp / "import.reg"));
    // The entries follow the order of the file, a key before its own lines. "#time=..." is named
    // as a line and not as a value, since it has no quoted name, and the stamp after "]" is not
    // part of the key shown.
    EXPECT_EQ(importer.GetLeftOut(),
              (std::vector<std::string>{
                  "Line \"#arch=win32\" before the first key was left out: it belongs to no key.",
                  "Key [Software\\\\Foo] was left out: " + noRoot,
                  "Line \"#time=1d6cf3b1a2b3c4d\" of [Software\\\\Foo] was left out: its key was left out.",
                  "Value \"Name\" of [Software\\\\Foo] was left out: its key was left out.",
                  "The default value of [Software\\\\Foo] was left out: its key was left out.",
                  "Key [Software\\Bar] was left out: " + noRoot,
                  "Value \"Count\" of [Software\\Bar] was left out: its key was left out.",
              }));
}

TEST_F(ImportREGFileTest, CommentAndFinalLineBreakFrameTheLines) {
    CTextCollector sink;
    ASSERT_TRUE(Import("REGEDIT4\n[HKEY_USERS\\K]\n", sink));
    const std::string path = m_temp / "import.reg";
    // Each text brings its line break in front, so the closing "\r\n" is an insert of its own.
    // ValueLines relies on this frame; a change to it must be made there too.
    EXPECT_EQ(sink.inserted, (std::vector<std::string>{"\r\n--Imported from REG file: " + path,
                                                      "\r\nRegistry.CreateKey(HKEY_USERS,\"K\");", "\r\n"}));
}

TEST_F(ImportREGFileTest, Utf16FileWithByteOrderMark) {
    CTextCollector sink;
    // The byte-order mark reaches the first line as an extra 0xFF character, so the header must be
    // recognised behind it. Each \xE9 makes the way from one byte to the unit E9 00 and back to
    // one byte.
    ASSERT_TRUE(Import(Utf16("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_USERS\\K]\r\n\"A\"=\"\xE9t\xE9\"\r\n"), sink))
        << m_error;
    EXPECT_EQ(ValueLines(sink), std::vector<std::string>{"Registry.SetValue(HKEY_USERS,\"K\",\"A\",\"\xE9t\xE9\",REG_SZ);"});
}

// Texts of the file can never leave their string literal, and a root must be a registry root.
TEST_F(ImportREGFileTest, HostileFilesStayInsideTheirStrings) {
    const std::string v5 = "Windows Registry Editor Version 5.00\r\n";
    // Control characters are escaped with three decimal digits: 0x1B is 27 and becomes \027. The
    // second row shows why: the character 2 followed by the digit "7" gives \0027, whereas a short
    // \2 would join with the digit and be read by Lua as \27, a different character.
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
    // The root is written into the script as a bare name, outside any quotes, so a root taken from
    // the file as it stands would run as code. The valid key in front shows that only the rootless
    // one is dropped.
    const std::string path = m_temp.Write("import.reg", v5 + "[HKEY_USERS\\A]\r\n[os.exit(1)\\K]\r\n\"V\"=\"1\"\r\n");
    CImportREGFile rootless(sink);
    EXPECT_TRUE(rootless.Import(path));
    EXPECT_EQ(ValueLines(sink), std::vector<std::string>{"Registry.CreateKey(HKEY_USERS,\"A\");"})
        << "nothing of a key without a registry root is written";
    // One entry for the key and one for its value. The assertion stops the test here on another
    // count, so the index below stays inside the list.
    ASSERT_EQ(rootless.GetLeftOut().size(), 2u);
    // rfind with position 0 can match only at the start, which makes this a test for a prefix; the
    // rest of the sentence lists the roots.
    EXPECT_EQ(rootless.GetLeftOut()[0].rfind("Key [os.exit(1)\\K] was left out: its key path starts with no registry root", 0), 0u);

    // The path goes into a Lua comment that ends at the first line feed. Unescaped, the middle
    // part of this file name would stand on a line of its own as a statement.
    const std::string odd = m_temp.Write("odd\nos.exit(1)\n.reg", "REGEDIT4\n[HKEY_USERS\\K]\n");
    CTextCollector pathSink;
    CImportREGFile importer(pathSink);
    ASSERT_TRUE(importer.Import(odd));
    EXPECT_EQ(pathSink.inserted[0], "\r\n--Imported from REG file: " + m_temp.Path() + "/odd\\nos.exit(1)\\n.reg");
    std::string luaError;
    EXPECT_TRUE(CompileLuaChunk(pathSink.All(), "import", luaError)) << luaError;
}

TEST_F(ImportREGFileTest, FailuresNameTheirCause) {
    // An empty file and a lone header both fall short of two lines; the third row has enough lines
    // and fails on its header instead.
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
        // The header is checked before anything is inserted, so a refused file does not even leave
        // the comment line behind.
        EXPECT_TRUE(sink.inserted.empty());
    }
    CTextCollector sink;
    CImportREGFile importer(sink);
    EXPECT_FALSE(importer.Import(m_temp / "missing.reg"));
    EXPECT_EQ(importer.GetErrorText(), "The specified file does not exist: " + (m_temp / "missing.reg"));
    // A named pipe is refused at once: reading it would wait for a writer.
    const std::string fifo = m_temp / "pipe.reg";
    // An assertion, because without the pipe the import would fail for a missing file and the next
    // checks would say nothing about pipes.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(importer.Import(fifo));
    EXPECT_EQ(importer.GetErrorText(), "Failed to read file: " + fifo + " (Not a regular file (a FIFO))");
    EXPECT_TRUE(sink.inserted.empty());
}

TEST_F(ImportREGFileTest, CancelKeepsTheLinesWrittenSoFar) {
    std::string file = "REGEDIT4\r\n";
    for (int i = 0; i < 20; ++i)
        file += "[HKEY_USERS\\K" + std::to_string(i) + "]\r\n";
    CTextCollector sink;
    // Large enough to let some keys through and small enough to stop before the twentieth. A
    // change in how often the importer polls may call for another number here.
    CCancelAfter cancel(12);
    EXPECT_FALSE(Import(file, sink, &cancel));
    EXPECT_EQ(m_error, "Operation cancelled by user");
    // The comment and the closing break alone make 2 inserts, and a complete import would make 22
    // with its 20 keys. A count between them proves that the cancel came in the middle.
    EXPECT_GT(sink.inserted.size(), 2u);
    EXPECT_LT(sink.inserted.size(), 22u);
    // The closing break is written after a cancel as well, so text that follows the caret starts
    // on a new line.
    EXPECT_EQ(sink.inserted.back(), "\r\n");
    EXPECT_EQ(cancel.statuses.front(), "Loading REG file...");
}

TEST(ImportREGFileParts, HexDigitsAndLuaEscapes) {
    EXPECT_EQ(CImportREGFile::ParseHexDigits("ff"), 255u);
    // The fifth digit is ignored, not shifted in: the result is 0x1234, not 0x2345.
    EXPECT_EQ(CImportREGFile::ParseHexDigits("12345"), 0x1234u) << "at most four digits";
    EXPECT_EQ(CImportREGFile::ParseHexDigits("g1"), 0u);
    // Characters with a short Lua escape use it, such as 7 as \a and 8 as \b; 0x7F has none and
    // becomes \127. The single quote is escaped too, although the literal is double-quoted.
    EXPECT_EQ(CImportREGFile::EscapeLuaString("a\\b\"c'd\r\ne\tf\x07\x08\x7f"),
              "a\\\\b\\\"c\\'d\\r\\ne\\tf\\a\\b\\127");
}

} // namespace
