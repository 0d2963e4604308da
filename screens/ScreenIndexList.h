// The numbers of a screen's numbered elements that are in use, in display order: a fixed number
// of places, the used numbers at the head and -99 in the free places. A count stored above the
// capacity is bounded, while every stored entry is still read so that the file or the archive
// stays in step.
#pragma once

#include "common/XMLOutput.h"
#include "platform/Archive.h"

#include <string>
#include <vector>

class CQNXMLDocument;

// A message ID, element name or default text of a numbered element: FORMAT with one "%d" or
// "%.2d" filled with the number.
std::string FormatIndexed(const char* format, int number);

class CScreenIndexList {
public:
    static constexpr int kFree = -99;

    explicit CScreenIndexList(int capacity) : m_entries(size_t(capacity), kFree) {}

    int GetCapacity() const { return int(m_entries.size()); }
    int GetCount() const { return m_count; }
    // Bounded to 0 .. capacity.
    void SetCount(int count);
    int GetEntry(int place) const { return place >= 0 && place < GetCapacity() ? m_entries[size_t(place)] : kFree; }
    void SetEntry(int place, int number);
    // The used numbers, in order.
    std::vector<int> GetUsed() const { return {m_entries.begin(), m_entries.begin() + m_count}; }

    bool IsUsed(int number) const;
    // Appends the number; false (nothing changed) when every place is taken.
    bool Add(int number);
    // Every place free; the count stays (the caller sets it and the entries next).
    void ClearEntries();
    // Takes the number out of use, closing the gap; false when it was not in use.
    bool Remove(int number);

    // COUNTNAME with the count, then ITEMFORMAT ("Check%d") with each place's number.
    void WriteXML(CXMLOutput out, const char* countName, const char* itemFormat) const;
    // Inside the Screen element: the count, then each entry searched on from the one before; a
    // missing element leaves what it stands for as it was.
    void ReadXML(CQNXMLDocument& doc, const char* countName, const char* itemFormat);
    // Version 1, the count and the entries.
    void Serialize(CArchive& ar);

private:
    std::vector<int> m_entries;
    int m_count = 0;
};
