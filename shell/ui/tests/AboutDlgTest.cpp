/*
 * Runs the about dialog with a web site set in the profile, then checks its texts, size and link.
 * A subclass records the address instead of opening it.
 */
#include "platform/AppProfile.h"
#include "platform/qt/ModalDriver.h"
#include "shell/ui/AboutDlg.h"
#include "testsupport/TestRoots.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class RecordingAbout : public CAboutDlg {
public:
    std::vector<std::string> opened;

protected:
    void OpenWebSite(const std::string& address) override { opened.push_back(address); }
};

} // namespace

TEST(AboutDialog, ShowsTitleVersionAndTheConfiguredWebSiteAtAFixedSize) {
    CTestRoots roots;
    WriteProfileString("About", "WebSite", "https://example.org/varkona");
    RecordingAbout dlg;
    // Differs from the size expected below, so the check proves that the dialog sets its own.
    dlg.resize(600, 500);
    // Set up before DoModal(), which does not return until the Return key closes the dialog.
    WhenModalShown([&](QWidget*) {
        ClickAt(dlg.Link(1), QPoint(3, 3));
        SendKey(&dlg, Qt::Key_Return);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.size(), QSize(372, 190));
    EXPECT_EQ(dlg.OkButton()->pos(), QPoint(150, 125));
    EXPECT_EQ(dlg.TitleLabel()->text(), "Varkona");
    EXPECT_EQ(dlg.VersionLabel()->text(), "Version: 9.0.0.0");
    EXPECT_EQ(dlg.Link(0)->text(), "https://example.org/varkona");
    EXPECT_EQ(dlg.opened, (std::vector<std::string>{"https://example.org/varkona"}));
}
