// Details a user meets in the project's property windows, through the program's own set-up: the
// option chosen in a License Agreement preview opened from Screen Properties reaches the page and
// the saved project; the uninstall's Control Panel grid shows its values whole; the program's
// message boxes open centred on the dialog they speak for and on the screen.
#include "designer/tests/DesignProgramFixture.h"
#include "designer/tests/WindowChecks.h"

#include "platform/Prompt.h"
#include "platform/qt/PropertyGrid.h"
#include "platform/qt/QtPlacement.h"
#include "screenedit/ui/ScreenPropsLicenseAgreement.h"
#include "screenedit/ui/ScreenPropsPropertySheet.h"
#include "screens/VRKScreenLicenseAgreement.h"
#include "settings/projectsettings/ui/UninstallPages.h"
#include "shell/ui/ProjectSheets.h"
#include "testsupport/FileContents.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <functional>

namespace {

using namespace windowchecks;

class PropertiesAndPromptsJourney : public DesignProgramFixture {
public:
    // Opens SHEET from the window and runs DRIVE on it, then cancels it if DRIVE left it open.
    void OnSheet(CProjectSheets::Sheet which, const std::function<void(CPropertySheet&)>& drive) {
        bool shown = false;
        WhenModalShown([&](QWidget* window) {
            auto* sheet = dynamic_cast<CPropertySheet*>(window);
            ASSERT_NE(sheet, nullptr);
            shown = true;
            Settle();
            drive(*sheet);
            if (sheet->isVisible())
                sheet->PressButton(IDCANCEL);
        });
        Frame().ShowSheet(which, 0);
        EXPECT_TRUE(shown);
    }
    static bool ShowPage(CPropertySheet& sheet, const std::string& title) {
        for (int index = 0; index < sheet.GetPageCount(); ++index)
            if (sheet.GetPage(index)->GetTitle() == title)
                return sheet.SetActivePage(index);
        return false;
    }
};

} // namespace

// Screen Properties of a License Agreement that opens on "I do not agree": Preview, choose "I agree"
// there and close it; the page's Default shows Agree at once, and after OK the screen and the
// saved project open on "I agree".
TEST_F(PropertiesAndPromptsJourney, TheOptionChosenInTheLicencePreviewReachesThePageAndTheProject) {
    StartProgram();
    int row = -1;
    CVRKScreenLicenseAgreement* licence = nullptr;
    for (size_t i = 0; i < Doc().m_BeforeInstallingScreens.GetCount(); ++i)
        if (auto* screen = dynamic_cast<CVRKScreenLicenseAgreement*>(Doc().m_BeforeInstallingScreens[i])) {
            row = int(i);
            licence = screen;
        }
    ASSERT_NE(licence, nullptr) << "a new project has a License Agreement screen";
    licence->SetChecked(1);

    bool disagreeFirst = false, agreeAfterPreview = false;
    OnSheet(CProjectSheets::screens, [&](CPropertySheet& sheet) {
        CScreensManagerPage* list = ShowFirstScreensList(sheet);
        ASSERT_NE(list, nullptr);
        list->SelectRows({row});
        WhenModalShown([&](QWidget* window) {
            auto* properties = dynamic_cast<CScreenPropsPropertySheet*>(window);
            ASSERT_NE(properties, nullptr);
            auto* page = properties->findChild<CScreenPropsLicenseAgreement*>();
            ASSERT_NE(page, nullptr);
            properties->GetTabControl()->setCurrentIndex(properties->GetTabControl()->indexOf(page));
            Settle();
            disagreeFirst = page->DefaultButton(1)->isChecked();
            QTimer::singleShot(0, [&] {
                QWidget* preview = ShownPreview();
                ASSERT_NE(preview, nullptr) << "Preview shows the screen";
                QWidget* agree = preview->findChild<QWidget*>(QString::number(LICENSE_AGREE));
                ASSERT_NE(agree, nullptr);
                auto* option = qobject_cast<QAbstractButton*>(agree);
                if (!option)
                    option = agree->findChild<QAbstractButton*>();
                ASSERT_NE(option, nullptr);
                option->click();
                Settle();
                preview->close();
            });
            properties->GetPreviewButton()->click();
            Settle();
            agreeAfterPreview = page->DefaultButton(0)->isChecked() && !page->DefaultButton(1)->isChecked();
            EXPECT_TRUE(properties->grab().save(ScreenshotFolder() + "/licence-properties-after-preview.png"));
            properties->PressButton(IDOK);
        });
        list->OnCommand(ID_SCREENS_PROPERTIES);
        sheet.PressButton(IDOK);
    });
    EXPECT_TRUE(disagreeFirst) << "the page opens on the screen's Disagree";
    EXPECT_TRUE(agreeAfterPreview) << "the page shows the choice made in the preview";
    EXPECT_EQ(licence->GetChecked(), 0) << "OK keeps the choice";

    Save(m_t / "licence.vrk");
    const std::string saved = ReadFileText(m_t / "licence.vrk");
    const size_t type = saved.find("<Type>125</Type>");
    ASSERT_NE(type, std::string::npos);
    const size_t checked = saved.find("<Checked>", type);
    ASSERT_NE(checked, std::string::npos);
    EXPECT_EQ(saved.substr(checked, 20), "<Checked>0</Checked>");
}

