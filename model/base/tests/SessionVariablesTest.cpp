/*
 * Exercises an ordered list of named values that are substituted into texts and stored in
 * archives, XML elements and files. Order carries meaning: where two entries share a name, lookups
 * and expansion use the first. The type number matters on saving, since entries of type 0 are left
 * out of the XML but kept in the archive. Tests fill lists entry by entry and compare them whole
 * as "name=value:type" rows, so a change in order, value or type shows up.
 */
#include "model/base/SessionVariableManager.h"

#include "common/QNXMLDocument.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Holds bare pointers, so the strings behind them must live until Fill has built its variables
// from them.
struct Var {
    const char* name;
    const char* value;
    int32_t type;
};

// Appends straight to the list instead of going through SetVariable, which would overwrite an
// entry of the same name. This is how the tests get duplicates and empty names.
void Fill(CSessionVariableManager& list, const std::vector<Var>& vars) {
    for (const Var& v : vars)
        list.GetVariables().AddTail(new CSessionVar(v.name, v.value, v.type));
}

std::vector<std::string> Describe(const CSessionVariableManager& list) {
    std::vector<std::string> rows;
    for (const auto& var : list.GetVariables())
        rows.push_back(var->m_strName + "=" + var->m_strValue + ":" + std::to_string(var->m_nType));
    return rows;
}

} // namespace

TEST(SessionVariables, ExpansionTable) {
    struct Row {
        std::vector<Var> vars;
        const char* text;
        const char* expected;
        const char* why;
    };
    // Substitution is repeated until names brought in by values are resolved too. With %B% listed
    // before %A%, "[%A%]" first becomes "[x%B%]" and needs another pass to reach "[xy]". In "%%A%"
    // the value "B%" joins the sign left in front of it to form "%B%", which then gives "no". A
    // value equal to its own name leaves the text unchanged.
    const Row rows[] = {
        {{{"%A%", "1", 10}}, "", "", "empty text"},
        {{{"%A%", "x%B%", 10}, {"%B%", "y", 10}}, "[%A%]", "[xy]", "reference to a later variable"},
        {{{"%B%", "y", 10}, {"%A%", "x%B%", 10}}, "[%A%]", "[xy]", "reference to an earlier variable"},
        {{{"%C%", "%B%!", 10}, {"%B%", "%A%?", 10}, {"%A%", "a", 10}}, "%C%", "a?!", "depth three, reverse order"},
        {{{"%A%", "1", 10}}, "%a%", "%a%", "names are case-sensitive"},
        {{{"%A%", "1", 10}}, "100% and %NoSuchVar%", "100% and %NoSuchVar%", "unknown names and lone signs stay"},
        {{{"%A%", "%A%", 10}}, "<%A%>", "<%A%>", "a value equal to its own name is stable"},
        {{{"", "z", 10}}, "abc", "abc", "an empty name changes nothing"},
        {{{"%A%", "1", 10}, {"%A%", "2", 10}}, "%A%", "1", "the first of two equal names wins"},
        {{{"#DATE#", "today", 0}, {"%P%", "#DATE#", 1}}, "%P%%P%", "todaytoday", "constants between hash signs"},
        {{{"%A%", "B%", 10}, {"%B%", "no", 10}}, "%%A%", "no", "a name formed across a value's edge is expanded too"},
        {{{"%A%", "1", 10}, {"Root", "/srv", 10}}, "Root/app", "/srv/app", "a name without signs"},
        {{{"%A%", "1", 10}, {"#B#", "2", 0}}, "C:\\Program Files\\App", "C:\\Program Files\\App",
         "a text without the first character of any name"},
    };
    for (const Row& row : rows) {
        CSessionVariableManager list;
        Fill(list, row.vars);
        EXPECT_EQ(list.ExpandSessionVariables(row.text), row.expected) << row.why;
    }
}

