// Add to Gallery's dialog: the gallery name, a description and the lists the screen is offered for.
#pragma once

#include "platform/qt/Dialog.h"

#include <string>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

class CExportScreenDlg : public CDialog {
    Q_OBJECT
public:
    explicit CExportScreenDlg(QWidget* parent = nullptr);

    std::string m_strDescription;
    std::string m_strName;
    bool m_bAfterInstalling = false;
    bool m_bAfterUninstalling = false;
    bool m_bBeforeInstalling = false;
    bool m_bBeforeUninstalling = false;
    bool m_bWhileInstalling = false;
    bool m_bWhileUninstalling = false;
    // Only the two while lists can be chosen (the screen of a while page).
    int m_nProgressOnly = 0;

    QLineEdit* NameEdit() const { return m_name; }
    // The mask of the ticked lists (15 for none).
    int GetMask() const;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    QLineEdit* m_name;
    QPlainTextEdit* m_description;
    QCheckBox* m_boxes[6];
};
