#include "model/ScreenFactory.h"

#include <array>

namespace {

constexpr unsigned kFirstType = 100;
constexpr unsigned kLastType = 175;
constexpr unsigned kTypeStep = 5;

std::array<ScreenCreator, (kLastType - kFirstType) / kTypeStep + 1>& Creators() {
    static std::array<ScreenCreator, (kLastType - kFirstType) / kTypeStep + 1> creators{};
    return creators;
}

} // namespace

bool IsScreenTypeNumber(unsigned type) {
    return type >= kFirstType && type <= kLastType && (type - kFirstType) % kTypeStep == 0;
}

bool RegisterScreenType(unsigned type, ScreenCreator creator) {
    if (!IsScreenTypeNumber(type))
        return false;
    Creators()[(type - kFirstType) / kTypeStep] = creator;
    return true;
}

CVRKScreenBase* CreateScreenObject(unsigned type, bool whileInstalling) {
    if (!IsScreenTypeNumber(type))
        return nullptr;
    const ScreenCreator creator = Creators()[(type - kFirstType) / kTypeStep];
    return creator ? creator(whileInstalling) : nullptr;
}
