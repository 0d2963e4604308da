/*
 * Reaches the viewer in use through one slot, which Current reads and Install changes.
 */
#include "platform/HelpViewer.h"

#include "platform/ServiceSlot.h"

namespace {

CServiceSlot<CHelpViewer*> g_viewer{"help viewer"};

} // namespace

CHelpViewer* CHelpViewer::Current() {
    return g_viewer.Get();
}

CHelpViewer* CHelpViewer::Install(CHelpViewer* viewer) {
    return g_viewer.Install(viewer);
}
