/*
 * Pins down the byte format of CArchive by storing values into a byte vector, comparing it with
 * bytes spelled out by hand and loading it back in the same order. Small record classes supply the
 * objects. Classes and objects draw their indexes from one shared sequence that starts at 1 in a
 * new archive, so the expected bytes depend on what was written before them. Other tests feed
 * damaged or too deeply nested streams and expect a particular exception, and the last two check
 * that sizing the buffer at close stores the same bytes.
 */
#include "platform/Archive.h"
#include "platform/ObjectList.h"

#include <gtest/gtest.h>

namespace {

// The stored form is four value bytes, low byte first, then the string with its length prefix.
// Expected bytes below spell out this layout and the 11-letter class name, so renaming the class
// or reordering its fields breaks them.
class CTestRecord : public CObject {
    VRK_DECLARE_SERIAL(CTestRecord)
public:
    int32_t m_value = 0;
    std::string m_name;
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring())
            ar << m_value << m_name;
        else
            ar >> m_value >> m_name;
    }
};
VRK_IMPLEMENT_SERIAL(CTestRecord, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

class CFixedSchema : public CObject {
    VRK_DECLARE_SERIAL(CFixedSchema)
};
// Without the versionable flag only schema 3 loads, which the "refused schema" row relies on by
// offering 4. The class adds no bytes of its own, so a stored object is nothing but its class tag.
VRK_IMPLEMENT_SERIAL(CFixedSchema, 3)

// A record that may hold another record of its own class.
class CNestedRecord : public CObject {
    VRK_DECLARE_SERIAL(CNestedRecord)
public:
    // Owned by the parent; a null child ends the nesting both when storing and when loading.
    std::unique_ptr<CObject> m_child;
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring())
            ar.WriteObject(m_child.get());
        else
            m_child.reset(ar.ReadObject());
    }
};
VRK_IMPLEMENT_SERIAL(CNestedRecord, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

std::vector<uint8_t> Bytes(std::initializer_list<int> list) {
    // Takes ints so that hex numbers and character literals can stand in one list without
    // narrowing errors; each is cut to its low byte.
    std::vector<uint8_t> v;
    for (int b : list)
        v.push_back(uint8_t(b));
    return v;
}

} // namespace

TEST(Archive, StringLengthsRoundTripWithTheirPrefixes) {
    struct Row {
        size_t length;
        std::vector<uint8_t> prefix;
    };
    // Lengths up to 254 take one byte. From 255 on, 0xFF announces a word, and from 65534 on the
    // word 0xFFFF announces four more bytes. So 70000, which is 0x00011170, ends its prefix with
    // 70 11 01 00. The rows sit on both sides of each switch.
    const Row rows[] = {
        {0, Bytes({0x00})},
        {254, Bytes({0xFE})},
        {255, Bytes({0xFF, 0xFF, 0x00})},
        {65533, Bytes({0xFF, 0xFD, 0xFF})},
        {65534, Bytes({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00})},
        {65535, Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00})},
        {70000, Bytes({0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00})},
    };
    for (const Row& row : rows) {
        std::string text(row.length, 'x');
        // A byte above 0x7F in last place shows that text is stored untranslated and to its very
        // end; the empty row has no last byte to set.
        if (row.length)
            text[row.length - 1] = char(0xE9);
        std::vector<uint8_t> buffer;
        CArchive out(buffer, CArchive::store);
        out << text;
        // Must stop the test on a mismatch, since the comparison of the prefix would otherwise
        // read past a buffer that came out too short.
        ASSERT_EQ(buffer.size(), row.prefix.size() + row.length) << row.length;
        EXPECT_TRUE(std::equal(row.prefix.begin(), row.prefix.end(), buffer.begin())) << row.length;
        CArchive in(buffer, CArchive::load);
        std::string back;
        in >> back;
        EXPECT_EQ(back, text) << row.length;
        EXPECT_EQ(in.Remaining(), 0u);
    }
}

