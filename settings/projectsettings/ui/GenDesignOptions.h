// The Advanced page of the Project Settings sheet: silent installs, the default user profile
// for shortcuts, the setup window's icon and behaviour, and the privilege level the setup asks
// for. A custom icon path is checked as the page is left.
#pragma once

#include "platform/qt/PropertySheet.h"

#include <string>

class CProjectData;
class CVRKHelpTopicDisplayer;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CGenDesignOptions : public CPropertyPage {
    Q_OBJECT
public:
    explicit CGenDesignOptions(CVRKHelpTopicDisplayer* help = nullptr);

    int m_bEnableSilentMode = 0;
    int m_bStartInSilentMode = 0;
    // 0 current user only, 1 all users.
    int m_nUserProfile = -1;
    int m_bUseCustomIcon = 0;
    std::string m_strCustomIcon;
    int m_bHideTaskbarIcon = 0;
    int m_bAlwaysOnTop = 0;
    // 0 as invoker, 1 highest available, 2 require administrator.
    int m_nUserPrivilegeLevel = 2;

    // Copies between the page and the project data with its main window settings.
    void Fill(const CProjectData& data);
    void Store(CProjectData& data) const;

    QCheckBox* SilentCheck() const { return m_silent; }
    QCheckBox* StartSilentCheck() const { return m_startSilent; }
    QCheckBox* CustomIconCheck() const { return m_useIcon; }
    QLineEdit* IconEdit() const { return m_icon; }
    QPushButton* BrowseButton() const { return m_browse; }
    QRadioButton* PrivilegeRadio(int level) const { return m_privilege[level]; }
    void ShowHelp() override;

    bool OnInitDialog() override;
    bool OnKillActive() override;

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    void EnableControls();
    void OnPrivilegeLevel(int level);
    void OnBrowse();

    CVRKHelpTopicDisplayer* m_help;
    QCheckBox* m_silent;
    QCheckBox* m_startSilent;
    QRadioButton* m_profile[2];
    QCheckBox* m_useIcon;
    QLineEdit* m_icon;
    QPushButton* m_browse;
    QCheckBox* m_hideTaskbar;
    QCheckBox* m_alwaysOnTop;
    QRadioButton* m_privilege[3];
};
