// A record's fields listed once. Each entry names a member, the element that holds it in the
// XML form and how its value is written as text; the one list writes and reads the XML form
// and stores and loads the archive form, so that a field added to it reaches both. An entry
// may belong to one form only, which is how a field that the two forms place differently is
// listed: once where each form has it.
//
// The XML form writes each entry as the next child of the current element, in list order.
// Reading finds every entry among the current element's children in one pass (the first
// element of a name counts, as a search from the first child would find it); a missing element
// keeps the member as it is. The archive form stores the entries in list order.
#pragma once

#include "common/QNXMLDocument.h"
#include "common/XMLOutput.h"
#include "model/base/XMLValues.h"
#include "platform/Archive.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

// How a number is written as element text and read back.
enum class EFieldText : uint8_t {
    // The decimal value of the member's type.
    Decimal,
    // A signed 32-bit member written and read as its unsigned 32-bit value (-1 as
    // "4294967295").
    Unsigned,
    // A colour written as "rrggbb" with format="hex"; reading also takes format="dec".
    HexColor,
    // A 64-bit time. The XML form holds the signed decimal of its low 32 bits and reads back
    // as unsigned with the high half 0; the archive form is a tag and the 64-bit value.
    Time,
};

namespace field {
inline constexpr uint16_t kXMLOnly = 1;
inline constexpr uint16_t kArchiveOnly = 2;
// Reading reports failure when the element is missing.
inline constexpr uint16_t kRequired = 4;
// Sets of fields that a writer may be asked to leave out of the XML form.
inline constexpr uint16_t kOptionalSet1 = 0x100;
inline constexpr uint16_t kOptionalSet2 = 0x200;
} // namespace field

namespace fieldtable {
// Stores or loads a value, as the archive goes.
template <class T> void Exchange(CArchive& ar, T& value) {
    if (ar.IsStoring())
        ar << value;
    else
        ar >> value;
}
void ExchangeStringList(CArchive& ar, std::vector<std::string>& list);
void StoreTime(CArchive& ar, uint64_t time);
uint64_t LoadTime(CArchive& ar);
} // namespace fieldtable

