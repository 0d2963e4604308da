/*
 * Runs the screen preview controller over a list of two screens and checks the window it opens,
 * the screen it shows and the scripts it asks for. A last argument of 1 makes Run return with the
 * window still open, so a test can inspect it directly; with 0 Run blocks in a loop, and the test
 * must queue its action beforehand with a zero timer. The screens record script runs instead of
 * executing them, and these records are what the event tests compare. Work that is posted needs
 * Settle before a test may look at its outcome.
 */
#include "platform/SystemColors.h"
#include "platform/qt/QtText.h"
#include "screens/ScreenProject.h"
#include "screens/VRKScreenBase.h"
#include "screens/ui/PreviewServices.h"
#include "screens/ui/ScreenController.h"
#include "screens/tests/TestScreenParts.h"
#include "testsupport/TempFolder.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QKeyEvent>
#include <QWindow>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A screen type for the preview tests: writes down the scripts the preview would run.
class CPreviewTestScreen : public CVRKScreenBase {
public:
    // The table is selected before the messages are set, because SetMessage is given no table and
    // relies on the manager's selection.
    explicit CPreviewTestScreen(const std::string& name) {
        m_nType = SCREEN_TYPE_STATICTEXT;
        SetName(name);
        AddEventIfMissing("On Cancel", "", "cancel();");
        auto* table = GetLanguages().AddTail(new CVRKLanguageFile);
        GetLanguageManager().SetSelectedLanguage(table);
        GetLanguageManager().SetMessage("IDS_WINDOW_TITLE", "Setup of " + name);
        GetLanguageManager().SetMessage("IDS_HEADER_TEXT", "Welcome to the product");
        GetLanguageManager().SetMessage("IDS_SUBHEADER_TEXT", "This preview shows the screen as the setup will.");
    }
    // The prefix is joined on with a bar if there is one, so a record reads "Welcome > On Cancel"
    // or "Welcome > On Ctrl Message|local ...". The script body is ignored and cannot be checked
    // through m_runs.
    void RunPreviewScript(const std::string& title, const std::string& prefix, const std::string&) override {
        m_runs.push_back(title + (prefix.empty() ? "" : "|" + prefix));
    }
    std::vector<std::string> m_runs;
};

class ScreenPreview : public ::testing::Test {
protected:
    void SetUp() override {
        InstallScreenPreviewServices();
        // The order matters: "Welcome" is the first screen, the one shown when no start name
        // matches, and "Finish" is the last.
        m_list = {&m_first, &m_second};
    }
    // Lets posted events and deferred deletions run.
    static void Settle() {
        // Handling one event may post another, hence several rounds. Deferred deletions are sent
        // explicitly because processEvents alone does not carry them out when no event loop is
        // running.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    QWidget m_owner;
    CPreviewTestScreen m_first{"Welcome"};
    CPreviewTestScreen m_second{"Finish"};
    std::vector<CVRKScreenBase*> m_list;
    // Declared last so that it is destroyed first, while the owner, the screens and the list it
    // was given still exist.
    CScreenController m_controller;
};

QColor Colour(COLORREF c) { return QColor(VrkGetRValue(c), VrkGetGValue(c), VrkGetBValue(c)); }

} // namespace

TEST_F(ScreenPreview, RunWithoutLoopShowsTheStartScreenAtItsSize) {
    EXPECT_EQ(m_controller.Run(&m_list, &m_owner, "", 1), 0);
    CScreenCanvasWnd* canvas = m_controller.GetCanvas();
    ASSERT_TRUE(canvas);
    EXPECT_EQ(canvas->size(), QSize(497, 362));
    EXPECT_TRUE(canvas->isVisible());
    EXPECT_EQ(m_controller.GetCurrentScreen(), &m_first);
    EXPECT_EQ(canvas->windowTitle().toStdString(), std::string("Setup of Welcome") + CScreenController::kTitleSuffix);
    EXPECT_EQ(m_first.GetBannerRect(), (CRect{0, 0, 497, 63}));
    m_controller.Close();
    EXPECT_FALSE(m_controller.IsCanvasWindow());
    EXPECT_EQ(m_first.GetCanvasWindow(), nullptr) << "screens never keep a window that is gone";
}

TEST_F(ScreenPreview, ScreenWithoutSizeOpensAtTheDefaultSize) {
    // A width and height of 0 mean that no size is set; the canvas then falls back to 497 by 362.
    m_first.GetStyle().m_nScreenWidth = 0;
    m_first.GetStyle().m_nScreenHeight = 0;
    m_controller.Run(&m_list, &m_owner, "", 1);
    ASSERT_TRUE(m_controller.GetCanvas());
    EXPECT_EQ(m_controller.GetCanvas()->size(), QSize(497, 362));
}

