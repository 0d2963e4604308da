// Adding files, folders, folder trees and folder references to a file view.
#include "common/PathFunctions.h"
#include "files/FileEntryText.h"
#include "files/ui/AddTreeFileDialog.h"
#include "files/ui/DesignView.h"
#include "files/ui/WorkingProgress.h"
#include "model/SetupFileData.h"
#include "model/document/DesignDoc.h"
#include "platform/AppProfile.h"
#include "platform/qt/ModalDriver.h"
#include "testsupport/FileFault.h"
#include "testsupport/InstalledService.h"
#include "testsupport/TestRoots.h"

#include <QItemSelectionModel>
#include <QMessageBox>
#include <QRadioButton>
#include <QTableView>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <cerrno>

namespace fs = std::filesystem;

namespace {

// A working dialog that asks to stop after a number of files.
class StopAfter : public CWorkingProgress {
public:
    // The number given is how many checks pass before the stop. The check that follows them asks
    // for it.
    explicit StopAfter(int pumps) : m_left(pumps) {}
    void Show(bool show) override { shown += show ? 1 : 0; }
    void SetStatus(const std::string& text) override { last = text; }
    // With 4, the counter goes 3, 2, 1, 0 and four checks answer false. The fifth makes it -1 and
    // answers true. As the counter keeps falling, later checks ask to stop as well.
    bool PumpAndCheckCancel() override { return --m_left < 0; }
    int shown = 0;
    std::string last;

private:
    int m_left;
};

// Each test starts from an empty document and the same small tree on disk. The files reach the
// view through its dialog hooks or by direct calls, and the results are read from the document's
// lists, not just from the rows on screen.
class DesignViewAddTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy(std::string(VRK_SOURCE_DIR) + "/data", m_t.MakeFolder("bin"), fs::copy_options::recursive);
        m_doc = std::make_unique<CDesignDoc>(&m_run);
        // The undo list starts again with the empty document as its first state, so a single Undo
        // after one add leads back to an empty list.
        m_doc->ClearUndoList();
        m_doc->SaveUndoState();
        // A tree with a path longer than 260 characters.
        m_root = m_t.MakeFolder("tree");
        // The two folder names and the "tree/" before them make 246 characters. The temporary root
        // in front brings the folder past 260, even without a file name.
        m_long = "tree/" + std::string(120, 'x') + "/" + std::string(120, 'y');
        // b.txt is written before a.txt, so the order a, b that the tests expect cannot come from
        // the order of creation.
        for (const char* file : {"b.txt", "a.txt", "sub1/c.txt", "sub1/deep/d.txt", "sub2/e.txt"})
            m_t.Write(std::string("tree/") + file, file);
        m_t.Write(m_long + "/long-name-file.txt", "long");
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // path that turned out too short on this machine.
        ASSERT_GT((m_t / m_long).size(), 260u);
    }
    // Kind 0 works on m_ArchiveFiles and kind 1 on m_ExternalFiles. The initial update is done
    // here, so a test gets a view that is ready for commands.
    std::unique_ptr<CDesignView> View(int kind) {
        auto view = std::make_unique<CDesignView>(*m_doc, kind);
        view->OnInitialUpdate();
        return view;
    }
    // The list's files below the tree, in list order.
    std::vector<std::string> Added(const CObjectList<CSetupFileData>& list) {
        std::vector<std::string> names;
        // The root and the separator after it are cut off, so "<root>/sub1/c.txt" gives
        // "sub1/c.txt". Each FullName must lie below m_root: substr throws when the name is
        // shorter than the part cut.
        for (const auto& entry : list)
            names.push_back(entry->FullName.substr(m_root.size() + 1));
        return names;
    }
    // Add Files with the mode and the folder chosen in the dialog.
    void AddFiles(CDesignView& view, int mode, const std::vector<std::string>& files = {}) {
        // The hook stands in for running the dialog, and its return value of true means the user
        // accepted. It refers to this call's mode and files, so it is good only until AddFiles
        // returns. Each call sets a new one.
        view.m_runAddFilesDialog = [&](CAddTreeFileDialog& dialog) {
            dialog.setDirectory(ToQtPath(m_root));
            dialog.ModeButton(mode)->click();
            if (!files.empty()) {
                QStringList names;
                for (const std::string& file : files)
                    names.append("\"" + QString::fromStdString(file) + "\"");
                // Each name is quoted and the names are joined by blanks, the form a file dialog's
                // name box uses for several files: "Tool.EXE" "notes". With no names given, the
                // selection is left alone, as the folder modes need none.
                dialog.selectFile(names.join(' '));
            }
            return true;
        };
        view.OnProjectAddFiles();
    }
    static QString ToQtPath(const std::string& path) { return QString::fromStdString(path); }

    CTestRoots m_t;
    CTestPrompt m_prompt;
    // The document is given a pointer to this state. Members are destroyed in reverse order, so
    // this one must stay declared before m_doc to outlive it.
    CDesignRunState m_run;
    std::unique_ptr<CDesignDoc> m_doc;
    std::string m_root;
    std::string m_long;
};

} // namespace

