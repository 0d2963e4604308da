/*
 * Checks how the preference pages carry values between CPreferences, their own members and their
 * controls. CopyFrom fills the members, OnInitDialog the controls, UpdateData(true) brings the
 * controls back into the members, and CopyTo writes these to the preferences. Some tests run the
 * pages in a modal CSAPrefsDialog; others call the steps themselves, without showing a window.
 */
#include "builder/config/CertificatePassword.h"
#include "platform/qt/ModalDriver.h"
#include "settings/Preferences.h"
#include "settings/ui/SAPrefsAddingFilesDlg.h"
#include "settings/ui/SAPrefsBuildPage.h"
#include "settings/ui/SAPrefsCodeSigningPage.h"
#include "settings/ui/SAPrefsDialog.h"
#include "settings/ui/SAPrefsDropPage.h"
#include "settings/ui/SAPrefsFileOptionsPage.h"
#include "testsupport/FileContents.h"
#include "testsupport/InstalledService.h"
#include "testsupport/TestRoots.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

void PressButton(QWidget* dialog, QDialogButtonBox::StandardButton which) {
    dialog->findChild<QDialogButtonBox*>()->button(which)->click();
}

// Sends the whole text in one key press, so the edit takes it as the user's input: setText would
// clear the modified flag and emit no textEdited.
void Type(QLineEdit* edit, const QString& text) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(edit, &key);
}

class PreferencePagesTest : public ::testing::Test {
protected:
    CTestRoots m_roots;
    CTestPrompt m_prompt;
};

