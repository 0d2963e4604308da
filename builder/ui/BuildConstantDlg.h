// Asks for a design-time constant's name and value; an empty name is refused.
#pragma once

#include "platform/qt/Dialog.h"

#include <string>

class QLineEdit;

class CBuildConstantDlg : public CDialog {
    Q_OBJECT
public:
    CBuildConstantDlg(const std::string& caption, QWidget* parent = nullptr);

    std::string m_strName;
    std::string m_strValue;

    QLineEdit* NameEdit() const { return m_name; }
    QLineEdit* ValueEdit() const { return m_value; }

protected:
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;

private:
    QLineEdit* m_name;
    QLineEdit* m_value;
};
