// The text writer against the document's editing calls: each sequence of calls, run through
// both, must give the same bytes and the same results call by call.
#include "common/XMLTextWriter.h"

#include "common/QNXMLDocument.h"

#include <gtest/gtest.h>

#include <bitset>
#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The content of the instruction without the "<?" and "?>" around it. The document and the writer
// get this same string, so the delimiters have to come from them.
constexpr const char* kDeclaration = "xml version=\"1.0\" encoding=\"iso-8859-1\"";

// How a sequence starts: from nothing, or as the project file starts, with the declaration
// and a root element whose end tag closes the text.
enum class Start { Empty, ProjectFile };

// One editing call kept as data, so that the same sequence can be replayed on the document and on
// the writer. Enter and Leave use no other field, the text kinds use name and text, and the rest
// use name and number.
struct Step {
    enum Kind {
        Child,
        ChildInt,    // the document's int form
        ChildUInt64, // the document gets "%" PRIu64 text, as the typed values write it
        ChildBool,   // the document gets "1" or "0"
        Attribute,
        AttributeInt,
        Enter,
        Leave,
    };
    Kind kind;
    std::string name;
    std::string text;
    // Carries integers and flags alike. A double holds whole numbers exactly up to 2^53; above
    // that a row needs a value that is exact anyway, such as 1e19, which is 5^19 times 2^19.
    double number = 0;
};

Step Child(std::string name, std::string text = {}) {
    return {Step::Child, std::move(name), std::move(text)};
}
Step Number(Step::Kind kind, std::string name, double value) {
    return {kind, std::move(name), {}, value};
}
Step Attribute(std::string name, std::string value) {
    return {Step::Attribute, std::move(name), std::move(value)};
}
Step Enter() {
    return {Step::Enter, {}, {}};
}
Step Leave() {
    return {Step::Leave, {}, {}};
}

bool Apply(CQNXMLDocument& doc, const Step& step) {
    char buf[64];
    switch (step.kind) {
    case Step::Child:
        return doc.AddChildElement(step.name.c_str(), step.text.c_str());
    case Step::ChildInt:
        return doc.AddChildElement(step.name.c_str(), int(step.number));
    case Step::ChildUInt64:
        std::snprintf(buf, sizeof buf, "%" PRIu64, uint64_t(step.number));
        return doc.AddChildElement(step.name.c_str(), buf);
    case Step::ChildBool:
        return doc.AddChildElement(step.name.c_str(), step.number != 0 ? "1" : "0");
    case Step::Attribute:
        return doc.SetChildAttribute(step.name.c_str(), step.text.c_str());
    case Step::AttributeInt:
        return doc.SetChildAttribute(step.name.c_str(), int(step.number));
    case Step::Enter:
        return doc.EnterElement();
    case Step::Leave:
        return doc.LeaveElement();
    }
    return false;
}

// The type of the second argument selects the writer's overload, so the casts to int and uint64_t
// and the comparison that yields a bool decide which form is tested. Each case has to mirror its
// counterpart for the document, or the two sides would be given different calls.
bool Apply(CXMLTextWriter& writer, const Step& step) {
    switch (step.kind) {
    case Step::Child:
        return writer.AddChildElement(step.name, step.text);
    case Step::ChildInt:
        return writer.AddChildElement(step.name, int(step.number));
    case Step::ChildUInt64:
        return writer.AddChildElement(step.name, uint64_t(step.number));
    case Step::ChildBool:
        return writer.AddChildElement(step.name, step.number != 0);
    case Step::Attribute:
        return writer.SetChildAttribute(step.name, step.text);
    case Step::AttributeInt:
        return writer.SetChildAttribute(step.name, int(step.number));
    case Step::Enter:
        return writer.EnterElement();
    case Step::Leave:
        return writer.LeaveElement();
    }
    return false;
}

struct Row {
    const char* what;
    Start start;
    std::vector<Step> steps;
};

void ExpectSameBytes(const Row& row) {
    CQNXMLDocument doc;
    CXMLTextWriter writer;
    if (row.start == Start::ProjectFile) {
        // As the project file writer begins a document.
        doc.SetDocument("<DocumentData>\r\n</DocumentData>");
        // The document starts as a whole root element and gets the declaration put in front of it
        // afterwards. The writer is given the two in the order of the text, instruction first and
        // then the root.
        doc.ResetToTop();
        doc.InsertNodeBefore(CQNXMLDocument::MNT_PROCESSING_INSTRUCTION, kDeclaration);
        doc.ResetToTop();
        ASSERT_TRUE(doc.FindElement("DocumentData"));
        ASSERT_TRUE(writer.AddProcessingInstruction(kDeclaration));
        ASSERT_TRUE(writer.AddRootElement("DocumentData"));
    }
    for (size_t i = 0; i < row.steps.size(); ++i)
        EXPECT_EQ(Apply(doc, row.steps[i]), Apply(writer, row.steps[i]))
            << row.what << ", step " << i;
    // The document's text has end tags even for elements that were never left, so TakeText has to
    // supply them; the row with elements still open at the end checks this.
    EXPECT_EQ(writer.TakeText(), doc.GetDoc()) << row.what;
}

