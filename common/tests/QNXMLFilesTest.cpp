// Loading and saving the XML document: byte-order marks, encodings, messages, Base64.
#include "common/QNXMLDocument.h"
#include "testsupport/FileContents.h"
#include "testsupport/FileFault.h"
#include "testsupport/TempFolder.h"
#include "testsupport/Utf16Text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <sys/stat.h>
#include <cerrno>

// A save gets the original bytes back from two things the load keeps: the flags that record a
// byte-order mark, and the encoding declaration, which stays in the text. Each row checks both on
// the way, then saves under another name and compares the whole file.
TEST(XMLFiles, EncodingsRoundTripByteIdentical) {
    struct Row {
        const char* name;
        // The file as written to disk, and also what the save has to produce.
        std::string bytes;
        uint32_t flags;
        std::string text; // the document text after loading
        std::string message;
    };
    // The declaration names a single-byte encoding, so the bytes load unchanged and E9 and FF stay
    // one byte each. Without it the file would be read as UTF-8, in which FF is refused.
    const std::string latin1 = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<r a=\"\xE9\">"
                               "caf\xE9 \xFF</r>\r\n";
    const std::string utf8Body = "<r>caf\xC3\xA9</r>\r\n";
    // The declaration says utf-8 while the file is written as UTF-16: the mark decides how the
    // bytes are read, and the declaration is carried along as text. The 47 characters are 38 of
    // declaration and 9 of element.
    const std::string utf16Text = "<?xml version=\"1.0\" encoding=\"utf-8\"?><r>\xE9\xFF</r>";
    // Sizes in the messages count the bytes of the file after the mark, not the characters of the
    // text. The marked UTF-8 file has 17 bytes and reports 14; "<r>é</r>" is 8 characters of text
    // and reports 9 bytes.
    const Row rows[] = {
        {"latin1", latin1, 0, latin1, std::to_string(latin1.size()) + " bytes"},
        {"utf8-bom", "\xEF\xBB\xBF" + utf8Body, CQNXMLDocument::MDF_UTF8PREAMBLE,
         "<r>caf\xE9</r>\r\n", "UTF-8 BOM + 14 bytes"},
        {"utf16-bom", Utf16WithMark(utf16Text), CQNXMLDocument::MDF_UTF16LEFILE, utf16Text,
         "UTF-16LE BOM + 47 wide chars to 47 bytes"},
        {"utf8-plain", "<r>\xC3\xA9</r>", 0, "<r>\xE9</r>", "9 bytes"},
        {"utf8-declared-lowercase", "<?xml version='1.0' encoding='utf-8'?><r>\xC3\xA9</r>", 0,
         "<?xml version='1.0' encoding='utf-8'?><r>\xE9</r>", "47 bytes"},
        // Every name the host's converter knows for UTF-8 is UTF-8.
        {"utf8-spelled-utf8", "<?xml version='1.0' encoding='utf8'?><r>\xC3\xA9</r>", 0,
         "<?xml version='1.0' encoding='utf8'?><r>\xE9</r>", "46 bytes"},
        {"utf8-spelled-UTF8", "<?xml version='1.0' encoding='UTF8'?><r>\xC3\xA9</r>", 0,
         "<?xml version='1.0' encoding='UTF8'?><r>\xE9</r>", "46 bytes"},
    };
    for (const Row& row : rows) {
        CTempFolder temp;
        const std::string path = temp.Write(std::string(row.name) + ".xml", row.bytes);
        CQNXMLDocument doc;
        EXPECT_TRUE(doc.LoadFile(path)) << row.name << ": " << doc.GetError();
        // GetError holds a message after a successful load too, so a non-empty string is no sign
        // of failure; the returned bool is.
        EXPECT_EQ(doc.GetError(), row.message) << row.name;
        EXPECT_EQ(doc.GetDoc(), row.text) << row.name;
        // The mask 5 covers both mark flags, so a row that expects 0 fails if either of them is
        // set.
        EXPECT_EQ(doc.GetDocFlags() & 5u, row.flags) << row.name;
        const std::string out = temp / "saved.xml";
        ASSERT_TRUE(doc.SaveFile(out)) << row.name << ": " << doc.GetError();
        EXPECT_EQ(ReadFileText(out), row.bytes) << row.name;
    }
}

