/*
 * Exercises a package record on its own: keeping its message tables in step with the project's
 * languages, writing and reading its XML, storing and loading it through an archive, and expanding
 * session constants in its texts. Small helpers build the language lists and flatten a table into
 * "ID=text" strings, so that a whole table, order included, is compared in one check. The
 * synchronisation test runs in stages on one package, each stage relying on the tables left by the
 * one before.
 */
#include "common/QNXMLDocument.h"
#include "model/base/SessionVariableManager.h"
#include "model/base/VRKLanguageMapManager.h"
#include "model/VRKPackage.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

namespace {

// The list takes over the new object, so nothing here deletes it; the returned pointer is for
// further changes.
CVRKLanguageMap* AddLanguage(CObjectList<CVRKLanguageMap>& list, const std::string& name,
                             int primary, std::vector<uint8_t> secondary, int isDefault = 0) {
    auto* language = list.AddTail(new CVRKLanguageMap);
    language->m_strName = name;
    language->m_nPrimary = primary;
    language->m_secondary = std::move(secondary);
    language->m_nDefault = isDefault;
    return language;
}

// A language map that knows English, French and German.
CVRKLanguageMapManager KnownLanguages(const CTempFolder& temp, bool withGerman = true) {
    std::string xml = "<VRK70LanguageMap>"
                      "<Language><Name>English</Name><Primary>9</Primary><Secondary><ID>1</"
                      "ID><ID>2</ID></Secondary></Language>"
                      "<Language><Name>French</Name><Primary>12</Primary><Secondary><ID>1</ID></"
                      "Secondary></Language>";
    if (withGerman)
        xml += "<Language><Name>German</Name><Primary>7</Primary><Secondary><ID>1</ID></"
               "Secondary></Language>";
    CVRKLanguageMapManager map;
    // EXPECT and not ASSERT, because a failing ASSERT leaves with a plain return, which a function
    // with a result cannot have. The closing tag is added here, after the optional German entry.
    EXPECT_TRUE(map.LoadLanguageMap(temp.Write("map.xml", xml + "</VRK70LanguageMap>")));
    return map;
}

std::vector<std::string> Texts(const CVRKLanguageFile& table) {
    std::vector<std::string> texts;
    for (const auto& message : table.m_messages)
        texts.push_back(message->m_strID + "=" + message->m_strText);
    return texts;
}

// Every field set, two tables: what the writer gives, byte for byte.
const char kPackageXML[] =
    "<Packages>\r\n<Package>\r\n<ID>Docs &amp; "
    "Help</ID>\r\n<Install>0</Install>\r\n<Enabled>0</Enabled>\r\n"
    "<AddSpace>4096</AddSpace>\r\n<Languages>\r\n"
    "<VRK70Messages>\r\n<Language>\r\n<Name>English</Name>\r\n<Default>1</Default>\r\n<Primary>9</"
    "Primary>\r\n"
    "<Secondary>\r\n<ID>1</ID>\r\n</Secondary>\r\n</Language>\r\n<Messages>\r\n"
    "<IDS_PACKAGE_NAME>Documentation</IDS_PACKAGE_NAME>\r\n"
    "<IDS_PACKAGE_DESCRIPTION>Manuals "
    "&lt;PDF&gt;</IDS_PACKAGE_DESCRIPTION>\r\n</Messages>\r\n</VRK70Messages>\r\n"
    "<VRK70Messages>\r\n<Language>\r\n<Name>German</Name>\r\n<RTL>1</RTL>\r\n<Default>0</"
    "Default>\r\n"
    "<Primary>7</Primary>\r\n<Secondary/>\r\n</Language>\r\n<Messages>\r\n"
    "<IDS_PACKAGE_NAME>Dokumentation</IDS_PACKAGE_NAME>\r\n</Messages>\r\n</VRK70Messages>\r\n"
    "</Languages>\r\n</Package>\r\n</Packages>\r\n";

} // namespace

