/*
 * Holds the installed set of dialogs in one slot: Install swaps the set and hands back the old
 * one, Current reads it.
 */
#include "actions/ui/GridDialogs.h"

#include "platform/ServiceSlot.h"

namespace {

CServiceSlot<CGridDialogs>& Slot() {
    static CServiceSlot<CGridDialogs> slot{"action grid dialogs"};
    return slot;
}
VRK_LIST_SERVICE_SLOT(Slot);

} // namespace

const CGridDialogs& CGridDialogs::Current() { return Slot().Get(); }

CGridDialogs CGridDialogs::Install(CGridDialogs dialogs) { return Slot().Install(std::move(dialogs)); }
