// A file read in runs: the runs and the remaining text give back the file, every run ends after
// a record's end tag, a file the strict scan outside the lists cannot vouch for is left to the
// full reader, and a list whose markup the scan passes over gives a run that does not parse.
#include "common/XMLListRuns.h"

#include "common/QNXMLDocument.h"
#include "platform/HostText.h"
#include "platform/OpenedFile.h"

#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>

namespace {

const char* const kHead = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n";

// The file PATH opened for a scan (not open when it cannot be).
std::shared_ptr<const COpenedFile> Opened(const std::string& path) {
    auto file = std::make_shared<COpenedFile>();
    std::string reason;
    file->Open(path, reason);
    return file;
}

} // namespace

TEST(XMLListRunsTest, RunsAndTheRemainingTextGiveBackTheFile) {
    CTempFolder folder;
    std::string list;
    for (int i = 0; i < 40; ++i)
        list += "<F><N>" + (i == 7 ? std::string("caf\xE9") : std::to_string(i)) + "</N><E/></F>\r\n<!-- <F> -->" +
                (i == 20 ? "<G a=\"</F>\"/>" : "");
    const std::string text = std::string(kHead) + "<Root>\r\n<Head>x</Head>\r\n<List>" + list +
                             "</List>\r\n<Other><List>inner</List></Other>\r\n<Empty/>\r\n</Root>\r\n";
    // The same text in two bytes a character after a mark, decoded as it is read: every offset
    // is one of the text.
    std::string wide = "\xFF\xFE";
    for (const char c : text)
        wide.append({c, '\0'});
    const CXMLListRuns::Encoding twoBytes{2, 2, [](const char* in, size_t count, char* out) {
                                              for (size_t i = 0; i < count; ++i)
                                                  out[i] = in[2 * i];
                                              return true;
                                          },
                                          {}};
    // The same text in UTF-8, scanned as it lies and converted after it is read: every offset is
    // one of the file.
    const CXMLListRuns::Encoding converted{0, 1, {}, [](std::string& text, size_t from) {
                                               std::string message;
                                               return UTF8ToTextInPlace(text, from, 0, message);
                                           }};
    for (const auto& [form, bytes, encoding] : {std::tuple{"as it is", text, CXMLListRuns::Encoding{}},
                                                {"two bytes a character", wide, twoBytes},
                                                {"converted after it is read", TextToUtf8(text), converted}}) {
        for (const size_t runBytes : {size_t(1), size_t(100), size_t(1) << 20}) {
            SCOPED_TRACE(form);
            const std::string path = folder.Write("list.xml", bytes);
            CXMLListRuns runs;
            ASSERT_TRUE(runs.Scan(Opened(path), {{"List", "F"}, {"Empty", "F"}, {"Missing", "F"}}, runBytes, encoding))
                << runBytes;
            ASSERT_EQ(runs.Sections().size(), 2u);
            EXPECT_EQ(runs.FindSection("Empty")->runs.size(), 0u);
            EXPECT_EQ(runs.FindSection("Missing"), nullptr);
            std::string joined, run;
            const auto& ranges = runs.FindSection("List")->runs;
            for (size_t n = 0; n < ranges.size(); ++n) {
                ASSERT_TRUE(runs.ReadRun(ranges[n], run));
                std::string into(run.size() + 2, '#');
                ASSERT_TRUE(runs.ReadRunInto(ranges[n], into, 1));
                EXPECT_EQ(into, "#" + run) << "a run is written over the buffer from its place, which then ends";
                // Each run but the list's tail ends after a record's end tag.
                if (n + 1 < ranges.size()) {
                    EXPECT_TRUE(run.ends_with("</F>")) << run;
                }
                joined += run;
            }
            EXPECT_EQ(joined, list) << runBytes;
            EXPECT_EQ(runs.RemainingText(), std::string(kHead) + "<Root>\r\n<Head>x</Head>\r\n<List></List>\r\n"
                                                               "<Other><List>inner</List></Other>\r\n<Empty/>\r\n</Root>\r\n");
            if (runBytes == 1) {
                EXPECT_EQ(ranges.size(), 42u) << "a run for each record, one ending in the attribute that holds a "
                                                 "record's end tag (it does not parse on its own) and one for the tail";
            }
        }
    }
}

