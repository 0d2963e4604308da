#include "platform/HostEncoding.h"

#include <cerrno>
#include <cstring>
#include <string_view>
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

CHostConversion::EStop StopOf(size_t done) {
    if (done != size_t(-1))
        return CHostConversion::EStop::Done;
    switch (errno) {
    case E2BIG:
        return CHostConversion::EStop::Full;
    case EINVAL:
        return CHostConversion::EStop::Incomplete;
    default:
        return CHostConversion::EStop::Invalid;
    }
}

// Whether the converter reads the encoding named `from` as it reads Shift_JIS: bytes 5C and 7E
// as JIS Roman's yen sign and overline, and the double-byte set JIS X 0208, without the
// characters JIS X 0213 adds (85 40 is one of them). The JIS X 0213 forms keep the yen sign, as
// Python reads them too.
bool IsShiftJis(const std::string& from) {
    const iconv_t cd = iconv_open("UTF-32LE", from.c_str());
    if (cd == iconv_t(-1))
        return false;
    // The characters the bytes stand for, from the initial state; false when they are none.
    auto read = [cd](std::string_view bytes, std::u32string& characters) {
        char32_t buffer[4] = {};
        char* in = const_cast<char*>(bytes.data());
        char* out = reinterpret_cast<char*>(buffer);
        size_t inLeft = bytes.size(), outLeft = sizeof buffer;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        const bool done = iconv(cd, &in, &inLeft, &out, &outLeft) != size_t(-1) &&
                          iconv(cd, nullptr, nullptr, &out, &outLeft) != size_t(-1);
        characters.assign(buffer, (sizeof buffer - outLeft) / sizeof(char32_t));
        return done;
    };
    std::u32string characters;
    const bool shiftJis = read("\x5C\x7E\x82\xA0", characters) && characters == U"\u00A5\u203E\u3042" &&
                          !read("\x85\x40", characters);
    iconv_close(cd);
    return shiftJis;
}

} // namespace

CHostConversion::CHostConversion(const std::string& to, const std::string& from) {
    if (!IsEncodingName(to) || !IsEncodingName(from))
        return;
    const iconv_t cd = iconv_open(to.c_str(), from.c_str());
    if (cd == iconv_t(-1))
        return;
    m_cd = cd;
    m_jisRomanAsAscii = to == "UTF-32LE" && IsShiftJis(from);
}

void CHostConversion::ReadJisRomanAsAscii(char* from, char* to) const {
    for (; from + 4 <= to; from += 4) {
        char32_t c;
        std::memcpy(&c, from, 4);
        if (c == 0xA5 || c == 0x203E) {
            c = c == 0xA5 ? U'\\' : U'~';
            std::memcpy(from, &c, 4);
        }
    }
}

CHostConversion::~CHostConversion() {
    if (m_cd)
        iconv_close(iconv_t(m_cd));
}

CHostConversion::EStop CHostConversion::Convert(const char*& in, size_t& inLeft, char*& out, size_t& outLeft) {
    char* from = const_cast<char*>(in);
    char* const written = out;
    const size_t done = iconv(iconv_t(m_cd), &from, &inLeft, &out, &outLeft);
    const EStop stop = StopOf(done);
    in = from;
    if (m_jisRomanAsAscii)
        ReadJisRomanAsAscii(written, out);
    return stop;
}

CHostConversion::EStop CHostConversion::Finish(char*& out, size_t& outLeft) {
    char* const written = out;
    const EStop stop = StopOf(iconv(iconv_t(m_cd), nullptr, nullptr, &out, &outLeft));
    iconv(iconv_t(m_cd), nullptr, nullptr, nullptr, nullptr);
    if (m_jisRomanAsAscii)
        ReadJisRomanAsAscii(written, out);
    return stop;
}
