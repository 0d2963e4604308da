// A walk through every dialog, sheet page and wizard page of the design program, as a user opens
// them from the window: each text must fit its control, no two controls of a page or a menu
// share the letter Alt reaches them with, a wizard keeps its size and its buttons' places on
// every page, a window with help shows it on F1 wherever the focus is, and every window fits a
// 1024x768 screen.
#include "designer/tests/DesignProgramFixture.h"
#include "designer/tests/WindowChecks.h"

#include "builder/config/BuildConfig.h"
#include "builder/ui/PublishWizard.h"
#include "codeedit/ui/ScriptEditorEmbedded.h"
#include "codeedit/ui/ScriptPage.h"
#include "platform/AppProfile.h"
#include "platform/HelpViewer.h"
#include "settings/projectsettings/ui/AppearanceThemePage.h"
#include "settings/ui/SAPrefsDialog.h"
#include "shell/ui/FrameCommands.h"
#include "shell/ui/StartupDialog.h"

#include <QElapsedTimer>
#include <QFileDialog>
#include <QMenuBar>
#include <QTreeWidgetItemIterator>
#include <QWizard>

#include <set>

namespace {

using namespace windowchecks;

// Records the help pages asked for in place of showing them.
class CRecordingViewer : public CHelpViewer {
public:
    bool DisplayTopic(const std::string& displayString) override {
        shown.push_back(displayString);
        return true;
    }
    std::vector<std::string> shown;
};

class DialogWalk : public DesignProgramFixture {
public:
    void TearDown() override {
        if (m_recording)
            CHelpViewer::Install(m_previousViewer);
        DesignProgramFixture::TearDown();
    }
    // Adds what WINDOW shows cut or with a shared letter, where F1 shows no help in a window that
    // has some, and whether it fits a small screen, naming WHERE.
    void Check(QWidget* window, const std::string& where) {
        Settle();
        for (const std::string& fault : CutTexts(window))
            m_faults.push_back(where + ": " + fault);
        for (const std::string& fault : CutGridNames(window))
            m_faults.push_back(where + ": " + fault);
        for (const std::string& fault : SharedMnemonics(window))
            m_faults.push_back(where + ": " + fault);
        if (const std::string fault = TooLargeFor(window, QSize(1024, 768)); !fault.empty())
            m_faults.push_back(where + ": " + fault);
        CheckHelpKey(window, where);
    }
    // A window whose Help button or F1 shows help shows it on F1 from every control that can
    // have the focus, once, the page its Help button shows.
    void CheckHelpKey(QWidget* window, const std::string& where) {
        if (!m_recording) {
            m_previousViewer = CHelpViewer::Install(&m_viewer);
            m_recording = true;
        }
        QWidget* focus = window->focusWidget();
        std::string helpPage;
        if (QAbstractButton* help = HelpButtonOf(window)) {
            m_viewer.shown.clear();
            help->click();
            if (!m_viewer.shown.empty())
                helpPage = m_viewer.shown.back();
        }
        std::vector<std::string> silent;
        std::vector<std::string> repeated;
        std::map<std::string, std::string> elsewhere;
        bool helped = !helpPage.empty();
        for (QWidget* target : FocusTargets(window)) {
            m_viewer.shown.clear();
            PressHelpKey(target);
            if (m_viewer.shown.empty()) {
                silent.push_back(Describe(target));
                continue;
            }
            helped = true;
            if (m_viewer.shown.size() > 1)
                repeated.push_back(Describe(target) + " shows help " + std::to_string(m_viewer.shown.size()) + " times");
            if (!helpPage.empty() && m_viewer.shown.back() != helpPage)
                elsewhere.emplace(Describe(target), m_viewer.shown.back());
        }
        if (focus)
            focus->setFocus();
        if (!helped)
            return;
        for (const std::string& control : silent)
            m_faults.push_back(where + ": F1 shows no help with the focus on " + control);
        for (const std::string& control : repeated)
            m_faults.push_back(where + ": F1 with the focus on " + control);
        for (const auto& [control, page] : elsewhere)
            m_faults.push_back(where + ": F1 with the focus on " + control + " shows " + page + ", Help shows " +
                               helpPage);
    }
    void CheckSteady(const std::vector<WizardPlace>& pages, const std::string& where) {
        for (const std::string& fault : Unsteady(pages))
            m_faults.push_back(where + ": " + fault);
    }

