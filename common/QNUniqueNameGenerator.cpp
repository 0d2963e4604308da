#include "common/QNUniqueNameGenerator.h"

#include <algorithm>
#include <utility>

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The counter is kept as decimal digits so that a name ending in any number of digits
// numbers on without overflow.
std::string WithoutLeadingZeros(const std::string& digits) {
    const size_t first = digits.find_first_not_of('0');
    return first == std::string::npos ? "0" : digits.substr(first);
}

void Increment(std::string& digits) {
    for (size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
}

bool IsBelow(const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

} // namespace

CQNUniqueNameGenerator::CQNUniqueNameGenerator(std::string prefix, std::string suffix, int width, int firstNumber)
    : m_strPrefix(std::move(prefix)), m_strSuffix(std::move(suffix)), m_nWidth(width), m_nFirstNumber(firstNumber) {}

bool CQNUniqueNameGenerator::IsNameUsed(const std::string& name, const std::vector<std::string>& namesInUse) {
    return std::find(namesInUse.begin(), namesInUse.end(), name) != namesInUse.end();
}

std::string CQNUniqueNameGenerator::GetUniqueName(const std::string& name,
                                                  const std::vector<std::string>& namesInUse) const {
    std::string candidate = name;
    std::string base = name;
    std::string counter = "0";

    // The digits just in front of where the suffix would stand; a run that reaches back to the
    // first character is no trailing number (a name of digits only keeps them in its base).
    std::string trailing;
    if (name.size() > m_strSuffix.size()) {
        const size_t end = name.size() - m_strSuffix.size();
        size_t begin = end;
        while (begin > 0 && IsDigit(name[begin - 1]))
            --begin;
        if (begin > 0 && begin < end)
            trailing = name.substr(begin, end - begin);
    }

    const std::string tail = m_strPrefix + trailing + m_strSuffix;
    if (name.size() > tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0) {
        base = name.substr(0, name.size() - tail.size());
        if (!trailing.empty())
            counter = WithoutLeadingZeros(trailing);
    }

    const std::string first = std::to_string(std::max(m_nFirstNumber, 0));
    const size_t width = size_t(std::max(m_nWidth, 0));
    while (IsNameUsed(candidate, namesInUse)) {
        Increment(counter);
        if (IsBelow(counter, first))
            counter = first;
        const std::string padding(counter.size() < width ? width - counter.size() : 0, '0');
        candidate = base + m_strPrefix + padding + counter + m_strSuffix;
    }
    return candidate;
}
