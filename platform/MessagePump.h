// Long work on the user-interface thread lets waiting window messages run through this pump.
// The program installs the windowed pump at start; without it there are no windows and
// pumping does nothing.
#pragma once

class CMessagePump {
public:
    virtual ~CMessagePump() = default;
    // Runs the messages that are waiting and the idle processing; false when the application
    // is shutting down, so that the caller stops its work.
    virtual bool PumpWaiting() = 0;

    static CMessagePump& Current();
    // Installs a pump (not owned) and returns the one it replaces; null restores the default.
    static CMessagePump* Install(CMessagePump* pump);
};
