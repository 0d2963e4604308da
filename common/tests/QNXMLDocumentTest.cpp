// Parser, navigation, reading and editing of the XML document.
#include "common/QNXMLDocument.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Every element of the table in document order, with its recorded offsets. An edited document
// must give the same dump as a fresh parse of its text, or some offset went wrong.
void DumpLevel(const CQNXMLDocument& doc, uint32_t first, int depth, std::ostringstream& out) {
    // Record 0 stands for the document itself, so an iElemNext or iElemChild of 0 can serve as "no
    // element" and ends the walk.
    for (uint32_t pos = first; pos; pos = doc.ElementAt(pos).iElemNext) {
        const XMLElementRecord& rec = doc.ElementAt(pos);
        // Record numbers and flags are left out of the dump on purpose of comparison: an edited
        // table may hold the same elements under other numbers than a fresh parse would give them.
        // Flags therefore need checks of their own in the tests that care about them.
        out << std::string(depth, ' ') << doc.GetElementNameAt(pos) << " @" << rec.nStart << "+"
            << rec.nLength << " [" << rec.StartTagLen() << "," << rec.EndTagLen() << "]\n";
        // An element without children passes 0 here and the inner loop ends at once. The recursion
        // goes as deep as the elements are nested, so this helper suits small or flat documents,
        // not deeply nested ones.
        DumpLevel(doc, rec.iElemChild, depth + 1, out);
    }
}

std::string Dump(const CQNXMLDocument& doc) {
    std::ostringstream out;
    // The length in record 0 covers the whole text, so an edit that changes text outside the
    // elements, such as a line end after the root, has to be counted there as well.
    out << "doc +" << doc.ElementAt(0).nLength << "\n";
    DumpLevel(doc, doc.ElementAt(0).iElemChild, 0, out);
    return out.str();
}

void ExpectConsistent(const CQNXMLDocument& doc) {
    // The second document is parsed from the edited text alone and shares no table with the first.
    // It serves for ill-formed texts too, because the parser builds a table for those and the
    // repairs must come out the same.
    CQNXMLDocument fresh(doc.GetDoc());
    EXPECT_EQ(Dump(doc), Dump(fresh)) << doc.GetDoc();
}

} // namespace

// The return value of SetDocument, the error text and IsWellFormed are checked together for each
// row, so the three cannot drift apart. The error text is empty exactly in the rows marked well
// formed.
TEST(XMLParser, FirstErrorTexts) {
    struct Row {
        const char* text;
        const char* error;
        bool wellFormed;
    };
    // Offsets count bytes from 0. A mismatched end tag is reported at its slash: in "<a><b></a>"
    // the tag opens at 6 and the message says 7. An end tag without a start tag is reported at its
    // '<', as with 'x' at 3 in "<r></x>". Names are compared with their case, so "</A>" does not
    // end "<a>". A raw '&' or '>' in text is accepted.
    const Row rows[] = {
        {"", "Empty document", false},
        {"<!--only a comment-->", "No root element", false},
        {"just text", "No root element", false},
        {"<a/><b/>", "Root element has sibling", false},
        {"<a><b></a>", "End tag 'a' at offset 7 does not match start tag 'b' at offset 3", false},
        {"<a><b><c/></b>", "Element 'a' at offset 0 not ended", false},
        {"</x><a/>", "No start tag for end tag 'x' at offset 0", false},
        {"<a></A>", "No start tag for end tag 'A' at offset 3", false},
        {"<r><!-x></r>", "Incorrect comment tag at offset 3", false},
        {"<r><1></r>", "Incorrect tag name character at offset 3", false},
        {"<r><![x]></r>", "Incorrect tag at offset 3", false},
        {"<r><!x></r>", "Incorrect ! tag at offset 3", false},
        {"<r/><!--x", "Comment at offset 4 unterminated", false},
        {"<r><?pi", "Processing instruction at offset 3 unterminated", false},
        {"<r><![CDATA[x", "CDATA Section at offset 3 unterminated", false},
        {"<r></r", "Element end tag at offset 3 unterminated", false},
        {"<r><a b='x", "Element tag at offset 3 unterminated", false},
        {"<r/><!DOCTYPE r [<!ELEMENT r ANY>", "Doctype at offset 4 unterminated", false},
        {"<r><!-", "tag at offset 3 unterminated", false},
        // A stray '/' inside an unquoted value does not make the element empty.
        {"<a x=1/>", "Element 'a' at offset 0 not ended", false},
        // Only the first problem is reported.
        {"<r></x><1></r>", "No start tag for end tag 'x' at offset 3", false},
        {"<a x='1>2'/>", "", true},
        {"<r><!-->x<?></r>", "", true},
        {"<r>a>b &amp; &</r>", "", true},
        {"<?xml version=\"1.0\"?>\r\n<!DOCTYPE r [<!ELEMENT r ANY><!-- > --><?p > ?>]>\r\n"
         "<r a='1>2' b=\"/>\"><b/>t<![CDATA[<x>]]><!----></r>\r\n",
         "", true},
    };
    for (const Row& row : rows) {
        CQNXMLDocument doc;
        EXPECT_EQ(doc.SetDocument(row.text), row.wellFormed) << row.text;
        EXPECT_EQ(doc.GetError(), row.error) << row.text;
        EXPECT_EQ(doc.IsWellFormed(), row.wellFormed) << row.text;
    }
}

// A document that was never given a text must look like one that was given "": the same error, and
// not well formed.
TEST(XMLParser, NewDocumentIsEmpty) {
    CQNXMLDocument doc;
    EXPECT_EQ(doc.GetError(), "Empty document");
    EXPECT_FALSE(doc.IsWellFormed());
    EXPECT_EQ(doc.GetDoc(), "");
}

TEST(XMLParser, SiblingRootsAreAllInTheTable) {
    CQNXMLDocument doc("<a/><b/>");
    // The second root makes the text ill formed, yet it remains an ordinary sibling at the top
    // level. A caller that needs exactly one root has to ask IsWellFormed, as a successful search
    // does not prove it.
    ASSERT_TRUE(doc.FindElement("b"));
    EXPECT_EQ(doc.GetTagName(), "b");
}

// When "</a>" arrives while b is still open, b is cut back to its start tag and the end tag goes
// to a.
TEST(XMLParser, MismatchedEndTagShrinksTheInnerElement) {
    CQNXMLDocument doc("<a><b></a>");
    ASSERT_TRUE(doc.FindElement("a"));
    const XMLElementRecord& a = doc.ElementAt(doc.GetPosition());
    // "<a>", "<b>" and "</a>" take 3 + 3 + 4 = 10 bytes, so a spans the whole text.
    EXPECT_EQ(a.nLength, 10u);
    EXPECT_EQ(a.EndTagLen(), 4u);
    ASSERT_TRUE(doc.FindChildElement("b"));
    const XMLElementRecord& b = doc.ElementAt(doc.GetChildPosition());
    // Only the start tag "<b>" at offsets 3 to 5 is left to b, and the flag below tells this apart
    // from an element that was properly ended.
    EXPECT_EQ(b.nLength, 3u);
    EXPECT_TRUE(b.HasFlag(XMLElementRecord::FLAG_NO_END_TAG));
    // The verdict on the whole text is kept as a flag in record 0, next to the length of the
    // document.
    EXPECT_TRUE(doc.ElementAt(0).HasFlag(XMLElementRecord::FLAG_NOT_WELL_FORMED));
}

