#include "platform/HostEncoding.h"

#include <cerrno>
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

} // namespace

CHostConversion::CHostConversion(const std::string& to, const std::string& from) {
    if (!IsEncodingName(to) || !IsEncodingName(from))
        return;
    const iconv_t cd = iconv_open(to.c_str(), from.c_str());
    if (cd != iconv_t(-1))
        m_cd = cd;
}

CHostConversion::~CHostConversion() {
    if (m_cd)
        iconv_close(iconv_t(m_cd));
}

CHostConversion::EStop CHostConversion::Convert(const char*& in, size_t& inLeft, char*& out, size_t& outLeft) {
    char* from = const_cast<char*>(in);
    const size_t done = iconv(iconv_t(m_cd), &from, &inLeft, &out, &outLeft);
    in = from;
    return StopOf(done);
}

CHostConversion::EStop CHostConversion::Finish(char*& out, size_t& outLeft) {
    const EStop stop = StopOf(iconv(iconv_t(m_cd), nullptr, nullptr, &out, &outLeft));
    iconv(iconv_t(m_cd), nullptr, nullptr, nullptr, nullptr);
    return stop;
}
