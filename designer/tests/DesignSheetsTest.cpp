// The project's sheets as the program installs them behind the window's commands.
#include "cmake/TestPaths.h"
#include "codeedit/ui/EventScriptsSheet.h"
#include "codeedit/ui/QNCodeEditorWnd.h"
#include "codeedit/ui/ScreenEventsPage.h"
#include "designer/DesignSheets.h"
#include "designer/ScreenPageDialogs.h"
#include "files/ui/DesignFileViews.h"
#include "importers/vbscan/ui/DependencyScannerDlg.h"
#include "importers/vbscan/ui/MissingFilesDialog.h"
#include "importers/vbscan/ui/ScanVBProjectDlg.h"
#include "model/SetupFileData.h"
#include "model/PrimerFile.h"
#include "model/SetupDependency.h"
#include "model/VRKPackage.h"
#include "model/document/DesignDoc.h"
#include "platform/Archive.h"
#include "platform/WindowPlacement.h"
#include "platform/qt/ModalDriver.h"
#include "platform/qt/PropertySheet.h"
#include "screenedit/ui/ScreenPropertiesDisplayer.h"
#include "screenedit/ui/ScreenPropsStyle.h"
#include "screens/VRKScreenCheckBoxes.h"
#include "settings/projectsettings/ui/AppearanceThemePage.h"
#include "settings/ui/SAPrefsDialog.h"
#include "shell/ui/CustomizeDialog.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/StartupDialog.h"
#include "testsupport/InstalledService.h"
#include "testsupport/TestRoots.h"

#include <QAction>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

// Sets up a new project with three packages, the main window over it and the sheets behind the
// window's commands. A test starts with one undo state and an unmodified project; most expected
// counts below build on that.
class DesignSheetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sheets work with a copy of the data folder inside the test's own root, so nothing a
        // test writes there reaches the source tree.
        fs::copy(std::string(VRK_SOURCE_DIR) + "/data", m_t.MakeFolder("bin"), fs::copy_options::recursive);
        m_doc = std::make_unique<CDesignDoc>(&m_run);
        m_doc->OnNewDocument();
        m_doc->m_Preferences.StartupOption = 0;
        m_doc->m_Preferences.AutoSaveEnabled = 0;
        for (const char* id : {"Core", "Docs", "Samples"}) {
            auto* package = m_doc->m_Packages.AddTail(new CVRKPackage);
            package->m_strID = id;
        }
        // The packages were added straight to the list, so the history is started afresh with them
        // in it. This leaves the one undo state from which the tests count.
        m_doc->ClearUndoList();
        m_doc->SaveUndoState();
        m_frame = std::make_unique<CMainFrame>(*m_doc, &m_views);
        // The start-up dialog is answered with Cancel without being shown, so no modal window
        // holds up a test.
        m_frame->m_runStartupDialog = [](CStartupDialog&) { return int(IDCANCEL); };
        m_sheets = std::make_unique<CDesignSheets>(*m_frame);
        m_frame->SetProjectSheets(m_sheets.get());
    }
    // The frame refers to the document and holds the raw pointer to the sheets, so it has to go
    // first. Left to the members' reverse order, m_sheets would be destroyed while the frame still
    // points to it. As the sheets outlive the frame here, their destructor must not use it.
    void TearDown() override {
        m_frame.reset();
        m_doc.reset();
    }
    // Comparing the serialized bytes covers whatever the packages store, not just their names, so
    // a list rebuilt with the right IDs but lost settings would still be noticed.
    std::vector<uint8_t> PackageBytes() {
        std::vector<uint8_t> bytes;
        CArchive ar(bytes, CArchive::store);
        m_doc->m_Packages.Serialize(ar);
        return bytes;
    }
    // The same comparison for other lists; List needs a Serialize that takes a CArchive.
    template <class List> std::vector<uint8_t> Bytes(List& list) {
        std::vector<uint8_t> bytes;
        CArchive ar(bytes, CArchive::store);
        list.Serialize(ar);
        return bytes;
    }
    std::vector<std::string> PackageIds() {
        std::vector<std::string> ids;
        for (size_t i = 0; i < m_doc->m_Packages.GetCount(); ++i)
            ids.push_back(m_doc->m_Packages[i]->m_strID);
        return ids;
    }
    // Chooses the command while a modal action waits for the sheet it opens.
    void Run(int command, std::function<void(QWidget*)> whileOpen) {
        // The action has to be waiting before the command is triggered, because trigger returns
        // only after the sheet has closed. The commands are updated first, since Qt ignores
        // trigger on a disabled action. A failed ASSERT leaves Run but not the calling test.
        WhenModalShown(std::move(whileOpen));
        m_frame->UpdateCommands();
        ASSERT_TRUE(m_frame->Command(command)->isEnabled()) << command;
        m_frame->Command(command)->trigger();
    }

    // Members are destroyed from the last to the first, so the roots, the run state and the file
    // views outlive the document and the frame that were given pointers to them.
    CTestRoots m_t;
    CTestPrompt m_prompt;
    CDesignRunState m_run;
    CDesignFileViews m_views;
    std::unique_ptr<CDesignDoc> m_doc;
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<CDesignSheets> m_sheets;
};

} // namespace

