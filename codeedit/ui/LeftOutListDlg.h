// The notice after an import that left entries out of the script: the sentence that says so and
// every entry, one a line, in a read-only list that scrolls and can be selected and copied (Copy
// All puts the whole list on the clipboard). However long the list, the dialog fits the screen.
#pragma once

#include "platform/qt/Dialog.h"

#include <string>
#include <vector>

class QPlainTextEdit;

class CLeftOutListDlg : public CDialog {
    Q_OBJECT
public:
    CLeftOutListDlg(const std::string& notice, const std::vector<std::string>& entries, QWidget* parent = nullptr);

    QPlainTextEdit* List() const { return m_list; }
    // Puts every entry, one a line, on the clipboard.
    void CopyAll();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::vector<std::string> m_entries;
    QPlainTextEdit* m_list;
};
