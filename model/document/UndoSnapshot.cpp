#include "model/document/UndoSnapshot.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace {

// Chunk sizes: cuts fall where the rolling hash of the last 64 bytes has its top bits clear,
// one place in 8 KiB on average, never closer than the minimum and never farther than the
// maximum. Small enough that an edit rewrites little, large enough that a big project's
// snapshot stays a few thousand chunks.
constexpr size_t kMinChunk = 4096;
constexpr size_t kMaxChunk = 65536;
constexpr int kCutBits = 13;
constexpr uint64_t kCutMask = ~uint64_t(0) << (64 - kCutBits);
// Chunks are compressed during an edit, so the fastest level.
constexpr int kCompressionLevel = 1;

// A random 64-bit value for each byte value (a fixed sequence, so that cuts fall at the same
// places in every run).
constexpr std::array<uint64_t, 256> MakeGearTable() {
    std::array<uint64_t, 256> table{};
    uint64_t state = 0x243F6A8885A308D3u;
    for (uint64_t& entry : table) {
        state += 0x9E3779B97F4A7C15u;
        uint64_t z = state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        entry = z ^ (z >> 31);
    }
    return table;
}
constexpr std::array<uint64_t, 256> kGear = MakeGearTable();

// Length of the next chunk of the n bytes at p.
size_t NextCut(const uint8_t* p, size_t n) {
    if (n <= kMinChunk)
        return n;
    const size_t end = std::min(n, kMaxChunk);
    // Each step shifts the hash by one bit, so it depends on the last 64 bytes only: start
    // that far before the first allowed cut. Every byte is a possible cut, so that an edit
    // that shifts what follows by any number of bytes still meets the same cuts after it.
    uint64_t h = 0;
    for (size_t i = kMinChunk - 64; i < end; ++i) {
        h = (h << 1) + kGear[p[i]];
        if (i + 1 >= kMinChunk && (h & kCutMask) == 0)
            return i + 1;
    }
    return end;
}

// Finds candidates for sharing; equality is always confirmed on the bytes.
uint64_t HashBytes(const uint8_t* p, size_t n) {
    uint64_t h = 0x9E3779B97F4A7C15u ^ n;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t word;
        std::memcpy(&word, p + i, 8);
        h = (h ^ word) * 0xFF51AFD7ED558CCDu;
        h ^= h >> 32;
    }
    for (; i < n; ++i)
        h = (h ^ p[i]) * 0x100000001B3u;
    return h ^ (h >> 29);
}

} // namespace

// A stretch of archive bytes, plain or compressed, shared by every snapshot that holds it.
class CUndoChunk {
public:
    CUndoChunk(const uint8_t* p, size_t n, uint64_t hash, CUndoMemory& memory)
        : m_plain(p, p + n), m_size(n), m_hash(hash), m_memory(memory) {
        m_memory.bytes += Held();
    }
    ~CUndoChunk() { m_memory.bytes -= Held(); }
    CUndoChunk(const CUndoChunk&) = delete;
    CUndoChunk& operator=(const CUndoChunk&) = delete;

    size_t Size() const { return m_size; }
    uint64_t Hash() const { return m_hash; }
    bool IsPlain() const { return m_packed.empty(); }
    const uint8_t* Plain() const { return m_plain.data(); }

    void Compress() {
        if (!IsPlain())
            return;
        uLongf packedSize = compressBound(uLong(m_size));
        std::vector<uint8_t> packed(packedSize);
        // A chunk that does not clearly shrink, or that zlib cannot compress, stays plain:
        // it is not worth its decompression.
        if (compress2(packed.data(), &packedSize, m_plain.data(), uLong(m_size), kCompressionLevel) != Z_OK ||
            packedSize + packedSize / 8 >= m_size)
            return;
        packed.resize(packedSize);
        packed.shrink_to_fit();
        Replace([&] {
            m_packed = std::move(packed);
            std::vector<uint8_t>().swap(m_plain);
        });
    }

    void Expand() {
        if (IsPlain())
            return;
        std::vector<uint8_t> plain(m_size);
        Inflate(plain.data());
        Replace([&] {
            m_plain = std::move(plain);
            std::vector<uint8_t>().swap(m_packed);
        });
    }