// Unended elements nested in each other, each with children of its own before the next one:
// closed innermost first, every element lands under the parent that ends, in text order.
TEST(XMLParser, NestedUnendedElementsHandEveryChildToTheElementThatEnds) {
    // With the tail "</r>" the element r ends and collects the others. With the empty tail r is
    // unended as well, so the same elements must turn up under record 0.
    for (const std::string& tail : {std::string("</r>"), std::string()}) {
        CQNXMLDocument doc("<r><a><x/><b><y/><z/><c><w/><v/>" + tail);
        ASSERT_TRUE(doc.FindElement("r"));
        // Without its end tag r is closed too, and everything lands at the top level.
        const uint32_t top = tail.empty() ? 0 : doc.GetPosition();
        // The list is flat although the text nests a, b and c: an unended element keeps no
        // children. x, y, z, w and v are complete empty elements and merely change parents.
        std::vector<std::string> expected = {"a", "x", "b", "y", "z", "c", "w", "v"};
        if (tail.empty())
            expected.insert(expected.begin(), "r");
        std::vector<std::string> order;
        uint32_t last = 0;
        // Each step checks the parent link as well as the order, because a child moved to another
        // list but still naming its old parent would pass the order check alone.
        for (uint32_t c = doc.ElementAt(top).iElemChild; c; c = doc.ElementAt(c).iElemNext) {
            order.push_back(doc.GetElementNameAt(c));
            EXPECT_EQ(doc.ElementAt(c).iElemParent, top) << order.back();
            EXPECT_EQ(doc.ElementAt(c).iElemChild, 0u) << order.back();
            last = c;
        }
        EXPECT_EQ(order, expected) << tail;
        // In a first child iElemPrev does not mean "previous sibling" but names the last child of
        // the level. Code that walks backwards must stop at the first child, or it would go round
        // in a circle.
        EXPECT_EQ(doc.ElementAt(doc.ElementAt(top).iElemChild).iElemPrev, last) << "the last-child link";
    }
}

TEST(XMLParser, UnendedElementHandsItsChildrenToItsParent) {
    CQNXMLDocument doc("<a><b><c/><d/></a>");
    ASSERT_TRUE(doc.FindElement("a"));
    std::vector<std::string> children;
    // Called without a name, the search steps to the next child whatever it is called, and it
    // fails after the last one.
    while (doc.FindChildElement())
        children.push_back(doc.GetChildElementName());
    EXPECT_EQ(children, (std::vector<std::string>{"b", "c", "d"}));
    const uint32_t a = doc.GetPosition();
    // b was the only child of a while parsing; c and d joined it when b was closed. The last-child
    // link must have moved on from b to d with them.
    const XMLElementRecord& first = doc.ElementAt(doc.ElementAt(a).iElemChild);
    EXPECT_EQ(doc.GetElementNameAt(first.iElemPrev), "d"); // the last-child link
    for (uint32_t c = doc.ElementAt(a).iElemChild; c; c = doc.ElementAt(c).iElemNext)
        EXPECT_EQ(doc.ElementAt(c).iElemParent, a);

    // A child appended to a lands after d.
    doc.ResetChildPosition();
    ASSERT_TRUE(doc.AddChildElement("e"));
    // The new element comes with a line end behind it but none in front, since the text before it
    // is left as it was.
    EXPECT_EQ(doc.GetDoc(), "<a><b><c/><d/><e/>\r\n</a>");
    doc.ResetChildPosition();
    children.clear();
    while (doc.FindChildElement())
        children.push_back(doc.GetChildElementName());
    EXPECT_EQ(children, (std::vector<std::string>{"b", "c", "d", "e"}));
}

// With 200000 elements open at once, a repair that recursed once per level could exhaust the
// stack, and one that walked the growing list again for each element would take on the order of
// count squared steps.
TEST(XMLParser, DeepRunsOfUnclosedElementsAreRepairedWhole) {
    // Every unclosed 'a' shrinks to its start tag and hands what it holds to the element it was
    // opened in, so all of them end up in one flat list, in text order.
    const uint32_t count = 200000;
    std::string run;
    for (uint32_t i = 0; i < count; ++i)
        run += "<a>";
    const uint32_t runEnd = 3 + 3 * count; // where the run ends when it follows "<r>"
    struct Row {
        const char* what;
        std::string text;
        const char* parent; // the element that holds the list, or null for the top level
        std::string error;
    };
    // None of these end tags matches an open element. Comparing each of them with each open
    // element would mean 200000 times 200000, or 40 thousand million, comparisons, so the row also
    // shows that strays are dismissed cheaply.
    std::string strays;
    for (uint32_t i = 0; i < count; ++i)
        strays += "</b>";
    // The error names the innermost open element: the last 'a' starts at 3 * 199999 = 599997 when
    // the run stands alone. Behind "<r>" the run ends at 600003, the last 'a' is at 600000, and
    // the end tag of r is reported at its slash, 600004. With strays in between, the first "</b>"
    // at 600003 is met earlier and wins.
    const Row rows[] = {
        {"unclosed to the end", run, nullptr,
         "Element 'a' at offset " + std::to_string(3 * (count - 1)) + " not ended"},
        {"closed by an outer end tag", "<r>" + run + "</r>", "r",
         "End tag 'r' at offset " + std::to_string(runEnd + 1) +
             " does not match start tag 'a' at offset " + std::to_string(runEnd - 3)},
        {"stray end tags before the outer one", "<r>" + run + strays + "</r>", "r",
         "No start tag for end tag 'b' at offset " + std::to_string(runEnd)},
    };
    for (const Row& row : rows) {
        CQNXMLDocument doc(row.text);
        EXPECT_FALSE(doc.IsWellFormed()) << row.what;
        EXPECT_EQ(doc.GetError(), row.error) << row.what;
        // These defaults fit the run that stands alone: its list hangs under record 0 and the
        // first 'a' is at offset 0.
        uint32_t parent = 0;
        uint32_t firstOffset = 0;
        // Here r has its own end tag, so it keeps the whole text as its length and the list starts
        // behind "<r>", at offset 3.
        if (row.parent) {
            ASSERT_TRUE(doc.FindElement(row.parent)) << row.what;
            parent = doc.GetPosition();
            EXPECT_FALSE(doc.ElementAt(parent).HasFlag(XMLElementRecord::FLAG_NO_END_TAG));
            EXPECT_EQ(doc.ElementAt(parent).nLength, uint32_t(row.text.size())) << row.what;
            firstOffset = 3;
        }
        const uint32_t first = doc.ElementAt(parent).iElemChild;
        // The walk below would simply not run on an empty list, and the later look at the first
        // record would then read record 0.
        ASSERT_NE(first, 0u) << row.what;
        uint32_t seen = 0, last = 0;
        // The result is gathered in one flag and reported once, since an expectation per element
        // could print 200000 failures.
        bool shapeHolds = true;
        for (uint32_t pos = first; pos; pos = doc.ElementAt(pos).iElemNext) {
            const XMLElementRecord& rec = doc.ElementAt(pos);
            // Element number n must start at firstOffset + 3 * n and be 3 bytes long, just "<a>".
            // Exactly the first one carries FLAG_FIRST_CHILD. The check that the previous element
            // points back here skips the first, whose iElemPrev names the last child instead.
            shapeHolds = shapeHolds && rec.iElemParent == parent && rec.iElemChild == 0 &&
                         rec.nStart == firstOffset + 3 * seen && rec.nLength == 3 &&
                         rec.EndTagLen() == 0 && rec.HasFlag(XMLElementRecord::FLAG_NO_END_TAG) &&
                         rec.HasFlag(XMLElementRecord::FLAG_FIRST_CHILD) == (pos == first) &&
                         (pos == first || doc.ElementAt(rec.iElemPrev).iElemNext == pos);
            last = pos;
            ++seen;
        }
        EXPECT_TRUE(shapeHolds) << row.what;
        // The count catches a list that was cut short, which the shape check could not notice.
        EXPECT_EQ(seen, count) << row.what;
        EXPECT_EQ(doc.ElementAt(first).iElemPrev, last) << row.what; // the last-child link
    }
}

TEST(XMLParser, StrayEndTagStillFindsTheRoot) {
    CQNXMLDocument doc("</x><a/>");
    EXPECT_TRUE(doc.FindElement("a"));
    // The end tag "</x>" is a node but not an element, so after a there is nothing more for an
    // element search to find.
    EXPECT_FALSE(doc.FindElement());
}

