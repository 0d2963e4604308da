/*
 * Keeps one pointer to the open project in a service slot shared by the whole program; Current
 * reads it, Install replaces it.
 */
#include "builder/config/BuildConfigProject.h"

#include "platform/ServiceSlot.h"

namespace {

CServiceSlot<CBuildConfigProject*>& Slot() {
    static CServiceSlot<CBuildConfigProject*> slot{"build configuration project"};
    return slot;
}
VRK_LIST_SERVICE_SLOT(Slot);

} // namespace

CBuildConfigProject* CBuildConfigProject::Current() { return Slot().Get(); }

CBuildConfigProject* CBuildConfigProject::Install(CBuildConfigProject* project) { return Slot().Install(project); }
