#include "model/VRKThemeData.h"

#include "model/base/FieldTable.h"

VRK_IMPLEMENT_SERIAL(CVRKThemeData, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

namespace {

using T = CVRKThemeData;
using Table = CFieldTable<T>;
// The theme manager reads the theme file; the file and folder are where it found them.
const Table kFields = {
    Table::ArchiveVersion{1},
    // The archive form has the default flag first.
    {"IsDefault", &T::m_nIsDefault, field::kArchiveOnly},
    {"Name", &T::m_strName},
    {"IsDefault", &T::m_nIsDefault, field::kXMLOnly},
    {"ThemeFile", &T::m_strThemeFile, field::kArchiveOnly},
    {"ThemeFolder", &T::m_strThemeFolder, field::kArchiveOnly},
    Table::Custom{[](CXMLOutput out, const T& theme) { theme.m_style.WriteXML(out); }, nullptr,
                  [](CArchive& ar, T& theme) { theme.m_style.Serialize(ar); }},
};

} // namespace

void CVRKThemeData::Serialize(CArchive& ar) {
    kFields.Serialize(ar, *this);
}

bool CVRKThemeData::WriteXML(CXMLOutput out) const {
    kFields.WriteXML(out, *this);
    return true;
}
