// The last four pages of the new-project wizard: the screen theme with a preview, the
// languages and the default language, the dependency modules with an optional Visual Basic
// project scan, and the optional features with the supported operating systems.
#pragma once

#include "settings/projectsettings/ui/ProjectWizard.h"

// moc cannot read the archive header beneath the lists.
#ifndef Q_MOC_RUN
#include "platform/ObjectList.h"
#include "settings/OSConditionManager.h"
#include "settings/resources/DependencyModuleTemplateManager.h"
#endif

#include <functional>
#include <string>
#include <vector>

class CScreenPreviewWindow;
class COSCheckTreeCtrl;
class CVRKLanguageMap;
class CVRKScreenBase;
class CVRKThemeData;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

// The screen theme. Showing a theme sets the open project's theme at once, so the new project
// keeps the last theme shown even when the wizard is cancelled.
class CProjectWizardThemePage : public CProjectWizardPage {
    Q_OBJECT
public:
    explicit CProjectWizardThemePage(CDesignDoc& document);
    ~CProjectWizardThemePage() override;

    std::string m_strTheme;

    QComboBox* ThemeList() const { return m_themes; }
    CScreenPreviewWindow* Preview() const { return m_preview; }
    // The sample screen, or null when its file could not be used.
    CVRKScreenBase* SampleScreen() const { return m_sample.IsEmpty() ? nullptr : m_sample[0]; }
    void UpdatePreview();

    // Shown again: the preview follows answers changed on the pages before.
    void initializePage() override;

protected:
    void OnInitDialog() override;

private:
    // Reads the sample screen afresh, its product texts filled from the first page's answers.
    void LoadSample();

    CObjectList<CVRKScreenBase> m_sample;
    QComboBox* m_themes;
    CScreenPreviewWindow* m_preview;
};

// The languages of the setup (checked) and its default language. The answer holds copies of
// the checked languages' descriptions; one of them is flagged default.
class CProjectWizardLanguages : public CProjectWizardPage {
    Q_OBJECT
public:
    explicit CProjectWizardLanguages(CDesignDoc& document);
    ~CProjectWizardLanguages() override;

    CObjectList<CVRKLanguageMap> m_Languages;

    QListWidget* LanguageList() const { return m_list; }
    QComboBox* DefaultList() const { return m_default; }
    // Makes the answer follow the check marks, then fills the default list again.
    void Synchronize();
    void FillDefaultList();
    void OnDefaultChanged();

protected:
    void OnInitDialog() override;
    bool OnWizardNext() override;

private:
    QListWidget* m_list;
    QComboBox* m_default;
};

// The technologies the application uses (dependency module templates, checked) and an optional
// scan of a Visual Basic project for the files it needs.
class CProjectWizardRuntimesPage : public CProjectWizardPage {
    Q_OBJECT
public:
    // Loads the page's own dependency module templates.
    explicit CProjectWizardRuntimesPage(CDesignDoc& document);
    ~CProjectWizardRuntimesPage() override;

    CDependencyModuleTemplateManager m_Templates;
    // The names of the checked templates, in the list's order.
    std::vector<std::string> m_ModuleNames;
    bool m_bScanVB = false;
    std::string m_strVBFile;
    // 0 Visual Basic 5.0, 1 Visual Basic 6.0; -1 none chosen.
    int m_nVBVersion = -1;

    QListWidget* ModuleList() const { return m_list; }
    QCheckBox* ScanCheck() const { return m_scan; }
    QLineEdit* FileEdit() const { return m_file; }
    QPushButton* BrowseButton() const { return m_browse; }
    QRadioButton* VersionRadio(int version) const { return m_version[version]; }
    void OnBrowse();

    // Asks for a Visual Basic project file; empty for Cancel. Tests replace it.
    std::function<std::string()> m_chooseFile;

protected:
    void OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    bool OnWizardNext() override;

private:
    void EnableControls();

    QListWidget* m_list;
    QCheckBox* m_scan;
    QLineEdit* m_file;
    QPushButton* m_browse;
    QLabel* m_versionLabel;
    QRadioButton* m_version[2];
};

// Uninstall support, log files, the administrator warning and the operating systems the
// software supports. An empty operating-system choice is accepted.
class CProjectWizardOptionsPage : public CProjectWizardPage {
    Q_OBJECT
public:
    explicit CProjectWizardOptionsPage(CDesignDoc& document);

    bool m_bAdminWarning = false;
    bool m_bUninstall = false;
    bool m_bLogFiles = false;
    OSCondition m_condition;

    QCheckBox* UninstallCheck() const { return m_uninstall; }
    QCheckBox* LogsCheck() const { return m_logs; }
    QCheckBox* AdminCheck() const { return m_admin; }
    COSCheckTreeCtrl* OSTree() const { return m_tree; }

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    QCheckBox* m_uninstall;
    QCheckBox* m_logs;
    QCheckBox* m_admin;
    COSCheckTreeCtrl* m_tree;
};
