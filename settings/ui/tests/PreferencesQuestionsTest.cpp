/*
 * Checks ConfirmDestinationUpdate, which answers from FileDestinationOption when an answer is
 * stored there and otherwise shows a modal question. The answer comes back as a bool, and ticking
 * the box against further questions turns it into the stored option.
 */
#include "settings/ui/PreferencesQuestions.h"

#include "common/ui/QNConfirmQuestionDlg.h"
#include "platform/qt/ModalDriver.h"
#include "testsupport/InstalledService.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

TEST(PreferencesQuestions, DestinationUpdateFollowsTheStoredAnswerOrAsks) {
    enum class Press { None, Yes, No, Escape };
    struct Row {
        const char* why;
        int option;
        Press press;
        bool tick;
        bool result;
        int optionAfter;
        bool notice;
    };
    // The option is 0 for yes without asking, 1 for no without asking and 2 for asking. A ticked
    // box with Yes takes it from 2 to 0, with No from 2 to 1, and the notice then appears once;
    // Escape gives false and leaves 2, even with the box ticked.
    const Row rows[] = {
        {"always", 0, Press::None, false, true, 0, false},
        {"never", 1, Press::None, false, false, 1, false},
        {"asked, Yes", 2, Press::Yes, false, true, 2, false},
        {"asked, No", 2, Press::No, false, false, 2, false},
        {"Yes remembered", 2, Press::Yes, true, true, 0, true},
        {"No remembered", 2, Press::No, true, false, 1, true},
        {"Escape is No and remembers nothing", 2, Press::Escape, true, false, 2, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // New for each row, so the count of messages starts from zero.
        CTestPrompt prompt;
        CPreferences preferences;
        preferences.FileDestinationOption = row.option;
        std::string title, message;
        bool asked = false;
        // Rows with a stored answer set no handler, as no window may open for them.
        if (row.press != Press::None)
            WhenModalShown([&](QWidget* window) {
                auto* dlg = qobject_cast<CQNConfirmQuestionDlg*>(window);
                ASSERT_NE(dlg, nullptr);
                asked = true;
                title = dlg->windowTitle().toStdString();
                message = dlg->MessageLabel()->text().toStdString();
                dlg->DontAskCheckBox()->setChecked(row.tick);
                if (row.press == Press::Yes)
                    dlg->YesButton()->click();
                else if (row.press == Press::No)
                    dlg->NoButton()->click();
                else
                    SendKey(dlg, Qt::Key_Escape);
            });
        EXPECT_EQ(ConfirmDestinationUpdate(preferences, nullptr), row.result);
        EXPECT_EQ(asked, row.press != Press::None);
        EXPECT_EQ(preferences.FileDestinationOption, row.optionAfter);
        ASSERT_EQ(prompt.Messages().size(), row.notice ? 1u : 0u);
        if (row.notice) {
            EXPECT_EQ(prompt.Messages()[0].text, "You can always change this option at any time "
                                                 "from Preferences (Edit > Preferences)");
            EXPECT_EQ(prompt.Messages()[0].caption, "Notice");
        }
        if (asked) {
            EXPECT_EQ(title, "Confirm Destination Update");
            EXPECT_EQ(message,
                      "Would you like to update the destination to match with the new source "
                      "location?");
        }
    }
}

TEST(PreferencesQuestions, CallersCanAskTheirOwnQuestion) {
    CPreferences preferences;
    // Option 2 is needed for the question to appear at all; 0 or 1 would give the answer without
    // it.
    preferences.FileDestinationOption = 2;
    std::string message;
    WhenModalShown([&](QWidget* window) {
        auto* dlg = qobject_cast<CQNConfirmQuestionDlg*>(window);
        ASSERT_NE(dlg, nullptr);
        message = dlg->MessageLabel()->text().toStdString();
        dlg->YesButton()->click();
    });
    // The third argument replaces the whole standard question, and its quotation marks reach the
    // label unchanged.
    EXPECT_TRUE(ConfirmDestinationUpdate(preferences, nullptr, "Move \"a.txt\" as well?"));
    EXPECT_EQ(message, "Move \"a.txt\" as well?");
}