TEST(Archive, CountsUseAWordBelow0xFFFF) {
    std::vector<uint8_t> buffer;
    CArchive out(buffer, CArchive::store);
    out.WriteCount(3);
    out.WriteCount(0xFFFE);
    // 0xFFFF is itself the mark for a four-byte count, so it cannot stand as a plain word. Unlike
    // a string length, 0xFFFE still fits the short form.
    out.WriteCount(0xFFFF);
    EXPECT_EQ(buffer, Bytes({3, 0, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0}));
    CArchive in(buffer, CArchive::load);
    EXPECT_EQ(in.ReadCount(), 3u);
    EXPECT_EQ(in.ReadCount(), 0xFFFEu);
    EXPECT_EQ(in.ReadCount(), 0xFFFFu);
}

TEST(Archive, ObjectListNamesEachClassOnceThenRefersToIt) {
    CObjectList<CTestRecord> list;
    for (int i = 0; i < 2; ++i) {
        auto* r = list.AddTail(new CTestRecord);
        r->m_value = 7 + i;
        r->m_name = "r";
    }
    std::vector<uint8_t> buffer;
    CArchive out(buffer, CArchive::store);
    list.Serialize(out);
    // The class takes index 1 and the first record index 2. The second record therefore replaces
    // the class name with the word 0x8001: the high bit says "class", the rest is the index.
    const auto expected = Bytes({2, 0,                                   // count
                                 0xFF, 0xFF, 1, 0, 11, 0, 'C', 'T', 'e', 's', 't', 'R', 'e', 'c', 'o', 'r', 'd',
                                 7, 0, 0, 0, 1, 'r',                     // first object (index 2)
                                 0x01, 0x80,                             // class index 1
                                 8, 0, 0, 0, 1, 'r'});
    EXPECT_EQ(buffer, expected);

    CObjectList<CTestRecord> back;
    CArchive in(buffer, CArchive::load);
    back.Serialize(in);
    ASSERT_EQ(back.GetCount(), 2u);
    EXPECT_EQ(back[1]->m_value, 8);
    // The schema reported is the number found in the stream, without the versionable flag the
    // class was declared with.
    EXPECT_EQ(in.GetObjectSchema(), 1u);
}

TEST(Archive, BrokenStreamsRaiseTheArchiveException) {
    struct Row {
        std::vector<uint8_t> bytes;
        CArchiveException::Cause cause;
        const char* why;
    };
    // Each row opens with a count of 1, so the list goes on to read one object and meets the
    // damage there. The schema row expects badSchema although the list holds another class. In the
    // last row the second 0xFF begins a two-byte length whose other byte is absent.
    const Row rows[] = {
        {Bytes({1, 0}), CArchiveException::endOfFile, "count without objects"},
        {Bytes({1, 0, 0xFF, 0xFF, 1, 0, 3, 0, 'C', 'Z', 'Z'}), CArchiveException::badClass, "unknown class"},
        {Bytes({1, 0, 0xFF, 0xFF, 4, 0, 12, 0, 'C', 'F', 'i', 'x', 'e', 'd', 'S', 'c', 'h', 'e', 'm', 'a'}),
         CArchiveException::badSchema, "refused schema"},
        {Bytes({1, 0, 0x05, 0x80}), CArchiveException::badIndex, "class index never introduced"},
        {Bytes({1, 0, 0x01, 0x00}), CArchiveException::badIndex, "object reference never introduced"},
        {Bytes({1, 0, 0xFF, 0xFF, 1, 0, 11, 0, 'C', 'T', 'e', 's', 't', 'R', 'e', 'c', 'o', 'r', 'd', 1, 0, 0, 0, 0xFF, 0xFF}),
         CArchiveException::endOfFile, "string longer than the data"},
    };
    for (const Row& row : rows) {
        // The archive takes a vector it may change, while the rows are const, hence the copy.
        std::vector<uint8_t> buffer = row.bytes;
        CArchive in(buffer, CArchive::load);
        CObjectList<CTestRecord> list;
        // EXPECT_THROW would check only the exception's type; catching it here lets the cause be
        // compared as well.
        try {
            list.Serialize(in);
            ADD_FAILURE() << row.why;
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, row.cause) << row.why;
        }
    }
}

