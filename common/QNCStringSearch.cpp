#include "common/QNCStringSearch.h"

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
        start = found + pattern.size();
        if (maxCount > 0 && int(m_positions.size()) >= maxCount)
            break;
    }
    return int(m_positions.size());
}

int CQNCStringSearch::FindAllIgnoreCase(const std::string& text, const std::string& pattern, int maxCount) {
    return FindAll(UpperCaseText(text), UpperCaseText(pattern), maxCount);
}

std::string UpperCaseText(const std::string& text) {
    std::string upper(text);
    for (char& c : upper) {
        const auto b = static_cast<unsigned char>(c);
        // a-z, and the accented small letters of U+00E0-U+00FE except the division sign.
        if ((b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFE && b != 0xF7))
            c = static_cast<char>(b - 0x20);
    }
    return upper;
}
