// The checks of the install-order edit dialog: what the user typed as the amount, new order,
// first number or step must be a number in the signed 32-bit range, and the orders the wish
// would give must stay in that range too.
#pragma once

#include <string>

class CMultiPropInstallOrder;

struct CInstallOrderParameterCheck {
    enum Field { none, first, step };
    // The edit to put right, none when the parameters are fine.
    Field field = none;
    std::string message;
};

// Checks FIRST and STEP (as typed) for the HOLDER's mode and collected orders. Mode 0 passes.
// Adding and subtracting test the results of both the smallest and the largest order; a
// renumbering tests the last number it hands out.
CInstallOrderParameterCheck CheckInstallOrderParameters(const CMultiPropInstallOrder& holder, const std::string& first,
                                                        const std::string& step);
