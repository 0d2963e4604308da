// What screens need of the open project, without naming the project document: the document
// installs itself while a project is open. Without a project, texts stay unexpanded, no build
// runs, every language counts as known and the file version is empty.
#pragma once

#include <string>

class CVRKLanguageMap;

class CScreenProject {
public:
    virtual ~CScreenProject() = default;

    // The text with the project's %Name% session variables expanded.
    virtual std::string ExpandVariables(const std::string& text) const = 0;
    // Sets a session variable of the project, adding it with the kind when missing.
    virtual void SetSessionVariable(const std::string& name, const std::string& value, int kind) = 0;
    // The version of the program that saved the project file being read; empty when unknown.
    virtual std::string GetFileVersion() const = 0;
    virtual bool IsBuildRunning() const = 0;
    // Whether the product's language map knows the language.
    virtual bool IsKnownLanguage(const CVRKLanguageMap& language) const = 0;
    // The project's all-users shortcut setting.
    virtual bool IsAllUsersShortcuts() const = 0;
    // The preferences' folder for temporary files.
    virtual std::string GetTempFilesFolder() const = 0;
    // The path of an image or other file that a screen names, found through the project's
    // theme (or the screen's own, with OVERRIDES); the name itself when no theme has it.
    virtual std::string ResolveThemeFile(const std::string& name, bool overrides) const = 0;

    // The open project, or null.
    static CScreenProject* Current();
    // Installs the open project (not owned) and returns the one it replaces.
    static CScreenProject* Install(CScreenProject* project);
};

// The text with the open project's session variables expanded; unchanged without a project.
std::string ExpandProjectVariables(const std::string& text);
// 1 when the open project's all-users shortcut setting is off.
int IsPerUserShortcutProject();
// Sets a custom session variable (kind 10) of the open project.
void SetProjectSessionVariable(const std::string& name, const std::string& value);