// The format is chosen when the document is saved, from its flags and text: one document built in
// memory is written first as UTF-8, then as UTF-16.
TEST(XMLFiles, SaveMessagesAndEditedText) {
    CTempFolder temp;
    // There is no declaration and no mark flag here, so the save writes UTF-8. The 8 characters
    // become 9 bytes because E9 turns into C3 A9.
    CQNXMLDocument doc(std::string("<r>\xE9</r>"));
    ASSERT_TRUE(doc.SaveFile(temp / "plain.xml"));
    EXPECT_EQ(doc.GetError(), "9 bytes");
    EXPECT_EQ(ReadFileText(temp / "plain.xml"), "<r>\xC3\xA9</r>");

    // Setting the flag is enough to change the next save; the text is not touched. The file then
    // has 18 bytes, 2 of mark and 8 units of 2 bytes, while the message counts the units without
    // the mark.
    doc.SetDocFlags(CQNXMLDocument::MDF_UTF16LEFILE);
    ASSERT_TRUE(doc.SaveFile(temp / "wide.xml"));
    EXPECT_EQ(doc.GetError(), "8 bytes to UTF-16LE BOM + 8 wide chars");
    EXPECT_EQ(ReadFileText(temp / "wide.xml"), Utf16WithMark("<r>\xE9</r>"));
}

TEST(XMLFiles, Utf8BomMessageCountsTheTextOnly) {
    CTempFolder temp;
    // The tags take 3 and 4 characters, so 113 letters make a body of 120 bytes. The file has 123
    // with its mark, and the message must not count those 3.
    std::string body = "<r>" + std::string(113, 'x') + "</r>";
    ASSERT_EQ(body.size(), 120u);
    CQNXMLDocument doc;
    EXPECT_TRUE(doc.LoadFile(temp.Write("a.xml", "\xEF\xBB\xBF" + body)));
    EXPECT_EQ(doc.GetError(), "UTF-8 BOM + 120 bytes");
}

// Both files can be read but do not parse. The message then starts with the size, as after a good
// load, and the parser's reason follows a comma; a file that cannot be read has no size in its
// message.
TEST(XMLFiles, EmptyAndBrokenFiles) {
    CTempFolder temp;
    CQNXMLDocument doc;
    EXPECT_FALSE(doc.LoadFile(temp.Write("empty.xml")));
    EXPECT_EQ(doc.GetError(), "0 bytes, Empty document");

    EXPECT_FALSE(doc.LoadFile(temp.Write("sib.xml", "<a/><b/>")));
    EXPECT_EQ(doc.GetError(), "8 bytes, Root element has sibling");
}

// A load that fails before parsing must leave text, parsed elements and flags as they were, so
// that a caller can go on with the document it had. The test checks this for a missing file and
// for one that cannot be converted.
TEST(XMLFiles, UnreadableFileLeavesTheDocumentAlone) {
    CTempFolder temp;
    CQNXMLDocument doc("<keep/>");
    EXPECT_FALSE(doc.LoadFile(temp / "missing.xml"));
    EXPECT_EQ(doc.GetError(), "No such file or directory");
    EXPECT_EQ(doc.GetDoc(), "<keep/>");
    // The text alone would not show that the element tree survived, so an element is looked up as
    // well.
    EXPECT_TRUE(doc.FindElement("keep"));

    // A UTF-16 file with a character the 8-bit text cannot hold fails whole.
    std::string wide = Utf16WithMark("<r>x</r>");
    // The mark takes bytes 0 and 1, and "<r>" takes 2 to 7, so the unit of 'x' lies at 8 and 9
    // with its low byte first: 16 04 reads as 0x0416.
    wide[8] = '\x16';
    wide[9] = '\x04'; // U+0416 in place of 'x'
    EXPECT_FALSE(doc.LoadFile(temp.Write("zhe16.xml", wide)));
    EXPECT_EQ(doc.GetDoc(), "<keep/>");
    // The flag must not stay behind from the refused file, since it would make the next save of
    // the kept document write UTF-16.
    EXPECT_EQ(doc.GetDocFlags() & CQNXMLDocument::MDF_UTF16LEFILE, 0u);
}

