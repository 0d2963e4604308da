/*
 * Turns two build macros into a string and a byte.
 */
#include "builder/SetupEngineCipher.h"

std::string CSetupEngineCipher::Key() {
    return VRK_ENGINE_KEY;
}

uint8_t CSetupEngineCipher::ScrambleByte() {
    return uint8_t(VRK_ENGINE_SCRAMBLE);
}
