/*
 * Checks the static text screen in the preview: its navigation buttons, their keys, colours and
 * geometry, and the drawn picture. Tests that need a complete preview build a screen with Make and
 * run it through Start, without a loop, or StillOpenAfter, which acts from inside the loop and
 * reports whether the action closed the preview. Tests of a single button skip the controller and
 * create the control's window on a bare canvas. Script runs are recorded by title in the screen,
 * and Settle has to deliver posted work before a record or a closed window can be checked.
 */
#include "platform/SystemColors.h"
#include "screens/ScreenCtrlMsg.h"
#include "screens/VRKCtrlButton.h"
#include "screens/VRKCtrlStaticText.h"
#include "screens/VRKScreenStaticText.h"
#include "screens/ui/PreviewServices.h"
#include "screens/ui/ScreenController.h"
#include "screens/ui/VRKButton.h"
#include "screens/ui/tests/PreviewPicture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using Texts = std::vector<std::pair<std::string, std::string>>;

// A Static Text screen that writes down the scripts the preview would run.
class CPreviewStaticText : public CVRKScreenStaticText {
public:
    explicit CPreviewStaticText(const Texts& texts = {}) {
        SetName("Intro");
        auto* table = GetLanguages().AddTail(new CVRKLanguageFile);
        table->m_language.m_strName = "English";
        table->m_language.m_nPrimary = 9;
        PutDefaultMessages(table->m_messages);
        SetMessageInList(table->m_messages, "IDS_WINDOW_TITLE", "Product Setup");
        SetMessageInList(table->m_messages, "IDS_HEADER_TEXT", "Welcome");
        SetMessageInList(table->m_messages, "IDS_SUBHEADER_TEXT", "The setup will guide you.");
        // Applied after the defaults so that a test's own text replaces the stock one, as the
        // mnemonic test does with IDS_CTRL_BUTTON_NEXT.
        for (const auto& [id, text] : texts)
            SetMessageInList(table->m_messages, id, text);
        GetLanguageManager().SetSelectedLanguage(table);
    }
    // Just the title is kept, in the form "Intro > On Next", which is the form Ran builds for its
    // search.
    void RunPreviewScript(const std::string& title, const std::string&, const std::string&) override {
        m_runs.push_back(title);
    }
    // Tells whether the event ran at least once; neither the number of runs nor their order shows
    // here.
    bool Ran(const std::string& event) const {
        return std::find(m_runs.begin(), m_runs.end(), "Intro > " + event) != m_runs.end();
    }
    std::vector<std::string> m_runs;
};

void Settle() {
    // Repeated because a delivered event can post further ones; deferred deletions need the
    // explicit call, since processEvents outside a loop leaves them waiting.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

QColor Colour(COLORREF c) { return QColor(VrkGetRValue(c), VrkGetGValue(c), VrkGetBValue(c)); }

class StaticTextPreview : public ::testing::Test {
protected:
    void SetUp() override { InstallScreenPreviewServices(); }

    // Gives null both when the screen has no such control and when the control's preview window is
    // missing or of another type. The result belongs to the preview and must not be used once that
    // closes.
    CVRKButton* Button(CVRKScreenBase& screen, int id) {
        const CVRKCtrlBase* control = screen.FindControl(id);
        return control ? dynamic_cast<CVRKButton*>(control->GetPreviewWindow()) : nullptr;
    }
    // The screens are held by pointer, so a reference returned here stays valid when a later Make
    // lets the vector grow.
    CPreviewStaticText& Make(const Texts& texts = {}) {
        m_screens.push_back(std::make_unique<CPreviewStaticText>(texts));
        return *m_screens.back();
    }
    // Shows the screen without the preview's own loop.
    void Start(CPreviewStaticText& screen) {
        // The list is a member because the controller is handed its address and the preview stays
        // open after Start returns.
        m_list = {&screen};
        m_controller.Run(&m_list, &m_owner, "", 1);
        ASSERT_TRUE(m_controller.IsCanvasWindow());
    }
    // Runs the preview with its loop and ACTION once it shows; whether the preview was still
    // open after the action (it is ended then).
    bool StillOpenAfter(CPreviewStaticText& screen, const std::function<void()>& action) {
        m_list = {&screen};
        bool open = false;
        // Capturing locals by reference works because Run does not return before the loop has
        // ended, so they outlive the lambda.
        QTimer::singleShot(0, [&] {
            action();
            // A close set off by the action may still be queued; without this the preview could be
            // reported as open too early.
            Settle();
            open = m_controller.IsCanvasWindow();
            // A preview that survived the action would keep Run in its loop, so it is ended here
            // with result 0.
            if (open)
                m_controller.GetCanvas()->PostMessage(WM_SCREEN_END_PREVIEW, 0, 0);
        });
        m_controller.Run(&m_list, &m_owner, "", 0);
        return open;
    }
    // A key as the platform hands it to the preview window.
    void PressKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        // Sent to the QWindow so that the key passes through Qt's routing and reaches default
        // button and mnemonic handling as a real key would.
        QCoreApplication::sendEvent(m_controller.GetCanvas()->windowHandle(), &press);
        Settle();
    }

    QWidget m_owner;
    std::vector<CVRKScreenBase*> m_list;
    // Destroyed after the controller, which closes the preview first.
    std::vector<std::unique_ptr<CPreviewStaticText>> m_screens;
    CScreenController m_controller;
};

} // namespace

