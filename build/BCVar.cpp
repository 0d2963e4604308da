/*
 * Stores and loads one named constant as a version number, its name and its value.
 */
#include "build/BCVar.h"

VRK_IMPLEMENT_SERIAL(CBCVar, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

void CBCVar::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(1) << Name << Value;
    } else {
        int32_t version;
        ar >> version >> Name >> Value;
    }
}
