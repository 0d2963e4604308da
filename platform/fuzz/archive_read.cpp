// Feeds arbitrary bytes to the archive reader as an object list of records that hold
// integers, strings, string lists and nested objects. Besides memory errors it traps when a
// list that loaded does not store, load and store again to the same bytes.
#include "platform/Archive.h"
#include "platform/ObjectList.h"

#include <cstdlib>
#include <memory>

namespace {

class CFuzzRecord : public CObject {
    VRK_DECLARE_SERIAL(CFuzzRecord)
public:
    int32_t m_number = 0;
    std::string m_text;
    std::vector<std::string> m_list;
    std::unique_ptr<CObject> m_child;
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            ar << int32_t(1) << m_number << m_text;
            ar.WriteStringList(m_list);
            ar.WriteObject(m_child.get());
        } else {
            int32_t version;
            ar >> version >> m_number >> m_text;
            m_list = ar.ReadStringList();
            m_child.reset(ar.ReadObject());
        }
    }
};
VRK_IMPLEMENT_SERIAL(CFuzzRecord, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

class CFuzzFixed : public CObject {
    VRK_DECLARE_SERIAL(CFuzzFixed)
public:
    uint16_t m_word = 0;
    uint64_t m_wide = 0;
    uint64_t m_bits = 0;
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring())
            ar << m_word << m_wide << m_bits;
        else
            ar >> m_word >> m_wide >> m_bits;
    }
};
VRK_IMPLEMENT_SERIAL(CFuzzFixed, 2)

// Loads a list from the bytes; null when the archive refuses them.
std::unique_ptr<CObjectList<CObject>> Load(std::vector<uint8_t>& bytes) {
    auto list = std::make_unique<CObjectList<CObject>>();
    try {
        CArchive in(bytes, CArchive::load);
        list->Serialize(in);
    } catch (const CArchiveException&) {
        return nullptr;
    }
    return list;
}

std::vector<uint8_t> Store(CObjectList<CObject>& list) {
    std::vector<uint8_t> bytes;
    CArchive out(bytes, CArchive::store);
    list.Serialize(out);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> input(data, data + size);
    auto list = Load(input);
    if (!list)
        return 0;
    std::vector<uint8_t> first = Store(*list);
    auto again = Load(first);
    if (!again)
        std::abort();
    if (Store(*again) != first)
        std::abort();
    return 0;
}
