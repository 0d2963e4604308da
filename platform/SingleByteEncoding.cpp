#include "platform/SingleByteEncoding.h"

#include <cerrno>
#include <cstdint>
#include <iconv.h>

namespace {

bool IsEncodingName(const std::string& name) {
    if (name.empty() || !((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')))
        return false;
    for (const char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
              c == '-'))
            return false;
    return true;
}

// A converter descriptor, closed when it goes.
struct CConverter {
    iconv_t cd;
    explicit CConverter(const std::string& from) : cd(iconv_open("UTF-32LE", from.c_str())) {}
    ~CConverter() {
        if (cd != iconv_t(-1))
            iconv_close(cd);
    }
    CConverter(const CConverter&) = delete;
    CConverter& operator=(const CConverter&) = delete;
};

} // namespace

EEncodingLookup FindSingleByteEncoding(const std::string& name, CSingleByteEncoding& encoding) {
    // The name alone, never with the converter's "//" suffixes, which change what it does.
    if (!IsEncodingName(name))
        return EEncodingLookup::Unknown;
    CConverter converter(name);
    if (converter.cd == iconv_t(-1))
        return EEncodingLookup::Unknown;
    for (unsigned b = 0; b < 256; ++b) {
        // Each byte from the initial state, alone: a byte that waits for more, gives no
        // character (a shift) or more than one is not of a single-byte encoding.
        iconv(converter.cd, nullptr, nullptr, nullptr, nullptr);
        char in = char(b);
        uint8_t out[8] = {};
        char* inPtr = &in;
        char* outPtr = reinterpret_cast<char*>(out);
        size_t inLeft = 1, outLeft = sizeof out;
        const size_t done = iconv(converter.cd, &inPtr, &inLeft, &outPtr, &outLeft);
        if (done == size_t(-1) && errno == EILSEQ) {
            encoding.characters[b] = CSingleByteEncoding::kNoCharacter;
            continue;
        }
        // A stateful encoding may hold back what it read until the end of its input.
        if (done != size_t(-1))
            iconv(converter.cd, nullptr, nullptr, &outPtr, &outLeft);
        if (done == size_t(-1) || sizeof out - outLeft != 4)
            return EEncodingLookup::NotSingleByte;
        encoding.characters[b] = char32_t(out[0] | out[1] << 8 | out[2] << 16 | uint32_t(out[3]) << 24);
    }
    return EEncodingLookup::Found;
}
