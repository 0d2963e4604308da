// The framework's persistent-object archive: little-endian integers, length-prefixed strings,
// counts, and objects tagged with their class name and schema. Undo snapshots, document copies
// and the setup configuration file all use these exact bytes.
#pragma once

#include "platform/ByteOrder.h"
#include "platform/PointerIndexMap.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

class CArchive;
class CObject;

// A serialisable class as the archive knows it: its name, its schema number (with the
// versionable flag when any stored schema is accepted) and how to create an empty object.
struct CRuntimeClass {
    static constexpr uint32_t VERSIONABLE_SCHEMA = 0x80000000u;

    const char* m_lpszClassName;
    uint32_t m_wSchema;
    CObject* (*m_pfnCreateObject)();
    // The archive form holds fields, strings and lists but no objects, and storing an object
    // only reads it: a long list of such objects is stored on several threads at once.
    bool m_flat = false;

    uint16_t StoredSchema() const { return static_cast<uint16_t>(m_wSchema & 0xFFFFu); }
    bool IsVersionable() const { return (m_wSchema & VERSIONABLE_SCHEMA) != 0; }

    // Registers a class under its name; returns true so that it can initialise a static.
    static bool Register(const CRuntimeClass* cls);
    static const CRuntimeClass* FromName(const std::string& name);
};

class CObject {
public:
    virtual ~CObject() = default;
    virtual const CRuntimeClass* GetRuntimeClass() const = 0;
    virtual void Serialize(CArchive&) {}
};

// Declares the run-time class of a serialisable class (inside the class body).
#define VRK_DECLARE_SERIAL(cls)                                                                    \
public:                                                                                            \
    static const CRuntimeClass classInfo;                                                          \
    static CObject* CreateObject();                                                                \
    const CRuntimeClass* GetRuntimeClass() const override { return &classInfo; }

