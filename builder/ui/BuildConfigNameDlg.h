// Asks for a configuration's new name: it may not be empty, nor the name of another
// configuration in any letter case; the configuration's exact own name is accepted.
#pragma once

#include "platform/qt/Dialog.h"

#include <string>

class CBuildConfigManager;
class QLineEdit;

class CBuildConfigNameDlg : public CDialog {
    Q_OBJECT
public:
    CBuildConfigNameDlg(const CBuildConfigManager* manager, QWidget* parent = nullptr);

    std::string m_strName;
    std::string m_strPrevName;

    QLineEdit* NameEdit() const { return m_edit; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;

private:
    const CBuildConfigManager* m_manager;
    QLineEdit* m_edit;
};
