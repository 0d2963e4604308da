#include "screens/StyleControlAreaOffsets.h"

#include "common/QNXMLDocument.h"

#include <cstdlib>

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
    doc.AddChildElement("TP", m_nType);
    doc.AddChildElement("L", m_nLeft);
    doc.AddChildElement("T", m_nTop);
    doc.AddChildElement("R", m_nRight);
    doc.AddChildElement("B", m_nBottom);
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
    const auto read = [&doc](const char* name, int32_t& value) {
        doc.ResetChildPosition();
        if (doc.FindChildElement(name))
            value = int32_t(std::strtol(doc.GetChildElementText().c_str(), nullptr, 10));
    };
    read("TP", m_nType);
    read("L", m_nLeft);
    read("T", m_nTop);
    read("R", m_nRight);
    read("B", m_nBottom);
    doc.LeaveElement();
    return 1;
}
