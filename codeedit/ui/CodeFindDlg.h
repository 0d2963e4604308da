// The code editor's Find and Replace dialog: finds the next match from the caret (wrapping at
// the end), replaces the match that is selected, or replaces every match.
#pragma once

#include "platform/qt/Dialog.h"

class CCodeSenseCtrl;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CCodeFindDlg : public CDialog {
    Q_OBJECT
public:
    CCodeFindDlg(CCodeSenseCtrl* editor, bool replace);

    // Selects the next match; false, with a note in the dialog, when there is none.
    bool FindNext();
    // Replaces the selected match and finds the next one.
    void Replace();
    // Replaces every match in the text; returns how many.
    int ReplaceAll();

    QLineEdit* FindEdit() const { return m_find; }
    QLineEdit* ReplaceEdit() const { return m_replace; }
    QCheckBox* MatchCase() const { return m_matchCase; }
    QCheckBox* WholeWord() const { return m_wholeWord; }
    QLabel* Status() const { return m_status; }

private:
    bool SelectionIsMatch() const;

    CCodeSenseCtrl* m_editor;
    QLineEdit* m_find;
    QLineEdit* m_replace = nullptr;
    QCheckBox* m_matchCase;
    QCheckBox* m_wholeWord;
    QLabel* m_status;
};
