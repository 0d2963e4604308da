// The Script Files page of the Resources sheet: the project's global script includes, edited
// in place with undo and redo (added, edited, removed, moved, cut, copied and pasted as
// "VRK7_CB_INCLUDE_FILES" text), and opened in the script editor. Two entries of one path (in
// any letter case) are refused when the page is left. The sheet's handler restores the list
// from its copy on Cancel.
#pragma once

#include "settings/projectsettings/ui/ResourceListPage.h"
#include "codeedit/ui/ScriptFilesListCtrl.h"

#include <functional>
#include <string>
#include <vector>

class CBuildConfigCheckTreeCtrl;
class CBuildConfigManager;
class CDesignDoc;
class CGlobalIncludeLuaFile;
class QLineEdit;
class QPushButton;

class CGlobalScriptIncludeProperties : public CDialog {
    Q_OBJECT
public:
    explicit CGlobalScriptIncludeProperties(QWidget* parent = nullptr);

    std::string m_strPath;
    std::vector<std::string> m_BuildConfigs;
    const CBuildConfigManager* m_pBuildConfigs = nullptr;
    // The list whose paths the path must not repeat; null checks nothing.
    const CObjectList<CGlobalIncludeLuaFile>* m_pIncludes = nullptr;
    const CGlobalIncludeLuaFile* m_pEditing = nullptr;
    // After OK: the entry the user chose to replace, or null.
    CGlobalIncludeLuaFile* m_pReplace = nullptr;
    std::function<std::string(const std::string& folder)> m_chooseFile;

    QLineEdit* PathEdit() const { return m_path; }
    void OnBrowse();

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;

private:
    QLineEdit* m_path;
    CBuildConfigCheckTreeCtrl* m_tree;
};

class CGlobalIncludesScriptFilesPage : public CResourceListPage {
    Q_OBJECT
public:
    static constexpr const char* kClipboardElement = "VRK7_CB_INCLUDE_FILES";

    explicit CGlobalIncludesScriptFilesPage(CDesignDoc& document, QWidget* parent = nullptr);

    std::function<int(CGlobalScriptIncludeProperties&)> m_runProperties;
    // Starts a program directly (no shell), detached, with each argument as it is; false when
    // it did not start. Tests record the call.
    std::function<bool(const std::string& program, const std::vector<std::string>& arguments)> m_launch;

    CScriptFilesListCtrl* List() const { return m_list; }
    QPushButton* Button(int command) const;
    void OnEditScript();
    void ShowHelp() override;

    bool OnInitDialog() override;
    bool OnKillActive() override;

protected:
    void UpdateButtons() override;

private:
    void OnAdd();
    void OnProperties();
    void OnRemove();
    void OnMove(bool up);
    void OnCopy();
    void OnPaste();

    CDesignDoc& m_document;
    CObjectList<CGlobalIncludeLuaFile>& m_files;
    CScriptFilesListCtrl* m_list;
    QPushButton* m_add;
    QPushButton* m_remove;
    QPushButton* m_edit;
    QPushButton* m_up;
    QPushButton* m_down;
    QPushButton* m_editScript;
};
