/*
 * Redirects the roots, store and profile into the temporary folder for the object's lifetime.
 */
#include "testsupport/TestRoots.h"

#include "common/DirectoryManager.h"
#include "platform/AppProfile.h"
#include "platform/RegistryStore.h"
#include "platform/ShellFolders.h"

CTestRoots::CTestRoots() {
    CDirectoryManager::DeleteInstance();
    SetPlatformRoots(CPlatformRoots::Under(Path()));
    vrk::CRegistryStore::SetInstanceFile(*this / "registry.dat");
    SetAppProfileFile(*this / "AppData.ini");
}

// Runs before the base destructor, so the folder still exists while the store and profile leave
// it.
CTestRoots::~CTestRoots() {
    SetAppProfileFile(std::string());
    vrk::CRegistryStore::SetInstanceFile(std::string());
    CDirectoryManager::DeleteInstance();
    ResetPlatformRoots();
}
