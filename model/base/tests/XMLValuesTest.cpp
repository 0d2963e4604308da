// Typed values as child elements.
#include "model/base/XMLValues.h"
#include "model/base/XMLReadNotes.h"
#include "platform/NumberText.h"
#include "testsupport/CommaDecimalLocale.h"
#include "testsupport/RecordDocument.h"

#include <gtest/gtest.h>

#include <functional>

TEST(XMLValues, WrittenForms) {
    struct Row {
        std::function<bool(CQNXMLDocument&)> write;
        const char* markup;
    };
    // The hex form of a colour is written red first, while the number holds red in its lowest
    // byte: 0x0000FF becomes "ff0000" in hex but plain 255 in decimal. Byte and short are written
    // unsigned, reals with six decimals, and an empty string as an empty element.
    const Row rows[] = {
        {[](CQNXMLDocument& d) { return WriteXMLBool(d, "Name", true); }, "<Name>1</Name>"},
        {[](CQNXMLDocument& d) { return WriteXMLInt(d, "N", -5); }, "<N>-5</N>"},
        {[](CQNXMLDocument& d) { return WriteXMLUInt(d, "N", 4000000000u); }, "<N>4000000000</N>"},
        {[](CQNXMLDocument& d) { return WriteXMLUInt64(d, "N", 1ull << 40); },
         "<N>1099511627776</N>"},
        {[](CQNXMLDocument& d) { return WriteXMLByte(d, "N", 200); }, "<N>200</N>"},
        {[](CQNXMLDocument& d) { return WriteXMLShort(d, "N", 65535); }, "<N>65535</N>"},
        {[](CQNXMLDocument& d) { return WriteXMLFloat(d, "N", 1.5f); }, "<N>1.500000</N>"},
        {[](CQNXMLDocument& d) { return WriteXMLColor(d, "C", 0x0000FF, 'h'); },
         "<C format=\"hex\">ff0000</C>"},
        {[](CQNXMLDocument& d) { return WriteXMLColor(d, "C", 0x0000FF, 'd'); },
         "<C format=\"dec\">255</C>"},
        {[](CQNXMLDocument& d) { return WriteXMLString(d, "S", "a<b&c"); }, "<S>a&lt;b&amp;c</S>"},
        {[](CQNXMLDocument& d) { return WriteXMLString(d, "S", ""); }, "<S/>"},
        {[](CQNXMLDocument& d) { return WriteXMLBase64String(d, "B", "abc"); }, "<B>\r\nYWJj</B>"},
    };
    for (const Row& row : rows) {
        // A new document for each row, so the whole text can be compared with a single element
        // inside Rec.
        CQNXMLDocument doc = RecordDoc();
        ASSERT_TRUE(row.write(doc)) << row.markup;
        EXPECT_EQ(doc.GetDoc(), std::string("<Rec>\r\n") + row.markup + "\r\n</Rec>");
    }
}

// A German desktop makes the C library write "1,500000" and read "2.5" as 2.
TEST(XMLValues, RealNumbersKeepTheirDecimalPointUnderACommaDecimalLocale) {
    // Must be in place before the first write, and stays in force for the reads as well. A machine
    // that cannot provide such a locale skips the test.
    CCommaDecimalLocale locale;
    if (!locale.SkipReason().empty())
        GTEST_SKIP() << locale.SkipReason();
    const std::pair<const char*, float> fields[] = {{"A", 1.5f}, {"B", -2.25f}, {"C", 0.1f}, {"D", 1234.5f}, {"E", 2.9f}};
    CQNXMLDocument doc = RecordDoc();
    for (const auto& [name, value] : fields)
        ASSERT_TRUE(WriteXMLFloat(doc, name, value));
    EXPECT_EQ(doc.GetDoc(), "<Rec>\r\n<A>1.500000</A>\r\n<B>-2.250000</B>\r\n<C>0.100000</C>\r\n"
                            "<D>1234.500000</D>\r\n<E>2.900000</E>\r\n</Rec>");
    for (const auto& [name, value] : fields) {
        float read = 0;
        ASSERT_TRUE(ReadXMLFloat(doc, name, read));
        EXPECT_EQ(read, value) << name;
    }
    // A shorter form than the writer produces. Stopping at the point would give 2, so the fraction
    // is what this checks.
    CQNXMLDocument typed = RecordDoc("<F>2.5</F>");
    float f = 0;
    ASSERT_TRUE(ReadXMLFloat(typed, "F", f));
    EXPECT_EQ(f, 2.5f);
}

