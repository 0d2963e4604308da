#include "platform/Archive.h"

#include "platform/HeapPages.h"
#include "platform/ParallelFor.h"
#include "platform/ProcessorCount.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <new>

namespace {

constexpr uint16_t kNullTag = 0;
constexpr uint16_t kNewClassTag = 0xFFFF;
constexpr uint16_t kClassTag = 0x8000;
constexpr uint32_t kBigClassTag = 0x80000000u;
constexpr uint16_t kBigObjectTag = 0x7FFF;
constexpr uint32_t kMaxMapCount = 0x3FFFFFFE;
// How much room an archive sized at close takes at a time within the buffer's capacity.
constexpr size_t kRoomStep = 256 * 1024;
// Lists of flat objects this long are stored on several threads, in shares of at least this
// many objects, a few shares a thread so that uneven objects still keep every thread busy.
constexpr size_t kParallelObjects = 4096;
constexpr size_t kObjectsPerShare = 1024;
constexpr size_t kSharesPerThread = 4;

// Objects of a flat class write no object: a share refuses it.
void RefuseInShare(const void* share) {
    if (share)
        throw std::logic_error("An object of a class stored as flat wrote an object of its own.");
}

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
    : m_buffer(&buffer), m_mode(mode), m_sizing(mode == store ? sizing : sizeEachWrite) {
    if (mode == load)
        m_loadMap.resize(1);
}

// The bytes of one share: taken from the C library as they are, never zeroed, and grown in
// place where it can, since every byte of them is written before it is read.
struct CArchive::ShareRoom {
    struct Free {
        void operator()(uint8_t* bytes) const { std::free(bytes); }
    };
    std::unique_ptr<uint8_t, Free> bytes;
    size_t size = 0;
    size_t capacity = 0;

