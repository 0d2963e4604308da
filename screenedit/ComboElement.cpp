#include "screenedit/ComboElement.h"

#include "screenedit/ElementXML.h"

VRK_IMPLEMENT_SERIAL(CComboElement, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

namespace {

using C = CComboElement;
// Loading reads past the leading version: every version has the same fields.
const CFieldTable<C> kFields = {
    CFieldTable<C>::ArchiveVersion{1},
    {"ID", &C::m_nID},
    {"Enabled", &C::m_bEnabled},
    {"Visible", &C::m_bVisible},
    {"Sorted", &C::m_bSorted},
    {"Caption", &C::m_strCaption},
    {"Variable", &C::m_strVariable},
    {"DefaultText", &C::m_strDefaultText},
    {"Items", &C::m_strItems},
    // Written twice: clipboard texts kept from earlier copies have both, and a reader takes
    // the first.
    {"Variable", &C::m_strVariable, field::kXMLOnly},
    {"Lines", &C::m_nLines},
    {"ComboType", &C::m_nComboType},
};

} // namespace

void CComboElement::Serialize(CArchive& ar) {
    kFields.Serialize(ar, *this);
}

int CComboElement::WriteXML(CXMLOutput out) const {
    return WriteElementXML(out, "ComboBox", kFields, *this);
}

int CComboElement::ReadXML(CQNXMLDocument& doc) {
    return ReadElementXML(doc, "ComboBox", kFields, *this);
}