TEST(XMLListRunsTest, AFileTheScanCannotVouchForIsLeftToTheFullReader) {
    CTempFolder folder;
    const struct {
        const char* why;
        std::string text;
    } cases[] = {
        {"a mismatched end tag", std::string(kHead) + "<Root><Head></G><List/></Head></Root>"},
        {"an unended element", std::string(kHead) + "<Root><Head><List/></Root>"},
        {"an ill-formed tag", std::string(kHead) + "<Root>< /Head><List/></Root>"},
        {"a lone end tag", std::string(kHead) + "<Root></F><List/></Root>"},
        {"the list's end tag in a comment", std::string(kHead) + "<Root><List><!-- </List> --></List></Root>"},
        {"a list never ended", std::string(kHead) + "<Root><List><F></F>"},
        {"a document type", std::string(kHead) + "<!DOCTYPE Root [<!ENTITY e \"x\">]><Root><List/></Root>"},
        {"a second root", std::string(kHead) + "<Root><List/></Root><Root/>"},
        {"a list given twice", std::string(kHead) + "<Root><List/><List><F/></List></Root>"},
        {"UTF-8 text", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Root><List/></Root>"},
        {"no declaration", "<Root><List/></Root>"},
        {"a byte-order mark", "\xEF\xBB\xBF" + std::string(kHead) + "<Root><List/></Root>"},
        {"a text cut inside a tag", std::string(kHead) + "<Root><List><F"},
    };
    for (const auto& c : cases) {
        CXMLListRuns runs;
        EXPECT_FALSE(runs.Scan(Opened(folder.Write("bad.xml", c.text)), {{"List", "F"}}, 1)) << c.why;
    }
    CXMLListRuns runs;
    EXPECT_FALSE(runs.Scan(Opened(folder / "absent.xml"), {{"List", "F"}}, 1));
}

TEST(XMLListRunsTest, MarkupInsideAListThatDoesNotNestLeavesARunThatDoesNotParse) {
    CTempFolder folder;
    const char* const cases[] = {
        "<F></G></F>",
        "<F><G></F>",
        "<F>< /F>",
        "<F><!-- </F> --></F>",
        "<F><![CDATA[ </F> ]]></F>",
        "<F a=\"</F>\"></F>",
    };
    for (const char* list : cases) {
        CXMLListRuns runs;
        ASSERT_TRUE(runs.Scan(Opened(folder.Write("list.xml", std::string(kHead) + "<Root><List>" + list + "</List></Root>")),
                              {{"List", "F"}}, 1))
            << list;
        bool allParse = true;
        std::string run;
        for (const CXMLListRuns::Range& range : runs.FindSection("List")->runs) {
            ASSERT_TRUE(runs.ReadRun(range, run));
            CQNXMLDocument doc;
            allParse = doc.SetDocument("<Root><List>" + run + "</List></Root>") && doc.IsWellFormed() && allParse;
        }
        EXPECT_FALSE(allParse) << list;
    }
}

TEST(XMLListRunsTest, NodesAcrossTheReadBlocksAreScannedWhole) {
    // Elements, a comment and a text far longer than the blocks the file is read in.
    CTempFolder folder;
    std::string list;
    for (int i = 0; i < 30000; ++i)
        list += "<File><Name>name " + std::to_string(i) + "</Name></File>";
    list += "<!--" + std::string(3 << 20, '-') + " -->" + "<File>" + std::string(3 << 20, 'x') + "</File>";
    const std::string text = std::string(kHead) + "<Root><List>" + list + "</List></Root>";
    CXMLListRuns runs;
    ASSERT_TRUE(runs.Scan(Opened(folder.Write("long.xml", text)), {{"List", "File"}}, 256 * 1024));
    std::string joined, run;
    for (const CXMLListRuns::Range& range : runs.FindSection("List")->runs) {
        ASSERT_TRUE(runs.ReadRun(range, run));
        joined += run;
    }
    EXPECT_TRUE(joined == list);
    EXPECT_EQ(runs.RemainingText(), std::string(kHead) + "<Root><List></List></Root>");
}

TEST(XMLListRunsTest, TheMarksAreFoundWhereverTheyStandAndNowhereElse) {
    // The end tags at every place within the sixteen bytes compared at once, beside near misses
    // that share their first and last bytes.
    CTempFolder folder;
    for (size_t pad = 0; pad < 40; ++pad) {
        std::string list;
        for (int i = 0; i < 6; ++i)
            list += "<F>" + std::string(pad + size_t(i), ' ') + "<Lost>t</Lost><F2>F</F2></F>";
        list += std::string(pad, ' ');
        const std::string text = std::string(kHead) + "<Root><List>" + list + "</List><Lists/></Root>";
        CXMLListRuns runs;
        ASSERT_TRUE(runs.Scan(Opened(folder.Write("marks.xml", text)), {{"List", "F"}}, 1)) << pad;
        const auto& ranges = runs.FindSection("List")->runs;
        EXPECT_EQ(ranges.size(), pad ? 7u : 6u) << "a run per record and the tail";
        std::string joined, run;
        for (const CXMLListRuns::Range& range : ranges) {
            ASSERT_TRUE(runs.ReadRun(range, run));
            joined += run;
        }
        EXPECT_EQ(joined, list) << pad;
        EXPECT_EQ(runs.RemainingText(), std::string(kHead) + "<Root><List></List><Lists/></Root>") << pad;
    }
}