TEST_F(DesignSheetsTest, CancellingPackagesPutsBackTheListExactlyAndOKRecordsOneUndoState) {
    const std::vector<uint8_t> before = PackageBytes();
    Run(32794, [this](QWidget* sheet) {
        // The page edits the project's own list: add, delete and reorder in it.
        m_doc->m_Packages.RemoveAt(0);
        m_doc->m_Packages.AddTail(new CVRKPackage)->m_strID = "Added";
        // Detach takes the package out and InsertAt puts the same object back. The list goes from
        // Core, Docs, Samples to Docs, Samples, Added and then to Samples, Docs, Added, so Cancel
        // has to undo a deletion, an addition and a move.
        m_doc->m_Packages.InsertAt(0, m_doc->m_Packages.Detach(1));
        static_cast<QDialog*>(sheet)->reject();
    });
    EXPECT_EQ(PackageBytes(), before);
    EXPECT_EQ(PackageIds(), (std::vector<std::string>{"Core", "Docs", "Samples"}));
    // Cancel must not leave a trace in the history: the one state is still that of SetUp.
    EXPECT_EQ(m_doc->GetUndoCount(), 1u);
    EXPECT_FALSE(m_doc->IsModified());

    Run(32794, [](QWidget* sheet) { static_cast<QDialog*>(sheet)->accept(); });
    EXPECT_EQ(PackageBytes(), before);
    EXPECT_EQ(m_doc->GetUndoCount(), 2u) << "OK without changes still records a state";
    EXPECT_TRUE(m_doc->IsModified());
    m_frame->UpdateCommands();
    EXPECT_TRUE(m_frame->Command(CMainFrame::ID_EDIT_UNDO)->isEnabled());
}

TEST_F(DesignSheetsTest, PreferencesReopenAtThePageLastClosedWithOK) {
    // Opens the preferences, notes the title of the page they open at, moves to the page named in
    // show and closes with Return or Escape. The title is read before the move, so opened tells
    // what the previous call left behind.
    const auto close = [this](const char* show, bool ok, std::string* opened) {
        Run(32785, [=](QWidget* window) {
            auto* dialog = static_cast<CSAPrefsDialog*>(window);
            if (opened)
                *opened = dialog->GetCurrentPage()->GetTitle();
            for (QObject* child : dialog->findChildren<CSAPrefsSubDlg*>())
                if (static_cast<CSAPrefsSubDlg*>(child)->GetTitle() == show)
                    dialog->ShowPage(static_cast<CSAPrefsSubDlg*>(child));
            SendKey(dialog, ok ? Qt::Key_Return : Qt::Key_Escape);
        });
    };
    // The remembered page goes from Build to Folders with the first OK, stays there when Updates
    // is cancelled, and becomes Startup with the next OK. The last call opens there.
    std::string opened;
    close("Folders", true, &opened);
    EXPECT_EQ(opened, "Build");
    close("Updates", false, &opened);
    EXPECT_EQ(opened, "Folders");
    close("Startup", true, &opened);
    EXPECT_EQ(opened, "Folders") << "Cancel keeps the page of the last OK";
    close("Build", true, &opened);
    EXPECT_EQ(opened, "Startup");
}

TEST_F(DesignSheetsTest, LoweringTheUndoLevelsReachesTheOpenProject) {
    for (int i = 0; i < 4; ++i)
        m_doc->SaveUndoState();
    ASSERT_EQ(m_doc->GetUndoCount(), 5u);
    m_sheets->SetUndoLevels(3);
    // SetUp's state and the four saved here make five. Three levels keep four of them, as the
    // count includes the present state besides the three to go back to.
    EXPECT_EQ(m_doc->GetUndoCount(), 4u);
    EXPECT_EQ(m_doc->GetLevels(), 3);
}

