/*
 * Checks the path of translated texts: a language map is loaded, message files are linked to its
 * languages, tables are read from those files, and a lookup object picks a text by language and
 * ID. Further tests cover which IDs are allowed, which matters because an ID is written as an XML
 * element name, and the moving of numbered texts between screen items. A language is identified by
 * a primary number and a set of sub-language numbers, so most matching here is about whether one
 * set contains another.
 */
#include "common/QNXMLDocument.h"
#include "model/base/StaticLanguageManager.h"
#include "model/base/VRKLanguageFile.h"
#include "model/base/VRKLanguageMapManager.h"
#include "model/VRKMessageDuplicator.h"
#include "screens/VRKScreenBase.h"
#include "testsupport/InstalledService.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>
#include <set>

namespace {

// Builds one Language element for use in a map or in a message file; an empty sub-language list
// gives an empty Secondary element.
std::string LanguageXML(const std::string& name, int primary, const std::vector<int>& subs,
                        int isDefault = 0) {
    std::string xml = "<Language><Name>" + name + "</Name><Default>" + std::to_string(isDefault) +
                      "</Default><Primary>" + std::to_string(primary) + "</Primary><Secondary>";
    for (int id : subs)
        xml += "<ID>" + std::to_string(id) + "</ID>";
    return xml + "</Secondary></Language>";
}

std::string MessageFile(const std::string& language, const std::string& messages) {
    return "<VRK70Messages>" + language + "<Messages>" + messages + "</Messages></VRK70Messages>";
}

// Path of a file in the source tree's data folder, for the test that reads the shipped files
// themselves.
std::string SourceData(const std::string& relative) {
    return std::string(VRK_SOURCE_DIR) + "/data/" + relative;
}

} // namespace

TEST(LanguageMap, LoadsLanguagesAndLinksTheLastMatchingMessageFile) {
    CTempFolder temp;
    const std::string map =
        temp.Write("map.xml", "<VRK70LanguageMap>" + LanguageXML("English", 9, {1, 2}, 1) +
                                  "<Language><Name>No primary</Name></Language>" +
                                  LanguageXML("German", 7, {1}) + LanguageXML("Dutch", 19, {1}) +
                                  "</VRK70LanguageMap>");
    CVRKLanguageMapManager languages;
    ASSERT_TRUE(languages.LoadLanguageMap(map)) << languages.GetErrorText();
    ASSERT_EQ(languages.GetLanguages().GetCount(), 3u) << "a Language without Primary is dropped";

    // Listed in name order: a-english, b-english and c-english all carry English; only the
    // first two hold every sub-language of the map's English.
    temp.Write("lang/a-english.xml", MessageFile(LanguageXML("E", 9, {2, 1, 3}), "<A>a</A>"));
    // The capital B makes the order matter: ignoring case it comes after a-english and wins as the
    // last match, while in plain byte order it would come first and a-english would win. The file
    // c-english lacks sub-language 2 and does not qualify.
    temp.Write("lang/B-english.xml", MessageFile(LanguageXML("E", 9, {1, 2}), "<A>b</A>"));
    temp.Write("lang/c-english.xml", MessageFile(LanguageXML("E", 9, {1}), "<A>c</A>"));
    temp.Write("lang/german.xml", MessageFile(LanguageXML("G", 7, {1, 2}), ""));
    // A broken file and one with a different root stand among the others and must not stop the
    // search.
    temp.Write("lang/broken.xml", "<VRK70Messages><Language>");
    temp.Write("lang/map.xml", "<VRK70LanguageMap/>");
    temp.Write("lang/sub/dutch.xml", MessageFile(LanguageXML("D", 19, {1}), ""));
    // The folder is accepted with a trailing backslash.
    languages.LinkMessageFiles(temp / "lang\\");

    const auto& list = languages.GetLanguages();
    EXPECT_EQ(list[0]->m_strMsgFile, temp / "lang/B-english.xml");
    EXPECT_EQ(list[1]->m_strMsgFile, temp / "lang/german.xml");
    EXPECT_EQ(list[2]->m_strMsgFile, "") << "subfolders are not searched";

    // An empty list asks for the primary language alone; otherwise each wanted number must be
    // present, in whatever order. 3 is refused although a-english.xml has it, because the map's
    // own numbers decide and linking does not extend them.
    EXPECT_EQ(languages.FindLanguage(9, {}), list[0]);
    EXPECT_EQ(languages.FindLanguage(9, {2, 1}), list[0]);
    EXPECT_EQ(languages.FindLanguage(9, {3}), nullptr);
    EXPECT_EQ(languages.FindLanguage(12, {}), nullptr);
}

