/*
 * Checks the INI reading and writing functions against a real file in a temporary folder. A test
 * writes exact bytes, reads or changes them through the profile functions, then compares the
 * returned values and often the whole file byte by byte. The tests share no state, because the
 * fixture gives each its own folder and a path where no file exists yet. The later tests cover the
 * refused writes, the text forms a file may have, and a kept profile that must follow the file
 * while others change it.
 */
#include "platform/PrivateProfile.h"

#include "testsupport/FileContents.h"
#include "testsupport/TempFolder.h"
#include "testsupport/Utf16Text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace vrk;

namespace {

class PrivateProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Only the path is set here. A test that writes nothing first therefore runs against a
        // missing file.
        m_file = (m_dir / "AppData.ini").string();
    }

    // Binary mode keeps `\r\n`, NULs and byte-order marks as given. The stream is a temporary, so
    // the file is closed, and its bytes can be read, when the statement ends. An existing file is
    // truncated in place and keeps its inode, unlike with the atomic save of the profile
    // functions.
    void WriteText(const std::string& text) { std::ofstream(m_file, std::ios::binary) << text; }
    std::string ReadText() { return ReadFileText(m_file); }
    // Reads through the caller's-buffer form and builds the string from the returned count, which
    // leaves out the ending NUL. Values longer than 255 characters would be cut here.
    std::string Get(const char* section, const char* key, const char* def = "") {
        char buf[256];
        uint32_t n = GetPrivateProfileString(section, key, def, buf, sizeof buf, m_file);
        return std::string(buf, n);
    }

    // Must stay declared before `m_dir`, whose initializer reads the folder's path; members are
    // built in declaration order.
    CTempFolder m_tmp;
    fs::path m_dir{m_tmp.Path()};
    std::string m_file;
};