template <class R> class CFieldTable {
public:
    using WriteFn = void (*)(CXMLOutput, const R&);
    using ReadFn = void (*)(CQNXMLDocument&, R&);
    using ArchiveFn = void (*)(CArchive&, R&);

    // A part of the record with a form of its own in each format (a sub-record, a list). A
    // missing function leaves the part out of that form. The reader runs after the fields,
    // with the child position reset, and finds its own elements.
    struct Custom {
        WriteFn write = nullptr;
        ReadFn read = nullptr;
        ArchiveFn archive = nullptr;
    };
    // The schema number that opens an archive form; loading reads it and goes on.
    struct ArchiveVersion {
        int32_t value;
    };

    class Entry {
    public:
        template <class T>
        Entry(const char* name, T R::*member, uint16_t flags = 0)
            : m_kind(kField), m_name(name), m_flags(flags), m_member(member) {}
        template <class T>
        Entry(const char* name, T R::*member, EFieldText text, uint16_t flags = 0)
            : m_kind(kField), m_name(name), m_flags(flags), m_text(text), m_member(member) {}
        // A list element holding one item element per string; the archive's string list. A
        // list element missing from the XML form empties the list, then calls missing.
        Entry(const char* name, const char* itemName, std::vector<std::string> R::*list,
              void (*missing)(std::vector<std::string>&) = nullptr, uint16_t flags = 0)
            : m_kind(kList), m_name(name), m_flags(flags), m_itemName(itemName), m_list(list),
              m_missing(missing) {}
        // An element holding the entries of another table; inline in the archive form.
        Entry(const char* name, const CFieldTable& group, uint16_t flags = 0)
            : m_kind(kGroup), m_name(name), m_flags(flags), m_group(&group) {}
        Entry(Custom custom, uint16_t flags = 0)
            : m_kind(kCustom), m_flags(flags), m_custom(custom) {}
        Entry(ArchiveVersion version)
            : m_kind(kVersion), m_flags(field::kArchiveOnly), m_version(version.value) {}

    private:
        friend class CFieldTable;
        enum Kind : uint8_t { kField, kList, kGroup, kCustom, kVersion };
        using Member = std::variant<std::string R::*, bool R::*, uint8_t R::*, uint16_t R::*,
                                    int32_t R::*, uint32_t R::*, uint64_t R::*>;

        bool InXML() const { return (m_flags & field::kArchiveOnly) == 0; }
        bool InArchive() const { return (m_flags & field::kXMLOnly) == 0; }
        void Write(CXMLOutput out, const R& record) const;
        void Read(CQNXMLDocument& doc, uint32_t pos, R& record) const;
        void Serialize(CArchive& ar, R& record) const;

        Kind m_kind;
        const char* m_name = nullptr;
        uint16_t m_flags = 0;
        EFieldText m_text = EFieldText::Decimal;
        Member m_member{};
        const char* m_itemName = nullptr;
        std::vector<std::string> R::*m_list = nullptr;
        void (*m_missing)(std::vector<std::string>&) = nullptr;
        const CFieldTable* m_group = nullptr;
        Custom m_custom{};
        int32_t m_version = 0;
    };

    CFieldTable(std::initializer_list<Entry> entries)
        : m_entries(entries), m_names(entries.size()), m_nextNamed(entries.size(), kNone) {
        for (size_t i = 0; i < m_entries.size(); ++i) {
            if (m_entries[i].m_name)
                m_names[i] = m_entries[i].m_name;
            if (m_entries[i].InXML() && m_entries[i].m_name)
                m_byName.emplace(m_names[i], i);
        }
        // The entries a name finds, in list order: the order a writer gives their elements in.
        size_t last = kNone;
        for (size_t i = 0; i < m_entries.size(); ++i) {
            if (!m_entries[i].InXML() || !m_entries[i].m_name || m_byName.at(m_names[i]) != i)
                continue;
            (last == kNone ? m_firstNamed : m_nextNamed[last]) = i;
            last = i;
        }
    }

    // Writes the XML form's entries in order, leaving out the optional sets named in omit.
    void WriteXML(CXMLOutput out, const R& record, uint16_t omit = 0) const {
        for (const Entry& entry : m_entries)
            if (entry.InXML() && (entry.m_flags & omit) == 0)
                entry.Write(out, record);
    }

    // Reads the XML form from the children of the current element; false when a required
    // field is missing (the others are read all the same). Leaves the child position reset,
    // or, given the name of an element that no entry reads, on the first child of that name
    // (reset without one), found in the same pass for the caller to read it.
    bool ReadXML(CQNXMLDocument& doc, R& record, const char* leaveOn = nullptr) const {
        // Where each entry's element is; on the stack for the tables of this program.
        constexpr size_t kOnStack = 96;
        uint32_t onStack[kOnStack];
        std::vector<uint32_t> onHeap;
        if (m_entries.size() > kOnStack)
            onHeap.resize(m_entries.size());
        uint32_t* const found = onHeap.empty() ? onStack : onHeap.data();
        std::fill_n(found, m_entries.size(), 0);
        doc.ResetChildPosition();
        if (!doc.GetPosition())
            doc.FindElement();
        // The children are looked at through the table, not the cursors: only those a field
        // takes count as read, so that an element no field knows is noticed. A file written by
        // this program has them in the table's order, so each name is first compared with the
        // entry after the last one found, and looked up only when it is not that one.
        size_t expected = m_firstNamed;
        uint32_t leaveAt = 0;
        for (uint32_t pos = doc.GetPosition() ? doc.ElementAt(doc.GetPosition()).iElemChild : 0; pos;
             pos = doc.ElementAt(pos).iElemNext) {
            size_t i = expected;
            if (i == kNone || !doc.ElementNameIs(pos, m_names[i])) {
                const std::string_view name = doc.GetElementNameViewAt(pos);
                const auto it = m_byName.find(name);
                if (it == m_byName.end()) {
                    if (leaveOn && !leaveAt && name == leaveOn)
                        leaveAt = pos;
                    continue;
                }
                i = it->second;
            }
            expected = m_nextNamed[i];
            if (!found[i]) {
                found[i] = pos;
                doc.MarkVisited(pos);
            }
        }
        bool complete = true;
        for (size_t i = 0; i < m_entries.size(); ++i) {
            const Entry& entry = m_entries[i];
            if (!entry.InXML())
                continue;
            if (entry.m_kind == Entry::kCustom) {
                if (entry.m_custom.read) {
                    doc.ResetChildPosition();
                    entry.m_custom.read(doc, record);
                }
            } else if (found[i]) {
                entry.Read(doc, found[i], record);
            } else if (entry.m_kind == Entry::kList) {
                (record.*entry.m_list).clear();
                if (entry.m_missing)
                    entry.m_missing(record.*entry.m_list);
            } else if (entry.m_flags & field::kRequired) {
                complete = false;
            }
        }
        doc.ResetChildPosition();
        if (leaveAt)
            doc.SetPositions(doc.GetParentPosition(), doc.GetPosition(), leaveAt);
        return complete;
    }

    // Stores or loads the archive form's entries in order.
    void Serialize(CArchive& ar, R& record) const {
        for (const Entry& entry : m_entries)
            if (entry.InArchive())
                entry.Serialize(ar, record);
    }

private:
    static constexpr size_t kNone = SIZE_MAX;

    std::vector<Entry> m_entries;
    // Each entry's element name, measured once (empty for an entry without one); the names
    // are the tables' own constant texts.
    std::vector<std::string_view> m_names;
    std::unordered_map<std::string_view, size_t> m_byName;
    // The first entry a name finds, and after each such entry the next one.
    size_t m_firstNamed = kNone;
    std::vector<size_t> m_nextNamed;
};

