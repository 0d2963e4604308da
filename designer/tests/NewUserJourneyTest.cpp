// The design window as a new user meets it, through the program's own set-up on the offscreen
// platform: files and a language added from the project's and the program's folders are kept
// through those folders' constants and still build; a Custom screen comes from the gallery into
// the screen editor; the session variables grid shows its names.
#include "designer/tests/DesignProgramFixture.h"

#include "builder/ui/PubWizardData.h"
#include "builder/ui/PublishWizard.h"
#include "common/ui/HistoryEdit.h"
#include "files/ui/AddTreeFileDialog.h"
#include "files/ui/DesignView.h"
#include "model/SetupFileData.h"
#include "model/base/StaticLanguageManager.h"
#include "model/base/VRKLanguageMap.h"
#include "model/document/ui/LanguageManager.h"
#include "platform/qt/MnemonicLabels.h"
#include "platform/qt/ModalDriver.h"
#include "platform/qt/PropertyGrid.h"
#include "platform/qt/PropertySheet.h"
#include "screenedit/ScreenListEdits.h"
#include "screenedit/ui/ScreenEditorWnd.h"
#include "screenedit/ui/ScreenPropsCustom.h"
#include "screenedit/ui/ScreensManagerPage.h"
#include "screens/VRKScreenBase.h"
#include "settings/projectsettings/ui/GenDesignSessionVariablesPg.h"
#include "settings/projectsettings/ui/ProjectWizard.h"
#include "shell/ui/MainTabbedView.h"
#include "testsupport/SetupReadBack.h"

#include <QApplication>
#include <QDir>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableView>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>

namespace fs = std::filesystem;

namespace {

// The labels of WINDOW, on any of its pages, that show an "&" meant as a mnemonic mark, each
// with the window's title. Every page of a sheet is shown once first, as a user goes through them.
void CollectShownMarks(QWidget* window, std::vector<std::string>& found) {
    // Activating a page and letting its events run gives pages that are set up only when shown the
    // chance to do so. A window that is not a property sheet goes straight to the label search,
    // which takes in nested children and hidden pages too.
    if (auto* sheet = qobject_cast<CPropertySheet*>(window))
        for (int page = 0; page < sheet->GetPageCount(); ++page) {
            sheet->SetActivePage(page);
            QCoreApplication::processEvents();
        }
    for (const QLabel* label : window->findChildren<QLabel*>())
        if (ShowsMnemonicMark(label))
            found.push_back(window->windowTitle().toStdString() + ": " + label->text().toStdString());
}

class NewUserJourney : public DesignProgramFixture {
public:
    // Three files of the "source" folder added: two texts and a program.
    void AddThreeFiles() {
        // Each file holds its own name as its content, so setup.exe is a program by its extension
        // only. The filter test counts on exactly one such file among the three.
        for (const char* name : {"a.txt", "b.txt", "setup.exe"})
            m_t.Write(std::string("source/") + name, name);
        AddFolderFiles(m_t / "source");
        ASSERT_EQ(Doc().m_ArchiveFiles.GetCount(), 3u);
    }
};

} // namespace

