// The Screens sheet and the screen preview as a user meets them, through the program's own set-up
// on the offscreen platform: the sheet offers no Apply that Cancel would take back; the preview
// closes with Escape and with its Cancel button as the installer's window does; Enter on a Custom
// screen makes a new line only in a multi-line edit field and presses the default button
// everywhere else.
#include "designer/tests/DesignProgramFixture.h"

#include "model/document/ui/ScreenPreview.h"
#include "platform/Archive.h"
#include "platform/qt/ModalDriver.h"
#include "platform/qt/PropertySheet.h"
#include "screenedit/ScreenListEdits.h"
#include "screenedit/ui/ScreenEditorWnd.h"
#include "screenedit/ui/ScreenPropsCustom.h"
#include "screenedit/ui/ScreensManagerPage.h"
#include "screens/VRKCtrlBase.h"
#include "screens/VRKCtrlEditField.h"
#include "screens/VRKCtrlScrollingText.h"
#include "screens/VRKScreenBase.h"
#include "screens/VRKScreenNavigateBtnsBase.h"
#include "screens/ui/WebBrowser2.h"
#include "shell/ui/ProjectSheets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QWindow>

#include <functional>

namespace {

class ScreensJourney : public DesignProgramFixture {
public:
    // The Screens sheet opened from the window, on the first list of screens (before installing);
    // DRIVE works on that list's page.
    void OnScreensSheet(const std::function<void(CPropertySheet&, CScreensManagerPage&)>& drive) {
        bool shown = false;
        WhenModalShown([&](QWidget* window) {
            auto* sheet = static_cast<CPropertySheet*>(window);
            CScreensManagerPage* page = ShowFirstScreensList(*sheet);
            ASSERT_NE(page, nullptr);
            shown = true;
            drive(*sheet, *page);
        });
        Frame().ShowSheet(CProjectSheets::screens, 0);
        EXPECT_TRUE(shown);
    }
    CVRKScreenBase* BeforeInstalling(const std::string& name) {
        for (const auto& screen : Doc().m_BeforeInstallingScreens)
            if (screen->GetName() == name)
                return screen.get();
        return nullptr;
    }
    // Previews SCREEN and gives its window to ACT once shown; true when the preview closed by
    // itself after that (otherwise it is closed here, so that the test goes on).
    bool ClosesAfter(CVRKScreenBase& screen, const std::function<void(QWidget&)>& act) {
        bool closed = false, found = false;
        QTimer::singleShot(0, [&] {
            QWidget* preview = ShownPreview();
            ASSERT_NE(preview, nullptr) << "the preview window is shown";
            found = true;
            QApplication::setActiveWindow(preview);
            act(*preview);
            Settle();
            closed = !preview->isVisible();
            if (!closed)
                preview->close();
        });
        PreviewScreen(Doc(), screen, &Frame());
        EXPECT_TRUE(found);
        return closed;
    }
    static void Press(QObject* target, int key, const QString& text = QString()) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(target, &press);
        Settle();
    }
};

} // namespace

// Cancel puts the screens back as they were, so the sheet offers no Apply (once it promised a
// commit that Cancel then took back); OK keeps the change.
TEST_F(ScreensJourney, TheScreensSheetOffersNoApplyAndOkKeepsTheChange) {
    StartProgram();
    const size_t before = Doc().m_BeforeInstallingScreens.GetCount();
    ASSERT_GT(before, 0u);
    OnScreensSheet([](CPropertySheet& sheet, CScreensManagerPage& page) {
        page.SelectRows({0});
        page.OnCommand(ID_SCREENS_REMOVE);
        QPushButton* apply = sheet.GetButton(ID_APPLY_NOW);
        EXPECT_TRUE(apply == nullptr || !apply->isVisible()) << "no Apply is offered";
        sheet.PressButton(IDOK);
    });
    EXPECT_EQ(Doc().m_BeforeInstallingScreens.GetCount(), before - 1);
    EXPECT_TRUE(Doc().IsModified());
}

