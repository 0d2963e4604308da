#include "screens/StyleControlAreaOffsets.h"

#include "model/base/XMLValues.h"

VRK_IMPLEMENT_SERIAL(CStyleControlAreaOffsets, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

void CStyleControlAreaOffsets::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(1) << m_nType << m_nLeft << m_nTop << m_nRight << m_nBottom;
    } else {
        int32_t version;
        ar >> version >> m_nType >> m_nLeft >> m_nTop >> m_nRight >> m_nBottom;
    }
}

int CStyleControlAreaOffsets::WriteXML(CQNXMLDocument& doc) const {
    doc.AddChildElement("CAOff");
    doc.EnterElement();
    WriteXMLInt(doc, "TP", m_nType);
    WriteXMLInt(doc, "L", m_nLeft);
    WriteXMLInt(doc, "T", m_nTop);
    WriteXMLInt(doc, "R", m_nRight);
    WriteXMLInt(doc, "B", m_nBottom);
    doc.LeaveElement();
    return 1;
}

int CStyleControlAreaOffsets::ReadXML(CQNXMLDocument& doc) {
    if (doc.GetChildElementName() != "CAOff") {
        doc.ResetChildPosition();
        if (!doc.FindChildElement("CAOff"))
            return 0;
    }
    doc.EnterElement();
    ReadXMLInt(doc, "TP", m_nType);
    ReadXMLInt(doc, "L", m_nLeft);
    ReadXMLInt(doc, "T", m_nTop);
    ReadXMLInt(doc, "R", m_nRight);
    ReadXMLInt(doc, "B", m_nBottom);
    doc.LeaveElement();
    return 1;
}
