/*
 * Checks the report writer from single lines up to whole files: first the line formats and time
 * texts alone, then full runs read back from disk. The full runs compare the file with golden
 * files, with the set of allowed line formats or with an expected text. The last two tests make a
 * run stop, by cancelling it or by giving a path that cannot be written, and check the result, the
 * log and what is left on disk.
 */
#include "importers/report/tests/ReportFixture.h"

#include "testsupport/FileContents.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>

namespace fs = std::filesystem;

namespace {

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty: an empty one is found at every position
// and the loop would not end.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The report with the machine-dependent texts named: the temporary root and the project
// file's own times in the Report Details block.
std::string Normalised(std::string text, const std::string& root) {
    // The root differs from run to run, so it is replaced wherever it occurs. Of each time label
    // just the first match is changed, which lies in Report Details because that section comes
    // first.
    text = Replaced(text, root, "@ROOT@");
    for (const char* label : {"Created:", "Modified:", "Accessed:"}) {
        const std::string head = std::string("<b>") + label + "</b>  ";
        size_t at = text.find(head);
        if (at == std::string::npos)
            continue;
        at += head.size();
        // Replaces what stands between the label and the next <br>, so the label and the line
        // format are still compared.
        text.replace(at, text.find("<br>", at) - at, "@FILETIME@");
    }
    return text;
}

// Splits at CR LF only, so a lone LF stays inside its line. The rest after the last break is added
// even when empty: "a\r\nb" gives two lines, and "a\r\n" gives "a" and an empty one.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    return lines;
}

} // namespace

