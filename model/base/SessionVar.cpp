#include "model/base/SessionVar.h"

#include "common/QNXMLDocument.h"
#include "model/base/XMLValues.h"

#include <utility>

VRK_IMPLEMENT_SERIAL(CSessionVar, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

CSessionVar::CSessionVar(std::string name, std::string value, int32_t type)
    : m_strName(std::move(name)), m_strValue(std::move(value)), m_nType(type) {}

void CSessionVar::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(1) << m_strName << m_strValue << m_nType;
    } else {
        int32_t version;
        ar >> version >> m_strName >> m_strValue >> m_nType;
    }
}

bool CSessionVar::WriteXML(CQNXMLDocument& doc) const {
    doc.AddChildElement("SessionVar");
    doc.EnterElement();
    WriteXMLString(doc, "Name", m_strName);
    WriteXMLString(doc, "Value", m_strValue);
    WriteXMLInt(doc, "Type", m_nType);
    doc.LeaveElement();
    return true;
}

bool CSessionVar::ReadXML(CQNXMLDocument& doc) {
    if (!FindXMLElement(doc, "SessionVar"))
        return false;
    doc.EnterElement();
    ReadXMLString(doc, "Name", m_strName);
    ReadXMLString(doc, "Value", m_strValue);
    ReadXMLLong(doc, "Type", m_nType);
    doc.LeaveElement();
    return true;
}
