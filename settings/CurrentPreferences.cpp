#include "settings/CurrentPreferences.h"

#include <utility>

namespace {

PreferencesSource& Source() {
    static PreferencesSource source;
    return source;
}

}  // namespace

PreferencesSource SetCurrentPreferencesSource(PreferencesSource source) {
    return std::exchange(Source(), std::move(source));
}

CPreferences* GetCurrentPreferences() { return Source() ? Source()() : nullptr; }
