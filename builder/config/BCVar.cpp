#include "builder/config/BCVar.h"

#include "model/base/XMLValues.h"

VRK_IMPLEMENT_SERIAL(CBCVar, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

void CBCVar::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(1) << Name << Value;
    } else {
        int32_t version;
        ar >> version >> Name >> Value;
    }
}

bool CBCVar::WriteXML(CQNXMLDocument& doc) const {
    if (!doc.AddChildElement("BCVar") || !doc.EnterElement())
        return false;
    WriteXMLString(doc, "Name", Name);
    WriteXMLString(doc, "Value", Value);
    doc.LeaveElement();
    return true;
}

bool CBCVar::ReadXML(CQNXMLDocument& doc) {
    if (!FindXMLElement(doc, "BCVar") || !doc.EnterElement())
        return false;
    ReadXMLString(doc, "Name", Name);
    ReadXMLString(doc, "Value", Value);
    doc.LeaveElement();
    return true;
}
