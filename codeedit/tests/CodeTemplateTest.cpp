/*
 * Checks how code templates are read from an XML file and how one is put into a script. The
 * loading tests write a small file into a temporary folder, or take the shipped one, and compare
 * what the manager then holds. The insertion test needs no file: it builds templates by hand, asks
 * TemplateInsertions for the edits, and Apply plays them on a list of lines.
 */
#include "codeedit/CodeTemplate.h"
#include "testsupport/TempFolder.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

// Applies the insertions to a text of CR LF lines.
std::vector<std::string> Apply(std::vector<std::string> lines, const std::vector<CTemplateInsertion>& insertions) {
    // The order matters: each insertion counts its lines in the text that the ones before it have
    // already changed, so a Bottom's line number has to allow for the lines its Top added.
    for (const CTemplateInsertion& insertion : insertions) {
        std::string text;
        for (size_t i = 0; i < lines.size(); ++i)
            text += lines[i] + (i + 1 < lines.size() ? "\r\n" : "");
        size_t offset = 0;
        for (int line = 0; line < insertion.m_nLine; ++line)
            offset = text.find("\r\n", offset) + 2;
        // The last line has no CR LF after it: find gives npos there, and the smaller of the two
        // is then the end of the text.
        if (insertion.m_bAtLineEnd)
            offset = std::min(text.find("\r\n", offset), text.size());
        text.insert(offset, insertion.m_strText);
        lines.clear();
        size_t start = 0;
        // The step moves start past the CR LF just found before looking for the next, so start
        // ends at the last piece.
        for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", start = at + 2))
            lines.push_back(text.substr(start, at - start));
        lines.push_back(text.substr(start));
    }
    return lines;
}

class CodeTemplateTest : public ::testing::Test {
protected:
    // Each call writes to the same path, so a second Write replaces the first file. The stream is
    // a temporary that closes at the end of its statement, so the file is complete before its path
    // is returned.
    std::string Write(const std::string& text) {
        const std::string path = folder.Path() + "/_code_templates.xml";
        std::ofstream(path) << text;
        return path;
    }
    CTempFolder folder;
    CCodeTemplateManager manager;
};

TEST_F(CodeTemplateTest, ATemplateWithoutTopIsSkippedAndTakesNoId) {
    // Broken has no Top. It is left out without using up a number, so Two gets 20001 and not
    // 20002.
    manager.Load(Write("<QNCodeTemplates>"
                       "<Template PropertyTable=\"yes\"><Top>-- one</Top><Name>One</Name></Template>"
                       "<Template><Name>Broken</Name></Template>"
                       "<Template><Name>Two</Name><Type>Wrap</Type><Top>if x then</Top><Bottom>end</Bottom></Template>"
                       "<Template><Name>Three</Name><Type>wrap</Type><Top>if x then</Top></Template>"
                       "</QNCodeTemplates>"));
    const auto& templates = manager.GetTemplates();
    ASSERT_EQ(templates.size(), 3u);
    EXPECT_EQ(templates[0]->m_strName, "One");
    EXPECT_EQ(templates[0]->m_nCommandId, 20000);
    EXPECT_TRUE(templates[0]->m_bPropertyTable);
    EXPECT_EQ(templates[1]->m_strName, "Two");
    EXPECT_EQ(templates[1]->m_nCommandId, 20001);
    EXPECT_FALSE(templates[1]->m_bWrap) << "\"Wrap\" is not \"wrap\"";
    EXPECT_TRUE(templates[2]->m_bWrap);
    EXPECT_EQ(templates[2]->m_strBottom, "");
}

TEST_F(CodeTemplateTest, NoFileOrAnotherRootGivesNoTemplates) {
    // This load succeeds so that the missing file has something to clear; from an empty list the
    // next check would prove nothing.
    manager.Load(Write("<QNCodeTemplates><Template><Name>A</Name><Top>a</Top></Template></QNCodeTemplates>"));
    ASSERT_EQ(manager.GetTemplates().size(), 1u);
    manager.Load(folder.Path() + "/missing.xml");
    EXPECT_TRUE(manager.GetTemplates().empty());
    manager.Load(Write("<Templates><Template><Name>A</Name><Top>a</Top></Template></Templates>"));
    EXPECT_TRUE(manager.GetTemplates().empty());
}

TEST_F(CodeTemplateTest, TheShippedTemplatesLoadWithScriptLineEnds) {
    manager.Load(std::string(kVrkSourceDir) + "/data/Data/_code_templates.xml");
    const auto& templates = manager.GetTemplates();
    ASSERT_GE(templates.size(), 10u);
    // Ids run on from 20000 without a gap: with ten templates the last one has 20009.
    EXPECT_EQ(templates.back()->m_nCommandId, 20000 + int(templates.size()) - 1);
    int wrapping = 0;
    for (const auto& code : templates) {
        wrapping += code->m_bWrap;
        for (const std::string* text : {&code->m_strTop, &code->m_strBottom})
            for (size_t at = text->find('\n'); at != std::string::npos; at = text->find('\n', at + 1))
                EXPECT_EQ((*text)[at - 1], '\r') << code->m_strName;
    }
    EXPECT_GT(wrapping, 0);
    EXPECT_LT(wrapping, int(templates.size()));
}

TEST_F(CodeTemplateTest, InsertionsLandAboveAndAroundTheSelection) {
    CCodeTemplate plain;
    plain.m_strTop = "-- note";
    CCodeTemplate wrap;
    wrap.m_bWrap = 1;
    wrap.m_strTop = "if x then";
    wrap.m_strBottom = "end";
    CCodeTemplate open = wrap;
    open.m_strBottom.clear();
    const std::vector<std::string> lines = {"l0", "l1", "l2", "l3", "l4", "l5", "l6", "l7"};

    // A plain template goes above the selection's first line, which stays as it was.
    std::vector<std::string> result = Apply(lines, TemplateInsertions(plain, 3, 1, 5, 2));
    EXPECT_EQ(result, (std::vector<std::string>{"l0", "l1", "l2", "-- note", "l3", "l4", "l5", "l6", "l7"}));

    // A wrapping one goes around the selected lines 4 to 6.
    result = Apply(lines, TemplateInsertions(wrap, 4, 2, 6, 5));
    EXPECT_EQ(result, (std::vector<std::string>{"l0", "l1", "l2", "l3", "if x then", "l4", "l5", "l6", "end", "l7"}));

    // Without a selection Top and Bottom stand together; a missing Bottom leaves an empty line.
    result = Apply(lines, TemplateInsertions(open, 2, 1, 2, 1));
    EXPECT_EQ(result, (std::vector<std::string>{"l0", "l1", "if x then", "", "l2", "l3", "l4", "l5", "l6", "l7"}));

    // A Top of two lines moves the Bottom down by two.
    CCodeTemplate twoLines = wrap;
    twoLines.m_strTop = "a\r\nb";
    result = Apply({"x", "y"}, TemplateInsertions(twoLines, 0, 0, 1, 1));
    EXPECT_EQ(result, (std::vector<std::string>{"a", "b", "x", "y", "end"}));
}

} // namespace
