// The install-order edit dialog's checks, without windows.
#include "files/InstallOrderParameters.h"
#include "files/MultiPropInstallOrder.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

using Field = CInstallOrderParameterCheck::Field;

// Fills the holder through AddValue, so the orders and their count are gathered the way the holder
// does it itself. The checks depend on both: add and subtract look at the orders, renumber at the
// count.
CMultiPropInstallOrder Holder(int mode, std::initializer_list<int32_t> orders) {
    CMultiPropInstallOrder holder;
    holder.m_nModifyMode = mode;
    for (int32_t order : orders)
        holder.AddValue(order);
    return holder;
}

// The expected texts for a result out of range. They differ from the "Please enter a value"
// messages, which are about the typed number itself.
const std::string kMaximum = "Maximum value exceeded by operation!\r\nResult(s) of operation must not exceed 2147483647.";
const std::string kMinimum =
    "Minimum value exceeded by operation!\r\nResult(s) of operation must not exceed -2147483648.";

} // namespace

// Typed text is checked before the result is worked out: a field must be numeric, then within 32
// bits, and after that the operation must keep the collected orders in range.
TEST(InstallOrderParameters, EveryModesChecksInOrder) {
    // The values stored in m_nModifyMode. Keep reads neither field, so "abc" and "x" raise no
    // complaint there.
    enum { keep = 0, changeAll = 1, add = 2, subtract = 3, renumber = 4 };
    const struct {
        int mode;
        std::initializer_list<int32_t> orders;
        const char* first;
        const char* step;
        // The field the message belongs to; none goes with an empty message. A renumbering that
        // runs out of range is blamed on the step, not on the start.
        Field field;
        std::string message;
    } rows[] = {
        {keep, {1}, "abc", "x", Field::none, ""},
        {changeAll, {1}, "", "", Field::none, ""},
        {changeAll, {1}, "+12", "", Field::none, ""},
        {changeAll, {1}, "1a", "", Field::first, "Please enter a numeric value."},
        {changeAll, {1}, "--1", "", Field::first, "Please enter a numeric value."},
        {changeAll, {1}, "-2147483649", "", Field::first, "Please enter a value above -2147483648."},
        {changeAll, {1}, "99999999999999999999", "", Field::first, "Please enter a value below 2147483647."},
        {add, {10, 2147483600}, "47", "", Field::none, ""},
        {add, {10, 2147483600}, "48", "", Field::first, kMaximum},
        {add, {-2147483600, 10}, "-49", "", Field::first, kMinimum},
        // Both ends are tested: the smallest order would leave the range.
        {subtract, {-2147483647, 10}, "5", "", Field::first, kMinimum},
        {subtract, {-2147483647, 10}, "1", "", Field::none, ""},
        {subtract, {-10, 2147483600}, "-48", "", Field::first, kMaximum},
        {renumber, {1, 2, 3}, "100", "x", Field::step, "Please enter a numeric value."},
        {renumber, {1, 2, 3}, "100", "2147483648", Field::step, "Please enter a value below 2147483647."},
        // Only the last number handed out counts: start + step x (count - 1).
        {renumber, {1, 2, 3, 4}, "2147483347", "100", Field::none, ""},
        {renumber, {1, 2, 3, 4, 5}, "2147483347", "100", Field::step, kMaximum},
        {renumber, {1, 2, 3}, "-2147483548", "-50", Field::none, ""},
        {renumber, {1, 2, 3}, "-2147483549", "-50", Field::step, kMinimum},
    };
    // The limits are met exactly. Adding 47 to 2147483600 gives 2147483647 and passes, 48 is one
    // too many. Renumbering four entries from 2147483347 by 100 ends at 2147483347 + 300 =
    // 2147483647; a fifth entry would need 2147483747.
    for (const auto& r : rows) {
        const CInstallOrderParameterCheck check = CheckInstallOrderParameters(Holder(r.mode, r.orders), r.first, r.step);
        EXPECT_EQ(check.field, r.field) << r.mode << " " << r.first << " " << r.step;
        EXPECT_EQ(check.message, r.message) << r.mode << " " << r.first << " " << r.step;
    }
}
