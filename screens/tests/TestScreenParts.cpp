/*
 * Registers plain test controls under their type numbers, so that screen code can create controls
 * without the real classes; this has to happen before a control of such a type is asked for.
 */
#include "screens/tests/TestScreenParts.h"

VRK_IMPLEMENT_SERIAL(CTestCtrl, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)
VRK_IMPLEMENT_SERIAL(CTestScrollCtrl, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

namespace {

// Creators are called without arguments, so the type number is fixed as a template argument and
// each type gets a function of its own.
template <int Type> CVRKCtrlBase* MakeTestCtrl() { return new CTestCtrl(Type); }

} // namespace

void RegisterTestControls() {
    CVRKCtrlBase::RegisterType(CTRL_TYPE_BUTTON, &MakeTestCtrl<CTRL_TYPE_BUTTON>);
    CVRKCtrlBase::RegisterType(CTRL_TYPE_STATICTEXT, &MakeTestCtrl<CTRL_TYPE_STATICTEXT>);
    CVRKCtrlBase::RegisterType(CTRL_TYPE_SCROLLTEXT, [] { return static_cast<CVRKCtrlBase*>(new CTestScrollCtrl); });
    CVRKCtrlBase::RegisterType(CTRL_TYPE_EDIT, &MakeTestCtrl<CTRL_TYPE_EDIT>);
    CVRKCtrlBase::RegisterType(CTRL_TYPE_GROUPBOX, &MakeTestCtrl<CTRL_TYPE_GROUPBOX>);
    // Types 9 and 14 are what the reader must refuse, whatever is registered.
    CVRKCtrlBase::RegisterType(CTRL_TYPE_CATEGORY, &MakeTestCtrl<CTRL_TYPE_CATEGORY>);
    CVRKCtrlBase::RegisterType(14, &MakeTestCtrl<14>);
}