// Uninstall > Control Panel: every support value of a new project, "Help Contact" with its
// "%CompanyName% Support Department" among them, shows whole in the grid.
TEST_F(PropertiesAndPromptsJourney, TheControlPanelGridShowsItsValuesWhole) {
    StartProgram();
    std::vector<std::string> cut;
    std::string helpContact;
    OnSheet(CProjectSheets::uninstallSettings, [&](CPropertySheet& sheet) {
        ASSERT_TRUE(ShowPage(sheet, "Control Panel"));
        Settle();
        auto* grid = sheet.GetActivePage()->findChild<CPropertyGrid*>();
        ASSERT_NE(grid, nullptr);
        if (CPropertyGridItem* row = grid->FindItem("Help Contact"))
            helpContact = row->GetValue();
        cut = CutEntries(sheet.GetActivePage());
        EXPECT_TRUE(sheet.grab().save(ScreenshotFolder() + "/uninstall-control-panel.png"));
    });
    EXPECT_EQ(helpContact, "%CompanyName% Support Department");
    EXPECT_TRUE(cut.empty()) << ::testing::PrintToString(cut);
}

// A message box from a dialog opens centred on that dialog; from a dialog moved mostly off the
// screen it still opens wholly on the screen.
TEST_F(PropertiesAndPromptsJourney, AMessageBoxOpensCentredOnItsDialogAndOnTheScreen) {
    StartProgram();
    m_prompt.reset(); // the program's own message boxes
    struct Seen {
        QRect dialog, box, area;
    };
    std::vector<Seen> seen;
    OnSheet(CProjectSheets::uninstallSettings, [&](CPropertySheet& sheet) {
        const QRect area = GetWorkArea(&sheet);
        for (const QPoint place : {area.topLeft() + QPoint(area.width() / 3, area.height() / 4),
                                   area.bottomRight() - QPoint(60, 40)}) {
            sheet.move(place);
            Settle();
            Seen s;
            s.dialog = sheet.frameGeometry();
            s.area = area;
            WhenModalShown([&](QWidget* box) {
                Settle();
                s.box = box->frameGeometry();
                auto* message = qobject_cast<QMessageBox*>(box);
                ASSERT_NE(message, nullptr);
                message->button(QMessageBox::Ok)->click();
            });
            ShowMessage("The icon file could not be found.", "Uninstall Settings", MB_OK | MB_ICONEXCLAMATION);
            seen.push_back(s);
        }
    });
    ASSERT_EQ(seen.size(), 2u);
    ASSERT_FALSE(seen[0].box.isEmpty()) << "a message box was shown";
    const QPoint offset = seen[0].box.center() - seen[0].dialog.center();
    EXPECT_LE(offset.manhattanLength(), 4) << "centred on the dialog, off by " << offset.x() << "," << offset.y();
    for (const Seen& s : seen)
        EXPECT_TRUE(s.area.contains(s.box)) << "the box lies on the screen";
}
