// One list of a record's fields for its XML and archive forms.
#include "model/base/FieldTable.h"

#include "platform/tests/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Title starts as "t" and not empty, so a reader that leaves it alone can be told from one that
// clears it.
struct CTestRecord {
    std::string Title = "t";
    int32_t Count = 0;
    uint8_t Flag = 0;
    uint32_t Color = 0;
    uint64_t Stamp = 0;
    bool Enabled = false;
    std::vector<std::string> Tags;
    int32_t Added = 0;
};

using R = CTestRecord;
using Table = CFieldTable<R>;

// The order of the entries is the order of output in both forms. The version goes only into the
// archive, as a leading 32-bit 1.
const Table kBase = {
    Table::ArchiveVersion{1},
    {"Title", &R::Title},
    {"Count", &R::Count},
    {"Flag", &R::Flag},
};

// kBase with one more field in the middle.
const Table kExtended = {
    Table::ArchiveVersion{1}, {"Title", &R::Title}, {"Added", &R::Added},
    {"Count", &R::Count},     {"Flag", &R::Flag},
};

// The document has to stand on Rec before WriteXML, which adds the fields as its children. The
// bits in omit name the optional sets to leave out; 0 writes them all.
std::string WriteText(const Table& table, const R& record, uint16_t omit = 0) {
    CQNXMLDocument doc("<Rec/>");
    doc.FindElement("Rec");
    table.WriteXML(doc, record, omit);
    return doc.GetDoc();
}

// The record is not const because one Serialize function works in both directions and fills the
// record when the archive loads.
std::vector<uint8_t> Store(const Table& table, R& record) {
    std::vector<uint8_t> bytes;
    CArchive ar(bytes, CArchive::store);
    table.Serialize(ar, record);
    return bytes;
}

void Load(const Table& table, std::vector<uint8_t> bytes, R& record) {
    CArchive ar(bytes, CArchive::load);
    table.Serialize(ar, record);
    // Leftover bytes mean that loading read fewer fields than storing wrote, which the field
    // values alone might not show.
    EXPECT_EQ(ar.Remaining(), 0u);
}

// Reads the children of <Rec>.
bool Read(const Table& table, const std::string& markup, R& record) {
    // Every markup passed in has Rec as its root, and the position must be on it because ReadXML
    // looks among the children of the current element.
    CQNXMLDocument doc(markup);
    doc.FindElement("Rec");
    return table.ReadXML(doc, record);
}

} // namespace

TEST(FieldTable, AFieldAddedToTheTableReachesBothForms) {
    R record;
    record.Title = "T";
    record.Count = 7;
    record.Flag = 2;
    record.Added = -3;

    // The record's Added is -3, but this table has no entry for it, so nothing of it is written.
    EXPECT_EQ(WriteText(kBase, record),
              "<Rec>\r\n<Title>T</Title>\r\n<Count>7</Count>\r\n<Flag>2</Flag>\r\n</Rec>");
    EXPECT_EQ(WriteText(kExtended, record),
              "<Rec>\r\n<Title>T</Title>\r\n<Added>-3</Added>\r\n<Count>7</Count>\r\n<Flag>2</"
              "Flag>\r\n</Rec>");
    // The archive holds no names, only values in table order. The field added in the middle puts
    // -3 between the title and the 7, so bytes of one table cannot be loaded with the other.
    EXPECT_EQ(Store(kBase, record), CArchiveBytes().I32(1).Str("T").I32(7).Byte(2).Bytes());
    EXPECT_EQ(Store(kExtended, record),
              CArchiveBytes().I32(1).Str("T").I32(-3).I32(7).Byte(2).Bytes());

    R fromXML, fromArchive;
    ASSERT_TRUE(Read(kExtended, WriteText(kExtended, record), fromXML));
    Load(kExtended, Store(kExtended, record), fromArchive);
    for (const R* back : {&fromXML, &fromArchive}) {
        EXPECT_EQ(back->Added, -3);
        EXPECT_EQ(back->Count, 7);
        EXPECT_EQ(back->Title, "T");
        EXPECT_EQ(back->Flag, 2);
    }
}

