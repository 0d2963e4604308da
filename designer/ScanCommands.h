// The Tools menu's scans: the files a Visual Basic project needs and the libraries an
// executable loads, both added to the archive file list.
#pragma once

class CDesignDoc;
class CMainFrame;
class QWidget;

// Runs the Visual Basic scan into the archive list; after OK the project records an undo state
// and is marked modified, whatever the scan's result. True for OK.
bool ScanVBProject(CDesignDoc& document, CMainFrame& frame, QWidget* parent);
// Scans an executable's libraries and adds the chosen ones to the archive list. True for OK.
bool ScanFileDependencies(CDesignDoc& document, CMainFrame& frame, QWidget* parent);