TEST(XMLFiles, TextTheEightBitTextCannotHoldFailsTheLoad) {
    // Every character is kept or the load fails, naming where the character lies in the file.
    struct Row {
        const char* name;
        std::string bytes;
        std::string result; // the text loaded, or the error when it fails
        // Tells how to read the result field, and with it which branch of the loop checks the row.
        bool loads;
    };
    // The message names the character and the text it stands in, up to the nearest markup.
    const auto cannotHold = [](const char* form, const char* codePoint, int offset, const char* in) {
        // An empty excerpt drops the colon and the quotes too, so the message ends after "hold".
        // The UTF-16 row uses this form.
        return std::string(form) + " file holds character " + codePoint + " at byte offset " +
               std::to_string(offset) + ", which the 8-bit text cannot hold" +
               (*in ? std::string(": \"") + in + "\"" : std::string());
    };
    // A character written as a reference is reported with the reference as spelled in the file,
    // and the offset is that of its ampersand. These messages start with "XML file" whatever the
    // encoding.
    const auto referenceCannotHold = [](const char* codePoint, const char* reference, int offset, const char* in) {
        return std::string("XML file holds character ") + codePoint + " (as \"" + reference + "\") at byte offset " +
               std::to_string(offset) + ", which the 8-bit text cannot hold: \"" + in + "\"";
    };
    // This head is 44 bytes long with its line feed, which the reference offsets build on: in "<f
    // n=\"files/café&#1046;" the reference follows 16 more bytes, hence 60, and in "<r>a &#x4E2D;"
    // 5 more, hence 49.
    const std::string latin1Head = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n";
    std::string wideZhe = Utf16WithMark("<r>x</r>");
    // The unit after "<r>" starts at byte 8 of the file, 2 for the mark and 3 times 2 for the tag,
    // and the row expects that offset.
    wideZhe[8] = '\x16';
    wideZhe[9] = '\x04';
    // Offsets are bytes of the file, not characters of the text. In the Cyrillic name 12 bytes
    // come before the é and it takes 2, so the next character is at 14. The excerpt is already
    // converted text: held characters appear as their single byte, others as <U+...>.
    const Row rows[] = {
        // The text is code page 1252 (platform/HostText.h), so the euro sign and the other
        // characters it holds above U+00FF load as its bytes.
        {"characters of code page 1252", "<r>\xC2\x81\xC3\xA9\xC3\xBF\xE2\x82\xAC\xC5\x93</r>",
         "<r>\x81\xE9\xFF\x80\x9C</r>", true},
        {"declared single-byte encoding", "<?xml encoding='iso-8859-1'?><r>\xE2\x82\xAC</r>",
         "<?xml encoding='iso-8859-1'?><r>\xE2\x82\xAC</r>", true},
        {"U+0080, whose byte holds the euro sign", "<r>\xC2\x80</r>", cannotHold("UTF-8", "U+0080", 3, "<U+0080>"),
         false},
        {"U+0100", "<r>\xC4\x80</r>", cannotHold("UTF-8", "U+0100", 3, "<U+0100>"), false},
        {"Cyrillic in a name", "<f n=\"files/\xC3\xA9\xD0\x96\xD1\x83.txt\"/>",
         cannotHold("UTF-8", "U+0416", 14, "files/\xE9<U+0416><U+0443>.txt"), false},
        {"three-byte character", "<r>a\xE2\x80\xB0\xE2\x82\xBD</r>",
         cannotHold("UTF-8", "U+20BD", 7, "a\x89<U+20BD>"), false},
        {"four-byte character", "<r>\xF0\x9F\x98\x80</r>", cannotHold("UTF-8", "U+01F600", 3, "<U+01F600>"),
         false},
        {"offset counts the mark", "\xEF\xBB\xBF<r>\xD0\x96</r>",
         cannotHold("UTF-8", "U+0416", 6, "<U+0416>"), false},
        {"lone continuation byte", "<r>\xA9</r>",
         "UTF-8 continuation byte without a lead byte at byte offset 3", false},
        {"overlong C0 80", "<r>\xC0\x80</r>", "Overlong UTF-8 sequence at byte offset 3", false},
        {"overlong three-byte slash", "<r>\xE0\x80\xAF</r>",
         "Overlong UTF-8 sequence at byte offset 3", false},
        {"never a UTF-8 byte", "<r>\xFF</r>", "Byte that never occurs in UTF-8 at byte offset 3",
         false},
        {"surrogate", "<r>\xED\xA0\x80</r>", "UTF-8 sequence of no character at byte offset 3",
         false},
        {"sequence broken by a plain byte", "<r>\xC3z</r>",
         "UTF-8 sequence cut short at byte offset 3", false},
        {"sequence cut by the end of the file", "<r/>\xE2\x82",
         "UTF-8 sequence cut short by the end of the file at byte offset 4", false},
        {"UTF-16 unit outside code page 1252", wideZhe, cannotHold("UTF-16LE", "U+0416", 8, ""), false},
        // A character reference stands for its character: kept where code page 1252 holds it
        // (read as its byte), refused by name like the character itself where it does not.
        {"references of held characters", latin1Head + "<f n=\"caf&#233;&#8364;&#x20AC;.txt\"/>",
         latin1Head + "<f n=\"caf&#233;&#8364;&#x20AC;.txt\"/>", true},
        {"references in a comment and CDATA", latin1Head + "<r><!-- &#1046; --><![CDATA[&#20013;]]></r>",
         latin1Head + "<r><!-- &#1046; --><![CDATA[&#20013;]]></r>", true},
        {"Cyrillic reference", latin1Head + "<f n=\"files/caf\xE9&#1046;.txt\"/>",
         referenceCannotHold("U+0416", "&#1046;", 60, "files/caf\xE9<U+0416>.txt"), false},
        {"CJK reference in hexadecimal", latin1Head + "<r>a &#x4E2D; b</r>",
         referenceCannotHold("U+4E2D", "&#x4E2D;", 49, "a <U+4E2D> b"), false},
        {"reference in a UTF-8 file", "<r>\xC3\xA9&#20013;</r>", referenceCannotHold("U+4E2D", "&#20013;", 5, "\xE9<U+4E2D>"),
         false},
        {"codes up to 255 by reference", latin1Head + "<r>&#128;&#150;</r>", latin1Head + "<r>&#128;&#150;</r>", true},
    };
    for (const Row& row : rows) {
        CTempFolder temp;
        // Starting from a known document shows whether a refused file left anything behind.
        CQNXMLDocument doc("<keep/>");
        const bool loaded = doc.LoadFile(temp.Write("f.xml", row.bytes));
        EXPECT_EQ(loaded, row.loads) << row.name << ": " << doc.GetError();
        if (row.loads) {
            EXPECT_EQ(doc.GetDoc(), row.result) << row.name;
        } else {
            EXPECT_EQ(doc.GetError(), row.result) << row.name;
            EXPECT_EQ(doc.GetDoc(), "<keep/>") << row.name;
            // This matters most for the row with a UTF-8 mark: the mark has been recognised by the
            // time the character is refused, yet its flag must not be set.
            EXPECT_EQ(doc.GetDocFlags(), 0u) << row.name;
        }
    }
}