TEST(XMLValues, WritersFollowCallOrderAndNeedACurrentElement) {
    CQNXMLDocument doc = RecordDoc();
    ASSERT_TRUE(WriteXMLInt(doc, "A", 1));
    // Writing a list goes down into its element and has to come back up, or B would land inside
    // List instead of after it.
    ASSERT_TRUE(WriteXMLStringList(doc, {"x", "y"}, "List", "Item"));
    ASSERT_TRUE(WriteXMLInt(doc, "B", 2));
    EXPECT_EQ(doc.GetDoc(), "<Rec>\r\n<A>1</A>\r\n<List>\r\n<Item>x</Item>\r\n<Item>y</Item>\r\n"
                            "</List>\r\n<B>2</B>\r\n</Rec>");
    // Without a current element there is nowhere to add a child: the writer returns false and
    // leaves the document empty.
    CQNXMLDocument empty;
    EXPECT_FALSE(WriteXMLInt(empty, "A", 1));
    EXPECT_EQ(empty.GetDoc(), "");
}

TEST(XMLValues, NumbersReadLikeTheCLibrary) {
    struct Row {
        const char* text;
        int32_t asInt;
        uint32_t asULong;
        bool asBool;
        uint8_t asByte;
        uint16_t asShort;
    };
    // Text too large for 32 bits is held at the limit first and narrowed afterwards: 99999999999
    // becomes 0x7FFFFFFF, whose low byte is 0xFF and low word 0xFFFF, and the negative one becomes
    // 0x80000000, which leaves 0 in both. In range, narrowing just drops the high bits: 300 is
    // 0x12C, so the byte is 0x2C, or 44, and 70000 is 0x11170, so the byte is 0x70.
    const Row rows[] = {
        {"12", 12, 12, true, 12, 12},
        {"  -1", -1, 0xFFFFFFFFu, true, 0xFF, 0xFFFF},
        {"yes", 0, 0, false, 0, 0},
        {"42abc", 42, 42, true, 42, 42},
        {"+7", 7, 7, true, 7, 7},
        {"99999999999", INT32_MAX, UINT32_MAX, true, 0xFF, 0xFFFF},
        {"-99999999999", INT32_MIN, UINT32_MAX, true, 0, 0},
        {"300", 300, 300, true, 44, 300},
        {"70000", 70000, 70000, true, 0x70, 70000 - 65536},
        {"", 0, 0, false, 0, 0},
    };
    for (const Row& row : rows) {
        CQNXMLDocument doc = RecordDoc(std::string("<N>") + row.text + "</N>");
        // The starting values differ from what each row expects, so a reader that returned true
        // without storing anything would be caught.
        int32_t i = 99;
        uint32_t ul = 99;
        bool b = !row.asBool;
        uint8_t by = 99;
        uint16_t sh = 99;
        ASSERT_TRUE(ReadXMLInt(doc, "N", i));
        ASSERT_TRUE(ReadXMLULong(doc, "N", ul));
        ASSERT_TRUE(ReadXMLBool(doc, "N", b));
        ASSERT_TRUE(ReadXMLByte(doc, "N", by));
        ASSERT_TRUE(ReadXMLShort(doc, "N", sh));
        EXPECT_EQ(i, row.asInt) << row.text;
        EXPECT_EQ(ul, row.asULong) << row.text;
        EXPECT_EQ(b, row.asBool) << row.text;
        EXPECT_EQ(by, row.asByte) << row.text;
        EXPECT_EQ(sh, row.asShort) << row.text;
    }
    CQNXMLDocument doc = RecordDoc("<T>4294967295</T><U>18446744073709551615</U>");
    // Starts with its upper half set, so the read must overwrite all 64 bits and not only the
    // lower 32.
    uint64_t t = 0xFFFFFFFF00000000ull, u = 0;
    ASSERT_TRUE(ReadXMLTime(doc, "T", t));
    EXPECT_EQ(t, 0xFFFFFFFFull);
    ASSERT_TRUE(ReadXMLUInt64(doc, "U", u));
    EXPECT_EQ(u, UINT64_MAX);
}

