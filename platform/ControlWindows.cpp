/*
 * Keeps the installed window factory in a slot private to this code; Current reads it and Install
 * swaps it.
 */
#include "platform/ControlWindows.h"

#include "platform/ServiceSlot.h"

namespace {
CServiceSlot<CControlWindowFactory*> g_factory{"preview control windows"};
}

CControlWindowFactory* CControlWindowFactory::Current() { return g_factory.Get(); }

CControlWindowFactory* CControlWindowFactory::Install(CControlWindowFactory* factory) {
    return g_factory.Install(factory);
}
