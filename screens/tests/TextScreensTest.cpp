#include "common/QNXMLDocument.h"
#include "platform/tests/ArchiveBytes.h"
#include "screens/VRKCtrlRadioButton.h"
#include "screens/VRKCtrlScrollingText.h"
#include "screens/VRKScreenLicenseAgreement.h"
#include "screens/VRKScreenListBox.h"
#include "screens/VRKScreenScrollingText.h"
#include "screens/VRKScreenScrollingTextProgress.h"
#include "screens/tests/ScreenTypeTestParts.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>

namespace {

class TextScreens : public LineMetricsTest {};

const std::string& ShownText(CVRKScreenBase& screen) {
    return static_cast<CVRKCtrlScrollingText*>(screen.FindControl(kScreenScrollingTextID))->GetText();
}

} // namespace

TEST_F(TextScreens, LicenseOptionsStandAtTheBottomOfTheArea) {
    CVRKScreenLicenseAgreement screen;
    EXPECT_EQ(screen.GetType(), SCREEN_TYPE_LICENSE);
    AddEnglishTable(screen);
    CTestCanvas canvas;
    LayOnArea(screen, canvas, 200);
    // "||" is 13 high: the disagree option from 10 above the bottom to 5 below it, the agree
    // option the 15 pixels above that after a 5-pixel gap, the text down to 5 above it.
    EXPECT_EQ(RectOfControl(screen, LICENSE_DISAGREE), CRect(0, 190, 400, 205));
    EXPECT_EQ(RectOfControl(screen, LICENSE_AGREE), CRect(0, 170, 400, 185));
    EXPECT_EQ(RectOfControl(screen, kScreenScrollingTextID), CRect(0, 0, 400, 165));
    EXPECT_EQ(ShownText(screen), "Insert your license agreement text here...");
    auto* agree = static_cast<CVRKCtrlRadioButton*>(screen.FindControl(LICENSE_AGREE));
    EXPECT_TRUE(agree->GetChecked());
    EXPECT_EQ(agree->GetText(), "I agree to the terms of this license agreement");
}

// An option whose text is wider than the area beside its glyph (13 and a gap of 4) takes the
// lines its text wraps to, so that all of it shows; the text above gives way.
TEST_F(TextScreens, LicenseOptionsTakeTheLinesTheirTextsWrapTo) {
    const struct {
        int width;
        CRect disagree, agree, text;
    } rows[] = {
        // "I agree ... agreement" (46) fits on one line, "I do not agree ... agreement" (53) takes two.
        {67, {0, 177, 67, 205}, {0, 157, 67, 172}, {0, 0, 67, 152}},
        // The agree option takes two lines, the disagree option three.
        {40, {0, 164, 40, 205}, {0, 131, 40, 159}, {0, 0, 40, 126}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.width);
        CVRKScreenLicenseAgreement screen;
        AddEnglishTable(screen);
        CTestCanvas canvas;
        LayOnArea(screen, canvas, 200, row.width);
        EXPECT_EQ(RectOfControl(screen, LICENSE_DISAGREE), row.disagree);
        EXPECT_EQ(RectOfControl(screen, LICENSE_AGREE), row.agree);
        EXPECT_EQ(RectOfControl(screen, kScreenScrollingTextID), row.text);
    }
}

TEST_F(TextScreens, PreviewClosedOnDisagreeReopensOnDisagree) {
    CTestWindowFactory factory;
    CVRKScreenLicenseAgreement screen;
    AddEnglishTable(screen);
    CTestCanvas canvas;
    LayOnArea(screen, canvas, 200);
    screen.CreateControlWindows(&canvas, {0, 0}, {0, 0});
    auto* agree = static_cast<CVRKCtrlRadioButton*>(screen.FindControl(LICENSE_AGREE));
    auto* disagree = static_cast<CVRKCtrlRadioButton*>(screen.FindControl(LICENSE_DISAGREE));
    ASSERT_NE(agree->GetPreviewWindow(), nullptr);
    static_cast<CTestRadioWindow*>(agree->GetPreviewWindow())->m_checked = false;
    static_cast<CTestRadioWindow*>(disagree->GetPreviewWindow())->m_checked = true;
    screen.DestroyControlWindows();
    EXPECT_EQ(screen.GetChecked(), 1);

    // The choice travels with the screen and checks the disagree option next time.
    CVRKScreenLicenseAgreement copy;
    EXPECT_EQ(LoadObject(copy, StoreObject(screen)), 0u);
    EXPECT_EQ(copy.GetChecked(), 1);
    CTestCanvas again;
    LayOnArea(copy, again, 200);
    EXPECT_TRUE(static_cast<CVRKCtrlRadioButton*>(copy.FindControl(LICENSE_DISAGREE))->GetChecked());
    EXPECT_FALSE(static_cast<CVRKCtrlRadioButton*>(copy.FindControl(LICENSE_AGREE))->GetChecked());
}

