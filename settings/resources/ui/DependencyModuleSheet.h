// The "Dependency Module Properties" sheet of one dependency module: its name and description,
// its detection function and script, its installation script, its runtime folder and support
// files, and its build configurations. The module changes only after OK; Cancel (which asks
// first when a script changed and the preference says so) leaves it as it was, support files
// included.
#pragma once

#include "codeedit/ui/ScriptPage.h"
#include "platform/qt/PropertySheet.h"

#include <string>
#include <vector>

class CBuildConfigCheckTreeCtrl;
class CBuildConfigManager;
class CDependencyFile;
class CQNXTEditListBox;
class CScriptChangeDetector;
class CSetupDependency;
class QLineEdit;
class QPlainTextEdit;
template <class T> class CObjectList;

// Shared by the module's pages: the change detector's question on Cancel and the help topic.
class CDependencyPropsPage : public CPropertyPage {
    Q_OBJECT
public:
    CDependencyPropsPage(const std::string& title, const char* helpTopic);
    void ShowHelp() override;

    CScriptChangeDetector* m_pChangeDetector = nullptr;

protected:
    bool CanCancel() override;

private:
    const char* m_helpTopic;
};

class CDependencyPropsInfo : public CDependencyPropsPage {
    Q_OBJECT
public:
    CDependencyPropsInfo();
    QLineEdit* NameEdit() const { return m_name; }

    std::string m_strDescription;
    std::string m_strName;

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    QLineEdit* m_name;
    QPlainTextEdit* m_description;
};

class CDependencyPropsDetectionScript : public CDependencyPropsPage {
    Q_OBJECT
public:
    CDependencyPropsDetectionScript();
    CScriptEditorEmbedded* Editor() const { return m_Editor; }

    std::string m_strScript;
    std::string m_strDetectFunction;

protected:
    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    void OnOK() override { SaveScript(); }
    void OnCancel() override { SaveScript(); }
    void DoDataExchange(CDataExchange& dx) override;
    // Makes the embedded editor; tests give one with their own dialogs.
    virtual CScriptEditorEmbedded* MakeEditor() { return new CScriptEditorEmbedded; }

private:
    void SaveScript();

    QLineEdit* m_function;
    CScriptEditorEmbedded* m_Editor = nullptr;
};

class CDependencyPropsFiles : public CDependencyPropsPage {
    Q_OBJECT
public:
    CDependencyPropsFiles();
    CQNXTEditListBox* FileList() const { return m_files; }

    std::string m_strRuntimeFolder;
    // The module's own list, rewritten on OK.
    CObjectList<CDependencyFile>* m_pSupportFiles = nullptr;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    QLineEdit* m_folder;
    CQNXTEditListBox* m_files;
};

class CDependencyPropsBuildConfigs : public CDependencyPropsPage {
    Q_OBJECT
public:
    CDependencyPropsBuildConfigs();
    CBuildConfigCheckTreeCtrl* Tree() const { return m_tree; }

    std::vector<std::string> m_BuildConfigs;
    const CBuildConfigManager* m_pBuildConfigs = nullptr;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    CBuildConfigCheckTreeCtrl* m_tree;
};

// Runs the sheet over the module; true after OK, when the module holds the pages' values.
bool ShowDependencyModuleSheet(CSetupDependency& module, const CBuildConfigManager* configs, QWidget* parent);
