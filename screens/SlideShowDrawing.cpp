/*
 * Holds the installed maker of slide show drawing objects and calls it for each new object. The
 * slot is built on first use, whichever function asks first.
 */
#include "screens/SlideShowDrawing.h"

#include "platform/ServiceSlot.h"

namespace {
CServiceSlot<CSlideShowDrawing::Factory>& Slot() {
    static CServiceSlot<CSlideShowDrawing::Factory> slot{"slide show drawing"};
    return slot;
}
VRK_LIST_SERVICE_SLOT(Slot);
} // namespace

std::unique_ptr<CSlideShowDrawing> CSlideShowDrawing::Create() {
    const Factory factory = Slot().Get();
    return factory ? factory() : nullptr;
}

CSlideShowDrawing::Factory CSlideShowDrawing::Install(Factory factory) { return Slot().Install(factory); }