// Plain digits are converted in one pass for both the value and the range check: at every
// field's limits they must give what the general conversion and check give.
TEST(XMLValues, PlainDigitsReadAndNoteAsTheGeneralConversion) {
    // Values on and just past the limits of the types below, plus leading zeros. The nineteen
    // nines exceed the signed 64-bit range but fit the unsigned one, and the last entry is one
    // more than 64 bits can hold.
    const char* texts[] = {"0",          "007",        "127",         "128",
                           "255",        "256",        "32767",       "65535",
                           "65536",      "2147483647", "2147483648",  "4294967295",
                           "4294967296", "9223372036854775807",       "9999999999999999999",
                           "18446744073709551615",     "18446744073709551616"};
    for (const char* text : texts) {
        CQNXMLDocument doc = RecordDoc(std::string("<N>") + text + "</N>");
        // Shared by the seven reads of one text, so its notes add up from read to read;
        // expectedNotes follows that sum.
        CXMLReadNotes notes;
        size_t expectedNotes = 0;
        // A read must add exactly one note when the text lies outside the limits and none
        // otherwise. For "256" read as a byte the value is 0, and the note must end its sentence
        // with "; 0 was kept."
        auto expectRead = [&](const char* what, bool read, auto value, auto expected,
                              int64_t lowest, uint64_t highest) {
            ASSERT_TRUE(read) << what << " " << text;
            EXPECT_EQ(value, expected) << what << " " << text;
            if (!NumberTextFits(text, lowest, highest)) {
                ++expectedNotes;
                ASSERT_EQ(notes.Notes().size(), expectedNotes) << what << " " << text;
                EXPECT_NE(notes.Notes().back().find("; " + std::to_string(expected) + " was kept."),
                          std::string::npos)
                    << notes.Notes().back();
            }
            EXPECT_EQ(notes.Notes().size(), expectedNotes) << what << " " << text;
        };
        int32_t i = 0;
        // The read is a statement of its own because the order in which call arguments are
        // evaluated is not fixed: inside the call below, i could be copied before it was filled.
        const bool readInt = ReadXMLInt(doc, "N", i);
        expectRead("int", readInt, i, TextToInt32(text), INT32_MIN, INT32_MAX);
        uint32_t ul = 0;
        const bool readULong = ReadXMLULong(doc, "N", ul);
        expectRead("ulong", readULong, ul, TextToUInt32(text), INT32_MIN, UINT32_MAX);
        uint64_t time = 0;
        const bool readTime = ReadXMLTime(doc, "N", time);
        // The target has 64 bits, but the text is converted as a 32-bit number, so 4294967296 is
        // noted as out of range.
        expectRead("time", readTime, time, uint64_t(TextToUInt32(text)), INT32_MIN, UINT32_MAX);
        uint64_t u64 = 0;
        const bool readUInt64 = ReadXMLUInt64(doc, "N", u64);
        expectRead("uint64", readUInt64, u64, TextToUInt64(text), INT64_MIN, UINT64_MAX);
        bool b = false;
        const bool readBool = ReadXMLBool(doc, "N", b);
        // Bool, byte and short go through the 32-bit signed conversion first and are then reduced,
        // which the expected values repeat.
        expectRead("bool", readBool, int(b), int(TextToInt32(text) != 0), INT32_MIN, INT32_MAX);
        uint8_t by = 0;
        const bool readByte = ReadXMLByte(doc, "N", by);
        // The limits run from the signed minimum to the unsigned maximum, so both -128 and 255
        // count as fitting a byte and leave no note.
        expectRead("byte", readByte, int(by), int(TextToInt32(text) & 0xFF), INT8_MIN, UINT8_MAX);
        uint16_t sh = 0;
        const bool readShort = ReadXMLShort(doc, "N", sh);
        expectRead("short", readShort, int(sh), int(TextToInt32(text) & 0xFFFF), INT16_MIN,
                   UINT16_MAX);
    }
}

TEST(XMLValues, MissingElementKeepsTheValue) {
    // Readers return false for a missing element and leave the variable untouched, so a caller can
    // set its default beforehand.
    CQNXMLDocument doc = RecordDoc("<Other>5</Other>");
    int32_t i = 17;
    std::string s = "keep";
    COLORREF c = 0x123456;
    EXPECT_FALSE(ReadXMLInt(doc, "N", i));
    EXPECT_FALSE(ReadXMLString(doc, "S", s));
    EXPECT_FALSE(ReadXMLColor(doc, "C", c));
    EXPECT_EQ(i, 17);
    EXPECT_EQ(s, "keep");
    EXPECT_EQ(c, 0x123456u);
}

TEST(XMLValues, Colours) {
    struct Row {
        const char* element;
        COLORREF expected;
    };
    // The format name is matched without regard to case, and without the attribute the text is
    // read as decimal: 65280 is 0x00FF00. Hex text that holds no digits still counts as read and
    // stores 0, which the starting value of 1 makes visible.
    const Row rows[] = {
        {"<C format=\"HEX\">00ff00</C>", 0x00FF00}, {"<C>65280</C>", 0x00FF00},
        {"<C format=\"dec\">65280</C>", 0x00FF00},  {"<C format=\"hex\">ff0000</C>", 0x0000FF},
        {"<C format=\"hex\">0000ff</C>", 0xFF0000}, {"<C format=\"hex\">zz</C>", 0},
    };
    for (const Row& row : rows) {
        CQNXMLDocument doc = RecordDoc(row.element);
        COLORREF c = 1;
        ASSERT_TRUE(ReadXMLColor(doc, "C", c));
        EXPECT_EQ(c, row.expected) << row.element;
    }
    // Both written forms read back.
    for (char format : {'h', 'd'}) {
        CQNXMLDocument doc = RecordDoc();
        // Three different colour bytes, so that a red and blue exchange made on only one side
        // would show.
        WriteXMLColor(doc, "C", 0x00336699, format);
        COLORREF c = 0;
        ASSERT_TRUE(ReadXMLColor(doc, "C", c));
        EXPECT_EQ(c, 0x00336699u) << format;
    }
}

