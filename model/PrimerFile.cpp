/*
 * Stores and loads one primer file record through a single field table that drives the archive
 * form and the XML form alike, so an entry added there reaches both.
 */
#include "model/PrimerFile.h"

#include "builder/config/BuildConfigManager.h"
#include "model/base/FieldTable.h"

VRK_IMPLEMENT_SERIAL(CPrimerFile, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

CPrimerFile::CPrimerFile() {
    CBuildConfigManager::SetToAll(BuildConfigs);
}

namespace {

using P = CPrimerFile;
// An entry without BuildConfigs belongs to no configuration.
const CFieldTable<P> kFields = {
    CFieldTable<P>::ArchiveVersion{1},
    {"SourcePath", &P::SourcePath},
    {"DeleteOnExit", &P::DeleteOnExit, EFieldText::Unsigned},
    {"NeededByUninstall", &P::NeededByUninstall, EFieldText::Unsigned},
    {"BuildConfigs", "Cfg", &P::BuildConfigs},
};

} // namespace

void CPrimerFile::Serialize(CArchive& ar) {
    kFields.Serialize(ar, *this);
}

bool CPrimerFile::WriteXML(CXMLOutput out) const {
    if (!out.Open("PrimerFile"))
        return false;
    kFields.WriteXML(out, *this);
    out.Close();
    return true;
}

bool CPrimerFile::ReadXML(CQNXMLDocument& doc) {
    // A child position already on a PrimerFile element is used as it stands: FindChildElement
    // searches on from there, so calling it first would skip that record.
    if (!(doc.GetChildPosition() && doc.GetChildElementName() == "PrimerFile") &&
        !doc.FindChildElement("PrimerFile"))
        return false;
    if (!doc.EnterElement())
        return false;
    kFields.ReadXML(doc, *this);
    doc.LeaveElement();
    return true;
}
