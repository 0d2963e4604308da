/*
 * Maps each name an end tag may carry to a stack of table positions, so that Find needs one hash
 * lookup. Add and Remove walk the same closing names, and Remove takes the last position of each
 * list without comparing it, so elements must be removed in the reverse order of their adding.
 * Position 0 is Find's answer for no match and cannot stand for an element.
 */
#include "common/XMLOpenNameIndex.h"

#include "platform/TextCase.h"

// An end tag closes an element when its name is the element's name, or the part of it before
// one of " =/[]".
template <class Visit>
void CXMLOpenNameIndex::ForEachClosingName(std::string_view name, Visit visit) const {
    for (size_t i = 0; i < name.size(); ++i)
        if (name[i] == ' ' || name[i] == '=' || name[i] == '/' || name[i] == '[' || name[i] == ']')
            visit(name.substr(0, i));
    visit(name);
}

std::string CXMLOpenNameIndex::Key(std::string_view name) const {
    return m_ignoreCase ? AsciiLowerCase(std::string(name)) : std::string(name);
}

void CXMLOpenNameIndex::Add(std::string_view name, uint32_t pos) {
    ForEachClosingName(name,
                       [&](std::string_view closing) { m_positions[Key(closing)].push_back(pos); });
}

void CXMLOpenNameIndex::Remove(std::string_view name) {
    ForEachClosingName(name, [&](std::string_view closing) {
        auto it = m_positions.find(Key(closing));
        it->second.pop_back();
        if (it->second.empty())
            m_positions.erase(it);
    });
}

uint32_t CXMLOpenNameIndex::Find(std::string_view endName) const {
    auto it = m_positions.find(Key(endName));
    return it == m_positions.end() ? 0 : it->second.back();
}