    // Checks every page of a sheet (for a wizard, in its order), then cancels it.
    void WalkSheet(CPropertySheet* sheet, const std::string& where) {
        std::vector<WizardPlace> places;
        for (int index = 0; index < sheet->GetPageCount(); ++index) {
            if (sheet->IsWizardMode()) {
                if (index > 0)
                    sheet->PressButton(ID_WIZNEXT);
                if (sheet->GetActiveIndex() != index)
                    break;
            } else if (!sheet->SetActivePage(index)) {
                continue;
            }
            Settle();
            const std::string page = where + " > " + sheet->GetPage(index)->GetTitle();
            if (sheet->IsWizardMode())
                places.push_back(PlaceOf(sheet));
            Check(sheet, page);
            // The Theme page's Edit... opens the theme's properties.
            if (auto* theme = dynamic_cast<CAppearanceThemePage*>(sheet->GetPage(index)); theme && !m_themeWalked)
                WalkThemeProperties(*theme, page);
            // A list of screens opens the properties of a custom screen added to it.
            if (auto* screens = dynamic_cast<CScreensManagerPage*>(sheet->GetPage(index)); screens && !m_customWalked)
                WalkCustomScreenProperties(*screens, page);
            // A script page's Add Action opens the action wizard.
            if (auto* script = dynamic_cast<CScriptPage*>(sheet->GetPage(index)); script && script->Editor() &&
                                                                                  m_actionWizardPages == 0)
                WalkActionWizard(*script->Editor(), page);
        }
        if (sheet->IsWizardMode())
            CheckSteady(places, where);
        sheet->PressButton(IDCANCEL);
        if (sheet->isVisible())
            static_cast<QDialog*>(sheet)->reject();
    }
    void WalkCustomScreenProperties(CScreensManagerPage& page, const std::string& where) {
        AddScreenOfType(page, "Custom");
        Settle();
        WhenModalShown([&](QWidget* window) {
            m_customWalked = true;
            WalkDialog(window, where + " > Custom > Properties");
        });
        page.OnCommand(ID_SCREENS_PROPERTIES);
        Settle();
    }
    // Edit... on a theme of the user's own (the program's default themes offer a copy instead).
    void WalkThemeProperties(CAppearanceThemePage& page, const std::string& where) {
        QPushButton* edit = nullptr;
        for (QPushButton* button : page.findChildren<QPushButton*>())
            if (button->text() == "&Edit...")
                edit = button;
        ASSERT_NE(edit, nullptr) << where << " has Edit...";
        page.ThemeList()->setCurrentIndex(page.ThemeList()->findText("Meadow"));
        ASSERT_EQ(page.ThemeList()->currentText(), "Meadow");
        WhenModalShown([&](QWidget* window) {
            m_themeWalked = true;
            Shoot(window, "theme-properties.png");
            WalkDialog(window, where + " > Edit...");
        });
        edit->click();
        Settle();
    }
    // Saves what the user sees of WINDOW as SHOT, at the size it opens with on a 1024x768
    // screen.
    void Shoot(QWidget* window, const QString& shot) {
        window->resize(window->size().boundedTo(QSize(1024, 768)));
        Settle();
        EXPECT_TRUE(window->grab().save(ScreenshotFolder() + "/" + shot)) << Text(shot);
    }
    void WalkActionWizard(CScriptEditorEmbedded& editor, const std::string& where) {
        WhenModalShown([&](QWidget* window) {
            auto* wizard = dynamic_cast<CPropertySheet*>(window);
            ASSERT_NE(wizard, nullptr) << "Add Action opens the action wizard";
            m_actionWizardPages = wizard->GetPageCount();
            WalkSheet(wizard, where + " > Add Action");
        });
        editor.Button(IDC_EMB_ADDACTION)->click();
        Settle();
    }
    // Checks every page a wizard reaches with Next, then cancels it.
    void WalkWizard(QWizard* wizard, const std::string& where) {
        std::vector<WizardPlace> places;
        std::set<int> seen;
        QElapsedTimer clock;
        clock.start();
        while (seen.insert(wizard->currentId()).second) {
            Settle();
            const std::string page = where + " > " + Text(wizard->currentPage()->title());
            places.push_back(PlaceOf(wizard));
            Check(wizard, page);
            if (wizard->currentPage()->isFinalPage() || wizard->nextId() == -1)
                break;
            const int before = wizard->currentId();
            wizard->next();
            // A page that works on its own (the build) moves on when it is done.
            while (wizard->currentId() != before && !wizard->currentPage()->isComplete() && clock.elapsed() < 30000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            Settle();
        }
        CheckSteady(places, where);
        m_wizardPages[where] = int(places.size());
        wizard->reject();
    }
    // Checks any other modal window, then closes it.
    void WalkDialog(QWidget* window, const std::string& where) {
        if (auto* sheet = dynamic_cast<CPropertySheet*>(window))
            return WalkSheet(sheet, where);
        if (auto* wizard = qobject_cast<QWizard*>(window))
            return WalkWizard(wizard, where);
        if (auto* preferences = dynamic_cast<CSAPrefsDialog*>(window))
            return WalkPreferences(preferences, where);
        Check(window, where);
        if (auto* dialog = qobject_cast<QDialog*>(window))
            dialog->reject();
    }
    // Checks every page of the Preferences tree, then cancels.
    void WalkPreferences(CSAPrefsDialog* dialog, const std::string& where) {
        for (QTreeWidgetItemIterator row(dialog->GetTree()); *row; ++row) {
            dialog->GetTree()->setCurrentItem(*row);
            Settle();
            const std::string page = Text((*row)->text(0));
            m_preferencesPages.insert(page);
            if (page == "Files")
                Shoot(dialog, "preferences-files.png");
            Check(dialog, where + " > " + page);
        }
        static_cast<QDialog*>(dialog)->reject();
    }
    // Chooses the window's command, walking the modal window it opens. Every sheet of the main
    // window offers Help.
    void Open(int command, const std::string& where) {
        bool opened = false;
        WhenModalShown([&](QWidget* window) {
            opened = true;
            if (qobject_cast<CPropertySheet*>(window) && !HelpButtonOf(window))
                m_faults.push_back(where + ": the sheet has no Help button");
            WalkDialog(window, where);
        });
        Frame().UpdateCommands();
        ASSERT_TRUE(Frame().Command(command)->isEnabled()) << where;
        Frame().Command(command)->trigger();
        Settle();
        EXPECT_TRUE(opened) << where << " opens a window";
    }

    // Checks a file dialog once it lists FOLDER's ENTRIES with their details, and saves what
    // the user sees as SHOT.
    void CheckFileDialog(QWidget* window, const std::string& where, const std::string& folder, int entries,
                         const QString& shot) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        ASSERT_NE(dialog, nullptr) << where << " opens a file dialog";
        ASSERT_TRUE(ListFolder(*dialog, QString::fromStdString(folder), entries))
            << where << " lists the folder's " << entries << " entries with their details";
        Check(dialog, where);
        for (const std::string& fault : CutEntries(dialog))
            m_faults.push_back(where + ": " + fault);
        EXPECT_TRUE(dialog->grab().save(ScreenshotFolder() + "/" + shot));
        dialog->reject();
    }

