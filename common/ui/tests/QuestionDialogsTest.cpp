/*
 * Checks what the two question dialogs leave behind after a modal run: the result of DoModal, the
 * answer and the don't-ask-again flag. A test fills in a dialog, hands it to Drive, which prepares
 * the user's action, and then calls DoModal; Drive has to come first, because the action runs
 * while DoModal is waiting. Two of the tests walk a table of Row, with a new dialog for each row
 * so that no state carries over.
 */
#include "common/ui/QNConfirmQuestionDlg.h"
#include "common/ui/QNConfirmQuestionDlg3But.h"
#include "platform/qt/ModalDriver.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

enum class Press { Yes, No, Cancel, Escape, CloseBox };

// The lambda runs after Drive has returned, so press and tick are copied, while dlg is held by
// reference and must live until its DoModal ends. The box is set before the closing action; that
// way a false m_bDontAskAgain after a tick shows that the dialog did not read the box.
template <class Dlg> void Drive(Dlg& dlg, Press press, bool tick) {
    WhenModalShown([&dlg, press, tick](QWidget*) {
        dlg.DontAskCheckBox()->setChecked(tick);
        switch (press) {
        case Press::Yes:
            dlg.YesButton()->click();
            break;
        case Press::No:
            dlg.NoButton()->click();
            break;
        case Press::Cancel:
            // The condition is settled at compile time, so the two-button class is not asked for a
            // CancelButton.
            if constexpr (std::is_same_v<Dlg, CQNConfirmQuestionDlg3But>)
                dlg.CancelButton()->click();
            break;
        case Press::Escape:
            SendKey(&dlg, Qt::Key_Escape);
            break;
        case Press::CloseBox:
            dlg.close();
            break;
        }
    });
}

struct Row {
    Press press;
    bool tick;
    int result;
    int answer;
    bool dontAsk;
    const char* why;
};

} // namespace

TEST(QuestionDialogs, TwoButtonAnswers) {
    const Row rows[] = {
        {Press::Yes, true, IDOK, 1, true, "Yes reads the check box"},
        {Press::No, true, IDOK, 0, true, "No closes like OK too"},
        {Press::No, false, IDOK, 0, false, "unticked"},
        {Press::Escape, true, IDCANCEL, 0, false, "Escape is No without the check box"},
        {Press::CloseBox, true, IDCANCEL, 0, false, "the close box likewise"},
    };
    for (const Row& row : rows) {
        CQNConfirmQuestionDlg dlg;
        dlg.m_strMessage = "Should the destination follow the new source?";
        dlg.m_strCaption = "Confirm";
        Drive(dlg, row.press, row.tick);
        EXPECT_EQ(dlg.DoModal(), row.result) << row.why;
        EXPECT_EQ(dlg.m_nAnswer, row.answer) << row.why;
        EXPECT_EQ(dlg.m_bDontAskAgain, row.dontAsk) << row.why;
        EXPECT_EQ(dlg.windowTitle(), "Confirm");
        EXPECT_EQ(dlg.MessageLabel()->text(), "Should the destination follow the new source?");
    }
}

TEST(QuestionDialogs, ThreeButtonAnswers) {
    // Escape and Cancel both make DoModal return IDCANCEL; only m_nAnswer, IDNO against IDCANCEL,
    // tells them apart.
    const Row rows[] = {
        {Press::Yes, true, IDOK, IDYES, true, "Yes"},
        {Press::No, false, IDOK, IDNO, false, "No"},
        {Press::Cancel, true, IDCANCEL, IDCANCEL, false, "Cancel leaves the check box unread"},
        {Press::Escape, true, IDCANCEL, IDNO, false, "Escape answers No, not Cancel"},
        {Press::CloseBox, false, IDCANCEL, IDNO, false, "the close box likewise"},
    };
    for (const Row& row : rows) {
        CQNConfirmQuestionDlg3But dlg;
        dlg.m_strMessage = "Add the folder as a folder reference?";
        Drive(dlg, row.press, row.tick);
        EXPECT_EQ(dlg.DoModal(), row.result) << row.why;
        EXPECT_EQ(dlg.m_nAnswer, row.answer) << row.why;
        EXPECT_EQ(dlg.m_bDontAskAgain, row.dontAsk) << row.why;
    }
}

TEST(QuestionDialogs, EmptyCaptionKeepsTheDialogTitle) {
    CQNConfirmQuestionDlg dlg;
    // Read before DoModal, as the value to compare with when m_strCaption is left unset.
    const QString title = dlg.windowTitle();
    Drive(dlg, Press::Yes, false);
    dlg.DoModal();
    EXPECT_EQ(dlg.windowTitle(), title);
    EXPECT_FALSE(title.isEmpty());
}
