// Every screen theme found in the theme folders, and what is done with them: giving a theme's
// style to the project's screens, resolving a theme's image names, and saving, copying,
// creating, deleting and recovering themes on disk. New and copied themes always go to the
// users' themes folder, one folder per theme named after the theme.
#pragma once

#include "model/VRKThemeData.h"
#include "platform/ObjectList.h"

#include <string>
#include <vector>

class CVRKScreenBase;

// What the theme manager needs of the open project: its theme name and its screens.
class CThemedProject {
public:
    virtual ~CThemedProject() = default;
    virtual std::string GetProjectTheme() const = 0;
    virtual void SetProjectTheme(const std::string& name) = 0;
    // Every screen that follows the project theme, in this order: before-, after- and
    // while-installing screens, then the uninstaller's before, after and while screens.
    virtual std::vector<CVRKScreenBase*> GetThemedScreens() = 0;
};

class CVRKThemeManager {
public:
    CVRKThemeManager() = default;
    CVRKThemeManager(const CVRKThemeManager&) = delete;
    CVRKThemeManager& operator=(const CVRKThemeManager&) = delete;
    virtual ~CVRKThemeManager() = default;

    // The project whose theme and screens the manager works on (not owned; null for none).
    void SetProject(CThemedProject* project) { m_project = project; }

    // The folders themes load from, in order of precedence: the shipped themes, the users'
    // themes, then the ";"-separated additional folders of the preferences.
    static std::vector<std::string> GetThemeFolders(const std::string& additionalFolders);

    // Replaces the list by every theme below the folders (every "*.xml" file at any depth that
    // is a theme). A theme replaces an earlier one of the same name, so later folders win.
    // Only the first theme loaded that says it is the default keeps that mark.
    bool LoadThemes(const std::vector<std::string>& folders);
    // The theme whose name equals NAME exactly, or null.
    CVRKThemeData* FindTheme(const std::string& name) const;
    const CObjectList<CVRKThemeData>& GetThemes() const { return m_themes; }
    void RemoveAll() { m_themes.RemoveAll(); }

    // Gives the screen a full copy of the theme's style (the project's theme when none is
    // given), unless the screen keeps its own style.
    void ApplyThemeToScreen(CVRKScreenBase* screen, const CVRKThemeData* theme) const;
    // Applies the theme NAME (empty: the project's) to every screen of the project. A theme
    // that is not installed is first looked for with the user's help when ASK is set, else the
    // project falls back to "Default"; without that either, the screens keep their styles.
    void UpdateScreenThemes(bool ask, const std::string& name);
    // The file NAME in the project theme's folder when it is there and the screen follows the
    // project theme (OVERRIDES off); otherwise NAME unchanged. A name that could reach outside
    // the folder (an absolute path, a drive, a ".." step) gives an empty text: a theme never
    // shows or packs a file from elsewhere on the machine.
    std::string ResolveThemeFile(const std::string& name, bool overrides) const;
    // Whether NAME is such a name of a screen that follows the project theme.
    bool LeavesThemeFolder(const std::string& name, bool overrides) const;

    // Writes the theme's XML file; false (see GetLastErrorText) when its folder is missing or
    // the file cannot be written.
    bool SaveTheme(CVRKThemeData* theme);
    // A new theme NEWNAME in the users' themes folder with a copy of SOURCE's files and style.
    bool SaveThemeAs(const CVRKThemeData* source, const std::string& newName);
    // A new theme NAME in the users' themes folder with the style and copies of its images.
    bool CreateThemeFromStyle(const CStyleData* style, const std::string& name);
    // Removes the theme from the list and deletes its theme file and the images it names inside
    // its folder that no remaining theme names. A folder that is the theme's own (below a themes
    // folder, reached through no symbolic link, holding and held by no other theme's folder)
    // loses every file at its top, a link as the link only, and then goes when that empties
    // it; a themes folder or a folder shared with another theme keeps its other files.
    void DeleteThemeFiles(CVRKThemeData* theme);
    // Asks the user for a folder holding the missing theme NAME, copies that theme into the
    // users' themes folder and adds it; null when there is no main window, the user declines
    // or the theme is not found.
    CVRKThemeData* LocateMissingTheme(const std::string& name);
    // Copies the files of the theme's folder into a folder of the same name below THEMESFOLDER
    // (NAME_0, NAME_1 ... when that name is taken); NEWFOLDER receives it.
    bool CopyThemeFolder(const CVRKThemeData* theme, const std::string& themesFolder, std::string& newFolder);

    std::string GetLastErrorText() const { return m_strLastError; }

    // True for a name that can be a theme's folder and file name: one plain name, not empty,
    // not "." or "..", without path separators or characters a file name may not hold.
    static bool IsValidThemeName(const std::string& name);

private:
    // Reads one theme file into THEME; READDEFAULT also reads its IsDefault mark.
    static bool ReadThemeFile(const std::string& path, CVRKThemeData& theme, bool readDefault);
    bool CheckThemeName(const std::string& name);
    std::string ProjectTheme() const;
    bool IsThemesRoot(const std::string& folder) const;
    // The themes folders: the program's, the users' and those the themes were loaded from.
    std::vector<std::string> ThemesRoots() const;
    // Whether FOLDER (a theme's, after the theme left the list) is that theme's alone, as
    // DeleteThemeFiles describes.
    bool IsOwnThemeFolder(const std::string& folder) const;

    CObjectList<CVRKThemeData> m_themes;
    std::string m_strLastError;
    CThemedProject* m_project = nullptr;
    std::vector<std::string> m_loadedFolders;
};
