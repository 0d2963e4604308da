// The two values that obscure the setup engine, build settings shared with the runtime build
// (VRK_ENGINE_KEY and VRK_ENGINE_SCRAMBLE): the key its file is enciphered under, and the
// byte its first bytes are combined with inside a setup. Obfuscation only: anyone who has
// the program has both.
#pragma once

#include <cstdint>
#include <string>

struct CSetupEngineCipher {
    static std::string Key();
    static uint8_t ScrambleByte();
};