// The first two entries share the member Count, so one number shows both text forms. The text form
// affects the XML only, not the archive.
TEST(FieldTable, TextFormsWriteAndReadBack) {
    const Table table = {
        {"Dec", &R::Count},
        {"Uns", &R::Count, EFieldText::Unsigned},
        {"Hex", &R::Color, EFieldText::HexColor},
        {"Time", &R::Stamp, EFieldText::Time},
        {"On", &R::Enabled},
    };
    R record;
    // As unsigned 32-bit text, -1 becomes 4294967295.
    record.Count = -1;
    // Red is the low byte 40, green 80 and blue ff, so the hexadecimal text in the order red,
    // green, blue is 4080ff.
    record.Color = 0x00FF8040;
    // The time text uses only the low 32 bits as a signed number: FFFFFFFE gives -2. The high half
    // 12345678 is lost in XML.
    record.Stamp = 0x12345678FFFFFFFEull;
    record.Enabled = true;
    EXPECT_EQ(
        WriteText(table, record),
        "<Rec>\r\n<Dec>-1</Dec>\r\n<Uns>4294967295</Uns>\r\n<Hex format=\"hex\">4080ff</Hex>\r\n"
        "<Time>-2</Time>\r\n<On>1</On>\r\n</Rec>");

    struct Row {
        const char* markup;
        R expected;
        const char* why;
    };
    auto make = [](int32_t count, uint32_t color, uint64_t stamp, bool enabled) {
        R r;
        r.Count = count;
        r.Color = color;
        r.Stamp = stamp;
        r.Enabled = enabled;
        return r;
    };
    // Each row has just one of the two elements that fill Count, so neither overwrites the other's
    // result. The format attribute matches in any case, a number other than 0 such as 5 reads as
    // true, and the second row's missing time leaves Stamp at 0.
    const Row rows[] = {
        {"<Rec><Uns>4294967295</Uns><Hex "
         "format=\"HEX\">4080ff</Hex><Time>-2</Time><On>5</On></Rec>",
         make(-1, 0x00FF8040, 0xFFFFFFFEull, true),
         "an unsigned text comes back negative, a time keeps its low 32 bits"},
        {"<Rec><Dec>4294967295</Dec><Hex format=\"dec\">255</Hex><On>0</On></Rec>",
         make(INT32_MAX, 255, 0, false),
         "a signed text clamps; a decimal colour is taken as it is"},
    };
    for (const Row& row : rows) {
        R back;
        ASSERT_TRUE(Read(table, row.markup, back)) << row.why;
        EXPECT_EQ(back.Count, row.expected.Count) << row.why;
        EXPECT_EQ(back.Color, row.expected.Color) << row.why;
        EXPECT_EQ(back.Stamp, row.expected.Stamp) << row.why;
        EXPECT_EQ(back.Enabled, row.expected.Enabled) << row.why;
    }

    // The archive stores all 64 bits of the time, so the high half that the XML text drops comes
    // back here.
    R archived;
    Load(table, Store(table, record), archived);
    EXPECT_EQ(archived.Stamp, record.Stamp) << "the archive keeps the whole time";
    EXPECT_EQ(archived.Enabled, true);
}

TEST(FieldTable, ReadingFindsTheFirstElementOfANameAndKeepsWhatIsMissing) {
    const Table table = {
        {"Title", &R::Title, field::kRequired},
        {"Count", &R::Count},
        {"Flag", &R::Flag},
    };
    R record;
    // A value other than the default of 0, so that keeping the member can be told from resetting
    // it.
    record.Flag = 9;
    ASSERT_TRUE(
        Read(table, "<Rec><Other/><Count>1</Count><Title>a</Title><Count>2</Count></Rec>", record));
    // The repeated Count holds 2, so 1 shows that the first element wins and a later one does not
    // overwrite it.
    EXPECT_EQ(record.Count, 1);
    EXPECT_EQ(record.Title, "a");
    EXPECT_EQ(record.Flag, 9) << "a missing element keeps the member";

    R withoutTitle;
    // Title is the first entry of the table, so a pass that stopped at the missing field would not
    // reach Count.
    EXPECT_FALSE(Read(table, "<Rec><Count>3</Count></Rec>", withoutTitle))
        << "a required field is missing";
    EXPECT_EQ(withoutTitle.Count, 3) << "the other fields are read all the same";
}

// Elements in the table's order are matched without a look-up; any other order, a repeated
// element and a name the table lists twice must read as a search from the first child does.
TEST(FieldTable, ReadingInOrderOrOutOfOrderTakesTheFirstElementOfEachName) {
    const Table table = {
        {"Title", &R::Title},
        {"Count", &R::Count},
        {"Count", &R::Added},
        {"Flag", &R::Flag},
    };
    // The second row has the elements out of the table's order, with a later Flag of 4 that must
    // not replace the 3. In the third an unknown element breaks the sequence, and the second Title
    // must not replace "a".
    const struct {
        const char* markup;
        std::string title;
        int32_t count, added;
        uint8_t flag;
    } cases[] = {
        {"<Rec><Title>a</Title><Count>1</Count><Count>2</Count><Flag>3</Flag></Rec>", "a", 1, 0, 3},
        {"<Rec><Flag>3</Flag><Count>1</Count><Title>a</Title><Flag>4</Flag><Count>2</Count></Rec>", "a", 1, 0, 3},
        {"<Rec><Title>a</Title><Other/><Title>b</Title><Flag>3</Flag><Count>1</Count></Rec>", "a", 1, 0, 3},
    };
    for (const auto& c : cases) {
        R record;
        ASSERT_TRUE(Read(table, c.markup, record)) << c.markup;
        EXPECT_EQ(record.Title, c.title) << c.markup;
        EXPECT_EQ(record.Count, c.count) << c.markup;
        EXPECT_EQ(record.Added, c.added) << c.markup;
        EXPECT_EQ(record.Flag, c.flag) << c.markup;
    }
}

