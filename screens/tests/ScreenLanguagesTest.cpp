/*
 * Checks how a screen's message tables follow the languages of a project. A test sets up tables
 * with AddTable, passes a language list to UpdateLanguages and compares the result through Tables,
 * a plain copy that can be compared by value. A new language takes its texts from a template file
 * if there is one, else from the screen's default table, else from the built-in defaults. Template
 * files are written under the temporary roots, into the folders that GetProgramFolder names. The
 * last tests cover adding and removing single messages and expanding variables in a copy of a
 * screen.
 */
#include "common/DirectoryManager.h"
#include "model/base/SessionVariableManager.h"
#include "screens/VRKScreenBase.h"
#include "screens/tests/TestScreenParts.h"
#include "testsupport/LanguageMaps.h"
#include "testsupport/TestRoots.h"

#include <gtest/gtest.h>
#include <map>

namespace {

// The number is the primary language id and the braces hold the secondary ids; together they
// identify a language when one is selected.
CVRKLanguageMap English(int isDefault = 0) { return LanguageMap("English", 9, {1}, isDefault); }
CVRKLanguageMap German(int isDefault = 0) { return LanguageMap("German", 7, {1}, isDefault); }
CVRKLanguageMap French(int isDefault = 0) { return LanguageMap("French", 12, {1}, isDefault); }

// A message file of a screen template, in the form the template folders hold.
std::string MessageFile(const CVRKLanguageMap& language, const std::string& header) {
    CVRKLanguageFile table;
    table.m_language = language;
    table.m_messages.AddTail(new CVRKMessageID("IDS_HEADER_TEXT", header));
    CQNXMLDocument doc;
    table.WriteXML(doc, true);
    return doc.GetDoc();
}

// A value copy of one message table. The comparison includes the order of the messages, so
// expected lists must give them in table order.
struct Table {
    std::string name;
    int isDefault;
    std::vector<std::pair<std::string, std::string>> messages;
    bool operator==(const Table&) const = default;
};

std::vector<Table> Tables(CVRKScreenBase& screen) {
    std::vector<Table> tables;
    for (const auto& table : screen.GetLanguages()) {
        Table t{table->m_language.m_strName, table->m_language.m_nDefault, {}};
        for (const auto& message : table->m_messages)
            t.messages.emplace_back(message->m_strID, message->m_strText);
        tables.push_back(t);
    }
    return tables;
}

// Puts a table straight into the list, without UpdateLanguages, so a test can start from any
// state, such as one without a default table or with the same message id twice.
void AddTable(CVRKScreenBase& screen, const CVRKLanguageMap& language,
              std::vector<std::pair<std::string, std::string>> messages) {
    auto* table = screen.GetLanguages().AddTail(new CVRKLanguageFile);
    table->m_language = language;
    for (const auto& [id, text] : messages)
        table->m_messages.AddTail(new CVRKMessageID(id, text));
}

class ScreenLanguages : public testing::Test {
protected:
    // Writes a file into a template folder: folder id 3 is the program's, 4 the shared one.
    void WriteTemplateFile(int folderId, const std::string& templateName, const std::string& file,
                           const std::string& text) {
        const std::string folder = GetProgramFolder(folderId);
        ASSERT_FALSE(folder.empty());
        // Turns the full folder path into one relative to the temporary root, which is what Write
        // expects; the 1 skips the separator.
        const std::string base = folder.substr(m_temp.Path().size() + 1);
        m_temp.Write(base + "/" + templateName + "/" + file, text);
    }
    CTestRoots m_temp;
};

// These are the texts a base screen gives a language when it has neither a template file nor a
// default table to copy from.
const std::vector<std::pair<std::string, std::string>> kBaseDefaults = {
    {"IDS_WINDOW_TITLE", "%ProductName% Setup"}, {"IDS_HEADER_TEXT", "Header"}, {"IDS_SUBHEADER_TEXT", "Subheader"}};

} // namespace

