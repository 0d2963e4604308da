// A message with a warning icon and a list of file names, one a line, closed with OK: used to
// tell which files had a setting switched off.
#pragma once

#include "platform/qt/Dialog.h"

#include <string>
#include <vector>

class QLabel;
class QPlainTextEdit;

class CFileListDlg : public CDialog {
    Q_OBJECT
public:
    explicit CFileListDlg(QWidget* parent = nullptr);

    // Set before the dialog is shown.
    std::string m_strCaption;
    std::string m_strMessage;
    std::vector<std::string> m_Files;

    QPlainTextEdit* ListBox() const { return m_list; }
    QLabel* MessageLabel() const { return m_message; }
    // Shows every file name followed by a line break.
    void FillList();

protected:
    bool OnInitDialog() override;

private:
    QLabel* m_message;
    QPlainTextEdit* m_list;
};
