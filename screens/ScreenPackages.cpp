/*
 * Holds the one package source that the program installs and looks packages up through it. Until a
 * source is installed, FindProjectPackage returns null for every ID.
 */
#include "screens/ScreenPackages.h"

#include "platform/ServiceSlot.h"

namespace {
CServiceSlot<CScreenPackageSource*> g_source{"screen package source"};
}

CScreenPackageSource* CScreenPackageSource::Current() { return g_source.Get(); }

CScreenPackageSource* CScreenPackageSource::Install(CScreenPackageSource* source) { return g_source.Install(source); }

CScreenPackage* FindProjectPackage(const std::string& id) {
    CScreenPackageSource* source = CScreenPackageSource::Current();
    return source ? source->FindPackage(id) : nullptr;
}
