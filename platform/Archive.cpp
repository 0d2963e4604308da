#include "platform/Archive.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint16_t kNullTag = 0;
constexpr uint16_t kNewClassTag = 0xFFFF;
constexpr uint16_t kClassTag = 0x8000;
constexpr uint32_t kBigClassTag = 0x80000000u;
constexpr uint16_t kBigObjectTag = 0x7FFF;
constexpr uint32_t kMaxMapCount = 0x3FFFFFFE;
// How much room an archive sized at close takes at a time within the buffer's capacity.
constexpr size_t kRoomStep = 256 * 1024;

std::map<std::string, const CRuntimeClass*>& Registry() {
    static std::map<std::string, const CRuntimeClass*> registry;
    return registry;
}

} // namespace

bool CRuntimeClass::Register(const CRuntimeClass* cls) {
    Registry()[cls->m_lpszClassName] = cls;
    return true;
}

const CRuntimeClass* CRuntimeClass::FromName(const std::string& name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : it->second;
}

CArchive::CArchive(std::vector<uint8_t>& buffer, Mode mode, Sizing sizing)
    : m_buffer(buffer), m_mode(mode), m_sizing(mode == store ? sizing : sizeEachWrite) {
    if (mode == load)
        m_loadMap.resize(1);
}

void CArchive::WriteBeyondRoom(const void* data, size_t size) {
    if (m_sizing == sizeEachWrite) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        m_buffer.insert(m_buffer.end(), bytes, bytes + size);
        return;
    }
    // The room is filled with zeros once, when it is taken: within the reserved capacity a
    // step at a time, so that the bytes are still in the cache when the fields overwrite them;
    // beyond it, double the size each time it runs out.
    const size_t used = m_put ? size_t(m_put - m_buffer.data()) : m_buffer.size();
    const size_t capacity = m_buffer.capacity();
    const size_t room = used + size > capacity ? std::max(2 * m_buffer.size(), used + size)
                                               : std::min(capacity, used + std::max(size, kRoomStep));
    m_buffer.resize(room);
    m_put = m_buffer.data() + used;
    m_end = m_buffer.data() + m_buffer.size();
    if (size)
        std::memcpy(m_put, data, size);
    m_put += size;
}

void CArchive::Read(void* data, size_t size) {
    if (size > Remaining())
        throw CArchiveException(CArchiveException::endOfFile, "The archive ends before its data.");
    if (size)
        std::memcpy(data, m_buffer.data() + m_pos, size);
    m_pos += size;
}

void CArchive::WriteString(const std::string& s) {
    const size_t len = s.size();
    if (len < 0xFF) {
        *this << static_cast<uint8_t>(len);
    } else if (len < 0xFFFE) {
        *this << static_cast<uint8_t>(0xFF) << static_cast<uint16_t>(len);
    } else {
        *this << static_cast<uint8_t>(0xFF) << static_cast<uint16_t>(0xFFFF)
              << static_cast<uint32_t>(len);
    }
    Write(s.data(), len);
}

std::string CArchive::ReadString() {
    bool wide = false;
    uint32_t len = 0;
    for (;;) {
        uint8_t b;
        *this >> b;
        if (b < 0xFF) {
            len = b;
            break;
        }
        uint16_t w;
        *this >> w;
        if (w == 0xFFFE) {  // a marker: the string that follows is UTF-16
            wide = true;
            continue;
        }
        if (w < 0xFFFF) {
            len = w;
        } else {
            *this >> len;
        }
        break;
    }
    const size_t bytes = wide ? size_t(len) * 2 : len;
    if (bytes > Remaining())
        throw CArchiveException(CArchiveException::endOfFile, "The archive ends inside a string.");
    std::string s;
    if (!wide) {
        s.assign(reinterpret_cast<const char*>(m_buffer.data() + m_pos), len);
    } else {
        s.reserve(len);
        for (uint32_t i = 0; i < len; ++i) {
            const uint16_t unit = uint16_t(m_buffer[m_pos + 2 * i] | (m_buffer[m_pos + 2 * i + 1] << 8));
            s.push_back(unit < 0x100 ? char(unit) : '?');
        }
    }
    m_pos += bytes;
    return s;
}

void CArchive::WriteCount(uint32_t count) {
    if (count < 0xFFFF) {
        *this << static_cast<uint16_t>(count);
    } else {
        *this << static_cast<uint16_t>(0xFFFF) << count;
    }
}

uint32_t CArchive::ReadCount() {
    uint16_t w;
    *this >> w;
    if (w != 0xFFFF)
        return w;
    uint32_t count;
    *this >> count;
    return count;
}

void CArchive::WriteStringList(const std::vector<std::string>& list) {
    WriteCount(static_cast<uint32_t>(list.size()));
    for (const std::string& s : list)
        WriteString(s);
}

