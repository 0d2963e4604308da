#include "screenedit/RadioElement.h"

#include "model/base/XMLValues.h"

VRK_IMPLEMENT_SERIAL(CRadioElement, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

void CRadioElement::Serialize(CArchive& ar) {
    int32_t version = 1;
    if (ar.IsStoring()) {
        ar << version << int32_t(m_nID) << m_bEnabled << m_bVisible << m_strCaption;
        return;
    }
    // The leading version is read past: every version has the same fields.
    int32_t id = 0;
    ar >> version >> id >> m_bEnabled >> m_bVisible >> m_strCaption;
    m_nID = id;
}

int CRadioElement::WriteXML(CXMLOutput out) const {
    out.Open("RadioButton");
    WriteXMLInt(out, "ID", m_nID);
    WriteXMLByte(out, "Enabled", m_bEnabled);
    WriteXMLByte(out, "Visible", m_bVisible);
    WriteXMLString(out, "Caption", m_strCaption);
    out.Close();
    return 1;
}

int CRadioElement::ReadXML(CQNXMLDocument& doc) {
    if (doc.GetChildElementName() != "RadioButton")
        return 0;
    doc.EnterElement();
    int32_t value = 0;
    if (ReadXMLInt(doc, "ID", value))
        m_nID = value;
    ReadXMLByte(doc, "Enabled", m_bEnabled);
    ReadXMLByte(doc, "Visible", m_bVisible);
    ReadXMLString(doc, "Caption", m_strCaption);
    doc.LeaveElement();
    return 1;
}
