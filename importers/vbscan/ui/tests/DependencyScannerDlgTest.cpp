/*
 * Exercises the dependency scanner dialog on prepared executables: what a scan lists, what Remove,
 * OK and Cancel do with the list, how a damaged file is reported and which help topic appears. The
 * fixture sets the dialog's members before showing it, and the tests then work through its
 * controls, because a scan reads those and not the members. Messages are collected by CTestPrompt,
 * so a test can check them.
 */
#include "importers/vbscan/ui/DependencyScannerDlg.h"

#include "common/tests/PEFixtures.h"
#include "platform/HelpTopics.h"
#include "platform/qt/ModalDriver.h"
#include "platform/qt/QtText.h"
#include "testsupport/InstalledService.h"
#include "testsupport/TempFolder.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Keeps the row order and cuts each path to its file name, so "/x/liba.dll" gives "liba.dll".
// Without a slash, npos + 1 wraps to 0 and the whole text is kept.
std::vector<std::string> Listed(const CDependencyScannerDlg& dialog) {
    std::vector<std::string> names;
    for (int i = 0; i < dialog.List()->count(); ++i) {
        const std::string path = FromQt(dialog.List()->item(i)->text());
        names.push_back(path.substr(path.find_last_of('/') + 1));
    }
    return names;
}

// app.exe needs liba.dll and libc.dll (liba.dll needs libc.dll too); ghost.dll is gone.
class DependencyScannerDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test works on fixtures
        // that could not be prepared.
        ASSERT_EQ(m_pe.error, "");
        // One name differs in case from the library it means, and the other has a value that is
        // not EXCLUDE; the first test relies on both.
        m_negative = m_temp.Write("negativelist.ini", "[VRK60NegativeList]\r\nLibC.DLL=EXCLUDE\r\nliba.dll=keep\r\n");
        m_dialog.m_strNegativeListPath = m_negative;
        m_dialog.m_pResultList = &m_result;
        m_dialog.m_strFilePath = m_pe.Path("app.exe");
        m_dialog.show();
    }

    const PEFixtures& m_pe = PEFixtures::Shared("i686");
    CTempFolder m_temp;
    CTestPrompt m_prompt;
    std::string m_negative;
    // Starts with a leftover entry, so a test that presses OK also shows that old content is
    // replaced.
    std::vector<std::string> m_result{"left from before"};
    CDependencyScannerDlg m_dialog;
};

TEST_F(DependencyScannerDlgTest, ListsEachLibraryOnceAndLeavesOutTheNegativeList) {
    m_dialog.OnScanNow();
    const std::vector<std::string> all = Listed(m_dialog);
    EXPECT_EQ(std::count(all.begin(), all.end(), "libc.dll"), 1) << "needed twice, listed once";
    EXPECT_EQ(std::count(all.begin(), all.end(), "liba.dll"), 1);
    EXPECT_FALSE(m_dialog.RemoveButton()->isEnabled()) << "nothing selected";

    // The box is ticked rather than m_bExclude set, because OnScanNow overwrites the member from
    // the control.
    m_dialog.findChild<QCheckBox*>("IDC_EXCLUDE")->setChecked(true);
    m_dialog.OnScanNow();
    const std::vector<std::string> kept = Listed(m_dialog);
    EXPECT_EQ(std::count(kept.begin(), kept.end(), "libc.dll"), 0) << "excluded as LibC.DLL";
    EXPECT_EQ(std::count(kept.begin(), kept.end(), "liba.dll"), 1) << "a value other than EXCLUDE keeps it";
}

TEST_F(DependencyScannerDlgTest, RemoveThenOkHandsOverTheRestSortedCancelNothing) {
    m_dialog.OnScanNow();
    // One row is removed below, so at least two are needed for OK to have something left to hand
    // over.
    ASSERT_GE(m_dialog.List()->count(), 2);
    std::vector<std::string> expected;
    for (int i = 0; i < m_dialog.List()->count(); ++i)
        expected.push_back(FromQt(m_dialog.List()->item(i)->text()));
    EXPECT_TRUE(std::is_sorted(expected.begin(), expected.end()));
    const std::string removed = expected.front();
    expected.erase(expected.begin());
    // Selecting the row enables the button through the selection signal; click() on a disabled
    // button would do nothing.
    m_dialog.List()->item(0)->setSelected(true);
    EXPECT_TRUE(m_dialog.RemoveButton()->isEnabled());
    m_dialog.RemoveButton()->click();
    m_dialog.findChild<QPushButton*>("IDOK")->click();
    EXPECT_EQ(m_result, expected) << removed << " removed";

    CDependencyScannerDlg other;
    std::vector<std::string> untouched{"kept"};
    other.m_pResultList = &untouched;
    other.m_strFilePath = m_pe.Path("app.exe");
    other.m_strNegativeListPath = m_negative;
    // Set up before DoModal, which does not return until the dialog is closed. The scan inside
    // fills the list, so Cancel has something it could wrongly hand over.
    WhenModalShown([&](QWidget*) {
        other.OnScanNow();
        other.findChild<QPushButton*>("IDCANCEL")->click();
    });
    EXPECT_EQ(other.DoModal(), IDCANCEL);
    EXPECT_EQ(untouched, std::vector<std::string>{"kept"});
}

TEST_F(DependencyScannerDlgTest, ATruncatedFileReportsAndTheDialogStaysUsable) {
    std::ifstream in(m_pe.Path("liba.dll"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Only the first 100 bytes of the library are kept, so the scan meets a file that ends too
    // early.
    m_dialog.m_strFilePath = m_temp.Write("cut.dll", bytes.substr(0, 100));
    // The dialog is already shown, so the new path has to be pushed to the edit; otherwise
    // OnScanNow would read app.exe back from it.
    m_dialog.UpdateData(false);
    m_dialog.OnScanNow();
    ASSERT_FALSE(m_prompt.Messages().empty());
    EXPECT_EQ(m_prompt.Messages().back().caption, "File Scan Error");
    EXPECT_EQ(m_dialog.List()->count(), 0);

    // Uses the same dialog again, this time through the edit as a user would, to show that the
    // failed scan left nothing behind that blocks the next one.
    m_dialog.findChild<QLineEdit*>("IDC_FILE_PATH")->setText(ToQt(m_pe.Path("app.exe")));
    m_dialog.OnScanNow();
    EXPECT_GE(m_dialog.List()->count(), 2);
}

TEST_F(DependencyScannerDlgTest, F1ShowsTheHelpTopicAsTheHelpButtonDoes) {
    std::vector<std::string> shown;
    const HelpTopicHandler previous = SetHelpTopicHandler([&](const std::string& topic) {
        shown.push_back(topic);
        return true;
    });
    // The key goes to the list and not to the dialog, so this also checks that the event filter
    // lets F1 through and that it travels up to keyPressEvent.
    SendKey(m_dialog.List(), Qt::Key_F1);
    m_dialog.findChild<QPushButton*>("IDHELP")->click();
    // The handler refers to the local vector, so the previous one must be back in place before the
    // test returns.
    SetHelpTopicHandler(previous);
    EXPECT_EQ(shown, (std::vector<std::string>{"SCAN_DEPENDENCIES", "SCAN_DEPENDENCIES"}));
}

} // namespace
