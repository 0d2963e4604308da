// Builds expected archive bytes field by field, in the framework's encoding, so that a test
// states a record's layout in the order the record is written; and stores or loads one
// object's own archive form.
#pragma once

#include "platform/Archive.h"

#include <cstdint>
#include <string>
#include <vector>

class CArchiveBytes {
public:
    CArchiveBytes& I32(int32_t v) {
        for (int i = 0; i < 4; ++i)
            m_bytes.push_back(uint8_t(uint32_t(v) >> (8 * i)));
        return *this;
    }
    CArchiveBytes& U16(uint16_t v) {
        m_bytes.push_back(uint8_t(v));
        m_bytes.push_back(uint8_t(v >> 8));
        return *this;
    }
    CArchiveBytes& U32(uint32_t v) { return I32(int32_t(v)); }
    CArchiveBytes& U64(uint64_t v) {
        for (int i = 0; i < 8; ++i)
            m_bytes.push_back(uint8_t(v >> (8 * i)));
        return *this;
    }
    CArchiveBytes& Byte(uint8_t v) {
        m_bytes.push_back(v);
        return *this;
    }
    // A string below 255 bytes: its length byte, then the bytes.
    CArchiveBytes& Str(const std::string& s) {
        m_bytes.push_back(uint8_t(s.size()));
        m_bytes.insert(m_bytes.end(), s.begin(), s.end());
        return *this;
    }
    CArchiveBytes& Count(uint16_t n) { return U16(n); }
    // The first object of a class: the new-class tag, the schema and the class name.
    CArchiveBytes& NewClass(const std::string& name, uint16_t schema = 1) {
        U16(0xFFFF).U16(schema).U16(uint16_t(name.size()));
        m_bytes.insert(m_bytes.end(), name.begin(), name.end());
        return *this;
    }
    CArchiveBytes& Append(const std::vector<uint8_t>& bytes) {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

// The object's own archive form.
inline std::vector<uint8_t> StoreObject(CObject& object) {
    std::vector<uint8_t> bytes;
    CArchive ar(bytes, CArchive::store);
    object.Serialize(ar);
    return bytes;
}

// Storing changes nothing, so a const object can be stored too.
inline std::vector<uint8_t> StoreObject(const CObject& object) { return StoreObject(const_cast<CObject&>(object)); }

// Loads the object from its archive form; returns the bytes left unread.
inline size_t LoadObject(CObject& object, std::vector<uint8_t> bytes) {
    CArchive ar(bytes, CArchive::load);
    object.Serialize(ar);
    return ar.Remaining();
}
