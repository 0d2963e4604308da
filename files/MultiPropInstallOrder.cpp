/*
 * Collects the install orders of the selected entries, then describes, previews and applies one
 * change to them. AddValue has to see every entry first, because renumbering uses the entry count
 * to know when a round is complete. Preview and Apply share the renumbering state, so each must
 * run a full round for the next to begin at the first number.
 */
#include "files/MultiPropInstallOrder.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
constexpr int64_t kMax = std::numeric_limits<int32_t>::max();

std::string Line(int32_t order) {
    return std::to_string(order) + "\r\n";
}

} // namespace

int32_t CMultiPropInstallOrder::ClampedAdd(int32_t order, int32_t amount) {
    // The sum is formed in 64 bits before it is clamped; 2147483647 plus 1 stays 2147483647
    // instead of overflowing.
    return int32_t(std::clamp(int64_t(order) + amount, kMin, kMax));
}

int32_t CMultiPropInstallOrder::ClampedSubtract(int32_t order, int32_t amount) {
    return int32_t(std::clamp(int64_t(order) - amount, kMin, kMax));
}

bool CMultiPropInstallOrder::AddValue(int32_t order) {
    // Counted before the duplicate test, because renumbering gives every entry a number, even
    // those with equal orders.
    ++m_nItemCount;
    // lower_bound finds both a possible duplicate and the place that keeps the list ascending.
    const auto place = std::lower_bound(m_CollectedOrders.begin(), m_CollectedOrders.end(), order);
    if (place != m_CollectedOrders.end() && *place == order)
        return false;
    m_CollectedOrders.insert(place, order);
    return true;
}

int32_t CMultiPropInstallOrder::NextRenumbered() {
    if (m_bRenumberStart) {
        m_nRunningValue = m_nValue;
        m_bRenumberStart = false;
    } else {
        m_nRunningValue = ClampedAdd(m_nRunningValue, m_nStep);
    }
    // The last number of a round rearms the start. With 3 entries, value 1000 and step 500 the
    // calls give 1000, 1500, 2000 and then 1000 again.
    if (++m_nRenumberCounter >= m_nItemCount) {
        m_nRenumberCounter = 0;
        m_bRenumberStart = true;
    }
    return m_nRunningValue;
}

void CMultiPropInstallOrder::Apply(int32_t& order) {
    switch (m_nModifyMode) {
    case changeAll: order = m_nValue; break;
    case add: order = ClampedAdd(order, m_nValue); break;
    case subtract: order = ClampedSubtract(order, m_nValue); break;
    case renumber: order = NextRenumbered(); break;
    default: break;
    }
}

int32_t CMultiPropInstallOrder::GetModifiedValue(int32_t order) {
    // The parameter is a copy, so the caller's order is untouched, but in renumber mode the call
    // still uses up a number.
    Apply(order);
    return order;
}

std::string CMultiPropInstallOrder::GetDescription() const {
    const std::string value = std::to_string(m_nValue);
    switch (m_nModifyMode) {
    case useOriginal: return "Use original values";
    case changeAll: return "Change all to <" + value + ">";
    case add: return "Add <" + value + "> to all";
    case subtract: return "Subtract <" + value + "> from all";
    case renumber: return "Renumber from <" + value + "> in steps of <" + std::to_string(m_nStep) + ">";
    default: return "Unknown modify mode; using original values";
    }
}

std::string CMultiPropInstallOrder::GetCollectedValuesText() const {
    std::string text;
    for (int32_t order : m_CollectedOrders)
        text += Line(order);
    return text;
}

std::string CMultiPropInstallOrder::GetPreviewText() {
    std::string text;
    if (m_nModifyMode == changeAll)
        return Line(m_nValue);
    // One call per entry makes exactly one round, which leaves the sequence where it was found.
    if (m_nModifyMode == renumber) {
        // A falling step lists each number in front of the earlier ones: ascending either way.
        for (int32_t i = 0; i < m_nItemCount; ++i)
            text = m_nStep > 0 ? text + Line(NextRenumbered()) : Line(NextRenumbered()) + text;
        return text;
    }
    // Adding one clamped amount keeps the ascending order. Distinct orders that reach the same
    // limit show as equal lines.
    for (int32_t order : m_CollectedOrders)
        text += Line(GetModifiedValue(order));
    return text;
}
