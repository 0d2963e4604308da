// The multi-value edit dialogs and the file list dialog, driven offscreen.
#include "files/ui/EditMultipleValuesDlg.h"
#include "files/ui/FileListDlg.h"
#include "platform/qt/ModalDriver.h"
#include "platform/qt/QtText.h"
#include "testsupport/InstalledService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The text has one line per value and a line end after the last one too, so the expected strings
// below all finish with "\n".
std::string BoxText(const CEditMultipleBaseDlg& dialog) {
    return FromQt(dialog.ValuesBox()->toPlainText());
}

// Types TEXT into the first edit and lets the preview timer see it.
void Type(CEditMultipleBaseDlg& dialog, QLineEdit* edit, const char* text) {
    // setText replaces the whole content of the edit and by itself proves nothing about the
    // preview. Calling the timer handler directly refreshes it at once, so the tests need neither
    // a wait nor a running clock.
    edit->setText(text);
    dialog.OnTimer(CEditMultipleBaseDlg::kPreviewTimer);
}

// Runs ACTION on the shown dialog, which must close it; the dialog's result.
int RunDialog(CDialog& dialog, const std::function<void()>& action) {
    // The action has to be registered first, because DoModal does not return until the dialog is
    // closed. For the same reason the captured references stay valid while the action runs.
    WhenModalShown([&](QWidget*) { action(); });
    return dialog.DoModal();
}

} // namespace

