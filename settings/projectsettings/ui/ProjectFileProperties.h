// The Project File Properties sheet: filling its two pages from the open project, storing the
// descriptive texts back after OK, and the whole command.
#pragma once

#include <string>

class CDesignDoc;
class CProjFilePropsGeneral;
class CProjFilePropsStats;
class QWidget;

// The project's texts and the file's facts ("Unsaved Document" without a path; size 0 and
// "Unknown" times for a file that is gone).
void FillProjectFileProperties(const CDesignDoc& doc, CProjFilePropsGeneral& general, CProjFilePropsStats& stats);
// Stores the seven descriptive texts, remembers author, company, web and e-mail address for
// new projects, records an undo state and marks the project modified, changed or not.
void StoreProjectFileProperties(CDesignDoc& doc, const CProjFilePropsGeneral& general);
// Shows the sheet; returns IDOK or IDCANCEL.
int ShowProjectFileProperties(CDesignDoc& doc, QWidget* parent = nullptr);
