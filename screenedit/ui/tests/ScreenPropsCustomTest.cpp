/*
 * Drives the custom screen page both standing alone, with synthetic mouse events on its canvas,
 * and inside the modal sheet that a displayer opens. A change made on the canvas has to reach the
 * readout labels, the control list and the Delete button, so the event queue is pumped after the
 * insert, the deselection and the deletion before they are checked. The sheet test compares the
 * screen's serialized bytes to show that Cancel restores it, and looks up the added control to
 * show that OK keeps it.
 */
#include "platform/Archive.h"
#include "platform/Clipboard.h"
#include "platform/Prompt.h"
#include "platform/qt/ModalDriver.h"
#include "platform/qt/PropertySheet.h"
#include "platform/qt/QtClipboard.h"
#include "screenedit/ui/ScreenEditorWnd.h"
#include "screenedit/ui/ScreenPropertiesDisplayer.h"
#include "screenedit/ui/ScreenPropsCustom.h"
#include "screens/QNActionEditorObject.h"
#include "screens/VRKScreenCustom.h"
#include "screens/VRKScreenCustomProgress.h"
#include "screens/ui/PreviewServices.h"
#include "testsupport/InstalledService.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Handling one event can post another, so the queue is drained several times; the fixed count
// bounds the wait.
void Settle() {
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// Delivers the event synchronously, so the widget's handler has finished when this returns. The
// buttons state describes the moment after the event, which is why a release reports no button
// held.
void Mouse(QWidget* widget, QEvent::Type type, QPoint at) {
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

std::vector<std::string> Readout(const CScreenPropsCustom& page) {
    std::vector<std::string> texts;
    // Text and enabled state are folded into one string, so a single vector comparison covers
    // both: "X: 30" is an enabled label, "X:  (off)" a disabled one whose text is "X: ".
    for (int i = 0; i < 4; ++i)
        texts.push_back(page.Readout(i)->text().toStdString() + (page.Readout(i)->isEnabled() ? "" : " (off)"));
    return texts;
}

} // namespace

TEST(ScreenPropsCustom, BothCustomTypesOpenThePageWithTheirHelpTopic) {
    CVRKScreenCustom custom;
    CVRKScreenCustomProgress progress;
    CScreenPropertiesDisplayer displayer;
    // The caller owns the pages returned here. Both screen types must yield the same page class,
    // with only the help topic telling them apart.
    std::unique_ptr<CPropertyPage> customPage(displayer.CreateTypePage(custom));
    std::unique_ptr<CPropertyPage> progressPage(displayer.CreateTypePage(progress));
    auto* first = dynamic_cast<CScreenPropsCustom*>(customPage.get());
    auto* second = dynamic_cast<CScreenPropsCustom*>(progressPage.get());
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->HelpTopic(), "CUSTOM_SCREEN_PROPERTIES");
    EXPECT_EQ(second->HelpTopic(), "CUSTOM_PROGRESS_SCREEN_PROPERTIES");
}