TEST(Archive, RepeatedObjectIsWrittenAsAReference) {
    CTestRecord record;
    std::vector<uint8_t> buffer;
    CArchive out(buffer, CArchive::store);
    out.WriteObject(&record);
    const size_t first = buffer.size();
    out.WriteObject(&record);
    // The class has index 1 and the record 2, so the second write is just the word 2, with the
    // high bit clear to mark an object rather than a class.
    EXPECT_EQ(std::vector<uint8_t>(buffer.begin() + first, buffer.end()), Bytes({2, 0}));

    CArchive in(buffer, CArchive::load);
    std::unique_ptr<CObject> loaded(in.ReadObject());
    // The reference yields the object already owned by loaded, so this result must not get a
    // second owner.
    EXPECT_EQ(in.ReadObject(nullptr, true), loaded.get());
}

TEST(Archive, StringListIsCountThenStrings) {
    std::vector<uint8_t> buffer;
    CArchive out(buffer, CArchive::store);
    out.WriteStringList({"All", ""});
    EXPECT_EQ(buffer, Bytes({2, 0, 3, 'A', 'l', 'l', 0}));
    CArchive in(buffer, CArchive::load);
    EXPECT_EQ(in.ReadStringList(), (std::vector<std::string>{"All", ""}));

    // The count reads as 0x7FFFFFFF with no string after it. It has to end in the archive's own
    // exception, not in a failed attempt to allocate that many strings.
    std::vector<uint8_t> broken = Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F});
    CArchive bad(broken, CArchive::load);
    EXPECT_THROW(bad.ReadStringList(), CArchiveException);
}

TEST(Archive, IndexesFrom0x7FFFTakeTheLongForm) {
    // Index 1 is the record class; 0x7FFD records fill indexes 2 to 0x7FFE, so the next class
    // gets 0x7FFF and its second object must refer to it through the long form.
    std::vector<std::unique_ptr<CTestRecord>> records;
    std::vector<uint8_t> buffer;
    CArchive out(buffer, CArchive::store);
    for (int i = 0; i < 0x7FFD; ++i) {
        // The records stay alive until the end because a repeated object is known by its address;
        // a freed address used again could pass for a reference.
        records.push_back(std::make_unique<CTestRecord>());
        out.WriteObject(records.back().get());
    }
    CFixedSchema first, second;
    out.WriteObject(&first);   // class 0x7FFF, object 0x8000
    size_t mark = buffer.size();
    out.WriteObject(&second);  // class reference 0x7FFF, object 0x8001
    // The word 0x7FFF announces a four-byte index. Its top bit now marks a class, so class 0x7FFF
    // becomes 0x80007FFF, stored low byte first.
    EXPECT_EQ(std::vector<uint8_t>(buffer.begin() + mark, buffer.end()), Bytes({0xFF, 0x7F, 0xFF, 0x7F, 0, 0x80}));
    mark = buffer.size();
    out.WriteObject(&first);  // object reference 0x8000
    // Index 0x8000 as a plain word would look like a class tag; in four bytes the top bit stays
    // clear.
    EXPECT_EQ(std::vector<uint8_t>(buffer.begin() + mark, buffer.end()), Bytes({0xFF, 0x7F, 0x00, 0x80, 0, 0}));

    CArchive in(buffer, CArchive::load);
    std::vector<std::unique_ptr<CObject>> loaded;
    for (int i = 0; i < 0x7FFD + 2; ++i)
        loaded.emplace_back(in.ReadObject());
    EXPECT_EQ(loaded.back()->GetRuntimeClass(), &CFixedSchema::classInfo);
    // The 0x7FFD records fill places 0 to 0x7FFC, so place 0x7FFD holds the first CFixedSchema
    // object.
    EXPECT_EQ(in.ReadObject(nullptr, true), loaded[0x7FFD].get());
    EXPECT_EQ(in.Remaining(), 0u);
}

TEST(Archive, NestingBeyondTheDepthLimitIsRefused) {
    for (const int depth : {CArchive::kMaxObjectDepth, CArchive::kMaxObjectDepth + 1}) {
        CNestedRecord top;
        CNestedRecord* last = &top;
        // Starts at 1 because top is itself the first level: depth counts the objects in the
        // chain, not the links between them.
        for (int i = 1; i < depth; ++i) {
            last->m_child = std::make_unique<CNestedRecord>();
            last = static_cast<CNestedRecord*>(last->m_child.get());
        }
        std::vector<uint8_t> buffer;
        CArchive out(buffer, CArchive::store);
        // Stands outside the try: storing a chain one level too deep must succeed, and only
        // loading refuses it.
        out.WriteObject(&top);
        CArchive in(buffer, CArchive::load);
        if (depth <= CArchive::kMaxObjectDepth) {
            std::unique_ptr<CObject> loaded(in.ReadObject());
            EXPECT_EQ(in.Remaining(), 0u);
        } else {
            try {
                // Deletes the result so that a chain wrongly accepted is not leaked before the
                // failure is reported.
                delete in.ReadObject();
                ADD_FAILURE() << "nesting of " << depth << " accepted";
            } catch (const CArchiveException& e) {
                EXPECT_EQ(e.m_cause, CArchiveException::tooDeep);
            }
        }
    }
}