std::vector<std::string> CArchive::ReadStringList() {
    const uint32_t count = ReadCount();
    std::vector<std::string> list;
    // Each string takes at least one byte, so a count beyond the data is a broken stream.
    if (count > Remaining())
        throw CArchiveException(CArchiveException::endOfFile, "The archive ends inside a string list.");
    list.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
        list.push_back(ReadString());
    return list;
}

void CArchive::WriteWordArray(const std::vector<uint16_t>& words) {
    WriteCount(static_cast<uint32_t>(words.size()));
    for (const uint16_t word : words)
        *this << word;
}

std::vector<uint16_t> CArchive::ReadWordArray() {
    const uint32_t count = ReadCount();
    if (count > Remaining() / 2)
        throw CArchiveException(CArchiveException::endOfFile, "The archive ends inside a word array.");
    std::vector<uint16_t> words(count);
    for (uint16_t& word : words)
        *this >> word;
    return words;
}

void CArchive::MapNew(const void* entry) {
    if (m_mapCount >= kMaxMapCount)
        throw CArchiveException(CArchiveException::badIndex, "Too many objects in one archive.");
    m_storeMap.Insert(entry, m_mapCount++);
}

void CArchive::WriteClass(const CRuntimeClass* cls) {
    if (const uint32_t index = m_storeMap.Find(cls)) {
        if (index < kBigObjectTag) {
            *this << static_cast<uint16_t>(kClassTag | index);
        } else {
            *this << kBigObjectTag << (kBigClassTag | index);
        }
        return;
    }
    const std::string name = cls->m_lpszClassName;
    *this << kNewClassTag << cls->StoredSchema() << static_cast<uint16_t>(name.size());
    Write(name.data(), name.size());
    MapNew(cls);
}

void CArchive::WriteObject(const CObject* object) {
    if (!object) {
        *this << kNullTag;
        return;
    }
    if (const uint32_t index = m_storeMap.Find(object)) {
        if (index < kBigObjectTag) {
            *this << static_cast<uint16_t>(index);
        } else {
            *this << kBigObjectTag << index;
        }
        return;
    }
    WriteClass(object->GetRuntimeClass());
    MapNew(object);
    const_cast<CObject*>(object)->Serialize(*this);
}

CObject* CArchive::ReadObject(const CRuntimeClass* expected, bool allowReference) {
    uint16_t tag;
    *this >> tag;
    uint32_t obTag;
    if (tag == kBigObjectTag) {
        *this >> obTag;
    } else {
        obTag = (uint32_t(tag & kClassTag) << 16) | (tag & ~kClassTag);
    }

    const CRuntimeClass* cls = nullptr;
    uint32_t schema = 0;
    if (tag == kNewClassTag) {
        uint16_t storedSchema, nameLen;
        *this >> storedSchema >> nameLen;
        schema = storedSchema;
        std::string name(nameLen, '\0');
        Read(name.data(), nameLen);
        cls = CRuntimeClass::FromName(name);
        if (!cls)
            throw CArchiveException(CArchiveException::badClass, "Unknown class \"" + name + "\" in the archive.");
        if (!cls->IsVersionable() && schema != cls->StoredSchema())
            throw CArchiveException(CArchiveException::badSchema,
                                    "Class \"" + name + "\" has a schema this program cannot read.");
        m_loadMap.push_back({cls, schema, nullptr});
        ++m_mapCount;
    } else if (!(obTag & kBigClassTag)) {
        if (obTag == 0)
            return nullptr;
        // A reference to an object read before: the stream's objects are owned once, so a
        // repeated reference is only valid where the caller does not take ownership.
        if (obTag >= m_loadMap.size() || !m_loadMap[obTag].object || !allowReference)
            throw CArchiveException(CArchiveException::badIndex, "The archive refers to an unknown object.");
        return m_loadMap[obTag].object;
    } else {
        const uint32_t index = obTag & ~kBigClassTag;
        if (index == 0 || index >= m_loadMap.size() || !m_loadMap[index].cls || m_loadMap[index].object)
            throw CArchiveException(CArchiveException::badIndex, "The archive refers to an unknown class.");
        cls = m_loadMap[index].cls;
        schema = m_loadMap[index].schema;
    }

    if (expected && cls != expected)
        throw CArchiveException(CArchiveException::badClass,
                                std::string("Expected class \"") + expected->m_lpszClassName + "\", found \"" +
                                    cls->m_lpszClassName + "\".");
    if (m_loadDepth >= kMaxObjectDepth)
        throw CArchiveException(CArchiveException::tooDeep, "The archive nests its objects too deeply.");
    CObject* object = cls->m_pfnCreateObject();
    const size_t index = m_loadMap.size();
    m_loadMap.push_back({nullptr, 0, object});
    ++m_mapCount;
    m_objectSchema = schema;
    ++m_loadDepth;
    try {
        object->Serialize(*this);
    } catch (...) {
        --m_loadDepth;
        m_loadMap[index].object = nullptr;
        delete object;
        throw;
    }
    --m_loadDepth;
    return object;
}
