/*
 * Tests the HTML action reference: the page of one action, the index over many, and the writing of
 * both to a folder. Argument and Action build definitions in memory, so no definition files are
 * read. The first two tests look for fragments of the returned text. The writing tests compare
 * files on disk with what the page and index functions return, then check that unchanged pages are
 * left alone and that a failure is reported.
 */
#include "actions/ActionReferencePages.h"

#include "testsupport/FileContents.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

std::unique_ptr<CActionArgument> Argument(const std::string& name, const std::string& type, const std::string& def,
                                          int required, const std::string& description) {
    auto arg = std::make_unique<CActionArgument>();
    arg->m_strName = name;
    arg->m_strType = type;
    arg->m_strDefault = def;
    arg->m_nRequired = required;
    arg->m_strDescription = description;
    return arg;
}

// The source kind decides whether the action is documented: plug-in actions get neither an index
// entry nor a page.
std::unique_ptr<CActionTemplate> Action(const std::string& name, const std::string& description,
                                        int source = CActionTemplate::builtIn) {
    auto action = std::make_unique<CActionTemplate>();
    action->m_strName = name;
    action->m_strDescription = description;
    action->m_nSourceKind = source;
    return action;
}

} // namespace

// The definitions are 8-bit texts that may hold markup characters: the page shows them as
// written, in UTF-8, with every argument's type, default and whether it is required.
TEST(ActionReferencePages, PageShowsTheDefinitionAsWritten) {
    // The single byte E9 is an accented e in the 8-bit text and must come out as the two bytes C3
    // A9.
    auto action = Action("File.Copy", "Copies <files> & folders \xE9");
    action->m_strReturnType = "boolean";
    // With an empty default, the signature shows no "=" part for this argument and the table cell
    // holds a non-breaking space.
    action->m_Arguments.push_back(Argument("Source", "string", "", 1, "Where from (\"a<b\")."));
    action->m_Arguments.push_back(Argument("Overwrite", "boolean", "true", 0, "Replace files."));
    const std::string page = ActionReferencePage(*action);

    EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_NE(page.find("<h1>File.Copy</h1>"), std::string::npos);
    EXPECT_NE(page.find("Copies &lt;files&gt; &amp; folders \xC3\xA9"), std::string::npos) << page;
    EXPECT_NE(page.find("<code>boolean File.Copy(string Source, boolean Overwrite = true)</code>"), std::string::npos)
        << page;
    // The angle bracket is escaped, but the quotes stay as they are because this is element text
    // and not an attribute.
    EXPECT_NE(page.find("<tr><td><code>Source</code></td><td>string</td><td>&nbsp;</td><td>yes</td><td>Where from "
                        "(\"a&lt;b\").</td></tr>"),
              std::string::npos)
        << page;
    EXPECT_NE(page.find("<tr><td><code>Overwrite</code></td><td>boolean</td><td><code>true</code></td><td>no</td>"),
              std::string::npos)
        << page;
    EXPECT_NE(page.find("A value of type <code>boolean</code>."), std::string::npos);

    // No arguments and no return type: both sections must still appear, saying so in words.
    const std::string none = ActionReferencePage(*Action("Application.GetLastError", ""));
    EXPECT_NE(none.find("<h2>Arguments</h2>\n<p>None.</p>"), std::string::npos) << none;
    EXPECT_NE(none.find("Nothing (<code>nil</code>)."), std::string::npos) << none;
}

// The index groups the actions by the part of the name before the first dot, in the catalogue's
// order, and leaves out the actions of plug-ins, whose help is their own.
TEST(ActionReferencePages, IndexListsBuiltInActionsByCategory) {
    // File comes back after Dialog and a plug-in action, which tests grouping and filtering
    // together.
    auto a = Action("File.Copy", "Copies."), b = Action("File.Delete", "Deletes."), c = Action("Dialog.Message", "Shows."),
         d = Action("Plug.Thing", "Plug-in action.", CActionTemplate::pluginSupplied), e = Action("File.Run", "Runs.");
    const std::string index = ActionReferenceIndex({a.get(), b.get(), c.get(), d.get(), e.get()}, "../../index.htm");
    EXPECT_NE(index.find("<h2>File</h2>\n<ul>\n<li><a href=\"File.Copy.htm\">File.Copy</a>: Copies.</li>\n"
                         "<li><a href=\"File.Delete.htm\">File.Delete</a>: Deletes.</li>\n</ul>\n<h2>Dialog</h2>"),
              std::string::npos)
        << index;
    // Grouping follows runs of neighbours: File, File, Dialog, File gives three headings, and the
    // skipped plug-in action between the last two leaves no heading of its own.
    EXPECT_NE(index.find("</ul>\n<h2>File</h2>\n<ul>\n<li><a href=\"File.Run.htm\">"), std::string::npos)
        << "a category that comes back starts a new list";
    EXPECT_EQ(index.find("Plug.Thing"), std::string::npos);
    EXPECT_NE(index.find("<a href=\"../../index.htm\">Contents</a>"), std::string::npos);
    // An empty home link leaves out the Contents link altogether.
    EXPECT_EQ(ActionReferenceIndex({a.get()}, "").find("Contents"), std::string::npos);
}

TEST(ActionReferencePages, WritesPagesAndLeavesUnchangedOnesAlone) {
    CTempFolder folder;
    auto a = Action("File.Copy", "Copies."), p = Action("Plug.Thing", "", CActionTemplate::pluginSupplied);
    const std::vector<const CActionTemplate*> actions = {a.get(), p.get()};
    // None of these nested folders exists yet, so the writer has to create the whole chain.
    const std::string pages = folder / "help/Program_Reference/Actions";
    std::string error;
    ASSERT_TRUE(WriteActionReferencePages(actions, pages, "../../index.htm", error)) << error;
    EXPECT_EQ(ReadFileText(pages + "/File.Copy.htm"), ActionReferencePage(*a));
    EXPECT_EQ(ReadFileText(pages + "/index.htm"), ActionReferenceIndex(actions, "../../index.htm"));
    EXPECT_FALSE(fs::exists(pages + "/Plug.Thing.htm"));

    // A second run over the same definitions rewrites nothing, so a build that changed no
    // definition leaves the installed pages' times alone; a changed definition is written.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    // Backdating by an hour makes a rewrite visible even where file times are coarse or the test
    // runs quickly.
    fs::last_write_time(pages + "/File.Copy.htm", old);
    ASSERT_TRUE(WriteActionReferencePages(actions, pages, "../../index.htm", error)) << error;
    EXPECT_EQ(fs::last_write_time(pages + "/File.Copy.htm"), old);
    // The list holds pointers to the definitions, so the next run sees this change without being
    // rebuilt.
    a->m_strDescription = "Copies files.";
    ASSERT_TRUE(WriteActionReferencePages(actions, pages, "../../index.htm", error)) << error;
    EXPECT_NE(ReadFileText(pages + "/File.Copy.htm").find("Copies files."), std::string::npos);
}

TEST(ActionReferencePages, AFolderThatCannotBeMadeIsReported) {
    CTempFolder folder;
    // An ordinary file stands where the parent folder should be, so creating the folder fails
    // whatever rights the test runs with.
    const std::string blocker = folder / "file";
    WriteFileBytes(blocker, {'x'});
    auto a = Action("File.Copy", "Copies.");
    std::string error;
    EXPECT_FALSE(WriteActionReferencePages({a.get()}, blocker + "/Actions", "", error));
    // The message must name the folder that could not be made.
    EXPECT_NE(error.find(blocker + "/Actions"), std::string::npos) << error;
}