TEST_F(StaticTextPreview, EnterPressesNextWhichRunsOnNextAndCloses) {
    CPreviewStaticText& screen = Make();
    const bool open = StillOpenAfter(screen, [&] {
        CVRKButton* next = Button(screen, NAV_BUTTON_NEXT);
        ASSERT_TRUE(next);
        EXPECT_TRUE(next->isDefault());
        // Enter goes to the default button, so Cancel must not be one as well.
        EXPECT_FALSE(Button(screen, NAV_BUTTON_CANCEL)->isDefault());
        EXPECT_EQ(next->GetWindowText(), "Next >");
        EXPECT_EQ(next->geometry(), QRect(292, 324, 90, 25));
        EXPECT_TRUE(next->text().isEmpty()) << "the caption never becomes a Qt text with a shortcut";
        PressKey(Qt::Key_Return);
    });
    EXPECT_TRUE(screen.Ran("On Next"));
    EXPECT_FALSE(screen.Ran("On Back"));
    EXPECT_FALSE(open) << "Next closes the preview";
}

TEST_F(StaticTextPreview, HelpRunsItsEventAndKeepsThePreviewOpen) {
    CPreviewStaticText& screen = Make();
    // Without the loop the test keeps control between the clicks and can use one preview for both:
    // Help leaves it open, Cancel then closes it.
    Start(screen);
    Button(screen, NAV_BUTTON_HELP)->click();
    Settle();
    EXPECT_TRUE(screen.Ran("On Help"));
    EXPECT_TRUE(m_controller.IsCanvasWindow());
    Button(screen, NAV_BUTTON_CANCEL)->click();
    Settle();
    EXPECT_TRUE(screen.Ran("On Cancel"));
    EXPECT_FALSE(m_controller.IsCanvasWindow());
}

TEST_F(StaticTextPreview, AltLetterClicksOnlyASingleAmpersandMnemonic) {
    // A single ampersand marks the N as mnemonic; a doubled one stands for a literal ampersand and
    // marks nothing. So Alt+N runs "On Next" and closes the preview in the first case, and leaves
    // it open in the second.
    for (const auto& [caption, clicks] : {std::pair{"&Next >", true}, std::pair{"&&Next >", false}}) {
        CPreviewStaticText& screen = Make(Texts{{"IDS_CTRL_BUTTON_NEXT", caption}});
        const bool open = StillOpenAfter(screen, [&] { PressKey(Qt::Key_N, Qt::AltModifier); });
        EXPECT_EQ(screen.Ran("On Next"), clicks) << caption;
        EXPECT_EQ(open, !clicks) << caption;
    }
}

