// The type page of a Select Shortcut Folder screen: its texts, the default folder (completed from
// the project's destination folders), the variable that receives the choice and whether the
// per-user and all-users choice is shown.
#pragma once

#include "screenedit/ui/ScreenTypePage.h"

class CVRKEdit;

class CScreenPropsShortcutFolder : public CScreenTypePage {
    Q_OBJECT
public:
    CScreenPropsShortcutFolder();

    CVRKEdit* DefaultFolderEdit() const { return m_folder; }
    CVRKEdit* VariableEdit() const { return m_variable; }
    QCheckBox* EnabledBox() const { return m_enabled; }
    QCheckBox* ProfileBox() const { return m_profile; }
    CVRKEdit* PerUserEdit() const { return m_perUser; }
    CVRKEdit* AllUsersEdit() const { return m_allUsers; }

    bool OnInitDialog() override;

private:
    CVRKEdit* m_folder;
    CVRKEdit* m_variable;
    QCheckBox* m_enabled;
    QCheckBox* m_profile;
    CVRKEdit* m_perUser;
    CVRKEdit* m_allUsers;
};