// The node scanner ends a piece of text behind a raw '>', so one run of text can arrive as several
// text nodes. Code that wants the whole text must join them or ask for the text of the element.
TEST(XMLParser, ScannerSplitsTextAtARawGreaterThan) {
    CQNXMLDocument doc("<e>a>b</e>");
    ASSERT_TRUE(doc.FindElement("e"));
    ASSERT_TRUE(doc.EnterElement());
    std::vector<std::string> nodes;
    // A type of 0 asks for a node of whatever kind, and a return of 0 says that the level is
    // finished, which ends the loop.
    while (uint32_t type = doc.FindNextNode(0)) {
        EXPECT_EQ(type, CQNXMLDocument::MNT_TEXT);
        nodes.push_back(doc.GetElementText());
    }
    EXPECT_EQ(nodes, (std::vector<std::string>{"a>", "b"}));
    // While the walk is inside e, e is the parent position, and reading its text joins the two
    // pieces again.
    EXPECT_EQ(doc.GetElementTextAt(doc.GetParentPosition()), "a>b");
}

// The text is taken as it stands only where that is what the decoding reader gives; only the
// others are decoded into the caller's buffer.
TEST(XMLParser, ElementTextViewDecodesOnlyTextThatNeedsIt) {
    CQNXMLDocument doc("<r><plain>C:\\a b.dll</plain><empty/><none></none><ref>a &amp; b</ref>"
                       "<cdata><![CDATA[x]]></cdata><comment>a<!-- c -->b</comment><parent><c>1</c></parent></r>");
    ASSERT_TRUE(doc.FindElement("r"));
    struct Row {
        const char* name;
        bool asItStands;
    };
    // The three rows marked false hold a reference, a CDATA section and a comment, where the text
    // differs from the bytes between the tags. An element with a child element, such as parent,
    // reads as an empty text and so needs no decoding either.
    const Row rows[] = {{"plain", true}, {"empty", true},    {"none", true},   {"ref", false},
                        {"cdata", false}, {"comment", false}, {"parent", true}};
    for (const Row& row : rows) {
        doc.ResetChildPosition();
        ASSERT_TRUE(doc.FindChildElement(row.name)) << row.name;
        const uint32_t pos = doc.GetChildPosition();
        // The buffer is filled with a marker that no row can produce. If the marker is still there
        // after the call, the view was given without writing to the buffer.
        std::string decoded = "untouched";
        const std::string_view view = doc.GetElementTextViewAt(pos, decoded);
        EXPECT_EQ(std::string(view), doc.GetElementTextAt(pos)) << row.name;
        EXPECT_EQ(decoded == "untouched", row.asItStands) << row.name;
    }
}

// The slash in "<a x=1/>" belongs to the unquoted value, which becomes "1/", so the tag stays
// open. Quotes or a space end the value first, and then the slash closes the element.
TEST(XMLParser, EmptyElementUnlessTheSlashEndsAnUnquotedValue) {
    struct Row {
        const char* text;
        bool empty;
    };
    const Row rows[] = {
        {"<a/>", true},   {"<a />", true},     {"<a x='1>2'/>", true}, {"<a x=\"1\"/>", true},
        {"<a x/>", true}, {"<a x=1/>", false}, {"<a x=1 />", true},
    };
    for (const Row& row : rows) {
        // The reader is used here without a document: one call reads one node starting at the
        // given offset and fills in the entry.
        XMLTokenReader reader(row.text, 0);
        XMLTagStackEntry entry;
        EXPECT_EQ(ParseNextXMLNode(reader, entry), int(CQNXMLDocument::MNT_ELEMENT)) << row.text;
        EXPECT_EQ((entry.nNodeFlags & XMLTagStackEntry::FLAG_EMPTY_ELEMENT) != 0, row.empty)
            << row.text;
        // The tag is the whole text, so a '>' inside quotes, as in "<a x='1>2'/>", must not end it
        // early.
        EXPECT_EQ(entry.nLength, std::string(row.text).size()) << row.text;
        EXPECT_EQ(reader.Name(), "a");
    }
}

TEST(XMLParser, ManyElementsSpanSegmentsAndGrowOneSegmentAtATime) {
    std::string text = "<r>";
    const int count = 70000;
    for (int i = 0; i < count; ++i)
        text += "<e/>";
    text += "<last/></r>";
    CQNXMLDocument doc(text);
    ASSERT_TRUE(doc.IsWellFormed()) << doc.GetError();
    // The table needs a record for the document, one for r, 70000 for e and one for last, which
    // makes 70003. That is more than one segment of 65536 and less than two.
    EXPECT_EQ(doc.GetSegmentCount(), 2u);
    ASSERT_TRUE(doc.FindElement("r"));
    int seen = 0;
    while (doc.FindChildElement("e"))
        ++seen;
    EXPECT_EQ(seen, count);
    doc.ResetChildPosition();
    ASSERT_TRUE(doc.FindChildElement("last"));
    // The start tag of r takes 3 bytes and each "<e/>" takes 4, so last starts at 3 + 280000 =
    // 280003. An offset mixed up at the border between segments would show here.
    EXPECT_EQ(doc.ElementAt(doc.GetChildPosition()).nStart, 3u + 4u * count);

    CQNXMLDocument small("<r/>");
    const uint32_t segments = small.GetSegmentCount();
    // A single call adds at most one segment even when asked for 327680 records, and the capacity
    // ends at 131072. A caller must not take the call as a promise that the requested number fits.
    small.GrowPositionTable(5 * 65536);
    EXPECT_EQ(small.GetSegmentCount(), segments + 1);
    EXPECT_EQ(small.GetTableCapacity(), 2u * 65536);

    // Beyond the first segment the table grows by whole segments and no record moves.
    const XMLElementRecord* lastRecord = &doc.ElementAt(doc.GetChildPosition());
    const uint32_t capacity = doc.GetTableCapacity();
    doc.GrowPositionTable(capacity + 1);
    EXPECT_EQ(doc.GetSegmentCount(), 3u);
    EXPECT_EQ(doc.GetTableCapacity(), 3u * 65536);
    // Equal addresses mean that a reference obtained from ElementAt outlives the growth of the
    // table. Growing by copying into a larger array would break code that holds such a reference
    // while adding elements.
    EXPECT_EQ(&doc.ElementAt(doc.GetChildPosition()), lastRecord);
}

TEST(XMLParser, CopyOfADocumentOfManySegmentsKeepsEveryElement) {
    std::string text = "<r>";
    const int count = 200000;
    for (int i = 0; i < count; ++i)
        text += "<e/>";
    text += "<last>x</last></r>";
    const CQNXMLDocument doc(text);
    // 200003 records do not fit into three segments, which hold 196608, so the copy must carry
    // over a fourth one as well.
    ASSERT_GT(doc.GetSegmentCount(), 3u);
    CQNXMLDocument copy(doc);
    // The target of the assignment already holds a parsed text, whose table has to be replaced
    // rather than added to.
    CQNXMLDocument assigned("<other/>");
    assigned = doc;
    for (CQNXMLDocument* d : {&copy, &assigned}) {
        ASSERT_TRUE(d->FindElement("r"));
        // The element last is the final one in the text, so finding it needs the whole sibling
        // chain to have survived the copy.
        ASSERT_TRUE(d->FindChildElement("last"));
        EXPECT_EQ(d->GetChildElementText(), "x");
        ExpectConsistent(*d);
    }
}

TEST(XMLParser, CopyKeepsTextTableAndCursors) {
    CQNXMLDocument doc("<r><a>1</a><b>2</b></r>");
    // Nothing is current yet, so the child search looks below the root element. Several tests rely
    // on this and skip the search for r.
    doc.FindChildElement("b");
    CQNXMLDocument copy(doc);
    // The copy answers with the child that the source had found, so the cursors are part of what
    // is copied.
    EXPECT_EQ(copy.GetChildElementText(), "2");
    CQNXMLDocument assigned;
    assigned = doc;
    EXPECT_EQ(assigned.GetChildElementName(), "b");
    // Adding to the assigned document must leave the source as it was, which the next line
    // confirms: the two share neither text nor table.
    EXPECT_TRUE(assigned.AddChildElement("c", "3"));
    EXPECT_EQ(doc.GetDoc(), "<r><a>1</a><b>2</b></r>");
    ExpectConsistent(assigned);
}

