// Asks for the name of a new screen theme: a name that a theme of the program's or the user's
// themes folder already has (the empty name names the folders themselves) is refused first,
// then one holding a character that a file name cannot hold, then any other that cannot be a
// theme's folder and file name. A character the program's text cannot hold is refused by name
// before all of them.
#pragma once

#include "platform/qt/Dialog.h"

#include <string>

class QLineEdit;

class CNewThemeName : public CDialog {
    Q_OBJECT
public:
    explicit CNewThemeName(QWidget* parent = nullptr);

    std::string m_strThemeName;

    QLineEdit* NameEdit() const { return m_name; }

protected:
    void OnOK() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    void Refuse(const std::string& text, const std::string& caption);

    QLineEdit* m_name;
};
