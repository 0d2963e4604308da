/*
 * Orders dotted version texts by number and finds where a text belongs in a sorted list. A version
 * is split into parts, each reduced to a sign and bare digits, and the two lists are compared pair
 * by pair until one differs. Values stay digit strings, so a long part cannot overflow.
 */
#include "common/StringOrdering.h"

#include "common/TextFormatting.h"

#include <algorithm>

namespace {

constexpr size_t kMaxVersionParts = 200;

// A part's value held exactly, whatever its number of digits.
struct PartValue {
    bool negative = false;
    std::string magnitude;  // decimal digits without leading zeros; empty for 0
};

PartValue ParsePart(const std::string& part) {
    PartValue value;
    if (part.empty() || !IsDigitText(part, true))
        return value;
    const char first = part[0];
    const size_t digits = (first == '+' || first == '-') ? 1 : 0;
    const size_t nonZero = part.find_first_not_of('0', digits);
    // No nonzero digit is found in "000", "-0" or a lone sign; the default value keeps negative
    // false, so "-0" equals "0".
    if (nonZero == std::string::npos)
        return value;
    value.magnitude = part.substr(nonZero);
    value.negative = first == '-';
    return value;
}

int Compare(const PartValue& a, const PartValue& b) {
    if (a.negative != b.negative)
        return a.negative ? -1 : 1;
    // Without leading zeros the longer magnitude is the larger, so "10" beats "9" before any digit
    // is compared. Two negatives reverse the result: -10 sorts below -9.
    int order;
    if (a.magnitude.size() != b.magnitude.size())
        order = a.magnitude.size() < b.magnitude.size() ? -1 : 1;
    else
        order = a.magnitude.compare(b.magnitude) < 0 ? -1 : (a.magnitude == b.magnitude ? 0 : 1);
    return a.negative ? -order : order;
}

std::vector<PartValue> SplitVersion(const std::string& text) {
    size_t pos = (!text.empty() && (text[0] == 'V' || text[0] == 'v')) ? 1 : 0;
    std::vector<PartValue> parts;
    while (parts.size() < kMaxVersionParts) {
        const size_t dot = text.find('.', pos);
        parts.push_back(ParsePart(text.substr(pos, dot == std::string::npos ? std::string::npos : dot - pos)));
        if (dot == std::string::npos)
            break;
        // After a final dot pos equals the text's size, which substr accepts: "1." gives the parts
        // 1 and 0.
        pos = dot + 1;
    }
    return parts;
}

} // namespace

int CompareVersionStrings(const std::string& first, const std::string& second) {
    const std::vector<PartValue> a = SplitVersion(first);
    const std::vector<PartValue> b = SplitVersion(second);
    const PartValue zero;
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const int order = Compare(i < a.size() ? a[i] : zero, i < b.size() ? b[i] : zero);
        if (order != 0)
            return order;
    }
    return 0;
}

std::optional<size_t> FindSortedPosition(const std::vector<std::string>* list, const std::string& text) {
    if (!list)
        return std::nullopt;
    // Walked from the head, so a list that is not quite sorted still gets the first greater
    // element; std::string compares its bytes as unsigned values, like strcmp.
    const auto it = std::find_if(list->begin(), list->end(), [&](const std::string& s) { return s > text; });
    // An empty list ends here too, giving the same result as a null one.
    if (it == list->end())
        return std::nullopt;
    return size_t(it - list->begin());
}
