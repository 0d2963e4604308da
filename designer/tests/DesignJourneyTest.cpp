// What a user does in the design program, walked through the program's own set-up on the
// offscreen platform: a new project made, filled, saved and built (from the window and
// unattended) and its setup read back; every screen of the sample previewed; F1 in the dialogs
// and on an action reaching the help viewer.
#include "designer/tests/DesignProgramFixture.h"

#include "builder/ui/BldSettingsSetupFile.h"
#include "builder/ui/PubWizardData.h"
#include "builder/ui/PublishWizard.h"
#include "codeedit/ui/QNCodeEditorWnd.h"
#include "common/ui/VRKEdit.h"
#include "codeedit/ui/ScriptEditorEmbedded.h"
#include "common/ui/CRCCalculateDialog.h"
#include "common/ui/HistoryEdit.h"
#include "files/ui/AddTreeFileDialog.h"
#include "files/ui/DesignView.h"
#include "importers/registry/ui/ImportRegistryValuesDlg.h"
#include "model/document/ui/ScreenPreview.h"
#include "platform/HelpViewer.h"
#include "platform/qt/ModalDriver.h"
#include "platform/qt/PropertySheet.h"
#include "screenedit/ui/ScreenEditorWnd.h"
#include "screenedit/ui/ScreenPropertiesDisplayer.h"
#include "screenedit/ui/ScreenPropsCustom.h"
#include "screens/VRKCtrlBase.h"
#include "screens/VRKScreenCustom.h"
#include "screens/VRKScreenBase.h"
#include "screens/ui/tests/PreviewPicture.h"
#include "settings/ui/SAPrefsFoldersPage.h"
#include "shell/ui/ProjectSheets.h"
#include "shell/ui/MainTabbedView.h"
#include "shell/ui/StartupDialog.h"
#include "shell/ui/tests/ProgramRun.h"
#include "testsupport/FileContents.h"
#include "testsupport/SetupReadBack.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QWizard>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Static texts and slide shows are painted on the screen itself; every other control is a window
// of its own.
bool HasWindow(int type) { return type != CTRL_TYPE_STATICTEXT && type != CTRL_TYPE_SLIDESHOW; }

// Stands in for the help viewer. It opens nothing, keeps each topic string in the order asked and
// answers true, so a test can check both how often help was asked for and with what text.
class CRecordingViewer : public CHelpViewer {
public:
    bool DisplayTopic(const std::string& displayString) override {
        shown.push_back(displayString);
        return true;
    }
    std::vector<std::string> shown;
};

// The steps shared by the tests below. They go through Doc() and Frame(), which reach into the
// running program, so StartProgram() has to come first. Save() here hides the fixture's method of
// the same name: that one triggers command 57604, this one 57603, and it also checks that the
// document is no longer modified.
class DesignJourney : public DesignProgramFixture {
public:
    // The two files a user adds, by name with their contents.
    const std::vector<std::pair<std::string, std::string>> m_files = {
        {"readme.txt", "Read me first.\n"}, {"tool.dat", std::string(5000, 't') + "end"}};

