// Asks for the name of a new dependency module; the page that asked checks it.
#pragma once

#include "platform/qt/Dialog.h"

#include <string>

class QLineEdit;

class CNewDependencyModuleDlg : public CDialog {
    Q_OBJECT
public:
    explicit CNewDependencyModuleDlg(QWidget* parent = nullptr);

    std::string m_strModuleName;

    QLineEdit* NameEdit() const { return m_name; }

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    QLineEdit* m_name;
};