template <class R> void CFieldTable<R>::Entry::Write(CXMLOutput out, const R& record) const {
    switch (m_kind) {
    case kList:
        WriteXMLStringList(out, record.*m_list, m_name, m_itemName);
        return;
    case kGroup:
        if (out.Open(m_name)) {
            m_group->WriteXML(out, record);
            out.Close();
        }
        return;
    case kCustom:
        if (m_custom.write)
            m_custom.write(out, record);
        return;
    case kVersion:
        return;
    case kField:
        break;
    }
    std::visit(
        [&](auto member) {
            const auto& value = record.*member;
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::string>) {
                WriteXMLString(out, m_name, value);
            } else if constexpr (std::is_same_v<T, bool>) {
                WriteXMLBool(out, m_name, value);
            } else if constexpr (std::is_same_v<T, uint8_t>) {
                WriteXMLByte(out, m_name, value);
            } else if constexpr (std::is_same_v<T, uint16_t>) {
                WriteXMLShort(out, m_name, value);
            } else if constexpr (std::is_same_v<T, int32_t>) {
                if (m_text == EFieldText::Unsigned)
                    WriteXMLUInt(out, m_name, uint32_t(value));
                else
                    WriteXMLInt(out, m_name, value);
            } else if constexpr (std::is_same_v<T, uint32_t>) {
                if (m_text == EFieldText::HexColor)
                    WriteXMLColor(out, m_name, value, 'h');
                else
                    WriteXMLUInt(out, m_name, value);
            } else if constexpr (std::is_same_v<T, uint64_t>) {
                if (m_text == EFieldText::Time)
                    WriteXMLInt(out, m_name, int32_t(uint32_t(value)));
                else
                    WriteXMLUInt64(out, m_name, value);
            }
        },
        m_member);
}

template <class R>
void CFieldTable<R>::Entry::Read(CQNXMLDocument& doc, uint32_t pos, R& record) const {
    if (m_kind == kList) {
        ReadXMLStringList(doc, record.*m_list, pos, m_itemName);
        return;
    }
    if (m_kind == kGroup) {
        doc.SetPositions(doc.GetParentPosition(), doc.GetPosition(), pos);
        if (!doc.EnterElement())
            return;
        m_group->ReadXML(doc, record);
        doc.LeaveElement();
        return;
    }
    std::visit(
        [&](auto member) {
            auto& value = record.*member;
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, int32_t>) {
                if (m_text == EFieldText::Unsigned) {
                    uint32_t stored = uint32_t(value);
                    ReadXMLULong(doc, pos, stored);
                    value = int32_t(stored);
                } else {
                    ReadXMLInt(doc, pos, value);
                }
            } else if constexpr (std::is_same_v<T, uint32_t>) {
                if (m_text == EFieldText::HexColor)
                    ReadXMLColor(doc, pos, value);
                else
                    ReadXMLULong(doc, pos, value);
            } else if constexpr (std::is_same_v<T, uint64_t>) {
                if (m_text == EFieldText::Time)
                    ReadXMLTime(doc, pos, value);
                else
                    ReadXMLUInt64(doc, pos, value);
            } else if constexpr (std::is_same_v<T, std::string>) {
                ReadXMLString(doc, pos, value);
            } else if constexpr (std::is_same_v<T, bool>) {
                ReadXMLBool(doc, pos, value);
            } else if constexpr (std::is_same_v<T, uint8_t>) {
                ReadXMLByte(doc, pos, value);
            } else {
                ReadXMLShort(doc, pos, value);
            }
        },
        m_member);
}

template <class R> void CFieldTable<R>::Entry::Serialize(CArchive& ar, R& record) const {
    switch (m_kind) {
    case kList:
        fieldtable::ExchangeStringList(ar, record.*m_list);
        return;
    case kGroup:
        m_group->Serialize(ar, record);
        return;
    case kCustom:
        if (m_custom.archive)
            m_custom.archive(ar, record);
        return;
    case kVersion:
        if (ar.IsStoring()) {
            ar << m_version;
        } else {
            int32_t version;
            ar >> version;
        }
        return;
    case kField:
        break;
    }
    std::visit(
        [&](auto member) {
            auto& value = record.*member;
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, bool>) {
                if (ar.IsStoring()) {
                    ar << uint8_t(value ? 1 : 0);
                } else {
                    uint8_t stored;
                    ar >> stored;
                    value = stored != 0;
                }
            } else if constexpr (std::is_same_v<T, uint64_t>) {
                if (m_text != EFieldText::Time)
                    fieldtable::Exchange(ar, value);
                else if (ar.IsStoring())
                    fieldtable::StoreTime(ar, value);
                else
                    value = fieldtable::LoadTime(ar);
            } else {
                fieldtable::Exchange(ar, value);
            }
        },
        m_member);
}
