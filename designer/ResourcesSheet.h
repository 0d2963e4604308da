// The Resources sheet of the design window.
#pragma once

class CDesignDoc;
class QWidget;

// The resource pages over the project's own lists, opened at PAGE (0 dependency modules, 1
// primer files, 2 global functions, 3 script files, 4 plug-ins). On Cancel every list is as
// it was; on OK the plug-ins' actions are read again when the plug-ins changed, an undo state
// is recorded and the project is marked modified. True for OK.
bool ShowResources(CDesignDoc& document, int page, QWidget* parent);
