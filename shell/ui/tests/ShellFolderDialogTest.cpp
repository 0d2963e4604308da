/*
 * Checks the folder browser against a real temporary tree: which folder it opens on, how the
 * selection and the typed name combine into the result, and what the flags change. Each modal test
 * registers a callback first, then calls DoModal, and reads GetFolderPath after it has returned.
 * The last test never shows the dialog and checks what holds before it opens.
 */
#include "testsupport/TempFolder.h"
#include "platform/qt/ModalDriver.h"
#include "shell/ui/ShellFolderDialog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Each test gets a fresh fixture, and so its own temporary folder holding Output/Release. Expected
// paths are built with Path, since the root differs from run to run.
class FolderDialog : public testing::Test {
protected:
    void SetUp() override { m_folder.MakeFolder("Output/Release"); }
    std::string Path(const char* sub) const { return m_folder / sub; }
    CTempFolder m_folder;
};

} // namespace

TEST_F(FolderDialog, OpensOnTheInitialFolderAndReturnsItsFullPath) {
    CShellFolderDialog dlg("Select Folder", Path("Output").c_str(), nullptr, BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE);
    WhenModalShown([&](QWidget*) {
        EXPECT_EQ(dlg.SelectedFolder(), Path("Output"));
        dlg.OkButton()->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetFolderPath(), Path("Output")) << "the full path, not the display name";
}

TEST_F(FolderDialog, CancelReturnsMinusOneAndLeavesNoPath) {
    CShellFolderDialog dlg("Select Folder", Path("Output").c_str());
    WhenModalShown([&](QWidget* modal) { SendKey(modal, Qt::Key_Escape); });
    // A cancel is reported as -1, not as IDCANCEL, and the initial folder is not handed back as if
    // it had been chosen.
    EXPECT_EQ(dlg.DoModal(), -1);
    EXPECT_EQ(dlg.GetFolderPath(), "");
}

TEST_F(FolderDialog, StatusLineShowsTheSelectionOnlyWhenAsked) {
    // The two values differ in the bit 0x4 alone, which is BIF_STATUSTEXT, so any difference in
    // the status line comes from that flag.
    for (unsigned flags : {0x51u, 0x55u}) {
        CShellFolderDialog dlg("Select Folder", Path("Output").c_str(), nullptr, flags);
        WhenModalShown([&](QWidget*) {
            dlg.SetSelection(Path("Output/Release"));
            if (flags & BIF_STATUSTEXT)
                EXPECT_EQ(dlg.StatusLabel()->text().toStdString(), Path("Output/Release"));
            else
                EXPECT_TRUE(dlg.StatusLabel()->text().isEmpty());
            // The edit box holds just the last part of the selected path, while the result below
            // is the full path.
            EXPECT_EQ(dlg.EditBox()->text(), "Release");
            dlg.OkButton()->click();
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.GetFolderPath(), Path("Output/Release"));
    }
}

TEST_F(FolderDialog, TypedNamesAndValidation) {
    {
        CShellFolderDialog dlg("Select Folder", Path("Output").c_str());
        WhenModalShown([&](QWidget*) {
            dlg.EditBox()->setText("Release");
            dlg.OkButton()->click();
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.GetFolderPath(), Path("Output/Release")) << "a typed name is taken under the selection";
    }
    {
        // One dialog goes through two attempts. "Missing" does not exist under Output, so the
        // first OK is refused and the dialog stays open; with the box cleared, the second OK
        // returns the selected folder itself.
        CShellFolderDialog dlg("Select Folder", Path("Output").c_str(), nullptr, 0x51 | BIF_VALIDATE);
        WhenModalShown([&](QWidget*) {
            dlg.EditBox()->setText("Missing");
            dlg.OkButton()->click();
            EXPECT_TRUE(dlg.isVisible()) << "validation keeps the browser open";
            dlg.EditBox()->clear();
            dlg.OkButton()->click();
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.GetFolderPath(), Path("Output"));
    }
}

TEST_F(FolderDialog, LongInitialFolderIsCutAndHelpersNeedAnOpenBrowser) {
    // 300 characters are more than the dialog keeps, so the initial folder is cut to kMaxPath
    // characters.
    const std::string longPath(300, 'x');
    CShellFolderDialog dlg("Select Theme Folder", longPath.c_str(), nullptr, 0x351);
    EXPECT_EQ(dlg.GetInitialFolder().size(), CShellFolderDialog::kMaxPath);
    // DoModal has not been called, so there is no open browser to change and both helpers answer
    // 0.
    EXPECT_EQ(dlg.SetOKText("Choose"), 0);
    EXPECT_EQ(dlg.SetExpanded(Path("Output")), 0);
    EXPECT_FALSE(dlg.NewFolderButton()->isVisibleTo(&dlg)) << "0x200 hides the New Folder button";
}