TEST(Package, SyncGivesNewLanguagesTheDefaultTablesTextsAndDropsUnknownOnes) {
    CTempFolder temp;
    CObjectList<CVRKLanguageMap> project;
    AddLanguage(project, "English", 9, {1});
    AddLanguage(project, "German", 7, {1});
    CVRKPackage package;
    package.SyncLanguages(project, KnownLanguages(temp));
    ASSERT_EQ(package.GetLanguages().GetCount(), 2u);
    // No project language is the default yet, so there is no table to copy from and both tables
    // get the built-in texts.
    const std::vector<std::string> defaults = {"IDS_PACKAGE_NAME=New Package",
                                               "IDS_PACKAGE_DESCRIPTION=Package description..."};
    for (const auto& table : package.GetLanguages())
        EXPECT_EQ(Texts(*table), defaults) << table->m_language.m_strName;

    // English becomes the default: the package's English table follows, and a new French
    // table starts from its texts rather than from the default texts.
    project[0]->m_nDefault = 1;
    AddLanguage(project, "French", 12, {1});
    CStaticLanguageManager& lookup = package.GetLanguageManager();
    // SetMessage takes no language and works on the selected table, so English has to be selected
    // first.
    ASSERT_NE(lookup.SelectLanguage(9, {1}), nullptr);
    lookup.SetMessage("IDS_PACKAGE_NAME", "Tools");
    package.SyncLanguages(project, KnownLanguages(temp));
    ASSERT_EQ(package.GetLanguages().GetCount(), 3u);
    EXPECT_EQ(package.GetLanguages()[0]->m_language.m_nDefault, 1);
    EXPECT_EQ(package.GetLanguages()[2]->m_language.m_strName, "French");
    // "Tools" comes from the English table changed above; a French table filled with the built-in
    // texts would say "New Package".
    EXPECT_EQ(Texts(*package.GetLanguages()[2]),
              (std::vector<std::string>{"IDS_PACKAGE_NAME=Tools",
                                        "IDS_PACKAGE_DESCRIPTION=Package description..."}));

    // German leaves the language map: its table goes at the next synchronisation.
    lookup.SelectLanguage(7, {1});
    package.SyncLanguages(project, KnownLanguages(temp, false));
    // The project list still names German, so it is the language map alone that removes the table.
    // German was selected just before, which makes this also the case of a selected table being
    // deleted. French moves from index 2 to 1.
    ASSERT_EQ(package.GetLanguages().GetCount(), 2u);
    EXPECT_EQ(package.GetLanguages()[1]->m_language.m_strName, "French");
    EXPECT_EQ(lookup.GetSelectedLanguage(), nullptr) << "the selection does not dangle";
}

TEST(Package, XmlWritesEveryFieldAndReadsBackIdentically) {
    CVRKPackage package;
    package.m_strID = "Docs & Help";
    package.m_nInstall = 0;
    package.m_nEnabled = 0;
    package.m_nAddSpace = 4096;
    package.m_nSize = 123456789012;
    auto* english = package.GetLanguages().AddTail(new CVRKLanguageFile);
    english->m_language.m_strName = "English";
    english->m_language.m_nPrimary = 9;
    english->m_language.m_secondary = {1};
    english->m_language.m_nDefault = 1;
    SetPackageMessage(english->m_messages, "IDS_PACKAGE_NAME", "Documentation");
    SetPackageMessage(english->m_messages, "IDS_PACKAGE_DESCRIPTION", "Manuals <PDF>");
    // This table leaves the secondary list empty and sets RTL, which the English one does not. The
    // expected text therefore has an empty Secondary element here, and an RTL element for German
    // but none for English.
    auto* german = package.GetLanguages().AddTail(new CVRKLanguageFile);
    german->m_language.m_strName = "German";
    german->m_language.m_nPrimary = 7;
    german->m_language.m_nRTL = 1;
    SetPackageMessage(german->m_messages, "IDS_PACKAGE_NAME", "Dokumentation");

    CQNXMLDocument doc;
    doc.AddElement("Packages");
    ASSERT_TRUE(package.WriteXML(doc));
    EXPECT_EQ(doc.GetDoc(), kPackageXML);

    CQNXMLDocument in(kPackageXML);
    // ReadXML expects the document to stand on a Package element already, so both steps down come
    // first.
    ASSERT_TRUE(in.FindElement("Packages"));
    ASSERT_TRUE(in.FindChildElement("Package"));
    CVRKPackage back;
    // A leftover table that reading has to remove; if it stayed, the text written at the end would
    // have three tables and differ.
    back.GetLanguages().AddTail(new CVRKLanguageFile);
    ASSERT_TRUE(back.ReadXML(in));
    EXPECT_EQ(back.m_nSize, 0) << "the size is not part of the project file";
    EXPECT_EQ(back.m_nAddSpace, 4096);
    CQNXMLDocument again;
    again.AddElement("Packages");
    back.WriteXML(again);
    EXPECT_EQ(again.GetDoc(), kPackageXML);
}

