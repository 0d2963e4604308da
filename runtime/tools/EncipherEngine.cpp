// Enciphers the stand-in setup engine into the form a build deciphers: the "QNBlowfish"
// header with the plain length, then the engine padded with zeros to whole blocks, each
// block enciphered under the engine key.
//
// Usage: EncipherEngine SOURCE DESTINATION (the key is the build's engine key setting)
#include "common/Blowfish.h"
#include "platform/ByteOrder.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: EncipherEngine SOURCE DESTINATION\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<uint8_t> data;
    if (in)
        data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in || data.empty() || data.size() > 0xFFFFFFFFu) {
        std::fprintf(stderr, "EncipherEngine: cannot read %s\n", argv[1]);
        return 1;
    }
    const uint32_t plainLength = uint32_t(data.size());
    data.resize((data.size() + 7) / 8 * 8, 0);
    CBlowfish cipher;
    const std::string key = VRK_ENGINE_KEY;
    cipher.SetKey(reinterpret_cast<const uint8_t*>(key.data()), key.size());
    cipher.EncryptBuffer(data.data(), data.size(), false);

    std::vector<uint8_t> header = {'Q', 'N', 'B', 'l', 'o', 'w', 'f', 'i', 's', 'h', 0, 0, 0, 0};
    WriteLE<uint32_t>(header.data() + 10, plainLength);
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(header.data()), std::streamsize(header.size()));
    out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "EncipherEngine: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
