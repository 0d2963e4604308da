/*
 * Checks that language descriptions and their message tables survive storage and that the right
 * table is picked from a list. Descriptions go out to XML text and are read back from it, and
 * whole tables pass through an XML file or a byte archive into a second table that already holds a
 * message. The selection tests then give a manager the address of a list built here, declared
 * before the manager so that it is destroyed after it. Matching goes by primary and secondary
 * numbers, and a table marked as default takes over where no primary number fits.
 */
#include "common/QNXMLDocument.h"
#include "model/base/StaticLanguageManager.h"
#include "model/base/VRKLanguageFile.h"
#include "testsupport/InstalledService.h"
#include "testsupport/LanguageMaps.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

namespace {

// Tables keep the order of the calls, which the index expectations in the selection test rely on.
// The pointer returned lets a test add messages or compare identity.
CVRKLanguageFile* AddTable(CObjectList<CVRKLanguageFile>& tables, const CVRKLanguageMap& language) {
    auto* table = tables.AddTail(new CVRKLanguageFile);
    table->m_language = language;
    return table;
}

std::string WriteLanguage(const CVRKLanguageMap& language) {
    CQNXMLDocument doc;
    doc.AddElement("L");
    language.WriteXML(doc);
    return doc.GetDoc();
}

} // namespace

TEST(LanguageTables, LanguageWritesRtlAndMessageFileOnlyWhenSet) {
    // The default argument is left out here, which is why the text below shows Default as 0. RTL
    // and MsgFile are absent because neither was set.
    CVRKLanguageMap language = LanguageMap("English", 9, {1, 2});
    EXPECT_EQ(WriteLanguage(language), "<L>\r\n<Language>\r\n<Name>English</Name>\r\n<Default>0</Default>\r\n"
                                       "<Primary>9</Primary>\r\n<Secondary>\r\n<ID>1</ID>\r\n<ID>2</ID>\r\n"
                                       "</Secondary>\r\n</Language>\r\n</L>\r\n");
    language.m_nRTL = 1;
    language.m_strMsgFile = "en.xml";
    EXPECT_NE(WriteLanguage(language).find("<RTL>1</RTL>"), std::string::npos);
    EXPECT_EQ(WriteLanguage(language).find("MsgFile"), std::string::npos) << "no file was read into it";

    // Reading decides whether MsgFile is written again: the first language carries a name in it
    // and keeps the element, the second has an empty element and loses it.
    CQNXMLDocument doc("<L><Language><Name>A</Name><MsgFile>a.xml</MsgFile><Primary>7</Primary></Language>"
                       "<Language><Name>B</Name><MsgFile/><Primary>8</Primary></Language></L>");
    ASSERT_TRUE(doc.FindElement());
    CVRKLanguageMap withFile, withoutFile;
    ASSERT_TRUE(doc.FindChildElement("Language"));
    ASSERT_TRUE(withFile.ReadXML(doc));
    // The same call moves on to the second Language, so ReadXML has to leave the position on the
    // child it was given.
    ASSERT_TRUE(doc.FindChildElement("Language"));
    ASSERT_TRUE(withoutFile.ReadXML(doc));
    EXPECT_NE(WriteLanguage(withFile).find("<MsgFile>a.xml</MsgFile>"), std::string::npos);
    EXPECT_EQ(WriteLanguage(withoutFile).find("MsgFile"), std::string::npos);
    EXPECT_EQ(withoutFile.m_nPrimary, 8);
}

TEST(LanguageTables, LanguageNeedsNameAndPrimary) {
    CQNXMLDocument doc("<L><Language><Primary>7</Primary></Language><Language><Name>B</Name></Language>"
                       "<Language><Name>C</Name><Primary>3</Primary></Language></L>");
    ASSERT_TRUE(doc.FindElement());
    std::vector<std::string> read;
    while (doc.FindChildElement("Language")) {
        CVRKLanguageMap language;
        if (language.ReadXML(doc))
            read.push_back(language.m_strName);
    }
    EXPECT_EQ(read, (std::vector<std::string>{"C"})) << "a failed read leaves the element, so walking goes on";
}

