/*
 * Runs the uninstall settings sheet against a test document and checks what the edits leave in
 * m_UninstallData. Show registers a callback, opens the sheet and presses the closing button once
 * the callback has run; within the callback, Activate brings a page to the front and returns it in
 * its own type. The page indexes are 0 for the basic settings, 1 for the background window, 2 for
 * the Control Panel entry, 3 for the shortcut and 4 for the logs. An edit may reach the record
 * while the sheet is still open, so Cancel has to put old values back, which the tests check after
 * Show has returned.
 */
#include "model/document/tests/DocumentFixture.h"
#include "platform/qt/ModalDriver.h"
#include "platform/qt/PropertyGrid.h"
#include "platform/qt/QtText.h"
#include "settings/projectsettings/ui/AppearanceBGWindowPage.h"
#include "settings/projectsettings/ui/UninstallPages.h"
#include "settings/projectsettings/ui/UninstallSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace {

class UninstallSettings : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        // With the flag cleared here, a later IsModified speaks for the sheet and not for the
        // fixture's preparation.
        Doc().SetModifiedFlag(false);
    }
    // Shows the sheet, lets ACT work on it, then presses BUTTON.
    int Show(int button, std::function<void(CPropertySheet&)> act) {
        // The callback must be registered before the sheet opens, as ShowUninstallSettings blocks
        // until the button is pressed.
        WhenModalShown([button, act](QWidget* w) {
            auto* sheet = static_cast<CPropertySheet*>(w);
            act(*sheet);
            sheet->PressButton(button);
        });
        return ShowUninstallSettings(Doc());
    }
    // Static, so that callbacks that capture nothing can call it. Page must be the class that sits
    // at the index, because the static_cast is not checked. Showing the page matters too: its
    // controls are enabled or disabled as it shows.
    template <class Page>
    static Page* Activate(CPropertySheet& sheet, int index) {
        sheet.SetActivePage(index);
        return static_cast<Page*>(sheet.GetPage(index));
    }
    static int EnabledCount(const std::vector<QWidget*>& controls) {
        int count = 0;
        // Qt reports a widget as disabled when a parent is disabled as well, so the count covers
        // both ways of switching a control off.
        for (QWidget* w : controls)
            count += w->isEnabled();
        return count;
    }
};

TEST_F(UninstallSettings, WithoutTheUninstallerEveryOtherControlIsDisabledAndCancelPutsTheSwitchBack) {
    // With AllowSilent off the start-silent box is disabled, as the test after this one shows, so
    // the switches are turned on before the controls are counted.
    Doc().m_UninstallData.CreateAppFldSC = 1;
    Doc().m_UninstallData.AllowSilent = 1;
    EXPECT_EQ(Show(IDCANCEL,
                   [&](CPropertySheet& sheet) {
                       auto* settings = Activate<CUninstallBasicSettingsPage>(sheet, 0);
                       EXPECT_EQ(EnabledCount(settings->GovernedControls()), 12);
                       settings->CreateCheck()->click();
                       // The click changes the document's record at once, before OK or Cancel.
                       // That is why the other pages can follow the switch while the sheet is
                       // open, and why Cancel has something to undo.
                       EXPECT_EQ(Doc().m_UninstallData.CreateUninstall, 0);
                       EXPECT_EQ(EnabledCount(settings->GovernedControls()), 0);

                       auto* background = Activate<CAppearanceBGWindowPage>(sheet, 1);
                       EXPECT_FALSE(background->ShowCheck()->isEnabled());
                       auto* cp = Activate<CUninstallControlPanelPage>(sheet, 2);
                       EXPECT_EQ(EnabledCount(cp->GovernedControls()), 0);
                       EXPECT_FALSE(cp->EntryCheck()->isEnabled());
                       auto* sc = Activate<CUninstallShortcutPage>(sheet, 3);
                       EXPECT_EQ(EnabledCount(sc->GovernedControls()), 0);
                       EXPECT_FALSE(sc->ShortcutCheck()->isEnabled());
                       auto* log = Activate<CUninstallLogsPage>(sheet, 4);
                       EXPECT_EQ(EnabledCount(log->GovernedControls()), 0);

                       // Ticking it again enables them as each page shows.
                       Activate<CUninstallBasicSettingsPage>(sheet, 0)->CreateCheck()->click();
                       // The shortcut page was disabled when last shown, so it has to be shown
                       // again before its controls are looked at; the sc pointer from the first
                       // visit still points to the same page.
                       Activate<CUninstallShortcutPage>(sheet, 3);
                       EXPECT_TRUE(sc->ShortcutCheck()->isEnabled());
                       EXPECT_TRUE(sc->IconRadio(0)->isEnabled());
                       Activate<CUninstallLogsPage>(sheet, 4);
                       EXPECT_EQ(EnabledCount(log->GovernedControls()), 6);
                       // The switch has gone from 1 to 0 and back to 1; this third click leaves it
                       // at 0, so the 1 found after Cancel can come from nothing but the restore.
                       Activate<CUninstallBasicSettingsPage>(sheet, 0)->CreateCheck()->click();
                   }),
              IDCANCEL);
    EXPECT_EQ(Doc().m_UninstallData.CreateUninstall, 1);
    EXPECT_FALSE(Doc().IsModified());
}

