// The designer's preferences of the open project. The project document installs its record
// when it has loaded them; windows low in the layers (a text field's spell checker) ask here
// rather than knowing the document, so that a program without a project document (the script
// editor) can use them. Without a document there is none.
#pragma once

#include <functional>

class CPreferences;

using PreferencesSource = std::function<CPreferences*()>;

// Installs the source and returns the one it replaces (an empty source removes it).
PreferencesSource SetCurrentPreferencesSource(PreferencesSource source);
// The open project's preferences, or null.
CPreferences* GetCurrentPreferences();
