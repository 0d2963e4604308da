/*
 * Stores one constant through a single field table that drives both the archive and the XML form.
 */
#include "builder/config/BCVar.h"

#include "model/base/FieldTable.h"

VRK_IMPLEMENT_SERIAL(CBCVar, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

namespace {

const CFieldTable<CBCVar> kFields = {
    CFieldTable<CBCVar>::ArchiveVersion{1},
    {"Name", &CBCVar::Name},
    {"Value", &CBCVar::Value},
};

} // namespace

void CBCVar::Serialize(CArchive& ar) {
    kFields.Serialize(ar, *this);
}

bool CBCVar::WriteXML(CXMLOutput out) const {
    if (!out.Open("BCVar"))
        return false;
    kFields.WriteXML(out, *this);
    out.Close();
    return true;
}

bool CBCVar::ReadXML(CQNXMLDocument& doc) {
    // On false, Name and Value keep what they held; once entered, the element is left again so the
    // caller continues among its siblings.
    if (!FindXMLElement(doc, "BCVar") || !doc.EnterElement())
        return false;
    kFields.ReadXML(doc, *this);
    doc.LeaveElement();
    return true;
}
