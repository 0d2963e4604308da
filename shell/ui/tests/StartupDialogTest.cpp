/*
 * Exercises the start-up dialog, which offers a new project or an existing one from a list of
 * recent files. The tests prepare its input in the profile and in temporary folders, then either
 * call EnsureInitialized to fill the controls without showing the dialog, or run DoModal with a
 * callback that presses keys and buttons. The outcome is read from the dialog's getters, the
 * profile and the captured message boxes, so CTestRoots has to exist before a dialog is made.
 */
#include "common/ui/QNISImageButton.h"
#include "platform/AppProfile.h"
#include "platform/HelpTopics.h"
#include "platform/qt/ModalDriver.h"
#include "shell/ui/StartupDialog.h"
#include "testsupport/InstalledService.h"
#include "testsupport/TestRoots.h"

#include <QCheckBox>
#include <filesystem>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

// Replaces the file chooser with a fixed answer, so that Browse can be clicked without a second
// modal window.
class ScriptedBrowse : public CStartupDialog {
public:
    using CStartupDialog::CStartupDialog;
    std::string browsed;

protected:
    std::string ChooseProjectFile() override { return browsed; }
};

// Copies the shown texts in row order, so that one comparison checks content, order and count.
QStringList Items(const QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

} // namespace

TEST(StartupDialog, ListsExistingRecentFilesUpToTheFirstEmptyEntry) {
    CTestRoots roots;
    const std::string first = roots.Write("first.vrk", "x");
    const std::string third = roots.Write("third.vrk", "x");
    const std::string fifth = roots.Write("fifth.vrk", "x");
    WriteProfileString("Recent File List", "File1", first);
    // This file is never created. A missing file is skipped without ending the list, so File3
    // still appears; the unset File5 does end it, which keeps out File6 although its file exists.
    WriteProfileString("Recent File List", "File2", roots / "gone.vrk");
    WriteProfileString("Recent File List", "File3", third);
    // A relative entry (an older list's) names a file of whatever folder the program runs in:
    // never listed, though such a file is there.
    WriteProfileString("Recent File List", "File4", "third.vrk");
    WriteProfileString("Recent File List", "File6", fifth); // after the empty fifth: not read

    const std::filesystem::path before = std::filesystem::current_path();
    // Makes the relative "third.vrk" name an existing file, so that its absence from the list is
    // not merely due to a failed lookup. The current folder is shared by the whole process and is
    // put back before the checks.
    std::filesystem::current_path(roots.Path());
    CStartupDialog dlg(CStartupDialog::openProject, 1);
    dlg.EnsureInitialized();
    std::filesystem::current_path(before);
    EXPECT_EQ(Items(dlg.RecentList()), (QStringList{QString::fromStdString(first), QString::fromStdString(third)}));
    // The first row is selected from the start, so OK has a file to take without a click in the
    // list.
    EXPECT_EQ(dlg.RecentList()->currentRow(), 0);
}

TEST(StartupDialog, TheOptionEnablesItsOwnControls) {
    CTestRoots roots;
    CStartupDialog dlg(CStartupDialog::newProject, 1);
    dlg.EnsureInitialized();
    EXPECT_TRUE(dlg.WizardCheck()->isEnabled());
    EXPECT_FALSE(dlg.RecentList()->isEnabled());
    EXPECT_FALSE(dlg.BrowseButton()->isEnabled());
    // The controls must follow a change of option while the dialog lives, not just the option it
    // was constructed with.
    dlg.OpenButton()->click();
    EXPECT_FALSE(dlg.WizardCheck()->isEnabled());
    EXPECT_TRUE(dlg.RecentList()->isEnabled());
    EXPECT_TRUE(dlg.BrowseButton()->isEnabled());
}

TEST(StartupDialog, BrowseClosesAtOnceWithTheChosenFile) {
    CTestRoots roots;
    ScriptedBrowse dlg(CStartupDialog::openProject, 0);
    dlg.browsed = roots / "picked.vrk";
    // Nothing but Browse is clicked: a chosen file ends the dialog with IDOK by itself.
    WhenModalShown([&](QWidget*) { dlg.BrowseButton()->click(); });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetOption(), CStartupDialog::openProject);
    EXPECT_EQ(dlg.GetChosenFile(), dlg.browsed);
}

