/*
 * Shows the license and progress bar screens through the shared preview fixture, and checks what a
 * click leaves behind and what the canvas paints. Each screen gets its English texts before it is
 * shown, and its controls' preview windows are looked up afterwards. The screens are locals, so
 * each test closes the controller before its screen is destroyed.
 */
#include "model/base/VRKLanguageFile.h"
#include "screens/VRKCtrlProgressBar.h"
#include "screens/VRKScreenLicenseAgreement.h"
#include "screens/VRKScreenProgressBars.h"
#include "screens/ui/tests/PreviewFixture.h"
#include "screens/ui/tests/PreviewPicture.h"

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <memory>

namespace {

void AddEnglish(CVRKScreenBase& screen, const std::vector<std::pair<std::string, std::string>>& texts) {
    auto* table = screen.GetLanguages().AddTail(new CVRKLanguageFile);
    table->m_language.m_strName = "English";
    table->m_language.m_nPrimary = 9;
    // The defaults go in first, so that the texts given by the test replace them.
    screen.PutDefaultMessages(table->m_messages);
    for (const auto& [id, text] : texts)
        CVRKScreenBase::SetMessageInList(table->m_messages, id, text);
    screen.GetLanguageManager().SetSelectedLanguage(table);
}

void Click(QWidget* widget) {
    // Close to the left edge at half height, where a choice button has its mark; a widget 20 high
    // is hit at (4, 10). The check below rejects widgets too small to contain the point.
    const QPoint at(4, widget->height() / 2);
    ASSERT_TRUE(widget->rect().contains(at));
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &event);
    }
    Settle();
}

class TypeScreensPreview : public PreviewFixture {};

} // namespace

TEST_F(TypeScreensPreview, LicenseChoiceMadeInThePreviewIsKeptAndPictured) {
    auto screen = std::make_unique<CVRKScreenLicenseAgreement>();
    AddEnglish(*screen, {{"IDS_HEADER_TEXT", "License Agreement"},
                         {"IDS_SUBHEADER_TEXT", "Please read the following license agreement carefully."},
                         {"IDS_CTRL_SCROLLTEXT_BODY", "Terms and conditions.\r\n\r\n1. Use the software well."}});
    Show(*screen);
    auto* disagree = dynamic_cast<QWidget*>(screen->FindControl(LICENSE_DISAGREE)->GetPreviewWindow());
    auto* text = dynamic_cast<QWidget*>(screen->FindControl(400)->GetPreviewWindow());
    ASSERT_TRUE(disagree && text);
    EXPECT_LT(text->geometry().bottom(), disagree->geometry().top());
    EXPECT_TRUE(SaveFramedPicture(*m_controller.GetCanvas(), "license-agreement-screen.png"));
    Click(disagree);
    // The choice is read after the preview has closed, so it has to live in the screen and not in
    // the window.
    m_controller.Close();
    Settle();
    EXPECT_EQ(screen->GetChecked(), 1);
}

TEST_F(TypeScreensPreview, ProgressBarsPaintTheirFramesWithTheirWindowsHidden) {
    auto screen = std::make_unique<CVRKScreenProgressBars>();
    AddEnglish(*screen, {{"IDS_HEADER_TEXT", "Installing"}, {"IDS_CTRL_PROGRESS_BAR_01", "40%"}});
    screen->GetStyle().m_nCustomColors = 1;
    screen->GetStyle().m_colors[STYLE_CLR_CTRL_BG] = VrkRGB(255, 255, 0);
    Show(*screen);
    auto* bar = static_cast<CVRKCtrlProgressBar*>(screen->FindControl(900));
    auto* window = dynamic_cast<QWidget*>(bar->GetPreviewWindow());
    ASSERT_NE(window, nullptr);
    const QImage picture = m_controller.GetCanvas()->grab().toImage();
    // The bar's own window is hidden, so the colour checked below must have been painted by the
    // canvas.
    EXPECT_FALSE(window->isVisible());
    const CRect r = bar->GetScreenRect({0, 0});
    // Keeps the probe, 4 pixels from the left, inside the bar and clear of its middle.
    ASSERT_GT(r.Width(), 20);
    // Inside the frame, away from the centred text: the style's control background.
    EXPECT_EQ(picture.pixelColor(r.left + 4, r.top + r.Height() / 2), QColor(255, 255, 0));
    EXPECT_TRUE(SaveFramedPicture(*m_controller.GetCanvas(), "progress-bars-screen.png"));
    m_controller.Close();
}
