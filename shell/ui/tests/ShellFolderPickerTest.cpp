/*
 * Checks that the folder picker service opens the folder dialog and passes its outcome on: the
 * chosen path with IDOK, or the cancel code with the caller's string untouched. The picker is
 * called once through the installed service and once directly.
 */
#include "platform/qt/ModalDriver.h"
#include "shell/ui/ShellFolderDialog.h"
#include "shell/ui/ShellFolderPicker.h"
#include "testsupport/InstalledService.h"
#include "testsupport/TempFolder.h"

#include <QPushButton>
#include <gtest/gtest.h>

TEST(ShellFolderPicker, AnswersWithTheChosenFolderOrTheCancel) {
    CTempFolder temp;
    const std::string themes = temp.MakeFolder("Themes");
    CInstalled<CFolderPicker, CShellFolderPicker> picker;

    std::string chosen = "unchanged";
    WhenModalShown([&](QWidget* modal) {
        auto* dialog = qobject_cast<CShellFolderDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->OkButton()->click();
    });
    // Going through Current() also shows that the installed object is the one that answers.
    EXPECT_EQ(CFolderPicker::Current()->Pick("Select Theme Folder", themes, 0x351, chosen), IDOK);
    EXPECT_EQ(chosen, themes);

    // Set back to a marker, so that a cancel which wrote or cleared the string would be noticed.
    chosen = "unchanged";
    WhenModalShown([&](QWidget* modal) { SendKey(modal, Qt::Key_Escape); });
    EXPECT_EQ(picker.Pick("Select Theme Folder", themes, 0x351, chosen), CFolderPicker::kUserCancelled);
    EXPECT_EQ(chosen, "unchanged");
}