    // A new project from File > New with the wizard taken to its end.
    void NewProjectThroughTheWizard() {
        Doc().m_Preferences.ShowProjWizard = 1;
        bool wizardShown = false;
        // The handler is set before the command is given, because the wizard keeps control until
        // it closes. wizardShown is read only after that, so a wizard that never opened fails the
        // test.
        WhenModalShown([&](QWidget* modal) {
            auto* wizard = qobject_cast<QWizard*>(modal);
            ASSERT_NE(wizard, nullptr) << "the new-project wizard opens";
            wizardShown = true;
            // Goes from page to page until Finish is visible. The limit of 20 steps ends the loop
            // if a page refuses to let the wizard go on; without it the test would hang there.
            for (int steps = 0; steps < 20 && !wizard->button(QWizard::FinishButton)->isVisible(); ++steps)
                wizard->next();
            wizard->button(QWizard::FinishButton)->click();
        });
        ASSERT_TRUE(Frame().m_newProject);
        Frame().m_newProject(true);
        Settle();
        EXPECT_TRUE(wizardShown);
    }
    // Project > Add Files with both files of the source folder.
    void AddTheTwoFiles() {
        for (const auto& [name, text] : m_files)
            m_t.Write("source/" + name, text);
        auto* view = dynamic_cast<CDesignView*>(Frame().TabbedView()->View(0));
        ASSERT_NE(view, nullptr);
        // Takes the place of running the dialog: it picks the folder and the mode, and its true
        // stands for the user's OK. The hook has to be in place before OnProjectAddFiles() is
        // called.
        view->m_runAddFilesDialog = [this](CAddTreeFileDialog& dialog) {
            dialog.setDirectory(QString::fromStdString(m_t / "source"));
            dialog.ModeButton(CAddTreeFileDialog::folderFiles)->click();
            return true;
        };
        view->OnProjectAddFiles();
        // Counts the whole archive list and not just what was added now, so this step needs a
        // project that has no archive files yet.
        ASSERT_EQ(Doc().m_ArchiveFiles.GetCount(), m_files.size());
    }
    // File > Save, the Save As dialog answered with PATH.
    void Save(const std::string& path) {
        // The path is captured by value because the chooser stays with the document after this
        // method has returned.
        Doc().SetSaveAsChooser([path](const std::string&, bool) { return path; });
        Frame().Command(57603)->trigger();
        ASSERT_TRUE(fs::is_regular_file(path));
        EXPECT_FALSE(Doc().IsModified());
    }
    // The contents in the order of m_files: the short text first, then 5,003 bytes (5,000 times
    // "t" and "end"). The read-back is compared as a whole list, so order counts as well as
    // content.
    std::vector<std::string> Contents() const {
        std::vector<std::string> contents;
        for (const auto& file : m_files)
            contents.push_back(file.second);
        return contents;
    }
};

} // namespace

// Both routes start from a freshly started program and a new project, and differ only in how the
// build is run. What comes out is checked in the same way for both.
TEST_F(DesignJourney, ANewProjectWithTwoFilesSavedAndBuiltFromTheWindowOrUnattendedReadsBackWhole) {
    const struct {
        const char* route;
        std::function<void(DesignJourney&, const std::string& project)> build;
    } routes[] = {
        {"Publish > Build from the window",
         [](DesignJourney& t, const std::string&) {
             // With both preferences off the command builds without asking anything first. The
             // output pane is read right after the trigger, so this route relies on the build
             // being finished when trigger() returns.
             t.Doc().m_Preferences.BuildWithWizard = 0;
             t.Doc().m_Preferences.BuildConfirm = 0;
             t.Frame().Command(CMainFrame::ID_PUBLISH_BUILD)->trigger();
             const std::string output = t.Frame().OutputEdit()->GetText();
             EXPECT_NE(output.find("Build completed successfully"), std::string::npos) << output;
         }},
        {"vrkdesign NEW.vrk /BUILD",
         [](DesignJourney& t, const std::string& project) {
             // Closes the window's program before a separate run opens the same project. Doc() and
             // Frame() must not be used again in this round. The later TearDown() calls do no
             // harm, since resetting an empty pointer does nothing.
             t.TearDown();
             // The command line names the project without a folder, so the run is started in the
             // project's own folder.
             const ProgramRun run =
                 RunProgram(t.m_t, "NEW.vrk /BUILD /STDOUT", fs::path(project).parent_path().string());
             EXPECT_EQ(run.status, 0) << run.out << run.err;
             EXPECT_NE(run.out.find("Build completed successfully"), std::string::npos) << run.out;
         }},
    };
    for (const auto& route : routes) {
        SCOPED_TRACE(route.route);
        StartProgram();
        NewProjectThroughTheWizard();
        AddTheTwoFiles();
        const std::string project = m_t / "work/NEW.vrk";
        fs::create_directories(m_t / "work");
        Save(project);
        route.build(*this, project);
        // Searches everything below the test's folder except bin, so a setup left from an earlier
        // round would be counted here too.
        const std::vector<std::string> setups = BuiltSetups();
        ASSERT_EQ(setups.size(), 1u) << "one setup made";
        EXPECT_EQ(ReadSetupBack(setups[0]), Contents());
        // Clears the ground for the next route: with the first round's setup still there, the
        // second would find two and fail the count. Removing a folder that went with "work"
        // already is no error, as remove_all() accepts a path that does not exist.
        TearDown();
        fs::remove_all(m_t / "work");
        for (const std::string& setup : setups)
            fs::remove_all(fs::path(setup).parent_path());
    }
}

