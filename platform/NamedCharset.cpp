/*
 * Decodes bytes to UTF-32LE through CHostConversion, in output blocks of 4096 bytes, and joins
 * each four bytes into a character. The loop calls Convert while input is left and Finish
 * afterwards; what a pass wrote is appended before its stop reason is looked at.
 */
#include "platform/NamedCharset.h"

#include "platform/HostEncoding.h"

#include <cstdint>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf32Le(const uint8_t* from, const uint8_t* to, std::u32string& characters) {
    // Built by shifts, so the host's byte order does not matter; the top byte is widened first to
    // keep its shift out of the sign bit.
    for (; from + 4 <= to; from += 4)
        characters += char32_t(from[0] | from[1] << 8 | from[2] << 16 | uint32_t(from[3]) << 24);
}

} // namespace

bool DecodeNamedCharset(const std::string& name, std::string_view bytes, std::u32string& characters) {
    characters.clear();
    CHostConversion converter("UTF-32LE", name);
    if (!converter.IsOpen())
        return false;
    characters.reserve(bytes.size());
    const char* in = bytes.data();
    size_t inLeft = bytes.size();
    uint8_t out[4096];
    while (true) {
        char* outPtr = reinterpret_cast<char*>(out);
        size_t outLeft = sizeof out;
        const CHostConversion::EStop stop =
            inLeft > 0 ? converter.Convert(in, inLeft, outPtr, outLeft) : converter.Finish(outPtr, outLeft);
        AppendUtf32Le(out, reinterpret_cast<uint8_t*>(outPtr), characters);
        if (stop == CHostConversion::EStop::Done) {
            if (inLeft == 0 && outPtr == reinterpret_cast<char*>(out))
                return true;
            continue;
        }
        if (stop == CHostConversion::EStop::Full)
            continue;
        // A sequence the encoding does not hold, or one cut short by the end.
        characters += kReplacement;
        if (inLeft == 0)
            return true;
        // Skipping one byte guarantees progress after a sequence that cannot be read.
        ++in;
        --inLeft;
    }
}
