// The design program as a user starts it: its help window closes with it, and a menu made from
// names the user gave shows an "&" in a name as written.
#include "designer/tests/DesignProgramFixture.h"

#include "common/ui/CRCCalculateDialog.h"
#include "platform/AppProfile.h"
#include "platform/qt/QtHelpViewer.h"

#include <QKeyEvent>
#include <QMenu>
#include <QTextBrowser>

#include <set>
#include <string>
#include <vector>

namespace {

using ExitAndMenuNamesJourney = DesignProgramFixture;

// A help window left open after File > Exit would keep the program running, with its project's
// lock already released.
TEST_F(ExitAndMenuNamesJourney, TheHelpWindowClosesWithTheProgram) {
    std::set<QWidget*> before;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible())
            before.insert(window);
    StartProgram();
    Frame().show();
    QApplication::setActiveWindow(&Frame());
    Frame().Command(CMainFrame::ID_HELP_USERS_GUIDE)->trigger();
    QTextBrowser* browser = dynamic_cast<CQtHelpViewer*>(CHelpViewer::Current())->Browser();
    ASSERT_TRUE(browser && browser->isVisible());

    {
        CCRCCalculateDialog dialog(&Frame());
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QCoreApplication::sendEvent(&dialog, &press);
        ASSERT_EQ(browser->documentTitle().toStdString(), "Calculate File CRC");
        dialog.close();
    }
    EXPECT_TRUE(browser->isVisible()) << "a dialog's help stays open while the program runs";

    Frame().Command(CMainFrame::ID_APP_EXIT)->trigger();
    Settle();
    std::string left;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && !before.count(window))
            left += " \"" + window->windowTitle().toStdString() + "\"";
    EXPECT_TRUE(left.empty()) << "still open after File > Exit:" << left;
}

TEST_F(ExitAndMenuNamesJourney, ARecentProjectNamedWithAnAmpersandShowsIt) {
    StartProgram();
    const std::string project = m_t / "Audit & Template.vrk";
    WriteProfileString("Recent File List", "File1", project);
    QMenu* recent = Frame().RecentFilesMenu();
    emit recent->aboutToShow();
    ASSERT_FALSE(recent->actions().isEmpty());
    EXPECT_EQ(recent->actions()[0]->iconText().toStdString(), "1 " + project);
}

} // namespace
