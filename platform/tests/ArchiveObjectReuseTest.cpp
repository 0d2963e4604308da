// A loading archive that takes objects back from a reuse instead of reading them: the objects
// after one taken back keep their numbers, so later references still find theirs.
#include "platform/Archive.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

class CReuseFlat : public CObject {
    VRK_DECLARE_SERIAL(CReuseFlat)
public:
    std::string m_text;
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring())
            ar << m_text;
        else
            ar >> m_text;
    }
};
VRK_IMPLEMENT_SERIAL_FLAT(CReuseFlat, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

class CReusePlain : public CReuseFlat {
    VRK_DECLARE_SERIAL(CReusePlain)
};
VRK_IMPLEMENT_SERIAL(CReusePlain, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

// Offers objects whose form is their text's archive bytes, and notes what was read anew.
class CTextReuse : public CArchiveObjectReuse {
public:
    std::vector<std::unique_ptr<CReuseFlat>> kept;
    std::vector<std::string> readAnew;
    int offers = 0;

    CObject* Take(const CRuntimeClass&, std::span<const uint8_t> next, size_t& length) override {
        ++offers;
        for (auto& object : kept) {
            if (!object)
                continue;
            std::vector<uint8_t> form;
            CArchive(form, CArchive::store) << object->m_text;
            if (next.size() >= form.size() && std::memcmp(next.data(), form.data(), form.size()) == 0) {
                length = form.size();
                return object.release();
            }
        }
        return nullptr;
    }
    void Read(const CRuntimeClass&, CObject& object, std::span<const uint8_t>) override {
        readAnew.push_back(static_cast<CReuseFlat&>(object).m_text);
    }
};

template <class R> std::unique_ptr<R> Make(const std::string& text) {
    auto object = std::make_unique<R>();
    object->m_text = text;
    return object;
}

} // namespace

TEST(ArchiveObjectReuse, ObjectsTakenBackKeepTheNumberingOfTheObjectsAfterThem) {
    const auto kept = Make<CReuseFlat>("kept"), fresh = Make<CReuseFlat>("fresh");
    const auto plain1 = Make<CReusePlain>("plain1"), plain2 = Make<CReusePlain>("plain2");
    std::vector<uint8_t> bytes;
    {
        CArchive ar(bytes, CArchive::store);
        // The second plain object names its class by number, and the last one refers back to
        // the object taken back.
        for (const CObject* object : {(const CObject*)kept.get(), (const CObject*)plain1.get(),
                                      (const CObject*)fresh.get(), (const CObject*)plain2.get(),
                                      (const CObject*)kept.get()})
            ar.WriteObject(object);
    }
    CTextReuse reuse;
    reuse.kept.push_back(Make<CReuseFlat>("kept"));
    const CObject* const offered = reuse.kept.back().get();
    CArchive ar(bytes, CArchive::load);
    ar.SetObjectReuse(&reuse);
    std::vector<std::unique_ptr<CObject>> read;
    for (int i = 0; i < 4; ++i)
        read.emplace_back(ar.ReadObject());
    EXPECT_EQ(read[0].get(), offered);
    EXPECT_EQ(ar.ReadObject(nullptr, true), offered);
    ASSERT_EQ(read[3]->GetRuntimeClass(), &CReusePlain::classInfo);
    EXPECT_EQ(static_cast<CReuseFlat&>(*read[3]).m_text, "plain2");
    EXPECT_EQ(ar.Remaining(), 0u);
    // Only objects of the flat class are offered, and only those read anew are reported.
    EXPECT_EQ(reuse.offers, 2);
    EXPECT_EQ(reuse.readAnew, std::vector<std::string>{"fresh"});
}

TEST(ArchiveObjectReuse, NothingIsTakenBackWhileAStringFilterRewritesTheTexts) {
    const auto stored = Make<CReuseFlat>("text");
    std::vector<uint8_t> bytes;
    CArchive(bytes, CArchive::store).WriteObject(stored.get());
    CTextReuse reuse;
    reuse.kept.push_back(Make<CReuseFlat>("text"));
    CArchive ar(bytes, CArchive::load);
    ar.SetObjectReuse(&reuse);
    ar.SetStringFilter([](std::string& text) { text += " moved"; });
    const std::unique_ptr<CObject> read(ar.ReadObject());
    EXPECT_EQ(static_cast<CReuseFlat&>(*read).m_text, "text moved");
    EXPECT_EQ(reuse.offers, 0);
}
