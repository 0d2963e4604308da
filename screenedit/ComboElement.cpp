#include "screenedit/ComboElement.h"

#include "model/base/XMLValues.h"

VRK_IMPLEMENT_SERIAL(CComboElement, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

void CComboElement::Serialize(CArchive& ar) {
    int32_t version = 1;
    if (ar.IsStoring()) {
        ar << version << int32_t(m_nID) << m_bEnabled << m_bVisible << m_bSorted;
        ar << m_strCaption << m_strVariable << m_strDefaultText << m_strItems;
        ar << int32_t(m_nLines) << int32_t(m_nComboType);
        return;
    }
    // The leading version is read past: every version has the same fields.
    int32_t id = 0, lines = 0, comboType = 0;
    ar >> version >> id >> m_bEnabled >> m_bVisible >> m_bSorted;
    ar >> m_strCaption >> m_strVariable >> m_strDefaultText >> m_strItems;
    ar >> lines >> comboType;
    m_nID = id;
    m_nLines = lines;
    m_nComboType = comboType;
}

int CComboElement::WriteXML(CXMLOutput out) const {
    out.Open("ComboBox");
    WriteXMLInt(out, "ID", m_nID);
    WriteXMLByte(out, "Enabled", m_bEnabled);
    WriteXMLByte(out, "Visible", m_bVisible);
    WriteXMLByte(out, "Sorted", m_bSorted);
    WriteXMLString(out, "Caption", m_strCaption);
    WriteXMLString(out, "Variable", m_strVariable);
    WriteXMLString(out, "DefaultText", m_strDefaultText);
    WriteXMLString(out, "Items", m_strItems);
    // Written twice: clipboard texts kept from earlier copies have both, and a reader takes
    // the first.
    WriteXMLString(out, "Variable", m_strVariable);
    WriteXMLInt(out, "Lines", m_nLines);
    WriteXMLInt(out, "ComboType", m_nComboType);
    out.Close();
    return 1;
}

int CComboElement::ReadXML(CQNXMLDocument& doc) {
    if (doc.GetChildElementName() != "ComboBox")
        return 0;
    doc.EnterElement();
    int32_t value = 0;
    if (ReadXMLInt(doc, "ID", value))
        m_nID = value;
    ReadXMLByte(doc, "Enabled", m_bEnabled);
    ReadXMLByte(doc, "Visible", m_bVisible);
    ReadXMLByte(doc, "Sorted", m_bSorted);
    ReadXMLString(doc, "Caption", m_strCaption);
    ReadXMLString(doc, "Variable", m_strVariable);
    ReadXMLString(doc, "DefaultText", m_strDefaultText);
    ReadXMLString(doc, "Items", m_strItems);
    if (ReadXMLInt(doc, "Lines", value))
        m_nLines = value;
    if (ReadXMLInt(doc, "ComboType", value))
        m_nComboType = value;
    doc.LeaveElement();
    return 1;
}
