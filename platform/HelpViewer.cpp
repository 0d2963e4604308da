#include "platform/HelpViewer.h"

namespace {

CHelpViewer* g_current = nullptr;

} // namespace

CHelpViewer* CHelpViewer::Current() {
    return g_current;
}

CHelpViewer* CHelpViewer::Install(CHelpViewer* viewer) {
    CHelpViewer* previous = g_current;
    g_current = viewer;
    return previous;
}
