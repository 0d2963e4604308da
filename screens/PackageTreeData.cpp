/*
 * Moves one package tree entry to and from an archive or XML, with all directions driven by a
 * single field table. The preview's members are not in the table and so are never written.
 */
#include "screens/PackageTreeData.h"

#include "model/base/FieldTable.h"

const CFieldTable<CPackageTreeData>& CPackageTreeData::Fields() {
    using D = CPackageTreeData;
    static const CFieldTable<D> fields = {
        CFieldTable<D>::ArchiveVersion{1},
        {"type", &D::type},
        {"nCtrlID", &D::nCtrlID},
        {"CtrlID", &D::CtrlID},
        {"Install", &D::Install},
        {"Enabled", &D::Enabled},
        {"Expanded", &D::Expanded},
    };
    return fields;
}

void CPackageTreeData::Serialize(CArchive& ar) { Fields().Serialize(ar, *this); }

bool CPackageTreeData::ReadXML(CQNXMLDocument& doc) {
    // Searching from the first child makes the result independent of where an earlier lookup
    // stopped.
    doc.ResetChildPosition();
    if (!doc.FindChildElement("pck_data"))
        return false;
    doc.EnterElement();
    Fields().ReadXML(doc, *this);
    doc.LeaveElement();
    return true;
}

void CPackageTreeData::WriteXML(CXMLOutput out) const {
    if (!out.Open("pck_data"))
        return;
    Fields().WriteXML(out, *this);
    out.Close();
}