    std::vector<std::string> m_faults;
    CRecordingViewer m_viewer;
    CHelpViewer* m_previousViewer = nullptr;
    bool m_recording = false;
    int m_actionWizardPages = 0;
    bool m_themeWalked = false;
    bool m_customWalked = false;
    // The captions of the Preferences pages walked.
    std::set<std::string> m_preferencesPages;
    // The pages each wizard walked.
    std::map<std::string, int> m_wizardPages;
};

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += "\n  " + line;
    return text;
}

} // namespace

TEST_F(DialogWalk, NoMenuOfTheWindowGivesTwoEntriesOneLetter) {
    StartProgram();
    const std::vector<std::string> shared = SharedMenuMnemonics(Frame().menuBar());
    EXPECT_TRUE(shared.empty()) << Joined(shared);
}

TEST_F(DialogWalk, EveryDialogSheetPageAndWizardPageShowsItsTextsWhole) {
    StartProgram();
    m_t.Write("source/readme.txt", "Read me.");
    AddFolderFiles(m_t / "source");
    m_t.MakeFolder("work");
    Save(m_t / "work/walk.vrk");
    Doc().m_Preferences.BuildConfirm = 0;

    // The start-up dialog and, behind its new-project choice, the new-project wizard.
    Frame().m_runStartupDialog = [this](CStartupDialog& dialog) {
        WhenModalShown([this](QWidget* window) {
            Check(window, "Start New Project");
            static_cast<QDialog*>(window)->reject();
        });
        return dialog.DoModal();
    };
    Frame().Command(57600)->trigger();
    Settle();
    Frame().m_runStartupDialog = [](CStartupDialog&) { return int(IDCANCEL); };
    Doc().m_Preferences.ShowProjWizard = 1;
    WhenModalShown([this](QWidget* window) { WalkDialog(window, "New-project wizard"); });
    Frame().m_newProject(true);
    Settle();

    // Every command of the window that opens a dialog or sheet.
    std::set<CProjectSheets::Sheet> sheets;
    for (const FrameCommand& command : FrameCommandTable())
        if (command.sheet != CProjectSheets::none && *command.menu && sheets.insert(command.sheet).second)
            Open(command.id, std::string(command.menu) + " " + command.text);
    for (int id : {32958, 33051, 57664})
        Open(id, FindFrameCommand(id)->text);
    EXPECT_EQ(m_actionWizardPages, 2) << "the walk reached the action wizard";
    EXPECT_TRUE(m_themeWalked) << "the walk reached the theme's properties";
    EXPECT_TRUE(m_customWalked) << "the walk reached a custom screen's properties";
    EXPECT_EQ(m_preferencesPages.size(), 13u) << "the walk reached every page of Preferences";

    // Publish > Build through the publish wizard.
    Doc().m_Preferences.BuildWithWizard = 1;
    Open(CMainFrame::ID_PUBLISH_BUILD, "Publish wizard");
    EXPECT_EQ(m_wizardPages["New-project wizard"], 8);
    EXPECT_EQ(m_wizardPages["Publish wizard"], 3) << "the media, output and finished pages";

    EXPECT_TRUE(m_faults.empty()) << m_faults.size() << " faults:" << Joined(m_faults);
}

