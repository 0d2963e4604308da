#include "platform/MessagePump.h"

namespace {

class CNoWindowPump : public CMessagePump {
public:
    bool PumpWaiting() override { return true; }
};

CMessagePump* g_current = nullptr;

} // namespace

CMessagePump& CMessagePump::Current() {
    static CNoWindowPump fallback;
    return g_current ? *g_current : fallback;
}

CMessagePump* CMessagePump::Install(CMessagePump* pump) {
    CMessagePump* previous = g_current;
    g_current = pump;
    return previous;
}