// File > Save As onto a name where another user planted a link, in a folder both may write, that
// leads to the user's saved project elsewhere: the save is refused naming the link and its owner,
// both files are kept and the project stays modified under its own name.
TEST_F(DesignJourney, SaveAsOntoAnotherUsersLinkIsRefusedAndBothFilesAreKept) {
    if (geteuid() != 0)
        GTEST_SKIP() << "making a link of another user takes the superuser";
    StartProgram();
    NewProjectThroughTheWizard();
    const std::string project = m_t.MakeFolder("work") + "/mine.vrk";
    Save(project);
    // The bytes before the refused save, to compare with afterwards.
    const std::string saved = ReadFileText(project);
    const std::string planted = m_t.MakeFolder("shared") + "/planted.vrk";
    fs::create_symlink(project, planted);
    // lchown() changes the owner of the link itself; chown() would follow it and give away
    // mine.vrk instead. The number is the uid that the expected message names.
    ASSERT_EQ(lchown(planted.c_str(), 65534, 65534), 0);
    // Makes the document differ from what is on disk. A save that went through the link would then
    // change the bytes of mine.vrk, and the comparison below would see it.
    AddTheTwoFiles();
    ASSERT_TRUE(Doc().IsModified());

    Doc().SetSaveAsChooser([planted](const std::string&, bool) { return planted; });
    Frame().Command(57604)->trigger();
    ASSERT_FALSE(m_prompt->Messages().empty());
    // Only the last message is compared, but with its whole text, so any change of wording in the
    // refusal has to be made here as well.
    EXPECT_EQ(
        m_prompt->Messages().back().text,
        "XML save to file failed.\r\n" + planted +
            " is a symbolic link of another user, nobody (uid 65534): a save follows only a link "
            "of its own user or of root. Nothing was saved; the link and the file it leads to are "
            "kept.");
    EXPECT_EQ(ReadFileText(project), saved);
    // Reading the link shows that it is still a link to the same project, and was not replaced by
    // a file of the new content.
    EXPECT_EQ(fs::read_symlink(planted).string(), project);
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_EQ(Doc().GetPathName(), project);
}

