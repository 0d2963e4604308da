#include "screenedit/EditElement.h"

#include "model/base/XMLValues.h"

VRK_IMPLEMENT_SERIAL(CEditElement, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

void CEditElement::Serialize(CArchive& ar) {
    int32_t version = 1;
    if (ar.IsStoring()) {
        ar << version << int32_t(m_nID) << m_bEnabled << m_bShowButton << m_strButtonText << m_bVisible;
        ar << m_strDefaultText << m_strLabelText << m_strMask << m_strPlaceholder << m_strVariable;
        ar << int32_t(m_nInputStyle) << int32_t(m_nAlignment) << uint8_t(m_nStartNewRow) << int32_t(m_nColumns);
        return;
    }
    // The leading version is read past: every version has the same fields.
    int32_t id = 0, inputStyle = 0, alignment = 0, columns = 0;
    uint8_t startNewRow = 0;
    ar >> version >> id >> m_bEnabled >> m_bShowButton >> m_strButtonText >> m_bVisible;
    ar >> m_strDefaultText >> m_strLabelText >> m_strMask >> m_strPlaceholder >> m_strVariable;
    ar >> inputStyle >> alignment >> startNewRow >> columns;
    m_nID = id;
    m_nInputStyle = inputStyle;
    m_nAlignment = alignment;
    m_nStartNewRow = startNewRow;
    m_nColumns = columns;
}

int CEditElement::WriteXML(CXMLOutput out) const {
    out.Open("EditField");
    WriteXMLInt(out, "ID", m_nID);
    WriteXMLByte(out, "Enabled", m_bEnabled);
    WriteXMLByte(out, "ShowButton", m_bShowButton);
    WriteXMLString(out, "ButtonText", m_strButtonText);
    WriteXMLByte(out, "Visible", m_bVisible);
    WriteXMLString(out, "DefaultText", m_strDefaultText);
    WriteXMLString(out, "LabelText", m_strLabelText);
    WriteXMLString(out, "Mask", m_strMask);
    WriteXMLString(out, "Placeholder", m_strPlaceholder);
    WriteXMLString(out, "Variable", m_strVariable);
    WriteXMLInt(out, "InputStyle", m_nInputStyle);
    WriteXMLInt(out, "Alignment", m_nAlignment);
    WriteXMLByte(out, "StartNewRow", uint8_t(m_nStartNewRow));
    WriteXMLInt(out, "Columns", m_nColumns);
    out.Close();
    return 1;
}

int CEditElement::ReadXML(CQNXMLDocument& doc) {
    if (doc.GetChildElementName() != "EditField")
        return 0;
    doc.EnterElement();
    int32_t value = 0;
    uint8_t byte = 0;
    if (ReadXMLInt(doc, "ID", value))
        m_nID = value;
    ReadXMLByte(doc, "Enabled", m_bEnabled);
    ReadXMLByte(doc, "ShowButton", m_bShowButton);
    ReadXMLString(doc, "ButtonText", m_strButtonText);
    ReadXMLByte(doc, "Visible", m_bVisible);
    ReadXMLString(doc, "DefaultText", m_strDefaultText);
    ReadXMLString(doc, "LabelText", m_strLabelText);
    ReadXMLString(doc, "Mask", m_strMask);
    ReadXMLString(doc, "Placeholder", m_strPlaceholder);
    ReadXMLString(doc, "Variable", m_strVariable);
    if (ReadXMLInt(doc, "InputStyle", value))
        m_nInputStyle = value;
    if (ReadXMLInt(doc, "Alignment", value))
        m_nAlignment = value;
    if (ReadXMLByte(doc, "StartNewRow", byte))
        m_nStartNewRow = byte;
    if (ReadXMLInt(doc, "Columns", value))
        m_nColumns = value;
    doc.LeaveElement();
    return 1;
}
