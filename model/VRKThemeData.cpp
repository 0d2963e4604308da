#include "model/VRKThemeData.h"

#include "common/QNXMLDocument.h"
#include "model/base/XMLValues.h"

VRK_IMPLEMENT_SERIAL(CVRKThemeData, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

void CVRKThemeData::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(1) << m_nIsDefault << m_strName << m_strThemeFile << m_strThemeFolder;
    } else {
        int32_t version = 0;
        ar >> version >> m_nIsDefault >> m_strName >> m_strThemeFile >> m_strThemeFolder;
    }
    m_style.Serialize(ar);
}

bool CVRKThemeData::WriteXML(CQNXMLDocument& doc) const {
    WriteXMLString(doc, "Name", m_strName);
    WriteXMLInt(doc, "IsDefault", m_nIsDefault);
    m_style.WriteXML(doc);
    return true;
}
