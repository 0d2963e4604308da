// Makes a new screen: one of the fourteen built-in types (no custom ones) and a name that no
// screen of the list has.
#pragma once

#include "platform/qt/Dialog.h"

#include <string>
#include <vector>

class QComboBox;
class QLineEdit;

class CCreateScreenDialog : public CDialog {
    Q_OBJECT
public:
    explicit CCreateScreenDialog(QWidget* parent = nullptr);

    std::string m_strName;
    std::vector<std::string> m_namesInUse;
    // The chosen type code after the dialog closed; 0 until then.
    int m_nType = 0;

    QComboBox* TypeList() const { return m_types; }
    QLineEdit* NameEdit() const { return m_name; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void done(int result) override;

private:
    QComboBox* m_types;
    QLineEdit* m_name;
};
