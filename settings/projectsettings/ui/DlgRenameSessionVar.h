// Asks for a custom session variable's new name; the page checks it for duplicates. A name
// that is empty or only blanks is refused here, as a new variable's is.
#pragma once

#include "platform/qt/Dialog.h"

#include <string>

class CVRKEdit;

class CDlgRenameSessionVar : public CDialog {
    Q_OBJECT
public:
    explicit CDlgRenameSessionVar(QWidget* parent = nullptr);

    std::string m_strName;

    CVRKEdit* NameEdit() const { return m_name; }

protected:
    void OnOK() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    CVRKEdit* m_name;
};
