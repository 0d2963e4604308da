// Asks for a new session variable's name and value, or, in constant mode, for a design-time
// constant's. A session variable name that the list already holds (exact letter case) is
// refused, and so is one that is empty or only blanks; a constant name only when it is empty.
// After a refusal the name is selected, ready to be overtyped.
#pragma once

#include "platform/qt/Dialog.h"

#include <string>

class CSessionVariableManager;
class CVRKEdit;
class QLabel;

class CNewSessionVarDlg : public CDialog {
    Q_OBJECT
public:
    explicit CNewSessionVarDlg(QWidget* parent = nullptr);

    std::string m_strName;
    std::string m_strValue;
    bool m_bConstantMode = false;
    bool m_bRenameMode = false;
    // The list a new variable's name is checked against; null: the open project's.
    const CSessionVariableManager* m_pVariables = nullptr;

    CVRKEdit* NameEdit() const { return m_name; }
    CVRKEdit* ValueEdit() const { return m_value; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    void Refuse(const std::string& text, const std::string& caption);

    QLabel* m_nameLabel;
    QLabel* m_valueLabel;
    CVRKEdit* m_name;
    CVRKEdit* m_value;
};