std::vector<Row> Rows() {
    const std::string longName(1100, 'n');
    // sizeof counts the terminating zero too: 63 characters and that zero make 64 bytes, which
    // Base64 turns into 88 characters before any line breaks.
    const unsigned char bytes[] = "any bytes at all, more than one line of Base64 text, kept whole";
    // No row states an expected text or result: what the document answers is the expectation, for
    // refused calls as well. Among the cases are an attribute set twice, an attribute set right
    // after Enter with no child added yet, and the value "x b=", where a plain search of the start
    // tag for "b=" would stop inside the value of a.
    std::vector<Row> rows = {
        {"project header",
         Start::ProjectFile,
         {Child("ProductID", "{C81040FA-F9D0-4DDB-AB0B-F2696E33974F}"),
          Child("ProductVersion", "9.0.0.0"), Child("ProductType", "")}},
        {"lists inside lists",
         Start::ProjectFile,
         {Child("ArchiveFiles"),
          Enter(),
          Child("FileData"),
          Enter(),
          Child("Source", "C:\\a<b>&c 'q' \"d\" %AppFolder%"),
          Number(Step::ChildInt, "Size", 12345),
          Number(Step::ChildInt, "Offset", -7),
          Number(Step::ChildUInt64, "Big", 1e19),
          Number(Step::ChildBool, "On", 1),
          Number(Step::ChildBool, "Off", 0),
          Leave(),
          Child("FileData"),
          Enter(),
          Child("Source", "x"),
          Leave(),
          Leave(),
          Child("ExternalFiles"),
          Enter(),
          Leave(),
          Child("After", "y")}},
        {"attributes of the child just added",
         Start::ProjectFile,
         {Child("Color", "00ff00"), Attribute("format", "hex"), Child("Rect"),
          Number(Step::AttributeInt, "Left", 10), Number(Step::AttributeInt, "Top", -5),
          Number(Step::AttributeInt, "Width", 100), Child("Q", "t"), Attribute("v", "a\"b<&'>"),
          Attribute("v", "second"), Attribute("w", ""), Child("R"), Enter(), Attribute("x", "1"),
          Leave()}},
        {"a value that ends in another attribute's name and an equals sign",
         Start::ProjectFile,
         {Child("S"), Attribute("a", "x b="), Attribute("b", "2"), Attribute("a", "y"),
          Attribute("b", "3 a=\"")}},
        {"children after a text",
         Start::ProjectFile,
         {Child("E", "t"), Enter(), Child("c"), Child("d", "1"), Leave(), Child("F", "\r\n"),
          Enter(), Child("g"), Leave()}},
        {"elements still open at the end",
         Start::ProjectFile,
         {Child("a"), Enter(), Child("b"), Enter(), Child("c", "x"), Enter(), Child("d")}},
        {"root without children", Start::ProjectFile, {}},
        {"Base64 text",
         Start::ProjectFile,
         {Child("Password", XMLBase64Encode(bytes, sizeof bytes))}},
        {"refused without an element", Start::Empty, {Child("a"), Leave(), Attribute("x", "1")}},
        {"refused names",
         Start::ProjectFile,
         {Child(longName, "t"), Child(longName), Enter(), Child("x"), Leave()}},
    };
    return rows;
}

} // namespace

TEST(XMLTextWriter, WritesTheBytesOfTheDocumentsEditingCalls) {
    for (const Row& row : Rows())
        ExpectSameBytes(row);
}