TEST_F(NewUserJourney, FilesAndALanguageFromTheProjectsOrTheProgramsFolderAreKeptThroughTheirConstantsAndBuild) {
    StartProgram();
    // The project is saved before anything is added, because #PROJECTFILEDIR# needs a project file
    // whose folder it can stand for. The three folders cover one case each: below the project,
    // below the program, and below neither.
    fs::create_directories(m_t / "work");
    Save(m_t / "work/P.vrk");
    m_t.Write("work/files/readme.txt", "Read me.\n");
    m_t.Write("bin/Data/Extras/tool.dat", "tool");
    m_t.Write("elsewhere/other.txt", "other");
    for (const char* folder : {"work/files", "bin/Data/Extras", "elsewhere"})
        AddFolderFiles(m_t / folder);

    std::vector<std::pair<std::string, std::string>> stored;
    for (const auto& entry : Doc().m_ArchiveFiles) {
        stored.emplace_back(entry->Source, entry->FullName);
        EXPECT_EQ(entry->Missing, 0) << entry->FullName << " is found on this machine";
    }
    // With the project in work and the program in bin, work/files/readme.txt is kept as
    // #PROJECTFILEDIR#/files/readme.txt and bin/Data/Extras/tool.dat as
    // #VRKDIR#/Data/Extras/tool.dat. The elsewhere folder lies under neither and keeps its full
    // path. The rows are in the order in which the folders were added, since the comparison is by
    // position.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"#PROJECTFILEDIR#/files", "#PROJECTFILEDIR#/files/readme.txt"},
        {"#VRKDIR#/Data/Extras", "#VRKDIR#/Data/Extras/tool.dat"},
        {m_t / "elsewhere", m_t / "elsewhere/other.txt"},
    };
    EXPECT_EQ(stored, expected);

    // Languages > Browse with the program's German module.
    ASSERT_EQ(std::count_if(Doc().m_Languages.begin(), Doc().m_Languages.end(),
                            [](const auto& language) { return language->m_strName == "German"; }),
              0)
        << "a new project starts without German";
    bool browsed = false;
    // Each handler is set before the call that opens its window: this one before ShowSheet, the
    // inner one before OnBrowse. The file dialog is answered while OnBrowse is still running, and
    // only then is OK pressed on the sheet.
    WhenModalShown([&](QWidget* sheet) {
        auto* page = sheet->findChild<CLanguageManager*>();
        ASSERT_NE(page, nullptr);
        WhenModalShown([this](QWidget* dialog) {
            auto* files = qobject_cast<QFileDialog*>(dialog);
            ASSERT_NE(files, nullptr) << "Browse asks for the language module";
            files->selectFile(QString::fromStdString(m_t / "bin/Languages/German.xml"));
            // QFileDialog declares accept as protected, while in QDialog it is public. The call
            // goes through the base class and, being virtual, still runs the file dialog's own
            // version.
            static_cast<QDialog*>(files)->accept();
        });
        page->OnBrowse();
        browsed = true;
        static_cast<CPropertySheet*>(sheet)->PressButton(IDOK);
    });
    ASSERT_TRUE(Frame().ShowSheet(CProjectSheets::languages, 0));
    EXPECT_TRUE(browsed);
    const auto german = std::find_if(Doc().m_Languages.begin(), Doc().m_Languages.end(),
                                     [](const auto& language) { return language->m_strName == "German"; });
    ASSERT_NE(german, Doc().m_Languages.end());
    EXPECT_EQ((*german)->m_strMsgFile, "#VRKDIR#/Languages/German.xml");
    // The streamed text is evaluated only when the check fails, so the first message is not read
    // from an empty list.
    EXPECT_TRUE(m_prompt->Messages().empty()) << m_prompt->Messages()[0].text;

    // The project builds with them all from the window, and the setup holds every file.
    Save(m_t / "work/P.vrk");
    // With the wizard and the confirmation turned off, the build command has no window to wait
    // for, and the output can be read as soon as trigger returns.
    Doc().m_Preferences.BuildWithWizard = 0;
    Doc().m_Preferences.BuildConfirm = 0;
    Frame().Command(CMainFrame::ID_PUBLISH_BUILD)->trigger();
    const std::string output = Frame().OutputEdit()->GetText();
    EXPECT_NE(output.find("Build completed successfully"), std::string::npos) << output;
    const std::vector<std::string> setups = BuiltSetups();
    ASSERT_EQ(setups.size(), 1u);
    std::vector<std::string> contents = ReadSetupBack(setups[0]);
    // Sorting makes the check independent of the order in which the setup stores its files. The
    // expected list is in byte order, so the capital R comes before the small letters.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"Read me.\n", "other", "tool"}));
}

TEST_F(NewUserJourney, ACustomScreenAddedFromTheGalleryOpensInTheScreenEditor) {
    StartProgram();
    // The count before the addition is also the index at which the new screen must stand, as it is
    // expected at the end of the list.
    const size_t before = Doc().m_BeforeInstallingScreens.GetCount();
    bool edited = false;
    WhenModalShown([&](QWidget* screens) {
        // The first list of screens is the one before installing.
        auto* sheet = static_cast<CPropertySheet*>(screens);
        CScreensManagerPage* page = ShowFirstScreensList(*sheet);
        ASSERT_NE(page, nullptr);
        AddScreenOfType(*page, "Custom");
        // Set before the properties command, which opens this second sheet over the first. Inside
        // this handler the name sheet means the properties sheet; after it, the screens sheet
        // again.
        WhenModalShown([&](QWidget* sheet) {
            auto* custom = sheet->findChild<CScreenPropsCustom*>();
            ASSERT_NE(custom, nullptr) << "the added screen opens on its Custom page";
            if (auto* tabs = sheet->findChild<QTabWidget*>())
                tabs->setCurrentIndex(tabs->indexOf(custom));
            sheet->resize(900, 700);
            Settle();
            EXPECT_EQ(custom->Canvas()->Model().GetScreen()->GetLanguageManager().GetMessage("IDS_HEADER_TEXT"),
                      "Custom Screen")
                << "the canvas draws the texts of the language shown, not their IDs";
            EXPECT_FALSE(custom->Canvas()->Model().GetScreen()->GetControls().IsEmpty())
                << "the gallery's Custom screen comes with its controls";
            EXPECT_TRUE(sheet->grab().save(ScreenshotFolder() + "/journey-custom-screen-from-gallery.png"));
            edited = true;
            static_cast<CPropertySheet*>(sheet)->PressButton(IDOK);
        });
        page->OnCommand(ID_SCREENS_PROPERTIES);
        // Pressed once the properties sheet has closed. The screen is looked for in the document
        // only after ShowSheet returns, so this OK must carry the addition over.
        sheet->PressButton(IDOK);
    });
    ASSERT_TRUE(Frame().ShowSheet(CProjectSheets::screens, 0));
    EXPECT_TRUE(edited);
    ASSERT_EQ(Doc().m_BeforeInstallingScreens.GetCount(), before + 1);
    EXPECT_EQ(Doc().m_BeforeInstallingScreens[before]->GetName(), "Custom");
}