// Escape and the Cancel button close the preview, as they close the installer's window.
// Moving and removing screens marks the project at once; Cancel puts the screens back and the
// project's modified state with them (the title loses its "*", Exit asks nothing), in the
// Screens and the Uninstall Screens sheet alike; OK keeps the change.
TEST_F(ScreensJourney, CancelLeavesAProjectThatDidNotChangeUnmarked) {
    StartProgram();
    // The uninstall screens start as a copy of the install screens.
    std::vector<uint8_t> bytes;
    {
        CArchive store(bytes, CArchive::store);
        Doc().m_BeforeInstallingScreens.Serialize(store);
    }
    CArchive load(bytes, CArchive::load);
    Doc().m_UninstallData.BeforeScreens.Serialize(load);
    for (const CProjectSheets::Sheet kind : {CProjectSheets::screens, CProjectSheets::uninstallScreens}) {
        SCOPED_TRACE(kind == CProjectSheets::screens ? "Screens" : "Uninstall Screens");
        CObjectList<CVRKScreenBase>& list =
            kind == CProjectSheets::screens ? Doc().m_BeforeInstallingScreens : Doc().m_UninstallData.BeforeScreens;
        ASSERT_GE(list.GetCount(), 2u);
        std::vector<std::string> names;
        for (const auto& screen : list)
            names.push_back(screen->GetName());
        Doc().SetModifiedFlag(false);
        for (const int button : {IDCANCEL, IDOK}) {
            bool shown = false;
            WhenModalShown([&](QWidget* window) {
                auto* sheet = static_cast<CPropertySheet*>(window);
                CScreensManagerPage* page = ShowFirstScreensList(*sheet);
                ASSERT_NE(page, nullptr);
                shown = true;
                page->SelectRows({1});
                page->OnCommand(ID_SCREENS_MOVE_UP);
                page->SelectRows({1});
                page->OnCommand(ID_SCREENS_REMOVE);
                EXPECT_TRUE(Doc().IsModified()) << "each edit marks the project at once";
                sheet->PressButton(button);
            });
            Frame().ShowSheet(kind, 0);
            Settle();
            ASSERT_TRUE(shown);
            if (button == IDCANCEL) {
                std::vector<std::string> after;
                for (const auto& screen : list)
                    after.push_back(screen->GetName());
                EXPECT_EQ(after, names) << "Cancel puts the screens back";
                EXPECT_FALSE(Doc().IsModified()) << "and the project is not modified";
                EXPECT_FALSE(Frame().windowTitle().contains('*')) << Frame().windowTitle().toStdString();
            } else {
                EXPECT_EQ(list.GetCount(), names.size() - 1) << "OK keeps the change";
                EXPECT_EQ(list[0]->GetName(), names[1]);
                EXPECT_TRUE(Doc().IsModified());
                EXPECT_TRUE(Frame().windowTitle().contains('*'));
            }
        }
    }
}

TEST_F(ScreensJourney, ThePreviewClosesWithEscapeAndWithItsCancelButton) {
    StartProgram();
    CVRKScreenBase* welcome = BeforeInstalling("Welcome");
    ASSERT_NE(welcome, nullptr) << "a new project starts with its Welcome screen";
    const bool byEscape = ClosesAfter(*welcome, [](QWidget& preview) {
        ASSERT_NE(preview.windowHandle(), nullptr);
        Press(preview.windowHandle(), Qt::Key_Escape);
    });
    EXPECT_TRUE(byEscape) << "Escape closes the preview";
    const bool byCancel = ClosesAfter(*welcome, [](QWidget& preview) {
        auto* cancel = preview.findChild<QAbstractButton*>(QString::number(NAV_BUTTON_CANCEL));
        ASSERT_NE(cancel, nullptr);
        cancel->click();
    });
    EXPECT_TRUE(byCancel) << "the Cancel button closes the preview";
}

// A Custom screen from the gallery with a one-line and a multi-line edit field placed in the
// screen editor: in the preview Enter makes a new line in the multi-line field and keeps the
// window open; in the one-line field it presses the default button (Next), which closes it.
TEST_F(ScreensJourney, EnterOnACustomScreenIsANewLineOnlyInAMultiLineField) {
    StartProgram();
    int oneLine = 0, multiLine = 0;
    OnScreensSheet([&](CPropertySheet& sheet, CScreensManagerPage& page) {
        AddScreenOfType(page, "Custom");
        WhenModalShown([&](QWidget* properties) {
            auto* custom = properties->findChild<CScreenPropsCustom*>();
            ASSERT_NE(custom, nullptr);
            if (auto* tabs = properties->findChild<QTabWidget*>())
                tabs->setCurrentIndex(tabs->indexOf(custom));
            Settle();
            CScreenEditorModel& model = custom->Canvas()->Model();
            CVRKCtrlBase* line = model.AddControl({20, 80, 20, 80}, CTRL_TYPE_EDIT);
            CVRKCtrlBase* page = model.AddControl({20, 130, 20, 130}, CTRL_TYPE_EDIT);
            ASSERT_TRUE(line && page);
            dynamic_cast<CVRKCtrlEditField&>(*page).SetStyle(1);
            oneLine = line->GetID();
            multiLine = page->GetID();
            static_cast<CPropertySheet*>(properties)->PressButton(IDOK);
        });
        page.OnCommand(ID_SCREENS_PROPERTIES);
        sheet.PressButton(IDOK);
    });
    CVRKScreenBase* screen = BeforeInstalling("Custom");
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(oneLine, multiLine);

    std::string typed;
    const bool closedByNewLine = ClosesAfter(*screen, [&](QWidget& preview) {
        auto* field = preview.findChild<QWidget*>(QString::number(multiLine));
        ASSERT_NE(field, nullptr);
        auto* page = field->findChild<QPlainTextEdit*>();
        ASSERT_NE(page, nullptr) << "a multi-line field";
        page->setFocus();
        Press(preview.windowHandle(), Qt::Key_X, "x");
        Press(preview.windowHandle(), Qt::Key_Return, "\r");
        typed = page->toPlainText().toStdString();
    });
    EXPECT_FALSE(closedByNewLine) << "Enter in a multi-line field keeps the preview open";
    EXPECT_EQ(typed, "x\n");
    const bool closedByNext = ClosesAfter(*screen, [&](QWidget& preview) {
        auto* field = preview.findChild<QWidget*>(QString::number(oneLine));
        ASSERT_NE(field, nullptr);
        auto* line = field->findChild<QLineEdit*>();
        ASSERT_NE(line, nullptr) << "a one-line field";
        line->setFocus();
        Press(preview.windowHandle(), Qt::Key_Return, "\r");
    });
    EXPECT_TRUE(closedByNext) << "Enter in a one-line field presses Next";
}

