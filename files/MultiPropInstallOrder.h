// The install order of several selected entries at once: the distinct orders they hold, and
// what the user wants done (keep, set, add, subtract, renumber). Results stay within the
// signed 32-bit range.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CMultiPropInstallOrder {
public:
    enum ModifyMode : int32_t { useOriginal = 0, changeAll = 1, add = 2, subtract = 3, renumber = 4 };

    virtual ~CMultiPropInstallOrder() = default;

    // Collects one entry's order; true when it was not collected before.
    bool AddValue(int32_t order);
    // The wish applied to one entry's order. Renumbering hands out value, value + step, ... in
    // the order of the calls; after as many calls as entries were collected it starts again,
    // so a preview and the real change give the same numbers.
    void Apply(int32_t& order);
    int32_t GetModifiedValue(int32_t order);
    std::string GetDescription() const;
    // Each distinct order, ascending, a line each.
    std::string GetCollectedValuesText() const;
    // The orders the wish would give, ascending, a line each.
    std::string GetPreviewText();

    // ORDER + AMOUNT and ORDER - AMOUNT held to the signed 32-bit range.
    static int32_t ClampedAdd(int32_t order, int32_t amount);
    static int32_t ClampedSubtract(int32_t order, int32_t amount);

    int32_t m_nModifyMode = useOriginal;
    // The new order, the amount added or subtracted, or the first renumbered order.
    int32_t m_nValue = 1000;
    int32_t m_nStep = 500;
    std::vector<int32_t> m_CollectedOrders;
    int32_t m_nItemCount = 0;
    int32_t m_nRenumberCounter = 0;
    int32_t m_nRunningValue = 0;
    bool m_bRenumberStart = true;

private:
    int32_t NextRenumbered();
};