TEST_F(PrivateProfileTest, ReadsValuesTheWayWindowsFilesExpect) {
    WriteText("top=ignored\r\n"
              "; a comment\r\n"
              "[Settings]\r\n"
              "  Name = spaced value  \r\n"
              "Quoted=\"  kept  \"\r\n"
              "Single='x'\r\n"
              "Half=\"open\r\n"
              "Eq=a=b\r\n"
              ";Hidden=1\r\n"
              "Name=second copy\r\n"
              "[settings]\r\n"
              "Other=from duplicate section\r\n");
    // The default `dflt` appears nowhere in the file, so a row that expects it proves that nothing
    // was found. `Name` stands twice in the section and the first copy is the one read.
    struct Row {
        const char* section;
        const char* key;
        const char* expected;
        const char* why;
    } rows[] = {
        {"Settings", "Name", "spaced value", "names and values are trimmed"},
        {"SETTINGS", "name", "spaced value", "names compare without case"},
        {"Settings", "Quoted", "  kept  ", "matching quotes are removed, inner blanks kept"},
        {"Settings", "Single", "x", "single quotes too"},
        {"Settings", "Half", "\"open", "an unmatched quote stays"},
        {"Settings", "Eq", "a=b", "the value starts after the first ="},
        {"Settings", "Hidden", "dflt", "commented keys do not exist"},
        {"settings", "Other", "dflt", "the first of duplicate sections wins"},
        {"Missing", "Name", "dflt", "missing section gives the default"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(Get(r.section, r.key, "dflt"), r.expected) << r.why;
    // Only the blanks at the end of a default are shown to go; a null default reads as empty text.
    EXPECT_EQ(Get("Settings", "Nope", "def  "), "def") << "trailing blanks of the default go";
    EXPECT_EQ(Get("Settings", "Nope", nullptr), "");
}

TEST_F(PrivateProfileTest, ListsAreDoubleNulTerminatedAndCutWhenTooSmall) {
    // Section A holds a line without an equals sign and an empty line, B and C hold nothing. The
    // bare line is listed both as a line and as a key, the empty one not at all.
    WriteText("[A]\nk1=v1\nbare\n\n[B]\n[C]\n");
    char buf[64];
    uint32_t n = GetPrivateProfileSectionNames(buf, sizeof buf, m_file);
    // The count includes the NUL after each name but not the one that closes the list: three
    // one-letter names give 6, and `n + 1` takes in the seventh byte. The literal's own ending NUL
    // supplies that byte on the expected side.
    EXPECT_EQ(std::string(buf, n + 1), std::string("A\0B\0C\0", 7));
    n = GetPrivateProfileSection("a", buf, sizeof buf, m_file);
    EXPECT_EQ(std::string(buf, n + 1), std::string("k1=v1\0bare\0\0", 12));
    // A null key asks for the names of the section's keys instead of a value.
    n = GetPrivateProfileString("A", nullptr, "", buf, sizeof buf, m_file);
    EXPECT_EQ(std::string(buf, n + 1), std::string("k1\0bare\0\0", 9));

    n = GetPrivateProfileSection("B", buf, sizeof buf, m_file);
    EXPECT_EQ(n, 0u);
    // The list before this one left `k1` in these two bytes, so both NULs must come from this
    // call.
    EXPECT_EQ(buf[0], '\0');
    EXPECT_EQ(buf[1], '\0');

    // Too small: the result is size - 2 and the buffer still ends in two NULs.
    char small[5];
    // Of five bytes two go to the closing NULs, which leaves room for the three characters `k1=`.
    EXPECT_EQ(GetPrivateProfileSection("A", small, sizeof small, m_file), 3u);
    EXPECT_EQ(small[3], '\0');
    EXPECT_EQ(small[4], '\0');
    EXPECT_EQ(GetPrivateProfileSectionNames(small, 4, m_file), 2u) << "A\\0B\\0 needs 5 with the final NUL";

    // A single value is cut at size - 1.
    char three[3];
    // Three bytes hold `v1` and its NUL exactly; with two, only `v` fits. A single value needs one
    // NUL, a list two, hence size - 1 here and size - 2 above.
    EXPECT_EQ(GetPrivateProfileString("A", "k1", "", three, 3, m_file), 2u);
    EXPECT_STREQ(three, "v1");
    EXPECT_EQ(GetPrivateProfileString("A", "k1", "", three, 2, m_file), 1u);
    EXPECT_STREQ(three, "v");
}

TEST_F(PrivateProfileTest, ReadsIntegersLikeTheProfileFunctions) {
    WriteText("[N]\na=42\nb=-7\nc=12ab\nd=ab\ne=\nf=  9  \n");
    // Digits are read up to the first other character, so `12ab` gives 12 and `ab` gives 0. The
    // default 5 is for a key that is missing or has an empty value, not for text that is no
    // number.
    struct Row {
        const char* key;
        int expected;
    } rows[] = {{"a", 42}, {"b", -7}, {"c", 12}, {"d", 0}, {"e", 5}, {"f", 9}, {"missing", 5}};
    for (const Row& r : rows)
        EXPECT_EQ(GetPrivateProfileInt("N", r.key, 5, m_file), r.expected) << r.key;
}

TEST_F(PrivateProfileTest, MissingFileReadsEmptyAndWriteCreatesIt) {
    EXPECT_EQ(Get("S", "k", "d"), "d");
    char buf[8];
    EXPECT_EQ(GetPrivateProfileSectionNames(buf, sizeof buf, m_file), 0u);
    // A new file gets CR LF line endings. A missing folder is not created, so the write further
    // down fails, as does one with a null section.
    EXPECT_TRUE(WritePrivateProfileString("Prefs", "Count", "3", m_file));
    EXPECT_EQ(ReadText(), "[Prefs]\r\nCount=3\r\n");
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", (m_dir / "no/such/folder.ini").string()));
    EXPECT_FALSE(WritePrivateProfileString(nullptr, "k", "v", m_file));
}

TEST_F(PrivateProfileTest, WritesKeepUntouchedLinesAndLineEndings) {
    WriteText("; header comment\n[One]\nA=1\n\n[Two]\nB=2\n");
    // Sets a mode that a newly created file would not normally have, so the check at the end shows
    // that the save carried it over.
    chmod(m_file.c_str(), 0600);
    // The name is matched without case and the file's own spelling stays: writing `a` gives
    // `A=10`. A new key goes behind the section's last filled line, before the empty line, and a
    // new section is set off by an empty line.
    ASSERT_TRUE(WritePrivateProfileString("one", "a", "10", m_file));
    ASSERT_TRUE(WritePrivateProfileString("One", "New", "n", m_file));
    ASSERT_TRUE(WritePrivateProfileString("Three", "C", "3", m_file));
    EXPECT_EQ(ReadText(), "; header comment\n[One]\nA=10\nNew=n\n\n[Two]\nB=2\n\n[Three]\nC=3\n");

    // A null value removes the key, a null key the whole section with the empty line that ends it.
    // Removing something absent succeeds and changes nothing.
    ASSERT_TRUE(WritePrivateProfileString("One", "A", nullptr, m_file));
    ASSERT_TRUE(WritePrivateProfileString("TWO", nullptr, nullptr, m_file));
    ASSERT_TRUE(WritePrivateProfileString("Absent", nullptr, nullptr, m_file));
    ASSERT_TRUE(WritePrivateProfileString("One", "Absent", nullptr, m_file));
    EXPECT_EQ(ReadText(), "; header comment\n[One]\nNew=n\n\n[Three]\nC=3\n");

    struct stat st {};
    ASSERT_EQ(stat(m_file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "the atomic save keeps the file's permissions";
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1)
        << "no temporary file is left behind";
}

TEST_F(PrivateProfileTest, AValueWrittenAgainAsItStandsLeavesTheFileAlone) {
    // Programs write their defaults at every start; the same line again must not rewrite the
    // file (the atomic save gives it a new inode each time).
    WriteText("[Prefs]\nFilter=\nOn=0\nSpaced = 1\n");
    // Identifies the file itself rather than its text: an equal number before and after shows that
    // no new file took its place.
    auto inode = [&] {
        struct stat st {};
        EXPECT_EQ(stat(m_file.c_str(), &st), 0);
        return st.st_ino;
    };
    const ino_t before = inode();
    ASSERT_TRUE(WritePrivateProfileString("Prefs", "Filter", "", m_file));
    // The names differ in case from those in the file, yet the line counts as the same and nothing
    // is written.
    ASSERT_TRUE(WritePrivateProfileString("prefs", "ON", "0", m_file));
    EXPECT_EQ(inode(), before);

    // A line that reads the same but stands otherwise is written in the usual form.
    ASSERT_TRUE(WritePrivateProfileString("Prefs", "Spaced", "1", m_file));
    EXPECT_EQ(ReadText(), "[Prefs]\nFilter=\nOn=0\nSpaced=1\n");
    // A new starting point is needed for the last check, since the file has just been replaced.
    // The number in `before` is free by now and the file system may hand it out again.
    const ino_t rewritten = inode();
    EXPECT_NE(rewritten, before);
    ASSERT_TRUE(WritePrivateProfileString("Prefs", "On", "1", m_file));
    EXPECT_EQ(ReadText(), "[Prefs]\nFilter=\nOn=1\nSpaced=1\n");
    EXPECT_NE(inode(), rewritten);
}

TEST_F(PrivateProfileTest, TextsThatWouldBreakIntoOtherLinesAreRefused) {
    ASSERT_TRUE(WritePrivateProfileString("Recent File List", "File1", "/home/u/a.vrk", m_file));
    const std::string before = ReadText();
    // Each row would read back as something other than what was written. The first would add a
    // `[Security]` section with a key of its own; `File2=x` with value `v` would come back as key
    // `File2` with value `x=v`, because the value starts after the first equals sign.
    struct Row {
        const char* section;
        const char* key;
        const char* value;
        const char* why;
    } rows[] = {
        {"Recent File List", "File2", "/home/u/evil\n[Security]\nTrusted=1.vrk", "a file name with line breaks"},
        {"Recent File List", "File2", "a\rb", "a carriage return"},
        {"Recent File List", "File2=x", "v", "an equals sign in the key"},
        {"Recent File List", "Fi\nle", "v", "a line break in the key"},
        {"Recent File List", "  ", "v", "an empty key"},
        {"Sec]tion", "k", "v", "a closing bracket in the section"},
        {"Sec\ntion", "k", "v", "a line break in the section"},
    };
    for (const Row& r : rows)
        EXPECT_FALSE(WritePrivateProfileString(r.section, r.key, r.value, m_file)) << r.why;
    // The file is compared once after all rows, so a single refused write that still changed it
    // would show here.
    EXPECT_EQ(ReadText(), before);
    EXPECT_EQ(Get("Security", "Trusted", "none"), "none");
}

// Every line ending, and UTF-16 behind its byte-order mark, reads the same; a write keeps the
// file's form (its line endings, its mark and its UTF-16).
TEST_F(PrivateProfileTest, EveryLineEndingAndUtf16ReadAndKeepTheirForm) {
    // `before` is the file as found, `after` the exact bytes expected once `b` has been added. The
    // byte E9 lies outside ASCII: behind a UTF-8 mark it is still written as that single byte, and
    // in the UTF-16 rows it becomes a 16-bit unit. `substr(2)` cuts off the two-byte mark, so
    // those rows must be recognised from the text alone.
    struct Row {
        const char* why;
        std::string before, after;
    };
    const Row rows[] = {
        {"CR LF", "[S]\r\na=1\r\n", "[S]\r\na=1\r\nb=\xE9\r\n"},
        {"LF", "[S]\na=1\n", "[S]\na=1\nb=\xE9\n"},
        {"lone CR", "[S]\ra=1\r", "[S]\ra=1\rb=\xE9\r"},
        {"UTF-8 mark", "\xEF\xBB\xBF[S]\r\na=1\r\n", "\xEF\xBB\xBF[S]\r\na=1\r\nb=\xE9\r\n"},
        {"UTF-16LE", Utf16WithMark("[S]\r\na=1\r\n", true), Utf16WithMark("[S]\r\na=1\r\nb=\xE9\r\n", true)},
        {"UTF-16BE, lone CR", Utf16WithMark("[S]\ra=1\r", false), Utf16WithMark("[S]\ra=1\rb=\xE9\r", false)},
        {"UTF-16LE without a mark", Utf16WithMark("[S]\r\na=1\r\n", true).substr(2),
         Utf16WithMark("[S]\r\na=1\r\nb=\xE9\r\n", true).substr(2)},
        {"UTF-16BE without a mark", Utf16WithMark("[S]\na=1\n", false).substr(2),
         Utf16WithMark("[S]\na=1\nb=\xE9\n", false).substr(2)},
    };
    for (const Row& row : rows) {
        WriteText(row.before);
        EXPECT_EQ(Get("S", "a"), "1") << row.why;
        ASSERT_TRUE(WritePrivateProfileString("S", "b", "\xE9", m_file)) << row.why;
        EXPECT_EQ(ReadText(), row.after) << row.why;
        // Whatever the file's form, the caller gets back the same single byte it passed in.
        EXPECT_EQ(Get("S", "b"), "\xE9") << row.why;
    }
}

// A file whose lines end every way at once splits at each break: a lone CR before the next LF,
// CR LF as one break, an empty line between them, no break after the last line.
TEST_F(PrivateProfileTest, MixedLineEndingsSplitAtEveryBreak) {
    // Splits into nine lines: `[S]`, `a=1`, `b=2`, an empty one, `c=3`, an empty one between the
    // two CRs, `d=4`, `[T]` and `e=5`.
    WriteText("[S]\ra=1\nb=2\r\n\r\nc=3\r\rd=4\n[T]\re=5");
    const std::pair<const char*, const char*> values[] = {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}};
    for (const auto& [key, value] : values)
        EXPECT_EQ(Get("S", key), value) << key;
    EXPECT_EQ(Get("S", "e"), "") << "a line of the next section";
    EXPECT_EQ(Get("T", "e"), "5");
}

// A file that is there but cannot be read as text is never written over: the write fails and
// the file keeps its bytes.
TEST_F(PrivateProfileTest, AFileThatCannotBeReadIsNeverWrittenOver) {
    // The length is given because the text holds NULs. The mark takes 2 bytes and the seven units
    // up to the equals sign 14, so the last character, stored low byte first as 2D 4E, starts at
    // offset 16, the one named in the failure text.
    const std::string wide = std::string("\xFF\xFE[\0S\0]\0\r\0\n\0a\0=\0\x2D\x4E", 18);
    WriteText(wide);
    EXPECT_EQ(Get("S", "a", "none"), "none");
    // Cleared first, so that a value left by an earlier call cannot satisfy the check below.
    errno = 0;
    EXPECT_FALSE(WritePrivateProfileString("S", "b", "1", m_file));
    EXPECT_EQ(errno, EILSEQ);
    EXPECT_EQ(ReadText(), wide);
    // The plain read above only gives the default. A section object also tells why the file could
    // not be read, and then holds no entries.
    const CProfileSection section("S", m_file);
    EXPECT_EQ(section.Failure(), "UTF-16 text holds character U+4E2D at byte offset 16, which 8-bit text cannot hold");
    EXPECT_TRUE(section.Entries().empty());
}

TEST_F(PrivateProfileTest, AWriteThatWouldMakeTheFileReadAsAnotherFormIsRefused) {
    // 8-bit text whose NUL bytes stand as many on each side of a pair: its lone LF becomes
    // CR LF when the lines are written again, moving the later NULs by a byte, after which they
    // would fall mostly on one side and the file would read as UTF-16.
    const std::string text("; set&\0\0\0\0\0\0\0tings\r\n[Preferences]\r\nAutoSave=\xCF\xF8\n"
                           "Projel-1=/home/u/?\0\0\0k\r\n", 71);
    WriteText(text);
    EXPECT_EQ(Get("Preferences", "AutoSave"), "\xCF\xF8");
    errno = 0;
    EXPECT_FALSE(WritePrivateProfileString("Fuzz Section", "Fuzz Key", "written value", m_file));
    EXPECT_EQ(errno, EILSEQ);
    EXPECT_EQ(ReadText(), text);
}

TEST_F(PrivateProfileTest, StringConveniencesHaveNoBufferLimit) {
    std::string longValue(20000, 'x');
    ASSERT_TRUE(WritePrivateProfileString("S", "Long", longValue.c_str(), m_file));
    // Passing the section as `std::string` picks the overload that returns a string and takes no
    // buffer. It follows the same rules: names match without case and a default loses its trailing
    // blanks.
    EXPECT_EQ(GetPrivateProfileString(std::string("s"), "long", "", m_file), longValue);
    EXPECT_EQ(GetPrivateProfileString(std::string("S"), "none", "d ", m_file), "d");
    EXPECT_EQ(GetPrivateProfileSectionLines("S", m_file), std::vector<std::string>{"Long=" + longValue});
    EXPECT_EQ(GetPrivateProfileSectionNames(m_file), std::vector<std::string>{"S"});
}

} // namespace

// A kept profile answers as the file does at every moment: after its own writes, which reach the
// file at once, and after anyone else's change, removal or re-creation of the file.
TEST_F(PrivateProfileTest, AKeptProfileFollowsTheFileThroughItsOwnAndOtherWrites) {
    CKeptProfile kept(m_file);
    // The profile is set up before the file exists. Its default comes back untouched, blanks
    // included, unlike that of the free functions.
    EXPECT_EQ(kept.GetString("Window", "Left", " none "), " none");
    EXPECT_EQ(kept.GetInt("Window", "Left", -1), -1);

    WriteText("[Window]\r\nLeft = \"12\"\r\nTitle='x'\r\nEmpty=\r\n");
    EXPECT_EQ(kept.GetInt("window", "LEFT", -1), 12);
    EXPECT_EQ(kept.GetString("Window", "Title", ""), "x");
    EXPECT_EQ(kept.GetInt("Window", "Empty", 7), 7);

    ASSERT_TRUE(kept.WriteString("Window", "Left", "40"));
    // Read through the free function, so the value comes from the file and not from what the kept
    // profile remembers.
    EXPECT_EQ(Get("Window", "Left"), "40") << "the write reached the file";
    EXPECT_EQ(kept.GetInt("Window", "Left", -1), 40);

    ASSERT_TRUE(WritePrivateProfileString("Window", "Left", "41", m_file));
    EXPECT_EQ(kept.GetInt("Window", "Left", -1), 41) << "another writer's replace";
    // Rewrites the file in place, so its inode stays the same and cannot by itself reveal the
    // change; the write before this one replaced the file.
    WriteText("[Window]\r\nLeft=5\r\n");
    EXPECT_EQ(kept.GetInt("Window", "Left", -1), 5) << "another writer's change in place";
    EXPECT_EQ(kept.GetString("Window", "Title", "gone"), "gone");

    fs::remove(m_file);
    EXPECT_EQ(kept.GetInt("Window", "Left", -1), -1);
    ASSERT_TRUE(kept.WriteString("Window", "Top", "3"));
    // Only `Top` is there: what the profile had read before the removal must not return with the
    // next write.
    EXPECT_EQ(ReadText(), "[Window]\r\nTop=3\r\n");
    EXPECT_EQ(kept.GetInt("Window", "Top", -1), 3);
}
