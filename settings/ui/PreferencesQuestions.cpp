/*
 * Answers from the stored option when it is 0 or 1, and otherwise asks in a modal dialog and, if
 * told to, stores the answer back.
 */
#include "settings/ui/PreferencesQuestions.h"

#include "common/ui/QNConfirmQuestionDlg.h"
#include "platform/Prompt.h"

bool ConfirmDestinationUpdate(CPreferences& preferences, QWidget* parent,
                              const std::string& question) {
    if (preferences.FileDestinationOption == 0)
        return true;
    if (preferences.FileDestinationOption == 1)
        return false;
    CQNConfirmQuestionDlg dlg(parent);
    dlg.m_strCaption = "Confirm Destination Update";
    dlg.m_strMessage = question.empty()
                           ? "Would you like to update the destination to match with the new "
                             "source location?"
                           : question;
    dlg.DoModal();
    // Any answer but 1 counts as No, so with the box ticked it is kept as 1 and the next call
    // returns false without a dialog.
    const bool yes = dlg.m_nAnswer == 1;
    if (dlg.m_bDontAskAgain) {
        ShowMessage("You can always change this option at any time from Preferences (Edit > "
                    "Preferences)",
                    "Notice", MB_OK | MB_ICONINFORMATION);
        preferences.FileDestinationOption = yes ? 0 : 1;
    }
    return yes;
}
