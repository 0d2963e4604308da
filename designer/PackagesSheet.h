// The Packages sheet of the design window.
#pragma once

class CDesignDoc;
class QWidget;

// The packages page over the project's packages, with the files' package assignments in a
// working copy: on OK the files take the page's assignments, an undo state is recorded and the
// project is marked modified; on Cancel the packages are as they were and no file changed.
// True for OK.
bool ShowPackages(CDesignDoc& document, QWidget* parent);
