// The dialog lifecycle the program's dialogs are written against: a modal run that returns
// IDOK or IDCANCEL (or the code given to EndDialog), a one-time initialisation before the
// first show, data exchange between controls and members, and numbered timers.
#pragma once

#include "platform/Prompt.h"
#include "platform/qt/DataExchange.h"

#include <QDialog>
#include <map>

class QTimer;

class CDialog : public QDialog {
    Q_OBJECT
public:
    explicit CDialog(QWidget* parent = nullptr);

    // Shows the dialog modally; returns IDOK, IDCANCEL or the code passed to EndDialog.
    int DoModal();
    // Closes a modal dialog with the code.
    void EndDialog(int result);

    // Runs DoDataExchange: false into the controls, true back into the members. A failed
    // save shows its message, puts the focus on the control and returns false.
    bool UpdateData(bool saveAndValidate = true);

    // Numbered timers: SetTimer starts (or restarts) timer id with the period in
    // milliseconds; each period calls OnTimer(id) until KillTimer.
    void SetTimer(int id, int periodMs);
    void KillTimer(int id);
    bool HasTimer(int id) const { return m_timers.count(id) != 0; }

    // Whether OnInitDialog has run.
    bool IsInitialized() const { return m_initialized; }
    // Runs OnInitDialog now when it has not run yet (a modeless show does this too).
    void EnsureInitialized();

protected:
    // Once, before the dialog is first shown: by default fills the controls from the members.
    virtual bool OnInitDialog();
    virtual void DoDataExchange(CDataExchange&) {}
    // OK (Enter or the default button): saves the members and closes with IDOK.
    virtual void OnOK();
    // Cancel, Escape or the close box: closes with IDCANCEL.
    virtual void OnCancel();
    virtual void OnTimer(int) {}

    void accept() override { OnOK(); }
    void reject() override { OnCancel(); }
    void showEvent(QShowEvent* event) override;
    // F1 that no control took, wherever the focus is: the dialog's Help button (the help button
    // of its button box, or the button named "IDHELP"), when it shows one.
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_initialized = false;
    std::map<int, QTimer*> m_timers;
};
