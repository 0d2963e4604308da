/*
 * Keeps the used numbers packed at the head of a fixed-size vector, with m_count marking where
 * they end. Searching, removing and writing stop at that mark, so it must never exceed the
 * capacity; SetCount, Add and both readers see to that.
 */
#include "screens/ScreenIndexList.h"

#include "common/QNXMLDocument.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <cstdio>

std::string FormatIndexed(const char* format, int number) {
    char text[160];
    // Text beyond 159 characters is cut off.
    std::snprintf(text, sizeof text, format, number);
    return text;
}

void CScreenIndexList::SetCount(int count) { m_count = std::clamp(count, 0, GetCapacity()); }

void CScreenIndexList::SetEntry(int place, int number) {
    if (place >= 0 && place < GetCapacity())
        m_entries[size_t(place)] = number;
}

bool CScreenIndexList::IsUsed(int number) const {
    return std::find(m_entries.begin(), m_entries.begin() + m_count, number) != m_entries.begin() + m_count;
}

// Duplicates are not looked for; Remove would then take out only the first of them.
bool CScreenIndexList::Add(int number) {
    if (m_count >= GetCapacity())
        return false;
    m_entries[size_t(m_count++)] = number;
    return true;
}

void CScreenIndexList::ClearEntries() { std::fill(m_entries.begin(), m_entries.end(), kFree); }

bool CScreenIndexList::Remove(int number) {
    const auto used = m_entries.begin() + m_count;
    const auto it = std::find(m_entries.begin(), used, number);
    if (it == used)
        return false;
    // With 4, 7, 9 in use, removing 7 moves 9 to place 1, frees place 2 and leaves a count of 2.
    std::move(it + 1, used, it);
    m_entries[size_t(--m_count)] = kFree;
    return true;
}

void CScreenIndexList::WriteXML(CXMLOutput out, const char* countName, const char* itemFormat) const {
    out.AddNumber(countName, int32_t(m_count));
    for (int place = 0; place < m_count; ++place)
        out.AddNumber(FormatIndexed(itemFormat, place), int32_t(m_entries[size_t(place)]));
}

void CScreenIndexList::ReadXML(CQNXMLDocument& doc, const char* countName, const char* itemFormat) {
    doc.ResetChildPosition();
    if (!doc.FindChildElement(countName))
        return;
    const int stored = TextToInt32(doc.GetChildElementText());
    // Entries past the capacity have no place; reading stops there.
    const int count = std::clamp(stored, 0, GetCapacity());
    m_count = count;
    // Each search goes on from the last element found, so the entries are expected in ascending
    // order after the count.
    for (int place = 0; place < count; ++place)
        if (doc.FindChildElement(FormatIndexed(itemFormat, place)))
            m_entries[size_t(place)] = TextToInt32(doc.GetChildElementText());
    doc.ResetChildPosition();
}

void CScreenIndexList::Serialize(CArchive& ar) {
    int32_t version = 1;
    if (ar.IsStoring()) {
        ar << version << int32_t(m_count);
        for (int place = 0; place < m_count; ++place)
            ar << int32_t(m_entries[size_t(place)]);
        return;
    }
    // The version is read to get past it to the count.
    int32_t stored = 0;
    ar >> version >> stored;
    // Every stored entry is read, so that the next field comes from its own place.
    for (int32_t place = 0; place < stored; ++place) {
        int32_t number = 0;
        ar >> number;
        if (place < GetCapacity())
            m_entries[size_t(place)] = number;
    }
    // With 12 entries stored and a capacity of 10, all 12 are read, the first 10 kept and the
    // count becomes 10. A negative count reads no entries and becomes 0.
    SetCount(stored);
}
