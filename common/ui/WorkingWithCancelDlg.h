// A small modeless dialog with one status line and a Cancel button, shown by operations that
// run a while on the user-interface thread. The operation updates the text between its steps
// and tests the cancel flag; Cancel asks for confirmation, sets the flags and leaves the dialog
// open: the operation itself notices the flag and ends.
#pragma once

#include "platform/qt/Dialog.h"

#include <string>

class QLabel;
class QPushButton;

class CWorkingWithCancelDlg : public CDialog {
    Q_OBJECT
public:
    explicit CWorkingWithCancelDlg(QWidget* parent = nullptr);

    // Shows the text and drains the event queue.
    void SetStatusText(const std::string& text);
    // Takes the size in pixels, keeping the top-left corner, and lays out the controls: the
    // button centred 10 pixels above the bottom, the text 10 pixels in from the other edges.
    void SetDialogSize(int width, int height);
    // Processes every waiting event; returns 0.
    int PumpMessages();

    QLabel* StatusLabel() const { return m_status; }
    QPushButton* CancelButton() const { return m_cancel; }

    std::string m_strStatus;
    // A flag of the owner set to 1 when the user confirms cancelling; may be none.
    int* m_pCancelFlag = nullptr;
    bool m_bCancelled = false;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    // Asks "Are you sure...?"; Yes sets both flags. The dialog stays open either way.
    void OnCancel() override;

private:
    void LayOut();

    QLabel* m_status;
    QPushButton* m_cancel;
};