TEST(XMLFiles, LoadErrorsCarryTheirCause) {
    CTempFolder temp;
    const std::string fifo = temp / "pipe.xml";
    // Without the FIFO its row would report a missing file instead, so the test stops here if it
    // cannot be made.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string unreadable = temp.Write("unreadable.xml", "<r/>");
    // The open itself is made to fail with EACCES. Permission bits would not do, since root can
    // read the file in spite of them. The object has to outlive the loop below.
    const ScopedFileFault denied(vrk::EFileStep::Open, unreadable, EACCES);
    struct Row {
        std::string path;
        const char* error;
    };
    // Errors from the file system stand alone, while parser errors follow the size. Parser offsets
    // are counted in the text, so 'a' is at 0 although a 3-byte mark precedes it. The UTF-32
    // literals contain NUL bytes and need their explicit lengths. The UTF-32 mark FF FE 00 00
    // begins with the UTF-16 mark FF FE, so the longer one has to be tested first.
    const Row rows[] = {
        {temp / "missing.xml", "No such file or directory"},
        {temp / "missing/x.xml", "No such file or directory"},
        {temp / std::string(300, 'n'), "File name too long"},
        {temp.MakeFolder("folder.xml"), "Is a directory"},
        // Refused before it is opened: opening a FIFO for reading would wait for a writer.
        {fifo, "Not a regular file (a FIFO)"},
        {"/dev/null", "Not a regular file (a device)"},
        {unreadable, "Permission denied"},
        {temp.Write("mismatch.xml", "<a><b></a>"),
         "10 bytes, End tag 'a' at offset 7 does not match start tag 'b' at offset 3"},
        {temp.Write("unended.xml", "\xEF\xBB\xBF<a><b/>"),
         "UTF-8 BOM + 7 bytes, Element 'a' at offset 0 not ended"},
        // UTF-16 in a form the reader does not take says so, not what the parser would make of it.
        {temp.Write("big-endian.xml", Utf16WithMark("<r/>", false)),
         "The file is UTF-16 text, big-endian, with its byte-order mark FE FF, which is not read: save it as UTF-8, "
         "or as UTF-16 little-endian with its byte-order mark FF FE"},
        {temp.Write("big-endian-unmarked.xml", Utf16WithMark("<r/>", false).substr(2)),
         "The file is UTF-16 text, big-endian, without a byte-order mark, which is not read: save it as UTF-8, or as "
         "UTF-16 little-endian with its byte-order mark FF FE"},
        {temp.Write("little-endian-unmarked.xml", Utf16WithMark("<r/>").substr(2)),
         "The file is UTF-16 text, little-endian, without a byte-order mark, which is not read: save it as UTF-8, or "
         "as UTF-16 little-endian with its byte-order mark FF FE"},
        // Nor is UTF-32 taken for UTF-16, nor UTF-7 for markup that is not there.
        {temp.Write("utf32-marked.xml", std::string("\xFF\xFE\0\0<\0\0\0r\0\0\0/\0\0\0>\0\0\0", 20)),
         "The file is UTF-32 text, little-endian, with its byte-order mark FF FE 00 00, which is not read: save it as "
         "UTF-8, or as UTF-16 little-endian with its byte-order mark FF FE"},
        {temp.Write("utf32-unmarked.xml", std::string("<\0\0\0r\0\0\0/\0\0\0>\0\0\0", 16)),
         "The file is UTF-32 text, little-endian, without a byte-order mark, which is not read: save it as UTF-8, or "
         "as UTF-16 little-endian with its byte-order mark FF FE"},
        {temp.Write("utf32-big-endian.xml", std::string("\0\0\xFE\xFF\0\0\0<\0\0\0r", 12)),
         "The file is UTF-32 text, big-endian, with its byte-order mark 00 00 FE FF, which is not read: save it as "
         "UTF-8, or as UTF-16 little-endian with its byte-order mark FF FE"},
        {temp.Write("utf7.xml", "+ADw-r/+AD4-"),
         "The file is UTF-7 text, which is not read: save it as UTF-8, or as UTF-16 little-endian with its "
         "byte-order mark FF FE"},
    };
    for (const Row& row : rows) {
        CQNXMLDocument doc("<keep/>");
        EXPECT_FALSE(doc.LoadFile(row.path)) << row.path;
        EXPECT_EQ(doc.GetError(), row.error) << row.path;
    }
}

