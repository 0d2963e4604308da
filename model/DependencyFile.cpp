#include "model/DependencyFile.h"

#include "common/QNXMLDocument.h"
#include "model/base/SessionVariableManager.h"
#include "model/base/XMLValues.h"

VRK_IMPLEMENT_SERIAL(CDependencyFile, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

void CDependencyFile::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(1) << File << Size << StoredSize << LocatedPath;
    } else {
        int32_t version;
        ar >> version >> File >> Size >> StoredSize >> LocatedPath;
    }
}

bool CDependencyFile::WriteXML(CQNXMLDocument& doc) const {
    return WriteXMLString(doc, "File", File);
}

bool CDependencyFile::ReadXML(CQNXMLDocument& doc) {
    if (doc.GetChildPosition() && doc.GetChildElementName() == "File")
        File = doc.GetChildElementText();
    return true;
}

void CDependencyFile::ExpandConstants(const CSessionVariableManager& variables) {
    File = variables.ExpandSessionVariables(File);
}