TEST(XMLNavigation, ChildSearchFromTheFirstChildAndOnward) {
    CQNXMLDocument doc("<r><x>1</x><y>2</y><x>3</x></r>");
    ASSERT_TRUE(doc.FindChildElement("y"));
    EXPECT_EQ(doc.GetChildElementText(), "2");
    // The search goes on behind the current child y, so it finds the second x with "3" and not the
    // first with "1".
    ASSERT_TRUE(doc.FindChildElement("x"));
    EXPECT_EQ(doc.GetChildElementText(), "3");
    // A search does not wrap round to the front. To look at earlier children the child position
    // must be reset first, as below.
    EXPECT_FALSE(doc.FindChildElement("x"));
    EXPECT_EQ(doc.GetChildElementText(), "3"); // unchanged after a failed search
    doc.ResetChildPosition();
    ASSERT_TRUE(doc.FindChildElement("x"));
    EXPECT_EQ(doc.GetChildElementText(), "1");
    // A name continuing with one of " =/[]" still matches; a longer tag name does not.
    doc.ResetChildPosition();
    EXPECT_TRUE(doc.FindChildElement("y[1]"));
    doc.ResetChildPosition();
    EXPECT_FALSE(doc.FindChildElement("xx"));
}

TEST(XMLNavigation, EnterAndLeaveAreBalanced) {
    CQNXMLDocument doc("<r><a><b/></a></r>");
    EXPECT_FALSE(doc.LeaveElement()); // at the top level
    EXPECT_FALSE(doc.EnterElement()); // nothing current
    ASSERT_TRUE(doc.FindElement("r"));
    ASSERT_TRUE(doc.FindChildElement("a"));
    // Entering makes the child a the current element, so the following child search looks among
    // the children of a.
    ASSERT_TRUE(doc.EnterElement());
    EXPECT_EQ(doc.GetTagName(), "a");
    ASSERT_TRUE(doc.FindChildElement("b"));
    // Leaving undoes the entering exactly: r is current again and a is its child once more,
    // whatever was found inside a in the meantime.
    ASSERT_TRUE(doc.LeaveElement());
    EXPECT_EQ(doc.GetTagName(), "r");
    EXPECT_EQ(doc.GetChildElementName(), "a");
    // The element r is at the top level and has no parent to return to. The refused call must not
    // move the current element.
    EXPECT_FALSE(doc.LeaveElement());
    EXPECT_EQ(doc.GetTagName(), "r");
}

// Entering needs an element under the cursor, and a comment has no inside to walk through.
TEST(XMLNavigation, EnteringWhileANodeIsCurrentFails) {
    CQNXMLDocument doc("<r><!--c--><a/></r>");
    doc.FindElement("r");
    doc.EnterElement();
    // A type given to FindNextNode limits the search to that kind, and the kind found is returned.
    ASSERT_EQ(doc.FindNextNode(CQNXMLDocument::MNT_COMMENT), CQNXMLDocument::MNT_COMMENT);
    EXPECT_EQ(doc.GetNodeName(), "#comment");
    EXPECT_EQ(doc.GetElementText(), "c");
    EXPECT_FALSE(doc.EnterElement());
    // The refused entering has left the cursor on the comment, so the walk carries on with the
    // node behind it.
    EXPECT_EQ(doc.FindNextNode(0), CQNXMLDocument::MNT_ELEMENT);
    EXPECT_EQ(doc.GetTagName(), "a");
    EXPECT_EQ(doc.FindNextNode(0), 0u);
}

TEST(XMLNavigation, NodeWalkNamesEveryKind) {
    CQNXMLDocument doc("<?xml version=\"1.0\"?><!DOCTYPE root><root>t <![CDATA[c]]></q></root>");
    struct Step {
        uint32_t type;
        const char* name;
        const char* text;
    };
    const Step top[] = {
        {CQNXMLDocument::MNT_PROCESSING_INSTRUCTION, "xml", "xml version=\"1.0\""},
        {CQNXMLDocument::MNT_DOCUMENT_TYPE, "root", "<!DOCTYPE root>"},
        {CQNXMLDocument::MNT_ELEMENT, "root", ""},
    };
    for (const Step& s : top) {
        EXPECT_EQ(doc.FindNextNode(0), s.type) << s.name;
        EXPECT_EQ(doc.GetNodeName(), s.name);
    }
    // The loop above ended on the root element, which is what makes entering possible here.
    ASSERT_TRUE(doc.EnterElement());
    // The text node keeps the space before the CDATA section. A stray end tag is a node of its own
    // and gives its name both as name and as text.
    const Step inside[] = {
        {CQNXMLDocument::MNT_TEXT, "#text", "t "},
        {CQNXMLDocument::MNT_CDATA_SECTION, "#cdata-section", "c"},
        {CQNXMLDocument::MNT_LONE_END_TAG, "q", "q"},
    };
    for (const Step& s : inside) {
        EXPECT_EQ(doc.FindNextNode(0), s.type) << s.name;
        EXPECT_EQ(doc.GetNodeName(), s.name);
        EXPECT_EQ(doc.GetElementText(), s.text);
    }
    // The end tag of root is not a node of the walk; it ends the level.
    EXPECT_EQ(doc.FindNextNode(0), 0u);
}

TEST(XMLReading, ElementTexts) {
    struct Row {
        const char* text;
        const char* expected;
    };
    // References that cannot be resolved stay as written: one without a semicolon, the code 0, and
    // names other than the five predefined ones. Comments and processing instructions are left out
    // and the text around them is joined. White space standing alone between two pieces of markup
    // is dropped: in the last row the space between "?>" and the CDATA section vanishes, while the
    // ones after a and before b remain.
    const Row rows[] = {
        {"<e>a<!--c-->b</e>", "ab"},
        {"<e> a </e>", " a "},
        {"<e><f/></e>", ""},
        {"<e/>", ""},
        {"<e>x&lt;y &amp; z</e>", "x<y & z"},
        {"<e>&#65;&#x42;&#x43 &#300; &#0; &copy; &#12345678;</e>",
         "AB&#x43 &#300; &#0; &copy; &#12345678;"},
        // Codes up to 255 are the byte of that value; a higher code is its character in code
        // page 1252, and one the code page has no byte for (Cyrillic, CJK) stays as written.
        {"<e>&#233;&#8364;&#x20AC;&#x2013;&#8482;&#x81;</e>", "\xE9\x80\x80\x96\x99\x81"},
        {"<e>&#128;&#150;&#x99; &#1046; &#x4E2D; &#x110000; &#233;</e>", "\x80\x96\x99 &#1046; &#x4E2D; &#x110000; \xE9"},
        {"<e>&apos;&quot;&gt;</e>", "'\">"},
        {"<e><![CDATA[a]]]]><![CDATA[>b]]></e>", "a]]>b"},
        {"<e>a <?p x?> <![CDATA[<&>]]> b</e>", "a <&> b"},
    };
    // One buffer for every view, as a reader of many fields keeps it: what one text decoded
    // into it must not show in the next.
    std::string decoded = "left over";
    for (const Row& row : rows) {
        CQNXMLDocument doc(row.text);
        ASSERT_TRUE(doc.FindElement("e")) << row.text;
        EXPECT_EQ(doc.GetElementText(), row.expected) << row.text;
        const std::string_view view = doc.GetElementTextViewAt(doc.GetPosition(), decoded);
        EXPECT_EQ(view, row.expected) << row.text;
        // A text that reads as it stands is not copied.
        const std::string_view all = doc.GetDoc();
        // The view must point into the text of the document whenever the expected string occurs
        // there literally. Such a view depends on that text staying unchanged, so a caller should
        // not keep it across an edit.
        if (!view.empty() && all.find(row.expected) != std::string_view::npos) {
            EXPECT_TRUE(view.data() >= all.data() && view.data() < all.data() + all.size())
                << row.text;
        }
    }
    CQNXMLDocument doc("<e>t</e>");
    // Position 0 is the document record and position 5 has no element, as only e was parsed. Both
    // give an empty text, and the leftovers in the shared buffer must not leak into the result.
    EXPECT_EQ(doc.GetElementTextViewAt(0, decoded), "");
    EXPECT_EQ(doc.GetElementTextViewAt(5, decoded), "");
}

