#include "model/document/UndoSnapshot.h"

#include "platform/ParallelFor.h"
#include "platform/ProcessorCount.h"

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
// A state with no state before it to compare with is cut on several processors, each a piece
// of at least this many bytes: cutting a megabyte takes about as long as starting ten threads.
constexpr size_t kBytesPerCutSegment = size_t(1) << 20;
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

// The starts of the chunks cut from FROM on, up to the first start at or past UNTIL (kept
// last) or the end of the N bytes.
std::vector<size_t> CutChain(const uint8_t* p, size_t n, size_t from, size_t until) {
    std::vector<size_t> starts{from};
    for (size_t at = from; at < until && at < n;) {
        at += NextCut(p + at, n - at);
        starts.push_back(at);
    }
    return starts;
}

} // namespace

std::vector<size_t> UndoChunkStarts(const uint8_t* p, size_t n, size_t segments) {
    if (n == 0)
        return {};
    segments = std::clamp<size_t>(segments, 1, n);
    std::vector<size_t> bounds(segments + 1);
    for (size_t k = 0; k <= segments; ++k)
        bounds[k] = n * k / segments;
    // Each piece is cut as though a chunk started at its first byte. Where a chunk ends depends
    // only on where it starts, so once the cuts from the start of the bytes meet one of a
    // piece's cuts, they go on as the piece's do; before that they are cut here, one by one
    // (a cut falls where the last 64 bytes say so, so they meet within a chunk or two unless
    // the bytes offer no such place).
    std::vector<std::vector<size_t>> chains(segments);
    ParallelFor(segments, int(segments), [&](size_t k) { chains[k] = CutChain(p, n, bounds[k], bounds[k + 1]); });
    std::vector<size_t> starts(chains[0].begin(), chains[0].end() - 1);
    size_t at = chains[0].back();
    for (size_t k = 1; k < segments; ++k) {
        const std::vector<size_t>& chain = chains[k];
        size_t j = 0;
        while (at < bounds[k + 1]) {
            while (j < chain.size() && chain[j] < at)
                ++j;
            if (j < chain.size() && chain[j] == at) {
                starts.insert(starts.end(), chain.begin() + ptrdiff_t(j), chain.end() - 1);
                at = chain.back();
                break;
            }
            starts.push_back(at);
            at += NextCut(p + at, n - at);
        }
    }
    return starts;
}

// A stretch of archive bytes shared by every snapshot that holds it. While the current state
// holds it, it is a place in the current state's buffer; otherwise it has its own bytes,
// compressed when that pays.
class CUndoChunk {
public:
    CUndoChunk(size_t at, size_t n, uint64_t hash, CUndoMemory& memory)
        : m_at(at), m_size(n), m_hash(hash), m_memory(memory) {
        m_memory.bytes += Held();
    }
    ~CUndoChunk() { m_memory.bytes -= Held(); }
    CUndoChunk(const CUndoChunk&) = delete;
    CUndoChunk& operator=(const CUndoChunk&) = delete;

    size_t Size() const { return m_size; }
    uint64_t Hash() const { return m_hash; }
    bool InCurrent() const { return m_form == Form::current; }
    // The chunk's bytes within the current state's buffer.
    const uint8_t* In(const std::vector<uint8_t>& current) const { return current.data() + m_at; }

    // The bytes are now at AT in the current state's buffer: the chunk's own copy goes.
    void PointInto(size_t at) {
        Replace([&] {
            m_at = at;
            m_form = Form::current;
            std::vector<uint8_t>().swap(m_stored);
        });
    }

    // The chunk leaves the current state, whose buffer is CURRENT: it copies its bytes,
    // compressed unless that does not clearly shrink them or zlib cannot.
    void Keep(const std::vector<uint8_t>& current) {
        if (!InCurrent())
            return;
        const uint8_t* plain = In(current);
        uLongf packedSize = compressBound(uLong(m_size));
        std::vector<uint8_t> packed(packedSize);
        const bool pays = compress2(packed.data(), &packedSize, plain, uLong(m_size), kCompressionLevel) == Z_OK &&
                          packedSize + packedSize / 8 < m_size;
        if (pays) {
            packed.resize(packedSize);
            packed.shrink_to_fit();
        } else {
            packed.assign(plain, plain + m_size);
        }
        Replace([&] {
            m_stored = std::move(packed);
            m_form = pays ? Form::packed : Form::plain;
        });
    }

    void AppendTo(std::vector<uint8_t>& out, const std::vector<uint8_t>& current) const {
        if (m_form != Form::packed) {
            const uint8_t* plain = m_form == Form::current ? In(current) : m_stored.data();
            out.insert(out.end(), plain, plain + m_size);
            return;
        }
        const size_t at = out.size();
        out.resize(at + m_size);
        uLongf plainSize = uLongf(m_size);
        const int rc = uncompress(out.data() + at, &plainSize, m_stored.data(), uLong(m_stored.size()));
        if (rc == Z_MEM_ERROR)
            throw std::bad_alloc();
        if (rc != Z_OK || plainSize != m_size)
            throw std::runtime_error("An undo snapshot could not be expanded: zlib error " + std::to_string(rc));
    }

private:
    enum class Form { current, plain, packed };

    size_t Held() const { return sizeof(*this) + m_stored.capacity(); }
    template <class F> void Replace(F change) {
        m_memory.bytes -= Held();
        change();
        m_memory.bytes += Held();
    }

    std::vector<uint8_t> m_stored;  // empty while the current state holds the chunk
    size_t m_at;                    // where it is in the current state's buffer
    size_t m_size;
    uint64_t m_hash;
    Form m_form = Form::current;
    CUndoMemory& m_memory;
};