TEST_F(DesignSheetsTest, SheetsThatExistAreOfferedAndTheRestStayDisabled) {
    using S = CProjectSheets;
    for (S::Sheet sheet : {S::projectSettings, S::screens, S::uninstallScreens, S::uninstallSettings,
                           S::buildSettings, S::fileProperties, S::languages, S::packages, S::preferences,
                           S::projectReport, S::scanVBProject, S::scanFileDependencies, S::customize, S::actions,
                           S::uninstallActions})
        EXPECT_TRUE(m_sheets->Provides(sheet, 0)) << sheet;
    // Resources is the one sheet here whose answer is tested by page: 0 to 4 are offered and 5 is
    // refused.
    for (int page = 0; page <= 4; ++page)
        EXPECT_TRUE(m_sheets->Provides(S::resources, page)) << page;
    EXPECT_FALSE(m_sheets->Provides(S::resources, 5));
    m_frame->UpdateCommands();
    EXPECT_TRUE(m_frame->Command(33038)->isEnabled());
    EXPECT_TRUE(m_frame->Command(32781)->isEnabled());
}

TEST_F(DesignSheetsTest, ProjectSettingsPutBackTheVariablesOnCancelAndRecordAStateOnOK) {
    const std::vector<uint8_t> before = Bytes(m_doc->m_SessionVarMgr);
    Run(33069, [this](QWidget* sheet) {
        m_doc->m_SessionVarMgr.SetVariable("%Added%", "1", 0);
        SendKey(sheet, Qt::Key_Escape);
    });
    EXPECT_EQ(Bytes(m_doc->m_SessionVarMgr), before);
    EXPECT_EQ(m_doc->GetUndoCount(), 1u);

    // This half uses another command than the Cancel half, so both are shown to open a sheet. If
    // no sheet opened, the action would not run and the count would stay at one.
    Run(33073, [](QWidget* sheet) { static_cast<QDialog*>(sheet)->done(IDOK); });
    EXPECT_EQ(m_doc->GetUndoCount(), 2u) << "OK without changes still records a state";
    EXPECT_TRUE(m_doc->IsModified());
}

TEST_F(DesignSheetsTest, ResourcesPutBackEveryListOnCancel) {
    // The list needs an entry before the sheet opens; emptying a list that was empty already would
    // not show that Cancel restores it.
    m_doc->m_ProjectData.PrimerFiles.AddTail(new CPrimerFile)->SourcePath = "/tmp/a.dll";
    const std::vector<uint8_t> primer = Bytes(m_doc->m_ProjectData.PrimerFiles);
    const std::vector<uint8_t> modules = Bytes(m_doc->m_ProjectData.DependencyModules);
    const std::vector<uint8_t> includes = Bytes(m_doc->m_GlobalIncludes);
    // The lists are changed in different ways while the sheet is open, one emptied, one lengthened
    // and one cleared, so putting back a single list or just cutting off additions is not enough.
    Run(33040, [this](QWidget* sheet) {
        m_doc->m_ProjectData.PrimerFiles.RemoveAll();
        m_doc->m_ProjectData.DependencyModules.AddTail(new CSetupDependency);
        m_doc->m_GlobalIncludes.DeleteAll();
        SendKey(sheet, Qt::Key_Escape);
    });
    EXPECT_EQ(Bytes(m_doc->m_ProjectData.PrimerFiles), primer);
    EXPECT_EQ(Bytes(m_doc->m_ProjectData.DependencyModules), modules);
    EXPECT_EQ(Bytes(m_doc->m_GlobalIncludes), includes);
    EXPECT_FALSE(m_doc->IsModified());

    m_frame->UpdateCommands();
    EXPECT_TRUE(m_frame->Command(33041)->isEnabled());
    EXPECT_TRUE(m_frame->Command(33043)->isEnabled());
}