TEST(XMLFiles, FailedSaveKeepsTheOldFile) {
    CTempFolder temp;
    CQNXMLDocument doc("<new/>");
    // The folder in the path does not exist, and the save reports that instead of creating it. The
    // same document is then saved over an existing file.
    EXPECT_FALSE(doc.SaveFile(temp / "no-such-folder/x.xml"));
    EXPECT_EQ(doc.GetError(), "No such file or directory");
    const std::string path = temp.Write("old.xml", "<old/>");
    ASSERT_TRUE(doc.SaveFile(path));
    EXPECT_EQ(ReadFileText(path), "<new/>");
    // Counts the entries from the first to the end iterator. One entry means old.xml alone, so the
    // failed save above has not created its folder either.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.Path()),
                            std::filesystem::directory_iterator()),
              1); // no temporary file left beside it
}

// Unlike LoadFile, which refuses such input, UTF8ToANSI converts everything it is given: what it
// cannot represent or decode becomes a "?" and adds one to the count.
TEST(XMLFiles, Utf8Decoding) {
    struct Row {
        std::string in;
        std::string out;
        int bad;
    };
    // One "?" stands for a whole sequence, not for each byte: D0 96 gives a single "?" and a count
    // of 1.
    const Row rows[] = {
        {"a\xC3\xA9z", "a\xE9z", 0},
        // The text is code page 1252: the euro sign is its byte 80; a character outside it
        // (Cyrillic here) is a "?" counted.
        {"\xE2\x82\xAC", "\x80", 0},
        {"\xD0\x96", "?", 1},
        {"\xC3", "?", 1},         // cut short
        {"\xC3z", "?z", 1},       // the ending byte is not consumed
        {"\xF8x", "?x", 1},       // never a lead byte
        {"\xA9\x80", "?", 1},     // a stray continuation acts as a lead (value 0xA40)
        {"\xC2\x81\xC3\xBF", "\x81\xFF", 0}, // 81 is one of the five bytes that keep their number
        {"\xC2\x80", "?", 1},                  // U+0080 has no byte: 80 is the euro sign
    };
    for (const Row& row : rows) {
        // Starts at -1 so that a row expecting 0 also shows that the count was written.
        int bad = -1;
        EXPECT_EQ(UTF8ToANSI(row.in, &bad), row.out) << row.in;
        EXPECT_EQ(bad, row.bad) << row.in;
    }
    // The way back covers one, three and two byte forms: 80 is the euro sign and becomes E2 82 AC,
    // while 81 and FF become C2 81 and C3 BF.
    EXPECT_EQ(ANSIToUTF8("a\x80\x81\xFF"), "a\xE2\x82\xAC\xC2\x81\xC3\xBF");
}