TEST(XMLValues, StringsRoundTripThroughEscapingAndBase64) {
    CQNXMLDocument doc = RecordDoc();
    const std::string plain = "if a < b && c > \"d\" then 'e' end";
    ASSERT_TRUE(WriteXMLString(doc, "Plain", plain));
    // Line ends, a control byte and 0xFF are content that plain element text would not carry
    // unchanged, hence Base64.
    const std::string binary = std::string("lua\r\n\x01\xFF") + std::string(100, 'x');
    ASSERT_TRUE(WriteXMLBase64String(doc, "Script", binary));
    // The explicit length is needed to get past the zero byte, where a plain literal would end.
    ASSERT_TRUE(WriteXMLBase64String(doc, "Cut", std::string("ab\0cd", 5)));
    // Parsed again from the text, so the escaping itself is tested and not just the document in
    // memory.
    CQNXMLDocument loaded(doc.GetDoc());
    ASSERT_TRUE(loaded.IsWellFormed());
    loaded.FindElement("Rec");
    std::string a, b, c;
    ASSERT_TRUE(ReadXMLString(loaded, "Plain", a));
    ASSERT_TRUE(ReadXMLBase64String(loaded, "Script", b));
    ASSERT_TRUE(ReadXMLBase64String(loaded, "Cut", c));
    EXPECT_EQ(a, plain);
    EXPECT_EQ(b, binary);
    EXPECT_EQ(c, "ab"); // stops at the zero byte
}

TEST(XMLValues, ReadersFindFieldsInAnyOrderAndTakeTheFirst) {
    CQNXMLDocument doc = RecordDoc("<B>2</B><A>1</A><B>3</B>");
    int32_t a = 0, b = 0;
    ASSERT_TRUE(ReadXMLInt(doc, "A", a));
    // The first B lies before the A just read, so the search has to start over; going on from A
    // would give 3.
    ASSERT_TRUE(ReadXMLInt(doc, "B", b));
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    // FindXMLElement stays on a child it has just found, else searches from the first.
    ASSERT_TRUE(doc.FindChildElement("B"));
    ASSERT_TRUE(FindXMLElement(doc, "B"));
    EXPECT_EQ(doc.GetChildElementText(), "3");
    // A lies before the current child and is found only because the search begins again at the
    // first.
    ASSERT_TRUE(FindXMLElement(doc, "A"));
    EXPECT_EQ(doc.GetChildElementText(), "1");
}

TEST(XMLValues, Lists) {
    // Elements with another name are passed over, while an empty N counts as an entry with empty
    // text.
    CQNXMLDocument doc = RecordDoc("<Names><N>a</N><X>skip</X><N/><N>c</N></Names>"
                                   "<Nums><array_item>1</array_item><array_item>-1</array_item>"
                                   "</Nums>");
    std::vector<std::string> names{"old"};
    ASSERT_TRUE(ReadXMLStringList(doc, names, "Names", "N"));
    EXPECT_EQ(names, (std::vector<std::string>{"a", "", "c"}));
    // Afterwards the position is on the list element itself, not inside it, so further fields of
    // the record can be read.
    EXPECT_EQ(doc.GetChildElementName(), "Names");

    names = {"old"};
    // A missing string list still empties the vector, whereas the word array below keeps its old
    // content when its element is missing.
    EXPECT_FALSE(ReadXMLStringList(doc, names, "Missing", "N"));
    EXPECT_TRUE(names.empty());

    std::vector<uint16_t> words{9};
    ASSERT_TRUE(ReadXMLWordArray(doc, "Nums", words));
    // -1 wraps to 0xFFFF in a 16-bit word.
    EXPECT_EQ(words, (std::vector<uint16_t>{1, 0xFFFF}));
    words = {9};
    EXPECT_FALSE(ReadXMLWordArray(doc, "Missing", words));
    EXPECT_EQ(words, (std::vector<uint16_t>{9}));

    CQNXMLDocument out = RecordDoc();
    ASSERT_TRUE(WriteXMLIntArray(out, "Nums", {5, -6}));
    EXPECT_EQ(out.GetDoc(), "<Rec>\r\n<Nums>\r\n<array_item>5</array_item>\r\n"
                            "<array_item>-6</array_item>\r\n</Nums>\r\n</Rec>");
}
