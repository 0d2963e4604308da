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
#include <memory>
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

private:
    static constexpr size_t kInitialBytes = 512;
    struct Kept {
        Fields fields;
        std::vector<uint8_t> bytes;
        bool valid = false;
    };
    std::unique_ptr<Kept> m_kept;
};
