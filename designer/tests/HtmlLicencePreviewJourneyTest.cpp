// A License Agreement screen that shows its licence from an HTML file, previewed as a user does:
// a page saved as UTF-8 with its charset declared, as editors write it today, and an older page
// in code page 1252 that declares nothing, each show their accented letters as written.
#include "designer/tests/DesignProgramFixture.h"

#include "model/document/ui/ScreenPreview.h"
#include "screens/VRKCtrlScrollingText.h"
#include "screens/VRKScreenLicenseAgreement.h"
#include "screens/VRKScreenScrollingText.h"
#include "screens/ui/tests/PreviewPicture.h"

#include <QTextBrowser>
#include <QTimer>

namespace {

// Previews a new project's License Agreement screen once for each row of a table that pairs page
// bytes with the text they must show. The same screen object serves each pass: its file message is
// pointed at a newly written page, then PreviewScreen opens the window. A callback queued
// beforehand inspects, pictures and closes that window, and sets a flag checked afterwards, so a
// preview that never appears fails the test.
class HtmlLicencePreviewJourney : public DesignProgramFixture {};

} // namespace

TEST_F(HtmlLicencePreviewJourney, ALicencePageShowsItsLettersByTheEncodingItDeclares) {
    StartProgram();
    CVRKScreenLicenseAgreement* licence = nullptr;
    for (const auto& screen : Doc().m_BeforeInstallingScreens)
        if (auto* found = dynamic_cast<CVRKScreenLicenseAgreement*>(screen.get()))
            licence = found;
    ASSERT_NE(licence, nullptr) << "a new project has a License Agreement screen";
    auto* text = dynamic_cast<CVRKCtrlScrollingText*>(licence->FindControl(kScreenScrollingTextID));
    ASSERT_NE(text, nullptr);
    text->SetIsHTML(1);
    text->SetSpecifyType(0);

    // The same letters differ in bytes: é is C3 A9 in the UTF-8 row and the single byte E9 in the
    // 1252 row, where 80 is the euro sign and 8C is Œ. The Cyrillic U+0416 is in the first row
    // alone, as code page 1252 has no such letter. A hex escape takes in every hex digit after it,
    // so the letter that follows one must not be a digit or a to f.
    const struct {
        const char* file;
        std::string bytes;
        const char16_t* shown;
        const char* picture;
    } rows[] = {
        {"licence-utf8.html",
         "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Licence</title></head><body>"
         "<h3>Contrat de licence</h3><p>Le logiciel est fourni \xC2\xAB tel quel \xC2\xBB. "
         "Caf\xC3\xA9 na\xC3\xAFve, \xE2\x82\xAC 10, \xC5\x92uvre, \xD0\x96.</p></body></html>",
         u"Caf\u00e9 na\u00efve, \u20ac 10, \u0152uvre, \u0416.", "licence-html-utf8-declared.png"},
        {"licence-1252.html",
         "<html><head><title>Licence</title></head><body>"
         "<h3>Contrat de licence</h3><p>Le logiciel est fourni \xAB tel quel \xBB. "
         "Caf\xE9 na\xEFve, \x80 10, \x8Cuvre.</p></body></html>",
         u"Caf\u00e9 na\u00efve, \u20ac 10, \u0152uvre.", "licence-html-1252-undeclared.png"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        const std::string page = m_t.Write(row.file, row.bytes);
        // The path is set in every language of the screen, so the result does not depend on which
        // language the preview shows.
        for (const auto& language : licence->GetLanguages())
            CVRKScreenBase::SetMessageInList(language->m_messages, "IDS_CTRL_SCROLLTEXT_FILE", page);
        bool shown = false;
        // Queued before PreviewScreen is called, so that it runs from the event loop while the
        // preview is open; the locals it captures by reference are still alive then.
        QTimer::singleShot(0, [&] {
            QWidget* preview = ShownPreview();
            ASSERT_NE(preview, nullptr) << "the preview window is shown";
            shown = true;
            Settle();
            auto* page = preview->findChild<QTextBrowser*>(QString::number(kScreenScrollingTextID));
            EXPECT_NE(page, nullptr) << "the licence shows in a browser window";
            // A missing browser is only an EXPECT above, so the callback goes on to close the
            // preview; returning early here would leave the window open.
            if (page) {
                EXPECT_TRUE(page->toPlainText().contains(QString::fromUtf16(row.shown)))
                    << page->toPlainText().toStdString();
                EXPECT_TRUE(page->toPlainText().contains(QString::fromUtf16(u"\u00ab tel quel \u00bb")));
            }
            EXPECT_TRUE(SaveFramedPicture(*preview, row.picture));
            preview->close();
        });
        PreviewScreen(Doc(), *licence, &Frame());
        EXPECT_TRUE(shown);
    }
}
