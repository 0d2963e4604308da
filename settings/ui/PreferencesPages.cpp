/*
 * Carries settings between CPreferences and the pages of its dialog. CopyFrom fills the pages' own
 * copies, AddTo places the pages in the dialog, and ApplyAfterOK writes the copies back, saves
 * once and passes changes to the running program through CPreferencesEffects. They have to run in
 * that order, because ApplyAfterOK takes over the page values without checking that they were
 * filled.
 */
#include "settings/ui/PreferencesPages.h"

#include "common/DirectoryManager.h"
#include "model/base/VRKLanguageMap.h"
#include "model/base/VRKLanguageMapManager.h"
#include "platform/AppProfile.h"
#include "platform/FileFind.h"
#include "settings/Preferences.h"

#include <algorithm>
#include <memory>

// The options page gets its value here, as CopyFrom does not fill it; ApplyAfterOK still writes it
// back.
CPreferencesPages::CPreferencesPages(int fileDestinationOption) : options(fileDestinationOption) {}

void CPreferencesPages::CopyFrom(const CPreferences& prefs, const CVRKLanguageMapManager& languageMap) {
    document.AutoSaveInterval = prefs.AutoSaveInterval;
    document.AutoSavePurgeLevel = prefs.AutoSavePurgeLevel;
    document.AutoSaveEnabled = prefs.AutoSaveEnabled;
    document.UndoRedoLevels = prefs.UndoRedoLevels;
    // The page stores a choice whose 0 means that the wizard is shown, the reverse of the
    // preference. ApplyAfterOK turns it back, so a nonzero value other than 1 becomes 1.
    document.m_nNewProject = prefs.ShowProjWizard ? 0 : 1;
    files.CopyFrom(prefs);
    drop.CopyFrom(prefs);
    environment.MissingFile = prefs.MissingFile;
    environment.GUIPaintTheme = prefs.GUIPaintTheme;
    environment.DockingPaneTheme = prefs.DockingPaneTheme;
    environment.TaskPanelTheme = prefs.TaskPanelTheme;
    environment.TaskPanelAnimation = int(prefs.TaskPanelAnimation);
    folders.TempFilesFolder = prefs.TempFilesFolder;
    folders.OutputFolder = prefs.OutputFolder;
    folders.PreferencesXMLLocation = prefs.PreferencesXMLLocation;
    folders.ProjectsFolder = prefs.ProjectsFolder;
    folders.AdditionalThemesFolder = prefs.AdditionalThemesFolder;
    startup.StartupOption = prefs.StartupOption;
    build.CopyFrom(prefs);
    codeSigning.CopyFrom(prefs);

    // Emptied first, so that a second CopyFrom does not double the entries.
    languages.m_languages.RemoveAll();
    // The map sets the order, and names it does not know are left out. If it lists French before
    // German, preferences of German, French arrive as French, German, and OK stores them that way.
    for (const auto& known : languageMap.GetLanguages()) {
        if (std::find(prefs.Languages.begin(), prefs.Languages.end(), known->m_strName) == prefs.Languages.end())
            continue;
        // A copy, so that the default mark and later edits do not reach the shared map.
        auto copy = std::make_unique<CVRKLanguageMap>(*known);
        copy->m_nDefault = known->m_strName == prefs.DefaultLang ? 1 : 0;
        languages.m_languages.AddTail(copy.release());
    }

    scriptEditor.AutoSyntaxCheck = prefs.AutoSyntaxCheck;
    scriptEditor.DoubleClickEditsAction = prefs.DoubleClickEditsAction;
    scriptEditor.ConfirmScriptCancel = prefs.ConfirmScriptCancel;

    spellChecking.AlwaysSuggestCorrections = prefs.AlwaysSuggestCorrections;
    spellChecking.SuggestFromMainDictionariesOnly = prefs.SuggestFromMainDictionariesOnly;
    spellChecking.IgnoreWordsInUppercase = prefs.IgnoreWordsInUppercase;
    spellChecking.IgnoreWordsWithNumbers = prefs.IgnoreWordsWithNumbers;
    spellChecking.IgnoreInternetAddresses = prefs.IgnoreInternetAddresses;
    spellChecking.CapitalizeSentences = prefs.CapitalizeSentences;
    spellChecking.LastCustDict = prefs.LastCustDict;
    spellChecking.Dictionaries = prefs.Dictionaries;

    updates.UpdateEnabled = prefs.UpdateEnabled;
    updates.Frequency = prefs.Frequency;
    updates.HideInterface = prefs.HideInterface;
}

void CPreferencesPages::AddTo(CSAPrefsDialog& dialog) {
    dialog.AddPage(document);
    // The second argument is the page above this one, which is added first: options hangs under
    // files, and files under document.
    dialog.AddPage(files, &document);
    dialog.AddPage(options, &files);
    dialog.AddPage(drop, &document);
    dialog.AddPage(languages, &document);
    dialog.AddPage(environment);
    dialog.AddPage(folders, &environment);
    dialog.AddPage(startup);
    dialog.AddPage(build);
    dialog.AddPage(codeSigning);
    dialog.AddPage(scriptEditor);
    dialog.AddPage(spellChecking);
    dialog.AddPage(updates);
}