TEST_F(ScreenPreview, StartScreenIsFoundByItsExactName) {
    struct Case {
        const char* name;
        CVRKScreenBase* shown;
    };
    // The comparison respects case: "finish" does not match "Finish" and falls back to the first
    // screen, as the empty and the unknown name do.
    const Case cases[] = {{"Finish", &m_second}, {"finish", &m_first}, {"", &m_first}, {"Nowhere", &m_first}};
    for (const Case& c : cases) {
        CScreenController controller;
        controller.Run(&m_list, &m_owner, c.name, 1);
        EXPECT_EQ(controller.GetCurrentScreen(), c.shown) << c.name;
    }
}

TEST_F(ScreenPreview, MissingArgumentsAndEmptyListsEndAtOnce) {
    std::vector<CVRKScreenBase*> empty;
    // A null list or owner is an error with its own code, while a list that is merely empty counts
    // as a finished preview and gives 0.
    EXPECT_EQ(m_controller.Run(nullptr, &m_owner, "", 1), CScreenController::kRunMissingArguments);
    EXPECT_EQ(m_controller.Run(&m_list, nullptr, "", 1), CScreenController::kRunMissingArguments);
    EXPECT_EQ(m_controller.Run(&empty, &m_owner, "", 1), 0);
    EXPECT_FALSE(m_controller.IsCanvasWindow()) << "an empty list closes the window at once";
    EXPECT_EQ(m_controller.Run(&empty, &m_owner, "", 0), 0) << "and never enters the loop";
}

TEST_F(ScreenPreview, PostedResultEndsTheLoopWithItsCode) {
    // The timer cannot fire until events are processed, which happens inside Run, so the canvas is
    // already there when the lambda looks for it.
    QTimer::singleShot(0, [this] {
        ASSERT_TRUE(m_controller.GetCanvas());
        // The first message parameter becomes the result of Run: 7 goes in here and 7 is expected
        // below.
        m_controller.GetCanvas()->PostMessage(WM_SCREEN_END_PREVIEW, 7, 0);
    });
    EXPECT_EQ(m_controller.Run(&m_list, &m_owner, "", 0), 7);
    EXPECT_FALSE(m_controller.IsCanvasWindow());
}

// Escape and the close box cancel the preview as they cancel the installer: "On Cancel" runs
// once and the window closes.
TEST_F(ScreenPreview, EscapeAndTheCloseBoxRunOnCancelOnceAndClose) {
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Escape" : "close box");
        // Both passes share the screen, so the record of the first has to go before the second is
        // compared.
        m_first.m_runs.clear();
        QTimer::singleShot(0, [this, escape] {
            CScreenCanvasWnd* canvas = m_controller.GetCanvas();
            ASSERT_TRUE(canvas && canvas->windowHandle());
            if (escape) {
                QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                // The key goes to the native window's QWindow, not to the widget, so it takes Qt's
                // normal route to whatever has the focus.
                QCoreApplication::sendEvent(canvas->windowHandle(), &key);
            } else {
                canvas->close();
            }
        });
        EXPECT_EQ(m_controller.Run(&m_list, &m_owner, "", 0), 0);
        // The whole list is compared, so a second run of the event would fail as surely as a
        // missing one.
        EXPECT_EQ(m_first.m_runs, std::vector<std::string>{"Welcome > On Cancel"});
        EXPECT_FALSE(m_controller.IsCanvasWindow());
    }
}

TEST_F(ScreenPreview, ClosingWithoutLoopDestroysTheWindow) {
    m_controller.Run(&m_list, &m_owner, "", 1);
    // A QPointer turns null when its object is destroyed, which tells a deleted window from one
    // that is just hidden.
    QPointer<CScreenCanvasWnd> canvas = m_controller.GetCanvas();
    canvas->close();
    Settle();
    EXPECT_FALSE(m_controller.IsCanvasWindow());
    EXPECT_TRUE(canvas.isNull());
}

TEST_F(ScreenPreview, HiddenFlagNeverShowsTheWindow) {
    m_controller.SetHidden(1);
    m_controller.Run(&m_list, &m_owner, "", 1);
    ASSERT_TRUE(m_controller.GetCanvas());
    EXPECT_FALSE(m_controller.GetCanvas()->isVisible());
    // Moving to another screen must respect the flag too, not just the first opening.
    m_controller.ShowNextScreen();
    EXPECT_FALSE(m_controller.GetCanvas()->isVisible());
}

TEST_F(ScreenPreview, MovesBetweenScreensKeepAHistory) {
    m_controller.Run(&m_list, &m_owner, "", 1);
    EXPECT_EQ(m_controller.ShowNextScreen(), CScreenController::kShown);
    EXPECT_EQ(m_controller.GetCurrentScreen(), &m_second);
    // "Finish" is the last screen, so this step fails and must leave the history alone: it still
    // holds just the "Welcome" entered by the first move. GoBack then takes that entry out again.
    EXPECT_EQ(m_controller.ShowNextScreen(), CScreenController::kNoMore);
    EXPECT_EQ(m_controller.GetHistory(), std::vector<std::string>{"Welcome"});
    EXPECT_EQ(m_controller.GoBack(), CScreenController::kShown);
    EXPECT_EQ(m_controller.GetCurrentScreen(), &m_first);
    EXPECT_TRUE(m_controller.GetHistory().empty());
    EXPECT_EQ(m_controller.ShowPreviousScreen(), CScreenController::kShown) << "the first has none before it";
    EXPECT_EQ(m_controller.ShowScreenByName("nobody", true), CScreenController::kNoScreen);
}