// Defines it (in the class's source file) and registers it by name.
#define VRK_IMPLEMENT_SERIAL(cls, schema) VRK_IMPLEMENT_SERIAL_CLASS(cls, schema, false)
// The same for a class whose archive form is flat (see CRuntimeClass::m_flat).
#define VRK_IMPLEMENT_SERIAL_FLAT(cls, schema) VRK_IMPLEMENT_SERIAL_CLASS(cls, schema, true)
#define VRK_IMPLEMENT_SERIAL_CLASS(cls, schema, flat)                                              \
    CObject* cls::CreateObject() { return new cls; }                                               \
    const CRuntimeClass cls::classInfo{#cls, (schema), &cls::CreateObject, (flat)};                \
    static const bool cls##_registered = CRuntimeClass::Register(&cls::classInfo);

// Objects that a loading archive may take back in place of reading new ones: a state read over
// one that mostly equals it (an undo step) keeps the objects whose archive form is unchanged.
// Offered only objects of a flat class (their form holds no object that would need a number).
class CArchiveObjectReuse {
public:
    virtual ~CArchiveObjectReuse() = default;
    // An object of class CLS whose archive form is exactly the first LENGTH bytes of NEXT, now
    // owned by the caller; null when there is none.
    virtual CObject* Take(const CRuntimeClass& cls, std::span<const uint8_t> next, size_t& length) = 0;
    // OBJECT, of class CLS, was just read anew from BYTES.
    virtual void Read(const CRuntimeClass& cls, CObject& object, std::span<const uint8_t> bytes) = 0;
};

class CArchiveException : public std::runtime_error {
public:
    enum Cause { endOfFile, badClass, badSchema, badIndex, tooDeep };
    CArchiveException(Cause cause, const std::string& what) : std::runtime_error(what), m_cause(cause) {}
    Cause m_cause;
};

// An archive over a memory buffer. A storing archive appends to the buffer; a loading archive
// reads it from the start and throws CArchiveException when the data breaks off or names a
// class it does not know.
class CArchive {
public:
    enum Mode { store, load };
    // When a storing archive sets the buffer's size: after every write, so that the buffer
    // can be read at any time, or only at Close (and when the archive goes). The second
    // writes a large state into room taken ahead, doubling it as needed, without a call per
    // field; the buffer then must not be read before the archive is closed.
    enum Sizing { sizeEachWrite, sizeAtClose };

    CArchive(std::vector<uint8_t>& buffer, Mode mode, Sizing sizing = sizeEachWrite);
    ~CArchive() { Close(); }
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    // Gives the buffer its final size: exactly the bytes stored. Nothing to do otherwise. An
    // archive sized at close may go on storing after it: it then takes room again.
    void Close() {
        if (m_share) {
            CloseShare();
        } else if (m_put) {
            m_buffer->resize(size_t(m_put - m_buffer->data()));
            m_put = m_end = nullptr;
        }
    }

    bool IsStoring() const { return m_mode == store; }
    bool IsLoading() const { return m_mode == load; }

    // The schema of the object being loaded, for a versionable class's reader.
    uint32_t GetObjectSchema() const { return m_objectSchema; }
    // Bytes not yet read by a loading archive.
    size_t Remaining() const { return m_buffer->size() - m_pos; }

    // Every field of a stored object passes here.
    void Write(const void* data, size_t size) {
        if (m_put && size_t(m_end - m_put) >= size) {
            if (size)
                std::memcpy(m_put, data, size);
            m_put += size;
            return;
        }
        WriteBeyondRoom(data, size);
    }
    void Read(void* data, size_t size);

    CArchive& operator<<(uint8_t v) { return Store(v); }
    CArchive& operator<<(int8_t v) { return Store(static_cast<uint8_t>(v)); }
    CArchive& operator<<(uint16_t v) { return Store(v); }
    CArchive& operator<<(int16_t v) { return Store(static_cast<uint16_t>(v)); }
    CArchive& operator<<(uint32_t v) { return Store(v); }
    CArchive& operator<<(int32_t v) { return Store(static_cast<uint32_t>(v)); }
    CArchive& operator<<(uint64_t v) { return Store(v); }
    CArchive& operator<<(int64_t v) { return Store(static_cast<uint64_t>(v)); }
    CArchive& operator<<(const std::string& s) {
        WriteString(s);
        return *this;
    }

    CArchive& operator>>(uint8_t& v) { return Load(v); }
    CArchive& operator>>(int8_t& v) { return ReadSigned(v); }
    CArchive& operator>>(uint16_t& v) { return Load(v); }
    CArchive& operator>>(int16_t& v) { return ReadSigned(v); }
    CArchive& operator>>(uint32_t& v) { return Load(v); }
    CArchive& operator>>(int32_t& v) { return ReadSigned(v); }
    CArchive& operator>>(uint64_t& v) { return Load(v); }
    CArchive& operator>>(int64_t& v) { return ReadSigned(v); }
    CArchive& operator>>(std::string& s) {
        s = ReadString();
        return *this;
    }

    // Strings: the length as a byte below 0xFF, else 0xFF and a 16-bit length below 0xFFFE,
    // else 0xFF, 0xFFFF and a 32-bit length; then the bytes without terminator.
    void WriteString(const std::string& s);
    std::string ReadString();
    // A loading archive passes every string it reads through the filter: a state read back
    // with some of its texts rewritten. None by default.
    void SetStringFilter(std::function<void(std::string&)> filter) { m_stringFilter = std::move(filter); }
    // A loading archive offers every object of a flat class to REUSE before reading it (null:
    // none). Not while a string filter is set: the objects' texts would have to be rewritten.
    void SetObjectReuse(CArchiveObjectReuse* reuse) { m_reuse = reuse; }

    // Counts: a 16-bit word below 0xFFFF, else 0xFFFF and a 32-bit count.
    void WriteCount(uint32_t count);
    uint32_t ReadCount();

    // A string list: the count, then each string.
    void WriteStringList(const std::vector<std::string>& list);
    std::vector<std::string> ReadStringList();
    // A word array: the count, then each 16-bit word.
    void WriteWordArray(const std::vector<uint16_t>& words);
    std::vector<uint16_t> ReadWordArray();

    // Objects with their class reference; null is written as the word 0, an object written
    // before as a reference to it. A newly loaded object belongs to the caller; a reference to
    // an object loaded before is refused unless the caller allows it (it then owns nothing).
    // An expected class, when given, must be the loaded object's class.
    void WriteObject(const CObject* object);
    // The same bytes as WriteObject for each object in turn. A long list whose objects are all
    // of one flat class is stored on every allowed processor; should one of them throw, the
    // archive holds exactly what the writes before the throw would have left.
    void WriteObjects(std::span<const CObject* const> objects);
    // Objects that hold objects nest their reads; a stream nested deeper than kMaxObjectDepth
    // is refused before it can exhaust the stack.
    CObject* ReadObject(const CRuntimeClass* expected = nullptr, bool allowReference = false);
    static constexpr int kMaxObjectDepth = 256;

    // Room for one share of a long list (see WriteObjects).
    struct ShareRoom;

private:
    // A storing archive over the room of one share.
    explicit CArchive(ShareRoom& room);
    void CloseShare();

    template <std::unsigned_integral T> CArchive& Store(T v) {
        uint8_t bytes[sizeof(T)];
        WriteLE(bytes, v);
        Write(bytes, sizeof(T));
        return *this;
    }
    template <std::unsigned_integral T> CArchive& Load(T& v) {
        uint8_t bytes[sizeof(T)];
        Read(bytes, sizeof(T));
        v = ReadLE<T>(bytes);
        return *this;
    }
    template <class S> CArchive& ReadSigned(S& v) {
        std::make_unsigned_t<S> u;
        Load(u);
        v = static_cast<S>(u);
        return *this;
    }
    // Appends at once, or takes more room for an archive sized at close.
    void WriteBeyondRoom(const void* data, size_t size);
    // The bytes that name an object or class numbered before (an object's number 0 is null).
    void WriteReference(uint32_t index);
    void WriteClassReference(uint32_t index);
    void WriteNewClass(const CRuntimeClass* cls);
    void MapNew(const void* entry);
    // The number OBJECT was given before, or 0 after giving it the next one.
    uint32_t NumberObject(const CObject* object);
    // Capacity for SIZE more bytes, taken in one step (with an eighth to spare for what
    // follows) rather than by doubling: a large list's shares arrive together.
    void ReserveMore(size_t size);
    // Bytes stored so far.
    size_t Stored() const { return m_put ? size_t(m_put - m_buffer->data()) : m_buffer->size(); }

    std::vector<uint8_t>* m_buffer;  // null while storing a share
    Mode m_mode;
    size_t m_pos = 0;
    // An archive sized at close writes at m_put; the buffer's bytes up to m_end are room.
    uint8_t* m_put = nullptr;
    uint8_t* m_end = nullptr;
    Sizing m_sizing;
    uint32_t m_objectSchema = 0xFFFFFFFFu;
    // One index space for classes and objects, starting at 1 (0 is the null reference).
    uint32_t m_mapCount = 1;
    CPointerIndexMap m_storeMap;  // storing: class or object -> index
    struct LoadEntry {
        const CRuntimeClass* cls = nullptr;
        uint32_t schema = 0;
        CObject* object = nullptr;
    };
    std::vector<LoadEntry> m_loadMap;  // loading: index -> class or object
    int m_loadDepth = 0;                // objects being read, one inside the other
    // A storing archive that holds a share of a flat class's objects: they may write no object.
    ShareRoom* m_share = nullptr;
    std::function<void(std::string&)> m_stringFilter;
    CArchiveObjectReuse* m_reuse = nullptr;
};