    void Reserve(size_t wanted) {
        if (wanted <= capacity)
            return;
        void* grown = std::realloc(bytes.get(), wanted);
        if (!grown)
            throw std::bad_alloc();
        (void)bytes.release();
        bytes.reset(static_cast<uint8_t*>(grown));
        capacity = wanted;
    }
};

namespace {

// The rooms of the last long list stored, kept for the next one: a large project's undo
// snapshot stores the same list again after every edit, and tens of megabytes of fresh memory
// cost more to fault in than to fill. Their pages stay with the process: a page handed back
// and written again costs as much as a fresh one where writes to it must be tracked.
std::mutex g_spareRoomsMutex;
std::vector<CArchive::ShareRoom>& SpareRooms() {
    static std::vector<CArchive::ShareRoom> rooms;
    return rooms;
}

CArchive::ShareRoom TakeSpareRoom() {
    std::lock_guard lock(g_spareRoomsMutex);
    std::vector<CArchive::ShareRoom>& rooms = SpareRooms();
    if (rooms.empty())
        return {};
    CArchive::ShareRoom room = std::move(rooms.back());
    rooms.pop_back();
    room.size = 0;
    return room;
}

void KeepSpareRooms(std::vector<CArchive::ShareRoom>& used) {
    std::lock_guard lock(g_spareRoomsMutex);
    std::vector<CArchive::ShareRoom>& rooms = SpareRooms();
    rooms.clear();
    for (CArchive::ShareRoom& room : used)
        rooms.push_back(std::move(room));
}

} // namespace

CArchive::CArchive(ShareRoom& room) : m_buffer(nullptr), m_mode(store), m_sizing(sizeAtClose), m_share(&room) {
    m_put = room.bytes.get() + room.size;
    m_end = room.bytes.get() + room.capacity;
}

void CArchive::CloseShare() { m_share->size = size_t(m_put - m_share->bytes.get()); }

void CArchive::WriteBeyondRoom(const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (m_share) {
        CloseShare();
        m_share->Reserve(std::max(2 * m_share->capacity, m_share->size + size));
        std::memcpy(m_share->bytes.get() + m_share->size, bytes, size);
        m_put = m_share->bytes.get() + m_share->size + size;
        m_end = m_share->bytes.get() + m_share->capacity;
        return;
    }
    // Appended at once; an archive sized at close does so with a block larger than a step,
    // copying it in whole without zeroing room for it first.
    if (m_sizing == sizeEachWrite || size >= kRoomStep) {
        Close();
        m_buffer->insert(m_buffer->end(), bytes, bytes + size);
        return;
    }
    const size_t used = Stored();
    // The room is filled with zeros once, when it is taken: within the reserved capacity a
    // step at a time, so that the bytes are still in the cache when the fields overwrite them;
    // beyond it, double the size each time it runs out.
    const size_t capacity = m_buffer->capacity();
    const size_t room = used + size > capacity ? std::max(2 * m_buffer->size(), used + size)
                                               : std::min(capacity, used + std::max(size, kRoomStep));
    m_buffer->resize(room);
    m_put = m_buffer->data() + used;
    m_end = m_buffer->data() + m_buffer->size();
    if (size)
        std::memcpy(m_put, bytes, size);
    m_put += size;
}

void CArchive::ReserveMore(size_t size) {
    const size_t used = Stored();
    if (m_buffer->capacity() - used >= size)
        return;
    Close();
    m_buffer->reserve(used + size + size / 8);
    AdviseLargePages(m_buffer->data() + used, m_buffer->capacity() - used);
}

void CArchive::Read(void* data, size_t size) {
    if (size > Remaining())
        throw CArchiveException(CArchiveException::endOfFile, "The archive ends before its data.");
    if (size)
        std::memcpy(data, m_buffer->data() + m_pos, size);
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
        s.assign(reinterpret_cast<const char*>(m_buffer->data() + m_pos), len);
    } else {
        s.reserve(len);
        for (uint32_t i = 0; i < len; ++i) {
            const uint16_t unit = uint16_t((*m_buffer)[m_pos + 2 * i] | ((*m_buffer)[m_pos + 2 * i + 1] << 8));
            s.push_back(unit < 0x100 ? char(unit) : '?');
        }
    }
    m_pos += bytes;
    if (m_stringFilter)
        m_stringFilter(s);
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

uint32_t CArchive::NumberObject(const CObject* object) {
    if (m_mapCount >= kMaxMapCount) {
        if (const uint32_t index = m_storeMap.Find(object))
            return index;
        MapNew(object);
    }
    const uint32_t index = m_storeMap.FindOrInsert(object, m_mapCount);
    if (!index)
        ++m_mapCount;
    return index;
}

void CArchive::WriteReference(uint32_t index) {
    if (index < kBigObjectTag) {
        *this << static_cast<uint16_t>(index);
    } else {
        *this << kBigObjectTag << index;
    }
}

void CArchive::WriteClassReference(uint32_t index) {
    if (index < kBigObjectTag) {
        *this << static_cast<uint16_t>(kClassTag | index);
    } else {
        *this << kBigObjectTag << (kBigClassTag | index);
    }
}

void CArchive::WriteNewClass(const CRuntimeClass* cls) {
    const std::string name = cls->m_lpszClassName;
    *this << kNewClassTag << cls->StoredSchema() << static_cast<uint16_t>(name.size());
    Write(name.data(), name.size());
    MapNew(cls);
}

void CArchive::WriteObject(const CObject* object) {
    RefuseInShare(m_share);
    if (!object) {
        *this << kNullTag;
        return;
    }
    const CRuntimeClass* cls = object->GetRuntimeClass();
    // An object is numbered after its class, so an object of a class not yet numbered is new.
    if (const uint32_t classIndex = m_storeMap.Find(cls)) {
        if (const uint32_t index = NumberObject(object)) {
            WriteReference(index);
            return;
        }
        WriteClassReference(classIndex);
    } else {
        WriteNewClass(cls);
        MapNew(object);
    }
    const_cast<CObject*>(object)->Serialize(*this);
}

void CArchive::WriteObjects(std::span<const CObject* const> objects) {
    RefuseInShare(m_share);
    // Up to the first object, each the usual way: it brings in the class when it is new.
    size_t first = 0;
    while (first < objects.size() && !objects[first])
        WriteObject(objects[first++]);
    if (first == objects.size())
        return;
    const size_t firstAt = Stored();
    WriteObject(objects[first++]);
    const size_t firstBytes = Stored() - firstAt;
    const std::span<const CObject* const> rest = objects.subspan(first);
    const CRuntimeClass* cls = objects[first - 1]->GetRuntimeClass();
    const int threads = rest.size() >= kParallelObjects && cls->m_flat && !m_share ? AllowedProcessorCount() : 1;
    if (threads < 2 ||
        !std::all_of(rest.begin(), rest.end(), [cls](const CObject* o) { return !o || o->GetRuntimeClass() == cls; })) {
        for (const CObject* object : rest)
            WriteObject(object);
        return;
    }

    // The numbers are given in list order first, as one writer would give them; then the
    // objects are stored in shares on the threads and the shares appended in order.
    constexpr uint32_t kNewObject = ~uint32_t(0);
    constexpr size_t kLookAhead = 16;
    std::vector<uint32_t> numbers(rest.size());
    for (size_t i = 0; i < rest.size(); ++i) {
        if (i + kLookAhead < rest.size() && rest[i + kLookAhead])
            m_storeMap.Prefetch(rest[i + kLookAhead]);
        if (rest[i]) {
            const uint32_t index = NumberObject(rest[i]);
            numbers[i] = index ? index : kNewObject;
        }
    }
    const uint32_t classIndex = m_storeMap.Find(cls);
    const size_t shares = std::min(rest.size() / kObjectsPerShare, size_t(threads) * kSharesPerThread);
    // Each share's room is taken once, from the size of the first object, with some to spare.
    const size_t expected = std::max<size_t>(firstBytes, 64) * 5 / 4;
    std::vector<ShareRoom> stored(shares);
    for (ShareRoom& room : stored)
        room = TakeSpareRoom();
    std::vector<std::exception_ptr> failures(shares);
    ParallelFor(shares, threads, [&](size_t s) {
        const size_t begin = rest.size() * s / shares, end = rest.size() * (s + 1) / shares;
        try {
            stored[s].Reserve((end - begin) * expected);
            // Should an object throw, the share's archive is closed on the way out: its
            // room keeps the bytes written up to the throw.
            CArchive share(stored[s]);
            for (size_t i = begin; i < end; ++i) {
                if (numbers[i] != kNewObject) {
                    share.WriteReference(numbers[i]);
                    continue;
                }
                share.WriteClassReference(classIndex);
                const_cast<CObject*>(rest[i])->Serialize(share);
            }
        } catch (...) {
            failures[s] = std::current_exception();
        }
    });
    size_t total = 0;
    for (const ShareRoom& share : stored)
        total += share.size;
    ReserveMore(total);
    for (size_t s = 0; s < shares; ++s) {
        Write(stored[s].bytes.get(), stored[s].size);
        if (failures[s])
            std::rethrow_exception(failures[s]);
    }
    KeepSpareRooms(stored);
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
    // Only a form written by this program's schema can equal a kept object's.
    CArchiveObjectReuse* const reuse =
        m_reuse && !m_stringFilter && cls->m_flat && schema == cls->StoredSchema() ? m_reuse : nullptr;
    const size_t start = m_pos;
    if (reuse) {
        size_t length = 0;
        if (std::unique_ptr<CObject> kept{reuse->Take(*cls, {m_buffer->data() + m_pos, Remaining()}, length)}) {
            m_loadMap.push_back({nullptr, 0, kept.get()});
            ++m_mapCount;
            m_pos += length;
            return kept.release();
        }
    }
    CObject* object = cls->m_pfnCreateObject();
    const size_t index = m_loadMap.size();
    m_loadMap.push_back({nullptr, 0, object});
    ++m_mapCount;
    m_objectSchema = schema;
    ++m_loadDepth;
    try {
        object->Serialize(*this);
        if (reuse)
            reuse->Read(*cls, *object, {m_buffer->data() + start, m_pos - start});
    } catch (...) {
        --m_loadDepth;
        m_loadMap[index].object = nullptr;
        delete object;
        throw;
    }
    --m_loadDepth;
    return object;
}