// Covers the text kept for each mode, the switch between the two views of the box, and the state
// left in m_Holder after OK.
TEST(EditMultipleValuesDlg, EachModeRemembersItsTextAndThePreviewFollowsTheTyping) {
    CMultiPropString holder;
    // "Readme" and "readme" differ only in case and the holder is left at its default case
    // setting, so the box lists them once, in the spelling that was added first.
    for (const char* value : {"Readme", "readme", "Guide"})
        holder.AddValue(value);
    CEditMultipleValuesDlg dialog(holder);
    const int result = RunDialog(dialog, [&] {
        // The dialog opens with the result view selected and, as the mode it starts in takes no
        // text, with the first edit hidden.
        EXPECT_TRUE(dialog.ShowButton(1)->isChecked());
        EXPECT_FALSE(dialog.FirstEdit()->isVisible());
        EXPECT_EQ(BoxText(dialog), "Readme\nGuide\n");
        dialog.ModeList()->setCurrentIndex(CMultiPropString::append);
        EXPECT_EQ(FromQt(dialog.FirstLabel()->text()), "&Text to append:");
        Type(dialog, dialog.FirstEdit(), " v2");
        EXPECT_EQ(BoxText(dialog), "Readme v2\nGuide v2\n");
        dialog.ModeList()->setCurrentIndex(CMultiPropString::prepend);
        // Text belongs to the mode it was typed in: " v2" must not carry over to prepend, and it
        // has to be back when append is chosen again below.
        EXPECT_EQ(dialog.FirstEdit()->text(), QString());
        Type(dialog, dialog.FirstEdit(), "My ");
        dialog.ModeList()->setCurrentIndex(CMultiPropString::append);
        EXPECT_EQ(dialog.FirstEdit()->text(), QStringLiteral(" v2"));
        // Button 0 shows the values as they were added. It changes the view only: the mode stays
        // append, which is what OK stores.
        dialog.ShowButton(0)->click();
        EXPECT_EQ(BoxText(dialog), "Readme\nGuide\n");
        // accept is public and virtual in QDialog, so calling it through the base is allowed and
        // still runs an override in the dialog.
        static_cast<QDialog&>(dialog).accept();
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.m_Holder.m_nModifyMode, CMultiPropString::append);
    // The leading space of " v2" must survive into the description, as it is part of the text to
    // append.
    EXPECT_EQ(dialog.m_Holder.GetDescription(), "Append < v2> to all");
}

TEST(EditMultipleValuesDlg, CaseSensitiveReplacePreviewsOnlyMatchesOfTheSameCase) {
    CMultiPropString holder;
    holder.m_bCaseSensitive = true;
    // The second path holds both "docs" and "Docs", so one value shows whether case is respected
    // and whether more than one match is replaced.
    for (const char* value : {"%AppFolder%\\Docs", "%AppFolder%\\docs\\Docs"})
        holder.AddValue(value);
    // Change all starts with the one value that all entries share, else empty.
    CEditMultipleValuesDlg dialog(holder);
    RunDialog(dialog, [&] {
        dialog.ModeList()->setCurrentIndex(CMultiPropString::changeAll);
        EXPECT_EQ(dialog.FirstEdit()->text(), QString());
        dialog.ModeList()->setCurrentIndex(CMultiPropString::searchReplace);
        EXPECT_TRUE(dialog.CaseBox()->isVisible());
        EXPECT_TRUE(dialog.SecondEdit()->isVisible());
        dialog.CaseBox()->setChecked(true);
        Type(dialog, dialog.FirstEdit(), "Docs");
        Type(dialog, dialog.SecondEdit(), "Help");
        // With the case box checked, "docs" in the second path stays and only the "Docs" after it
        // turns into "Help".
        EXPECT_EQ(BoxText(dialog), "%AppFolder%\\Help\n%AppFolder%\\docs\\Help\n");
        // No timer call follows: toggling the box must refresh the preview by itself. Now "docs"
        // matches as well, so both parts of the second path are replaced.
        dialog.CaseBox()->setChecked(false);
        EXPECT_EQ(BoxText(dialog), "%AppFolder%\\Help\n%AppFolder%\\Help\\Help\n");
        static_cast<QDialog&>(dialog).reject();
    });
    // The counterpart to the empty start above: with a single value there is nothing to disagree
    // with, so change all offers "Same".
    CMultiPropString single;
    single.AddValue("Same");
    CEditMultipleValuesDlg one(single);
    RunDialog(one, [&] {
        one.ModeList()->setCurrentIndex(CMultiPropString::changeAll);
        EXPECT_EQ(one.FirstEdit()->text(), QStringLiteral("Same"));
        static_cast<QDialog&>(one).reject();
    });
}

TEST(EditMultipleInstallOrdersDlg, ChangeAllStartsWithTheSharedOrderAndBadAmountsShowAnError) {
    // Collects the messages the dialogs raise, so that the test can read the latest one with
    // back().
    CTestPrompt prompt;
    for (bool same : {true, false}) {
        CMultiPropInstallOrder holder;
        // In the second round the orders are 500, 700, 500. First and last agree, so comparing
        // just those two would wrongly report a shared order.
        for (int32_t order : {500, same ? 500 : 700, 500})
            holder.AddValue(order);
        CEditMultipleInstallOrdersDlg dialog(holder);
        RunDialog(dialog, [&] {
            dialog.ModeList()->setCurrentIndex(CMultiPropInstallOrder::changeAll);
            // A shared order is offered as it is; when the orders differ, the edit starts with
            // 1000 instead of being empty.
            EXPECT_EQ(dialog.FirstEdit()->text(), same ? QStringLiteral("500") : QStringLiteral("1000"));
            static_cast<QDialog&>(dialog).reject();
        });
    }
    CMultiPropInstallOrder holder;
    // The first order is one above the smallest 32-bit value, -2147483648, so subtracting 1 just
    // fits and anything larger does not.
    for (int32_t order : {-2147483647, 10})
        holder.AddValue(order);
    CEditMultipleInstallOrdersDlg dialog(holder);
    const int result = RunDialog(dialog, [&] {
        dialog.ModeList()->setCurrentIndex(CMultiPropInstallOrder::add);
        // Digits followed by a letter must be refused as a whole, not read as 1. The box then
        // shows one error line in place of the values.
        Type(dialog, dialog.FirstEdit(), "1x");
        EXPECT_EQ(prompt.Messages().back().text, "Please enter a numeric value.");
        EXPECT_EQ(prompt.Messages().back().caption, "Invalid Parameters");
        EXPECT_EQ(BoxText(dialog), "Error!\n");
        // Subtracting 5 would take the smallest order out of the range.
        dialog.ModeList()->setCurrentIndex(CMultiPropInstallOrder::subtract);
        Type(dialog, dialog.FirstEdit(), "5");
        EXPECT_EQ(BoxText(dialog), "Error!\n");
        // OK must not close the dialog while the amount is invalid; the visibility check and the
        // second accept below depend on it still being open.
        static_cast<QDialog&>(dialog).accept();
        EXPECT_TRUE(dialog.isVisible());
        Type(dialog, dialog.FirstEdit(), "1");
        // -2147483647 - 1 gives exactly the lower limit, which is allowed, and 10 - 1 gives 9.
        EXPECT_EQ(BoxText(dialog), "-2147483648\n9\n");
        static_cast<QDialog&>(dialog).accept();
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.m_Holder.m_nModifyMode, CMultiPropInstallOrder::subtract);
    // The holder keeps the amount that was accepted, with no trace of the refused 5.
    EXPECT_EQ(dialog.m_Holder.m_nValue, 1);
}

TEST(EditMultipleInstallOrdersDlg, RenumberingIsRefusedOnlyWhenItsLastNumberLeavesTheRange) {
    CTestPrompt prompt;
    CMultiPropInstallOrder holder;
    for (int32_t order : {1, 2, 3, 4})
        holder.AddValue(order);
    CEditMultipleInstallOrdersDlg dialog(holder);
    RunDialog(dialog, [&] {
        dialog.ModeList()->setCurrentIndex(CMultiPropInstallOrder::renumber);
        EXPECT_EQ(FromQt(dialog.SecondLabel()->text()), "&Step size:");
        // Four orders need three steps: 2147483347 + 3 * 100 is 2147483647, the largest 32-bit
        // value. A check that counted four steps would refuse this valid input.
        Type(dialog, dialog.FirstEdit(), "2147483347");
        Type(dialog, dialog.SecondEdit(), "100");
        EXPECT_EQ(BoxText(dialog), "2147483347\n2147483447\n2147483547\n2147483647\n");
        // Now the last number would be 2147483347 + 3 * 101 = 2147483650, three over the limit,
        // although the first three numbers still fit. The whole preview gives way to the error.
        Type(dialog, dialog.SecondEdit(), "101");
        EXPECT_EQ(BoxText(dialog), "Error!\n");
        EXPECT_EQ(prompt.Messages().back().text,
                  "Maximum value exceeded by operation!\r\nResult(s) of operation must not exceed 2147483647.");
        static_cast<QDialog&>(dialog).reject();
    });
}

TEST(FileListDlg, ShowsOneNameALine) {
    // The second round passes no files: the box must then be empty, without even a lone line end.
    for (const std::vector<std::string>& files : {std::vector<std::string>{"C:\\a.dll", "C:\\b.dll"},
                                                  std::vector<std::string>{}}) {
        CFileListDlg dialog;
        dialog.m_strCaption = "DLL Self Register";
        dialog.m_strMessage = "These files:";
        dialog.m_Files = files;
        RunDialog(dialog, [&] {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("DLL Self Register"));
            EXPECT_EQ(dialog.MessageLabel()->text(), QStringLiteral("These files:"));
            EXPECT_EQ(FromQt(dialog.ListBox()->toPlainText()), files.empty() ? "" : "C:\\a.dll\nC:\\b.dll\n");
            static_cast<QDialog&>(dialog).accept();
        });
    }
}
