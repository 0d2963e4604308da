#include "model/PrimerFile.h"

#include "builder/config/BuildConfigManager.h"
#include "common/QNXMLDocument.h"
#include "model/base/XMLValues.h"

VRK_IMPLEMENT_SERIAL(CPrimerFile, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

CPrimerFile::CPrimerFile() {
    CBuildConfigManager::SetToAll(BuildConfigs);
}

void CPrimerFile::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(1) << SourcePath << DeleteOnExit << NeededByUninstall;
        ar.WriteStringList(BuildConfigs);
    } else {
        int32_t version;
        ar >> version >> SourcePath >> DeleteOnExit >> NeededByUninstall;
        BuildConfigs = ar.ReadStringList();
    }
}

bool CPrimerFile::WriteXML(CQNXMLDocument& doc) const {
    if (!doc.AddChildElement("PrimerFile") || !doc.EnterElement())
        return false;
    WriteXMLString(doc, "SourcePath", SourcePath);
    WriteXMLUInt(doc, "DeleteOnExit", static_cast<uint32_t>(DeleteOnExit));
    WriteXMLUInt(doc, "NeededByUninstall", static_cast<uint32_t>(NeededByUninstall));
    WriteXMLStringList(doc, BuildConfigs, "BuildConfigs", "Cfg");
    doc.LeaveElement();
    return true;
}

bool CPrimerFile::ReadXML(CQNXMLDocument& doc) {
    if (!(doc.GetChildPosition() && doc.GetChildElementName() == "PrimerFile") &&
        !doc.FindChildElement("PrimerFile"))
        return false;
    if (!doc.EnterElement())
        return false;
    ReadXMLString(doc, "SourcePath", SourcePath);
    uint32_t flag;
    if (ReadXMLUInt(doc, "DeleteOnExit", flag))
        DeleteOnExit = static_cast<int32_t>(flag);
    if (ReadXMLUInt(doc, "NeededByUninstall", flag))
        NeededByUninstall = static_cast<int32_t>(flag);
    if (!ReadXMLStringList(doc, BuildConfigs, "BuildConfigs", "Cfg"))
        BuildConfigs.clear();
    doc.LeaveElement();
    return true;
}
