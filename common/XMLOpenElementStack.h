// The elements that a parse has opened and not yet closed, innermost last, and the search for
// the one that an end tag closes. Most end tags close the innermost element; a search that has
// to go deep (a file full of unclosed elements and stray end tags) switches to an index of the
// names, so that every end tag costs the same however deep the elements nest.
#pragma once

#include "common/QNXMLDocument.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CXMLOpenElementStack {
public:
    // One open element: where its start tag begins in the parsed text (its name follows the
    // '<'), and its table position.
    struct Entry {
        uint32_t nStart;
        uint32_t nNameLength;
        uint32_t iPos;
    };

    CXMLOpenElementStack(std::string_view text, bool ignoreCase);

    bool Empty() const { return m_entries.empty(); }
    size_t Size() const { return m_entries.size(); }
    const Entry& operator[](size_t i) const { return m_entries[i]; }
    const Entry& Back() const { return m_entries.back(); }
    std::string_view Name(const Entry& entry) const {
        return m_text.substr(entry.nStart + 1, entry.nNameLength);
    }

    void Push(const Entry& entry);
    void Pop();
    // The index of the innermost entry that an end tag of this name closes, or Size() when no
    // open element has that name.
    size_t FindClosedBy(std::string_view endName);

private:
    // The end-tag names that close an element of this name, each passed to visit.
    template <class Visit> void ForEachClosingName(std::string_view name, Visit visit) const;
    std::string Key(std::string_view name) const;
    void BuildIndex();

    std::string_view m_text;
    std::vector<Entry> m_entries;
    bool m_ignoreCase;
    bool m_indexed = false;
    // End-tag name -> indices of the open entries it closes, innermost last.
    std::unordered_map<std::string, std::vector<size_t>> m_index;
};