TEST_F(NewUserJourney, TheSessionVariablesGridShowsEachVariablesName) {
    StartProgram();
    std::vector<std::string> names;
    WhenModalShown([&](QWidget* sheet) {
        auto* page = sheet->findChild<CGenDesignSessionVariablesPg*>();
        ASSERT_NE(page, nullptr);
        sheet->resize(720, 520);
        Settle();
        // The iterator visits every item at every depth, group rows included, so the later check
        // for empty names covers those as well. The names are copied out because they are compared
        // after the sheet has closed.
        for (QTreeWidgetItemIterator row(page->Grid()->GetView()); *row; ++row)
            names.push_back((*row)->text(0).toStdString());
        EXPECT_TRUE(sheet->grab().save(ScreenshotFolder() + "/journey-session-variables.png"));
        static_cast<CPropertySheet*>(sheet)->PressButton(IDCANCEL);
    });
    Frame().Command(33069)->trigger();
    // The list also stays empty when the command opens no sheet or the page is not found, so this
    // stops the test before the checks on single names.
    ASSERT_FALSE(names.empty());
    for (const char* name : {"%ProductName%", "%CompanyName%"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name << " shows its name";
    EXPECT_EQ(std::count(names.begin(), names.end(), std::string()), 0) << "no row without a name";
}

// A label's "&" marks its key and is never shown, on any page of any sheet the window opens.
TEST_F(NewUserJourney, NoSheetOrPageShowsALabelsMnemonicMark) {
    StartProgram();
    std::vector<std::string> found;
    std::vector<int> opened;
    // A fresh handler is set for each sheet, and Escape closes the sheet so that ShowSheet can
    // return and the loop go on. Recording the index in the handler, not in the loop, lets the
    // count below tell a sheet that really opened from one that was only asked for.
    for (int sheet = 0; sheet < CProjectSheets::sheetCount; ++sheet) {
        WhenModalShown([&](QWidget* window) {
            opened.push_back(sheet);
            CollectShownMarks(window, found);
            SendKey(window, Qt::Key_Escape);
        });
        Frame().ShowSheet(CProjectSheets::Sheet(sheet), 0);
    }
    EXPECT_EQ(opened.size(), size_t(CProjectSheets::sheetCount)) << "every sheet opened";
    // The two wizards of the window.
    CProjectWizard projectWizard(Doc(), &Frame());
    CollectShownMarks(&projectWizard, found);
    CPubWizardData data;
    CPublishWizard publishWizard(data, Doc(), CPublishWizardServices(), &Frame());
    CollectShownMarks(&publishWizard, found);
    // Comparing with an empty list, not just counting, makes a failure print the window title and
    // text of each label at fault.
    EXPECT_EQ(found, std::vector<std::string>());
}

// Undoing back to the state the project was saved in leaves nothing to save, and the title says
// so; a step away from it, it is modified again.
TEST_F(NewUserJourney, UndoBackToTheSavedStateLeavesTheProjectUnmodified) {
    StartProgram();
    AddThreeFiles();
    fs::create_directories(m_t / "work");
    Save(m_t / "work/saved.vrk");
    EXPECT_EQ(Frame().windowTitle().toStdString(), "saved - Varkona");
    QTableView* table = View(0).GetTable();
    // Row 1 alone is selected, so exactly one of the three files is removed, in one step that one
    // undo can take back.
    table->clearSelection();
    table->selectionModel()->select(View(0).GetModel()->index(1, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The selection was changed from code, so the commands are brought up to date first: a
    // disabled action ignores trigger.
    Frame().UpdateCommands();
    Frame().Command(CDesignView::kRemoveSelected)->trigger();
    ASSERT_TRUE(Doc().IsModified());
    EXPECT_EQ(Frame().windowTitle().toStdString(), "saved* - Varkona");

    Frame().Command(CMainFrame::ID_EDIT_UNDO)->trigger();
    EXPECT_FALSE(Doc().IsModified()) << "back where it was saved";
    EXPECT_EQ(Frame().windowTitle().toStdString(), "saved - Varkona");
    // Redo moves away from the saved state and the second undo comes back to it, so the saved
    // point must survive steps in both directions and not just the first undo.
    Frame().Command(CMainFrame::ID_EDIT_REDO)->trigger();
    EXPECT_TRUE(Doc().IsModified());
    Frame().Command(CMainFrame::ID_EDIT_UNDO)->trigger();
    EXPECT_FALSE(Doc().IsModified());
}

// Each status pane is as wide as its text needs, a large project's statistics included.
TEST_F(NewUserJourney, TheStatusPanesFitTheirTexts) {
    StartProgram();
    Frame().resize(1000, 600);
    auto* statistics = Frame().statusBar()->findChild<QLabel*>("Pane59142");
    ASSERT_NE(statistics, nullptr);
    // The texts are set directly on the panes, so their widths are tested at the size of a large
    // project without adding thousands of files.
    statistics->setText("Project: 12,345 files (1,234.56 MB), 1,234 folders");
    Frame().SelectionPane()->setText("12,345 selected (1,234.56 MB)");
    Frame().ItemsPane()->setText("12,345 items (Filtered)");
    Settle();
    for (QLabel* pane : {statistics, Frame().SelectionPane(), Frame().ItemsPane()})
        EXPECT_GE(pane->width(), pane->fontMetrics().horizontalAdvance(pane->text())) << pane->text().toStdString();
}

// The filter box names a filter only while it decides what the lists show; choosing one applies it.
TEST_F(NewUserJourney, TheFilterBoxSaysWhenNoFilterIsApplied) {
    StartProgram();
    AddThreeFiles();
    QComboBox* box = Frame().FiltersCombo();
    ASSERT_NE(box, nullptr);
    // With no current item the box shows its placeholder, so an index below 0 is read as the
    // placeholder text and any other as the item's own text.
    const auto shown = [box] { return (box->currentIndex() < 0 ? box->placeholderText() : box->currentText()).toStdString(); };
    QAction* toggle = Frame().Command(CMainFrame::ID_TOGGLE_FILTER);
    ASSERT_FALSE(toggle->isChecked());
    EXPECT_EQ(shown(), "No filter");
    EXPECT_EQ(View(0).GetModel()->rowCount(), 3);

    const int executables = box->findText("Executables");
    ASSERT_GE(executables, 0);
    box->setCurrentIndex(executables);
    // Qt emits activated only when the user picks an item, not for setCurrentIndex, so the signal
    // is sent by hand to complete the choice.
    emit box->activated(executables);
    EXPECT_TRUE(toggle->isChecked()) << "the chosen filter applies";
    EXPECT_EQ(shown(), "Executables");
    ASSERT_EQ(View(0).GetModel()->rowCount(), 1);
    EXPECT_EQ(View(0).GetModel()->EntryAt(0)->FileName, "setup.exe");

    // Turning the filter off brings back all three rows and the placeholder, but the choice is
    // remembered: turning it on again gives Executables and its one row without choosing anew.
    toggle->trigger();
    EXPECT_EQ(shown(), "No filter");
    EXPECT_EQ(View(0).GetModel()->rowCount(), 3);
    toggle->trigger();
    EXPECT_EQ(shown(), "Executables");
    EXPECT_EQ(View(0).GetModel()->rowCount(), 1);
}

// Add Files starts in the saved project's folder, later in the folder last added from.
TEST_F(NewUserJourney, AddFilesStartsInTheProjectsFolderThenInTheLastOneUsed) {
    StartProgram();
    fs::create_directories(m_t / "projects");
    Save(m_t / "projects/demo.vrk");
    m_t.Write("source/a.txt", "a");
    std::vector<std::string> starts;
    // The hook takes the place of running the dialog. It notes the starting folder before changing
    // it, then answers as a user who goes to the source folder and adds its files; returning true
    // stands for accepting.
    View(0).m_runAddFilesDialog = [&](CAddTreeFileDialog& dialog) {
        starts.push_back(dialog.directory().absolutePath().toStdString());
        dialog.setDirectory(QString::fromStdString(m_t / "source"));
        dialog.ModeButton(CAddTreeFileDialog::folderFiles)->click();
        return true;
    };
    // The first call must start in projects, where the project was saved. It adds from source, so
    // the second call must start there.
    View(0).OnProjectAddFiles();
    View(0).OnProjectAddFiles();
    EXPECT_EQ(starts, (std::vector<std::string>{m_t / "projects", m_t / "source"}));
}

