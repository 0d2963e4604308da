#include "platform/NamedCharset.h"

#include <cerrno>
#include <cstdint>
#include <iconv.h>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// A converter to UTF-32LE, closed when it goes.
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

void AppendUtf32Le(const uint8_t* from, const uint8_t* to, std::u32string& characters) {
    for (; from + 4 <= to; from += 4)
        characters += char32_t(from[0] | from[1] << 8 | from[2] << 16 | uint32_t(from[3]) << 24);
}

} // namespace

bool DecodeNamedCharset(const std::string& name, std::string_view bytes, std::u32string& characters) {
    characters.clear();
    if (name.empty() || name.find('/') != std::string::npos)
        return false;
    CConverter converter(name);
    if (converter.cd == iconv_t(-1))
        return false;
    characters.reserve(bytes.size());
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    uint8_t out[4096];
    while (true) {
        char* outPtr = reinterpret_cast<char*>(out);
        size_t outLeft = sizeof out;
        const size_t done = inLeft > 0 ? iconv(converter.cd, &in, &inLeft, &outPtr, &outLeft)
                                       : iconv(converter.cd, nullptr, nullptr, &outPtr, &outLeft);
        AppendUtf32Le(out, reinterpret_cast<uint8_t*>(outPtr), characters);
        if (done != size_t(-1)) {
            if (inLeft == 0 && outPtr == reinterpret_cast<char*>(out))
                return true;
            continue;
        }
        if (errno == E2BIG)
            continue;
        // A sequence the encoding does not hold (EILSEQ) or cut short by the end (EINVAL).
        characters += kReplacement;
        ++in;
        --inLeft;
    }
}
