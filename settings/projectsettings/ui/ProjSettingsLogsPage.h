// The Logs page of the Project Settings sheet: whether the setup writes an installation log,
// where, in which write mode and with how much action detail. With logging on, the name must
// hold a backslash (a path, not a bare file name).
#pragma once

#include "platform/qt/PropertySheet.h"

#include <string>

class CProjectData;
class CVRKHelpTopicDisplayer;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

class CProjSettingsLogsPage : public CPropertyPage {
    Q_OBJECT
public:
    explicit CProjSettingsLogsPage(CVRKHelpTopicDisplayer* help = nullptr);

    int m_bCreate = 0;
    std::string m_strFilename;
    // 0 append, 1 overwrite.
    int m_nWriteMode = -1;
    // 0 none, 1 errors, 2 extended errors.
    int m_nActionDetailLevel = -1;

    // Copies between the page and the project's log settings.
    void Fill(const CProjectData& data);
    void Store(CProjectData& data) const;

    QCheckBox* CreateCheck() const { return m_create; }
    QLineEdit* FileEdit() const { return m_file; }
    QRadioButton* ModeRadio(int mode) const { return m_mode[mode]; }
    QComboBox* DetailList() const { return m_detail; }
    void ShowHelp() override;

    bool OnInitDialog() override;
    bool OnKillActive() override;

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    void EnableControls();

    CVRKHelpTopicDisplayer* m_help;
    QCheckBox* m_create;
    QLineEdit* m_file;
    QRadioButton* m_mode[2];
    QComboBox* m_detail;
};