TEST_F(DesignViewAddTest, ATreeAddsEveryFileOnceFolderFilesFirstAndPutsTheBaseFolderBack) {
    auto view = View(0);
    // A base folder that has nothing to do with the tree is set first, so that a changed value
    // after the add would show.
    m_doc->m_ProjectData.BaseFolderArchive = m_t / "elsewhere";
    AddFiles(*view, CAddTreeFileDialog::folderTree);
    // A folder's own files come first, by name, then its subfolders, by name. So sub1/c.txt stands
    // before sub1/deep/d.txt, and the folder of x's comes last. The substr(5) takes "tree/" off
    // the long path.
    const std::vector<std::string> expected = {
        "a.txt", "b.txt", "sub1/c.txt", "sub1/deep/d.txt", "sub2/e.txt", m_long.substr(5) + "/long-name-file.txt"};
    EXPECT_EQ(Added(m_doc->m_ArchiveFiles), expected);
    EXPECT_EQ(view->GetModel()->rowCount(), 6);
    // Destinations below the chosen folder, the list's own base folder kept.
    EXPECT_EQ(m_doc->m_ArchiveFiles[0]->Dest, "%AppFolder%");
    // Entry 3 is sub1/deep/d.txt. Its folder relative to the chosen one is appended with
    // backslashes, while an entry directly in the chosen folder, as entry 0, gets the plain
    // "%AppFolder%".
    EXPECT_EQ(m_doc->m_ArchiveFiles[3]->Dest, "%AppFolder%\\sub1\\deep");
    EXPECT_EQ(m_doc->m_ArchiveFiles[5]->Dest, "%AppFolder%\\" + std::string(120, 'x') + "\\" + std::string(120, 'y'));
    EXPECT_EQ(m_doc->m_ArchiveFiles[0]->RTSource, kArchiveMarker);
    EXPECT_EQ(m_doc->m_ProjectData.BaseFolderArchive, m_t / "elsewhere");
    // The folder chosen in the dialog is remembered in the profile.
    EXPECT_EQ(GetProfileString("Preferences", "LastFileAddDir"), m_root);
    EXPECT_TRUE(m_doc->CanUndo());
    EXPECT_TRUE(m_doc->IsModified());

    // Again: everything is listed already.
    AddFiles(*view, CAddTreeFileDialog::folderTree);
    EXPECT_EQ(m_doc->m_ArchiveFiles.GetCount(), 6u);
    // Files that are already listed are passed over without a message.
    EXPECT_TRUE(m_prompt.Messages().empty());
}

TEST_F(DesignViewAddTest, TheFirstAddSetsTheBaseFolderAndAFolderAddTakesOnlyItsOwnFiles) {
    auto view = View(1);
    AddFiles(*view, CAddTreeFileDialog::folderFiles);
    EXPECT_EQ(Added(m_doc->m_ExternalFiles), (std::vector<std::string>{"a.txt", "b.txt"}));
    // No base folder was set for this list, so the first add takes the chosen folder.
    EXPECT_EQ(m_doc->m_ProjectData.BaseFolderExternal, m_root);
    // The run-time source is the path relative to the base folder. a.txt lies directly in it, so
    // nothing follows "%SourceDrive%", whereas c.txt further down gets "\\sub1" appended.
    EXPECT_EQ(m_doc->m_ExternalFiles[0]->RTSource, "%SourceDrive%");
    EXPECT_EQ(m_doc->m_ExternalFiles[0]->Compress, 0);

    // Selected files: the one already listed is skipped.
    AddFiles(*view, CAddTreeFileDialog::onlySelectedFiles, {"a.txt"});
    EXPECT_EQ(m_doc->m_ExternalFiles.GetCount(), 2u);
    // sub1/deep/d.txt stays out of the list: this call takes the files of the one folder and does
    // not go down into subfolders.
    view->AddFolderFiles(m_root + "/sub1", true);
    EXPECT_EQ(Added(m_doc->m_ExternalFiles), (std::vector<std::string>{"a.txt", "b.txt", "sub1/c.txt"}));
    EXPECT_EQ(m_doc->m_ExternalFiles[2]->RTSource, "%SourceDrive%\\sub1");

    // Removing every row clears the base folder.
    view->OnEditSelectAll();
    view->RemoveSelectedItems();
    EXPECT_EQ(m_doc->m_ProjectData.BaseFolderExternal, "");
}