TEST_F(UninstallSettings, StartInSilentModeFollowsAllowSilent) {
    Show(IDCANCEL, [](CPropertySheet& sheet) {
        auto* settings = Activate<CUninstallBasicSettingsPage>(sheet, 0);
        // The record is left with its default here, in which AllowSilent is off, so the dependent
        // box starts disabled; the two clicks then take it on and off again.
        EXPECT_FALSE(settings->StartSilentCheck()->isEnabled());
        settings->AllowSilentCheck()->click();
        EXPECT_TRUE(settings->StartSilentCheck()->isEnabled());
        settings->AllowSilentCheck()->click();
        EXPECT_FALSE(settings->StartSilentCheck()->isEnabled());
    });
}

TEST_F(UninstallSettings, ANewProjectShowsTheLogDefaultsAndOKNarrowsTheOneByteFields) {
    Doc().InitNewProject();
    Doc().SetModifiedFlag(false);
    // Counted after the project is set up, so that the difference at the end is the work of the
    // sheet alone.
    const size_t undoStates = Doc().GetUndoCount();
    EXPECT_EQ(Show(IDOK,
                   [](CPropertySheet& sheet) {
                       auto* log = Activate<CUninstallLogsPage>(sheet, 4);
                       EXPECT_EQ(FromQt(log->FileEdit()->text()), "%TempFolder%\\%ProductName% Uninstall Log.txt");
                       EXPECT_TRUE(log->ModeRadio(0)->isChecked());
                       EXPECT_EQ(log->DetailList()->currentIndex(), 1);
                       // Both values move away from what a new project shows, the mode from 0 to 1
                       // and the detail level from 1 to 2, so a field that was not stored would be
                       // noticed.
                       log->ModeRadio(1)->click();
                       log->DetailList()->setCurrentIndex(2);
                   }),
              IDOK);
    const CUninstallData& data = Doc().m_UninstallData;
    EXPECT_EQ(data.LFWriteMode, 1);
    EXPECT_EQ(data.LFActionDetailLevel, 2);
    EXPECT_EQ(data.LFCreate, 1);
    EXPECT_TRUE(Doc().IsModified());
    // Two fields changed, but one OK makes one undo state.
    EXPECT_EQ(Doc().GetUndoCount(), undoStates + 1);
}

