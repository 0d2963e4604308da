// The Project Settings sheet: session variables, background window, system requirements, log
// file, advanced settings and skin. The session variables are edited in the project's own list
// (put back from a copy on Cancel); the other pages work on copies written back after OK.
#pragma once

class CDesignDoc;
class QWidget;

// Shows the sheet at PAGE (0-5); after OK the pages' values and the skin go into the project,
// an undo state is recorded and the project is marked modified, changed or not. Returns IDOK
// or IDCANCEL.
int ShowProjectSettings(CDesignDoc& doc, int page = 0, QWidget* parent = nullptr);
