/*
 * Keeps the archive form and the RadioButton XML form of one radio button in step by running both
 * through a single field table, so a field added there is saved and loaded by Serialize, WriteXML
 * and ReadXML alike.
 */
#include "screenedit/RadioElement.h"

#include "screenedit/ElementXML.h"

VRK_IMPLEMENT_SERIAL(CRadioElement, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

namespace {

using R = CRadioElement;
// Loading reads past the leading version: every version has the same fields.
const CFieldTable<R> kFields = {
    CFieldTable<R>::ArchiveVersion{1}, {"ID", &R::m_nID},
    {"Enabled", &R::m_bEnabled},       {"Visible", &R::m_bVisible},
    {"Caption", &R::m_strCaption},
};

} // namespace

void CRadioElement::Serialize(CArchive& ar) {
    kFields.Serialize(ar, *this);
}

int CRadioElement::WriteXML(CXMLOutput out) const {
    return WriteElementXML(out, "RadioButton", kFields, *this);
}

int CRadioElement::ReadXML(CQNXMLDocument& doc) {
    return ReadElementXML(doc, "RadioButton", kFields, *this);
}
