// The Primer files page of the Resources sheet: the files that the setup extracts into
// "%TempLaunchFolder%" as soon as it starts. Entries are added, edited, removed, cut, copied
// and pasted ("VRK7_CB_PRIMER_FILES" XML text) in the project's list itself, with undo and
// redo; two entries with the same file name (in any letter case) are refused when the page is
// left. The sheet's handler restores the list from its copy on Cancel.
#pragma once

#include "settings/projectsettings/ui/ResourceListPage.h"
#include "shell/ui/ManagerListCtrl.h"

#include <functional>
#include <string>
#include <vector>

class CBuildConfigCheckTreeCtrl;
class CBuildConfigManager;
class CPrimerFile;
class QCheckBox;
class QLineEdit;
class QPushButton;

// The rows of primer files: file name, build configurations, delete on exit, used by uninstall.
class CPrimerFilesListCtrl : public CManagerListCtrl {
    Q_OBJECT
public:
    explicit CPrimerFilesListCtrl(QWidget* parent = nullptr);
    std::string GetColumnText(CObject* record, int column, const std::string& caption) const override;
    int FindItemByData(const CObject* record, int start = 0) const;
    // The first row from START whose file-name part equals NAME ignoring case; -1 when none.
    int FindItemByFileName(const std::string& name, int start = 0) const;

signals:
    void selectionChanged();
    void rowActivated();

protected:
    void OnSelectionChanged() override { emit selectionChanged(); }
    void OnItemDoubleClick(int, CObject*) override { emit rowActivated(); }
};

// The file name part of a path: after the last "\" or "/", else the whole path.
std::string PrimerFileName(const std::string& path);

class CPrimerFilePropertiesDlg : public CDialog {
    Q_OBJECT
public:
    explicit CPrimerFilePropertiesDlg(QWidget* parent = nullptr);

    std::string m_strSourcePath;
    int m_nDeleteOnExit = 1;
    int m_nNeededByUninstall = 0;
    std::vector<std::string> m_BuildConfigs;
    const CBuildConfigManager* m_pBuildConfigs = nullptr;
    // The list whose file names the path must not repeat; null checks nothing.
    const CObjectList<CPrimerFile>* m_pPrimerFiles = nullptr;
    // The entry being edited (it does not count as a repeat); null when adding.
    const CPrimerFile* m_pEditing = nullptr;
    // After OK: the entry the user chose to replace, or null.
    CPrimerFile* m_pReplace = nullptr;

    // Asks for a file; empty for Cancel. Tests give their own.
    std::function<std::string()> m_chooseFile;

    QLineEdit* PathEdit() const { return m_path; }
    QCheckBox* DeleteCheck() const { return m_delete; }
    QCheckBox* UninstallCheck() const { return m_uninstall; }
    CBuildConfigCheckTreeCtrl* ConfigTree() const { return m_tree; }
    void OnBrowse();

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;

private:
    QLineEdit* m_path;
    QPushButton* m_browse;
    QCheckBox* m_delete;
    QCheckBox* m_uninstall;
    CBuildConfigCheckTreeCtrl* m_tree;
};

class CPrimerFilesPage : public CResourceListPage {
    Q_OBJECT
public:
    static constexpr const char* kClipboardElement = "VRK7_CB_PRIMER_FILES";

    CPrimerFilesPage(CObjectList<CPrimerFile>& files, const CBuildConfigManager* configs, QWidget* parent = nullptr);

    // Runs the properties dialog; tests may answer it themselves.
    std::function<int(CPrimerFilePropertiesDlg&)> m_runProperties;

    CPrimerFilesListCtrl* List() const { return m_list; }
    QPushButton* AddButton() const { return m_add; }
    QPushButton* RemoveButton() const { return m_remove; }
    QPushButton* EditButton() const { return m_edit; }
    void ShowHelp() override;

    bool OnInitDialog() override;
    bool OnKillActive() override;

private:
    void OnAdd();
    void OnProperties();
    void OnRemove();
    void OnCopy();
    void OnCut();
    void OnPaste();

    CObjectList<CPrimerFile>& m_files;
    const CBuildConfigManager* m_configs;
    CPrimerFilesListCtrl* m_list;
    QPushButton* m_add;
    QPushButton* m_remove;
    QPushButton* m_edit;
};