// A caller that reads one element itself has the pass leave the child position on it: the first
// of that name, found as a search from the first child finds it, the fields read all the same.
TEST(FieldTable, ReadingCanLeaveTheChildPositionOnAnElementTheCallerReads) {
    // The first row has two Extra elements, one of them before every field, and must end on the
    // earlier. In the second, the lower-case name is no match, so the pass ends on the later
    // element with text 2. The last row has an Extra that nobody asked for.
    const struct {
        const char* markup;
        const char* leaveOn;
        const char* leftOn; // the text of the element left on; null: the position is reset
    } cases[] = {
        {"<Rec><Extra>1</Extra><Title>a</Title><Extra>2</Extra><Count>3</Count></Rec>", "Extra", "1"},
        {"<Rec><Title>a</Title><extra>0</extra><Count>3</Count><Extra>2</Extra></Rec>", "Extra", "2"},
        {"<Rec><Title>a</Title><Count>3</Count></Rec>", "Extra", nullptr},
        {"<Rec><Title>a</Title><Extra>1</Extra><Count>3</Count></Rec>", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        CQNXMLDocument doc(c.markup);
        doc.FindElement("Rec");
        // Remembered to show that reading moves only the child position: the current element must
        // still be Rec afterwards.
        const uint32_t rec = doc.GetPosition();
        R record;
        ASSERT_TRUE(kBase.ReadXML(doc, record, c.leaveOn)) << c.markup;
        EXPECT_EQ(record.Title, "a") << c.markup;
        EXPECT_EQ(record.Count, 3) << c.markup;
        EXPECT_EQ(doc.GetPosition(), rec) << c.markup;
        // With no name given, or none found, the child position must be 0, so that the caller's
        // next search starts at the first child.
        if (!c.leftOn) {
            EXPECT_EQ(doc.GetChildPosition(), 0u) << c.markup;
            continue;
        }
        EXPECT_EQ(doc.GetChildElementName(), "Extra") << c.markup;
        EXPECT_EQ(doc.GetChildElementText(), c.leftOn) << c.markup;
    }
}

// Flag is listed twice, once for each form, which lets it stand first in the archive but after the
// title in XML.
TEST(FieldTable, EntriesOfOneFormGroupsListsAndOptionalSets) {
    const Table inner = {{"Count", &R::Count}};
    const Table table = {
        {"Flag", &R::Flag, field::kArchiveOnly},
        {"Title", &R::Title},
        {"Flag", &R::Flag, field::kXMLOnly | field::kOptionalSet1},
        {"Group", inner},
        {"Tags", "Tag", &R::Tags, [](std::vector<std::string>& tags) { tags = {"all"}; }},
    };
    R record;
    record.Title = "x";
    record.Flag = 4;
    record.Count = 5;
    record.Tags = {"a", "b"};
    EXPECT_EQ(
        WriteText(table, record),
        "<Rec>\r\n<Title>x</Title>\r\n<Flag>4</Flag>\r\n<Group>\r\n<Count>5</Count>\r\n</Group>\r\n"
        "<Tags>\r\n<Tag>a</Tag>\r\n<Tag>b</Tag>\r\n</Tags>\r\n</Rec>");
    // The omit bits match the set given in the entry's flags, so Flag is skipped.
    EXPECT_EQ(WriteText(table, record, field::kOptionalSet1).find("<Flag>"), std::string::npos)
        << "an optional set can be left out";
    // The group adds no bytes of its own: its 5 follows the title directly. The list is a count of
    // 2 and then its strings, and the entry for XML only adds no second flag.
    EXPECT_EQ(Store(table, record),
              CArchiveBytes().Byte(4).Str("x").I32(5).Count(2).Str("a").Str("b").Bytes())
        << "the flag stands first in the archive form";

    R back;
    // Title and Flag are missing here, and reading still succeeds because neither entry is marked
    // as required.
    ASSERT_TRUE(
        Read(table, "<Rec><Group><Count>6</Count></Group><Tags><Tag>c</Tag></Tags></Rec>", back));
    EXPECT_EQ(back.Count, 6);
    EXPECT_EQ(back.Tags, std::vector<std::string>{"c"});
    // Reads into the record that already holds the tag "c": a missing list is set by the function
    // in its entry, where a missing plain field would keep its value.
    ASSERT_TRUE(Read(table, "<Rec/>", back));
    EXPECT_EQ(back.Tags, std::vector<std::string>{"all"}) << "a missing list gets its default";
}