TEST_F(DesignSheetsTest, TheVisualBasicScanAddsTheRuntimeFilesAndItsDependencyModule) {
    const std::string project = m_t.Write("App/app.vbp", "Type=Exe\r\nForm=Form1.frm\r\nName=\"App\"\r\n");
    m_t.Write("App/Form1.frm", "VERSION 5.00\r\n");
    std::vector<std::string> missingNames;
    Run(32911, [&](QWidget* window) {
        auto* dialog = static_cast<CScanVBProjectDlg*>(window);
        // Replaces the file chooser, so Browse gets the project's path without another modal
        // window.
        dialog->m_chooseProject = [&](QWidget*) { return project; };
        dialog->findChild<QPushButton*>("IDC_BROWSE")->click();
        // The runtime's files are not on this machine: the missing-files dialog comes next.
        WhenModalShown([&](QWidget* window) {
            for (const CSetupFileData* entry : *static_cast<CMissingFilesDialog*>(window)->m_pMissing)
                missingNames.push_back(entry->FileName);
            SendKey(window, Qt::Key_Escape);
        });
        // This click opens the missing-files dialog and returns after it is closed, which is why
        // the action for that dialog is registered above. Escape there means that no file was
        // located.
        dialog->findChild<QPushButton*>("IDOK")->click();
    });
    EXPECT_NE(std::find(missingNames.begin(), missingNames.end(), "MSVBVM60.DLL"), missingNames.end());
    EXPECT_EQ(m_doc->m_ArchiveFiles.GetCount(), 0u) << "files nobody located leave the list again";
    ASSERT_EQ(m_doc->m_ProjectData.DependencyModules.GetCount(), 1u);
    EXPECT_EQ(m_doc->m_ProjectData.DependencyModules[0]->Name, "Visual Basic 6.0 Runtime");
    ASSERT_FALSE(m_prompt.Messages().empty());
    EXPECT_EQ(m_prompt.Messages().back().text, "Visual Basic project scan successful.");
    // The last message reports success even though files were missing, so the earlier messages are
    // searched for a failure as well.
    for (const auto& message : m_prompt.Messages())
        EXPECT_EQ(message.text.find("Failed to add VB runtime"), std::string::npos);
    EXPECT_EQ(m_doc->GetUndoCount(), 2u);
    EXPECT_TRUE(m_doc->IsModified());
}

// A resized sheet opens next time at the size it was closed with, each under its own name.
TEST_F(DesignSheetsTest, TheSheetsKeepTheirSizeUnderTheirPlacementNames) {
    const struct {
        int command;
        const char* placement;
    } cases[] = {
        {33040, "ResourcesDialog"}, {33038, "Languages"},      {32794, "Packages"},
        {33069, "Project_Settings"}, {32781, "Uninstall_Settings"}, {32887, "ProjFileProps"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.placement);
        // Nothing may be stored under the name yet; otherwise the size found later could come from
        // somewhere else than this run.
        EXPECT_FALSE(LoadWindowPlacement(c.placement));
        // The sheet is closed with Escape, so the size has to be stored on Cancel too. The uneven
        // size is there to be told apart from a sheet's own default.
        Run(c.command, [](QWidget* sheet) {
            sheet->resize(777, 555);
            SendKey(sheet, Qt::Key_Escape);
        });
        const auto stored = LoadWindowPlacement(c.placement);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->normalPosition.Width(), 777);
        EXPECT_EQ(stored->normalPosition.Height(), 555);
        QSize reopened;
        Run(c.command, [&reopened](QWidget* sheet) {
            reopened = sheet->size();
            SendKey(sheet, Qt::Key_Escape);
        });
        EXPECT_EQ(reopened, QSize(777, 555));
    }
}

// Customize changes only the window: it opens also while a build runs, Keyboard Shortcuts at
// its keyboard page.
TEST_F(DesignSheetsTest, CustomizeOpensAtItsPageEvenWhileBuilding) {
    const struct {
        int command;
        int page;
    } cases[] = {{32813, CCustomizeDialog::kToolbarsPage}, {32814, CCustomizeDialog::kKeyboardPage}};
    m_doc->m_nBuildRunning = 1;
    for (const auto& c : cases) {
        // Starts at -1, which is no page, so a dialog that never came up cannot pass for the right
        // one.
        int shown = -1;
        Run(c.command, [&shown](QWidget* w) {
            auto* dialog = qobject_cast<CCustomizeDialog*>(w);
            ASSERT_TRUE(dialog);
            shown = dialog->Pages()->currentIndex();
            dialog->reject();
        });
        EXPECT_EQ(shown, c.page) << c.command;
    }
    // Set back before TearDown, so the frame and the document are not taken down while a build
    // counts as running.
    m_doc->m_nBuildRunning = 0;
    EXPECT_FALSE(m_doc->IsModified());
}

