// The License Agreement screen of a new project previewed with each banner style on the screens
// users have, and under a Japanese desktop's font: both options show their whole texts in the
// fonts the window draws them with, the disagree option beside a side banner as much as under a
// top banner or with none.
#include "designer/tests/DesignProgramFixture.h"
#include "designer/tests/ScreenOfSize.h"

#include "cmake/TestPaths.h"

#include "model/document/ui/ScreenPreview.h"
#include "screens/CheckGlyphMetrics.h"
#include "screens/VRKScreenLicenseAgreement.h"
#include "screens/ui/VRKCheckBox.h"
#include "screens/ui/tests/PreviewPicture.h"
#include "testsupport/FileContents.h"
#include "testsupport/OwnProcessTest.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QTimer>

#include <sys/wait.h>

#include <algorithm>

namespace {

class LicenceOptionsJourney : public DesignProgramFixture {
public:
    // Previews the new project's License Agreement screen with each banner style; the pictures
    // are named after SIZE.
    void PreviewWithEachBannerStyle(const char* size) {
        StartProgram();
        CVRKScreenLicenseAgreement* licence = nullptr;
        for (const auto& screen : Doc().m_BeforeInstallingScreens)
            if (auto* found = dynamic_cast<CVRKScreenLicenseAgreement*>(screen.get()))
                licence = found;
        ASSERT_NE(licence, nullptr) << "a new project has a License Agreement screen";
        const struct {
            const char* name;
            int style;
        } banners[] = {{"none", 0}, {"top", 2}, {"side", 1}};
        for (const auto& banner : banners) {
            SCOPED_TRACE(std::string(banner.name) + " banner on a screen of " + size);
            licence->SetBannerStyle(banner.style);
            bool shown = false;
            QTimer::singleShot(0, [&] {
                QWidget* preview = ShownPreview();
                ASSERT_NE(preview, nullptr) << "the preview window is shown";
                shown = true;
                Settle();
                for (const auto& [id, text] : {std::pair{LICENSE_AGREE, "I agree to the terms of this license agreement"},
                                               {LICENSE_DISAGREE, "I do not agree to the terms of this license agreement"}})
                    ExpectWholeText(*preview, id, text);
                EXPECT_TRUE(SaveFramedPicture(*preview, QString("licence-options-%1-banner-%2.png").arg(banner.name, size)));
                preview->close();
            });
            PreviewScreen(Doc(), *licence, &Frame());
            EXPECT_TRUE(shown);
        }
    }

    // The option ID of PREVIEW shows TEXT whole: the caption it holds is all of TEXT, and the
    // lines TEXT wraps to in the window's font, measured by Qt beside the glyph, fit the window,
    // which lies within the screen.
    void ExpectWholeText(QWidget& preview, int id, const char* text) const {
        SCOPED_TRACE(text);
        auto* option = dynamic_cast<CVRKGlyphButton*>(preview.findChild<QAbstractButton*>(QString::number(id)));
        ASSERT_NE(option, nullptr) << "the option is a window of the preview";
        auto* window = dynamic_cast<CPreviewWindow*>(option);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->GetWindowText(), text);
        if (!m_family.isEmpty()) {
            EXPECT_EQ(QFontInfo(option->font()).family().toStdString(), m_family.toStdString()) << "the font the option is drawn in, asked for as " << option->font().family().toStdString();
        }
        const CCheckGlyphMetrics& glyph = GetCheckGlyphMetrics();
        const int room = option->width() - glyph.width - glyph.gap;
        const QFontMetrics font(option->font());
        const QRect needed = font.boundingRect(QRect(0, 0, room, 10000), Qt::AlignLeft | Qt::TextWordWrap, text);
        EXPECT_LE(needed.width(), room) << "the widest line beside the glyph";
        EXPECT_LE(needed.height(), option->height()) << "the lines of the text, " << option->width() << " wide";
        if (needed.height() > font.lineSpacing()) {
            // The window draws them all: the caption's ink reaches over more than one line.
            const QImage picture = option->grab().toImage();
            int top = picture.height(), bottom = -1;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = glyph.width + glyph.gap; x < picture.width(); ++x)
                    if (picture.pixelColor(x, y).lightness() < 110) {
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                    }
            EXPECT_GT(bottom - top + 1, font.lineSpacing()) << "the caption is drawn on more than one line";
        }
        const QRect onScreen(option->mapTo(&preview, QPoint(0, 0)), option->size());
        EXPECT_TRUE(preview.rect().contains(onScreen))
            << "the option at " << onScreen.x() << "," << onScreen.y() << " " << onScreen.width() << "x"
            << onScreen.height();
    }

    // The family every option must be drawn in; any when empty.
    QString m_family;
};

} // namespace

TEST_F(LicenceOptionsJourney, BothOptionsShowWholeWithEachBannerStyleOnA1024x768Screen) {
    if (screenofsize::OnScreenOfSize(QSize(1024, 768), m_t.Path()))
        PreviewWithEachBannerStyle("1024x768");
}

TEST_F(LicenceOptionsJourney, BothOptionsShowWholeWithEachBannerStyleOnA1280x1024Screen) {
    if (screenofsize::OnScreenOfSize(QSize(1280, 1024), m_t.Path()))
        PreviewWithEachBannerStyle("1280x1024");
}

// A Japanese desktop draws the options' Latin texts in its CJK font, whose letters lie at
// fractional advances: the test runs again in a program of its own under LANG=ja_JP.UTF-8 and
// such a font, where both options show whole with each banner style.
TEST_F(LicenceOptionsJourney, BothOptionsShowWholeUnderAJapaneseDesktopsFont) {
    if (!qEnvironmentVariableIsSet("VRK_TEST_FONTCONFIG")) {
        const std::string log = m_t / "japanese-desktop.log";
        const int status = RunTestInOwnProcess(
            "LicenceOptionsJourney.BothOptionsShowWholeUnderAJapaneseDesktopsFont",
            {"LANG=ja_JP.UTF-8", "LC_ALL=", "LC_MESSAGES=", "LANGUAGE=",
             "VRK_TEST_FONTCONFIG=" + std::string(VRK_SOURCE_DIR) + "/testsupport/TestFontsJapanese.conf"},
            log);
        const std::string output = ReadFileText(log);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
        EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
        return;
    }
    m_family = "WenQuanYi Micro Hei";
    if (screenofsize::OnScreenOfSize(QSize(1024, 768), m_t.Path()))
        PreviewWithEachBannerStyle("1024x768-ja");
}