TEST_F(DesignJourney, EveryScreenOfTheSampleIsPreviewedWithEveryControlAsAVisibleWindow) {
    // The test opens a copy, so nothing it does can touch the sample in the source tree.
    fs::copy(fs::path(VRK_SOURCE_DIR) / "samples", m_t / "project", fs::copy_options::recursive);
    CBuildSwitches switches;
    switches.projectPath = m_t / "project/sample.vrk";
    StartProgram(switches);
    std::vector<CVRKScreenBase*> screens;
    // Six lists: the screens before, after and during installing, and the same three for
    // uninstalling. The pointers gathered are borrowed from the document, so the lists must stay
    // as they are while the loop below runs.
    for (auto* list : {&Doc().m_BeforeInstallingScreens, &Doc().m_AfterInstallingScreens,
                       &Doc().m_DuringInstallingScreens.GetScreens(), &Doc().m_UninstallData.BeforeScreens,
                       &Doc().m_UninstallData.AfterScreens, &Doc().m_UninstallData.DuringScreens.GetScreens()})
        for (const auto& screen : *list)
            screens.push_back(screen.get());
    // Keeps the loop below from passing merely because there was little or nothing to preview.
    ASSERT_GE(screens.size(), 6u) << "the sample holds the screens of a new project";

    for (CVRKScreenBase* screen : screens) {
        SCOPED_TRACE(screen->GetName());
        std::set<int> wanted;
        std::map<int, int> typeOf;
        for (const auto& control : screen->GetControls())
            if (control->IsVisible() && HasWindow(control->GetType())) {
                wanted.insert(control->GetID());
                typeOf[control->GetID()] = control->GetType();
            }
        std::set<int> shown;
        bool previewed = false;
        // Queued before PreviewScreen() is called, since that call holds control while the preview
        // is open. The timer fires inside its event loop, looks at the window and closes it, which
        // lets the call return.
        QTimer::singleShot(0, [&] {
            QWidget* preview = ShownPreview();
            ASSERT_NE(preview, nullptr) << "the preview window is shown";
            previewed = true;
            for (QWidget* child : preview->findChildren<QWidget*>()) {
                bool number = false;
                // A control's window carries the control's ID as its object name, such as "100".
                // Children whose name is not a number are passed over, and a window without width
                // or height does not count as shown.
                const int id = child->objectName().toInt(&number);
                if (number && child->isVisible() && child->width() > 0 && child->height() > 0)
                    shown.insert(id);
            }
            // The file name comes from the screen's name in lower case with hyphens for spaces:
            // "Welcome" gives journey-preview-welcome.png.
            SaveFramedPicture(*preview, "journey-preview-" + QString::fromStdString(screen->GetName())
                                                                 .replace(' ', '-')
                                                                 .toLower() +
                                            ".png");
            preview->close();
        });
        PreviewScreen(Doc(), *screen, &Frame());
        EXPECT_TRUE(previewed);
        // Compared one way only: a wanted control without a window is reported, while further
        // numbered windows in the preview are accepted.
        std::vector<std::string> missing;
        for (int id : wanted)
            if (!shown.count(id))
                missing.push_back("ID " + std::to_string(id) + " of type " + std::to_string(typeOf[id]));
        EXPECT_TRUE(missing.empty()) << "controls without a visible window: " << ::testing::PrintToString(missing);
        if (screen->GetName() == "Welcome") {
            for (int button : {100, 102})
                EXPECT_TRUE(shown.count(button)) << "the Welcome screen's Next and Cancel: " << button;
        }
    }
}

TEST_F(DesignJourney, F1InTheDialogsAndOnAnActionReachesTheHelpViewerAtItsTopic) {
    StartProgram();
    // Made after StartProgram(), as the fixture does with its prompt, so that it lies on top of
    // what the program's own set-up installs.
    CInstalled<CHelpViewer, CRecordingViewer> viewer;
    const std::string help = "::/Program_Reference/";
    // Holds functions and not dialogs, so that each dialog is made only in its own round and is
    // gone before the next one takes the front.
    const struct {
        const char* dialog;
        std::function<QWidget*()> make;
        std::string page;
    } dialogs[] = {
        {"start-up", [this] { return new CStartupDialog(0, 1, &Frame()); }, "Topics/project_wizard_start.htm"},
        {"CRC calculator", [this] { return new CCRCCalculateDialog(&Frame()); }, "Topics/calculate_file_crc.htm"},
        {"registry import", [this] { return new CImportRegistryValuesDlg(&Frame()); },
         "Topics/import_registry_values.htm"},
    };
    for (const auto& d : dialogs) {
        viewer.shown.clear();
        std::unique_ptr<QWidget> dialog(d.make());
        dialog->show();
        // The key goes to the window in front, as a user's does.
        QApplication::setActiveWindow(dialog.get());
        SendKey(dialog.get(), Qt::Key_F1);
        ASSERT_EQ(viewer.shown.size(), 1u) << d.dialog;
        // Only the end of the topic string is fixed, for example
        // "::/Program_Reference/Topics/calculate_file_crc.htm>Varkona"; what comes before it may
        // vary.
        EXPECT_NE(viewer.shown[0].find(help + d.page + ">Varkona"), std::string::npos) << viewer.shown[0];
    }

    // On an action in the code editor: the action's own reference page.
    viewer.shown.clear();
    // Declared before the editor, so it is destroyed after it and the editor never outlasts its
    // parent window.
    QWidget page;
    CScriptEditorEmbedded editor;
    ASSERT_TRUE(editor.Create(&page));
    page.resize(600, 400);
    page.show();
    QApplication::setActiveWindow(&page);
    CQNCodeEditorWnd& code = *editor.GetCodeEditor();
    code.SetText("File.Copy(\"a\", \"b\");");
    // An empty selection, that is a caret, between the "C" and the "o" of "File.Copy". The topic
    // expected below is the full action name, so the word has to be found from a caret in its
    // middle.
    code.SetSel({{0, 6}, {0, 6}});
    SendKey(&code, Qt::Key_F1);
    // The text after << is evaluated only when the check fails, and then there is a first message
    // to show.
    EXPECT_TRUE(m_prompt->Messages().empty()) << m_prompt->Messages()[0].text;
    ASSERT_EQ(viewer.shown.size(), 1u);
    EXPECT_NE(viewer.shown[0].find(help + "Actions/File.Copy.htm>Varkona"), std::string::npos) << viewer.shown[0];
}