// The in-place name comparison agrees with comparing the measured name, at every way a name
// ends (tag end, empty-element slash, each kind of space, attributes) and for prefixes of it.
TEST(XMLReading, ElementNameIsComparesTheWholeName) {
    CQNXMLDocument doc("<r><a/><ab x='1'/><abc>t</abc><ab\t/><a\nb/><ab\r\n></ab><abcd/></r>");
    ASSERT_TRUE(doc.IsWellFormed());
    // Around the real names stand an empty one, one longer than the longest tag name and one with
    // a space at its end, so that a comparison which stops too early or reads on past the name is
    // noticed.
    const char* names[] = {"", "a", "ab", "abc", "abcd", "abcde", "ab ", "b", "r"};
    // The document has r and seven children at positions 1 to 8. Position 0, the document record,
    // and position 9, behind the last element, are tried too, as both functions must agree there
    // as well.
    for (uint32_t pos = 0; pos < 10; ++pos)
        for (const char* name : names)
            EXPECT_EQ(doc.ElementNameIs(pos, name), doc.GetElementNameViewAt(pos) == name)
                << pos << " " << name;
}

TEST(XMLReading, AttributesAndMarkup) {
    CQNXMLDocument doc("<r><e a='1' b = \"x &amp; y\" flag c=3 />\r\n<f/></r>");
    ASSERT_TRUE(doc.FindChildElement("e"));
    struct Row {
        const char* name;
        const char* value;
    };
    // Spaces round the '=' are allowed, an attribute without a value gives its own name as value,
    // and a missing attribute gives an empty string. A caller cannot tell a missing attribute from
    // an empty one by the value alone.
    const Row rows[] = {{"a", "1"}, {"b", "x & y"}, {"flag", "flag"}, {"c", "3"}, {"missing", ""}};
    for (const Row& row : rows)
        EXPECT_EQ(doc.GetChildAttribute(row.name), row.value) << row.name;
    // Attributes are counted from 0, so flag is number 2 and c number 3. Number 4 lies behind the
    // last one and gives an empty name, which can end a loop over the attributes.
    EXPECT_EQ(doc.GetAttributeNameAt(doc.GetChildPosition(), 2), "flag");
    EXPECT_EQ(doc.GetAttributeNameAt(doc.GetChildPosition(), 4), "");
    // Markup is returned as it stands in the text: the reference is not decoded, unlike in
    // GetChildAttribute, and the line end behind the element is included.
    EXPECT_EQ(doc.GetChildOuterMarkup(), "<e a='1' b = \"x &amp; y\" flag c=3 />\r\n");
}

TEST(XMLReading, OuterMarkupTakesTrailingWhitespaceOnlyUpToMarkup) {
    CQNXMLDocument doc("<r><e/>\r\n<f/>  text</r>");
    ASSERT_TRUE(doc.FindChildElement("e"));
    // The white space behind e runs up to the next tag, so it counts as layout and goes with the
    // element.
    EXPECT_EQ(doc.GetChildOuterMarkup(), "<e/>\r\n");
    ASSERT_TRUE(doc.FindChildElement("f"));
    // Behind f the two spaces lead into text and so are part of that text, not of the element.
    EXPECT_EQ(doc.GetChildOuterMarkup(), "<f/>");
    // An element without siblings of the same name appears in the path without a number; compare
    // "/r/a[2]" where there are two.
    EXPECT_EQ(doc.GetElementPath(doc.GetChildPosition()), "/r/f");
}

TEST(XMLEditing, ChildLayout) {
    struct Row {
        uint32_t flags;
        const char* expected;
    };
    // An added element has a line end behind it, and one more follows the start tag of a parent
    // that was empty before. MNF_WITHNOLINES drops both, MNF_WITHXHTMLSPACE puts a space before
    // the slash, and MNF_WITHNOEND writes a bare start tag.
    const Row rows[] = {
        {0, "<r>\r\n<a>1</a>\r\n<b/>\r\n</r>\r\n"},
        {CQNXMLDocument::MNF_WITHNOLINES, "<r><a>1</a><b/></r>"},
        {CQNXMLDocument::MNF_WITHXHTMLSPACE, "<r>\r\n<a>1</a>\r\n<b />\r\n</r>\r\n"},
        {CQNXMLDocument::MNF_WITHNOEND, "<r>\r\n<a>1</a>\r\n<b>\r\n</r>\r\n"},
    };
    for (const Row& row : rows) {
        CQNXMLDocument doc;
        // The root takes over just the line flag, because the other two flags would change its own
        // tag and not the layout under test.
        ASSERT_TRUE(doc.AddElement("r", nullptr, row.flags & CQNXMLDocument::MNF_WITHNOLINES));
        // MNF_WITHNOEND has to be masked out here, since an element with a text is refused when it
        // may not have an end tag. Adding this first child also turns "<r/>" into a start and an
        // end tag.
        ASSERT_TRUE(doc.AddChildElement("a", "1", row.flags & ~CQNXMLDocument::MNF_WITHNOEND));
        ASSERT_TRUE(doc.AddChildElement("b", nullptr, row.flags));
        EXPECT_EQ(doc.GetDoc(), row.expected) << row.flags;
        EXPECT_EQ(doc.GetChildElementName(), "b");
        // The row with MNF_WITHNOEND gives an ill-formed text, and even there the record of b must
        // match what the parser makes of an unended element.
        ExpectConsistent(doc);
    }
}

TEST(XMLEditing, WriterStyleBuildsAndReadsBack) {
    CQNXMLDocument doc;
    ASSERT_TRUE(doc.AddElement("r"));
    ASSERT_TRUE(doc.AddChildElement("a", "x"));
    // The new element becomes the child position, which is why it can be entered right away on the
    // next line.
    ASSERT_TRUE(doc.AddChildElement("list"));
    ASSERT_TRUE(doc.EnterElement());
    ASSERT_TRUE(doc.AddChildElement("i", 1));
    ASSERT_TRUE(doc.AddChildElement("i", 2));
    // After leaving, list is the child position again, so b is added behind it and not inside it.
    ASSERT_TRUE(doc.LeaveElement());
    ASSERT_TRUE(doc.AddChildElement("b", "y"));
    EXPECT_EQ(doc.GetDoc(), "<r>\r\n<a>x</a>\r\n<list>\r\n<i>1</i>\r\n<i>2</i>\r\n</list>\r\n"
                            "<b>y</b>\r\n</r>\r\n");
    EXPECT_TRUE(doc.IsWellFormed());
    ExpectConsistent(doc);
    // Inserting before an element and at the front of a level.
    doc.ResetToTop();
    doc.FindElement("r");
    doc.FindChildElement("b");
    // With MNF_INSERT the new element goes in front of the current child instead of behind it.
    ASSERT_TRUE(doc.AddChildElement("before-b", nullptr, CQNXMLDocument::MNF_INSERT));
    doc.ResetChildPosition();
    // When no child is current there is nothing to insert before, and MNF_INSERT means the front
    // of the level. Without the flag the same state means the end.
    ASSERT_TRUE(doc.AddChildElement("front", nullptr, CQNXMLDocument::MNF_INSERT));
    ExpectConsistent(doc);
    doc.ResetChildPosition();
    std::vector<std::string> names;
    while (doc.FindChildElement())
        names.push_back(doc.GetChildElementName());
    EXPECT_EQ(names, (std::vector<std::string>{"front", "a", "list", "before-b", "b"}));
}

TEST(XMLEditing, AddingIntoAnIndentedDocumentKeepsItsLines) {
    CQNXMLDocument doc("<r>\r\n  <a/>\r\n</r>");
    doc.FindChildElement("a");
    ASSERT_TRUE(doc.AddChildElement("b"));
    // The indentation of the neighbours is not copied: b starts at the beginning of its line, and
    // only the line structure is kept.
    EXPECT_EQ(doc.GetDoc(), "<r>\r\n  <a/>\r\n<b/>\r\n</r>");
    doc.ResetToTop();
    doc.FindElement("r");
    ASSERT_TRUE(doc.AddChildElement("c", "t", CQNXMLDocument::MNF_INSERT));
    // The insertion takes place where a began, behind its two spaces. So c takes over the
    // indentation and a moves to the start of a new line.
    EXPECT_EQ(doc.GetDoc(), "<r>\r\n  <c>t</c>\r\n<a/>\r\n<b/>\r\n</r>");
    ExpectConsistent(doc);
}

