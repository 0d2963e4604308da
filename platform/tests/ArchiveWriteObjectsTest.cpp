// A list of objects stored at once gives the bytes of one WriteObject after another, whether
// its objects are stored on several threads (a long list of one flat class) or in turn.
#include "platform/Archive.h"
#include "platform/ProcessorCount.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A flat record; it can be told to fail halfway through storing, or (wrongly for a flat class)
// to write an object of its own.
class CFlatRecord : public CObject {
    VRK_DECLARE_SERIAL(CFlatRecord)
public:
    uint32_t m_value = 0;
    std::string m_text;
    std::vector<std::string> m_list;
    bool m_failHalfway = false;
    const CObject* m_inner = nullptr;
    void Serialize(CArchive& ar) override {
        if (!ar.IsStoring()) {
            ar >> m_value >> m_text;
            m_list = ar.ReadStringList();
            return;
        }
        ar << m_value;
        if (m_failHalfway)
            throw std::runtime_error("the record failed while storing");
        ar << m_text;
        ar.WriteStringList(m_list);
        if (m_inner)
            ar.WriteObject(m_inner);
    }
};
VRK_IMPLEMENT_SERIAL_FLAT(CFlatRecord, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

// The same fields in a class that is not flat.
class CPlainRecord : public CFlatRecord {
    VRK_DECLARE_SERIAL(CPlainRecord)
};
VRK_IMPLEMENT_SERIAL(CPlainRecord, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

using Records = std::vector<std::unique_ptr<CFlatRecord>>;

template <class R = CFlatRecord> Records MakeRecords(size_t count) {
    Records records;
    for (size_t i = 0; i < count; ++i) {
        auto record = std::make_unique<R>();
        record->m_value = uint32_t(i * 7919);
        // Uneven sizes, some past the one-byte length prefix.
        record->m_text = std::string(i % 97 == 0 ? 300 + i % 200 : i % 40, char('a' + i % 26));
        record->m_list.assign(i % 3, "item" + std::to_string(i));
        records.push_back(std::move(record));
    }
    return records;
}

// What is stored before the list, the list, and what is stored after it.
struct Stream {
    std::vector<const CObject*> before;
    std::vector<const CObject*> list;
};

std::vector<uint8_t> Store(const Stream& stream, bool atOnce, CArchive::Sizing sizing) {
    std::vector<uint8_t> buffer;
    CArchive out(buffer, CArchive::store, sizing);
    out << std::string("head");
    for (const CObject* object : stream.before)
        out.WriteObject(object);
    if (atOnce) {
        out.WriteObjects(stream.list);
    } else {
        for (const CObject* object : stream.list)
            out.WriteObject(object);
    }
    out << uint32_t(0xC0FFEE);
    out.Close();
    return buffer;
}

std::vector<const CObject*> Pointers(const Records& records) {
    std::vector<const CObject*> pointers;
    for (const auto& record : records)
        pointers.push_back(record.get());
    return pointers;
}

} // namespace

TEST(ArchiveWriteObjects, GivesTheBytesOfOneWriteAfterAnother) {
    const Records records = MakeRecords(45000);
    const Records plain = MakeRecords<CPlainRecord>(6000);
    const std::vector<const CObject*> all = Pointers(records);
    struct Case {
        const char* why;
        Stream stream;
    };
    std::vector<Case> cases;
    cases.push_back({"a class first met in the list", {{}, {all.begin(), all.begin() + 10000}}});
    {
        // Nulls at the start and inside, objects written before the list, an object repeated
        // within it.
        Stream s{{all[20000], all[20001]}, {nullptr, nullptr}};
        for (size_t i = 0; i < 10000; ++i)
            s.list.push_back(i % 500 == 7 ? nullptr : all[i]);
        s.list.insert(s.list.begin() + 5000, all[20001]);
        s.list.insert(s.list.begin() + 8000, all[1234]);
        cases.push_back({"nulls and references", s});
    }
    // Numbers from 0x7FFF on take the long form, for the objects and for references to them.
    {
        Stream s{{}, all};
        s.list.push_back(all[40000]);
        cases.push_back({"45,000 objects", s});
    }
    cases.push_back({"a list below the length worth sharing out", {{}, {all.begin(), all.begin() + 100}}});
    cases.push_back({"a class that is not flat", {{}, Pointers(plain)}});
    {
        Stream s{{}, {all.begin(), all.begin() + 8000}};
        s.list.insert(s.list.begin() + 3000, plain.front().get());
        cases.push_back({"two classes in one list", s});
    }
    for (const Case& c : cases)
        for (const CArchive::Sizing sizing : {CArchive::sizeEachWrite, CArchive::sizeAtClose})
            EXPECT_EQ(Store(c.stream, true, sizing), Store(c.stream, false, CArchive::sizeEachWrite))
                << c.why << (sizing == CArchive::sizeAtClose ? ", sized at close" : "");

    // And the list reads back.
    const std::vector<uint8_t> stored = Store(cases[1].stream, true, CArchive::sizeAtClose);
    CArchive in(const_cast<std::vector<uint8_t>&>(stored), CArchive::load);
    EXPECT_EQ(in.ReadString(), "head");
    std::vector<std::unique_ptr<CObject>> owned;
    for (size_t i = 0; i < cases[1].stream.before.size(); ++i)
        owned.emplace_back(in.ReadObject());
    for (const CObject* expected : cases[1].stream.list) {
        CObject* object = in.ReadObject(nullptr, true);
        if (!expected) {
            EXPECT_EQ(object, nullptr);
            continue;
        }
        ASSERT_NE(object, nullptr);
        const auto* read = static_cast<const CFlatRecord*>(object);
        const auto* written = static_cast<const CFlatRecord*>(expected);
        EXPECT_EQ(read->m_value, written->m_value);
        EXPECT_EQ(read->m_text, written->m_text);
        EXPECT_EQ(read->m_list, written->m_list);
        // A reference hands back an object read before; the stream owns each object once.
        bool seen = false;
        for (const auto& o : owned)
            seen = seen || o.get() == object;
        if (!seen)
            owned.emplace_back(object);
    }
    uint32_t tail = 0;
    in >> tail;
    EXPECT_EQ(tail, 0xC0FFEEu);
}

TEST(ArchiveWriteObjects, AThrowLeavesWhatOneWriteAfterAnotherWouldHaveLeft) {
    Records records = MakeRecords(12000);
    records[7001]->m_failHalfway = true;
    records[11000]->m_failHalfway = true;  // a later failure leaves nothing of its own
    const Stream stream{{}, Pointers(records)};
    const auto stored = [&](bool atOnce, CArchive::Sizing sizing) {
        std::vector<uint8_t> buffer;
        try {
            CArchive out(buffer, CArchive::store, sizing);
            out << std::string("head");
            if (atOnce) {
                out.WriteObjects(stream.list);
            } else {
                for (const CObject* object : stream.list)
                    out.WriteObject(object);
            }
            ADD_FAILURE() << "the failing record did not stop the store";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "the record failed while storing");
        }
        return buffer;
    };
    const std::vector<uint8_t> expected = stored(false, CArchive::sizeEachWrite);
    EXPECT_EQ(stored(true, CArchive::sizeEachWrite), expected);
    EXPECT_EQ(stored(true, CArchive::sizeAtClose), expected);
}

TEST(ArchiveWriteObjects, AFlatClassThatWritesAnObjectIsRefused) {
    if (AllowedProcessorCount() < 2)
        GTEST_SKIP() << "one processor: the list is stored in turn";
    Records records = MakeRecords(10000);
    records[6000]->m_inner = records[1].get();
    std::vector<uint8_t> buffer;
    CArchive out(buffer, CArchive::store);
    EXPECT_THROW(out.WriteObjects(Pointers(records)), std::logic_error);
}