TEST(Archive, WordArrayIsCountThenWords) {
    std::vector<uint8_t> buffer;
    CArchive out(buffer, CArchive::store);
    out.WriteWordArray({0x0102, 0xFFFF});
    out.WriteWordArray({});
    EXPECT_EQ(buffer, Bytes({2, 0, 0x02, 0x01, 0xFF, 0xFF, 0, 0}));
    CArchive in(buffer, CArchive::load);
    EXPECT_EQ(in.ReadWordArray(), (std::vector<uint16_t>{0x0102, 0xFFFF}));
    EXPECT_TRUE(in.ReadWordArray().empty());

    // Promises three words but holds two and a half, so the end comes in the middle of the third.
    std::vector<uint8_t> broken = Bytes({3, 0, 1, 0, 2, 0, 3});
    CArchive bad(broken, CArchive::load);
    EXPECT_THROW(bad.ReadWordArray(), CArchiveException);
}

namespace {

// A stream that grows past several rooms: objects, references, short and long strings.
void WriteMixedStream(CArchive& out, const std::vector<std::unique_ptr<CTestRecord>>& records) {
    out << uint32_t(9) << std::string("Varkona");
    for (const auto& record : records) {
        // Every record is followed by a reference to the first one, so full objects and references
        // alternate.
        out.WriteObject(record.get());
        out.WriteObject(records.front().get());
    }
    out << std::string(70000, 'L') << int64_t(-2);
}

} // namespace

TEST(Archive, SizingAtCloseStoresTheSameBytes) {
    std::vector<std::unique_ptr<CTestRecord>> records;
    for (int i = 0; i < 3000; ++i) {
        records.push_back(std::make_unique<CTestRecord>());
        records.back()->m_value = i;
        // Lengths run from 0 to 299 and so cross the one-byte prefix limit at 255, while the
        // changing letter makes misplaced bytes show.
        records.back()->m_name = std::string(size_t(i % 300), char('a' + i % 26));
    }
    std::vector<uint8_t> expected = Bytes({0xAB});
    {
        CArchive out(expected, CArchive::store);
        WriteMixedStream(out, records);
    }
    struct Row {
        size_t reserve;
        const char* why;
    };
    // The stream takes roughly 546,000 bytes, so the first two rows must grow the buffer and the 4
    // MiB of the last never does.
    const Row rows[] = {{0, "no room reserved"}, {100, "less room than the stream"}, {4 << 20, "more room than it"}};
    for (const Row& row : rows) {
        std::vector<uint8_t> buffer = Bytes({0xAB});  // a store appends to what the buffer holds
        buffer.reserve(row.reserve);
        CArchive out(buffer, CArchive::store, CArchive::sizeAtClose);
        WriteMixedStream(out, records);
        // The buffer is compared only after this call, since in this mode its size is settled at
        // close.
        out.Close();
        EXPECT_EQ(buffer, expected) << row.why;
        out.Close();  // a second close changes nothing
        EXPECT_EQ(buffer.size(), expected.size()) << row.why;
    }
}

TEST(Archive, SizingAtCloseKeepsWhatWasWrittenBeforeAFailure) {
    std::vector<uint8_t> buffer;
    try {
        // Declared inside the try so that unwinding destroys the archive before the buffer is
        // checked. No Close is reached, so the destructor has to leave exactly the five bytes
        // written, with no spare room behind them.
        CArchive out(buffer, CArchive::store, CArchive::sizeAtClose);
        out << uint16_t(0x0201) << std::string("ab");
        throw std::runtime_error("the owner failed while storing");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(buffer, Bytes({0x01, 0x02, 2, 'a', 'b'}));
}
