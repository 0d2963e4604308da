// Finds every occurrence of a literal pattern in a text: left to right, never overlapping.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CQNCStringSearch {
public:
    virtual ~CQNCStringSearch() = default;

    // Fills the positions with the byte offsets of the occurrences of pattern in text, in
    // ascending order; a maximum count of 0 means no limit. An empty pattern finds nothing.
    // Returns the number found.
    int FindAll(const std::string& text, const std::string& pattern, int maxCount = 0);
    // The same without regard to letter case. Upper-casing keeps every byte length, so the
    // positions are valid in the given text.
    int FindAllIgnoreCase(const std::string& text, const std::string& pattern, int maxCount = 0);

    const std::vector<int32_t>& GetPositions() const { return m_positions; }

private:
    std::vector<int32_t> m_positions;
};