TEST(XMLEditing, TextsAreEscaped) {
    struct Row {
        const char* text;
        uint32_t flags;
        const char* markup;
    };
    // Quotes need no escape in element text. MNF_WITHREFS leaves complete references alone and
    // escapes an '&' that starts none, like the one in "&x" without a semicolon. In CDATA the
    // sequence "]]>" would end the section early, so it is split: the first section ends after
    // "]]" and the second begins with ">".
    const Row rows[] = {
        {"x<y & z", 0, "<e>x&lt;y &amp; z</e>"},
        {"'q\"", 0, "<e>'q\"</e>"},
        {"&copy; & &#1; &x", CQNXMLDocument::MNF_WITHREFS, "<e>&copy; &amp; &#1; &amp;x</e>"},
        {"a]]>b", CQNXMLDocument::MNF_WITHCDATA, "<e><![CDATA[a]]]]><![CDATA[>b]]></e>"},
    };
    for (const Row& row : rows) {
        CQNXMLDocument doc;
        ASSERT_TRUE(doc.AddElement("e", row.text, row.flags | CQNXMLDocument::MNF_WITHNOLINES));
        EXPECT_EQ(doc.GetDoc(), row.markup);
        // A text written with MNF_WITHREFS need not read back as given, because "&#1;" is decoded
        // to the byte 1 on reading.
        if (!(row.flags & CQNXMLDocument::MNF_WITHREFS)) {
            EXPECT_EQ(doc.GetElementText(), row.text);
        }
    }
}

TEST(XMLEditing, Attributes) {
    struct Row {
        const char* before;
        const char* value;
        const char* after;
    };
    // A new attribute goes behind the last one and before the slash, including a space in front of
    // that slash. An existing value is replaced together with its quotes, and a bare name gets a
    // value. In values an '&' is escaped even when it starts a reference, so "&copy;" reads back
    // unchanged.
    const Row rows[] = {
        {"<e/>", "1", "<e n=\"1\"/>"},
        {"<e />", "1", "<e n=\"1\" />"},
        {"<e n=2></e>", "1", "<e n=\"1\"></e>"},
        {"<e n='2' m=\"3\"></e>", "1", "<e n=\"1\" m=\"3\"></e>"},
        {"<e m=\"3\">t</e>", "a\"b<&'", "<e m=\"3\" n=\"a&quot;b&lt;&amp;&apos;\">t</e>"},
        {"<e n m=3/>", "1", "<e n=\"1\" m=3/>"},
        {"<e>&amp;</e>", "&copy;", "<e n=\"&amp;copy;\">&amp;</e>"},
    };
    for (const Row& row : rows) {
        // The element z stands behind the edited one to show the shift of offsets. In the first
        // row e grows from 4 to 10 bytes, so z must move from 7 to 13.
        CQNXMLDocument doc(std::string("<r>") + row.before + "<z/></r>");
        ASSERT_TRUE(doc.FindChildElement("e")) << row.before;
        ASSERT_TRUE(doc.SetChildAttribute("n", row.value));
        EXPECT_EQ(doc.GetDoc(), std::string("<r>") + row.after + "<z/></r>");
        EXPECT_EQ(doc.GetChildAttribute("n"), row.value);
        ExpectConsistent(doc);
    }
    CQNXMLDocument doc("<r/>");
    EXPECT_FALSE(doc.SetChildAttribute("n", "1")); // no child position
    EXPECT_FALSE(doc.SetAttribute("n", "1"));      // no current element
}

TEST(XMLEditing, DeclarationIsInsertedBeforeEverything) {
    CQNXMLDocument doc;
    doc.AddElement("DocumentData");
    doc.ResetToTop();
    // The failed search is part of the sequence: it leaves nothing current, and with nothing
    // current InsertNodeBefore puts the node in front of the whole text.
    ASSERT_EQ(doc.FindNextNode(CQNXMLDocument::MNT_PROCESSING_INSTRUCTION), 0u);
    ASSERT_TRUE(doc.InsertNodeBefore(CQNXMLDocument::MNT_PROCESSING_INSTRUCTION, "xml"));
    // The inserted declaration is now the current node, so SetAttribute works on it as it would on
    // an element.
    ASSERT_TRUE(doc.SetAttribute("version", "1.0"));
    ASSERT_TRUE(doc.SetAttribute("encoding", "iso-8859-1"));
    EXPECT_EQ(doc.GetDoc(),
              "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<DocumentData/>\r\n");
    EXPECT_EQ(doc.GetAttribute("encoding"), "iso-8859-1");
    // The declaration takes 43 bytes and its line end 2, so the record of DocumentData must have
    // moved from offset 0 to 45.
    ExpectConsistent(doc);
    doc.ResetToTop();
    ASSERT_TRUE(doc.FindElement("DocumentData"));
    ASSERT_TRUE(doc.AddChildElement("ProductType", "7"));
    EXPECT_EQ(GetDeclaredXMLEncoding(doc.GetDoc()), "iso-8859-1");
    ExpectConsistent(doc);
}

TEST(XMLEditing, InsertedNodes) {
    struct Row {
        uint32_t type;
        const char* text;
        bool ok;
        const char* result;
    };
    // Text is escaped on the way in. A CDATA text with "]]>" is refused here, whereas AddElement
    // splits it into two sections. A stray end tag cannot be inserted at all. Of the kinds tried,
    // the comment alone brings a line end along.
    const Row rows[] = {
        {CQNXMLDocument::MNT_TEXT, "a<b", true, "<r><a/>a&lt;b<z/></r>"},
        {CQNXMLDocument::MNT_CDATA_SECTION, "c", true, "<r><a/><![CDATA[c]]><z/></r>"},
        {CQNXMLDocument::MNT_CDATA_SECTION, "c]]>", false, "<r><a/><z/></r>"},
        {CQNXMLDocument::MNT_COMMENT, "c", true, "<r><a/><!--c-->\r\n<z/></r>"},
        {CQNXMLDocument::MNT_ELEMENT, "n", true, "<r><a/><n/><z/></r>"},
        {CQNXMLDocument::MNT_LONE_END_TAG, "x", false, "<r><a/><z/></r>"},
    };
    for (const Row& row : rows) {
        CQNXMLDocument doc("<r><a/><z/></r>");
        doc.FindElement("r");
        doc.EnterElement();
        // The element a is now the current node, and InsertNode puts the new node directly behind
        // it.
        doc.FindElement("a");
        EXPECT_EQ(doc.InsertNode(row.type, row.text), row.ok) << row.text;
        EXPECT_EQ(doc.GetDoc(), row.result);
        ExpectConsistent(doc);
        // Whether the node was inserted or refused, the cursor must still be in front of z, so
        // that a search onward reaches it.
        ASSERT_TRUE(doc.FindElement("z")) << row.text;
    }
}

TEST(XMLEditing, TextNodeIntoAnEmptyElement) {
    CQNXMLDocument doc("<r><e/><z/></r>");
    doc.FindElement("r");
    doc.EnterElement();
    doc.FindElement("e");
    doc.EnterElement();
    // The element e was entered and has no content, so "<e/>" must first be opened into a start
    // and an end tag. It grows from 4 to 8 bytes, which moves z from 7 to 11.
    ASSERT_TRUE(doc.InsertNode(CQNXMLDocument::MNT_TEXT, "t"));
    EXPECT_EQ(doc.GetDoc(), "<r><e>t</e><z/></r>");
    ExpectConsistent(doc);
}

