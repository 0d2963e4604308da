#include "settings/ui/PreferencesPages.h"

#include "common/DirectoryManager.h"
#include "platform/AppProfile.h"
#include "settings/Preferences.h"

#include <filesystem>

CPreferencesPages::CPreferencesPages(int fileDestinationOption) : options(fileDestinationOption) {}

void CPreferencesPages::CopyFrom(const CPreferences& prefs) {
    document.AutoSaveInterval = prefs.AutoSaveInterval;
    document.AutoSavePurgeLevel = prefs.AutoSavePurgeLevel;
    document.AutoSaveEnabled = prefs.AutoSaveEnabled;
    document.UndoRedoLevels = prefs.UndoRedoLevels;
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
}

void CPreferencesPages::AddTo(CSAPrefsDialog& dialog) {
    dialog.AddPage(document);
    dialog.AddPage(files, &document);
    dialog.AddPage(options, &files);
    dialog.AddPage(drop, &document);
    dialog.AddPage(environment);
    dialog.AddPage(folders, &environment);
    dialog.AddPage(startup);
    dialog.AddPage(build);
    dialog.AddPage(codeSigning);
}

void CPreferencesPages::ApplyAfterOK(CPreferences& prefs, CPreferencesEffects& effects) {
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

    const bool missingFileChanged = prefs.MissingFile != environment.MissingFile;
    prefs.MissingFile = environment.MissingFile;
    prefs.GUIPaintTheme = environment.GUIPaintTheme;
    prefs.DockingPaneTheme = environment.DockingPaneTheme;
    prefs.TaskPanelTheme = environment.TaskPanelTheme;
    prefs.TaskPanelAnimation = uint32_t(environment.TaskPanelAnimation);
    effects.ApplyGuiThemes();

    prefs.TempFilesFolder = folders.TempFilesFolder;
    prefs.OutputFolder = folders.OutputFolder;
    prefs.ProjectsFolder = folders.ProjectsFolder;
    std::error_code ec;
    if (folders.PreferencesXMLLocation != prefs.PreferencesXMLLocation &&
        !std::filesystem::exists(folders.PreferencesXMLLocation, ec))
        CreateFolderPath(folders.PreferencesXMLLocation);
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

    prefs.Save();
    if (missingFileChanged)
        effects.RedrawFileViews();
}
