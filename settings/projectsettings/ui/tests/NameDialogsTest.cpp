/*
 * Types names into the dialogs for new session variables, renaming and new themes, and checks
 * which names are taken and which message a refusal gives. PressOK does the typing and clicking
 * from a callback while the dialog is modal, and cancels a dialog that refuses to close. The test
 * prompt collects the messages, so each case compares their number before and after. The tables
 * hold one typed name per row, with the result and the message expected for it.
 */
#include "common/DirectoryManager.h"
#include "common/ui/VRKEdit.h"
#include "model/base/SessionVar.h"
#include "model/base/SessionVariableManager.h"
#include "platform/qt/ModalDriver.h"
#include "platform/qt/QtText.h"
#include "settings/projectsettings/ui/DlgRenameSessionVar.h"
#include "settings/projectsettings/ui/NewSessionVarDlg.h"
#include "settings/projectsettings/ui/NewThemeName.h"
#include "testsupport/InstalledService.h"
#include "testsupport/TestRoots.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Types the name, presses OK and reports whether the dialog closed; a refused name must be
// left whole-selected and focused.
template <class Dialog>
bool PressOK(Dialog& dialog, QLineEdit* name, const std::string& typed, int& result) {
    // Starts as true because a name that is accepted closes the dialog and skips the check. For an
    // empty name the selected text and the text are both empty, so there the focus is what
    // decides.
    bool stayedSelected = true;
    WhenModalShown([&](QWidget* modal) {
        name->setText(ToQt(typed));
        // The real button is clicked so that the dialog's own handling of OK runs, with its checks
        // of the name.
        modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        if (modal->isVisible()) {
            // The window is never active offscreen: the focus it would give is its focus widget.
            stayedSelected = name->selectedText() == name->text() && modal->focusWidget() == name;
            // A refused name leaves the dialog open, and DoModal would wait for ever. This is why
            // the refused cases expect IDCANCEL.
            modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
        }
    });
    // The callback holds references to locals of this function, which is fine because it runs
    // inside this call.
    result = dialog.DoModal();
    return stayedSelected;
}

TEST(NameDialogsTest, SessionVariableAndConstantNames) {
    CTestPrompt prompt;
    CSessionVariableManager variables;
    variables.SetVariable("%ProductName%", "Demo", CSessionVar::TypeProductInfo);
    // Names are compared by case: %productname% passes beside the existing %ProductName%. Two
    // spaces count as empty for a variable but are a valid constant, and a constant may also share
    // its name with a variable.
    const struct {
        bool constant;
        const char* typed;
        int result;
        const char* message;
    } cases[] = {
        {false, "%productname%", IDOK, nullptr},
        {false, "%ProductName%", IDCANCEL, "That session variable already exists. Choose a different variable name."},
        {false, "  ", IDCANCEL, "The session variable name cannot be empty."},
        {true, "%ProductName%", IDOK, nullptr},
        {true, "  ", IDOK, nullptr},
        {true, "", IDCANCEL, "The constant name cannot be empty."},
    };
    for (const auto& c : cases) {
        CNewSessionVarDlg dialog;
        dialog.m_pVariables = &variables;
        dialog.m_bConstantMode = c.constant;
        // The prompt is shared by all rows and keeps the earlier messages, so only the growth in
        // their number belongs to this row.
        const size_t before = prompt.Messages().size();
        int result = 0;
        EXPECT_TRUE(PressOK(dialog, dialog.NameEdit(), c.typed, result)) << c.typed;
        EXPECT_EQ(result, c.result) << c.typed;
        if (c.message) {
            ASSERT_EQ(prompt.Messages().size(), before + 1) << c.typed;
            EXPECT_EQ(prompt.Messages().back().text, c.message);
        } else {
            EXPECT_EQ(prompt.Messages().size(), before) << c.typed;
            // The name comes back exactly as typed; the constant made of two spaces is not
            // trimmed.
            EXPECT_EQ(dialog.m_strName, c.typed);
        }
    }
}

TEST(NameDialogsTest, ConstantModeTitles) {
    for (bool rename : {false, true}) {
        CNewSessionVarDlg dialog;
        dialog.m_bConstantMode = true;
        dialog.m_bRenameMode = rename;
        // Sets up the dialog without showing it. Both mode flags are set beforehand, so they are
        // in place when the title is chosen.
        dialog.EnsureInitialized();
        EXPECT_EQ(dialog.windowTitle(), rename ? "Rename Constant" : "New Constant");
    }
}

TEST(NameDialogsTest, RenameRefusesOnlyAnEmptyName) {
    CTestPrompt prompt;
    for (const char* typed : {"", "%Other%"}) {
        CDlgRenameSessionVar dialog;
        int result = 0;
        PressOK(dialog, dialog.NameEdit(), typed, result);
        // The first character of an empty string is the terminating zero, so "" expects IDCANCEL
        // and "%Other%" expects IDOK.
        EXPECT_EQ(result, *typed ? IDOK : IDCANCEL) << typed;
    }
    // Two names were tried and one message arrived, so the accepted name raised none.
    EXPECT_EQ(prompt.Messages().size(), 1u);
}

TEST(NameDialogsTest, ThemeNamesAreTestedForExistenceFirst) {
    CTestRoots roots;
    CTestPrompt prompt;
    for (int folder : {1, 2})
        std::filesystem::create_directories(GetProgramFolder(folder));
    // The name is taken in the second folder only, so a lookup that stopped at the first one would
    // accept it.
    std::filesystem::create_directories(GetProgramFolder(2) + "/Taken");
    const std::string exists = "A theme with that name already exists. Choose a unique theme name.";
    // The typed name is looked up as a path below the theme folders. An empty name then leads to
    // the folder itself and ".." to its parent, both of which exist, so they get the message about
    // a taken name. "Ta:ken" finds nothing and goes on to the check of its characters.
    const struct {
        const char* typed;
        const std::string message;
    } cases[] = {
        {"", exists},
        {"Taken", exists},
        {"Ta:ken", "Theme name cannot contain characters: \\/:*?\"<>|"},
        {"..", exists},
        {"Fresh", ""},
    };
    for (const auto& c : cases) {
        CNewThemeName dialog;
        const size_t before = prompt.Messages().size();
        int result = 0;
        EXPECT_TRUE(PressOK(dialog, dialog.NameEdit(), c.typed, result)) << c.typed;
        // An empty message in the table marks a name that is accepted.
        EXPECT_EQ(result, c.message.empty() ? IDOK : IDCANCEL) << c.typed;
        if (!c.message.empty()) {
            ASSERT_EQ(prompt.Messages().size(), before + 1);
            EXPECT_EQ(prompt.Messages().back().text, c.message);
        }
    }
}

} // namespace