void CPreferencesPages::ApplyAfterOK(CPreferences& prefs, CPreferencesEffects& effects) {
    // Runs before the fields are overwritten, because it compares old with new. If saving stays on
    // at 15 minutes, the timer is left running; switching it on or changing 15 to 5 sets it anew.
    if (document.AutoSaveEnabled) {
        if (!prefs.AutoSaveEnabled || prefs.AutoSaveInterval != document.AutoSaveInterval)
            effects.SetAutoSaveTimer(document.AutoSaveInterval);
    } else {
        effects.SetAutoSaveTimer(0);
    }

    prefs.AutoSaveInterval = document.AutoSaveInterval;
    prefs.AutoSavePurgeLevel = document.AutoSavePurgeLevel;
    prefs.AutoSaveEnabled = document.AutoSaveEnabled;
    prefs.UndoRedoLevels = document.UndoRedoLevels;
    effects.SetUndoLevels(document.UndoRedoLevels);
    prefs.ShowProjWizard = document.m_nNewProject == 0 ? 1 : 0;

    // Has to be noted before the next line overwrites the old value; the redraw follows at the
    // end.
    const bool missingFileChanged = prefs.MissingFile != environment.MissingFile;
    prefs.MissingFile = environment.MissingFile;
    prefs.GUIPaintTheme = environment.GUIPaintTheme;
    prefs.DockingPaneTheme = environment.DockingPaneTheme;
    prefs.TaskPanelTheme = environment.TaskPanelTheme;
    prefs.TaskPanelAnimation = uint32_t(environment.TaskPanelAnimation);
    // Passes no values, so the four theme fields must be stored first.
    effects.ApplyGuiThemes();

    prefs.TempFilesFolder = folders.TempFilesFolder;
    prefs.OutputFolder = folders.OutputFolder;
    prefs.ProjectsFolder = folders.ProjectsFolder;
    if (folders.PreferencesXMLLocation != prefs.PreferencesXMLLocation && !PathExists(folders.PreferencesXMLLocation))
        CreateFolderPath(folders.PreferencesXMLLocation);
    // The next Load finds the preferences file through this entry.
    WriteProfileString(CPreferences::PROFILE_SECTION, CPreferences::PROFILE_FOLDER_ENTRY,
                       folders.PreferencesXMLLocation);
    prefs.PreferencesXMLLocation = folders.PreferencesXMLLocation;
    prefs.AdditionalThemesFolder = folders.AdditionalThemesFolder;

    prefs.StartupOption = startup.StartupOption;

    files.CopyTo(prefs);
    options.CopyTo(prefs);
    drop.CopyTo(prefs);
    build.CopyTo(prefs);
    codeSigning.CopyTo(prefs);

    prefs.Languages.clear();
    // DefaultLang changes only if an entry is marked; without one the previous name stays, and
    // with several the last wins.
    for (const auto& language : languages.m_languages) {
        prefs.Languages.push_back(language->m_strName);
        if (language->m_nDefault)
            prefs.DefaultLang = language->m_strName;
    }

    prefs.AutoSyntaxCheck = scriptEditor.AutoSyntaxCheck;
    prefs.DoubleClickEditsAction = scriptEditor.DoubleClickEditsAction;
    prefs.ConfirmScriptCancel = scriptEditor.ConfirmScriptCancel;

    prefs.AlwaysSuggestCorrections = spellChecking.AlwaysSuggestCorrections;
    prefs.SuggestFromMainDictionariesOnly = spellChecking.SuggestFromMainDictionariesOnly;
    prefs.IgnoreWordsInUppercase = spellChecking.IgnoreWordsInUppercase;
    prefs.IgnoreWordsWithNumbers = spellChecking.IgnoreWordsWithNumbers;
    prefs.IgnoreInternetAddresses = spellChecking.IgnoreInternetAddresses;
    prefs.CapitalizeSentences = spellChecking.CapitalizeSentences;
    prefs.LastCustDict = spellChecking.LastCustDict;
    prefs.Dictionaries = spellChecking.Dictionaries;

    // Compares with the old state, so it must come before the assignment below. Switching updates
    // on starts the interval today instead of at a date from before they were switched off.
    if (prefs.UpdateEnabled == 0 && updates.UpdateEnabled != 0)
        prefs.JulianLastUpdateDate = uint32_t(GetTodayJulianDay());
    prefs.UpdateEnabled = updates.UpdateEnabled;
    prefs.Frequency = updates.Frequency;
    prefs.HideInterface = updates.HideInterface;

    // A single save after the last field is set, so the file gets the complete new state.
    prefs.Save();
    if (missingFileChanged)
        effects.RedrawFileViews();
}