TEST_F(ScreenLanguages, TablesFollowTheProjectLanguages) {
    struct Row {
        const char* why;
        std::vector<Table> before;
        std::vector<CVRKLanguageMap> project;
        std::vector<Table> after;
    };
    // Differs from the default texts in both content and number, so a table shows whether it was
    // copied from another table or filled with defaults.
    const std::vector<std::pair<std::string, std::string>> edited = {{"IDS_HEADER_TEXT", "Hello"}, {"X", "x"}};
    // The third and fourth rows differ only in English's default flag. With the flag set, French
    // gets the two edited texts; without it, no table is the default and French gets the three
    // base texts.
    const Row rows[] = {
        {"a new screen gets the type's default texts", {}, {English(1)}, {{"English", 1, kBaseDefaults}}},
        {"the same languages change only the default flags",
         {{"English", 1, edited}, {"German", 0, edited}},
         {English(0), German(1)},
         {{"English", 0, edited}, {"German", 1, edited}}},
        {"a new language copies every text of the default table, edits included",
         {{"English", 1, edited}},
         {English(1), French()},
         {{"English", 1, edited}, {"French", 0, edited}}},
        {"without a default table a new language gets the defaults",
         {{"English", 0, edited}},
         {English(), French()},
         {{"English", 0, edited}, {"French", 0, kBaseDefaults}}},
        {"a removed language loses its table and texts",
         {{"English", 1, edited}, {"German", 0, edited}},
         {English(1)},
         {{"English", 1, edited}}},
    };
    // A row's Table holds only a name, so the ids of its language are looked up here; the default
    // flag is then taken from the row.
    const std::map<std::string, CVRKLanguageMap> byName = {{"English", English()}, {"German", German()}, {"French", French()}};
    for (const Row& row : rows) {
        CVRKScreenBase screen;
        for (const Table& t : row.before) {
            CVRKLanguageMap language = byName.at(t.name);
            language.m_nDefault = t.isDefault;
            AddTable(screen, language, t.messages);
        }
        CObjectList<CVRKLanguageMap> project;
        for (const CVRKLanguageMap& language : row.project)
            project.AddTail(new CVRKLanguageMap(language));
        screen.UpdateLanguages(&project);
        EXPECT_EQ(Tables(screen), row.after) << row.why;
    }
}

TEST_F(ScreenLanguages, NoListChangesNothingAndUnknownLanguagesAreDropped) {
    CVRKScreenBase screen;
    AddTable(screen, English(1), {{"A", "a"}});
    AddTable(screen, German(), {{"A", "a"}});
    // A null list means there is nothing to follow, which is not the same as an empty set of
    // languages: both tables stay.
    screen.UpdateLanguages(nullptr);
    EXPECT_EQ(screen.GetLanguages().GetCount(), 2u);

    CTestProject project;
    // 7 is German's primary id, so the project asks for a language that the product's own map does
    // not have.
    project.m_unknownPrimaries = {7};
    CObjectList<CVRKLanguageMap> languages;
    languages.AddTail(new CVRKLanguageMap(English(1)));
    languages.AddTail(new CVRKLanguageMap(German()));
    // Selects the German table just before it is dropped, so the manager would be left with a
    // pointer to a deleted table if the update did not reset it.
    screen.GetLanguageManager().SelectLanguage(7, {1});
    screen.UpdateLanguages(&languages);
    ASSERT_EQ(screen.GetLanguages().GetCount(), 1u) << "the product's language map does not know German";
    EXPECT_EQ(screen.GetLanguages()[0]->m_language.m_strName, "English");
    EXPECT_EQ(screen.GetLanguageManager().GetSelectedLanguage(), nullptr) << "no selection of a deleted table";
}

TEST_F(ScreenLanguages, TemplateFileGivesTheTextsOfANewLanguage) {
    // The shared file has the name that sorts first, so "Program" winning below cannot come from
    // the order of file names. The language is read from inside the file; the file name plays no
    // part.
    WriteTemplateFile(4, "Welcome", "a-german.xml", MessageFile(German(), "Shared"));
    WriteTemplateFile(3, "Welcome", "b-german.xml", MessageFile(German(), "Program"));
    WriteTemplateFile(3, "Welcome", "french.xml", MessageFile(French(), "Bonjour"));
    // A file that cannot be parsed must not stop the search: the French file in the same folder is
    // still found below.
    WriteTemplateFile(3, "Welcome", "broken.xml", "<VRK70Messages><Language>");
    // The same language under another template's name must not be picked up for "Welcome".
    WriteTemplateFile(3, "Other", "german.xml", MessageFile(German(), "Other"));

    CVRKScreenBase screen;
    screen.SetTemplateName("Welcome");
    // English is the default table, so without a template file German would get a copy of "Hello".
    // The text "Program" therefore also shows that a file goes before the copy.
    AddTable(screen, English(1), {{"IDS_HEADER_TEXT", "Hello"}});
    CObjectList<CVRKLanguageMap> languages;
    languages.AddTail(new CVRKLanguageMap(English(1)));
    languages.AddTail(new CVRKLanguageMap(German()));
    screen.UpdateLanguages(&languages);
    ASSERT_EQ(screen.GetLanguages().GetCount(), 2u);
    EXPECT_EQ(screen.GetLanguages()[1]->m_messages[0]->m_strText, "Program")
        << "the program's template folder wins over the shared one";
    EXPECT_EQ(screen.GetLanguages()[1]->m_language.m_nDefault, 0);

    EXPECT_NE(screen.FindTemplateLanguageFile(French()).find("french.xml"), std::string::npos);
    // When no file has the language, the answer is an empty path.
    EXPECT_EQ(screen.FindTemplateLanguageFile(LanguageMap("Dutch", 19, {1})), "");
    screen.SetTemplateName("");
    EXPECT_EQ(screen.FindTemplateLanguageFile(German()), "") << "no template, no file";
}