TEST(SessionVariables, SelfReferenceStopsAtTheBounds) {
    // Each case would change the text on every pass, or grow it without end.
    struct Row {
        std::vector<Var> vars;
        const char* why;
    };
    // Each variable's value names the next one twice, and the last is "yy". Full expansion of %V0%
    // would need 2^39 copies of %V39%, or 2^40 letters, so the growth limit has to act inside a
    // pass and not just between passes.
    std::vector<Var> chain;
    std::vector<std::string> names, values;
    for (int i = 0; i < 40; ++i) {
        names.push_back("%V" + std::to_string(i) + "%");
        values.push_back(i == 39 ? "yy" : "%V" + std::to_string(i + 1) + "%%V" + std::to_string(i + 1) + "%");
    }
    // A loop of its own, because the pointers taken here would dangle if the string vectors were
    // still growing.
    for (int i = 0; i < 40; ++i)
        chain.push_back({names[i].c_str(), values[i].c_str(), 10});
    const Row rows[] = {
        {{{"%A%", "x%A%", 10}}, "value holds its own name"},
        {{{"%A%", "x%B%", 10}, {"%B%", "%A%", 10}}, "cycle through another variable"},
        {{{"%A%", "%A%%A%", 10}}, "doubles every pass"},
        {chain, "doubles forty times within one pass"},
    };
    for (const Row& row : rows) {
        CSessionVariableManager list;
        Fill(list, row.vars);
        const std::string start = row.vars.front().name;
        const std::string result = list.ExpandSessionVariables(start);
        EXPECT_LE(result.size(), start.size() + CSessionVariableManager::kMaxExpansionGrowth) << row.why;
        // The lower limit shows that the expansion was cut off after some work and did not simply
        // hand the input back.
        EXPECT_GT(result.size(), start.size()) << row.why;
    }

    CSessionVariableManager list;
    Fill(list, {{"%A%", "x%A%", 10}});
    // Every pass puts one more x in front of the name that remains: after three passes the text
    // would be "xxx%A%".
    EXPECT_EQ(list.ExpandSessionVariables("%A%"),
              std::string(CSessionVariableManager::kMaxExpansionPasses, 'x') + "%A%")
        << "at the pass bound the text of the last pass comes back";
}

TEST(SessionVariables, ChangingTheList) {
    CSessionVariableManager list;
    Fill(list, {{"%P%", "old", 1}, {"%X%", "1", 10}, {"%X%", "2", 10}});
    // An existing variable takes the new value but keeps its type, so %P% stays at 1 although 0 is
    // passed. A new name goes to the end with the type given.
    list.SetVariable("%P%", "new", 0);
    list.SetVariable("%N%", "n", 2);
    EXPECT_EQ(Describe(list), (std::vector<std::string>{"%P%=new:1", "%X%=1:10", "%X%=2:10", "%N%=n:2"}));
    // Removes just the first of the two entries, so the lookup below finds "2". Removing a name
    // that is not there does nothing.
    list.RemoveVariable("%X%");
    list.RemoveVariable("%none%");
    EXPECT_EQ(list.GetVariableValue("%X%"), "2");
    EXPECT_EQ(list.GetVariableValue("%none%"), "");
    EXPECT_EQ(list.FindVariable("%p%"), nullptr);

    CSessionVariableManager constants;
    Fill(constants, {{"#DIR#", "C:\\Out", 10}, {"#SUB#", "#DIR#\\sub", 10}});
    // The constants are followed through each other, #SUB# to "#DIR#\sub" to "C:\Out\sub", while
    // %P% stays even though this list itself has a value for it.
    list.SetVariable("%N%", "#SUB#\\%P%", 2);
    list.ExpandValues(constants);
    EXPECT_EQ(list.GetVariableValue("%N%"), "C:\\Out\\sub\\%P%") << "only the other list's names are expanded";
}