TEST(XMLEditing, RefusedAdditionsChangeNothing) {
    CQNXMLDocument doc("<r/>");
    EXPECT_FALSE(doc.AddChildElement("a")); // no current element
    doc.FindElement("r");
    // Without an end tag nothing would mark where the text stops belonging to a, so the
    // combination is refused.
    EXPECT_FALSE(doc.AddChildElement("a", "text", CQNXMLDocument::MNF_WITHNOEND));
    // The end tag would take 1103 bytes with its brackets and slash, more than a record can hold,
    // so the element is refused before the text is touched.
    EXPECT_FALSE(doc.AddChildElement(std::string(1100, 'n').c_str(), "t"));
    EXPECT_EQ(doc.GetDoc(), "<r/>");
}

TEST(XMLEditing, RemovingElements) {
    CQNXMLDocument doc("<r>\r\n<a><x/></a>\r\n<b/>\r\n<c/>\r\n</r>");
    doc.FindChildElement("b");
    // The line end behind b goes away with it, so no empty line stays behind.
    ASSERT_TRUE(doc.RemoveChildElement());
    EXPECT_EQ(doc.GetDoc(), "<r>\r\n<a><x/></a>\r\n<c/>\r\n</r>");
    // After a removal the child position falls back to the previous sibling, so an element added
    // next would land where the removed one was.
    EXPECT_EQ(doc.GetChildElementName(), "a");
    ExpectConsistent(doc);
    // This also removes x, which lies inside a. There is no sibling before a, so the child
    // position becomes 0, meaning none.
    ASSERT_TRUE(doc.RemoveChildElement());
    EXPECT_EQ(doc.GetDoc(), "<r>\r\n<c/>\r\n</r>");
    EXPECT_EQ(doc.GetChildPosition(), 0u);
    ExpectConsistent(doc);
    // Freed records are handed out again.
    ASSERT_TRUE(doc.AddChildElement("d"));
    ASSERT_TRUE(doc.AddChildElement("e"));
    ExpectConsistent(doc);
    // With the child position at 0, d was added at the end of the level, behind c, and e behind d.
    EXPECT_EQ(doc.GetDoc(), "<r>\r\n<c/>\r\n<d/>\r\n<e/>\r\n</r>");
}

TEST(XMLNavigation, Paths) {
    const char* text = "<r><a id='1'><b>first</b></a><a id='2' k=\"x&amp;y\"><b>second</b><c/></a>"
                       "<d><e><b>deep</b></e></d></r>";
    struct Row {
        const char* path;
        const char* found; // text of the element found, or null when nothing matches
    };
    const Row rows[] = {
        {"a/b", "first"},           {"a[2]/b", "second"},       {"a[3]/b", nullptr},
        {"a[@id='2']/b", "second"}, {"a[@id=2]/b", "second"},   {"a[@k='x&amp;y']/b", "second"},
        {"a[@k]/b", "second"},      {"a[@missing]/b", nullptr}, {"a[c]/b", "second"},
        {"*/e/b", "deep"},          {"/r/d/e/b", "deep"},       {"//e", ""},
        {"//e/b", nullptr},         {"x/b", nullptr},
    };
    for (const Row& row : rows) {
        CQNXMLDocument doc(text);
        doc.FindElement("r");
        // Relative paths are looked up among the children of the entered element, so r itself is
        // not named in them.
        doc.EnterElement();
        const bool found = doc.FindElement(row.path);
        EXPECT_EQ(found, row.found != nullptr) << row.path;
        if (found && row.found) {
            EXPECT_EQ(doc.GetElementText(), row.found) << row.path;
        }
    }
    // A path as a child search sets the cursors around the element found.
    CQNXMLDocument doc(text);
    doc.FindElement("r");
    // A path that leads deeper moves both cursors: the parent of the element found becomes the
    // current element, here e, and r is no longer current.
    ASSERT_TRUE(doc.FindChildElement("d/e/b"));
    EXPECT_EQ(doc.GetChildElementText(), "deep");
    EXPECT_EQ(doc.GetTagName(), "e");
    EXPECT_EQ(doc.GetElementPath(doc.GetChildPosition()), "/r/d/e/b");
}

TEST(XMLEditing, ElementTextsAndAttributesReplaced) {
    struct Row {
        const char* before;
        const char* text;
        uint32_t flags;
        bool ok;
        const char* after;
    };
    // Replacing the text drops comments inside the element but refuses to drop child elements. An
    // empty text leaves "<e/>" as it is and does not shorten "<e></e>". Unlike AddElement, this
    // call refuses a CDATA text with "]]>" instead of splitting it.
    const Row rows[] = {
        {"<e>old</e>", "n<ew", 0, true, "<e>n&lt;ew</e>"},
        {"<e/>", "t", 0, true, "<e>t</e>"},
        {"<e a='1'/>", "t", 0, true, "<e a='1'>t</e>"},
        {"<e>a<!--c-->b</e>", "", 0, true, "<e></e>"},
        {"<e/>", "", 0, true, "<e/>"},
        {"<e>x</e>", "a]]>", CQNXMLDocument::MNF_WITHCDATA, false, "<e>x</e>"},
        {"<e>x</e>", "<c>", CQNXMLDocument::MNF_WITHCDATA, true, "<e><![CDATA[<c>]]></e>"},
        {"<e><f/></e>", "t", 0, false, "<e><f/></e>"},
    };
    for (const Row& row : rows) {
        CQNXMLDocument doc(std::string("<r><z/>") + row.before + "<z/></r>");
        ASSERT_TRUE(doc.FindChildElement("e"));
        EXPECT_EQ(doc.SetChildElementText(row.text, row.flags), row.ok) << row.before;
        EXPECT_EQ(doc.GetDoc(), std::string("<r><z/>") + row.after + "<z/></r>");
        // A refused call leaves the old text in place, so reading back is compared only in the
        // rows that succeed.
        if (row.ok) {
            EXPECT_EQ(doc.GetChildElementText(), row.text);
        }
        ExpectConsistent(doc);
    }

    CQNXMLDocument doc("<r><e a=\"1\"  b='2'c=3 d/><z/></r>");
    ASSERT_TRUE(doc.FindChildElement("e"));
    // The order takes attributes from the middle, the end and the front. The spacing is uneven,
    // with two spaces before b and none before c, and still no blank may be left over in "<e/>".
    for (const char* name : {"b", "c", "d", "a"})
        EXPECT_TRUE(doc.RemoveAttributeAt(doc.GetChildPosition(), name)) << name;
    EXPECT_FALSE(doc.RemoveAttributeAt(doc.GetChildPosition(), "a"));
    EXPECT_EQ(doc.GetDoc(), "<r><e/><z/></r>");
    ExpectConsistent(doc);
}

TEST(XMLEditing, RemovingAStrayEndTagMendsItsParent) {
    CQNXMLDocument doc("<r><a>x</q><b/></a></r>");
    EXPECT_FALSE(doc.IsWellFormed());
    doc.FindElement("r");
    doc.EnterElement();
    doc.FindElement("a");
    const uint32_t a = doc.GetPosition();
    // The fault is recorded at the element that directly holds the stray end tag, which lets a
    // later edit find out whether it is gone.
    EXPECT_TRUE(doc.ElementAt(a).HasFlag(XMLElementRecord::FLAG_ILL_FORMED_INSIDE));
    doc.EnterElement();
    ASSERT_EQ(doc.FindNextNode(CQNXMLDocument::MNT_LONE_END_TAG), CQNXMLDocument::MNT_LONE_END_TAG);
    // RemoveNode takes out the current node, which the search above has placed on "</q>".
    ASSERT_TRUE(doc.RemoveNode());
    EXPECT_EQ(doc.GetDoc(), "<r><a>x<b/></a></r>");
    // This needs its own check, because the dump used for the comparison below does not show
    // flags.
    EXPECT_FALSE(doc.ElementAt(a).HasFlag(XMLElementRecord::FLAG_ILL_FORMED_INSIDE));
    ExpectConsistent(doc);
}

