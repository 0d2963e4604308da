/*
 * Stores a dependency file through one field table that serves both the archive and the XML form.
 * The sizes and the located path are marked archive-only, so a trip through XML brings back just
 * the path.
 */
#include "model/DependencyFile.h"

#include "common/QNXMLDocument.h"
#include "model/base/FieldTable.h"
#include "model/base/SessionVariableManager.h"

VRK_IMPLEMENT_SERIAL(CDependencyFile, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

namespace {

using F = CDependencyFile;
// The XML form is the path alone.
const CFieldTable<F> kFields = {
    CFieldTable<F>::ArchiveVersion{1},
    {"File", &F::File},
    {"Size", &F::Size, field::kArchiveOnly},
    {"StoredSize", &F::StoredSize, field::kArchiveOnly},
    {"LocatedPath", &F::LocatedPath, field::kArchiveOnly},
};

} // namespace

void CDependencyFile::Serialize(CArchive& ar) {
    kFields.Serialize(ar, *this);
}

bool CDependencyFile::WriteXML(CXMLOutput out) const {
    kFields.WriteXML(out, *this);
    return true;
}

bool CDependencyFile::ReadXML(CQNXMLDocument& doc) {
    // Without a "File" element at the child position the path keeps its earlier value.
    if (doc.GetChildPosition() && doc.GetChildElementName() == "File")
        File = doc.GetChildElementText();
    return true;
}

void CDependencyFile::ExpandConstants(const CSessionVariableManager& variables) {
    File = variables.ExpandSessionVariables(File);
}
