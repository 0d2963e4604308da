/*
 * Tests how the catalogue reads action definitions from a folder of XML files. The shipped
 * definitions are loaded first as a check on real data; the other tests write small files to a
 * temporary folder, with Action and File supplying the surrounding markup. Together they fix which
 * elements are skipped, which defaults apply, and what remains after a file fails.
 */
#include "actions/ActionTemplateManager.h"

#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

namespace {

std::string Action(const std::string& name, const std::string& inner = "") {
    return "<Action><Name>" + name + "</Name>" + inner + "</Action>";
}

std::string File(const std::string& actions) {
    return "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<ActionTemplates>" + actions + "</ActionTemplates>\r\n";
}

} // namespace

TEST(ActionTemplateManager, ShippedDefinitionsLoad) {
    CActionTemplateManager catalogue;
    ASSERT_TRUE(catalogue.LoadTemplates(std::string(VRK_SOURCE_DIR) + "/data/Data/Actions"));
    // A lower bound, so that adding definitions does not break the test.
    EXPECT_GE(catalogue.GetTemplates().size(), 15u);
    for (const char* name : {"Dialog.Message", "File.Copy", "Registry.GetValue", "SessionVar.Set", "Application.Exit"})
        EXPECT_NE(catalogue.FindTemplate(name), nullptr) << name;
    const CActionTemplate* exit = catalogue.FindTemplate("Application.Exit");
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->GetPrototype(), "nil Application.Exit(number ReturnCode = 0)");
}

TEST(ActionTemplateManager, ReadsDefinitionsWithDefaultsAndFieldOrderRules) {
    CTempFolder temp;
    // Besides valid entries, this holds an unknown element, an action without a name, an argument
    // without a name and a repeated action name.
    temp.Write("a.xml",
               File(Action("Cat.Action", "<ReturnValueType>nil</ReturnValueType><Arguments>"
                                         "<Arg><Name>Count</Name><Type>number</Type><Default>0</Default></Arg>"
                                         "<Arg><Required>no</Required><Name>Text</Name></Arg>"
                                         "<Arg><Description>nameless</Description></Arg>"
                                         "<Arg><Name>Out</Name><EasyMode><Default>x</Default>"
                                         "<Constraints>1,2</Constraints><DataType>number</DataType></EasyMode></Arg>"
                                         "</Arguments>") +
                    "<Other/>" + Action("Cat.Action", "<Description>second</Description>") +
                    "<Action><Description>no name</Description></Action>" +
                    Action("Cat.Bare", "<ReturnValueType></ReturnValueType>")));
    CActionTemplateManager catalogue;
    ASSERT_TRUE(catalogue.LoadTemplates(temp.Path()));
    // Both Cat.Action definitions and Cat.Bare are kept; the unknown element and the nameless
    // action are skipped.
    ASSERT_EQ(catalogue.GetTemplates().size(), 3u);

    const CActionTemplate* first = catalogue.FindTemplate("Cat.Action");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_strDescription, "");  // the first of two same-named definitions
    // Four arguments are given, and the nameless one is dropped.
    ASSERT_EQ(first->m_Arguments.size(), 3u);
    EXPECT_EQ(first->m_Arguments[1]->m_nRequired, 0);
    // No type was given, so "string" is the default.
    EXPECT_EQ(first->m_Arguments[1]->m_strType, "string");
    // The easy-mode children are read in order: constraints before the data type are missed.
    EXPECT_EQ(first->m_Arguments[2]->m_strEasyDefault, "x");
    EXPECT_EQ(first->m_Arguments[2]->m_strDataType, "number");
    EXPECT_EQ(first->m_Arguments[2]->m_strConstraints, "none");
    // Only the plain default appears here: Out has the easy-mode default x, yet is shown without
    // one.
    EXPECT_EQ(first->GetPrototype(), "nil Cat.Action(number Count = 0, string Text, string Out)");
    // An empty return type leaves no prefix, whereas "nil" is written out.
    EXPECT_EQ(catalogue.FindTemplate("Cat.Bare")->GetPrototype(), "Cat.Bare()");
    // Names are matched with regard to case.
    EXPECT_EQ(catalogue.FindTemplate("cat.bare"), nullptr);
}

TEST(ActionTemplateManager, BadFileStopsLoadingAndKeepsEarlierDefinitions) {
    struct Row {
        std::vector<std::pair<std::string, std::string>> files;
        size_t kept;
        const char* why;
    };
    // The counts depend on the files being read in name order. In the second row, a.xml gives one
    // action, b.xml stops the loading, and c.xml is not reached although it is valid.
    const Row rows[] = {
        {{{"a.xml", "<Other>" + Action("A.One") + "</Other>"}, {"b.xml", File(Action("B.One"))}}, 0,
         "first file has another root"},
        {{{"a.xml", File(Action("A.One"))}, {"b.xml", "<ActionTemplates><Action>"}, {"c.xml", File(Action("C.One"))}},
         1, "second file is not well formed"},
    };
    for (const Row& row : rows) {
        CTempFolder temp;
        for (const auto& [name, text] : row.files)
            temp.Write(name, text);
        CActionTemplateManager catalogue;
        EXPECT_FALSE(catalogue.LoadTemplates(temp.Path())) << row.why;
        EXPECT_EQ(catalogue.GetTemplates().size(), row.kept) << row.why;
    }
    CActionTemplateManager catalogue;
    // A missing folder is a failure and not an empty catalogue.
    EXPECT_FALSE(catalogue.LoadTemplates("/nonexistent/actions/folder"));
}
