// The names of the elements that a parse has opened and not yet closed, for finding the one an
// end tag closes when it lies deep. The parser compares an end tag with the innermost open
// elements first; only a document that nests deeper than that and holds end tags matching none
// of them (a file full of unclosed elements and stray end tags) starts the index, so that every
// such end tag costs the same however deep the elements nest.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CXMLOpenNameIndex {
public:
    explicit CXMLOpenNameIndex(bool ignoreCase) : m_ignoreCase(ignoreCase) {}

    bool Active() const { return m_active; }
    // From now on every element opened is added and every element closed removed; the
    // elements open so far are added first, outermost first.
    void Activate() { m_active = true; }

    // An element of that name was opened at that table position.
    void Add(std::string_view name, uint32_t pos);
    // The innermost open element of that name was closed.
    void Remove(std::string_view name);
    // The position of the innermost open element that an end tag of this name closes, or 0.
    uint32_t Find(std::string_view endName) const;

private:
    // The end-tag names that close an element of this name, each passed to visit.
    template <class Visit> void ForEachClosingName(std::string_view name, Visit visit) const;
    std::string Key(std::string_view name) const;

    bool m_ignoreCase;
    bool m_active = false;
    // End-tag name -> positions of the open elements it closes, innermost last.
    std::unordered_map<std::string, std::vector<uint32_t>> m_positions;
};
