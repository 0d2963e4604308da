/*
 * Keeps the installed pump in one slot and hands out a do-nothing pump while that is empty.
 */
#include "platform/MessagePump.h"

#include "platform/ServiceSlot.h"

namespace {

class CNoWindowPump : public CMessagePump {
public:
    // True tells the caller to carry on.
    bool PumpWaiting() override { return true; }
};

CServiceSlot<CMessagePump*> g_pump{"message pump"};

} // namespace

CMessagePump& CMessagePump::Current() {
    static CNoWindowPump fallback;
    return g_pump.Get() ? *g_pump.Get() : fallback;
}

CMessagePump* CMessagePump::Install(CMessagePump* pump) {
    return g_pump.Install(pump);
}