TEST(ScreenPropsCustom, InsertingAControlRefillsTheListAndShowsItsConstantAndRectangle) {
    InstallScreenPreviewServices();
    CInstalled<CClipboard, CQtClipboard> clipboard;
    CVRKScreenCustomProgress screen;
    CScreenPropsCustom page(&screen);
    page.resize(800, 560);
    page.show();
    // No sheet surrounds the page, so the test makes the sheet's calls itself, initialising before
    // activating.
    page.OnInitDialog();
    page.OnSetActive();
    Settle();

    // Nothing selected: bare labels, disabled, and no Delete.
    EXPECT_EQ(Readout(page), (std::vector<std::string>{"X:  (off)", "Y:  (off)", "W:  (off)", "H:  (off)"}));
    EXPECT_FALSE(page.DeleteButton()->isEnabled());
    EXPECT_EQ(page.ControlList()->count(), 1);
    EXPECT_EQ(page.ControlList()->itemText(0).toStdString(), CScreenPropsCustom::kSelectPrompt);

    // Triggering an entry creates no control yet; it only puts the canvas in add mode, and the
    // drag below supplies the rectangle.
    std::unique_ptr<QMenu> insert(page.CreateInsertMenu());
    ASSERT_EQ(insert->actions().size(), 12);
    for (QAction* action : insert->actions())
        if (action->text() == QStringLiteral("List box"))
            action->trigger();
    CScreenEditorWnd* canvas = page.Canvas();
    ASSERT_TRUE(canvas->IsAddMode());
    // The readout counts from the body's corner, so the drag does too: from 30,40 to 150,120 gives
    // X 30, Y 40, W 120, H 80.
    const CRect body = canvas->Model().BodyRect();
    QWidget* view = canvas->viewport();
    Mouse(view, QEvent::MouseButtonPress, QPoint(body.left + 30, body.top + 40));
    Mouse(view, QEvent::MouseMove, QPoint(body.left + 150, body.top + 120));
    Mouse(view, QEvent::MouseButtonRelease, QPoint(body.left + 150, body.top + 120));
    Settle();

    ASSERT_EQ(page.ControlList()->count(), 2);
    EXPECT_EQ(page.ControlList()->currentText(), QStringLiteral("CTRL_LIST_BOX_01"));
    EXPECT_EQ(Readout(page), (std::vector<std::string>{"X: 30", "Y: 40", "W: 120", "H: 80"}));
    EXPECT_TRUE(page.DeleteButton()->isEnabled());

    // Choosing the prompt deselects; choosing the constant selects and the list goes back.
    page.OnControlListChoice(0);
    Settle();
    EXPECT_EQ(canvas->GetSelectedControl(), nullptr);
    EXPECT_FALSE(page.DeleteButton()->isEnabled());
    EXPECT_EQ(Readout(page)[0], "X:  (off)");
    page.OnControlListChoice(1);
    EXPECT_NE(canvas->GetSelectedControl(), nullptr);
    EXPECT_EQ(page.ControlList()->currentIndex(), 0);

    // Leaving the page rebuilds the constants the Events page offers (a stale entry goes).
    screen.BuildControlConstantList();
    ASSERT_TRUE(screen.GetControlConstants());
    // No control on the screen has this constant, so it survives only if the list is left as it
    // was.
    screen.GetControlConstants()->AddTail(new CQNActionEditorObject("Control", "STALE_CONSTANT"));
    page.OnKillActive();
    for (const auto& constant : *screen.GetControlConstants())
        EXPECT_NE(constant->m_strConstant, "STALE_CONSTANT");

    // The control chosen through the list above is still selected and is what gets deleted,
    // leaving only the prompt.
    page.DeleteSelected();
    Settle();
    EXPECT_EQ(page.ControlList()->count(), 1);
    EXPECT_FALSE(page.DeleteButton()->isEnabled());
}

TEST(ScreenPropsCustom, TheSheetsCancelTakesBackWhatTheCanvasChanged) {
    InstallScreenPreviewServices();
    CVRKScreenCustom screen;
    const auto bytes = [&screen] {
        std::vector<uint8_t> stored;
        CArchive store(stored, CArchive::store);
        screen.Serialize(store);
        return stored;
    };
    const std::vector<uint8_t> before = bytes();
    // Cancel comes first because both rounds share one screen: a control kept by OK would spoil
    // the comparison with the earlier bytes.
    for (int button : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(button);
        bool pageShown = false;
        // Registered before Show, which does not return until the sheet closes. The captured
        // locals therefore outlive the callback's run.
        WhenModalShown([&](QWidget* window) {
            auto* sheet = static_cast<CPropertySheet*>(window);
            auto* page = dynamic_cast<CScreenPropsCustom*>(sheet->GetActivePage());
            pageShown = page != nullptr;
            if (page)
                page->Canvas()->Model().AddControl({5, 5, 5, 5}, CTRL_TYPE_STATICTEXT);
            // Pressed even when the active page has the wrong type, so that Show returns and
            // pageShown reports the failure.
            sheet->PressButton(button);
        });
        CScreenPropertiesDisplayer displayer;
        EXPECT_EQ(displayer.Show(&screen, nullptr), button);
        EXPECT_TRUE(pageShown) << "the sheet opens on the custom page";
        if (button == IDCANCEL)
            EXPECT_EQ(bytes(), before);
        else
            EXPECT_NE(screen.FindControl(CVRKCtrlBase::GetFirstIDOfType(CTRL_TYPE_STATICTEXT)), nullptr);
    }
}
