// The help window as a user meets it, through the program's own set-up on the offscreen
// platform: it opens in front of the window that asked (a modal sheet included, whose modality
// does not block it), whole on the screen and titled with its page, and stays open when that
// sheet closes; F1 works in the main window and on a sheet's page whatever control has the focus.
#include "designer/tests/DesignProgramFixture.h"

#include "platform/qt/ModalDriver.h"
#include "platform/qt/PropertySheet.h"
#include "platform/qt/QtHelpViewer.h"
#include "shell/ui/ProjectSheets.h"

#include <QAction>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QWindow>

namespace fs = std::filesystem;

namespace {

class HelpWindowJourney : public DesignProgramFixture {
protected:
    static QTextBrowser* Browser() {
        auto* viewer = dynamic_cast<CQtHelpViewer*>(CHelpViewer::Current());
        return viewer ? viewer->Browser() : nullptr;
    }
    // The page file the help window shows, or empty when it is not open.
    static fs::path Shown() {
        QTextBrowser* browser = Browser();
        return browser && browser->isVisible() ? fs::path(browser->source().toLocalFile().toStdString()) : fs::path();
    }
    fs::path Page(const std::string& topic) {
        for (const CVRKHelpTopicID& entry : Doc().m_HelpTopics.GetTopics())
            if (entry.m_strID == topic)
                return fs::path(m_t / "bin/Docs/vrkhelp") / entry.m_strPath.substr(1);
        return {};
    }
    // F1 pressed where the focus is in WINDOW, as a user presses it.
    static void PressF1(QWidget* window) {
        window->activateWindow();
        QApplication::setActiveWindow(window);
        QWidget* target = window->focusWidget() ? window->focusWidget() : window;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &release);
        Settle();
    }
    // Whether the help window is whole on the screen it stands on.
    static bool WholeOnScreen(QWidget* window) {
        QScreen* screen = window->screen();
        return screen && screen->availableGeometry().contains(window->frameGeometry());
    }
};

} // namespace

// F1 in the main window opens the help's first page, and Help Topics says so.
TEST_F(HelpWindowJourney, FOneInTheMainWindowOpensTheHelpInFrontOfIt) {
    StartProgram();
    EXPECT_EQ(Frame().Command(32816)->shortcut(), QKeySequence(Qt::Key_F1)) << "Help Topics shows its key";
    PressF1(&Frame());
    ASSERT_EQ(Shown(), Page("CONTENTS"));
    QTextBrowser* help = Browser();
    ASSERT_NE(help->windowHandle(), nullptr);
    EXPECT_EQ(help->windowHandle()->transientParent(), Frame().windowHandle()) << "in front of the main window";
    EXPECT_EQ(help->windowTitle(), help->documentTitle() + " - Varkona");
    EXPECT_FALSE(help->documentTitle().isEmpty());
}

// The main window is larger than the screen: the help still opens whole on it, frame included.
TEST_F(HelpWindowJourney, HelpAskedFromAMainWindowLargerThanTheScreenOpensWholeOnTheScreen) {
    StartProgram();
    Frame().showNormal();
    Frame().setGeometry(QRect(QPoint(0, 0), QSize(1000, 700)));
    Settle();
    QScreen* screen = Frame().screen();
    ASSERT_NE(screen, nullptr);
    ASSERT_FALSE(screen->availableGeometry().contains(Frame().frameGeometry())) << "the main window overhangs";
    PressF1(&Frame());
    ASSERT_EQ(Shown(), Page("CONTENTS"));
    QTextBrowser* help = Browser();
    EXPECT_TRUE(screen->availableGeometry().contains(help->frameGeometry()))
        << "help frame " << help->frameGeometry().x() << "," << help->frameGeometry().y() << " "
        << help->frameGeometry().width() << "x" << help->frameGeometry().height() << " on a screen of "
        << screen->availableGeometry().width() << "x" << screen->availableGeometry().height();
    EXPECT_LT(help->frameGeometry().width(), screen->availableGeometry().width());
    EXPECT_LT(help->frameGeometry().height(), screen->availableGeometry().height());

    // What the user sees: the help over the main window, both cut to the screen.
    QPixmap shot(screen->geometry().size());
    shot.fill(QColor(58, 110, 165));
    QPainter painter(&shot);
    painter.drawPixmap(Frame().geometry().topLeft(), Frame().grab());
    painter.drawPixmap(help->geometry().topLeft(), help->grab());
    painter.end();
    EXPECT_TRUE(shot.save(ScreenshotFolder() + "/help-over-main-window.png"));
}

// On the Session Variables page F1 opens its topic while the focus is on the sheet's OK button;
// the help stands in front of the modal sheet and is not blocked by it; it stays open after.
TEST_F(HelpWindowJourney, FOneOnAPageOpensItsTopicInFrontOfTheModalSheet) {
    StartProgram();
    bool shown = false;
    QString title;
    WhenModalShown([&](QWidget* window) {
        auto* sheet = dynamic_cast<CPropertySheet*>(window);
        ASSERT_NE(sheet, nullptr);
        sheet->GetButton(IDOK)->setFocus();
        PressF1(sheet);
        ASSERT_EQ(Shown(), Page("SESSION_VARIABLES")) << "F1 reaches the page whatever has the focus";
        shown = true;
        QTextBrowser* help = Browser();
        QWindow* modal = QGuiApplication::modalWindow();
        ASSERT_NE(modal, nullptr);
        ASSERT_NE(help->windowHandle(), nullptr);
        EXPECT_TRUE(modal->isAncestorOf(help->windowHandle(), QWindow::IncludeTransients))
            << "the modal sheet does not block the help: its links and its close button work";
        EXPECT_TRUE(WholeOnScreen(help));
        title = help->windowTitle();
        EXPECT_EQ(title, help->documentTitle() + " - Varkona");

        // What the user sees: the help over the sheet.
        QPixmap screen(help->screen()->geometry().size());
        screen.fill(QColor(58, 110, 165));
        QPainter painter(&screen);
        painter.drawPixmap(sheet->geometry().topLeft(), sheet->grab());
        painter.drawPixmap(help->geometry().topLeft(), help->grab());
        painter.end();
        EXPECT_TRUE(screen.save(ScreenshotFolder() + "/help-over-session-variables-sheet.png"));
        sheet->PressButton(IDCANCEL);
    });
    Frame().ShowSheet(CProjectSheets::projectSettings, 0);
    ASSERT_TRUE(shown);
    Settle();
    ASSERT_NE(Browser(), nullptr) << "the help outlives the sheet that asked for it";
    EXPECT_TRUE(Browser()->isVisible());
    EXPECT_EQ(Browser()->windowTitle(), title);
}
