/*
 * Holds one replaceable source function and asks it anew on each request, answering null while
 * none is installed.
 */
#include "settings/CurrentPreferences.h"

#include "platform/ServiceSlot.h"

namespace {

CServiceSlot<PreferencesSource> g_source{"preferences source"};

}  // namespace

PreferencesSource SetCurrentPreferencesSource(PreferencesSource source) { return g_source.Install(std::move(source)); }

CPreferences* GetCurrentPreferences() { return g_source.Get() ? g_source.Get()() : nullptr; }
