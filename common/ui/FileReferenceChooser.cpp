/*
 * Keeps the program's one chooser pointer in a service slot, which Current reads and Install
 * swaps.
 */
#include "common/ui/FileReferenceChooser.h"

#include "platform/ServiceSlot.h"

namespace {

CServiceSlot<CFileReferenceChooser*> g_chooser{"file reference chooser"};

} // namespace

CFileReferenceChooser* CFileReferenceChooser::Current() {
    return g_chooser.Get();
}

CFileReferenceChooser* CFileReferenceChooser::Install(CFileReferenceChooser* chooser) {
    return g_chooser.Install(chooser);
}
