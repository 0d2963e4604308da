/*
 * Keeps the open elements of a parse in a vector and answers which of them an end tag closes.
 * Names are not stored but viewed in the parsed text, which must therefore outlive the stack. The
 * first search that misses the innermost 32 entries while more are open builds a map from closing
 * names to entry indices; from then on Push and Pop keep the map in step with the vector.
 */
#include "common/XMLOpenElementStack.h"

namespace {

// How many open elements an end tag is compared with, innermost first, before the names are
// indexed.
constexpr size_t kLinearSearch = 32;

unsigned char Lower(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? c + 32 : c;
}

bool ClosingNameEnd(char c) {
    return c == ' ' || c == '=' || c == '/' || c == '[' || c == ']';
}

} // namespace

CXMLOpenElementStack::CXMLOpenElementStack(std::string_view text, bool ignoreCase)
    : m_text(text), m_ignoreCase(ignoreCase) {
    m_entries.reserve(6);
}

// An end tag closes an element when its name is the element's name, or the part of it before
// one of " =/[]".
template <class Visit>
void CXMLOpenElementStack::ForEachClosingName(std::string_view name, Visit visit) const {
    // For "a/b=c" the visits are "a", "a/b" and "a/b=c". Their lengths differ, so an element
    // enters each list of the index at most once, and Pop can take exactly one index from each.
    for (size_t i = 0; i < name.size(); ++i)
        if (ClosingNameEnd(name[i]))
            visit(name.substr(0, i));
    visit(name);
}

std::string CXMLOpenElementStack::Key(std::string_view name) const {
    std::string key(name);
    if (m_ignoreCase)
        for (char& c : key)
            c = char(Lower(uint8_t(c)));
    return key;
}

void CXMLOpenElementStack::BuildIndex() {
    m_indexed = true;
    // Goes from the outermost entry inward, so that every list ends with its innermost entry.
    for (size_t i = 0; i < m_entries.size(); ++i)
        ForEachClosingName(Name(m_entries[i]),
                           [&](std::string_view name) { m_index[Key(name)].push_back(i); });
}

void CXMLOpenElementStack::Push(const Entry& entry) {
    if (m_entries.size() == m_entries.capacity())
        m_entries.reserve(m_entries.capacity() * 2 + 6);
    m_entries.push_back(entry);
    if (m_indexed)
        ForEachClosingName(Name(entry), [&](std::string_view name) {
            m_index[Key(name)].push_back(m_entries.size() - 1);
        });
}

void CXMLOpenElementStack::Pop() {
    // Runs before the entry is dropped, as the name is read through it. The innermost entry's
    // index is the last of each of its lists; an emptied list is erased, so that FindClosedBy can
    // take back() of any list it finds.
    if (m_indexed)
        ForEachClosingName(Name(m_entries.back()), [&](std::string_view name) {
            auto it = m_index.find(Key(name));
            it->second.pop_back();
            if (it->second.empty())
                m_index.erase(it);
        });
    m_entries.pop_back();
}

size_t CXMLOpenElementStack::FindClosedBy(std::string_view endName) {
    if (!m_indexed) {
        // With 40 entries open, stop is 8 and entries 39 down to 8 are compared; with 32 or fewer,
        // stop is 0 and a miss is final.
        const size_t stop = m_entries.size() > kLinearSearch ? m_entries.size() - kLinearSearch : 0;
        for (size_t i = m_entries.size(); i-- > stop;) {
            if (XMLNameEquals(endName, Name(m_entries[i]), m_ignoreCase))
                return i;
        }
        if (stop == 0)
            return m_entries.size();
        BuildIndex();
    }
    auto it = m_index.find(Key(endName));
    return it == m_index.end() ? m_entries.size() : it->second.back();
}
