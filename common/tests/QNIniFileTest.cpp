/*
 * Exercises reading and writing of ini files on real files in a temporary folder. The fixture
 * holds one path, and tests either put text there with Write or let the ini object create the
 * content. A file name has to be set before sections are read. The list calls are compared in
 * their raw, joined, key-only and pair forms, and the last test holds the one-pass key and value
 * reading to the results of separate reads.
 */
#include "common/QNIniFile.h"

#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class QNIniFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_path = (m_dir / "constants.ini").string();
    }
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // the ini object reads it. Binary mode keeps the line ends exactly as given.
    void Write(const std::string& text) { std::ofstream(m_path, std::ios::binary) << text; }

    // Must stay above m_dir, whose initializer uses it; members are initialized in declaration
    // order.
    CTempFolder m_tmp;
    fs::path m_dir{m_tmp.Path()};
    std::string m_path;
};

TEST_F(QNIniFileTest, SetFileNameChecksExistenceOnlyWhenAsked) {
    CQNIniFile ini;
    EXPECT_EQ(ini.SetFileName(m_path, false), 0);
    EXPECT_EQ(ini.GetFileName(), m_path);
    // The file does not exist yet, so the same name that was accepted without the check is now
    // refused with 1.
    EXPECT_EQ(ini.SetFileName(m_path, true), 1);
    EXPECT_EQ(ini.GetFileName(), "") << "a refused name also clears the old one";
    Write("[Constants]\n");
    EXPECT_EQ(ini.SetFileName(m_path, true), 0);
}

TEST_F(QNIniFileTest, SectionListsSplitLinesAtTheFirstEquals) {
    // The bare line "c" is kept whole in the line list but gives an empty name and an empty value
    // when split. "k=x=y" splits at the first equals sign into "k" and "x=y".
    Write("[Constants]\na=1\nb=2\nc\nk=x=y\n[Other]\n");
    CQNIniFile ini;
    ini.SetFileName(m_path, true);

    std::vector<std::string> keys{"kept"};
    ASSERT_TRUE(ini.ReadSectionKeys("constants", &keys));
    EXPECT_EQ(keys, (std::vector<std::string>{"kept", "a", "b", "", "k"})) << "appends; a bare line has no name";

    std::string joined;
    ASSERT_TRUE(ini.GetSectionLinesJoined("Constants", ",", &joined));
    EXPECT_EQ(joined, "a=1,b=2,c,k=x=y");
    // The same string is passed again to show that joined results replace its content, whereas
    // ReadSectionKeys above appends to its list.
    ASSERT_TRUE(ini.GetSectionKeysJoined("Constants", ";", &joined));
    EXPECT_EQ(joined, "a;b;;k");
    EXPECT_FALSE(ini.GetSectionKeysJoined("Constants", ";", nullptr));
    ASSERT_TRUE(ini.GetSectionNamesJoined("|", joined));
    EXPECT_EQ(joined, "Constants|Other");

    // The list holds pointers to heap objects, so it has to be emptied through
    // DeleteNameValuePairs. Passing true drops the old pair: four entries remain, one for each
    // line of the section.
    CQNIniNameValuePairList pairs{new CQNIniNameValuePair("old", "pair")};
    ASSERT_TRUE(ini.GetSectionPairs("Constants", pairs, true));
    ASSERT_EQ(pairs.size(), 4u);
    EXPECT_EQ(pairs[2]->GetName(), "");
    EXPECT_EQ(pairs[2]->GetValue(), "");
    EXPECT_EQ(pairs[3]->GetName(), "k");
    EXPECT_EQ(pairs[3]->GetValue(), "x=y");
    DeleteNameValuePairs(pairs);
    EXPECT_TRUE(pairs.empty());

    EXPECT_FALSE(ini.GetSectionNames(nullptr));
    EXPECT_FALSE(ini.GetSectionLines("Constants", nullptr));
    EXPECT_EQ(ini.ReadValue("Constants", "missing", "__NONE__"), "__NONE__");
}

