// Asks for a new build configuration's name (not empty, not used in any letter case) and for
// the configuration whose settings it starts from. The caller makes the copy.
#pragma once

#include "platform/qt/Dialog.h"

#include <string>

class CBuildConfig;
class CBuildConfigManager;
class CBuildConfigSelectorCombo;
class CVRKHelpTopicDisplayer;
class QLineEdit;

class CNewBuildConfigDlg : public CDialog {
    Q_OBJECT
public:
    CNewBuildConfigDlg(const CBuildConfigManager* manager, QWidget* parent = nullptr,
                       CVRKHelpTopicDisplayer* help = nullptr);

    std::string m_strName;
    // The chosen source after OK.
    CBuildConfig* m_pSource = nullptr;

    QLineEdit* NameEdit() const { return m_edit; }
    CBuildConfigSelectorCombo* SourceList() const { return m_sources; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;

private:
    const CBuildConfigManager* m_manager;
    CVRKHelpTopicDisplayer* m_help;
    QLineEdit* m_edit;
    CBuildConfigSelectorCombo* m_sources;
};