// A writer with a sink hands its text on in pieces once it has gathered a megabyte: behind a
// long run of elements, every sequence must still come out byte for byte as the writer that
// keeps its text whole gives it, and an element that straddles a hand-on still changes.
TEST(XMLTextWriter, ASinkGetsTheSameTextInPieces) {
    for (const Row& row : Rows()) {
        std::vector<Step> steps;
        if (row.start == Start::ProjectFile) {
            steps.push_back(Child("Files"));
            steps.push_back(Enter());
            // A round gives about 77 bytes once the index has five digits, so 40000 of them come
            // to roughly 3 MB. The attribute is set after its element was added, so the start tag
            // has to stay changeable until then.
            for (int i = 0; i < 40000; ++i) {
                steps.push_back(Child("FileData"));
                steps.push_back(Attribute("n", std::to_string(i)));
                steps.push_back(Enter());
                steps.push_back(Child("Source", "C:\\some\\folder\\file.txt"));
                steps.push_back(Leave());
            }
            steps.push_back(Child("Last"));
        }
        // Files was entered and not left, so the row's own steps run inside it rather than
        // directly under the root.
        steps.insert(steps.end(), row.steps.begin(), row.steps.end());
        CXMLTextWriter whole;
        std::string pieces;
        int handedOn = 0;
        // The sink refers to pieces and handedOn, which are declared before the writer and so
        // outlive it.
        CXMLTextWriter streamed([&](std::string_view piece) {
            pieces += piece;
            ++handedOn;
            return true;
        });
        for (CXMLTextWriter* writer : {&whole, &streamed}) {
            if (row.start == Start::ProjectFile) {
                writer->AddProcessingInstruction(kDeclaration);
                writer->AddRootElement("DocumentData");
            }
        }
        for (size_t i = 0; i < steps.size(); ++i)
            ASSERT_EQ(Apply(whole, steps[i]), Apply(streamed, steps[i])) << row.what << ", step " << i;
        // Finish comes before the comparison, because text still held back reaches the sink only
        // then. Comparing inside EXPECT_TRUE keeps megabytes of text out of a failure message.
        EXPECT_TRUE(streamed.Finish());
        EXPECT_TRUE(pieces == whole.TakeText()) << row.what;
        if (row.start == Start::ProjectFile) {
            // The comparison alone would also pass for a writer that saved everything for one
            // piece at the end; the count shows that text was handed on along the way.
            EXPECT_GT(handedOn, 2) << row.what;
        }
    }
}

TEST(XMLTextWriter, ASinkThatRefusesAPieceFailsTheWholeText) {
    int calls = 0;
    // The first call compares 1 < 2 and accepts its piece, the second compares 2 < 2 and refuses.
    CXMLTextWriter writer([&](std::string_view) { return ++calls < 2; });
    writer.AddRootElement("R");
    // An item takes 43 bytes with its line break, 4.3 MB in all, so more pieces would be due after
    // the refused one. The results of the calls are not looked at; the failure has to show in
    // Finish.
    for (int i = 0; i < 100000; ++i)
        writer.AddChildElement("Item", "some text to fill the buffer");
    EXPECT_FALSE(writer.Finish());
    EXPECT_EQ(calls, 2) << "nothing is handed on after the refusal";
}

// An encoding that cannot hold some bytes as they are gets them as references to their
// characters in texts and attribute values, escaping included; a name cannot be a reference, so
// an element or attribute named with such a byte is not written and is named.
TEST(XMLTextWriter, ReferencedBytesBecomeReferencesInTextsAndRefuseNames) {
    std::bitset<256> high;
    for (unsigned b = 0x80; b < 0x100; ++b)
        high.set(b);
    CXMLTextWriter writer;
    writer.SetReferencedBytes(high);
    ASSERT_TRUE(writer.AddRootElement("R"));
    // The bytes are read as Windows-1252: 0x80 is the euro sign, U+20AC or 8364, and 0x93 and 0x94
    // are the curly quotes 8220 and 8221. 0x81 has no character there and becomes a reference to
    // its own number, 129.
    ASSERT_TRUE(writer.AddChildElement("T", "\x80 \x93<x>\x94 & \xE9\x81"));
    ASSERT_TRUE(writer.SetChildAttribute("a", "\"\x99\""));
    EXPECT_TRUE(writer.GetUnwritableName().empty());
    // A refused element leaves no trace: the text goes on from T to U, and U stays "<U/>" after
    // its refused attribute.
    EXPECT_FALSE(writer.AddChildElement("caf\xE9", "text"));
    EXPECT_FALSE(writer.AddChildElement("n\x80", "text")) << "the first name stays the one named";
    ASSERT_TRUE(writer.AddChildElement("U"));
    EXPECT_FALSE(writer.SetChildAttribute("\xE9", "v"));
    EXPECT_EQ(writer.GetUnwritableName(), "the element name \"caf\xE9\" holds U+00E9");
    EXPECT_EQ(writer.TakeText(), "<R>\r\n"
                                 "<T a=\"&quot;&#8482;&quot;\">&#8364; &#8220;&lt;x&gt;&#8221; &amp; &#233;&#129;</T>\r\n"
                                 "<U/>\r\n"
                                 "</R>");
}