TEST(SessionVariables, ArchiveRoundTripKeepsEveryTypeAndReplacesTheList) {
    CSessionVariableManager list;
    // The temporary string lives until the end of this statement, when Fill has already returned.
    // Its 300 characters do not fit the single length byte that shorter strings use, so the longer
    // length form is covered too.
    Fill(list, {{"%A%", "a", 0}, {"%B%", std::string(300, 'b').c_str(), 1}, {"#C#", "", 10}});
    std::vector<uint8_t> buffer;
    CArchive out(buffer, CArchive::store);
    list.Serialize(out);
    // count, then the class record once, then each record: version 1, name, value, type.
    const std::vector<uint8_t> head = {3, 0, 0xFF, 0xFF, 1, 0, 11, 0, 'C', 'S', 'e', 's', 's', 'i', 'o', 'n',
                                       'V', 'a', 'r', 1, 0, 0, 0, 3, '%', 'A', '%', 1, 'a', 0, 0, 0, 0};
    // Has to stop the test on a short buffer, as the next line forms an iterator head.size() bytes
    // in.
    ASSERT_GE(buffer.size(), head.size());
    EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.begin() + head.size()), head);
    EXPECT_EQ(buffer[head.size()], 0x01) << "second record refers to class index 1";
    // Low byte first, the pair reads 0x8001: the top bit marks a reference to a known class and
    // the rest is its index.
    EXPECT_EQ(buffer[head.size() + 1], 0x80);

    CSessionVariableManager back;
    Fill(back, {{"%OLD%", "gone", 10}});
    CArchive in(buffer, CArchive::load);
    back.Serialize(in);
    EXPECT_EQ(Describe(back), Describe(list));
    EXPECT_EQ(in.Remaining(), 0u);

    // Cuts into the four-byte type of the last record, so loading runs out of bytes in the middle
    // of a value and must throw.
    std::vector<uint8_t> broken(buffer.begin(), buffer.end() - 2);
    CArchive bad(broken, CArchive::load);
    EXPECT_THROW(back.Serialize(bad), CArchiveException);
}

namespace {

// A project-like document with an empty root, the current element for writers and readers.
CQNXMLDocument RootDocument(const std::string& inner = "") {
    CQNXMLDocument doc("<DocumentData>\r\n" + inner + "</DocumentData>\r\n");
    doc.FindElement("DocumentData");
    return doc;
}

} // namespace

TEST(SessionVariables, XmlWritesEveryTypeButDesignTimeAndReadsItBack) {
    CSessionVariableManager list;
    // Type 7 is there to show that only 0 is held back; other numbers are written as they are.
    Fill(list, {{"%Design%", "d", 0}, {"%Product%", "Acme & <Co>", 1}, {"%Folder%", "C:\\x", 2}, {"%Odd%", "o", 7},
                {"%Mine%", "", 10}});
    CQNXMLDocument doc = RootDocument();
    EXPECT_TRUE(list.WriteXML(doc));
    EXPECT_EQ(doc.GetDoc(), "<DocumentData>\r\n<VRK7SessionVars>\r\n"
                            "<SessionVar>\r\n<Name>%Product%</Name>\r\n<Value>Acme &amp; &lt;Co&gt;</Value>\r\n"
                            "<Type>1</Type>\r\n</SessionVar>\r\n"
                            "<SessionVar>\r\n<Name>%Folder%</Name>\r\n<Value>C:\\x</Value>\r\n<Type>2</Type>\r\n"
                            "</SessionVar>\r\n"
                            "<SessionVar>\r\n<Name>%Odd%</Name>\r\n<Value>o</Value>\r\n<Type>7</Type>\r\n</SessionVar>\r\n"
                            "<SessionVar>\r\n<Name>%Mine%</Name>\r\n<Value/>\r\n<Type>10</Type>\r\n</SessionVar>\r\n"
                            "</VRK7SessionVars>\r\n</DocumentData>\r\n");

    CQNXMLDocument reread(doc.GetDoc());
    reread.FindElement("DocumentData");
    CSessionVariableManager back;
    Fill(back, {{"%Old%", "x", 10}});
    EXPECT_TRUE(back.ReadXML(reread, true));
    // The type 0 entry never reached the XML, so it is taken out before the lists are compared.
    list.RemoveVariable("%Design%");
    EXPECT_EQ(Describe(back), Describe(list));

    // With nothing left to write, the container element still appears, empty.
    CSessionVariableManager designOnly;
    Fill(designOnly, {{"%A%", "a", 0}});
    CQNXMLDocument empty = RootDocument();
    designOnly.WriteXML(empty);
    EXPECT_EQ(empty.GetDoc(), "<DocumentData>\r\n<VRK7SessionVars/>\r\n</DocumentData>\r\n");
}

