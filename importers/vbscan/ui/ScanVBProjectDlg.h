// The project file and Visual Basic version of a Visual Basic project scan.
#pragma once

#include "platform/qt/Dialog.h"

#include <functional>
#include <string>

class QLineEdit;
class QRadioButton;

class CScanVBProjectDlg : public CDialog {
    Q_OBJECT
public:
    static constexpr const char* kHelpTopic = "SCAN_VISUAL_BASIC_PROJECT";

    explicit CScanVBProjectDlg(QWidget* parent = nullptr);
    ~CScanVBProjectDlg() override;

    std::string m_strProjectPath;
    // 0 Visual Basic 5.0, 1 Visual Basic 6.0; -1 none chosen.
    int m_nVersion = -1;

    // Browse's file question; tests answer it. Gets the dialog, returns the path or empty.
    std::function<std::string(QWidget*)> m_chooseProject;

    QLineEdit* PathEdit() const { return m_path; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    void OnBrowse();

    QRadioButton* m_vb5;
    QRadioButton* m_vb6;
    QLineEdit* m_path;
};
