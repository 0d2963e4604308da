/*
 * Validates the typed parameters of an install-order change before it is applied, and names the
 * edit at fault along with the message. Each text must pass the numeric test before ValueOf reads
 * it, then the 32-bit range test, and only then are the resulting orders worked out. The first
 * failure ends the check. All arithmetic is done in 64 bits, so that an overflow can be seen
 * instead of wrapping.
 */
#include "files/InstallOrderParameters.h"

#include "common/TextFormatting.h"
#include "files/MultiPropInstallOrder.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

constexpr const char* kNotNumeric = "Please enter a numeric value.";
constexpr const char* kAbove = "Please enter a value above -2147483648.";
constexpr const char* kBelow = "Please enter a value below 2147483647.";
constexpr const char* kMaximum =
    "Maximum value exceeded by operation!\r\nResult(s) of operation must not exceed 2147483647.";
constexpr const char* kMinimum =
    "Minimum value exceeded by operation!\r\nResult(s) of operation must not exceed -2147483648.";

// The value of a numeric text, held to a range wide enough to tell any overflow.
int64_t ValueOf(const std::string& text) {
    // Characters other than digits are skipped, so the text has to be tested as numeric first. The
    // cap of 2^40 keeps the next multiplication by ten within 64 bits, and is still far outside
    // the 32-bit range.
    const bool negative = !text.empty() && text[0] == '-';
    int64_t magnitude = 0;
    for (char c : text)
        if (c >= '0' && c <= '9')
            magnitude = std::min<int64_t>(magnitude * 10 + (c - '0'), int64_t(1) << 40);
    return negative ? -magnitude : magnitude;
}

// The range message for a value, or none.
const char* RangeMessage(int64_t value) {
    if (value < INT32_MIN)
        return kAbove;
    if (value > INT32_MAX)
        return kBelow;
    return nullptr;
}

const char* ResultMessage(int64_t result) {
    if (result > INT32_MAX)
        return kMaximum;
    if (result < INT32_MIN)
        return kMinimum;
    return nullptr;
}

CInstallOrderParameterCheck Fail(CInstallOrderParameterCheck::Field field, const char* message) {
    return {field, message};
}

} // namespace

CInstallOrderParameterCheck CheckInstallOrderParameters(const CMultiPropInstallOrder& holder, const std::string& first,
                                                        const std::string& step) {
    using Field = CInstallOrderParameterCheck::Field;
    const int mode = holder.m_nModifyMode;
    // Keeping the original values, or an unknown mode, needs no parameters, so the texts are not
    // even read.
    if (mode < CMultiPropInstallOrder::changeAll || mode > CMultiPropInstallOrder::renumber)
        return {};
    if (!IsDigitText(first, true))
        return Fail(Field::first, kNotNumeric);
    const int64_t value = ValueOf(first);
    if (const char* message = RangeMessage(value))
        return Fail(Field::first, message);
    const std::vector<int32_t>& orders = holder.m_CollectedOrders;
    // The list must not be empty here, since minmax_element would give end iterators that may not
    // be dereferenced.
    if ((mode == CMultiPropInstallOrder::add || mode == CMultiPropInstallOrder::subtract) && !orders.empty()) {
        // Negated in 64 bits: subtracting -2147483648 means adding 2147483648, which 32 bits
        // cannot hold.
        const int64_t amount = mode == CMultiPropInstallOrder::add ? value : -value;
        const auto [smallest, largest] = std::minmax_element(orders.begin(), orders.end());
        // Every order moves by the same amount, so the two extremes speak for all. Adding 1000 to
        // a largest order of 2147483000 gives 2147484000 and fails.
        for (int64_t order : {int64_t(*largest), int64_t(*smallest)})
            if (const char* message = ResultMessage(order + amount))
                return Fail(Field::first, message);
    }
    if (mode == CMultiPropInstallOrder::renumber) {
        if (!IsDigitText(step, true))
            return Fail(Field::step, kNotNumeric);
        const int64_t stepValue = ValueOf(step);
        if (const char* message = RangeMessage(stepValue))
            return Fail(Field::step, message);
        // The numbers run in one direction, so with a valid first number only the last can leave
        // the range: 1000 in steps of 500 for 4 entries ends at 2500. The lower limit of 0 covers
        // a holder without entries.
        const int64_t last = value + stepValue * std::max<int64_t>(holder.m_nItemCount - 1, 0);
        if (const char* message = ResultMessage(last))
            return Fail(Field::step, message);
    }
    return {};
}