TEST(SessionVariables, XmlReadingToleratesFreeOrderMissingFieldsAndBadTypes) {
    // Fields are found by name in whatever order they come. A missing Type gives 10, whereas one
    // without digits gives 0; "  -3x" gives -3, as leading blanks are skipped and reading stops at
    // the x. An empty SessionVar still adds an entry, and the Comment element adds none.
    CQNXMLDocument doc = RootDocument("<Other/>\r\n<VRK7SessionVars>\r\n"
                                      "<SessionVar><Type>2</Type><Value>v</Value><Name>%A%</Name></SessionVar>\r\n"
                                      "<SessionVar/>\r\n"
                                      "<Comment>not a variable</Comment>\r\n"
                                      "<SessionVar><Name>%B%</Name><Type>abc</Type></SessionVar>\r\n"
                                      "<SessionVar><Name>%C%</Name><Type>  -3x</Type></SessionVar>\r\n"
                                      "</VRK7SessionVars>\r\n");
    CSessionVariableManager list;
    EXPECT_TRUE(list.ReadXML(doc, true));
    EXPECT_EQ(Describe(list), (std::vector<std::string>{"%A%=v:2", "=:10", "%B%=:0", "%C%=:-3"}));

    CQNXMLDocument out = RootDocument();
    list.WriteXML(out);
    EXPECT_EQ(out.GetDoc().find("%B%"), std::string::npos) << "a type that is not a number reads as 0, never written";
}

TEST(SessionVariables, XmlAppendKeepsDuplicatesAndTheFirstWins) {
    CSessionVariableManager list;
    Fill(list, {{"%X%", "first", 10}});
    CQNXMLDocument doc = RootDocument("<VRK7SessionVars><SessionVar><Name>%X%</Name><Value>second</Value>"
                                      "<Type>10</Type></SessionVar></VRK7SessionVars>");
    EXPECT_TRUE(list.ReadXML(doc, false));
    EXPECT_EQ(Describe(list), (std::vector<std::string>{"%X%=first:10", "%X%=second:10"}));
    EXPECT_EQ(list.FindVariable("%X%")->m_strValue, "first");
    EXPECT_EQ(list.ExpandSessionVariables("%X%"), "first");

    // Here replacing clears the list although the container is missing, unlike LoadFromFile, where
    // a failed load leaves the list alone.
    CQNXMLDocument none = RootDocument("<Other/>");
    EXPECT_FALSE(list.ReadXML(none, true));
    EXPECT_EQ(list.GetVariables().GetCount(), 0u) << "replace empties the list even when nothing is found";
}

TEST(SessionVariables, LoadFromFile) {
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "session_vars_load";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    auto write = [&](const char* name, const std::string& text) {
        // Binary mode keeps the line ends as given, and the temporary stream closes the file at
        // the end of the statement, before anything loads it.
        std::ofstream(dir / name, std::ios::binary) << text;
        return (dir / name).string();
    };
    const std::string good = write("good.xml", "<?xml version=\"1.0\"?>\r\n<VRK7SessionVars>\r\n<SessionVar>"
                                               "<Name>%AppFolder%</Name><Value>%ProgramFilesFolder%\\App</Value>"
                                               "<Type>2</Type></SessionVar>\r\n</VRK7SessionVars>\r\n");
    // The container must be the root element itself; one nested under another root is refused.
    const std::string wrongRoot = write("wrong.xml", "<Globals><VRK7SessionVars/></Globals>");
    const std::string broken = write("broken.xml", "<VRK7SessionVars><SessionVar>");

    CSessionVariableManager list;
    Fill(list, {{"%Kept%", "k", 10}});
    // The failing calls all ask for replacement, so the old entries may be dropped only once the
    // file has been accepted.
    EXPECT_FALSE(list.LoadFromFile("", true));
    EXPECT_FALSE(list.LoadFromFile((dir / "missing.xml").string(), true));
    EXPECT_FALSE(list.LoadFromFile(wrongRoot, true));
    EXPECT_FALSE(list.LoadFromFile(broken, true));
    EXPECT_EQ(Describe(list), (std::vector<std::string>{"%Kept%=k:10"})) << "a failed load changes nothing";

    // Appends after the kept entry, and the value keeps its %ProgramFilesFolder% unexpanded.
    EXPECT_TRUE(list.LoadFromFile(good, false));
    EXPECT_EQ(Describe(list), (std::vector<std::string>{"%Kept%=k:10", "%AppFolder%=%ProgramFilesFolder%\\App:2"}));
    EXPECT_TRUE(list.LoadFromFile(good, true));
    EXPECT_EQ(list.GetVariables().GetCount(), 1u);
    std::filesystem::remove_all(dir);
}
