/*
 * Works the background window page of the project settings through its own controls and reads the
 * outcome from those controls, from the page's working values or through Store. The first test
 * shows the page inside a modal sheet, so its checks sit in a callback that is registered before
 * DoModal blocks. The other two call OnInitDialog directly, once Fill has handed over the
 * settings. Each test starts from the same settings: a gradient fill, a 3D headline and a footer
 * without 3D, so that both enabled and disabled controls are on view from the start.
 */
#include "common/ui/QNColorPicker.h"
#include "model/MainWindowSettings.h"
#include "platform/qt/ModalDriver.h"
#include "platform/qt/PropertySheet.h"
#include "settings/projectsettings/ui/AppearanceBGWindowPage.h"
#include "testsupport/InstalledService.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

using Page = CAppearanceBGWindowPage;

// The solid color and the image path are set although the gradient is the chosen fill, so a test
// can tell whether the values of the other fills are carried along.
CMainWindowSettings Shown() {
    CMainWindowSettings settings;
    settings.ShowBackGroundWindow = 1;
    settings.WindowStyle = 1;
    settings.WindowAppearance = Page::fillGradient;
    settings.SolidBackColor = 0x123456;
    settings.ImageFile = "%SrcDir%\\back.png";
    settings.Headline = "%ProductName%";
    settings.Headline3d = 1;
    settings.Footer3d = 0;
    return settings;
}

TEST(BackgroundPageTest, HidingDisablesEverythingAndTheValuesSurviveOK) {
    CTestPrompt prompt;
    CMainWindowSettings settings = Shown();
    CPropertySheet sheet("Project Settings");
    Page page;
    page.Fill(settings);
    sheet.AddPage(&page);
    // DoModal returns only once the sheet has closed, so the checks are queued ahead of it and run
    // while the page is up. The IDOK press at the end is what lets DoModal return.
    WhenModalShown([&](QWidget*) {
        EXPECT_TRUE(page.GradientTopPicker()->isEnabled());
        EXPECT_TRUE(page.GradientBottomPicker()->isEnabled());
        EXPECT_FALSE(page.SolidPicker()->isEnabled()) << "only the chosen fill's details";
        EXPECT_FALSE(page.ImageEdit()->isEnabled());
        EXPECT_TRUE(page.ShadowPicker(Page::heading)->isEnabled());
        EXPECT_FALSE(page.ShadowPicker(Page::footer)->isEnabled());

        page.FillRadio(Page::fillImage)->click();
        EXPECT_TRUE(page.ImageEdit()->isEnabled());
        EXPECT_TRUE(page.BrowseButton()->isEnabled());
        EXPECT_FALSE(page.GradientTopPicker()->isEnabled());

        // The box starts ticked, so this click unticks it. The list takes samples from the
        // different groups of controls, including the image controls that were enabled a moment
        // ago.
        page.ShowCheck()->click();
        const std::vector<QWidget*> governed = {page.StyleRadio(0),        page.FillRadio(0),
                                                page.SolidPicker(),        page.GradientTopPicker(),
                                                page.ImageEdit(),          page.BrowseButton(),
                                                page.TextEdit(Page::footer), page.FontButton(Page::heading),
                                                page.TextColorPicker(1),   page.AlignRadio(2, 1),
                                                page.ShadowCheck(0),       page.ShadowPicker(Page::heading)};
        for (QWidget* w : governed)
            EXPECT_FALSE(w->isEnabled()) << w->metaObject()->className();
        // Were this box disabled as well, the user could not bring the window back.
        EXPECT_TRUE(page.ShowCheck()->isEnabled());
        sheet.PressButton(IDOK);
    });
    ASSERT_EQ(sheet.DoModal(), IDOK);
    // The comparison object starts with the window shown and a gradient fill, so the 0 and the
    // image fill checked below can come only from Store. It already holds the image path too,
    // which is why that is cleared first.
    CMainWindowSettings back = Shown();
    back.ImageFile.clear();
    page.Store(back);
    EXPECT_EQ(back.ShowBackGroundWindow, 0);
    EXPECT_EQ(back.WindowStyle, 1);
    EXPECT_EQ(back.WindowAppearance, Page::fillImage);
    EXPECT_EQ(back.SolidBackColor, 0x123456u) << "another fill's value is kept";
    EXPECT_EQ(back.ImageFile, "%SrcDir%\\back.png");
    EXPECT_EQ(back.Headline, "%ProductName%");
    EXPECT_EQ(back.Headline3d, 1);
}

TEST(BackgroundPageTest, UninstallModeFollowsTheProjectsSwitch) {
    for (int32_t create : {0, 1}) {
        CMainWindowSettings settings = Shown();
        Page page;
        page.m_bUninstallMode = true;
        // The page is given the address of the loop variable; it is declared inside the loop body
        // and so is gone before the variable is.
        page.m_pCreateUninstall = &create;
        page.Fill(settings);
        page.OnInitDialog();
        EXPECT_EQ(page.ShowCheck()->isEnabled(), create != 0);
        EXPECT_EQ(page.StyleRadio(0)->isEnabled(), create != 0);
        EXPECT_EQ(page.ShadowCheck(Page::heading)->isEnabled(), create != 0);
        // Holds in both rounds: with create at 0 the 3D box itself is disabled, yet the picker
        // goes by the tick, which is set for the heading and not for the footer.
        EXPECT_TRUE(page.ShadowPicker(Page::heading)->isEnabled()) << "its ticked 3D box still enables it";
        EXPECT_FALSE(page.ShadowPicker(Page::footer)->isEnabled());
    }
}

TEST(BackgroundPageTest, FontDialogCancelAndBrowseKeepWhatWasTyped) {
    CMainWindowSettings settings = Shown();
    settings.HeadlineFont.FontName = "DejaVu Sans";
    settings.HeadlineFont.AntiAlias = 0;
    Page page;
    page.Fill(settings);
    page.OnInitDialog();
    // Closing the font dialog counts as Cancel. The whole font is compared afterwards, so a
    // changed anti-alias value would show even with the name intact.
    WhenModalShown([](QWidget* modal) { modal->close(); });
    page.FontButton(Page::heading)->click();
    EXPECT_TRUE(page.m_values.HeadlineFont == settings.HeadlineFont) << "Cancel leaves the font, anti-alias included";

    // Stands in for the font dialog: it edits the font it is handed, and true means accepted. Only
    // the footer may turn to Serif, which shows that each button edits its own text's font.
    page.m_editFont = [](CQNFont& font) {
        font.FontName = "Serif";
        font.AntiAlias = 1;
        return true;
    };
    page.FontButton(Page::footer)->click();
    EXPECT_EQ(page.m_values.FooterFont.FontName, "Serif");
    EXPECT_EQ(page.m_values.HeadlineFont.FontName, "DejaVu Sans");

    // The image fill has to be chosen first: the browse button is disabled under the gradient, and
    // Qt ignores click() on a disabled button.
    page.FillRadio(Page::fillImage)->click();
    // Typed before browsing, so a browse that reloaded the controls from stored values would lose
    // it.
    page.TextEdit(Page::subheading)->setText("typed");
    page.m_chooseImage = [] { return std::string("/pictures/new.png"); };
    page.BrowseButton()->click();
    EXPECT_EQ(page.ImageEdit()->text(), "/pictures/new.png");
    EXPECT_EQ(page.TextEdit(Page::subheading)->text(), "typed");
}

} // namespace
