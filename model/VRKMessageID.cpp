/*
 * Archives one message as a version number, its ID and its text, in the same order both ways.
 */
#include "model/VRKMessageID.h"

VRK_IMPLEMENT_SERIAL(CVRKMessageID, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

void CVRKMessageID::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(1) << m_strID << m_strText;
    } else {
        int32_t version;
        ar >> version >> m_strID >> m_strText;
    }
}