TEST_F(PreferencePagesTest, OnlyTheShownDropPageChangesAndTheFilesValuesComeBack) {
    CPreferences prefs;
    prefs.Load();
    prefs.ScanDLL = 1;
    prefs.CreateSCExtensions = "exe";
    // The first and third entries differ by a leading space alone; trimmed they are duplicates, so
    // three entries come back as two.
    prefs.IgnoreDLLs = {" kernel32.dll", "user32.dll ", "kernel32.dll"};
    prefs.FileDestinationOption = 2;
    prefs.DropFolderMode = 0;

    // Cancel goes first: that pass leaves the loop body before any CopyTo, so the OK pass starts
    // from the same preferences.
    for (bool ok : {false, true}) {
        CSAPrefsAddingFilesDlg files;
        CSAPrefsFileOptionsPage options(prefs.FileDestinationOption);
        CSAPrefsDropPage drop;
        files.CopyFrom(prefs);
        drop.CopyFrom(prefs);
        CSAPrefsDialog dialog;
        dialog.AddPage(files);
        dialog.AddPage(options, &files);
        dialog.AddPage(drop);
        // Starting on the drop page keeps the files page from being shown, so its values must
        // survive the trip through CopyFrom and CopyTo alone.
        dialog.SetStartPage(&drop);
        WhenModalShown([&](QWidget* modal) {
            EXPECT_EQ(dialog.GetCurrentPage(), &drop);
            EXPECT_TRUE(drop.m_radios[0]->isChecked()) << "filled from its member";
            drop.m_radios[1]->click();
            PressButton(modal, ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
        });
        EXPECT_EQ(dialog.DoModal(), ok ? IDOK : IDCANCEL);
        EXPECT_FALSE(dialog.WasShown(&files));
        if (!ok) {
            EXPECT_EQ(drop.m_nDropMode, 0) << "Cancel changes no member";
            continue;
        }
        files.CopyTo(prefs);
        options.CopyTo(prefs);
        drop.CopyTo(prefs);
    }
    EXPECT_EQ(prefs.DropFolderMode, 1);
    EXPECT_EQ(prefs.FileDestinationOption, 2);
    EXPECT_EQ(prefs.ScanDLL, 1);
    EXPECT_EQ(prefs.CreateSCExtensions, "exe");
    EXPECT_EQ(prefs.IgnoreDLLs, (std::vector<std::string>{"kernel32.dll", "user32.dll"}));
}

// Rows give the four stored values and the state they must produce. The choice is 0 for the
// SHA-256 certificate and 1 for a separate one, whose edits are enabled when signing and SHA-1 are
// on and the choice is 1. In the fifth row the choice goes in as 0 and comes out as 1, because
// without SHA-256 there is no certificate to share.
TEST_F(PreferencePagesTest, CodeSigningEnablingRules) {
    struct Row {
        int sign, sha256, sha1, choice;
        bool tool, sha256Block, sha1Block, radio256, radio1, separate;
        int choiceAfter;
        const char* why;
    } rows[] = {
        {0, 1, 1, 0, false, false, false, false, false, false, 0, "signing off disables everything"},
        {1, 1, 1, 0, true, true, true, true, true, false, 0, "both digests, the SHA-256 certificate"},
        {1, 1, 1, 1, true, true, true, true, true, true, 1, "both digests, a separate SHA-1 certificate"},
        {1, 1, 0, 0, true, true, false, false, false, false, 0, "SHA-256 only"},
        {1, 0, 1, 0, true, false, true, false, true, true, 1, "SHA-1 alone forces the separate certificate"},
        {1, 0, 0, 0, true, false, false, false, false, false, 0, "no digest"},
    };
    for (const Row& row : rows) {
        CSAPrefsCodeSigningPage page;
        page.m_CodeSigning.CodeSignSetups = row.sign;
        page.m_CodeSigning.CodeSignWithSHA256 = row.sha256;
        page.m_CodeSigning.CodeSignWithSHA1 = row.sha1;
        page.m_CodeSigning.CodeSignSHA1CertificateToUse = row.choice;
        page.OnInitDialog();
        EXPECT_EQ(page.m_tool->isEnabled(), row.tool) << row.why;
        EXPECT_EQ(page.m_sha256->isEnabled(), row.tool) << row.why;
        EXPECT_EQ(page.m_password256->isEnabled(), row.sha256Block) << row.why;
        EXPECT_EQ(page.m_timeStamp1->isEnabled(), row.sha1Block) << row.why;
        EXPECT_EQ(page.m_useSha256Certificate->isEnabled(), row.radio256) << row.why;
        EXPECT_EQ(page.m_useSha1Certificate->isEnabled(), row.radio1) << row.why;
        EXPECT_EQ(page.m_certificate1->isEnabled(), row.separate) << row.why;
        EXPECT_EQ(page.m_password1->isEnabled(), row.separate) << row.why;
        EXPECT_EQ(page.m_CodeSigning.CodeSignSHA1CertificateToUse, row.choiceAfter) << row.why;
    }

    CSAPrefsCodeSigningPage page;
    page.m_CodeSigning.CodeSignSetups = 1;
    page.OnInitDialog();
    page.m_sha256->click();
    EXPECT_EQ(page.m_CodeSigning.CodeSignWithSHA256, 0) << "a click exchanges the controls";
    EXPECT_TRUE(page.m_useSha1Certificate->isChecked()) << "SHA-256 off with SHA-1 on";
    EXPECT_TRUE(page.m_certificate1->isEnabled());
    // This leaves both digests off. No dialog is running, so the test makes the exchange and then
    // calls OnOK itself; CodeSignSetups goes from 1 to 0.
    page.m_sha1->click();
    page.UpdateData(true);
    page.OnOK();
    EXPECT_EQ(page.m_CodeSigning.CodeSignSetups, 0) << "OK with neither digest turns signing off";
}

// The box shows the opposite of the stored value, so it is turned round once on the way in and
// once on the way out: NoUPX 0 shows a ticked box, and unticking it stores 1.
TEST_F(PreferencePagesTest, RuntimeCompressionIsTheInverseOfNoUPX) {
    CPreferences prefs;
    prefs.Load();
    for (int noUpx : {0, 1}) {
        prefs.NoUPX = noUpx;
        CSAPrefsBuildPage page;
        page.CopyFrom(prefs);
        // Copied out before OnInitDialog, so the two inversions have to cancel out without help
        // from the controls.
        page.CopyTo(prefs);
        EXPECT_EQ(prefs.NoUPX, noUpx) << "a page never shown keeps it";
        page.OnInitDialog();
        EXPECT_EQ(page.m_compressRuntime->isChecked(), noUpx == 0);
        page.m_compressRuntime->setChecked(noUpx != 0);
        page.UpdateData(true);
        page.CopyTo(prefs);
        EXPECT_EQ(prefs.NoUPX, noUpx == 0 ? 1 : 0);
    }
}

TEST_F(PreferencePagesTest, TypedPasswordsGoToThePasswordStoreNeverToTheFile) {
    CCertificatePassword::SetStoreFolder(m_roots.MakeFolder("passwords"));
    std::string error;
    // Store returns the text that the preferences hold in place of the password; Resolve turns
    // such a text back into the password.
    const std::string storedSha1 = CCertificatePassword::Store("older-secret", error);
    CPreferences prefs;
    prefs.Load();
    prefs.CodeSigning.CodeSignSetups = 1;
    prefs.CodeSigning.CodeSignCertificatePasswordSHA1 = storedSha1;
    prefs.CodeSigning.CodeSignSHA1CertificateToUse = 1;

    CSAPrefsCodeSigningPage page;
    page.CopyFrom(prefs);
    CSAPrefsDialog dialog;
    dialog.AddPage(page);
    WhenModalShown([&](QWidget* modal) {
        EXPECT_EQ(page.m_password1->echoMode(), QLineEdit::Password);
        EXPECT_TRUE(page.m_password1->text().isEmpty()) << "a stored password is never shown";
        EXPECT_FALSE(page.m_password1->placeholderText().isEmpty()) << "only that one is set";
        EXPECT_TRUE(page.m_password256->placeholderText().isEmpty());
        Type(page.m_password256, "typed-secret");
        PressButton(modal, QDialogButtonBox::Ok);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    page.CopyTo(prefs);
    ASSERT_TRUE(prefs.Save());

    // The SHA-1 edit stayed empty, yet that must not be read as a wish to clear the password.
    EXPECT_EQ(prefs.CodeSigning.CodeSignCertificatePasswordSHA1, storedSha1) << "an untouched edit keeps it";
    std::string password;
    ASSERT_TRUE(CCertificatePassword::Resolve(prefs.CodeSigning.CodeSignCertificatePasswordSHA256, password, error));
    EXPECT_EQ(password, "typed-secret");
    const std::string file = ReadFileText(prefs.GetPreferencesFilePath());
    EXPECT_EQ(file.find("typed-secret"), std::string::npos);
    EXPECT_EQ(file.find("older-secret"), std::string::npos);
    // The store folder belongs to the class, not to an object, so the setting would outlast this
    // test.
    CCertificatePassword::SetStoreFolder("");
}

} // namespace