// A License Agreement whose text is HTML: the preview shows the page in its browser window, with
// the markup drawn, not as text.
TEST_F(ScreensJourney, AnHtmlLicenceShowsAsAPageInThePreview) {
    StartProgram();
    CVRKScreenBase* licence = BeforeInstalling("License Agreement");
    ASSERT_NE(licence, nullptr) << "a new project has a License Agreement screen";
    auto* text = dynamic_cast<CVRKCtrlScrollingText*>(licence->FindControl(400));
    ASSERT_NE(text, nullptr);
    text->SetIsHTML(1);
    for (const auto& language : licence->GetLanguages())
        CVRKScreenBase::SetMessageInList(language->m_messages, "IDS_CTRL_SCROLLTEXT_BODY",
                                         "<h2>Licence</h2><p>You may <b>install</b> this product.</p>"
                                         "<ul><li>one copy</li><li>no resale</li></ul>");
    QString shown;
    ClosesAfter(*licence, [&](QWidget& preview) {
        Settle();
        const QList<CWebBrowser2*> browsers = preview.findChildren<CWebBrowser2*>();
        ASSERT_EQ(browsers.size(), 1) << "the HTML text is shown through the browser window";
        EXPECT_TRUE(browsers.front()->isVisible());
        shown = browsers.front()->toPlainText();
        EXPECT_TRUE(preview.grab().save(ScreenshotFolder() + "/journey-html-licence-preview.png"));
    });
    EXPECT_TRUE(shown.startsWith("Licence\nYou may install this product.")) << shown.toStdString();
    EXPECT_EQ(shown.indexOf("<b>"), -1) << "markup is drawn, not shown";
}

// On a Custom screen in the screen editor an HTML text is drawn by its browser window, yet a
// click on it selects the control, as a click on any control does, instead of working the page.
TEST_F(ScreensJourney, AClickOnAnHtmlTextInTheEditorSelectsTheControl) {
    StartProgram();
    int textID = 0;
    CVRKCtrlBase* selected = nullptr;
    OnScreensSheet([&](CPropertySheet& sheet, CScreensManagerPage& page) {
        AddScreenOfType(page, "Custom");
        const auto onCanvas = [&](const std::function<void(CScreenPropsCustom&)>& act) {
            WhenModalShown([&](QWidget* properties) {
                auto* custom = properties->findChild<CScreenPropsCustom*>();
                ASSERT_NE(custom, nullptr);
                if (auto* tabs = properties->findChild<QTabWidget*>())
                    tabs->setCurrentIndex(tabs->indexOf(custom));
                Settle();
                act(*custom);
                static_cast<CPropertySheet*>(properties)->PressButton(IDOK);
            });
            page.OnCommand(ID_SCREENS_PROPERTIES);
        };
        onCanvas([&](CScreenPropsCustom& custom) {
            auto* text = dynamic_cast<CVRKCtrlScrollingText*>(
                custom.Canvas()->Model().AddControl({20, 80, 260, 200}, CTRL_TYPE_SCROLLTEXT));
            ASSERT_NE(text, nullptr);
            text->SetIsHTML(1);
            textID = text->GetID();
        });
        onCanvas([&](CScreenPropsCustom& custom) {
            const QList<CWebBrowser2*> browsers = custom.Canvas()->findChildren<CWebBrowser2*>();
            ASSERT_EQ(browsers.size(), 1) << "the HTML text is drawn by its browser window";
            custom.Canvas()->Model().Select(nullptr);
            ClickAt(browsers.front()->viewport(), QPoint(5, 5));
            Settle();
            selected = custom.Canvas()->Model().GetSelectedControl();
            EXPECT_TRUE(custom.grab().save(ScreenshotFolder() + "/journey-html-text-in-editor.png"));
        });
        sheet.PressButton(IDOK);
    });
    ASSERT_NE(textID, 0);
    ASSERT_NE(selected, nullptr) << "the click reached the canvas";
    EXPECT_EQ(selected->GetID(), textID);
}