TEST(Package, ReaderDropsPackagesWithoutIDAndTablesItCannotRead) {
    // Three children of Packages: one without an ID, a good one whose first table has no Language
    // element, and one that is no package at all.
    CQNXMLDocument doc("<Packages><Package><Install>0</Install></Package>"
                       "<Package><ID>Core</ID><Languages>"
                       "<VRK70Messages><Messages><A>lost</A></Messages></VRK70Messages>"
                       "<VRK70Messages><Language><Name>E</Name><Primary>9</Primary></Language>"
                       "<Messages><A>kept</A></Messages></VRK70Messages>"
                       "</Languages></Package><Other/></Packages>");
    ASSERT_TRUE(doc.FindElement("Packages"));
    std::vector<std::string> ids;
    std::vector<size_t> tables;
    // Each call moves on to the next child whatever its name, so ReadXML must leave the document
    // at the same level, even when it fails, or the loop would miss the children that follow.
    while (doc.FindChildElement()) {
        CVRKPackage package;
        if (package.ReadXML(doc)) {
            ids.push_back(package.m_strID);
            tables.push_back(package.GetLanguages().GetCount());
            EXPECT_EQ(package.m_nInstall, 1) << "missing fields keep their defaults";
        }
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"Core"}));
    EXPECT_EQ(tables, (std::vector<size_t>{1}));
}

TEST(Package, ArchiveKeepsTheSignedSizeAndReplacesTheTables) {
    // A negative value, zero, and a number too large for 32 bits, which would come back changed if
    // the size passed through a 32-bit integer.
    for (int64_t size : {int64_t(-1), int64_t(0), int64_t(5000000000)}) {
        CVRKPackage package;
        package.m_strID = "Core";
        package.m_nAddSpace = -7;
        package.m_nSize = size;
        auto* table = package.GetLanguages().AddTail(new CVRKLanguageFile);
        table->m_language.m_nPrimary = 9;
        FillDefaultPackageMessages(table->m_messages);

        std::vector<uint8_t> bytes;
        CArchive store(bytes, CArchive::store);
        store.WriteObject(&package);
        CArchive load(bytes, CArchive::load);
        std::unique_ptr<CObject> object(load.ReadObject());
        auto* back = dynamic_cast<CVRKPackage*>(object.get());
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->m_nSize, size);
        EXPECT_EQ(back->m_strID, "Core");
        EXPECT_EQ(back->m_nAddSpace, -7);
        ASSERT_EQ(back->GetLanguages().GetCount(), 1u);
        EXPECT_EQ(Texts(*back->GetLanguages()[0]), Texts(*table));
        EXPECT_EQ(load.Remaining(), 0u);

        // The form after the version word: ID, three ints, then the size as decimal text.
        const std::string text = std::to_string(size);
        const std::string stored(bytes.begin(), bytes.end());
        // One length byte and then the digits: 5000000000 has 10 characters, so the search is for
        // a byte 10 followed by "5000000000"; for -1 it is a byte 2 followed by "-1".
        EXPECT_NE(stored.find(char(text.size()) + text), std::string::npos) << size;
    }
}

TEST(Package, ExpansionReachesTheIDAndEveryTextButNotMessageIDs) {
    CSessionVariableManager variables;
    variables.SetVariable("%ProductName%", "Widget", 10);
    CVRKPackage package;
    package.m_strID = "%ProductName% Core";
    auto* table = package.GetLanguages().AddTail(new CVRKLanguageFile);
    SetPackageMessage(table->m_messages, "IDS_PACKAGE_NAME", "%ProductName% files");
    package.ExpandConstants(variables);
    EXPECT_EQ(package.m_strID, "Widget Core");
    EXPECT_EQ(Texts(*table), (std::vector<std::string>{"IDS_PACKAGE_NAME=Widget files"}));
    // An ID with a space in it is refused, and the count below shows that no message was added for
    // it.
    EXPECT_FALSE(SetPackageMessage(table->m_messages, "IDS PACKAGE", "x"));
    EXPECT_EQ(table->m_messages.GetCount(), 1u);
}
