#include "common/QNXMLDocument.h"

#include <gtest/gtest.h>

// Child searches by name: a name matches a tag only as a whole, never as a prefix either way,
// and letter case counts unless the document ignores it.
TEST(XMLNameSearch, NamesMatchWholeTagNamesOnly) {
    struct Case {
        const char* name;
        const char* expected;  // text of the child found, or null for none
        bool ignoreCase;
    };
    const Case cases[] = {
        {"Type", "a", false},       {"Typ", nullptr, false},   {"TypeName", "b", false},
        {"TypeNames", nullptr, false}, {"type", nullptr, false}, {"type", "a", true},
        {"Other", "c", false},      {"*", "a", false},
    };
    for (const Case& c : cases) {
        CQNXMLDocument doc("<R><Type>a</Type><TypeName>b</TypeName><Other attr=\"1\">c</Other></R>");
        if (c.ignoreCase)
            doc.SetDocFlags(doc.GetDocFlags() | CQNXMLDocument::MDF_IGNORECASE);
        ASSERT_TRUE(doc.FindElement("R"));
        const bool found = doc.FindChildElement(c.name);
        EXPECT_EQ(found, c.expected != nullptr) << c.name;
        if (found && c.expected) {
            EXPECT_EQ(doc.GetChildElementText(), c.expected) << c.name;
        }
    }
}

TEST(XMLNameSearch, AnywhereSearchFindsTheFirstMatchInDocumentOrder) {
    CQNXMLDocument doc("<R><List><Item>1</Item><Item>2</Item></List><Data>x</Data><List2><Data>y</Data></List2></R>");
    ASSERT_TRUE(doc.FindElement("//Data"));
    EXPECT_EQ(doc.GetElementText(), "x");
    doc.ResetToTop();
    EXPECT_FALSE(doc.FindElement("//Missing"));
}
