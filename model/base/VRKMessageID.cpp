#include "model/base/VRKMessageID.h"

VRK_IMPLEMENT_SERIAL(CVRKMessageID, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

void CVRKMessageID::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(1) << m_strID << m_strText;
    } else {
        int32_t version;
        ar >> version >> m_strID >> m_strText;
    }
}

namespace {

bool IsNameStartByte(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' ||
           (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

bool IsNameByte(unsigned char c) {
    return IsNameStartByte(c) || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == 0xB7;
}

} // namespace

bool IsValidMessageID(const std::string& id) {
    if (id.empty() || !IsNameStartByte(static_cast<unsigned char>(id[0])))
        return false;
    for (char c : id)
        if (!IsNameByte(static_cast<unsigned char>(c)))
            return false;
    return true;
}