// The files added are the rows selected afterwards, the last of them the current row, whatever
// was selected before; the window hears of the new rows and selection once.
TEST_F(DesignViewAddTest, TheAddedFilesAreSelectedAfterwardsAndTheWindowIsToldOnce) {
    auto view = View(0);
    AddFiles(*view, CAddTreeFileDialog::folderFiles);
    ASSERT_EQ(view->GetModel()->rowCount(), 2);
    // Row 0 is selected by hand before the second add. It must be gone from the selection
    // afterwards, which the expected rows 2 to 5 show.
    view->GetTable()->selectionModel()->select(view->GetModel()->index(0, 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
    int told = 0;
    // The connection is made after the first add and the selection by hand, so the count covers
    // the second add alone.
    QObject::connect(view.get(), &CDesignView::selectionChanged, [&told] { ++told; });
    AddFiles(*view, CAddTreeFileDialog::folderTree);
    EXPECT_EQ(Added(m_doc->m_ArchiveFiles),
              (std::vector<std::string>{"a.txt", "b.txt", "sub1/c.txt", "sub1/deep/d.txt", "sub2/e.txt",
                                        m_long.substr(5) + "/long-name-file.txt"}));
    // a.txt and b.txt keep rows 0 and 1, as they were listed before. The four new files take rows
    // 2 to 5.
    EXPECT_EQ(view->GetSelectedRows(), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(view->GetTable()->currentIndex().row(), 5);
    EXPECT_EQ(told, 1);
    // Each add is one undo step: Undo drops the four files of the second add together and leaves
    // the two of the first.
    m_doc->Undo();
    EXPECT_EQ(m_doc->m_ArchiveFiles.GetCount(), 2u);
    m_doc->Redo();
    EXPECT_EQ(m_doc->m_ArchiveFiles.GetCount(), 6u);
}

TEST_F(DesignViewAddTest, CancelKeepsWhatWasAddedAndStillRecordsTheChange) {
    auto view = View(0);
    // Entering a folder uses up a check just as a file does. The fifth check comes after c.txt and
    // cancels, so sub1/deep/d.txt is not reached.
    StopAfter progress(4); // a.txt, b.txt, into sub1, c.txt
    view->SetWorkingProgress(&progress);
    // The flag is cleared here so that the modified state tested below can come only from the
    // cancelled add.
    m_doc->SetModifiedFlag(false);
    AddFiles(*view, CAddTreeFileDialog::folderTree);
    EXPECT_EQ(Added(m_doc->m_ArchiveFiles), (std::vector<std::string>{"a.txt", "b.txt", "sub1/c.txt"}));
    EXPECT_EQ(progress.shown, 1);
    // The status still names the last file added, with its path shortened to 50 characters.
    EXPECT_EQ(progress.last, "Adding file to project...\n" + ShortenPath(m_root + "/sub1/c.txt", 50));
    EXPECT_TRUE(m_doc->CanUndo());
    EXPECT_TRUE(m_doc->IsModified());
    // The files added before the stop form one undo step, so one Undo empties the list.
    m_doc->Undo();
    EXPECT_TRUE(m_doc->m_ArchiveFiles.IsEmpty());
}

TEST_F(DesignViewAddTest, AFolderThatCannotBeReadIsReportedAndSkipped) {
    auto view = View(0);
    {
        // Opening sub1 fails with EACCES for as long as this object lives. The block ends that
        // before the results are checked.
        const ScopedFileFault denied(vrk::EFileStep::Open, m_root + "/sub1", EACCES);
        view->AddFolderTree(m_root, true);
    }
    // a.txt and b.txt are not expected: called by itself, AddFolderTree takes what lies in the
    // subfolders and leaves out the files of the folder it starts from. Everything below sub1 is
    // lost with it, while sub2 and the long folder are still read.
    EXPECT_EQ(Added(m_doc->m_ArchiveFiles),
              (std::vector<std::string>{"sub2/e.txt", m_long.substr(5) + "/long-name-file.txt"}));
    // sub1/deep is not reported separately, since the walk does not get that far. One unreadable
    // folder gives one message.
    ASSERT_EQ(m_prompt.Messages().size(), 1u);
    EXPECT_EQ(m_prompt.Messages()[0].text, m_root + "/sub1");
    EXPECT_EQ(m_prompt.Messages()[0].caption, "Could not set cur dir");
}

TEST_F(DesignViewAddTest, AFolderReferenceGetsItsFoldersFromTheChosenFolder) {
    m_doc->m_ProjectData.BaseFolderArchive = m_root;
    // This list's base folder is the parent of the tree, one level above that of the archive list.
    // The same chosen folder therefore becomes "sub1" in one list and "tree\\sub1" in the other.
    m_doc->m_ProjectData.BaseFolderExternal = m_t.Path();
    for (int kind : {0, 1}) {
        auto view = View(kind);
        std::vector<std::string> starts;
        view->m_chooseFolder = [&](const std::string& start) {
            starts.push_back(start);
            // The path is returned with a slash at its end. The entry's Source is expected without
            // it.
            return m_root + "/sub1/";
        };
        view->OnCommand(CDesignView::kAddFolderReference);
        CSetupFileData& entry = *(kind == 0 ? m_doc->m_ArchiveFiles : m_doc->m_ExternalFiles)[0];
        EXPECT_EQ(entry.FldRef, 1);
        EXPECT_EQ(entry.FileName, "*.*");
        EXPECT_EQ(entry.Source, m_root + "/sub1");
        EXPECT_EQ(entry.Dest, kind == 0 ? "%AppFolder%\\sub1" : "%AppFolder%\\tree\\sub1");
        EXPECT_EQ(entry.RTSource, kind == 0 ? std::string(kArchiveMarker) : "%SourceDrive%\\tree\\sub1");
        EXPECT_EQ((std::vector<int>{entry.RegOCX, entry.RegTLB, entry.RegTTF}), (std::vector<int>{1, 1, 1}));
        EXPECT_EQ(view->GetModel()->rowCount(), 1);
        // The picker was asked once, with an empty start folder. This has to be checked before the
        // hook is replaced below.
        EXPECT_EQ(starts, (std::vector<std::string>{""}));
        // Cancel in the folder picker adds nothing.
        view->m_chooseFolder = [](const std::string&) { return std::string(); };
        view->OnCommand(CDesignView::kAddFolderReference);
        EXPECT_EQ((kind == 0 ? m_doc->m_ArchiveFiles : m_doc->m_ExternalFiles).GetCount(), 1u);
    }
    EXPECT_TRUE(m_doc->CanUndo());
}

TEST_F(DesignViewAddTest, TheDialogsFolderModeGivesTheFolderShownAndSelectedFilesMustExist) {
    {
        CAddTreeFileDialog dialog(nullptr, "Add Files to Project", ToQtPath(m_root + "/sub1"),
                                  CDesignView::AddFilesFilters());
        dialog.show();
        EXPECT_EQ(dialog.m_nAddMode, CAddTreeFileDialog::onlySelectedFiles);
        // No file is selected in this dialog. In a folder mode, accepting must work all the same.
        dialog.ModeButton(CAddTreeFileDialog::folderFiles)->click();
        // QFileDialog makes accept() protected, and the cast reaches the public one of the base
        // class. The call is virtual, so the dialog's own accept still runs.
        static_cast<QDialog&>(dialog).accept(); // public as a QDialog
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.m_nAddMode, CAddTreeFileDialog::folderFiles);
        std::vector<std::string> refused;
        const std::vector<std::string> paths = dialog.GetPaths(refused);
        EXPECT_TRUE(refused.empty());
        ASSERT_EQ(paths.size(), 1u);
        // The path stands for the folder shown, so only the part before the last slash is
        // compared.
        EXPECT_EQ(paths[0].substr(0, paths[0].rfind('/')), m_root + "/sub1");
    }
    CAddTreeFileDialog dialog(nullptr, "Add Files to Project", ToQtPath(m_root), CDesignView::AddFilesFilters());
    dialog.show();
    dialog.selectFile("missing.txt");
    bool warned = false;
    // This must be arranged before accept() is called: the warning is modal, and accept() does not
    // return until something has closed it.
    WhenModalShown([&](QWidget* window) {
        warned = qobject_cast<QMessageBox*>(window) != nullptr;
        window->close();
    });
    static_cast<QDialog&>(dialog).accept();
    EXPECT_TRUE(warned);
    // After the warning the dialog stays open without a result, so the user can choose again.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}

// The document's shortcut test decides which added files get a shortcut: letter case ignored,
// and a file without an extension never, even when the list holds an empty part.
TEST_F(DesignViewAddTest, AddedFilesGetAShortcutByTheDocumentsExtensionTest) {
    for (const char* file : {"Tool.EXE", "Guide.chm", "notes", "lib.dll"})
        m_t.Write(std::string("tree/") + file, file);
    // The list has an empty part in the middle and another after the last semicolon. Compared as
    // plain text, the empty extension of "notes" would match either of them.
    m_doc->m_Preferences.CreateSCExtensions = "exe;;chm;";
    auto view = View(0);
    AddFiles(*view, CAddTreeFileDialog::onlySelectedFiles, {"Tool.EXE", "Guide.chm", "notes", "lib.dll"});
    // Keyed by file name, the comparison does not depend on the order in which the files were
    // added.
    std::map<std::string, int> shortcut;
    for (const auto& entry : m_doc->m_ArchiveFiles)
        shortcut[entry->FileName] = entry->SCAppFld;
    EXPECT_EQ(shortcut, (std::map<std::string, int>{{"Guide.chm", 1}, {"Tool.EXE", 1}, {"lib.dll", 0}, {"notes", 0}}));
}