// What a reader left unread: each element never visited whose parent was, in document order,
// its own descendants not listed again; nothing once every element was visited, and an element
// added after the tracking began counts as unvisited.
TEST(XMLReading, UnvisitedElementsAreThoseUnderAVisitedParent) {
    const char* text = "<r><a><x/><y/></a><b><z/></b><c/></r>";
    // This string supplies the number of elements and the letters to mark, not their order. In the
    // table the elements follow the text, as r, a, x, y, b, z, c.
    const std::string all = "rabxyzc";
    struct Row {
        std::string visited;
        std::string expected;
    };
    // In "rbzc" the elements a, x and y were all missed, but a alone is listed as it covers the
    // other two. In "raxyzc" b is listed although z inside it was visited. With nothing visited r
    // is listed, as the document above it counts as visited.
    const Row rows[] = {
        {all, ""}, {"rabxzc", "y"}, {"rabxyz", "c"}, {"rbzc", "a"}, {"raxyzc", "b"}, {"", "r"},
    };
    for (const Row& row : rows) {
        CQNXMLDocument doc(text);
        ASSERT_TRUE(doc.IsWellFormed());
        // Tracking is switched on before the first mark, and each row uses a fresh document so
        // that no marks carry over.
        doc.TrackVisits();
        for (uint32_t pos = 1; pos <= all.size(); ++pos)
            if (row.visited.find(doc.GetElementNameAt(pos)) != std::string::npos)
                doc.MarkVisited(pos);
        std::string listed;
        for (uint32_t pos : doc.UnvisitedElements())
            listed += doc.GetElementNameAt(pos);
        EXPECT_EQ(listed, row.expected) << row.visited;
    }
    CQNXMLDocument doc(text);
    doc.TrackVisits();
    for (uint32_t pos = 1; pos <= all.size(); ++pos)
        doc.MarkVisited(pos);
    ASSERT_TRUE(doc.FindElement("r"));
    ASSERT_TRUE(doc.AddChildElement("n"));
    ASSERT_EQ(doc.UnvisitedElements().size(), 1u);
    EXPECT_EQ(doc.GetElementNameAt(doc.UnvisitedElements()[0]), "n");
}

TEST(XMLNavigation, PreviousElementsAndSavedPositions) {
    CQNXMLDocument doc("<r><a/><b/><a/><c/></r>");
    doc.FindElement("r");
    doc.EnterElement();
    doc.FindElement("c");
    // The search runs backwards from c and meets the second a first, which the path confirms with
    // the number 2.
    ASSERT_TRUE(doc.FindPrevElement("a"));
    EXPECT_EQ(doc.GetElementPath(doc.GetPosition()), "/r/a[2]");
    doc.SavePosition("second a");
    ASSERT_TRUE(doc.FindPrevElement());
    EXPECT_EQ(doc.GetTagName(), "b");
    // The only c comes after b, and a backward search does not go round to the end of the level.
    EXPECT_FALSE(doc.FindPrevElement("c"));
    ASSERT_TRUE(doc.RestorePosition("second a"));
    EXPECT_EQ(doc.GetElementPath(doc.GetPosition()), "/r/a[2]");
    EXPECT_FALSE(doc.RestorePosition("unknown"));

    // Removing the element drops the saved position; a parse drops them all.
    ASSERT_TRUE(doc.RemoveElement());
    // A saved name must not lead to a record that was freed, since that record can be given to
    // another element later.
    EXPECT_FALSE(doc.RestorePosition("second a"));
    doc.SavePosition("b");
    doc.SetDocument("<x/>");
    // The new text has its own table, so a position saved in the old one would point at an
    // unrelated element or at none.
    EXPECT_FALSE(doc.RestorePosition("b"));
}

TEST(XMLEditing, MarkupIsParsedIntoTheTable) {
    struct Row {
        const char* markup;
        bool wellFormed;
        const char* text;
    };
    // The result says whether the markup was well formed with a single root, not whether it was
    // inserted: all four rows end up in the document, and its table must be right for each. The
    // markup gets a line of its own behind a.
    const Row rows[] = {
        {"<s a='1'><t>x</t></s>", true, "<r>\r\n<a/>\r\n<s a='1'><t>x</t></s>\r\n<z/>\r\n</r>"},
        {"<s/><u/>", false, "<r>\r\n<a/>\r\n<s/><u/>\r\n<z/>\r\n</r>"},
        {"<s><t></s>", false, "<r>\r\n<a/>\r\n<s><t></s>\r\n<z/>\r\n</r>"},
        {"text", false, "<r>\r\n<a/>\r\ntext\r\n<z/>\r\n</r>"},
    };
    for (const Row& row : rows) {
        CQNXMLDocument doc("<r>\r\n<a/>\r\n<z/>\r\n</r>");
        ASSERT_TRUE(doc.FindChildElement("a"));
        EXPECT_EQ(doc.AddSubDocument(row.markup, CQNXMLDocument::MNF_CHILD), row.wellFormed)
            << row.markup;
        EXPECT_EQ(doc.GetDoc(), row.text);
        ExpectConsistent(doc);
        // The search continues behind what was inserted, even when that was plain text and added
        // no element.
        ASSERT_TRUE(doc.FindChildElement("z")) << row.markup;
    }

    CQNXMLDocument doc("<r><a><old/></a><z/></r>");
    ASSERT_TRUE(doc.FindChildElement("a"));
    // Content may consist of several elements side by side, so two of them are fine here, while
    // AddSubDocument returns false for "<s/><u/>".
    EXPECT_TRUE(doc.SetElementContentAt(doc.GetChildPosition(), "<n>1</n><n>2</n>"));
    EXPECT_EQ(doc.GetDoc(), "<r><a><n>1</n><n>2</n></a><z/></r>");
    ExpectConsistent(doc);
    EXPECT_EQ(doc.GetChildElementName(), "a");
    EXPECT_TRUE(doc.SetElementContentAt(doc.GetChildPosition(), ""));
    // Empty content keeps the start and end tag apart and does not shorten them to "<a/>".
    EXPECT_EQ(doc.GetDoc(), "<r><a></a><z/></r>");
    ExpectConsistent(doc);
}

TEST(XMLParser, TagsTooLongForTheTableAreReportedNotTruncated) {
    // The tag-length word holds start tags below 1 MiB and end tags below 1024 bytes.
    const std::string longStart = "<r><e a='" + std::string(1 << 20, 'x') + "'/></r>";
    CQNXMLDocument doc(longStart);
    EXPECT_FALSE(doc.IsWellFormed());
    EXPECT_EQ(doc.GetError(), "Element tag at offset 3 too long");
    // An element whose start tag does not fit gets no record at all, so callers see it as missing
    // and not with a wrong length.
    EXPECT_FALSE(doc.FindChildElement("e"));

    // The end tag takes 3 + 1100 + 1 = 1104 bytes, which is over the limit, while the start tag
    // "<e>" is harmless.
    const std::string longEnd = "<r><e></e" + std::string(1100, ' ') + "></r>";
    doc.SetDocument(longEnd);
    EXPECT_FALSE(doc.IsWellFormed());
    EXPECT_EQ(doc.GetError(), "Element end tag at offset 6 too long");
    // Here the element stays in the table, because its start tag fits, and it is treated as one
    // that was never ended.
    ASSERT_TRUE(doc.FindChildElement("e"));
    EXPECT_TRUE(doc.ElementAt(doc.GetChildPosition()).HasFlag(XMLElementRecord::FLAG_NO_END_TAG));
}

// SwapDocument exchanges the caller's string with the text held by the document and then parses.
// The caller gets back a buffer to fill again, but loses the text that was passed in.
TEST(XMLParser, SwappingTextsParsesTheNewAndHandsBackTheOld) {
    CQNXMLDocument doc;
    std::string text = "<A><B>one</B></A>";
    ASSERT_TRUE(doc.SwapDocument(text));
    // The document was still empty, so an empty string comes back from the first exchange.
    EXPECT_TRUE(text.empty());
    text = "<C>two</C>";
    ASSERT_TRUE(doc.SwapDocument(text));
    EXPECT_EQ(text, "<A><B>one</B></A>") << "the buffer of the document before comes back for reuse";
    EXPECT_EQ(doc.GetDoc(), "<C>two</C>");
    ASSERT_TRUE(doc.FindElement("C"));
    EXPECT_EQ(doc.GetElementText(), "two");
}