TEST(LanguageMap, FailedLoadSaysWhyAndKeepsTheLanguages) {
    CTempFolder temp;
    CVRKLanguageMapManager languages;
    ASSERT_TRUE(languages.LoadLanguageMap(
        temp.Write("good.xml",
                   "<VRK70LanguageMap>" + LanguageXML("English", 9, {1}) + "</VRK70LanguageMap>")));
    struct Row {
        std::string path;
        std::string error;
    };
    // Each row fails at a different stage: no file, a folder in place of a file, XML that does not
    // parse, and XML with the wrong root.
    const Row rows[] = {
        {temp / "missing.xml", "File not found"},
        {temp.MakeFolder("folder.xml"), "File not found"},
        {temp.Write("broken.xml", "<VRK70LanguageMap><Language>"), "Invalid XML file"},
        {temp.Write("other.xml", "<VRK70Messages/>"), "Invalid language map file"},
    };
    for (const Row& row : rows) {
        EXPECT_FALSE(languages.LoadLanguageMap(row.path)) << row.path;
        EXPECT_EQ(languages.GetErrorText(), row.error) << row.path;
        // The language from good.xml survives each failure, so a failed load does not clear the
        // list first.
        EXPECT_EQ(languages.GetLanguages().GetCount(), 1u) << row.path;
    }
    EXPECT_TRUE(languages.LoadLanguageMap(temp / "good.xml"));
    // A successful load clears the error left by the last failure.
    EXPECT_EQ(languages.GetErrorText(), "");
}

TEST(LanguageMap, ShippedMapLinksEveryShippedMessageFileAndLookupFallsBack) {
    CVRKLanguageMapManager map;
    ASSERT_TRUE(map.LoadLanguageMap(SourceData("Languages/language_map.xml")))
        << map.GetErrorText();
    map.LinkMessageFiles(SourceData("Languages"));

    CObjectList<CVRKLanguageFile> tables;
    std::set<std::string> englishIDs;
    int defaults = 0;
    for (const auto& language : map.GetLanguages()) {
        defaults += language->m_nDefault != 0;
        // A language without a message file is allowed in the map and has no table to check.
        if (language->m_strMsgFile.empty())
            continue;
        auto* table = tables.AddTail(new CVRKLanguageFile);
        ASSERT_TRUE(LoadLanguageFile(language->m_strMsgFile, table)) << language->m_strMsgFile;
        // The file must describe the same language as the map entry it was linked to.
        EXPECT_TRUE(IsSameLanguage(language.get(), &table->m_language)) << language->m_strName;
        std::set<std::string> ids;
        for (const auto& message : table->m_messages)
            EXPECT_TRUE(ids.insert(message->m_strID).second) << message->m_strID << " twice";
        if (englishIDs.empty())
            englishIDs = ids;
        EXPECT_EQ(ids, englishIDs) << language->m_strName << " carries another set of messages";
    }
    EXPECT_EQ(defaults, 1);
    ASSERT_GE(tables.GetCount(), 3u);
    for (const char* id : {"IDS_PACKAGE_NAME", "IDS_PACKAGE_DESCRIPTION", "IDS_CTRL_BUTTON_NEXT",
                           "IDS_WINDOW_TITLE"})
        EXPECT_TRUE(englishIDs.count(id)) << id;

    CTestPrompt prompt;
    CStaticLanguageManager lookup;
    // The lookup is given a pointer to the list, so the tables are declared before it and outlive
    // it.
    lookup.SetLanguageList(&tables);
    struct Row {
        int primary;
        std::vector<uint8_t> wanted;
        std::string id, text;
    };
    // The German text is split after \xFC because a hex escape takes as many hex digits as follow,
    // and the "c" would be read as one of them.
    const Row rows[] = {
        {9, {1}, "IDS_CTRL_BUTTON_BACK", "< Back"},
        {7,
         {3},
         "IDS_CTRL_BUTTON_BACK",
         "< Zur\xFC"
         "ck"},
        {12, {}, "IDS_PACKAGE_NAME", "Nouveau composant"},
        {17, {1}, "IDS_CTRL_BUTTON_NEXT", "Next >"}, // no Japanese: the default language
        {7, {1}, "IDS_NOT_THERE", "IDS_NOT_THERE"},  // no text: the ID itself
    };
    for (const Row& row : rows) {
        // Selecting gives a table even for a language that has none of its own, by falling back to
        // the default one.
        ASSERT_NE(lookup.SelectLanguage(row.primary, row.wanted), nullptr);
        EXPECT_EQ(lookup.GetMessage(row.id), row.text) << row.primary;
    }
    // Neither fallback, to the default language or to the ID, may bother the user with a message.
    EXPECT_TRUE(prompt.Messages().empty());
}