TEST(StartupDialog, OkWithoutASelectionAsksForOneAndStays) {
    CTestRoots roots;
    // The shipped pictures, so that the notice is the only message.
    const std::filesystem::path pictures = CStartupDialog::PicturesArchive();
    std::filesystem::create_directories(pictures.parent_path());
    std::filesystem::copy_file(std::string(kVrkSourceDir) + "/data/Data/startup_images.zip", pictures);
    CTestPrompt prompt;
    CStartupDialog dlg(CStartupDialog::openProject, 0);
    // No recent files were written, so the list has no selection. Return must then bring up the
    // notice and leave the dialog open, which is checked before Escape closes it; IDCANCEL below
    // confirms that Escape, not Return, ended it.
    WhenModalShown([&](QWidget*) {
        SendKey(&dlg, Qt::Key_Return);
        EXPECT_TRUE(dlg.isVisible());
        SendKey(&dlg, Qt::Key_Escape);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_EQ(prompt.Messages().size(), 1u);
    EXPECT_EQ(prompt.Messages()[0].text, "Select a file to open.");
    EXPECT_EQ(prompt.Messages()[0].caption, "Notice");
    EXPECT_EQ(prompt.Messages()[0].type, MB_OK | MB_ICONEXCLAMATION);
}

TEST(StartupDialog, OkTakesTheSelectedFileOrKeepsTheWizardChoice) {
    CTestRoots roots;
    const std::string recent = roots.Write("recent.vrk", "x");
    WriteProfileString("Recent File List", "File1", recent);
    {
        CStartupDialog dlg(CStartupDialog::openProject, 0);
        // Return alone is enough here, because the one recent file is already selected.
        WhenModalShown([&](QWidget*) { SendKey(&dlg, Qt::Key_Return); });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.GetChosenFile(), recent);
    }
    CStartupDialog dlg(CStartupDialog::newProject, 1);
    WhenModalShown([&](QWidget*) {
        // The dialog starts with the wizard on, so the 0 read back afterwards can come only from
        // this change.
        dlg.WizardCheck()->setChecked(false);
        SendKey(&dlg, Qt::Key_Return);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetShowWizard(), 0);
    // The default passed is 1, so a choice that was not saved would fail the check instead of
    // passing as 0.
    EXPECT_EQ(GetProfileInt("StartupOptions", "ShowWizard", 1), 0);
}

TEST(StartupDialog, HelpShowsTheWizardTopicAndThePlaceIsKept) {
    CTestRoots roots;
    std::vector<std::string> topics;
    // The handler captures the local topics by reference, so the previous one must be restored
    // before this test returns; a later call would otherwise write to a dead vector.
    const HelpTopicHandler previous = SetHelpTopicHandler([&](const std::string& topic) {
        topics.push_back(topic);
        return true;
    });
    {
        CStartupDialog dlg(CStartupDialog::newProject, 0);
        WhenModalShown([&](QWidget*) {
            // The button and the F1 key must lead to the same topic, hence the same entry twice in
            // the expected list.
            dlg.HelpButton()->click();
            SendKey(&dlg, Qt::Key_F1);
            // An unusual size, so that it cannot be mistaken for the default one. The dialog is
            // closed and destroyed before the next is created, which must then open at 500 by 400;
            // the position is not compared.
            dlg.setGeometry(31, 42, 500, 400);
            SendKey(&dlg, Qt::Key_Escape);
        });
        dlg.DoModal();
    }
    SetHelpTopicHandler(previous);
    EXPECT_EQ(topics, (std::vector<std::string>{"PROJECT_WIZARD_START", "PROJECT_WIZARD_START"}));
    CStartupDialog again(CStartupDialog::newProject, 0);
    again.EnsureInitialized();
    EXPECT_EQ(again.size(), QSize(500, 400));
}

TEST(StartupDialog, AMissingPicturesArchiveIsSaidOnceAndThePicturesStayHidden) {
    CTestRoots roots;
    CTestPrompt prompt;
    // The fresh roots hold no pictures archive. Two pictures depend on it, yet exactly one message
    // is expected.
    CStartupDialog dlg(CStartupDialog::newProject, 1);
    dlg.EnsureInitialized();
    ASSERT_EQ(prompt.Messages().size(), 1u);
    EXPECT_EQ(prompt.Messages()[0].text, "Failed to init archive image: " + CStartupDialog::PicturesArchive());
    EXPECT_EQ(prompt.Messages()[0].caption, "Error");
    // isVisibleTo tells whether the picture would show if the dialog did; the dialog is never
    // shown here, so isVisible would be false in any case.
    EXPECT_FALSE(dlg.NewPicture()->isVisibleTo(&dlg));
    EXPECT_FALSE(dlg.OpenPicture()->isVisibleTo(&dlg));
    // The choices work without their pictures.
    dlg.OpenButton()->click();
    EXPECT_TRUE(dlg.RecentList()->isEnabled());
}
