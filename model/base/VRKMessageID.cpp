/*
 * Stores a message in an archive and decides which texts can serve as its ID. Storing and loading
 * use the same field order.
 */
#include "model/base/VRKMessageID.h"

#include "platform/TextCase.h"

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

bool IsNameStartByte(char c) { return IsLatin1Letter(c) || c == '_' || c == ':'; }

bool IsNameByte(char c) {
    return IsNameStartByte(c) || (c >= '0' && c <= '9') || c == '.' || c == '-' || static_cast<unsigned char>(c) == 0xB7;
}

} // namespace

// The first character has the stricter rule: "_1" and "A.1" pass, "1A" and the empty text do not.
bool IsValidMessageID(const std::string& id) {
    if (id.empty() || !IsNameStartByte(id[0]))
        return false;
    for (char c : id)
        if (!IsNameByte(c))
            return false;
    return true;
}