TEST_F(ScreenLanguages, LicenseScreensEndWithAFileMessageInEveryTable) {
    class CLicenseScreen : public CVRKScreenBase {
    public:
        CLicenseScreen() { m_nType = SCREEN_TYPE_LICENSE; }
    };
    CLicenseScreen screen;
    // German has no table yet, so its file message has to come from this default table, value
    // included.
    AddTable(screen, English(1), {{"IDS_CTRL_SCROLLTEXT_FILE", "eula.txt"}});
    CObjectList<CVRKLanguageMap> languages;
    languages.AddTail(new CVRKLanguageMap(English(1)));
    languages.AddTail(new CVRKLanguageMap(German()));
    screen.UpdateLanguages(&languages);
    for (const auto& table : screen.GetLanguages()) {
        const CVRKMessageID* file = table->FindMessage("IDS_CTRL_SCROLLTEXT_FILE");
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->m_strText, "eula.txt") << "copied from the default table";
    }

    // With no table to copy from, the license screen adds the file message itself, with an empty
    // text, so code that looks it up finds an entry.
    CLicenseScreen fresh;
    CObjectList<CVRKLanguageMap> one;
    one.AddTail(new CVRKLanguageMap(French(1)));
    fresh.UpdateLanguages(&one);
    ASSERT_NE(fresh.GetLanguages()[0]->FindMessage("IDS_CTRL_SCROLLTEXT_FILE"), nullptr);
    EXPECT_EQ(fresh.GetLanguages()[0]->FindMessage("IDS_CTRL_SCROLLTEXT_FILE")->m_strText, "");
}

TEST_F(ScreenLanguages, MessagesAreAddedWhereMissingAndRemovedOnce) {
    CVRKScreenBase screen;
    // The two messages with id B are deliberate: a list may hold the same id twice, and removing
    // takes one at a time.
    AddTable(screen, English(), {{"A", "kept"}, {"B", "b1"}, {"B", "b2"}});
    AddTable(screen, German(), {});
    // Looks at each table separately: English has A and keeps its text, while the empty German
    // table gets the new one.
    screen.AddMessageToAllLanguages("A", "new");
    EXPECT_EQ(Tables(screen)[0].messages[0].second, "kept");
    EXPECT_EQ(Tables(screen)[1].messages, (std::vector<std::pair<std::string, std::string>>{{"A", "new"}}));

    screen.RemoveMessageFromAllLanguages("B");
    EXPECT_EQ(Tables(screen)[0].messages,
              (std::vector<std::pair<std::string, std::string>>{{"A", "kept"}, {"B", "b2"}}))
        << "only the first of two messages with the ID goes";

    CObjectList<CVRKMessageID> list;
    // SetMessageInList overwrites the text of an id already there, unlike AddMessageToAllLanguages
    // above, which keeps it.
    CVRKScreenBase::SetMessageInList(list, "X", "1");
    CVRKScreenBase::SetMessageInList(list, "X", "2");
    ASSERT_EQ(list.GetCount(), 1u);
    EXPECT_EQ(list[0]->m_strText, "2");
}

TEST_F(ScreenLanguages, ExpandingACopyLeavesTheOriginalUntouched) {
    CVRKScreenBase screen;
    screen.SetName("%Product% Welcome");
    screen.GetEvents().AddTail(new CQNEvent("On Next", "Go('%Product%');", "%Product%"));
    // The second message uses the variable's text as its id, to show that only message texts are
    // expanded.
    AddTable(screen, English(1), {{"IDS_HEADER_TEXT", "Install %Product%"}, {"%Product%", "id"}});

    std::vector<uint8_t> bytes;
    CArchive store(bytes, CArchive::store);
    screen.Serialize(store);
    CVRKScreenBase copy;
    // The load archive may be opened only after the screen has been stored, since it reads the
    // bytes written by that step.
    CArchive load(bytes, CArchive::load);
    copy.Serialize(load);

    CSessionVariableManager variables;
    variables.SetVariable("%Product%", "Acme", 10);
    copy.ExpandSessionVariables(variables);
    EXPECT_EQ(copy.GetName(), "Acme Welcome");
    EXPECT_EQ(copy.GetEvents()[0]->m_strScript, "Go('Acme');");
    EXPECT_EQ(copy.GetEvents()[0]->m_strArgs, "%Product%") << "arguments are names, not texts";
    EXPECT_EQ(copy.GetLanguages()[0]->m_messages[0]->m_strText, "Install Acme");
    EXPECT_EQ(copy.GetLanguages()[0]->m_messages[1]->m_strID, "%Product%") << "message IDs are not expanded";

    // The copy shares no strings with the screen it came from, so expanding it for a preview
    // leaves the variables in place in the original.
    EXPECT_EQ(screen.GetName(), "%Product% Welcome");
    EXPECT_EQ(screen.GetLanguages()[0]->m_messages[0]->m_strText, "Install %Product%");
}