    void AppendTo(std::vector<uint8_t>& out) const {
        if (IsPlain()) {
            out.insert(out.end(), m_plain.begin(), m_plain.end());
            return;
        }
        const size_t at = out.size();
        out.resize(at + m_size);
        Inflate(out.data() + at);
    }

private:
    size_t Held() const { return sizeof(*this) + m_plain.capacity() + m_packed.capacity(); }
    void Inflate(uint8_t* out) const {
        uLongf plainSize = uLongf(m_size);
        const int rc = uncompress(out, &plainSize, m_packed.data(), uLong(m_packed.size()));
        if (rc == Z_MEM_ERROR)
            throw std::bad_alloc();
        if (rc != Z_OK || plainSize != m_size)
            throw std::runtime_error("An undo snapshot could not be expanded: zlib error " + std::to_string(rc));
    }
    template <class F> void Replace(F change) {
        m_memory.bytes -= Held();
        change();
        m_memory.bytes += Held();
    }

    std::vector<uint8_t> m_plain;
    std::vector<uint8_t> m_packed;  // empty while the chunk is plain
    size_t m_size;
    uint64_t m_hash;
    CUndoMemory& m_memory;
};

CUndoSnapshot::~CUndoSnapshot() = default;

CUndoSnapshot CUndoSnapshot::Make(const std::vector<uint8_t>& bytes, const CUndoSnapshot* current,
                                  CUndoMemory& memory) {
    CUndoSnapshot snapshot;
    snapshot.m_size = bytes.size();
    const uint8_t* data = bytes.data();
    const std::vector<std::shared_ptr<CUndoChunk>> none;
    const auto& old = current ? current->m_chunks : none;
    const auto same = [&](const CUndoChunk& chunk, size_t at) {
        return chunk.IsPlain() && std::memcmp(chunk.Plain(), data + at, chunk.Size()) == 0;
    };
    // An edit changes the bytes in one stretch: the current state's chunks before it are
    // found at the same place from the start, and those after it at the same distance from
    // the end, without cutting and hashing those bytes again.
    size_t front = 0, begin = 0;
    while (front < old.size() && begin + old[front]->Size() <= bytes.size() && same(*old[front], begin))
        begin += old[front++]->Size();
    size_t back = 0, end = bytes.size();
    while (back < old.size() - front && old[old.size() - 1 - back]->Size() <= end - begin &&
           same(*old[old.size() - 1 - back], end - old[old.size() - 1 - back]->Size()))
        end -= old[old.size() - 1 - back++]->Size();

    snapshot.m_chunks.reserve(old.size() + (end - begin) / kMinChunk + 1);
    snapshot.m_chunks.insert(snapshot.m_chunks.end(), old.begin(), old.begin() + ptrdiff_t(front));
    // Between them, chunks cut by content: one equal to a chunk of the current state, or to
    // an earlier one of these bytes, is still shared.
    std::unordered_map<uint64_t, std::shared_ptr<CUndoChunk>> known;
    if (begin < end) {
        known.reserve(old.size() * 2);
        for (const auto& chunk : old)
            if (chunk->IsPlain())
                known.emplace(chunk->Hash(), chunk);
    }
    for (size_t at = begin; at < end;) {
        const size_t n = NextCut(data + at, end - at);
        const uint64_t hash = HashBytes(data + at, n);
        auto found = known.find(hash);
        if (found != known.end() && found->second->Size() == n && same(*found->second, at)) {
            snapshot.m_chunks.push_back(found->second);
        } else {
            auto chunk = std::make_shared<CUndoChunk>(data + at, n, hash, memory);
            known.emplace(hash, chunk);
            snapshot.m_chunks.push_back(std::move(chunk));
        }
        at += n;
    }
    snapshot.m_chunks.insert(snapshot.m_chunks.end(), old.end() - ptrdiff_t(back), old.end());
    snapshot.m_chunks.shrink_to_fit();
    return snapshot;
}

void CUndoSnapshot::TakeOver(const CUndoSnapshot* previous) {
    for (const auto& chunk : m_chunks)
        chunk->Expand();
    if (!previous)
        return;
    std::unordered_set<const CUndoChunk*> kept;
    kept.reserve(m_chunks.size() * 2);
    for (const auto& chunk : m_chunks)
        kept.insert(chunk.get());
    for (const auto& chunk : previous->m_chunks)
        if (!kept.count(chunk.get()))
            chunk->Compress();
}

void CUndoSnapshot::CopyTo(std::vector<uint8_t>& bytes) const {
    bytes.clear();
    bytes.reserve(m_size);
    for (const auto& chunk : m_chunks)
        chunk->AppendTo(bytes);
}

size_t CUndoSnapshot::ListBytes() const { return m_chunks.capacity() * sizeof(m_chunks[0]); }