TEST_F(StaticTextPreview, NavigationButtonsIgnoreOriginAndOffset) {
    CScreenCanvasWnd host(nullptr);
    CPreviewStaticText screen;
    for (int footer : {1, 0}) {
        CVRKCtrlButton button;
        button.SetID(121);
        button.SetFTButton(footer);
        button.SetRect({10, 20, 100, 45});
        button.CreatePreviewWindow(&host, &screen, {50, 60}, {7, 8});
        auto* window = dynamic_cast<CVRKButton*>(button.GetPreviewWindow());
        ASSERT_TRUE(window);
        // A footer button keeps its rectangle: {10, 20, 100, 45} gives position (10, 20) and size
        // 90 by 25. Any other button is moved by origin and offset: 10 + 50 + 7 = 67 and 20 + 60 +
        // 8 = 88.
        EXPECT_EQ(window->geometry(), footer ? QRect(10, 20, 90, 25) : QRect(67, 88, 90, 25)) << footer;
    }
    CVRKCtrlButton orphan;
    orphan.CreatePreviewWindow(&host, nullptr, {}, {});
    EXPECT_EQ(orphan.GetPreviewWindow(), nullptr) << "no window without a screen";
}

TEST_F(StaticTextPreview, ButtonStatesAndBorderFollowTheStyleColours) {
    CScreenCanvasWnd host(nullptr);
    host.resize(200, 100);
    CPreviewStaticText screen;
    CVRKCtrlButton control;
    control.SetID(121);
    control.SetRect({10, 10, 100, 35});
    control.CreatePreviewWindow(&host, &screen, {}, {});
    auto* button = dynamic_cast<CVRKButton*>(control.GetPreviewWindow());
    ASSERT_TRUE(button);
    EXPECT_FALSE(button->UsesCustomColors());

    // The rows also fix which condition wins: disabled beats default (4), hover beats default (2),
    // and pressed beats hover (3). Default shows as 5 when nothing else applies.
    struct Row {
        const char* why;
        bool isDefault, hover, down, enabled;
        int state;
    };
    const Row rows[] = {
        {"plain", false, false, false, true, 1},     {"default", true, false, false, true, 5},
        {"hovered", true, true, false, true, 2},     {"pressed", false, true, true, true, 3},
        {"disabled", true, false, false, false, 4},
    };
    // One button serves all rows, so each row sets all four conditions, including those that are
    // false; otherwise the previous row would show through.
    for (const Row& row : rows) {
        button->SetDefaultStyle(row.isDefault);
        QEvent hover(row.hover ? QEvent::HoverEnter : QEvent::HoverLeave);
        QCoreApplication::sendEvent(button, &hover);
        button->setDown(row.down);
        button->EnableWindow(row.enabled);
        EXPECT_EQ(button->ThemeState(), row.state) << row.why;
    }
    // The last row left the button disabled, which would carry over into the next part.
    button->setDown(false);
    button->EnableWindow(true);

    screen.GetStyle().m_nCustomColors = 1;
    auto& colors = screen.GetStyle().m_colors;
    // Five different colours, so a pixel tells exactly which part of the border or face painted
    // it.
    colors[STYLE_CLR_3DFACE] = VrkRGB(200, 220, 240);
    colors[STYLE_CLR_3DHIGHLIGHT] = VrkRGB(255, 0, 0);
    colors[STYLE_CLR_3DLIGHT] = VrkRGB(0, 255, 0);
    colors[STYLE_CLR_3DSHADOW] = VrkRGB(0, 0, 255);
    colors[STYLE_CLR_3DDKSHADOW] = VrkRGB(80, 0, 80);
    control.CreatePreviewWindow(&host, &screen, {}, {});
    // The window is created a second time for the new style, so the pointer is fetched again
    // instead of reusing the earlier one.
    button = dynamic_cast<CVRKButton*>(control.GetPreviewWindow());
    ASSERT_TRUE(button && button->UsesCustomColors());
    const QImage picture = button->grab().toImage();
    // Both are one past the last pixel: the 90 by 25 button has its outer dark lines at column 89
    // and row 24 and the inner ones at 88 and 23. The probes at 5 stay clear of the corners where
    // lines meet.
    const int r = picture.width(), b = picture.height();
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(255, 0, 0)) << "outer light line";
    EXPECT_EQ(picture.pixelColor(1, 1), QColor(0, 255, 0)) << "inner light line";
    EXPECT_EQ(picture.pixelColor(5, b - 1), QColor(80, 0, 80)) << "outer dark line";
    EXPECT_EQ(picture.pixelColor(r - 1, 5), QColor(80, 0, 80));
    EXPECT_EQ(picture.pixelColor(5, b - 2), QColor(0, 0, 255)) << "inner dark line";
    EXPECT_EQ(picture.pixelColor(r - 2, 5), QColor(0, 0, 255));
    EXPECT_EQ(picture.pixelColor(3, 3), QColor(200, 220, 240)) << "the face, no style part";
}