CUndoSnapshot::~CUndoSnapshot() = default;

CUndoSnapshot CUndoSnapshot::Make(const std::vector<uint8_t>& bytes, const CUndoSnapshot* current,
                                  const std::vector<uint8_t>& currentBytes, CUndoMemory& memory) {
    CUndoSnapshot snapshot;
    snapshot.m_size = bytes.size();
    const uint8_t* data = bytes.data();
    const std::vector<std::shared_ptr<CUndoChunk>> none;
    const auto& old = current ? current->m_chunks : none;
    const auto same = [&](const CUndoChunk& chunk, size_t at) {
        return std::memcmp(chunk.In(currentBytes), data + at, chunk.Size()) == 0;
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
    constexpr size_t kNotOld = ~size_t(0);
    struct Known {
        std::shared_ptr<CUndoChunk> chunk;
        const uint8_t* bytes;
        size_t oldIndex;  // its place among the current state's chunks
    };
    std::unordered_map<uint64_t, Known> known;
    if (begin < end) {
        known.reserve(old.size() * 2);
        for (size_t i = 0; i < old.size(); ++i)
            known.emplace(old[i]->Hash(), Known{old[i], old[i]->In(currentBytes), i});
    }
    // A chunk equal to an earlier one of these bytes is shared; else it is a new chunk here.
    // Returns the place of the current state's chunk it shares, kNotOld when it shares none.
    const auto add = [&](size_t at, size_t n, uint64_t hash) {
        auto found = known.find(hash);
        if (found != known.end() && found->second.chunk->Size() == n &&
            std::memcmp(found->second.bytes, data + at, n) == 0) {
            snapshot.m_chunks.push_back(found->second.chunk);
            return found->second.oldIndex;
        }
        auto chunk = std::make_shared<CUndoChunk>(at, n, hash, memory);
        known.emplace(hash, Known{chunk, data + at, kNotOld});
        snapshot.m_chunks.push_back(std::move(chunk));
        return kNotOld;
    };
    if (old.empty()) {
        // The first state: nothing to compare with, so its cuts and their hashes are worked out
        // on every allowed processor; the chunks are the ones cutting one by one gives.
        const size_t segments =
            std::min(size_t(std::max(AllowedProcessorCount(), 1)), std::max<size_t>(1, bytes.size() / kBytesPerCutSegment));
        const std::vector<size_t> starts = UndoChunkStarts(data, bytes.size(), segments);
        const auto length = [&](size_t i) { return (i + 1 < starts.size() ? starts[i + 1] : bytes.size()) - starts[i]; };
        std::vector<uint64_t> hashes(starts.size());
        known.reserve(starts.size());
        constexpr size_t kChunksPerTask = 256;
        ParallelFor((starts.size() + kChunksPerTask - 1) / kChunksPerTask, int(segments), [&](size_t task) {
            for (size_t i = task * kChunksPerTask; i < std::min(starts.size(), (task + 1) * kChunksPerTask); ++i)
                hashes[i] = HashBytes(data + starts[i], length(i));
        });
        for (size_t i = 0; i < starts.size(); ++i)
            add(starts[i], length(i), hashes[i]);
        snapshot.m_chunks.shrink_to_fit();
        return snapshot;
    }
    // Once a cut meets a chunk of the current state, the bytes after it mostly go on as they
    // did (an inserted or removed record moves the rest without changing it): the current
    // state's next chunk is tried first, by comparing bytes only. Cutting from the start of
    // an equal chunk would end it at the same place, so the chunks are those a cut would give.
    size_t follow = kNotOld;
    for (size_t at = begin; at < end;) {
        if (follow < old.size() && old[follow]->Size() <= end - at && same(*old[follow], at)) {
            snapshot.m_chunks.push_back(old[follow]);
            at += old[follow++]->Size();
            continue;
        }
        const size_t n = NextCut(data + at, end - at);
        const size_t oldIndex = add(at, n, HashBytes(data + at, n));
        follow = oldIndex == kNotOld ? kNotOld : oldIndex + 1;
        at += n;
    }
    snapshot.m_chunks.insert(snapshot.m_chunks.end(), old.end() - ptrdiff_t(back), old.end());
    snapshot.m_chunks.shrink_to_fit();
    return snapshot;
}

void CUndoSnapshot::TakeOver(const CUndoSnapshot* previous, const std::vector<uint8_t>& previousBytes) {
    // First, while the previous buffer still holds them, the chunks that leave the current
    // state take their copies; only then do this snapshot's chunks move into its buffer.
    if (previous) {
        std::unordered_set<const CUndoChunk*> staying;
        staying.reserve(m_chunks.size() * 2);
        for (const auto& chunk : m_chunks)
            staying.insert(chunk.get());
        for (const auto& chunk : previous->m_chunks)
            if (!staying.count(chunk.get()))
                chunk->Keep(previousBytes);
    }
    size_t at = 0;
    for (const auto& chunk : m_chunks) {
        chunk->PointInto(at);
        at += chunk->Size();
    }
}

void CUndoSnapshot::Release(const CUndoSnapshot& current, const std::vector<uint8_t>& currentBytes) {
    for (const auto& chunk : current.m_chunks)
        if (chunk.use_count() > 1)
            chunk->Keep(currentBytes);
}

void CUndoSnapshot::CopyTo(std::vector<uint8_t>& bytes, const std::vector<uint8_t>& currentBytes) const {
    bytes.clear();
    bytes.reserve(m_size);
    for (const auto& chunk : m_chunks)
        chunk->AppendTo(bytes, currentBytes);
}

size_t CUndoSnapshot::ListBytes() const { return m_chunks.capacity() * sizeof(m_chunks[0]); }
