/*
 * Creates the Custom screen, filled with its defaults on construction, and registers it for
 * serialization.
 */
#include "screens/VRKScreenCustom.h"

VRK_IMPLEMENT_SERIAL(CVRKScreenCustom, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

CVRKScreenCustom::CVRKScreenCustom() {
    CVRKScreenCustom::CreateDefaults();
}

CVRKScreenBase* CVRKScreenCustom::Create(bool) {
    return new CVRKScreenCustom;
}