TEST_F(QNIniFileTest, SectionTooLargeForItsBufferIsRefused) {
    // 40,000 characters of lines exceed the 32,767-character section buffer but fit the
    // 65,534 characters that the key listing uses.
    std::string text = "[Big]\n";
    // Starting at 10000 keeps every number at five digits, so a line is "key" + 5 digits + "=v",
    // 10 characters, and 4000 of them make 40,000.
    for (int i = 0; i < 4000; ++i)
        text += "key" + std::to_string(10000 + i) + "=v\n";
    Write(text);
    CQNIniFile ini;
    ini.SetFileName(m_path, true);
    std::vector<std::string> lines;
    EXPECT_FALSE(ini.GetSectionLines("Big", &lines));
    std::vector<std::string> keys;
    EXPECT_TRUE(ini.ReadSectionKeys("Big", &keys));
    EXPECT_EQ(keys.size(), 4000u);
}

TEST_F(QNIniFileTest, WritesRoundTrip) {
    CQNIniFile ini;
    ini.SetFileName(m_path, false);
    EXPECT_TRUE(ini.WriteInt("S", "n", -12));
    EXPECT_TRUE(ini.WriteString("S", "t", "text"));
    // Section and key are asked for in the other case than they were written, since names match
    // without regard to case.
    EXPECT_EQ(ini.ReadInt("s", "N", 0), -12);
    EXPECT_EQ(ini.ReadValue("S", "T", ""), "text");
    EXPECT_TRUE(ini.DeleteKey("S", "n"));
    EXPECT_EQ(ini.ReadInt("S", "n", 99), 99);
    EXPECT_TRUE(ini.DeleteSection("S"));
    std::vector<std::string> names;
    // An empty result is still a success: the call returns true with no names.
    EXPECT_TRUE(ini.GetSectionNames(&names));
    EXPECT_TRUE(names.empty());
}

TEST(SplitNameValueTest, SplitsAtFirstEquals) {
    struct Row {
        const char* line;
        const char* name;
        const char* value;
    } rows[] = {{"k=x=y", "k", "x=y"}, {"c", "", ""}, {"=v", "", "v"}, {"n=", "n", ""}};
    for (const Row& r : rows) {
        // Both strings start with junk, so a line without an equals sign must be seen to clear
        // them and not just leave them alone.
        std::string name = "junk", value = "junk";
        SplitNameValue(r.line, name, value);
        EXPECT_EQ(name, r.name) << r.line;
        EXPECT_EQ(value, r.value) << r.line;
    }
}

} // namespace

// The one-pass reading gives each key what the key list and a read of each key give.
TEST(QNIniFile, KeyValuesInOnePassMatchReadingEachKey) {
    CTempFolder temp;
    const char* files[] = {
        "[Constants]\r\nA=1\r\nb=2\r\na=3\r\n",
        "[Constants]\r\nQ=\"quoted\"\r\nS=' single '\r\n  Spaced  =  value  \r\n",
        "[Constants]\r\nno equals sign\r\n=empty name\r\nX=1=2\r\n; comment\r\n\r\nY=\r\n",
        "[other]\r\nA=0\r\n[CONSTANTS]\r\nA=first\r\n[Constants]\r\nA=second\r\nB=only later\r\n",
        "A=outside\r\n[Constants]\r\n",
        "[ constants ]\nA=1\n  \nB = 2",
        "[Constants]\r\nA=1\r\n[Constants]\r\nA=2\r\nC=3\r\n",
        "",
    };
    for (const char* text : files) {
        CQNIniFile file;
        ASSERT_EQ(file.SetFileName(temp.Write("c.ini", text), true), 0);
        std::vector<std::string> keys;
        ASSERT_TRUE(file.ReadSectionKeys("Constants", &keys));
        std::vector<std::pair<std::string, std::string>> expected;
        // Reading by key is the reference, so a repeated key must get what a lookup by its name
        // gives, not simply the value on its own line. Both ways use the same default text, so a
        // key whose lookup finds nothing compares equal too.
        for (const std::string& key : keys)
            expected.emplace_back(key, file.ReadValue("Constants", key, "__NONE__ "));
        std::vector<std::pair<std::string, std::string>> pairs;
        file.ReadSectionKeyValues("Constants", "__NONE__ ", &pairs);
        EXPECT_EQ(pairs, expected) << text;
    }
}