// File > Open and File > Save As show the folder's details whole: every column's heading, every
// entry in sight (a long name, a type, a date) and the side bar's places.
TEST_F(DialogWalk, OpenAndSaveAsShowTheFolderDetailsWhole) {
    KeepFileDialogStateIn(QString::fromStdString(m_t.MakeFolder("qt-settings")));
    StartProgram();
    const std::string folder = m_t.MakeFolder("projects");
    m_t.Write("projects/Setup of the accounting suite.vrk", "");
    m_t.Write("projects/Setup of the accounting suite.vrk.bak", "");
    m_t.Write("projects/readme.txt", std::string(123456, 'x'));
    m_t.MakeFolder("projects/Older versions");
    WriteProfileString("Defaults", "LastFileOpenDir", folder);
    const struct {
        int command;
        const char* where;
        int entries;
        const char* shot;
    } dialogs[] = {
        // Open lists the folders and the project files its first filter takes.
        {57601, "File > Open", 2, "file-open-dialog.png"},
        {57604, "File > Save As", 2, "file-save-as-dialog.png"},
    };
    for (const auto& each : dialogs) {
        bool opened = false;
        WhenModalShown([&](QWidget* window) {
            opened = true;
            CheckFileDialog(window, each.where, folder, each.entries, each.shot);
        });
        Frame().UpdateCommands();
        Frame().Command(each.command)->trigger();
        Settle();
        EXPECT_TRUE(opened) << each.where;
    }
    EXPECT_TRUE(m_faults.empty()) << m_faults.size() << " faults:" << Joined(m_faults);
}