// A screen read over one whose windows are still open takes the choice of the file, not the
// one the windows show.
TEST_F(TextScreens, ReadingALicenseScreenTakesItsChoiceFromTheFileNotFromItsWindows) {
    CTestWindowFactory factory;
    for (const int stored : {0, 1}) {
        SCOPED_TRACE(stored);
        CVRKScreenLicenseAgreement saved;
        saved.SetName("licence");
        saved.SetChecked(stored);
        CQNXMLDocument out;
        out.AddElement("Screens");
        saved.WriteXML(out, 0);

        CVRKScreenLicenseAgreement screen;
        screen.SetChecked(1 - stored);
        AddEnglishTable(screen);
        CTestCanvas canvas;
        LayOnArea(screen, canvas, 200);
        screen.CreateControlWindows(&canvas, {0, 0}, {0, 0});
        ASSERT_NE(screen.FindControl(LICENSE_AGREE)->GetPreviewWindow(), nullptr);
        CQNXMLDocument in;
        ASSERT_TRUE(in.SetDocument(out.GetDoc()) && in.FindElement());
        ASSERT_TRUE(screen.ReadXML(in, 0));
        EXPECT_EQ(screen.GetChecked(), stored);
    }
}

TEST_F(TextScreens, FilesAreExpandedOnlyOnTheScrollingTextScreen) {
    CTestProject project;
    project.m_variables = {{"%ProductName%", "Widget"}};
    CTempFolder folder;
    const std::string path = folder.Path() + "/licence.txt";
    std::ofstream(path, std::ios::binary) << "Terms of %ProductName%";
    const std::string missing = folder.Path() + "/none.txt";
    struct Row {
        const char* why;
        std::function<CVRKScreenBase*()> make;
        std::string file;
        std::string shown;
    };
    const Row rows[] = {
        {"licence as written", [] { return new CVRKScreenLicenseAgreement; }, path, "Terms of %ProductName%"},
        {"read-me expanded", [] { return new CVRKScreenScrollingText; }, path, "Terms of Widget"},
        {"missing licence", [] { return new CVRKScreenLicenseAgreement; }, missing,
         "Error: The specified file: '" + missing + "' could not be found."},
        {"missing read-me", [] { return new CVRKScreenScrollingText; }, missing,
         "Error: The specified file: '" + missing + "' could not be found."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        std::unique_ptr<CVRKScreenBase> screen(row.make());
        static_cast<CVRKCtrlScrollingText*>(screen->FindControl(kScreenScrollingTextID))->SetSpecifyType(0);
        AddEnglishTable(*screen, {{"IDS_CTRL_SCROLLTEXT_FILE", row.file}});
        CTestCanvas canvas;
        LayOnArea(*screen, canvas, 200);
        EXPECT_EQ(ShownText(*screen), row.shown);
    }
    // A text that is typed in rather than read stays as its message says.
    CVRKScreenScrollingText typed;
    AddEnglishTable(typed, {{"IDS_CTRL_SCROLLTEXT_FILE", path}, {"IDS_CTRL_SCROLLTEXT_BODY", "Typed"}});
    CTestCanvas canvas;
    LayOnArea(typed, canvas, 200);
    EXPECT_EQ(ShownText(typed), "Typed");
    EXPECT_EQ(RectOfControl(typed, kScreenScrollingTextID), CRect(0, 0, 400, 200));
}

TEST_F(TextScreens, ProgressTextSurvivesEveryLayout) {
    CVRKScreenScrollingTextProgress original;
    EXPECT_EQ(original.GetType(), SCREEN_TYPE_SCROLLINGTEXTPROGRESS);
    AddEnglishTable(original, {{"IDS_CTRL_SCROLLTEXT_BODY", "From the message"},
                               {"IDS_CTRL_STATICTEXT_BOTTOMINSTRUCTIONS", Lines(1)}});
    // A preview works on a copy made through the archive form, which holds no control texts.
    CVRKScreenScrollingTextProgress screen;
    ASSERT_EQ(LoadObject(screen, StoreObject(original)), 0u);
    screen.GetLanguageManager().SetSelectedLanguage(screen.GetLanguages()[0]);
    CTestCanvas canvas;
    LayOnArea(screen, canvas, 200);
    EXPECT_EQ(ShownText(screen), "From the message");
    EXPECT_EQ(RectOfControl(screen, kScreenScrollingTextID), CRect(0, 18, 400, 182));
    screen.FindControl(kScreenScrollingTextID)->SetText("Copying files...");
    for (int i = 0; i < 3; ++i) {
        LayOnArea(screen, canvas, 200 - 50 * i);
        EXPECT_EQ(ShownText(screen), "Copying files...");
    }
}
