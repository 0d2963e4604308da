// The "Screens" and "Uninstall Screens" sheets: the list page of the screens before, the while
// page and the list page of the screens after the main work. Every screen collection is kept in
// a snapshot while the sheet is open; Cancel puts all of them back, and the project's modified
// state with them.
#pragma once

#include <functional>

class CDesignDoc;
class CPropertyPage;
class QWidget;

// The project theme page that leads the "Screens" sheet; it lives with the settings pages and
// registers here. Without it the sheet starts with the before-installing list.
using ScreensThemePageFactory = std::function<CPropertyPage*(CDesignDoc& document)>;
ScreensThemePageFactory RegisterScreensThemePage(ScreensThemePageFactory factory);

// Runs the sheet modally at PAGE; true for OK, with PAGE then the page that was showing. OK
// keeps the edits, the lists' last rows and the show-progress flag, applies the project theme
// to every screen again (the "Screens" sheet), takes an undo snapshot and marks the project
// modified.
bool ShowScreensSheet(CDesignDoc& document, bool uninstall, int& page, QWidget* parent);
