/*
 * Checks the dialog that stays open while an operation runs: Cancel asks a question, and a Yes is
 * recorded in the dialog and in the owner's flag without closing anything. It is opened with
 * show(), so the test goes on and clicks directly. Each answer is queued before the click that
 * asks for it.
 */
#include "common/ui/WorkingWithCancelDlg.h"

#include "testsupport/InstalledService.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

TEST(WorkingWithCancelDlg, CancelAsksAndOnlyYesSetsBothFlagsWhileTheDialogStaysOpen) {
    CTestPrompt prompt;
    CWorkingWithCancelDlg dlg;
    int ownerFlag = 0;
    dlg.m_pCancelFlag = &ownerFlag;
    dlg.show();

    prompt.QueueAnswer(IDNO);
    dlg.CancelButton()->click();
    EXPECT_FALSE(dlg.m_bCancelled);
    EXPECT_EQ(ownerFlag, 0);

    prompt.QueueAnswer(IDYES);
    dlg.CancelButton()->click();
    EXPECT_TRUE(dlg.m_bCancelled);
    EXPECT_EQ(ownerFlag, 1);
    EXPECT_TRUE(dlg.isVisible());

    prompt.QueueAnswer(IDNO); // asked again; a later No takes nothing back
    // Called by name through the meta-object, which works whatever access the class gives to
    // reject.
    QMetaObject::invokeMethod(&dlg, "reject"); // Escape and the close box are Cancel too
    EXPECT_TRUE(dlg.m_bCancelled);
    EXPECT_TRUE(dlg.isVisible());

    ASSERT_EQ(prompt.Messages().size(), 3u);
    EXPECT_EQ(prompt.Messages()[0].text, "Are you sure that you want to stop this operation?");
    EXPECT_EQ(prompt.Messages()[0].caption, "Confirm");
    EXPECT_EQ(prompt.Messages()[0].type, unsigned(MB_YESNO | MB_ICONQUESTION));
}

TEST(WorkingWithCancelDlg, StatusTextAndSize) {
    CWorkingWithCancelDlg dlg;
    dlg.show();
    dlg.SetStatusText("Adding files to project...");
    EXPECT_EQ(dlg.StatusLabel()->text(), "Adding files to project...");

    const QPoint corner = dlg.pos();
    dlg.SetDialogSize(500, 150);
    EXPECT_EQ(dlg.size(), QSize(500, 150));
    EXPECT_EQ(dlg.pos(), corner);
    const QRect button = dlg.CancelButton()->geometry();
    EXPECT_EQ(button.left(), (500 - button.width()) / 2);
    // bottom() is top + height - 1, hence the + 1: the button ends at 140, 10 above the lower
    // edge.
    EXPECT_EQ(button.bottom() + 1, 150 - 10);
    // The label keeps 10 on each side, so its width is 500 - 20 = 480. A button top of 110 would
    // give it a height of 90, ending at 100, 10 above the button.
    EXPECT_EQ(dlg.StatusLabel()->geometry(), QRect(10, 10, 480, button.top() - 20));
}
