/*
 * Stores one set of margins with its banner kind, in an archive or as a CAOff element, both
 * through the same field table.
 */
#include "screens/StyleControlAreaOffsets.h"

#include "model/base/FieldTable.h"

VRK_IMPLEMENT_SERIAL(CStyleControlAreaOffsets, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

namespace {

using O = CStyleControlAreaOffsets;
const CFieldTable<O> kFields = {
    CFieldTable<O>::ArchiveVersion{1},
    {"TP", &O::m_nType},
    {"L", &O::m_nLeft},
    {"T", &O::m_nTop},
    {"R", &O::m_nRight},
    {"B", &O::m_nBottom},
};

} // namespace

void CStyleControlAreaOffsets::Serialize(CArchive& ar) {
    kFields.Serialize(ar, *this);
}

int CStyleControlAreaOffsets::WriteXML(CXMLOutput out) const {
    out.Open("CAOff");
    kFields.WriteXML(out, *this);
    out.Close();
    return 1;
}

int CStyleControlAreaOffsets::ReadXML(CQNXMLDocument& doc) {
    // The current child is tried before any search, so a caller that loops over several CAOff
    // elements gets the one it has just found, not the first again.
    if (doc.GetChildElementName() != "CAOff") {
        doc.ResetChildPosition();
        if (!doc.FindChildElement("CAOff"))
            return 0;
    }
    doc.EnterElement();
    kFields.ReadXML(doc, *this);
    doc.LeaveElement();
    return 1;
}