TEST_F(DesignJourney, ACustomScreenWithEveryKindOfControlShowsEachOnTheScreenEditorsCanvas) {
    StartProgram();
    // The document's list holds the screen from AddTail() on, so the test does not delete it. The
    // pointer stays good for as long as the program runs.
    auto* screen = new CVRKScreenCustom;
    screen->SetName("Custom");
    Doc().m_BeforeInstallingScreens.AddTail(screen);
    const int types[] = {CTRL_TYPE_BUTTON,      CTRL_TYPE_STATICTEXT, CTRL_TYPE_SCROLLTEXT,  CTRL_TYPE_COMBOBOX,
                         CTRL_TYPE_RADIOBUTTON, CTRL_TYPE_EDIT,       CTRL_TYPE_PROGRESSBAR, CTRL_TYPE_PACKAGETREE,
                         CTRL_TYPE_CHECKBOX,    CTRL_TYPE_LISTBOX,    CTRL_TYPE_GROUPBOX,    CTRL_TYPE_SLIDESHOW};
    std::vector<std::string> withoutWindow;
    bool opened = false;
    size_t added = 0;
    WhenModalShown([&](QWidget* sheet) {
        CScreenPropsCustom* page = sheet->findChild<CScreenPropsCustom*>();
        ASSERT_NE(page, nullptr) << "the Custom page is in the screen's sheet";
        opened = true;
        CScreenEditorWnd& canvas = *page->Canvas();
        // The page has to be the current tab, because widgets on a hidden tab are not visible and
        // every control would be reported below.
        if (auto* tabs = sheet->findChild<QTabWidget*>())
            tabs->setCurrentIndex(tabs->indexOf(page));
        sheet->resize(900, 760);
        Settle();
        // Below the banner, in two columns.
        int x = 10, y = 70;
        for (int type : types) {
            // The rectangle has a position but no size; the step below uses the height that the
            // control really got.
            CVRKCtrlBase* control = canvas.Model().AddControl({x, y, x, y}, type);
            if (!control) {
                withoutWindow.push_back("type " + std::to_string(type) + " (not created)");
                continue;
            }
            ++added;
            // A control 30 high moves y from 70 to 108. Once y passes 280 the next control starts
            // at 70 again, 240 further right, so x goes from 10 to 250.
            y += control->GetRect().Height() + 8;
            if (y > 280) {
                y = 70;
                x += 240;
            }
        }
        canvas.Model().DeselectAllControls();
        Settle();
        for (const auto& control : screen->GetControls()) {
            // The cast gives null both for a control without a window and for a preview that is no
            // widget. Either counts as missing if the type should have a window.
            auto* window = dynamic_cast<QWidget*>(control->GetPreviewWindow());
            // The canvas draws a progress bar itself; its window shows only when the screen runs.
            const bool windowed = HasWindow(control->GetType()) && control->GetType() != CTRL_TYPE_PROGRESSBAR;
            // Being visible is not enough: the window must also lie inside the canvas, so a
            // control that popped up as a window of its own is reported.
            if (windowed && (!window || !window->isVisible() || !canvas.isAncestorOf(window)))
                withoutWindow.push_back("type " + std::to_string(control->GetType()));
        }
        const QString folder = QDir(QCoreApplication::applicationDirPath() + "/../test-screenshots").absolutePath();
        QDir().mkpath(folder);
        EXPECT_TRUE(canvas.grab().toImage().save(folder + "/journey-screen-editor.png"));
        static_cast<CPropertySheet*>(sheet)->PressButton(IDOK);
    });
    CScreenPropertiesDisplayer displayer;
    // Returns once the handler has pressed OK. The checks after it read what the handler noted,
    // and "opened" tells a sheet without faults from a handler that never ran or gave up early.
    displayer.Show(screen, &Frame());
    EXPECT_TRUE(opened);
    EXPECT_EQ(added, std::size(types));
    EXPECT_TRUE(withoutWindow.empty()) << ::testing::PrintToString(withoutWindow);
}