// The files the dependency scan lists are added to the archive view; the first one's folder
// becomes the base folder of a project that had none. Cancel adds nothing.
TEST_F(DesignSheetsTest, TheFileDependencyScanAddsTheListedFiles) {
    const std::string first = m_t.Write("deps/first.dll", "MZ");
    const std::string second = m_t.Write("deps/sub/second.dll", "MZ");
    // The base folder is taken from the scan when the project has none, so whatever the new
    // project came with is cleared first.
    m_doc->m_ProjectData.BaseFolderArchive.clear();
    Run(32912, [](QWidget* window) { SendKey(window, Qt::Key_Escape); });
    EXPECT_EQ(m_doc->m_ArchiveFiles.GetCount(), 0u);
    EXPECT_FALSE(m_doc->IsModified());

    bool excluding = false;
    std::string negativeList;
    Run(32912, [&](QWidget* window) {
        auto* dialog = qobject_cast<CDependencyScannerDlg*>(window);
        ASSERT_TRUE(dialog);
        excluding = dialog->m_bExclude;
        negativeList = dialog->m_strNegativeListPath;
        // The paths go straight into the dialog's list, without a chooser; OK then works from what
        // the list holds.
        for (const std::string& path : {first, second})
            dialog->List()->addItem(QString::fromStdString(path));
        dialog->findChild<QPushButton*>("IDOK")->click();
    });
    EXPECT_TRUE(excluding);
    EXPECT_EQ(fs::path(negativeList).filename(), "negativelist.ini");
    ASSERT_EQ(m_doc->m_ArchiveFiles.GetCount(), 2u);
    EXPECT_EQ(m_doc->m_ArchiveFiles[0]->FileName, "first.dll");
    EXPECT_EQ(m_doc->m_ArchiveFiles[1]->FileName, "second.dll");
    // Cutting "first.dll" off at the last slash gives the folder "deps". The second file lies in
    // "deps/sub", so this also shows that a later file does not replace the base folder.
    EXPECT_EQ(m_doc->m_ProjectData.BaseFolderArchive, first.substr(0, first.rfind('/')));
    EXPECT_TRUE(m_doc->IsModified());
    EXPECT_EQ(m_doc->GetUndoCount(), 2u);
}

// The project theme page's Edit opens the screens' Style page in theme mode on that theme.
TEST_F(DesignSheetsTest, EditingAThemeShowsTheScreenStylePageInThemeMode) {
    InstallScreenPageDialogs();
    CVRKThemeData* theme = m_doc->m_Themes.FindTheme("Meadow");
    ASSERT_TRUE(theme);
    m_doc->m_ProjectData.ProjectTheme = "Meadow";
    CAppearanceThemePage page(*m_doc);
    CPropertySheet sheet("Screens");
    sheet.AddPage(&page);
    CScreenPropsStyle* shown = nullptr;
    bool themeMode = false;
    std::string name;
    // The outer action runs in the project's sheet and the inner one in the sheet that Edit opens.
    // The inner one is registered before the click, and the outer sheet is cancelled after the
    // click has returned.
    WhenModalShown([&](QWidget*) {
        WhenModalShown([&](QWidget* styleSheet) {
            shown = styleSheet->findChild<CScreenPropsStyle*>();
            if (shown) {
                // The values are copied while the sheet is open. Afterwards the pointer serves
                // just to tell that the page was found and is not followed, as the page may be
                // gone with its sheet.
                themeMode = shown->m_bThemeMode;
                name = shown->m_strThemeName;
            }
            static_cast<CPropertySheet*>(styleSheet)->PressButton(IDCANCEL);
        });
        page.EditButton()->click();
        sheet.PressButton(IDCANCEL);
    });
    sheet.DoModal();
    // The page lives on the stack and was declared before the sheet, so the sheet is destroyed
    // first. A QObject deletes its children, so the page must have no parent by then or it would
    // be destroyed twice.
    page.setParent(nullptr);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(themeMode);
    EXPECT_EQ(name, "Meadow");
}

