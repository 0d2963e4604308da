// The pages of the Preferences dialog with what their caller does around them: fill them from
// the designer's preferences, place them in the dialog's tree, and after OK copy them back,
// take the effects that reach beyond the record (auto-save timer, undo levels, looks, redraw)
// and save the preferences.
#pragma once

#include "settings/ui/SAPrefsAddingFilesDlg.h"
#include "settings/ui/SAPrefsBuildPage.h"
#include "settings/ui/SAPrefsCodeSigningPage.h"
#include "settings/ui/SAPrefsDocumentPage.h"
#include "settings/ui/SAPrefsDropPage.h"
#include "settings/ui/SAPrefsEnvironmentPage.h"
#include "settings/ui/SAPrefsFileOptionsPage.h"
#include "settings/ui/SAPrefsFoldersPage.h"
#include "settings/ui/SAPrefsLanguages.h"
#include "settings/ui/SAPrefsScriptEditor.h"
#include "settings/ui/SAPrefsSpellChecking.h"
#include "settings/ui/SAPrefsStartupPage.h"
#include "settings/ui/SAPrefsUpdatesPage.h"

class CPreferences;
class CSAPrefsDialog;
class CVRKLanguageMapManager;

// What changed preferences do outside the record; the main window does them, tests record them.
class CPreferencesEffects {
public:
    virtual ~CPreferencesEffects() = default;
    // Restarts the auto-save timer with the interval in minutes; 0 only stops it.
    virtual void SetAutoSaveTimer(int minutes) = 0;
    // The open document's undo limit (lowering it drops the oldest snapshots at once).
    virtual void SetUndoLevels(int levels) = 0;
    // Applies the looks of the Environment page now.
    virtual void ApplyGuiThemes() = 0;
    // Redraws the file lists (the missing-file colour changed).
    virtual void RedrawFileViews() = 0;
};

class CPreferencesPages {
public:
    // The Options page shows FILEDESTINATIONOPTION as the record holds it before the caller
    // reads the file again (a remembered answer included).
    explicit CPreferencesPages(int fileDestinationOption);

    CSAPrefsDocumentPage document;
    CSAPrefsAddingFilesDlg files;
    CSAPrefsFileOptionsPage options;
    CSAPrefsDropPage drop;
    CSAPrefsEnvironmentPage environment;
    CSAPrefsFoldersPage folders;
    CSAPrefsStartupPage startup;
    CSAPrefsBuildPage build;
    CSAPrefsCodeSigningPage codeSigning;
    CSAPrefsLanguages languages;
    CSAPrefsScriptEditor scriptEditor;
    CSAPrefsSpellChecking spellChecking;
    CSAPrefsUpdatesPage updates;

    // LANGUAGEMAP is the open document's language map: the Languages page lists those of its
    // languages that the preferences name, in the map's order.
    void CopyFrom(const CPreferences& prefs, const CVRKLanguageMapManager& languageMap);
    // Document (Files with Options below it, Drop, Languages), Environment (Folders), Startup,
    // Build, Code Signing, Script Editor, Spell Checker and Updates.
    void AddTo(CSAPrefsDialog& dialog);
    // After OK: the pages' values into the record with their effects, a new preferences folder
    // made and named in the profile, then the record saved there (the old file stays).
    // Switching update checks on starts their interval from today.
    void ApplyAfterOK(CPreferences& prefs, CPreferencesEffects& effects);
};