TEST(LanguageTables, SameLanguageNeedsEverySubLanguageOfTheFirst) {
    struct Row {
        CVRKLanguageMap a, b;
        bool same;
    };
    // The comparison runs one way. {1,2} is found in {2,1,3} whatever the order, but not in {1};
    // an empty first list fits any second one, while {4} against an empty list fails. The last row
    // has equal sub-languages and differs only in the primary number.
    const Row rows[] = {
        {LanguageMap("", 9, {1, 2}), LanguageMap("", 9, {2, 1, 3}), true},
        {LanguageMap("", 9, {1, 2}), LanguageMap("", 9, {1}), false},
        {LanguageMap("", 9, {}), LanguageMap("", 9, {4}), true},
        {LanguageMap("", 9, {4}), LanguageMap("", 9, {}), false},
        {LanguageMap("", 9, {1}), LanguageMap("", 7, {1}), false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(IsSameLanguage(&row.a, &row.b), row.same);
    EXPECT_FALSE(IsSameLanguage(nullptr, &rows[0].b));
}

TEST(LanguageTables, MessageTableXmlRoundTripAndFileLoad) {
    CVRKLanguageFile table;
    table.m_language = LanguageMap("Deutsch", 7, {1}, 1);
    // The ampersand has to be escaped on saving and restored on loading for this text to come back
    // equal.
    table.m_messages.AddTail(new CVRKMessageID("IDS_HEADER_TEXT", "Willkommen & so"));
    table.m_messages.AddTail(new CVRKMessageID("IDS_EMPTY", ""));
    CQNXMLDocument doc;
    ASSERT_TRUE(table.WriteXML(doc, true));
    CTempFolder temp;
    const std::string path = temp / "de.xml";
    ASSERT_TRUE(doc.SaveFile(path));

    CVRKLanguageFile back;
    // Would make the count three if loading added to the table instead of replacing its messages.
    back.m_messages.AddTail(new CVRKMessageID("OLD", "old"));
    ASSERT_TRUE(LoadLanguageFile(path, &back));
    EXPECT_EQ(back.m_language.m_strName, "Deutsch");
    EXPECT_EQ(back.m_language.m_nDefault, 1);
    ASSERT_EQ(back.m_messages.GetCount(), 2u);
    EXPECT_EQ(back.m_messages[0]->m_strText, "Willkommen & so");
    EXPECT_EQ(back.m_messages[1]->m_strID, "IDS_EMPTY");

    EXPECT_FALSE(LoadLanguageFile(temp / "missing.xml", &back));
    // Well-formed XML is not enough: a file with this root element is refused as a message table.
    const std::string other = temp.Write("other.xml", "<VRK70LanguageMap/>");
    EXPECT_FALSE(LoadLanguageFile(other, &back));
}

TEST(LanguageTables, MessageTableArchiveRoundTrip) {
    CVRKLanguageFile table;
    table.m_language = LanguageMap("English", 9, {1, 2}, 1);
    table.m_language.m_nRTL = 1;
    table.m_messages.AddTail(new CVRKMessageID("A", "a"));
    std::vector<uint8_t> bytes;
    CArchive store(bytes, CArchive::store);
    table.Serialize(store);

    CVRKLanguageFile back;
    back.m_messages.AddTail(new CVRKMessageID("OLD", "old"));
    // Reads the very bytes stored above, so storing and loading must handle the fields in one
    // order.
    CArchive load(bytes, CArchive::load);
    back.Serialize(load);
    EXPECT_EQ(back.m_language.m_secondary, (std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(back.m_language.m_nRTL, 1);
    ASSERT_EQ(back.m_messages.GetCount(), 1u) << "loading replaces the messages";
    EXPECT_EQ(back.m_messages[0]->m_strID, "A");
}

TEST(LanguageTables, SelectLanguageFallsBackToTheDefaultTable) {
    struct Row {
        int primary;
        std::vector<uint8_t> wanted;
        int expected;  // index of the selected table; -1 for none
    };
    CObjectList<CVRKLanguageFile> tables;
    AddTable(tables, LanguageMap("English US", 9, {1}));
    AddTable(tables, LanguageMap("English UK", 9, {2}, 1));
    AddTable(tables, LanguageMap("French", 12, {}));
    // The primary number weighs more than the default mark. {9, {}} takes the first English table
    // although the second is the default, and {12, {5}} takes French although that table lists no
    // sub-language. Only primary 7, which no table has, ends at the default, index 1.
    const Row rows[] = {
        {9, {2}, 1},
        {9, {}, 0},
        {12, {5}, 2},
        {7, {1}, 1},
    };
    for (const Row& row : rows) {
        // A new manager for each row, so that a selection kept from the row before cannot pass for
        // this row's result.
        CStaticLanguageManager languages;
        languages.SetLanguageList(&tables);
        EXPECT_EQ(languages.SelectLanguage(row.primary, row.wanted), tables[size_t(row.expected)])
            << "primary " << row.primary;
    }
}

TEST(LanguageTables, SelectWithoutMatchOrDefaultReportsAndKeepsTheSelection) {
    // Must exist before the failing selection, whose message it records.
    CTestPrompt prompt;
    CObjectList<CVRKLanguageFile> tables;
    CVRKLanguageFile* english = AddTable(tables, LanguageMap("English", 9, {1}));
    CStaticLanguageManager languages;
    languages.SetLanguageList(&tables);
    languages.SelectLanguage(9, {1});
    EXPECT_EQ(languages.SelectLanguage(7, {}), nullptr);
    EXPECT_EQ(languages.GetSelectedLanguage(), english);
    ASSERT_EQ(prompt.Messages().size(), 1u);
    EXPECT_EQ(prompt.Messages()[0].text, "Error finding language.");
}

TEST(LanguageTables, MessagesAreReadAndWrittenInTheSelectedTable) {
    CObjectList<CVRKLanguageFile> tables;
    CVRKLanguageFile* table = AddTable(tables, LanguageMap("English", 9, {1}));
    table->m_messages.AddTail(new CVRKMessageID("A", "first"));
    table->m_messages.AddTail(new CVRKMessageID("A", "second"));
    CStaticLanguageManager languages;
    languages.SetLanguageList(&tables);
    EXPECT_EQ(languages.GetMessage("A"), "A") << "nothing selected";
    languages.SetMessage("B", "b");
    EXPECT_EQ(table->m_messages.GetCount(), 2u);

    languages.SelectLanguage(9, {1});
    EXPECT_EQ(languages.GetMessage("A"), "first");
    EXPECT_EQ(languages.GetMessage("a"), "a") << "IDs compare with case";
    // An existing ID has its first entry changed, so the second "A" stays as it was; an unknown ID
    // is added at the end, which puts "B" at index 2.
    languages.SetMessage("A", "changed");
    languages.SetMessage("B", "b");
    EXPECT_EQ(table->m_messages[0]->m_strText, "changed");
    EXPECT_EQ(table->m_messages[1]->m_strText, "second");
    ASSERT_EQ(table->m_messages.GetCount(), 3u);
    EXPECT_EQ(table->m_messages[2]->m_strID, "B");
}