TEST(MessageIDs, OnlyElementNamesAreMessageIDs) {
    struct Row {
        std::string id;
        bool valid;
    };
    // Digits, a hyphen and \xB7 may follow the first character but not start an ID, while \xD7 is
    // refused even inside one. The last literal is split so that its "b" is not read as part of
    // the hex escape.
    const Row rows[] = {
        {"IDS_CTRL_BUTTON_01", true},
        {"_x.y-z:1", true},
        {"\xC9tiquette\xB7", true},
        {"", false},
        {"1ST", false},
        {"-a", false},
        {"has space", false},
        {"a<b", false},
        {"a&b", false},
        {"{x}", false},
        {"\x80x", false},
        {"a\xD7"
         "b",
         false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(IsValidMessageID(row.id), row.valid) << row.id;
}

TEST(MessageIDs, BadIDsAreRefusedWhereTheyEnterAndWhenWriting) {
    CObjectList<CVRKLanguageFile> tables;
    auto* table = tables.AddTail(new CVRKLanguageFile);
    table->m_language.m_nPrimary = 9;
    CStaticLanguageManager lookup;
    lookup.SetLanguageList(&tables);
    lookup.SelectLanguage(9, {});
    EXPECT_TRUE(lookup.SetMessage("IDS_OK", "fine"));
    EXPECT_FALSE(lookup.SetMessage("IDS BAD", "never"));
    // Only the good ID was stored; the refused one left no empty message behind.
    ASSERT_EQ(table->m_messages.GetCount(), 1u);

    // One that came in another way (an archive) stops the writer before it writes anything.
    table->m_messages.AddTail(new CVRKMessageID("2BAD", "x"));
    CQNXMLDocument doc;
    doc.AddElement("Screen");
    // The table's first message is valid, yet nothing of it is written: the IDs are checked before
    // any output, so a refusal leaves the document as it was.
    EXPECT_EQ(table->WriteXML(doc, false), 0);
    EXPECT_EQ(doc.GetDoc(), "<Screen/>\r\n");

    // Our parser takes "{x" as a tag; such a table is refused and keeps its messages.
    CQNXMLDocument read(MessageFile(LanguageXML("E", 9, {}), "<A>a</A><{x>b</{x>"));
    ASSERT_TRUE(read.FindElement("VRK70Messages"));
    EXPECT_FALSE(table->ReadXML(read));
    // The two messages from before are still there, and the valid "A" read ahead of the bad tag
    // was not added.
    EXPECT_EQ(table->m_messages.GetCount(), 2u);
}

TEST(MessageDuplicator, MovesNumberedTextsInEveryLanguageFromTheSnapshot) {
    CTestPrompt prompt;
    CVRKScreenBase screen;
    auto& tables = screen.GetLanguages();
    // Each text names its item and language, such as "button3de", so a result shows exactly where
    // it came from.
    const char* suffix[] = {"en", "de"};
    for (int l = 0; l < 2; ++l) {
        auto* table = tables.AddTail(new CVRKLanguageFile);
        table->m_language.m_nPrimary = l == 0 ? 9 : 7;
        table->m_language.m_nDefault = l == 0;
        for (int item = 1; item <= 3; ++item) {
            const std::string n = std::to_string(item);
            table->m_messages.AddTail(
                new CVRKMessageID("IDS_CTRL_BUTTON_0" + n, "button" + n + suffix[l]));
            table->m_messages.AddTail(
                new CVRKMessageID("IDS_CTRL_STATICTEXT_LABEL_0" + n, "label" + n + suffix[l]));
        }
    }
    screen.GetLanguageManager().SetLanguageList(&tables);
    // German is selected although English is the default, so that a selection not restored after
    // the copying would be noticed.
    screen.GetLanguageManager().SelectLanguage(7, {});

    CQNXMLDocument snapshot;
    snapshot.AddElement("Snapshot");
    WriteXMLLanguages(snapshot, tables);
    // The German snapshot lacks label 3: its new place gets the ID as text.
    CQNXMLDocument trimmed(snapshot.GetDoc());
    ASSERT_TRUE(trimmed.FindElement("Snapshot"));
    {
        std::string xml = trimmed.GetDoc();
        const std::string gone =
            "<IDS_CTRL_STATICTEXT_LABEL_03>label3de</IDS_CTRL_STATICTEXT_LABEL_03>\r\n";
        ASSERT_NE(xml.find(gone), std::string::npos);
        // The line is cut out of the text, so the expected string must match the writer's output
        // exactly, line ending included; the check before it catches a mismatch.
        xml.erase(xml.find(gone), gone.size());
        ASSERT_TRUE(trimmed.SetDocument(xml));
        // The document was replaced, so its root has to be found again before it is read.
        ASSERT_TRUE(trimmed.FindElement("Snapshot"));
    }

    CVRKMessageDuplicator duplicator;
    // The indices start at 0 and the IDs at 1, so the pairs 2 and 0, then 0 and 2, swap items 03
    // and 01 for both patterns. A swap works only because the texts are read from the snapshot:
    // reading the live tables would find the first item already overwritten.
    duplicator.CopyScreenMessages(trimmed, &screen, 2, {2, 0}, {0, 2},
                                  {"IDS_CTRL_BUTTON_%02d", "IDS_CTRL_STATICTEXT_LABEL_%02d"});

    auto text = [&](int table, const std::string& id) {
        // The result is used without a null check, so the ID must exist in that table.
        return tables[size_t(table)]->FindMessage(id)->m_strText;
    };
    EXPECT_EQ(text(0, "IDS_CTRL_BUTTON_01"), "button3en");
    EXPECT_EQ(text(0, "IDS_CTRL_BUTTON_03"), "button1en");
    EXPECT_EQ(text(0, "IDS_CTRL_STATICTEXT_LABEL_01"), "label3en");
    // Item 2 is in neither index list and keeps its text.
    EXPECT_EQ(text(0, "IDS_CTRL_BUTTON_02"), "button2en");
    EXPECT_EQ(text(1, "IDS_CTRL_BUTTON_01"), "button3de");
    EXPECT_EQ(text(1, "IDS_CTRL_BUTTON_03"), "button1de");
    EXPECT_EQ(text(1, "IDS_CTRL_STATICTEXT_LABEL_03"), "label1de");
    // The text shown is the source's ID, 03, not that of the place it was moved to.
    EXPECT_EQ(text(1, "IDS_CTRL_STATICTEXT_LABEL_01"), "IDS_CTRL_STATICTEXT_LABEL_03");
    EXPECT_EQ(screen.GetLanguageManager().GetSelectedLanguage(), tables[1])
        << "the selection comes back";
    EXPECT_TRUE(prompt.Messages().empty());

    // A count beyond the index lists reads no further than they go.
    duplicator.CopyScreenMessages(snapshot, &screen, 99, {1}, {1}, {"IDS_CTRL_BUTTON_%02d"});
    EXPECT_EQ(text(0, "IDS_CTRL_BUTTON_02"), "button2en");
    // Without a screen there is nothing to copy to; the call only has to return.
    duplicator.CopyScreenMessages(snapshot, nullptr, 1, {0}, {1}, {"IDS_CTRL_BUTTON_%02d"});
}
