/*
 * Gives one session variable its archive and XML forms from a single field table, so a field added
 * to that table joins both.
 */
#include "model/base/SessionVar.h"

#include "model/base/FieldTable.h"

#include <utility>

VRK_IMPLEMENT_SERIAL(CSessionVar, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

CSessionVar::CSessionVar(std::string name, std::string value, int32_t type)
    : m_strName(std::move(name)), m_strValue(std::move(value)), m_nType(type) {}

namespace {

using V = CSessionVar;
// The rows stand in archive order; moving one changes how stored records are read.
const CFieldTable<V> kFields = {
    CFieldTable<V>::ArchiveVersion{1},
    {"Name", &V::m_strName},
    {"Value", &V::m_strValue},
    {"Type", &V::m_nType},
};

} // namespace

void CSessionVar::Serialize(CArchive& ar) {
    kFields.Serialize(ar, *this);
}

bool CSessionVar::WriteXML(CXMLOutput out) const {
    out.Open("SessionVar");
    kFields.WriteXML(out, *this);
    out.Close();
    return true;
}

bool CSessionVar::ReadXML(CQNXMLDocument& doc) {
    if (!FindXMLElement(doc, "SessionVar"))
        return false;
    // Entering and leaving are paired, so a caller looping over sibling variables resumes at the
    // same level.
    doc.EnterElement();
    kFields.ReadXML(doc, *this);
    doc.LeaveElement();
    return true;
}