// The script sheets of the menus: Actions and Uninstall Actions open at their page and record
// a state after OK only; Global Functions opens the Resources sheet at its script page.
TEST_F(DesignSheetsTest, TheScriptSheetsOpenFromTheirCommands) {
    const size_t states = m_doc->GetUndoCount();
    QString title;
    Run(33045, [&](QWidget* sheet) {
        title = sheet->windowTitle();
        SendKey(sheet, Qt::Key_Escape);
    });
    EXPECT_EQ(title, "Uninstall Actions");
    EXPECT_FALSE(m_doc->IsModified());
    EXPECT_EQ(m_doc->GetUndoCount(), states);

    Run(32862, [&](QWidget* sheet) {
        title = sheet->windowTitle();
        static_cast<CPropertySheet*>(sheet)->PressButton(IDOK);
    });
    EXPECT_EQ(title, "Actions");
    EXPECT_TRUE(m_doc->IsModified());
    EXPECT_EQ(m_doc->GetUndoCount(), states + 1);

    bool functionsShown = false;
    Run(33041, [&](QWidget* sheet) {
        auto* page = sheet->findChild<CGlobalFunctionsPage*>();
        // Finding the page is not enough, because findChild also returns pages that are hidden
        // behind another tab. It has to be the visible one.
        functionsShown = page && page->isVisible();
        SendKey(sheet, Qt::Key_Escape);
    });
    EXPECT_TRUE(functionsShown);
}

// The screen sheet ends with the event scripts. Opened again it starts on the page and the event
// tab it was left on, after Cancel as after OK; Cancel still takes a script edit back.
TEST_F(DesignSheetsTest, TheScreenSheetReopensOnTheEventTabItWasLeftOn) {
    InstallScreenPageDialogs();
    // Two of the openings below cancel after a script was edited. A confirmation would be one more
    // modal window with no action waiting for it.
    m_doc->m_Preferences.ConfirmScriptCancel = 0;
    CVRKScreenCheckBoxes screen;
    screen.UpdateLanguages(&m_doc->m_Languages);
    const std::string nextScript = screen.GetEvents()[2]->m_strScript;
    CScreenPropertiesDisplayer displayer;
    struct Opening {
        int leaveOnTab;
        int result;
    };
    // The first opening starts at page 0, tab 0 and is left on tab 2, the second starts at page 3,
    // tab 2 and is left on tab 4, and the third starts at page 3, tab 4. The events page is the
    // last one, so its index is 3.
    const Opening openings[] = {{2, IDCANCEL}, {4, IDOK}, {0, IDCANCEL}};
    std::vector<std::pair<int, int>> opened;
    for (const Opening& o : openings) {
        WhenModalShown([&](QWidget* window) {
            auto* sheet = static_cast<CPropertySheet*>(window);
            const int eventsIndex = sheet->GetPageCount() - 1;
            auto* events = dynamic_cast<CScreenEventsPage*>(sheet->GetPage(eventsIndex));
            ASSERT_TRUE(events);
            EXPECT_EQ(events->m_strHelpTopic, "CHECK_BOXES_ACTIONS") << "the help of the screen's type";
            // The page is read before the switch to the events page and the tab after it, but
            // before the test selects another tab. Both values therefore come from the sheet's own
            // opening.
            const int page = sheet->GetActiveIndex();
            sheet->SetActivePage(eventsIndex);
            opened.emplace_back(page, events->TabControl()->currentIndex());
            events->TabControl()->setCurrentIndex(o.leaveOnTab);
            // The same script is edited whichever tab is left open, so the checks after closing
            // can look at event 2 in all three rounds.
            events->Editor(2)->GetCodeEditor()->SetText("Screen.Jump(\"Finish\");");
            sheet->PressButton(o.result);
        });
        EXPECT_EQ(displayer.Show(&screen, nullptr), o.result);
        if (o.result == IDCANCEL)
            EXPECT_EQ(screen.GetEvents()[2]->m_strScript, nextScript);
        else
            EXPECT_EQ(screen.GetEvents()[2]->m_strScript, "Screen.Jump(\"Finish\");");
        // After OK the screen keeps the edited script. Setting it back lets the next round's
        // Cancel be compared with the same original text.
        screen.GetEvents()[2]->m_strScript = nextScript;
    }
    const std::vector<std::pair<int, int>> expected = {{0, 0}, {3, 2}, {3, 4}};
    EXPECT_EQ(opened, expected);
    // The third opening was cancelled on tab 0, so the screen has to remember 0 and not the 4 left
    // by the OK before it.
    EXPECT_EQ(screen.GetLastEventsPageState(), 0u);
}
