/*
 * Checks that an event survives its two stored forms: XML, which carries the bookmarks, and a
 * binary archive, which leaves them out. The XML tests move a document to an event element and let
 * the event read itself, then look at both the fields and the position the document is left at.
 * Much of the rest is about incomplete or inconsistent input: missing elements, and a bookmark
 * count that does not agree with its data.
 */
#include "common/QNEvent.h"
#include "common/QNXMLDocument.h"

#include <gtest/gtest.h>

namespace {

// Adds one root element and writes the events below it in turn. This relies on WriteXML leaving
// the document at the level where it found it, or the second event would land inside the first.
std::string WriteEvents(const std::vector<CQNEvent>& events) {
    CQNXMLDocument doc;
    doc.AddElement("Events");
    for (const CQNEvent& event : events)
        event.WriteXML(doc);
    return doc.GetDoc();
}

} // namespace

TEST(QNEvent, EmptyArgsAndBookmarksAreWrittenAsEmptyElements) {
    EXPECT_EQ(WriteEvents({CQNEvent("On Next", "Screen.Next();", "")}),
              "<Events>\r\n<Event>\r\n<Name>On Next</Name>\r\n<Args/>\r\n<Script>Screen.Next();</Script>\r\n"
              "<BookMarks count=\"0\"/>\r\n</Event>\r\n</Events>\r\n");
}

TEST(QNEvent, XmlRoundTripKeepsScriptArgumentsAndBookmarks) {
    // The values are picked to break a careless writer: the script has a "<", line ends and a tab,
    // and the bookmarks include one above 16 bits and the largest of 32 bits.
    CQNEvent event("On Ctrl Message", "if a < b then\r\n\tx();\r\nend", "number e_CtrlID");
    event.m_bookmarks = {3, 70000, 0xFFFFFFFFu};
    CQNXMLDocument doc(WriteEvents({event}));
    // ReadXML does not search for the event; the caller first has to move to the parent and then
    // to the child element.
    ASSERT_TRUE(doc.FindElement("Events"));
    ASSERT_TRUE(doc.FindChildElement("Event"));
    CQNEvent back;
    ASSERT_TRUE(back.ReadXML(doc));
    EXPECT_EQ(back.m_strName, event.m_strName);
    EXPECT_EQ(back.m_strArgs, event.m_strArgs);
    EXPECT_EQ(back.m_strScript, event.m_strScript);
    EXPECT_EQ(back.m_bookmarks, event.m_bookmarks);
    EXPECT_EQ(doc.GetChildElementName(), "Event") << "the reader ends where it started";
}

// Name and script may come in either order, but both are needed. A failed read is not undone: in
// the second row the result is false, yet the arguments have already become "x". Callers should
// not use the event after a failure.
TEST(QNEvent, ReaderNeedsNameAndScriptAndKeepsArgsWhenMissing) {
    struct Row {
        const char* xml;
        bool ok;
        const char* args;
    };
    const Row rows[] = {
        {"<E><Event><Script>s</Script><Name>n</Name></Event></E>", true, "old"},
        {"<E><Event><Name>n</Name><Args>x</Args></Event></E>", false, "x"},
        {"<E><Event><Script>s</Script></Event></E>", false, "old"},
    };
    for (const Row& row : rows) {
        CQNXMLDocument doc(row.xml);
        ASSERT_TRUE(doc.FindElement());
        ASSERT_TRUE(doc.FindChildElement("Event"));
        CQNEvent event;
        event.m_strArgs = "old";
        EXPECT_EQ(event.ReadXML(doc), row.ok) << row.xml;
        EXPECT_EQ(event.m_strArgs, row.args) << row.xml;
        EXPECT_EQ(doc.GetTagName(), "E") << "the document stays at its level: " << row.xml;
    }
}

// The event may also be the current element and not a child of it. The second document has the
// same children under another name, so the refusal depends on the element's name.
TEST(QNEvent, ReaderAcceptsTheCurrentElementButNothingElse) {
    CQNXMLDocument doc("<Event><Name>n</Name><Script>s</Script></Event>");
    ASSERT_TRUE(doc.FindElement("Event"));
    CQNEvent event;
    EXPECT_TRUE(event.ReadXML(doc));
    EXPECT_EQ(event.m_strName, "n");

    CQNXMLDocument other("<Other><Name>n</Name><Script>s</Script></Other>");
    ASSERT_TRUE(other.FindElement());
    EXPECT_FALSE(event.ReadXML(other));
}

