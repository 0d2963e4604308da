/*
 * Exercises the gallery's windows: the thumbnail preview with its picture cache, the dialog that
 * adds screens from the gallery and the one that saves a screen into it. Dialog tests register a
 * callback with WhenModalShown before DoModal; the callback works the open dialog and has to end
 * it, and results are checked once DoModal returns. Preview tests mostly count captures or check
 * the picture's placement, running the event loop after each ShowScreen before they look. One test
 * compares a real capture with the preview window's own drawing pixel by pixel.
 */
#include "screenedit/GalleryExport.h"
#include "screenedit/tests/GalleryFixture.h"
#include "screenedit/ui/AddScreenGallery.h"
#include "screenedit/ui/ExportScreenDlg.h"
#include "screenedit/ui/ScreenPreviewWindow.h"

#include "common/ui/ISImageQt.h"
#include "platform/qt/ModalDriver.h"
#include "screens/ui/PreviewServices.h"
#include "screens/ui/ScreenCanvasWnd.h"
#include "screens/ui/ScreenController.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

VRK_IMPLEMENT_SERIAL(CGalleryTestScreen, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

namespace {

// Several rounds, because handling one event can post another: a single pass could return before
// the work queued by the first events has run.
void Settle() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// A thumbnail window whose pictures are plain images of a given size, counting the captures.
class CCountingPreview : public CScreenPreviewWindow {
public:
    int m_captures = 0;
    int m_width = 100;
    int m_height = 50;

protected:
    // The picture's size comes from the two fields, so a test sets them before ShowScreen. The
    // count is what tells a cached picture from a new capture.
    void Capture(CVRKScreenBase&, CISImageEx& picture) override {
        ++m_captures;
        picture.Create(uint32_t(m_width), uint32_t(m_height), 24);
    }
};

TEST_F(GalleryTest, EachScreenIsCapturedOnceUntilItIsRemoved) {
    CCountingPreview preview;
    preview.resize(210, 110);
    CVRKScreenBase& first = *m_doc->m_BeforeInstallingScreens[0];
    CGalleryTestScreen second;
    preview.ShowScreen(&first);
    Settle();
    preview.ShowScreen(&second);
    Settle();
    // Going back to a screen already captured takes its picture from the cache: three shows, two
    // captures, two entries.
    preview.ShowScreen(&first);
    Settle();
    EXPECT_EQ(preview.m_captures, 2);
    EXPECT_EQ(preview.GetCacheSize(), 2u);
    // Removing drops the screen's cached picture along with the current entry, so showing the same
    // screen again costs a third capture.
    preview.RemoveScreen();
    EXPECT_EQ(preview.GetCurrent(), nullptr);
    preview.ShowScreen(&first);
    Settle();
    EXPECT_EQ(preview.m_captures, 3);
    preview.ShowScreen(nullptr);
    Settle();
    EXPECT_EQ(preview.GetCurrent(), nullptr);
    EXPECT_TRUE(preview.GetPictureRect().isEmpty());
}

TEST_F(GalleryTest, ANewScreenAtADeletedOnesAddressIsCapturedAnew) {
    CCountingPreview preview;
    preview.resize(210, 110);
    // Placement new in one aligned buffer puts both screens at the same address for certain, which
    // two heap allocations would not. A cache going by the address alone would give the second
    // screen the first one's picture and stay at one capture.
    alignas(CGalleryTestScreen) unsigned char place[sizeof(CGalleryTestScreen)];
    auto* deleted = new (place) CGalleryTestScreen;
    preview.ShowScreen(deleted);
    Settle();
    deleted->~CGalleryTestScreen();
    auto* fresh = new (place) CGalleryTestScreen;
    preview.ShowScreen(fresh);
    Settle();
    EXPECT_EQ(preview.m_captures, 2);
    // An object made by placement new in a local buffer gets no destructor call of its own.
    fresh->~CGalleryTestScreen();
}

TEST_F(GalleryTest, SmallPicturesAreCentredAndLargeOnesScaledWithinTheMargins) {
    struct Case {
        int width, height;
        QRect place;
    };
    // The window is 210 x 110: 200 x 100 inside the 5-pixel margins.
    const Case cases[] = {
        {100, 50, QRect(55, 30, 100, 50)},
        {200, 100, QRect(5, 5, 200, 100)},
        // 400 x 100: 50 % of 401 x 101.
        {400, 100, QRect(5, 30, 200, 50)},
        // 100 x 300: 33 % of 101 x 301.
        {100, 300, QRect(88, 5, 33, 99)},
    };
    for (const Case& c : cases) {
        CCountingPreview preview;
        preview.resize(210, 110);
        preview.m_width = c.width;
        preview.m_height = c.height;
        CGalleryTestScreen screen;
        preview.ShowScreen(&screen);
        Settle();
        EXPECT_EQ(preview.GetPictureRect(), c.place) << c.width << "x" << c.height;
        // Drawing makes the scaled picture at that size.
        preview.grab();
        ASSERT_TRUE(preview.GetCurrent());
        EXPECT_EQ(int(preview.GetCurrent()->m_scaled.GetWidth()), c.place.width());
    }
}

TEST_F(GalleryTest, TheGalleryDialogListsWhatFitsAndSavesAPictureWithFrameAndCaption) {
    InstallScreenPreviewServices();
    // The third argument is the screen's name and the last its mask of lists. Copying has only bit
    // 16, which this gallery does not offer, so two of the three files are expected in the list.
    WriteGalleryFile(3, "Welcome/Welcome.dat", "Welcome", "15");
    WriteGalleryFile(4, "Finish/Finish.dat", "Finish", "3");
    WriteGalleryFile(4, "Copying/Copying.dat", "Copying", "16");

    CAddScreenGallery gallery(*m_doc, false);
    std::vector<std::string> listed;
    std::string description;
    QImage picture;
    bool refusedNone = false;
    // Registered before DoModal, which does not return until the dialog is closed. Only locals are
    // filled in here; they are compared after the dialog has ended.
    WhenModalShown([&](QWidget*) {
        for (int i = 0; i < gallery.List()->count(); ++i)
            listed.push_back(gallery.List()->item(i)->text().toStdString());
        Settle();
        description = gallery.Description()->text().toStdString();
        picture = gallery.grab().toImage();
        // The count taken beforehand proves that accepting without a selection gives exactly one
        // new message. The dialog stays open after it, so the same run can go on to select two
        // screens and succeed.
        const size_t before = m_prompt.Messages().size();
        gallery.List()->clearSelection();
        static_cast<QDialog&>(gallery).accept();
        refusedNone = m_prompt.Messages().size() == before + 1 &&
                      m_prompt.Messages().back().text == "Select a screen to add.";
        gallery.List()->item(0)->setSelected(true);
        gallery.List()->item(1)->setSelected(true);
        static_cast<QDialog&>(gallery).accept();
    });
    ASSERT_EQ(gallery.DoModal(), IDOK);
    EXPECT_EQ(listed, (std::vector<std::string>{"Finish", "Welcome"}));
    EXPECT_EQ(description, "About Finish");
    EXPECT_TRUE(refusedNone);
    ASSERT_EQ(gallery.m_result.size(), 2u);
    EXPECT_NE(gallery.m_result[0].find("Finish.dat"), std::string::npos);

    // The thumbnail holds the preview with its frame and caption.
    const CScreenPreviewData* shown = gallery.Thumbnail()->GetCurrent();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->m_nWidth, 497 + 2 * CGetScreenShotInvisible::kFrame);
    EXPECT_EQ(shown->m_nHeight, 362 + 2 * CGetScreenShotInvisible::kFrame + CGetScreenShotInvisible::kCaption);
    const QImage captured = ToQImage(shown->m_captured);
    // One pixel right of and two below the frame's inner corner, which lies in the caption strip
    // above the client area.
    EXPECT_EQ(captured.pixelColor(CGetScreenShotInvisible::kFrame + 1, CGetScreenShotInvisible::kFrame + 2),
              QColor(10, 36, 106))
        << "caption";
    const QString folder = QDir(QCoreApplication::applicationDirPath() + "/../test-screenshots").absolutePath();
    // QImage::save does not create missing folders.
    QDir().mkpath(folder);
    EXPECT_TRUE(picture.save(folder + "/screen-gallery.png"));
}

TEST_F(GalleryTest, ACaptureHoldsThePreviewAsShownAndLeavesNoWindowBehind) {
    InstallScreenPreviewServices();
    // The real Static Text screen: its push buttons draw the edges a capture must keep exact.
    RegisterScreenType(100, m_previous100);
    std::unique_ptr<CVRKScreenBase> screen(CreateScreenObject(100));
    screen->SetName("Welcome");
    screen->UpdateLanguages(&m_doc->m_Languages);
    QWidget owner;
    CISImageEx picture;
    CGetScreenShotInvisible().Capture(&owner, *screen, picture);
    ASSERT_TRUE(picture.IsLoaded());
    // Checked without running the event loop first, so a window handed to deleteLater would still
    // be found here.
    EXPECT_TRUE(owner.findChildren<QWidget*>().isEmpty()) << "hidden preview windows left for the event loop";

    // A second, independent rendering of the same screen, drawn by the controller rather than by
    // the capture. The vector holds a plain pointer, so the copy has to outlive the controller's
    // run.
    std::unique_ptr<CVRKScreenBase> copy = m_doc->MakePreviewCopy(*screen);
    const std::vector<CVRKScreenBase*> screens{copy.get()};
    CScreenController controller;
    controller.SetHidden(1);
    controller.Run(&screens, &owner, std::string(), 1);
    // Both images are brought to one pixel format before the comparison. The crop below skips the
    // frame and caption and takes its size from this picture.
    const QImage shown = controller.GetCanvas()->grab().toImage().convertToFormat(QImage::Format_RGB888);
    const QImage client = ToQImage(picture)
                              .convertToFormat(QImage::Format_RGB888)
                              .copy(CGetScreenShotInvisible::kFrame,
                                    CGetScreenShotInvisible::kFrame + CGetScreenShotInvisible::kCaption,
                                    shown.width(), shown.height());
    EXPECT_TRUE(client == shown) << "the captured client area differs from the preview window's own picture";
    controller.Close();
    copy->DestroyControlWindows();
}

TEST_F(GalleryTest, OnTheWhilePageOnlyOneScreenIsChosen) {
    // 48 is 16 + 32, so both masks contain bit 16 and both screens are listed on this page.
    WriteGalleryFile(3, "A/A.dat", "A", "16");
    WriteGalleryFile(3, "B/B.dat", "B", "48");
    CAddScreenGallery gallery(*m_doc, true);
    gallery.m_nFilter = kGalleryWhileInstalling;
    gallery.m_bSingleSelection = 1;
    bool refused = false;
    WhenModalShown([&](QWidget*) {
        gallery.List()->item(0)->setSelected(true);
        gallery.List()->item(1)->setSelected(true);
        // The refusal leaves the dialog open, so the callback has to end it with reject; that is
        // where IDCANCEL comes from.
        static_cast<QDialog&>(gallery).accept();
        refused = !m_prompt.Messages().empty() && m_prompt.Messages().back().text == "Select only one screen.";
        static_cast<QDialog&>(gallery).reject();
    });
    EXPECT_EQ(gallery.DoModal(), IDCANCEL);
    EXPECT_TRUE(refused);
}

TEST_F(GalleryTest, TheAddToGalleryDialogRefusesBadNamesAndAsksBeforeOverwriting) {
    std::filesystem::create_directories(GetGalleryScreenFolder("Taken"));
    struct Case {
        const char* name;
        int answer;  // to the overwrite question, 0 for none
        bool accepted;
    };
    // The two malformed names are refused without a question. "Taken" exists as a folder, so there
    // the queued answer decides, while "New" needs none.
    const Case cases[] = {{"a/b", 0, false}, {"..", 0, false}, {"Taken", IDNO, false}, {"Taken", IDYES, true},
                          {"New", 0, true}};
    for (const Case& c : cases) {
        CExportScreenDlg dialog;
        dialog.m_strName = "x";
        dialog.m_nProgressOnly = 1;
        dialog.m_bBeforeInstalling = true;
        if (c.answer)
            m_prompt.QueueAnswer(c.answer);
        WhenModalShown([&](QWidget*) {
            dialog.NameEdit()->setText(QString::fromLatin1(c.name));
            static_cast<QDialog&>(dialog).accept();
            // A refused name keeps the dialog open, and DoModal would then never return. An
            // accepted one has already closed it, and rejecting it would spoil the result.
            if (dialog.isVisible())
                static_cast<QDialog&>(dialog).reject();
        });
        EXPECT_EQ(dialog.DoModal() == IDOK, c.accepted) << c.name;
        if (c.accepted) {
            // Only the while lists could be ticked: none was, so the four before and after lists.
            EXPECT_FALSE(dialog.m_bBeforeInstalling);
            EXPECT_EQ(dialog.GetMask(), 15);
        }
    }
    EXPECT_TRUE(SawMessage("Screen name cannot contain characters: \\/:*?\"<>|", "Notice"));
}

} // namespace