// Five places that ask for a folder, each brought to its question in its own way. Where a sheet is
// needed, the handler is set before ShowSheet(), which holds control until the handler closes the
// sheet.
TEST_F(DesignJourney, EachBrowseButtonAsksTheFolderPickerInstalledOnTopOfTheProgramsOwn) {
    StartProgram();
    const struct {
        const char* where;
        std::function<void(DesignJourney&)> browse;
    } buttons[] = {
        {"Build Settings, the setup file's output folder",
         [](DesignJourney& t) {
             WhenModalShown([](QWidget* sheet) {
                 auto* page = sheet->findChild<CBldSettingsSetupFile*>();
                 ASSERT_NE(page, nullptr);
                 page->OnBrowse();
                 static_cast<CPropertySheet*>(sheet)->PressButton(IDCANCEL);
             });
             t.Frame().ShowSheet(CProjectSheets::buildSettings, 0);
         }},
        {"Preferences, the folders page's theme folders",
         [](DesignJourney& t) {
             WhenModalShown([](QWidget* sheet) {
                 auto* page = sheet->findChild<CSAPrefsFoldersPage*>();
                 ASSERT_NE(page, nullptr);
                 // Clicks each button labelled "New" on the page. As one question in all is
                 // expected, a second such button that also asked would fail the count.
                 for (QPushButton* button : page->findChildren<QPushButton*>())
                     if (button->text() == "New")
                         button->click();
                 qobject_cast<QDialog*>(sheet)->reject();
             });
             t.Frame().ShowSheet(CProjectSheets::preferences, 0);
         }},
        {"the publish wizard's output location",
         [](DesignJourney& t) {
             CPubWizardData data;
             // The page is used by itself, without its wizard, so it has to be given a
             // configuration: the project's first, which must exist.
             data.m_pConfig = t.Doc().m_BuildConfigMgr.GetConfigs()[0];
             CPublishWizardOutputLocation page(&data, t.Doc());
             page.OnBrowse();
         }},
        {"a text field's Insert Folder Path",
         [](DesignJourney&) {
             CVRKEdit edit;
             edit.InsertFolderPath();
         }},
        {"the theme manager looking for a missing theme",
         [](DesignJourney& t) { t.Doc().m_Themes.LocateMissingTheme("Gone"); }},
    };
    for (const auto& button : buttons) {
        // A new picker for each round, so its count starts at zero and no earlier question is
        // included.
        CTestFolderPicker picker;
        button.browse(*this);
        // Lets queued events run before counting, so that a question asked a moment late is
        // counted too.
        Settle();
        EXPECT_EQ(picker.Questions().size(), 1u) << button.where;
    }
}