TEST_F(StaticTextPreview, WindowWithoutControlOrInDesignModeSendsNothing) {
    CScreenCanvasWnd host(nullptr);
    host.resize(200, 100);
    host.show();
    CPreviewStaticText screen;
    // Gives the screen an event for control messages, so that the empty record below is not owed
    // to a missing event.
    screen.AddEventIfMissing("On Ctrl Message", "", "");
    CVRKCtrlButton control;
    control.SetID(121);
    control.SetRect({10, 10, 100, 35});
    // Set before the window is created, so the window starts out in design mode.
    control.SetDesignMode(1);
    control.CreatePreviewWindow(&host, &screen, {}, {});
    auto* button = dynamic_cast<CVRKButton*>(control.GetPreviewWindow());
    ASSERT_TRUE(button);
    button->show();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // (15, 15) is the click at (5, 5) plus the button's origin (10, 10). On release no button
        // is listed as held, because Qt reports the state after the event.
        QMouseEvent mouse(type, QPointF(5, 5), QPointF(15, 15), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(button, &mouse);
    }
    QFocusEvent focus(QEvent::FocusIn);
    EXPECT_TRUE(QCoreApplication::sendEvent(button, &focus));
    // Delivers anything still queued, so an empty record means nothing was sent rather than not
    // yet delivered.
    Settle();
    EXPECT_TRUE(screen.m_runs.empty()) << "design mode: the click went to the editor";

    // This button was made directly and has no control behind it; a click and a Tab key must cope
    // with that.
    CVRKButton orphan(&host, false);
    orphan.click();
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(&orphan, &tab);
    Settle();
    EXPECT_TRUE(screen.m_runs.empty());
}

TEST_F(StaticTextPreview, PictureShowsHeadingBodyAndFooterButtons) {
    CPreviewStaticText& screen = Make(Texts{{"IDS_CTRL_HEADINGTEXT_BODY", "Read this first"},
                                            {"IDS_CTRL_STATICTEXT_BODY", "This product installs three programs. & more"}});
    Start(screen);
    CScreenCanvasWnd* canvas = m_controller.GetCanvas();
    EXPECT_EQ(canvas->windowTitle(), QString("Product Setup (Preview)"));
    const QImage client = canvas->grab().toImage();
    ASSERT_EQ(client.size(), QSize(497, 362));
    EXPECT_TRUE(SaveFramedPicture(*canvas, "static-text-screen.png"));

    // Counts dark pixels in a rectangle whose right and bottom edges are exclusive. It is cut off
    // at the picture's far edges, since a control's rectangle may reach beyond them.
    const auto darkIn = [&client](const CRect& r) {
        int dark = 0;
        for (int y = r.top; y < r.bottom && y < client.height(); ++y)
            for (int x = r.left; x < r.right && x < client.width(); ++x)
                dark += client.pixelColor(x, y).lightness() < 100;
        return dark;
    };
    // The rectangles are read after the start and from the controls themselves, so the check
    // follows the layout: the body begins 5 pixels below the heading's bottom.
    const CRect heading = screen.FindControl(STATIC_TEXT_HEADING)->GetRect();
    const CRect body = screen.FindControl(STATIC_TEXT_BODY)->GetRect();
    EXPECT_GT(darkIn(heading), 30) << "the heading is drawn";
    EXPECT_GT(darkIn(body), 30) << "the body is drawn";
    EXPECT_EQ(body.top, heading.bottom + 5);
    // The same place as the Next button's geometry: 292 + 90 = 382 and 324 + 25 = 349.
    EXPECT_GT(darkIn({292, 324, 382, 349}), 10) << "the Next button shows its caption";
    EXPECT_EQ(client.pixelColor(250, 313), Colour(GetClassicSysColor(SYSCOLOR_BTNSHADOW))) << "footer separator";
}
