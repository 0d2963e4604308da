/*
 * Searches by repeated std::string::find and keeps the offsets in a member that the next search
 * clears; the variant without letter case upper-cases both texts first.
 */
#include "common/QNCStringSearch.h"

#include "platform/TextCase.h"

int CQNCStringSearch::FindAll(const std::string& text, const std::string& pattern, int maxCount) {
    m_positions.clear();
    if (pattern.empty())
        return 0;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t found = text.find(pattern, start);
        if (found == std::string::npos)
            break;
        m_positions.push_back(static_cast<int32_t>(found));
        // Going on behind the match prevents overlaps: "aa" in "aaaa" is found at 0 and 2.
        start = found + pattern.size();
        if (maxCount > 0 && int(m_positions.size()) >= maxCount)
            break;
    }
    return int(m_positions.size());
}

int CQNCStringSearch::FindAllIgnoreCase(const std::string& text, const std::string& pattern, int maxCount) {
    return FindAll(Latin1UpperCase(text), Latin1UpperCase(pattern), maxCount);
}
