// The Preferences dialog of the design window.
#pragma once

class CDesignDoc;
class CPreferencesEffects;
class QWidget;

// Reads the preferences again and opens the dialog at PAGE (an index in the order of the
// dialog's pages: Build, Code Signing, Document, Files, Options, Drop, Languages, Environment,
// Folders, Script Editor, Spell Checker, Startup, Updates). After OK PAGE is the page that was
// showing, the values are stored with their effects and saved. True for OK.
bool ShowPreferences(CDesignDoc& document, int& page, CPreferencesEffects& effects, QWidget* parent);
