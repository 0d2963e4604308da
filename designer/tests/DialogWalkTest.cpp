// A walk through every dialog, sheet page and wizard page of the design program, as a user opens
// them from the window: each text must fit its control, no two controls of a page or a menu
// share the letter Alt reaches them with, and a wizard keeps its size and its buttons' places on
// every page.
#include "designer/tests/DesignProgramFixture.h"
#include "designer/tests/WindowChecks.h"

#include "builder/config/BuildConfig.h"
#include "builder/ui/PublishWizard.h"
#include "platform/AppProfile.h"
#include "codeedit/ui/ScriptEditorEmbedded.h"
#include "codeedit/ui/ScriptPage.h"
#include "shell/ui/FrameCommands.h"
#include "shell/ui/StartupDialog.h"

#include <QElapsedTimer>
#include <QFileDialog>
#include <QMenuBar>
#include <QWizard>

#include <set>

namespace {

using namespace windowchecks;

class DialogWalk : public DesignProgramFixture {
public:
    // Adds what WINDOW shows cut or with a shared letter, naming WHERE.
    void Check(QWidget* window, const std::string& where) {
        Settle();
        for (const std::string& fault : CutTexts(window))
            m_faults.push_back(where + ": " + fault);
        for (const std::string& fault : SharedMnemonics(window))
            m_faults.push_back(where + ": " + fault);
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
        Check(window, where);
        if (auto* dialog = qobject_cast<QDialog*>(window))
            dialog->reject();
    }
    // Chooses the window's command, walking the modal window it opens.
    void Open(int command, const std::string& where) {
        bool opened = false;
        WhenModalShown([&](QWidget* window) {
            opened = true;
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
    int m_actionWizardPages = 0;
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
