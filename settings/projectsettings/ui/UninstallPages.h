// The pages of the Uninstall Settings sheet: whether the setup installs an uninstaller and where
// its files go, its entry in the system's list of installed programs with its support texts,
// its Start-menu shortcut, and its log. The Create uninstall switch stays in the project's
// uninstall record while the sheet is open; every other control of these pages follows it.
#pragma once

#include "platform/qt/PropertySheet.h"

#include <cstdint>
#include <string>

class CPropertyGrid;
class CVRKHelpTopicDisplayer;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

// What the four pages share: the live switch and the help.
class CUninstallPageBase : public CPropertyPage {
    Q_OBJECT
public:
    CUninstallPageBase(const std::string& title, const char* helpTopic, int32_t* createUninstall,
                       CVRKHelpTopicDisplayer* help);

    bool OnInitDialog() override;
    bool OnSetActive() override;
    // Saves the controls, then enables them by the switch and the page's own boxes.
    void UpdateEnabled();
    void ShowHelp() override;

protected:
    bool IsUninstallOn() const { return m_pCreateUninstall && *m_pCreateUninstall != 0; }
    virtual void EnableControls() = 0;

    int32_t* m_pCreateUninstall;

private:
    const char* m_helpTopic;
    CVRKHelpTopicDisplayer* m_help;
};

class CUninstallBasicSettingsPage : public CUninstallPageBase {
    Q_OBJECT
public:
    CUninstallBasicSettingsPage(int32_t* createUninstall, CVRKHelpTopicDisplayer* help = nullptr);

    std::string m_strFilesFolder;
    std::string m_strCfgFile;
    std::string m_strExeLocation;
    int m_bOverwriteDatFile = 0;
    int m_bOverwriteCtrlPanel = 0;
    int m_bOverwriteSC = 0;
    int m_bAllowSilent = 0;
    int m_bStartSilent = 0;
    int m_bAlwaysOnTop = 0;

    QCheckBox* CreateCheck() const { return m_create; }
    QCheckBox* AllowSilentCheck() const { return m_allowSilent; }
    QCheckBox* StartSilentCheck() const { return m_startSilent; }
    // Every control but the switch.
    std::vector<QWidget*> GovernedControls() const;

protected:
    void DoDataExchange(CDataExchange& dx) override;
    void EnableControls() override;

private:
    QCheckBox* m_create;
    QGroupBox* m_files;
    QLineEdit* m_folder;
    QLineEdit* m_cfg;
    QLineEdit* m_exe;
    QGroupBox* m_existing;
    QCheckBox* m_overwrite[3];
    QGroupBox* m_options;
    QCheckBox* m_allowSilent;
    QCheckBox* m_startSilent;
    QCheckBox* m_alwaysOnTop;
};

class CUninstallControlPanelPage : public CUninstallPageBase {
    Q_OBJECT
public:
    CUninstallControlPanelPage(int32_t* createUninstall, CVRKHelpTopicDisplayer* help = nullptr);

    int m_bCreateCPEntry = 0;
    std::string m_strDesc;
    std::string m_strRegKeyName;
    int m_nIconMode = -1;
    std::string m_strIconFile;
    int m_nIconIndex = 0;
    // The support texts, in the grid's order: publisher, publisher URL, help contact, help URL,
    // product version, registered owner and company, update info URL, readme, comments,
    // install location, major and minor version.
    std::string m_strSupport[13];

    QCheckBox* EntryCheck() const { return m_entry; }
    QRadioButton* IconRadio(int mode) const { return m_iconMode[mode]; }
    QLineEdit* IconFileEdit() const { return m_iconFile; }
    QPushButton* BrowseButton() const { return m_browse; }
    QSpinBox* IndexSpin() const { return m_index; }
    CPropertyGrid* Grid() const { return m_grid; }
    std::vector<QWidget*> GovernedControls() const;

    // The support captions, in order.
    static const char* const kSupportCaptions[13];

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void EnableControls() override;

private:
    void OnBrowse();

    QCheckBox* m_entry;
    QLineEdit* m_desc;
    QLineEdit* m_regKey;
    QRadioButton* m_iconMode[2];
    QLineEdit* m_iconFile;
    QPushButton* m_browse;
    QSpinBox* m_index;
    CPropertyGrid* m_grid;
};

class CUninstallShortcutPage : public CUninstallPageBase {
    Q_OBJECT
public:
    CUninstallShortcutPage(int32_t* createUninstall, CVRKHelpTopicDisplayer* help = nullptr);

    int m_bCreateShortcut = 0;
    std::string m_strDesc;
    std::string m_strComment;
    int m_nIconMode = -1;
    std::string m_strIconFile;
    int m_nIconIndex = 0;

    QCheckBox* ShortcutCheck() const { return m_create; }
    QRadioButton* IconRadio(int mode) const { return m_iconMode[mode]; }
    QLineEdit* IconFileEdit() const { return m_iconFile; }
    std::vector<QWidget*> GovernedControls() const;

protected:
    void DoDataExchange(CDataExchange& dx) override;
    void EnableControls() override;

private:
    QCheckBox* m_create;
    QLineEdit* m_desc;
    QLineEdit* m_comment;
    QRadioButton* m_iconMode[2];
    QLineEdit* m_iconFile;
    QPushButton* m_browse;
    QSpinBox* m_index;
};

class CUninstallLogsPage : public CUninstallPageBase {
    Q_OBJECT
public:
    CUninstallLogsPage(int32_t* createUninstall, CVRKHelpTopicDisplayer* help = nullptr);

    int m_bCreateLog = 0;
    std::string m_strFileName;
    // 0 append, 1 overwrite.
    int m_nWriteMode = -1;
    // 0 none, 1 errors, 2 extended errors.
    int m_nDetailLevel = -1;

    QCheckBox* LogCheck() const { return m_create; }
    QLineEdit* FileEdit() const { return m_file; }
    QRadioButton* ModeRadio(int mode) const { return m_mode[mode]; }
    QComboBox* DetailList() const { return m_detail; }
    std::vector<QWidget*> GovernedControls() const;

protected:
    void DoDataExchange(CDataExchange& dx) override;
    void EnableControls() override;

private:
    QGroupBox* m_group;
    QCheckBox* m_create;
    QLineEdit* m_file;
    QRadioButton* m_mode[2];
    QComboBox* m_detail;
};