// Styles 4 to 7 leave the label out, the code styles 8 and 9 put the text on a line of its own,
// and a style outside 0 to 9 gives an empty text instead of an error.
TEST(ReportLines, EachStyleHasItsFormatAndProjectTextsAreEscaped) {
    struct Row {
        int style;
        const char* expected;
    } rows[] = {
        {0, "<p><b>L&amp;</b>  a&lt;b&gt;<br>\r\n"},
        {1, "<b>L&amp;</b>  a&lt;b&gt;<br>\r\n"},
        {2, "<b>L&amp;</b>  a&lt;b&gt;</p>\r\n"},
        {3, "<p><b>L&amp;</b>  a&lt;b&gt;</p>\r\n"},
        {4, "<p>a&lt;b&gt;</p>\r\n"},
        {5, "<h2>a&lt;b&gt;</h2>\r\n\r\n"},
        {6, "<h3>a&lt;b&gt;</h3>\r\n\r\n"},
        {7, "<h4>a&lt;b&gt;</h4>\r\n\r\n"},
        {8, "<b>L&amp;</b>\r\n<pre><code>a&lt;b&gt;</code></pre>\r\n"},
        {9, "<p><b>L&amp;</b>\r\n<pre><code>a&lt;b&gt;</code></pre></p>\r\n"},
        {10, ""},
        {-1, ""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(CSetupReporter::FormatItem("L&", "a<b>", row.style), row.expected) << "style " << row.style;
    // Percent signs must come out unchanged, which would fail if a label or text were ever used as
    // a printf format.
    EXPECT_EQ(CSetupReporter::FormatItem("%s", "%d %%", 0), "<p><b>%s</b>  %d %%<br>\r\n")
        << "format characters in texts are texts";
}

// Does not use the fixture, so it sets the time zone itself. The short form has a 12-hour clock
// and the long form a 24-hour one: the same moment is 10:13:20 PM and 22:13:20.
TEST(ReportLines, TimesUseEnglishNamesInEveryLocale) {
    setenv("TZ", "UTC0", 1);
    tzset();
    EXPECT_EQ(CSetupReporter::FormatShortTime(1700000000), "14-Nov-23  10:13:20 PM");
    EXPECT_EQ(CSetupReporter::FormatLongTime(1700000000), "Tuesday, November 14, 2023 - 22:13:20");
    unsetenv("TZ");
    tzset();
}

// Golden files of the fixture project: every section on; Files without the detail lines;
// every switch off (the head and the Report Details block alone).
TEST_F(ReportTest, FixtureProjectMatchesItsGoldenFiles) {
    FillFixtureProject();
    CReportSections verboseOff = CReportSections::All(1);
    verboseOff.Verbose_File_Properties = 0;
    const struct {
        const char* golden;
        CReportSections sections;
    } rows[] = {
        {"all-on.htm", CReportSections::All(1)},
        {"verbose-off.htm", verboseOff},
        {"all-off.htm", CReportSections::All(0)},
    };
    for (const auto& row : rows) {
        // Each row writes to the same report path, so the run has to succeed before the file is
        // read; otherwise the report of the row before would be compared.
        ASSERT_EQ(Run(row.sections), 1) << row.golden;
        const std::string actual = Normalised(ReadFileText(ReportPath()), m_t.Path());
        const std::string golden = std::string(VRK_TEST_DATA_DIR) + "/" + row.golden;
        // When the variable is set, with any value, the golden file is rewritten and the
        // comparison below then reads back what was just written. Binary mode keeps the CR LF line
        // breaks as they are.
        if (std::getenv("VRK_UPDATE_GOLDEN"))
            std::ofstream(golden, std::ios::binary) << actual;
        EXPECT_EQ(actual, ReadFileText(golden)) << row.golden;
    }
}

// Every line of the body is one of the line formats, and the sections stand in their order.
TEST_F(ReportTest, EveryLineIsOneOfTheFormats) {
    FillFixtureProject();
    ASSERT_EQ(Run(CReportSections::All(1)), 1);
    const std::string text = ReadFileText(ReportPath());
    // Guards the substr below, because size() - 7 is unsigned and would wrap round for a shorter
    // text.
    ASSERT_GE(text.size(), 7u);
    EXPECT_EQ(text.substr(text.size() - 7), "</html>") << "no line break after the end";

    // The patterns allow no < within a label or text, so a project text that was not escaped makes
    // its line unknown.
    const std::regex label(R"((<p>)?<b>[^<]*</b>  [^<]*(<br>|</p>))");
    const std::regex heading(R"(<h([1-4])>[^<]*</h\1>)");
    const std::regex paragraph(R"(<p>[^<]*</p>)");
    const std::regex codeLabel(R"((<p>)?<b>[^<]*</b>)");
    std::vector<std::string> sections;
    bool inCode = false, inHead = true;
    for (std::string line : Lines(text)) {
        if (inHead) {
            // Lines up to and including the one that ends in "</head>" are skipped, so style sheet
            // text is not held against the body formats.
            inHead = line.size() < 7 || line.compare(line.size() - 7, 7, "</head>") != 0;
            continue;
        }
        if (!inCode && line.rfind("<pre><code>", 0) == 0) {
            inCode = true;
            // Removes the 11 characters of "<pre><code>", so the rest of this line is checked as
            // the first line of the script.
            line.erase(0, 11);
        }
        if (inCode) {
            // A script line: no markup but the end of the code block.
            const size_t end = line.find("</code></pre>");
            inCode = end == std::string::npos;
            // Inside a block both searches find nothing and are equal. On the closing line the
            // first < has to be the end tag itself.
            EXPECT_EQ(line.find('<'), end) << "markup inside a script: " << line;
            continue;
        }
        // The script files and plug-in lists close their paragraph before the next heading.
        for (const char* prefix : {"<p></p>", "</p>"})
            if (line.rfind(prefix, 0) == 0 && line.size() > std::strlen(prefix)) {
                line.erase(0, std::strlen(prefix));
                break;
            }
        std::smatch m;
        if (std::regex_match(line, m, heading)) {
            if (m[1] == "2")
                sections.push_back(line.substr(4, line.size() - 9));
            continue;
        }
        const bool known = line.empty() || line == "</html>" || std::regex_match(line, label) ||
                           std::regex_match(line, paragraph) || std::regex_match(line, codeLabel);
        EXPECT_TRUE(known) << "unknown line: " << line;
    }
    // A block still open here would mean that the remaining lines had been checked as script text.
    EXPECT_FALSE(inCode);
    EXPECT_EQ(sections, (std::vector<std::string>{"Report Details", "Files", "Session Variables", "Screens",
                                                  "Actions", "Packages", "Languages", "Uninstall Settings",
                                                  "Resources", "Build Configurations"}));
}

TEST_F(ReportTest, ProjectTextsAreEscapedAndFixedMarkupIsNot) {
    FillFixtureProject();
    ASSERT_EQ(Run(CReportSections::All(1)), 1);
    const std::string text = ReadFileText(ReportPath());
    EXPECT_NE(text.find("<b>Project title:</b>  Widget &lt;b&gt;Pro&lt;/b&gt; &amp; Tools<br>\r\n"), std::string::npos);
    EXPECT_NE(text.find("<pre><code>if a&lt;b then\r\n  x = 1\r\nend</code></pre>"), std::string::npos);
    // Looks for the raw form of the title's markup anywhere in the file, so one escaped place
    // cannot hide another that is not.
    EXPECT_EQ(text.find("<b>Pro</b>"), std::string::npos);
}

TEST_F(ReportTest, UnsavedProjectWithoutStyleSheet) {
    // Deletes the fixture's copy of the style sheet. The report is then expected to have a head
    // with the title alone, and the run still succeeds.
    fs::remove(m_t / "bin/Data/report_style.css");
    // The document is not filled or saved, so it has no path: the file name reads "Unsaved
    // project" and the three file times "Unknown".
    Doc().m_ProjectData.ProjFileSavedVer = "9.0.2.0";
    ASSERT_EQ(Run(CReportSections::All(0), m_t / "new/deeper/r.htm"), 1) << "missing folders are made";
    const std::string expected =
        "<html><head>\r\n<title>Varkona 9 Project Report</title>\r\n</head>\r\n"
        "<h1>Varkona 9 Project Report</h1>\r\n\r\n<h2>Report Details</h2>\r\n\r\n"
        "<p><b>Report Date:</b>  14-Nov-23  10:13:20 PM<br>\r\n"
        "<b>Varkona build:</b>  9.0.2.0<br>\r\n"
        "<b>Project filename:</b>  Unsaved project<br>\r\n"
        "<b>Project title:</b>  New Project<br>\r\n<b>Company:</b>  <br>\r\n<b>Author:</b>  <br>\r\n"
        "<b>Created:</b>  Unknown<br>\r\n<b>Modified:</b>  Unknown<br>\r\n<b>Accessed:</b>  Unknown<br>\r\n"
        "<b>Total archive files:</b>  0<br>\r\n<b>Total external files:</b>  0<br>\r\n"
        "<b>Total primer files:</b>  0<br>\r\n</html>";
    EXPECT_EQ(ReadFileText(m_t / "new/deeper/r.htm"), expected);
    EXPECT_EQ(m_output.lines, (std::vector<std::string>{
                                  "Initializing project report...", "Generating report header...",
                                  "Writing project report file:   " + (m_t / "new/deeper/r.htm"),
                                  "Project report generated successfully."}));
}

// Cancel at every checkpoint of a full run (before each of the eleven steps and after each of
// the four files): no new file, the old report intact, the last line says so, result 0.
TEST_F(ReportTest, CancelAtAnyCheckpointKeepsTheOldReport) {
    FillFixtureProject();
    // polls is raised before it is compared, so it is never 0 and this object just counts the
    // checkpoints. The 15 are the eleven steps and the three archive files plus one external file.
    CCancelAtPoll counter(0);
    ASSERT_EQ(Run(CReportSections::All(1), std::string(), &counter), 1);
    EXPECT_EQ(counter.polls, 15);
    EXPECT_EQ(counter.status, "Creating report...");

    for (int at = 1; at <= counter.polls; ++at) {
        WriteFileBytes(ReportPath(), {'o', 'l', 'd'});
        // The log is shared by all runs, so old lines are removed before this run's lines are
        // checked.
        m_output.lines.clear();
        CCancelAtPoll cancel(at);
        EXPECT_EQ(Run(CReportSections::All(1), std::string(), &cancel), 0) << "poll " << at;
        EXPECT_EQ(ReadFileText(ReportPath()), "old") << "poll " << at;
        // Counts the entries of the folder: a leftover temporary file would make it more than one.
        EXPECT_EQ(std::distance(fs::directory_iterator(m_t / "Reports"), fs::directory_iterator()), 1)
            << "nothing beside the report, poll " << at;
        ASSERT_FALSE(m_output.lines.empty());
        EXPECT_EQ(m_output.lines.back(), "Report generation cancelled.") << "poll " << at;
        // Even at the last checkpoint the writing step must not have been announced.
        for (const auto& line : m_output.lines)
            EXPECT_EQ(line.find("Writing project report file"), std::string::npos) << "poll " << at;
    }
}

TEST_F(ReportTest, UnwritablePathGivesTheTwoErrorLines) {
    // A regular file stands where the folder would be, so the folder cannot be made even for a
    // user whom permissions do not stop.
    const std::string blocker = m_t.Write("blocker", "a file, not a folder");
    const std::string path = blocker + "/r.htm";
    EXPECT_EQ(Run(CReportSections::All(1), path), 0);
    ASSERT_GE(m_output.lines.size(), 2u);
    EXPECT_EQ(m_output.lines[m_output.lines.size() - 2], "Writing project report file:   " + path);
    EXPECT_EQ(m_output.lines.back(), "Error writing project report file: " + path);
    EXPECT_EQ(ReadFileText(blocker), "a file, not a folder");
}
