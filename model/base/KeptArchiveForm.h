// The archive form of a record kept from one store to the next. A large project's undo
// snapshot stores every record after each edit, though an edit changes a few of them; encoding
// a record costs far more than comparing its fields. The kept form holds a copy of the fields it
// was made from: while the record's fields still equal that copy (every field compared, however
// it was changed), a store writes the kept bytes; otherwise the record is encoded again and the
// copy taken anew. Nothing has to be told that a record changed, so no edit can leave a stale form.
//
// Only for records whose archive form holds no objects (a flat class): the kept bytes do not
// depend on where in an archive they stand.
#pragma once

#include "platform/Archive.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <stdexcept>
#include <vector>

template <class Fields> class CKeptArchiveForm {
public:
    CKeptArchiveForm() = default;
    // A copied record starts without a kept form; an assigned one keeps its own, which the next
    // store compares with the assigned fields.
    CKeptArchiveForm(const CKeptArchiveForm&) {}
    CKeptArchiveForm& operator=(const CKeptArchiveForm&) { return *this; }

    // From now on the record's stores keep its form.
    void Enable() {
        if (!m_kept)
            m_kept = std::make_unique<Kept>();
    }
    bool IsEnabled() const { return m_kept != nullptr; }

    // Stores FIELDS, whose own archive writer is ENCODE(archive, fields): the kept bytes while the
    // fields equal the copy they were made from, else what ENCODE writes, kept with a new copy.
    template <class Encode> void Store(CArchive& ar, Fields& fields, Encode encode) {
        Kept& kept = *m_kept;
        if (kept.valid && kept.fields == fields) {
#ifndef NDEBUG
            // The bytes are a function of the fields alone: a record whose writer reads anything
            // else would be stored stale, and every debug run says so.
            std::vector<uint8_t> fresh;
            {
                CArchive check(fresh, CArchive::store);
                encode(check, fields);
            }
            if (fresh != kept.bytes)
                throw std::logic_error("A record's archive form changed while its fields stayed the same.");
#endif
            ar.Write(kept.bytes.data(), kept.bytes.size());
            return;
        }
        kept.valid = false;
        kept.bytes.clear();
        kept.bytes.reserve(kInitialBytes);
        {
            CArchive own(kept.bytes, CArchive::store);
            encode(own, fields);
        }
        kept.fields = fields;
        kept.valid = true;
        ar.Write(kept.bytes.data(), kept.bytes.size());
    }

    // The kept bytes; empty when there are none.
    std::span<const uint8_t> Bytes() const {
        return m_kept && m_kept->valid ? std::span<const uint8_t>(m_kept->bytes) : std::span<const uint8_t>();
    }

    // Reading a state whose next bytes NEXT begin with the kept bytes: FIELDS take back the
    // fields those bytes were made from, UNREAD sets the fields a read does not fill as a new
    // record has them, and the length of the kept bytes is returned. Otherwise nothing changes
    // and the answer is 0. DECODE(archive, fields) is the record's own archive reader.
    template <class Unread, class Decode>
    size_t Restore(Fields& fields, std::span<const uint8_t> next, Unread unread, Decode decode) {
        const std::span<const uint8_t> bytes = Bytes();
        if (bytes.empty() || next.size() < bytes.size() || std::memcmp(next.data(), bytes.data(), bytes.size()) != 0)
            return 0;
        if (!(fields == m_kept->fields))
            fields = m_kept->fields;
        unread(fields);
#ifndef NDEBUG
        // Taken back, the record must be the one a read of the same bytes gives.
        std::vector<uint8_t> copy(bytes.begin(), bytes.end());
        Fields read = fields;
        {
            CArchive check(copy, CArchive::load);
            decode(check, read);
        }
        if (!(read == fields))
            throw std::logic_error("A record taken back from its archive form differs from one read from it.");
#else
        (void)decode;
#endif
        return bytes.size();
    }

    // FIELDS were just read from BYTES: those are their form from now on.
    void Take(const Fields& fields, std::span<const uint8_t> bytes) {
        Enable();
        Kept& kept = *m_kept;
        kept.valid = false;
        kept.bytes.assign(bytes.begin(), bytes.end());
        kept.fields = fields;
        kept.valid = true;
    }

private:
    static constexpr size_t kInitialBytes = 512;
    struct Kept {
        Fields fields;
        std::vector<uint8_t> bytes;
        bool valid = false;
    };
    std::unique_ptr<Kept> m_kept;
};