TEST_F(ScreenPreview, PostedControlMessagesReachTheScreenByValue) {
    m_first.AddEventIfMissing("On Ctrl Message", "", "msg();");
    m_controller.Run(&m_list, &m_owner, "", 1);
    {
        // The block destroys the message before Settle delivers it, so the posted data may not
        // refer to this object.
        CScreenCtrlMsg message(1300, CTRLMSG_CLICKED);
        message.AddBool("Checked", false);
        m_controller.GetCanvas()->PostCtrlMessage(message);
    }
    Settle();
    ASSERT_EQ(m_first.m_runs.size(), 1u);
    // The prefix carries the message as script locals: control 1300, the clicked message as 110,
    // and the added value as "Checked = false;".
    EXPECT_EQ(m_first.m_runs[0],
              "Welcome > On Ctrl Message|local e_CtrlID=1300; local e_MsgID=110;local e_Details={Checked = false;};");
}

TEST_F(ScreenPreview, PreviewPictureShowsBannerTextsAndFooterSeparator) {
    m_controller.Run(&m_list, &m_owner, "", 1);
    CScreenCanvasWnd* canvas = m_controller.GetCanvas();
    ASSERT_TRUE(canvas);
    const QImage picture = canvas->grab().toImage();
    ASSERT_EQ(picture.size(), QSize(497, 362));

    const QString folder = QDir(QCoreApplication::applicationDirPath() + "/../test-screenshots").absolutePath();
    QDir().mkpath(folder);
    EXPECT_TRUE(picture.save(folder + "/screen-preview.png"));

    EXPECT_EQ(picture.pixelColor(480, 5), QColor(Qt::white)) << "banner";
    // The banner covers rows 0 to 62, so this line lies in its last row but one. The footer line
    // below is a pair: shadow at 313, highlight at 314.
    EXPECT_EQ(picture.pixelColor(250, 61), Colour(GetClassicSysColor(SYSCOLOR_BTNSHADOW))) << "header separator";
    EXPECT_EQ(picture.pixelColor(250, 313), Colour(GetClassicSysColor(SYSCOLOR_BTNSHADOW))) << "footer separator";
    EXPECT_EQ(picture.pixelColor(250, 314), Colour(GetClassicSysColor(SYSCOLOR_BTNHIGHLIGHT)));
    EXPECT_EQ(picture.pixelColor(250, 340), Colour(GetClassicSysColor(SYSCOLOR_BTNFACE))) << "footer";
    // Some pixels of the header text region are dark: the texts were drawn.
    int dark = 0;
    // Each comparison adds 0 or 1. The region has 290 by 50 pixels, and the low limit of 20 keeps
    // the check independent of the exact font.
    for (int y = 10; y < 60; ++y)
        for (int x = 10; x < 300; ++x)
            dark += picture.pixelColor(x, y).lightness() < 128;
    EXPECT_GT(dark, 20);
}

// The caption is drawn from the same program text as the screen's body: the characters code
// page 1252 keeps at 80-9F ("\x80" euro sign, "\x96" en dash, "\x99" trade mark) are themselves
// in the caption too, never boxes.
TEST_F(ScreenPreview, TheCaptionShowsTheProductNameAsTheBodyDoes) {
    CTestProject project;
    project.m_variables = {{"%ProductName%", "Notes \x80 \x96 Pro\x99"}};
    m_first.GetLanguageManager().SetMessage("IDS_WINDOW_TITLE", "%ProductName% Setup");
    m_first.GetLanguageManager().SetMessage("IDS_HEADER_TEXT", "%ProductName%");
    m_controller.Run(&m_list, &m_owner, "", 1);
    CScreenCanvasWnd* canvas = m_controller.GetCanvas();
    ASSERT_TRUE(canvas);
    // The first check ties the caption to the body's own expansion; the second fixes the actual
    // characters, so an error shared by both would still show.
    EXPECT_EQ(canvas->windowTitle(), ToQt(m_first.GetExpandedMessage("IDS_HEADER_TEXT") + " Setup" +
                                          CScreenController::kTitleSuffix));
    EXPECT_EQ(canvas->windowTitle(), QString::fromUtf8("Notes \u20AC \u2013 Pro\u2122 Setup (Preview)"));
    // The project is a local and goes before the fixture's controller does, so the preview is
    // closed while the project still exists.
    m_controller.Close();
}