TEST(XMLFiles, DeclaredEncoding) {
    struct Row {
        const char* text;
        const char* encoding;
    };
    // The name is returned as spelled, from either kind of quotes, and blanks before the
    // declaration are skipped. A declaration after other markup does not count, and a missing one
    // gives an empty string.
    const Row rows[] = {
        {"<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><r/>", "iso-8859-1"},
        {"  <?xml encoding='UTF-8' ?>", "UTF-8"},
        {"<?xml version=\"1.0\"?><r/>", ""},
        {"<r/><?xml encoding='x'?>", ""},
        {"", ""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(GetDeclaredXMLEncoding(row.text), row.encoding) << row.text;
}

TEST(XMLFiles, Base64Layout) {
    struct Row {
        size_t length;
        std::string expected;
    };
    // The factor 37 is odd, so the 49 values are all different even after wrapping to a byte (i =
    // 7 gives 260, stored as 4), and a byte lost or moved would show.
    std::string bytes(49, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 37 + 1);
    const std::string line48 =
        XMLBase64Encode(reinterpret_cast<const unsigned char*>(bytes.data()), 48);
    // Fixes the shape of a full line: 48 bytes make 16 groups of 4 characters, with a line break
    // of 2 on each side. The substr below relies on it.
    ASSERT_EQ(line48.size(), 2u + 64u + 2u);
    const std::string first64 = line48.substr(2, 64);
    // A line break opens the output even for no bytes. Another follows a padded group or a full
    // line of 64 characters; 3 bytes end in neither, so "ASZL" has none after it. The 48-byte row
    // takes its letters from the encoder itself and so checks the layout; the letters are checked
    // by decoding below.
    const Row rows[] = {
        {0, "\r\n"},
        {1, "\r\nAQ==\r\n"},
        {2, "\r\nASY=\r\n"},
        {3, "\r\nASZL"},
        {48, "\r\n" + first64 + "\r\n"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(XMLBase64Encode(reinterpret_cast<const unsigned char*>(bytes.data()), row.length),
                  row.expected)
            << row.length;

    // The lengths lie on both sides of a group of 3 bytes and of a full line of 48.
    for (size_t length : {0u, 1u, 2u, 3u, 47u, 48u, 49u}) {
        std::string text =
            XMLBase64Encode(reinterpret_cast<const unsigned char*>(bytes.data()), length);
        // With no buffer the decoder returns the room needed, so callers ask first and decode
        // second. The extra byte keeps the buffer from being empty at length 0.
        int need = XMLBase64Decode(text, nullptr, 0);
        std::vector<unsigned char> buffer(size_t(need) + 1);
        int got = XMLBase64Decode(text, buffer.data(), int(buffer.size()));
        // Stops the test on a mismatch, because got sets the end of the range copied on the next
        // line.
        ASSERT_EQ(size_t(got), length) << length;
        EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + got), bytes.substr(0, length));
    }
    unsigned char small[2];
    // A buffer that is too small gives 0 and not a partial count, the same result as for empty
    // text, so the return value alone does not tell the two apart.
    EXPECT_EQ(XMLBase64Decode("AQID", small, 2), 0); // three bytes do not fit
    EXPECT_EQ(XMLBase64Decode("", small, 2), 0);
}
