// The Dependencies page of the Resources sheet: the project's dependency modules. Modules are
// added from the installed templates (always with every build configuration), created empty,
// read from template files and exported as templates, removed, reordered, cut, copied and
// pasted ("VRK7_CB_DEPENDENCY_MODULES" text) in the project's list itself, with undo and redo;
// the sheet's handler restores the list from its copy on Cancel.
#pragma once

#include "settings/projectsettings/ui/ResourceListPage.h"
#include "shell/ui/ManagerListCtrl.h"
// The meta-object compiler cannot read the list header beneath the template manager.
#ifndef Q_MOC_RUN
#include "settings/resources/DependencyModuleTemplateManager.h"
#endif

#include <functional>
#include <string>

class CSetupDependency;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class CDependencyModulesListCtrl : public CManagerListCtrl {
    Q_OBJECT
public:
    explicit CDependencyModulesListCtrl(QWidget* parent = nullptr);
    std::string GetColumnText(CObject* record, int column, const std::string& caption) const override;

signals:
    void selectionChanged();
    void rowActivated();

protected:
    void OnSelectionChanged() override { emit selectionChanged(); }
    void OnItemDoubleClick(int, CObject*) override { emit rowActivated(); }
};

// Picks one of the installed templates, sorted by name, showing its description.
class CAddDependencyModuleDlg : public CDialog {
    Q_OBJECT
public:
    CAddDependencyModuleDlg(const CObjectList<CSetupDependency>& templates, QWidget* parent = nullptr);

    // The chosen template after OK.
    const CSetupDependency* m_pChosen = nullptr;

    QListWidget* TemplateList() const { return m_list; }
    QPlainTextEdit* DescriptionText() const { return m_description; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void OnSelectionChanged();
    const CSetupDependency* Selected() const;

    const CObjectList<CSetupDependency>& m_templates;
    QListWidget* m_list;
    QPlainTextEdit* m_description;
};

class CDependencyModulesPropPage : public CResourceListPage {
    Q_OBJECT
public:
    static constexpr const char* kClipboardElement = "VRK7_CB_DEPENDENCY_MODULES";
    enum : int { kExportModule = 33083, kCreateModule = 33084, kBrowseModule = 33126 };

    CDependencyModulesPropPage(CObjectList<CSetupDependency>& modules, QWidget* parent = nullptr);
    ~CDependencyModulesPropPage() override;

    // Each asks the user; tests answer them. A chooser returns an empty text for Cancel.
    std::function<const CSetupDependency*(const CObjectList<CSetupDependency>&)> m_chooseTemplate;
    std::function<bool(std::string& name)> m_askModuleName;
    std::function<std::string()> m_chooseTemplateFile;
    std::function<std::string()> m_chooseExportFile;
    // Opens the module's property sheet; true after OK. Without one Properties does nothing.
    std::function<bool(CSetupDependency&)> m_runModuleSheet;

    CDependencyModulesListCtrl* List() const { return m_list; }
    CDependencyModuleTemplateManager& Templates() { return m_templates; }
    QPushButton* Button(int command) const;
    void OnMoreModules();
    void ShowHelp() override;

    bool OnInitDialog() override;

private:
    void OnAdd();
    void OnProperties();
    void OnRemove();
    void OnMove(bool up);
    void OnCopy();
    void OnCut();
    void OnPaste();
    void OnCreate();
    void OnBrowse();
    void OnExport();
    void Append(CSetupDependency* module);

    CObjectList<CSetupDependency>& m_modules;
    CDependencyModuleTemplateManager m_templates;
    CDependencyModulesListCtrl* m_list;
    QPushButton* m_add;
    QPushButton* m_remove;
    QPushButton* m_edit;
    QPushButton* m_up;
    QPushButton* m_down;
    QPushButton* m_advanced;
    QPushButton* m_more;
};