TEST_F(UninstallSettings, TheEditedRecordRoundTripsThroughTheProjectFile) {
    Doc().InitNewProject();
    ASSERT_EQ(Show(IDOK,
                   [](CPropertySheet& sheet) {
                       auto* background = Activate<CAppearanceBGWindowPage>(sheet, 1);
                       // A click toggles the box, so clicking without asking first would switch
                       // the window off in a project where it is already on.
                       if (!background->ShowCheck()->isChecked())
                           background->ShowCheck()->click();
                       background->TextEdit(CAppearanceBGWindowPage::footer)->setText("%ProductName% removal");
                       auto* log = Activate<CUninstallLogsPage>(sheet, 4);
                       log->ModeRadio(1)->click();
                       log->DetailList()->setCurrentIndex(2);
                   }),
              IDOK);
    const std::string path = m_t / "roundtrip.vrk";
    ASSERT_TRUE(Doc().OnSaveDocument(path));
    CUninstallData& data = Doc().m_UninstallData;
    // The edited values are overwritten in memory after the save, so finding them again after the
    // open proves that they came from the file.
    data.LFWriteMode = 0;
    data.LFActionDetailLevel = 0;
    data.MainWindow.Footer.clear();
    data.MainWindow.ShowBackGroundWindow = 0;
    ASSERT_TRUE(Doc().OnOpenDocument(path));
    const CUninstallData& back = Doc().m_UninstallData;
    EXPECT_EQ(back.LFWriteMode, 1);
    EXPECT_EQ(back.LFActionDetailLevel, 2);
    EXPECT_EQ(back.LFFilename, "%TempFolder%\\%ProductName% Uninstall Log.txt");
    EXPECT_EQ(back.MainWindow.Footer, "%ProductName% removal");
    EXPECT_EQ(back.MainWindow.ShowBackGroundWindow, 1);
}

TEST_F(UninstallSettings, SupportTextsAndIconsOfTheControlPanelEntry) {
    Doc().m_UninstallData.CPSIRegOwner = "old owner";
    Doc().m_UninstallData.CustCPIconFN = "app.ico";
    Doc().m_UninstallData.CustCPIconIndex = 3;
    // The same edits run twice, first ending in Cancel and then in OK. The second run again
    // expects "old owner" in the grid, so it also relies on the cancelled run having left the
    // record alone.
    const auto edit = [](CPropertySheet& sheet) {
        auto* cp = Activate<CUninstallControlPanelPage>(sheet, 2);
        CPropertyGridItem* owner = cp->Grid()->FindItem("Registered Owner");
        // In a lambda ASSERT_NE returns from the lambda and not from the test, which is enough to
        // keep the null item from being used; Show then still closes the sheet.
        ASSERT_NE(owner, nullptr);
        EXPECT_EQ(owner->GetValue(), "old owner");
        owner->OnValueChanged("new owner");

        EXPECT_FALSE(cp->IconFileEdit()->isEnabled());
        cp->IconRadio(1)->click();
        for (QWidget* w : std::initializer_list<QWidget*>{cp->IconFileEdit(), cp->BrowseButton(), cp->IndexSpin()})
            EXPECT_TRUE(w->isEnabled());
        // The spin box limits the value to 255, the most one unsigned byte can hold, so 300
        // becomes 255 and that is the index stored on OK.
        cp->IndexSpin()->setValue(300);
        EXPECT_EQ(cp->IndexSpin()->value(), 255);
        // Going back to the first icon choice disables the file controls but keeps their contents.
        // After OK the record therefore has UseCustomCPIcon 0 together with "app.ico" and 255.
        cp->IconRadio(0)->click();
        EXPECT_FALSE(cp->IconFileEdit()->isEnabled());
        EXPECT_EQ(FromQt(cp->IconFileEdit()->text()), "app.ico");
        // Without the entry the support grid goes too.
        cp->EntryCheck()->click();
        EXPECT_FALSE(cp->Grid()->isEnabled());
        // The second click turns the entry on again, so both runs leave the switch as they found
        // it.
        cp->EntryCheck()->click();
    };
    EXPECT_EQ(Show(IDCANCEL, edit), IDCANCEL);
    EXPECT_EQ(Doc().m_UninstallData.CPSIRegOwner, "old owner");
    EXPECT_EQ(Show(IDOK, edit), IDOK);
    const CUninstallData& data = Doc().m_UninstallData;
    EXPECT_EQ(data.CPSIRegOwner, "new owner");
    EXPECT_EQ(data.UseCustomCPIcon, 0);
    EXPECT_EQ(data.CustCPIconFN, "app.ico");
    EXPECT_EQ(data.CustCPIconIndex, 255);
}

} // namespace