// The count sets the size, up to a limit that grows with the script: these rows reach 64 entries
// for a script of one line and 100 for one of a hundred lines. The data then fills the entries
// from the start, four bytes each with the lowest first. "AQAAAAIA" holds six bytes, 1 0 0 0 2 0,
// so the second value gets two of its four bytes and still reads as 2.
TEST(QNEvent, BookmarkCountDecidesTheArraySizeAndTheDataFillsItsStart) {
    // Eight bytes of Base64 for the values 1 and 2.
    const std::string eightBytes = "AQAAAAIAAAA=";
    // One line here and 99 from the loop make exactly 100 lines, with no line end after the last.
    std::string hundredLines = "line";
    for (int i = 1; i < 100; ++i)
        hundredLines += "\nline";
    const auto zerosAfter = [](std::vector<uint32_t> values, size_t size) {
        values.resize(size, 0);
        return values;
    };
    struct Row {
        std::string count;
        std::string data;
        std::string script;
        std::vector<uint32_t> expected;
        const char* why;
    };
    const Row rows[] = {
        {"1", eightBytes, "s", {1}, "the count takes the first entries"},
        {"2", eightBytes, "s", {1, 2}, "the count and the data agree"},
        {"3", eightBytes, "s", {1, 2, 0}, "a value the data does not reach is 0"},
        {"3", "", "s", {0, 0, 0}, "a count without data makes that many zeros"},
        {"2", "AQAAAAIA", "s", {1, 2}, "a value the data reaches in part keeps the bytes it has"},
        {"2147483648", "AQAAAA==", "s", zerosAfter({1}, 64), "a hostile count over a short script is clamped"},
        {"4294967295", eightBytes, "s", zerosAfter({1, 2}, 64), "a hostile count never decides an allocation"},
        {"4294967295", "", hundredLines, zerosAfter({}, 100), "a script's lines may all be bookmarked"},
        {"0", eightBytes, "s", {}, "no count, no entries"},
        {"-2", eightBytes, "s", {}, "a negative count is none"},
        {"x", eightBytes, "s", {}, "a count that is no number is none"},
    };
    for (const Row& row : rows) {
        CQNXMLDocument doc("<E><Event><Name>n</Name><Script>" + row.script + "</Script><BookMarks count=\"" +
                           row.count + "\">" + row.data + "</BookMarks></Event></E>");
        ASSERT_TRUE(doc.FindElement());
        ASSERT_TRUE(doc.FindChildElement("Event"));
        CQNEvent event;
        ASSERT_TRUE(event.ReadXML(doc));
        EXPECT_EQ(event.m_bookmarks, row.expected) << row.why;
    }
}

// After the bytes 1, 0, 0, 0 come the arguments, the name and the script, in that order, each with
// its length in one byte in front: 1 for "a", 7 for "On Back", 14 for "Screen.Back();". The order
// is part of the stored form, so changing it would make existing archives unreadable.
TEST(QNEvent, ArchiveFormHoldsArgsNameScriptAndNoBookmarks) {
    CQNEvent event("On Back", "Screen.Back();", "a");
    event.m_bookmarks = {5};
    std::vector<uint8_t> bytes;
    CArchive store(bytes, CArchive::store);
    event.Serialize(store);
    const std::vector<uint8_t> expected = {1, 0, 0, 0, 1, 'a', 7, 'O', 'n', ' ', 'B', 'a', 'c', 'k',
                                           14, 'S', 'c', 'r', 'e', 'e', 'n', '.', 'B', 'a', 'c', 'k', '(', ')', ';'};
    EXPECT_EQ(bytes, expected);

    CQNEvent back;
    // Filled beforehand to show that loading clears old bookmarks and does not just leave them
    // alone.
    back.m_bookmarks = {9};
    CArchive load(bytes, CArchive::load);
    back.Serialize(load);
    EXPECT_EQ(back.m_strName, "On Back");
    EXPECT_EQ(back.m_strArgs, "a");
    EXPECT_EQ(back.m_strScript, "Screen.Back();");
    EXPECT_TRUE(back.m_bookmarks.empty());
}
