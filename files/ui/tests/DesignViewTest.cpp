/*
 * Runs the file list views against real files in temporary folders and checks what they show and
 * what they do to the document. A typical test puts entries in one of the document's two lists,
 * writes a column file, creates the view and calls OnInitialUpdate, which reads the files' states
 * from disk. It then selects rows, gives commands and compares the rows, the document's list and
 * the undo steps. Dialogs, messages, clipboard and desktop launcher are replaced, so nothing waits
 * for a user. Two tests also act while the files are still being read.
 */
#include "builder/config/BuildConfig.h"
#include "common/DirectoryManager.h"
#include "common/ui/CRCCalculateDialog.h"
#include "files/DesignViewColumns.h"
#include "files/FileEntryText.h"
#include "files/ui/DesignView.h"
#include "files/ui/WorkingProgress.h"
#include "model/SetupFileData.h"
#include "model/document/DesignDoc.h"
#include "platform/qt/DesktopLauncher.h"
#include "platform/qt/QtText.h"
#include "testsupport/FileContents.h"
#include "testsupport/InstalledService.h"
#include "testsupport/TestRoots.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QUrl>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>
#include <memory>

namespace {

// Builds the text of a column file with nothing but column names, so widths and sort directions
// are left to the view's defaults. The names go in unescaped and must not contain XML's special
// characters.
std::string Columns(std::initializer_list<const char*> texts) {
    std::string xml = "<Columns>";
    for (const char* text : texts)
        xml += std::string("<ColumnData><Text>") + text + "</Text></ColumnData>";
    return xml + "</Columns>";
}

// The desktop's launcher, replaced for a test's lifetime: it records each local file it is asked
// to open.
class CRecordingDesktop {
public:
    // Installing a launcher returns the one that was in place, which is kept for the destructor.
    // The new one holds this object's address.
    CRecordingDesktop()
        : m_previous(InstallDesktopLauncher([this](const QUrl& url) {
              opened.append(url.toLocalFile());
              return true;
          })) {}
    // Puts the earlier launcher back, so that none is left pointing to a destroyed object.
    ~CRecordingDesktop() { InstallDesktopLauncher(m_previous); }
    // The installed launcher refers to this very object, and a copy's destructor would restore the
    // previous launcher too early. Copying is therefore ruled out.
    CRecordingDesktop(const CRecordingDesktop&) = delete;
    CRecordingDesktop& operator=(const CRecordingDesktop&) = delete;

    // Must stay declared before m_previous: the launcher is installed while that member is
    // initialised, and it writes to this list.
    QStringList opened;

private:
    DesktopLauncher m_previous;
};

class FilesViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy(std::string(VRK_SOURCE_DIR) + "/data", m_t.MakeFolder("bin"),
                              std::filesystem::copy_options::recursive);
        m_doc = std::make_unique<CDesignDoc>(&m_run);
        // Red is in the lowest byte, as in a Windows COLORREF, so 0x0000FF is expected as
        // QColor(255, 0, 0).
        m_doc->m_Preferences.MissingFile = 0x0000FF; // red
    }
    // Views are local to the test bodies and are gone by now, so none outlives the document it
    // refers to.
    void TearDown() override { m_doc.reset(); }

    // An entry of a file in the temporary "src" folder; made on disk unless missing.
    CSetupFileData* AddFile(CObjectList<CSetupFileData>& list, const std::string& name, bool onDisk = true) {
        // The entry belongs to the list. The returned pointer lets a test change single fields
        // before the view reads them.
        auto* entry = list.AddTail(new CSetupFileData);
        entry->FileName = name;
        entry->Source = m_t / "src";
        // The folder has slashes and the name is joined with a backslash, so the paths here are
        // mixed. What opens or reads the file has to cope with both.
        entry->FullName = entry->Source + "\\" + name;
        entry->Ext = name.substr(name.rfind('.') + 1);
        entry->RTSource = kArchiveMarker;
        // The content is four bytes long, which is where the sizes of 4 in the tests come from.
        // Without a file, the entry keeps the size it was given.
        if (onDisk)
            m_t.Write("src/" + name, "1234");
        return entry;
    }

    std::unique_ptr<CDesignView> View(int listKind, std::initializer_list<const char*> columns) {
        // Each list has its own column file: number 3 for the archive list and 5 for the external
        // one.
        const std::filesystem::path userFile = GetProgramFile(listKind == 0 ? 3 : 5);
        std::filesystem::create_directories(userFile.parent_path());
        // The stream is a temporary, so the file is written and closed at the end of this
        // statement, before the view is created on the next line.
        std::ofstream(userFile) << Columns(columns);
        return std::make_unique<CDesignView>(*m_doc, listKind);
    }

    static std::string Cell(const CDesignView& view, int row, int column) {
        return FromQt(view.GetModel()->index(row, column).data().toString());
    }
    // Reads the names from the model in row order. It therefore shows sorting and filtering, which
    // the document's list does not.
    static std::vector<std::string> Names(const CDesignView& view) {
        std::vector<std::string> names;
        for (int row = 0; row < view.GetModel()->rowCount(); ++row)
            names.push_back(view.GetModel()->EntryAt(row)->FileName);
        return names;
    }

    CTestRoots m_t;
    CTestPrompt m_prompt;
    CTestClipboard m_clipboard;
    CDesignRunState m_run;
    std::unique_ptr<CDesignDoc> m_doc;
};

} // namespace

TEST_F(FilesViewTest, BothListsShowTheirCellsAndStartUpIsAskedOnce) {
    ASSERT_FALSE(GetProgramFile(3).empty());
    CSetupFileData* present = AddFile(m_doc->m_ArchiveFiles, "app.exe");
    CSetupFileData* missing = AddFile(m_doc->m_ArchiveFiles, "gone.dll", false);
    // This entry has no file on disk, so the values set here are not replaced when the view reads
    // the files, and they can be compared with the cells.
    missing->Size = 1234567;
    missing->UseOrigAttr = 0;
    // The read-only and archive bits, shown as "RA__".
    missing->Attr = 0x01 | 0x20;
    struct tm noon = {};
    // The year counts from 1900 and the month from 0, so month 10 is November. With tm_isdst at
    // -1, mktime works out daylight saving time itself.
    noon.tm_year = 2011 - 1900;
    noon.tm_mon = 10;
    noon.tm_mday = 5;
    noon.tm_hour = 12;
    noon.tm_isdst = -1;
    missing->TmModify = uint64_t(mktime(&noon));
    missing->UseTrueVer = 1;
    missing->FileVerMS = 0x00020001;
    missing->FileVerLS = 0x00000007;
    // Longer than a cell shows: the text is cut to 252 characters and "..." is added, 255 in all.
    missing->Desc = std::string(300, 'd');
    CSetupFileData* excluded = m_doc->m_ExternalFiles.AddTail(CSetupFileData::NewFolderReference());
    excluded->FileName = "*.bak";
    // With this mode the pattern is meant the other way round, and the name cell shows
    // "NOT(*.bak)".
    excluded->MatchMode = 1;
    // The folder is created on disk, so the reference gets the status "OK".
    excluded->Source = m_t.MakeFolder("src");

    auto archive = View(0, {"Name", "Size", "Install Attributes", "Date", "File Ver", "Description", "Status"});
    auto external = View(1, {"Name", "Status"});
    int startups = 0;
    // Both views count into one number, so a request from each of them would make 2.
    QObject::connect(archive.get(), &CDesignView::startupRequested, [&] { ++startups; });
    QObject::connect(external.get(), &CDesignView::startupRequested, [&] { ++startups; });
    QString statistics;
    QObject::connect(archive.get(), &CDesignView::statisticsChanged, [&](const QString& text) { statistics = text; });
    archive->OnInitialUpdate();
    external->OnInitialUpdate();
    archive->OnInitialUpdate();
    // Three initial updates have run by now. The request is in the event queue and arrives when
    // the events are processed, once for both views.
    EXPECT_EQ(startups, 0) << "posted, not sent";
    QCoreApplication::processEvents();
    EXPECT_EQ(startups, 1);

    ASSERT_EQ(archive->GetModel()->rowCount(), 2);
    EXPECT_EQ(present->Size, 4u) << "re-read from disk";
    EXPECT_EQ(Cell(*archive, 0, 1), "4");
    EXPECT_EQ(Cell(*archive, 0, 6), "OK");
    const std::vector<std::string> row1 = {"gone.dll", "1,234,567", "RA__", "5-Nov-2011", "2.1.0.7",
                                           std::string(252, 'd') + "...", "Missing"};
    for (int column = 0; column < int(row1.size()); ++column)
        EXPECT_EQ(Cell(*archive, 1, column), row1[size_t(column)]) << column;
    EXPECT_EQ(archive->GetModel()->index(1, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    // A file that is present sets no text colour, so the table uses its own default.
    EXPECT_FALSE(archive->GetModel()->index(0, 0).data(Qt::ForegroundRole).isValid());
    EXPECT_FALSE(archive->GetModel()->index(0, 0).data(Qt::DecorationRole).value<QIcon>().isNull());

    ASSERT_EQ(external->GetModel()->rowCount(), 1);
    EXPECT_EQ(Cell(*external, 0, 0), "NOT(*.bak)");
    EXPECT_EQ(Cell(*external, 0, 1), "OK");
    // The sum is 4 + 1,234,567 = 1,234,571 bytes, which is 1.18 MB. The folder counted is in the
    // other list, so the statistics cover both.
    EXPECT_EQ(FromQt(statistics), "Project: 2 files (1.18 MB), 1 folders");
}

TEST_F(FilesViewTest, HeaderClicksSortBothWaysAndTheDirectionIsSaved) {
    for (const char* name : {"b.txt", "a.txt", "C.txt"})
        AddFile(m_doc->m_ArchiveFiles, name);
    auto view = View(0, {"Name", "Bogus"});
    view->OnInitialUpdate();
    // The column file gives no widths, so the default of 100 applies, to the unknown column as
    // well.
    EXPECT_EQ(view->GetTable()->columnWidth(0), 100);
    EXPECT_EQ(view->GetTable()->columnWidth(1), 100);
    EXPECT_EQ(Cell(*view, 0, 1), "");
    QHeaderView* header = view->GetTable()->horizontalHeader();

    // Emitting the header's signal takes the same way as a click, without mouse events.
    emit header->sectionClicked(1);
    EXPECT_EQ(Names(*view), (std::vector<std::string>{"b.txt", "a.txt", "C.txt"})) << "unknown columns do not sort";
    emit header->sectionClicked(0);
    // Letter case is ignored: by character code "C.txt" would come first.
    EXPECT_EQ(Names(*view), (std::vector<std::string>{"a.txt", "b.txt", "C.txt"}));
    emit header->sectionClicked(0);
    EXPECT_EQ(Names(*view), (std::vector<std::string>{"C.txt", "b.txt", "a.txt"}));
    emit header->sectionClicked(0);
    // The flag is 0 after this third click, although the first click sorted ascending. Do not read
    // it as the direction now shown.
    EXPECT_EQ(view->GetColumnsManager().GetColumns()[0]->SortAsc, 0);

    view->GetTable()->setColumnWidth(0, 150);
    // Destroying the view writes its columns to the file, so it has to happen before the file is
    // loaded below.
    view.reset();
    CDesignViewColumnsManager saved;
    saved.SetFiles(GetProgramFile(3), "");
    saved.Load();
    ASSERT_EQ(saved.GetColumns().GetCount(), 2u);
    EXPECT_EQ(saved.GetColumns()[0]->SortAsc, 0);
    EXPECT_EQ(saved.GetColumns()[0]->Width, 150);
    // A column that the program does not know is kept when the columns are saved.
    EXPECT_EQ(saved.GetColumns()[1]->Text, "Bogus");
}

TEST_F(FilesViewTest, PastedRowsGetFreeNamesAndTheirListsRunTimeFolder) {
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        AddFile(m_doc->m_ArchiveFiles, name);
    // With the base folder one level above "src", rows pasted into this list are expected to get
    // "%SourceDrive%\\src".
    m_doc->m_ProjectData.BaseFolderExternal = m_t.Path();
    auto archive = View(0, {"Name"});
    auto external = View(1, {"Name"});
    archive->OnInitialUpdate();
    external->OnInitialUpdate();
    const size_t undoBefore = m_doc->GetUndoCount();

    archive->OnEditSelectAll();
    archive->OnEditCopy();
    archive->OnEditPaste();
    // The counter goes after the whole name, extension included: "a.txt" becomes "a.txt[1]".
    EXPECT_EQ(Names(*archive),
              (std::vector<std::string>{"a.txt", "b.txt", "c.txt", "a.txt[1]", "b.txt[1]", "c.txt[1]"}));
    // Of the three pasted rows, only the last is selected.
    EXPECT_EQ(archive->GetSelectedRows(), std::vector<int>{5});
    const CSetupFileData& copy = *m_doc->m_ArchiveFiles[3];
    EXPECT_EQ(copy.FullName, m_t / "src" + "\\a.txt[1]");
    EXPECT_EQ(copy.Missing, 1) << "no such file on disk";
    EXPECT_EQ(Cell(*archive, 3, 0), "a.txt[1]");
    // Pasting three rows is one undo step.
    EXPECT_EQ(m_doc->GetUndoCount(), undoBefore + 1);
    EXPECT_TRUE(m_doc->IsModified());

    archive->OnEditPaste();
    // The second paste starts at entry 6. "a.txt" and "a.txt[1]" are both taken by now, so the
    // counter goes on to 2.
    EXPECT_EQ(m_doc->m_ArchiveFiles[6]->FileName, "a.txt[2]") << "the next free counter";

    // The external list is empty, so the same clipboard rows keep their plain names. Names have to
    // be unique within one list, not across both.
    external->OnEditPaste();
    ASSERT_EQ(m_doc->m_ExternalFiles.GetCount(), 3u);
    for (const auto& entry : m_doc->m_ExternalFiles) {
        EXPECT_EQ(entry->RTSource, "%SourceDrive%\\src");
        EXPECT_EQ(entry->Compress, 0);
    }
    EXPECT_EQ(m_doc->m_ExternalFiles[0]->FileName, "a.txt") << "free in this list";

    external->OnEditSelectAll();
    external->OnEditCut();
    EXPECT_TRUE(m_doc->m_ExternalFiles.IsEmpty());
    // The clipboard now has rows cut from the external list, with that list's run-time folder, and
    // the first archive entry has a different one again. The pasted row takes neither: it gets the
    // archive marker.
    m_doc->m_ArchiveFiles[0]->RTSource = "elsewhere";
    archive->OnEditPaste();
    EXPECT_EQ(m_doc->m_ArchiveFiles[m_doc->m_ArchiveFiles.GetCount() - 1]->RTSource, kArchiveMarker);
}

TEST_F(FilesViewTest, ARunningBuildDisablesEveryCommandButOpen) {
    AddFile(m_doc->m_ArchiveFiles, "a.txt");
    auto view = View(0, {"Name"});
    view->OnInitialUpdate();
    view->OnEditSelectAll();
    // Copying puts rows on the clipboard. Without them Paste would be disabled even when no build
    // is running.
    view->OnEditCopy();
    const int commands[] = {CDesignView::kAddFiles,     CDesignView::kAddFolderReference, CDesignView::kRemoveSelected,
                            CDesignView::kFileProperties, CDesignView::kCopy,             CDesignView::kCut,
                            CDesignView::kPaste,        CDesignView::kSelectAll,          CDesignView::kInvertSelection,
                            CDesignView::kCalculateCRC, CDesignView::kOpenFile};
    for (int command : commands)
        EXPECT_TRUE(view->IsCommandEnabled(command)) << command;
    m_doc->m_nBuildRunning = 1;
    // Nothing changed except the build state, so the difference from the loop above comes from the
    // build alone.
    for (int command : commands)
        EXPECT_EQ(view->IsCommandEnabled(command), command == CDesignView::kOpenFile) << command;
}

TEST_F(FilesViewTest, RemovingSelectsTheNextRowAndTheLastRowsClearTheBaseFolder) {
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"})
        AddFile(m_doc->m_ArchiveFiles, name);
    m_doc->m_ProjectData.BaseFolderArchive = m_t / "src";
    auto view = View(0, {"Name"});
    view->OnInitialUpdate();
    // Replaces the selection: without clearing it first, the rows would be added to those the view
    // selected itself after a removal.
    auto select = [&](std::initializer_list<int> rows) {
        view->GetTable()->clearSelection();
        for (int row : rows)
            view->GetTable()->selectionModel()->select(view->GetModel()->index(row, 0),
                                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    };
    const size_t undoBefore = m_doc->GetUndoCount();
    select({1, 2});
    view->RemoveSelectedItems();
    EXPECT_EQ(Names(*view), (std::vector<std::string>{"a.txt", "d.txt"}));
    // After rows 1 and 2 are gone, "d.txt" has moved up to row 1, the first removed place, and is
    // selected there.
    EXPECT_EQ(view->GetSelectedRows(), std::vector<int>{1});
    EXPECT_EQ(m_doc->m_ArchiveFiles.GetCount(), 2u);
    EXPECT_EQ(m_doc->m_ProjectData.BaseFolderArchive, m_t / "src");
    EXPECT_EQ(m_doc->GetUndoCount(), undoBefore + 1);

    select({1});
    view->RemoveSelectedItems();
    // Row 1 was the last one, so its place no longer exists and the selection falls back to row 0.
    EXPECT_EQ(view->GetSelectedRows(), std::vector<int>{0}) << "the last row when the list got shorter";
    select({0});
    view->RemoveSelectedItems();
    EXPECT_EQ(view->GetModel()->rowCount(), 0);
    // With no entry left, the base folder is cleared. Above it was kept, as rows remained.
    EXPECT_EQ(m_doc->m_ProjectData.BaseFolderArchive, "");
    EXPECT_TRUE(m_doc->IsModified());
}

// A selection of scattered rows goes at once, however it is spread: the rows left and the
// list keep their order, the row now at the first removed place is selected, the window hears
// of the change once, and Undo and Redo give back each list.
TEST_F(FilesViewTest, ScatteredSelectionsAreRemovedAtOnceAndUndoneWhole) {
    struct Case {
        const char* why;
        std::vector<int> selected;
    };
    std::vector<int> everyThird, allButFirst;
    // Gives 2, 5, 8 and so on up to 38: thirteen runs of one row each.
    for (int row = 2; row < 40; row += 3)
        everyThird.push_back(row);
    for (int row = 1; row < 40; ++row)
        allButFirst.push_back(row);
    const Case cases[] = {
        {"one run", {5, 6, 7}},
        {"a few runs", {0, 1, 9, 20, 21, 39}},
        {"many runs", everyThird},
        {"all but the first", allButFirst},
    };
    for (const Case& c : cases) {
        // Each case gets a new document. The view of the case before was local to the loop body
        // and has already been destroyed, so it does not see its document go.
        m_doc = std::make_unique<CDesignDoc>(&m_run);
        // Only f0 and f1 exist on disk. The others are listed as missing, which makes no
        // difference to removing them.
        for (int i = 0; i < 40; ++i)
            AddFile(m_doc->m_ArchiveFiles, "f" + std::to_string(i) + ".txt", i < 2);
        m_doc->ClearUndoList();
        m_doc->SaveUndoState();
        auto view = View(0, {"Name"});
        view->OnInitialUpdate();
        const std::vector<std::string> before = Names(*view);
        std::vector<std::string> left;
        for (int row = 0; row < 40; ++row)
            if (std::find(c.selected.begin(), c.selected.end(), row) == c.selected.end())
                left.push_back(before[size_t(row)]);
        // Selected the way a user picks rows, one Ctrl+click at a time, last row first.
        for (auto row = c.selected.rbegin(); row != c.selected.rend(); ++row)
            view->GetTable()->selectionModel()->select(view->GetModel()->index(*row, 0),
                                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // The rows were selected from last to first, yet they are reported in ascending order.
        ASSERT_EQ(view->GetSelectedRows(), c.selected) << c.why;
        // Counting starts after the selection is made, so the one notice expected belongs to the
        // removal.
        int told = 0;
        QObject::connect(view.get(), &CDesignView::selectionChanged, [&told] { ++told; });

        view->RemoveSelectedItems();
        EXPECT_EQ(Names(*view), left) << c.why;
        std::vector<std::string> listed;
        for (const auto& entry : m_doc->m_ArchiveFiles)
            listed.push_back(entry->FileName);
        EXPECT_EQ(listed, left) << c.why;
        // For rows 5 to 7, 37 rows are left and row 5 is selected. When all but the first go, the
        // first removed place is 1 but only row 0 is left, so min(1, 0) gives 0.
        EXPECT_EQ(view->GetSelectedRows(), std::vector<int>{std::min(c.selected.front(), int(left.size()) - 1)})
            << c.why;
        EXPECT_EQ(told, 1) << c.why;
        // The add-files map learnt the list again: a removed file may come back, a kept one not.
        std::string dest, rt;
        // The result is 0 for a file that is not listed and 1 for one that is.
        EXPECT_EQ(view->LookupNewFileDestination(m_t / "src" + "/" + before[size_t(c.selected.front())], dest, rt), 0)
            << c.why;
        EXPECT_EQ(view->LookupNewFileDestination(m_t / "src" + "/" + left.front(), dest, rt), 1) << c.why;

        m_doc->Undo();
        // Undo changes the document's list. The update brings the view's rows in line with it
        // before they are compared.
        view->OnUpdate(0);
        EXPECT_EQ(Names(*view), before) << c.why;
        m_doc->Redo();
        view->OnUpdate(0);
        EXPECT_EQ(Names(*view), left) << c.why;
    }
}

// Cut and paste of scattered rows: the rows come back at the end in their order with their own
// names (nothing holds them any more), only the last of them selected; Undo goes back a step
// at a time.
TEST_F(FilesViewTest, CutAndPasteOfScatteredRowsGiveTheRowsBackAtTheEnd) {
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt", "f.txt"})
        AddFile(m_doc->m_ArchiveFiles, name);
    m_doc->ClearUndoList();
    m_doc->SaveUndoState();
    auto view = View(0, {"Name"});
    view->OnInitialUpdate();
    // These are a, c, d and f. The neighbours c and d make one run, and the other two stand alone.
    for (int row : {0, 2, 3, 5})
        view->GetTable()->selectionModel()->select(view->GetModel()->index(row, 0),
                                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    view->OnEditCut();
    EXPECT_EQ(Names(*view), (std::vector<std::string>{"b.txt", "e.txt"}));
    // The first removed place was row 0, where "b.txt" is now.
    EXPECT_EQ(view->GetSelectedRows(), std::vector<int>{0});
    ASSERT_TRUE(view->IsCommandEnabled(CDesignView::kPaste));
    int told = 0;
    QObject::connect(view.get(), &CDesignView::selectionChanged, [&told] { ++told; });
    view->OnEditPaste();
    EXPECT_EQ(Names(*view), (std::vector<std::string>{"b.txt", "e.txt", "a.txt", "c.txt", "d.txt", "f.txt"}));
    EXPECT_EQ(view->GetSelectedRows(), std::vector<int>{5});
    EXPECT_EQ(view->GetTable()->currentIndex().row(), 5);
    EXPECT_EQ(told, 1);
    // The names came back without a counter, so each entry matches its file on disk again.
    for (const auto& entry : m_doc->m_ArchiveFiles)
        EXPECT_EQ(entry->Missing, 0) << entry->FileName << " is read again from disk";

    // The first Undo takes back the paste and the second the cut.
    m_doc->Undo();
    view->OnUpdate(0);
    EXPECT_EQ(Names(*view), (std::vector<std::string>{"b.txt", "e.txt"}));
    m_doc->Undo();
    view->OnUpdate(0);
    EXPECT_EQ(Names(*view), (std::vector<std::string>{"a.txt", "b.txt", "c.txt", "d.txt", "e.txt", "f.txt"}));
    // Both steps are repeated before the view is updated once, so one update must cope with more
    // than one change of the list.
    m_doc->Redo();
    m_doc->Redo();
    view->OnUpdate(0);
    EXPECT_EQ(Names(*view), (std::vector<std::string>{"b.txt", "e.txt", "a.txt", "c.txt", "d.txt", "f.txt"}));
}

TEST(FilesViewStatistics, SizeIsGivenInBytesKilobytesOrMegabytes) {
    // 1,023 is just below a kilobyte and stays in bytes. 1024 * 1536 is exactly 1.5 MB, shown with
    // two decimals. 2,047 bytes are just under 2 KB, and the whole number shown is rounded up.
    const struct {
        double files, folders, size;
        const char* text;
    } rows[] = {{1, 1, 1023, "Project: 1 files (1,023 bytes), 1 folders"},
                {1, 1, 1024 * 1536, "Project: 1 files (1.50 MB), 1 folders"},
                {1234, 0, 2047, "Project: 1,234 files (2 KB), 0 folders"}};
    for (const auto& row : rows)
        EXPECT_EQ(CDesignView::StatisticsText(row.files, row.folders, row.size), row.text);
}

TEST_F(FilesViewTest, AFilterHidesRowsWhileTheStatisticsCountEveryEntry) {
    AddFile(m_doc->m_ArchiveFiles, "setup.EXE");
    AddFile(m_doc->m_ArchiveFiles, "readme.txt");
    auto view = View(0, {"Name"});
    QString statistics;
    QObject::connect(view.get(), &CDesignView::statisticsChanged, [&](const QString& text) { statistics = text; });
    // The filter is set before the first update, so readme.txt does not get a row at any time up
    // to the check of the statistics.
    m_doc->m_strCurrentFilter = "executables";
    m_doc->m_nFilterOn = 1;
    view->OnInitialUpdate();
    // The filter matches the extension without regard to letter case.
    EXPECT_EQ(Names(*view), std::vector<std::string>{"setup.EXE"});
    // Only the shown row was read from disk again.
    EXPECT_EQ(FromQt(statistics), "Project: 2 files (4 bytes), 0 folders");
    m_doc->m_nFilterOn = 0;
    view->OnUpdate();
    EXPECT_EQ(view->GetModel()->rowCount(), 2);
    m_doc->m_nFilterOn = 1;
    // A filter name that does not exist hides nothing, even with filtering switched on.
    m_doc->m_strCurrentFilter = "No such filter";
    view->OnUpdate();
    EXPECT_EQ(view->GetModel()->rowCount(), 2);
}

// The working dialog of a refresh, whose first handling of waiting events runs what a user
// does meanwhile.
class CActingProgress : public CWorkingProgress {
public:
    // Run once, at the first check, and empty afterwards.
    std::function<void()> m_meanwhile;
    void Show(bool) override {}
    void SetStatus(const std::string&) override {}
    bool PumpAndCheckCancel() override {
        // The action is taken out of the member before it runs. If it leads to another check, that
        // one finds nothing to do and the action is not started again inside itself.
        if (auto act = std::exchange(m_meanwhile, nullptr))
            act();
        return false;
    }
};

// Sizes on record (from the project file) against those on disk: a sort chosen while the files
// are read orders by the recorded ones, so it is done again once the read ones are in.
TEST_F(FilesViewTest, ASortChosenWhileTheFilesAreReadFollowsTheSizesRead) {
    // For each file, the size on record comes first and the size on disk second. The two give
    // different orders.
    const std::pair<const char*, std::pair<uint64_t, size_t>> files[] = {
        {"a.txt", {1, 30}}, {"b.txt", {50, 10}}, {"c.txt", {20, 20}}};
    for (const auto& [name, sizes] : files) {
        AddFile(m_doc->m_ArchiveFiles, name)->Size = sizes.first;
        // Replaces the four bytes that AddFile wrote, so that the file has the size meant for it.
        m_t.Write(std::string("src/") + name, std::string(sizes.second, 'x'));
    }
    auto view = View(0, {"Name", "Size"});
    CActingProgress progress;
    view->SetWorkingProgress(&progress);
    std::vector<std::string> sortedMeanwhile;
    progress.m_meanwhile = [&] {
        emit view->GetTable()->horizontalHeader()->sectionClicked(1);
        sortedMeanwhile = Names(*view);
    };
    view->OnInitialUpdate();
    // In the middle of reading, the recorded sizes 1, 20 and 50 decide: a, c, b.
    EXPECT_EQ(sortedMeanwhile, (std::vector<std::string>{"a.txt", "c.txt", "b.txt"}));
    // When reading has ended, the sizes on disk of 10, 20 and 30 decide: b, c, a. No second click
    // was needed.
    EXPECT_EQ(Names(*view), (std::vector<std::string>{"b.txt", "c.txt", "a.txt"}));
    EXPECT_EQ(Cell(*view, 0, 1), "10");
    EXPECT_EQ(Cell(*view, 2, 1), "30");
}

// Rows removed while the files are read: their entries are gone, and the rows left still get
// the states of their own files. A few files are read by the view's own thread, many by helper
// threads beside it.
TEST_F(FilesViewTest, RowsRemovedWhileTheFilesAreReadLeaveTheOthersRightlyRead) {
    // The two counts take the two ways of reading: 40 files by the view's thread alone, 1200 with
    // helper threads.
    for (int count : {40, 1200}) {
        m_doc->m_ArchiveFiles.RemoveAll();
        for (int i = 0; i < count; ++i)
            AddFile(m_doc->m_ArchiveFiles, "f" + std::to_string(i) + ".txt", i % 4 != 3)->Size = 999;
        auto view = View(0, {"Name", "Size", "Status"});
        CActingProgress progress;
        view->SetWorkingProgress(&progress);
        progress.m_meanwhile = [&] {
            // Once rows 0, 5 and 6 are gone, row 4 shows f7, which is missing, where f4 was
            // before. A state stored by its old row number would therefore end up with the wrong
            // file.
            for (int row : {0, 5, 6})
                view->GetTable()->selectionModel()->select(view->GetModel()->index(row, 0),
                                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
            view->RemoveSelectedItems();
        };
        view->OnInitialUpdate();
        // Stops here if the count is wrong, because the loop below asks for each of these rows.
        ASSERT_EQ(view->GetModel()->rowCount(), count - 3);
        for (int row = 0; row < count - 3; ++row) {
            const CSetupFileData* entry = view->GetModel()->EntryAt(row);
            // stoi stops at the dot, so "f12.txt" gives 12. Every file whose number leaves 3 when
            // divided by 4 was not written to disk.
            const bool missing = std::stoi(entry->FileName.substr(1)) % 4 == 3;
            // A missing file keeps the recorded 999, and a file that was read shows its four
            // bytes.
            EXPECT_EQ(Cell(*view, row, 1), missing ? "999" : "4") << entry->FileName;
            EXPECT_EQ(Cell(*view, row, 2), missing ? "Missing" : "OK") << entry->FileName;
        }
    }
}

TEST_F(FilesViewTest, TheContextMenuListsTheViewsCommandsEnabledAsTheyAre) {
    AddFile(m_doc->m_ArchiveFiles, "a.txt");
    AddFile(m_doc->m_ArchiveFiles, "b.txt");
    auto view = View(0, {"Name"});
    view->OnInitialUpdate();
    view->GetTable()->selectionModel()->select(view->GetModel()->index(0, 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const std::unique_ptr<QMenu> menu = view->CreateContextMenu();
    std::vector<std::string> items;
    std::vector<std::string> enabled;
    // Separators are noted as "-" to check the grouping too. They are left out of the enabled
    // list, which would otherwise hold empty texts.
    for (QAction* action : menu->actions()) {
        items.push_back(action->isSeparator() ? "-" : FromQt(action->text()));
        if (action->isEnabled() && !action->isSeparator())
            enabled.push_back(FromQt(action->text()));
    }
    EXPECT_EQ(items, (std::vector<std::string>{"Undo", "Redo", "-", "Cut", "Copy", "Paste", "Remove", "-",
                                                "Add Files...", "Add Folder Reference...", "-", "Open File",
                                                "File Properties..."}));
    // Nothing to undo or paste.
    EXPECT_EQ(enabled, (std::vector<std::string>{"Cut", "Copy", "Remove", "Add Files...", "Add Folder Reference...",
                                                 "Open File", "File Properties..."}));

    // Remove from the menu removes the selected row.
    menu->findChild<QAction*>(QString::number(CDesignView::kRemoveSelected))->trigger();
    // The menu's action was found by its object name, which is the command's number, and
    // triggering it ran the command on the view.
    EXPECT_EQ(m_doc->m_ArchiveFiles.GetCount(), 1u);
}

TEST_F(FilesViewTest, OpenSelectedFileOpensTheFileOrTheReferencedFolderAndReportsAMissingOne) {
    AddFile(m_doc->m_ArchiveFiles, "a.txt");
    AddFile(m_doc->m_ArchiveFiles, "gone.txt", false);
    // A reference to a folder: FullName ends in the pattern, so it is Source that names something
    // the desktop can open.
    CSetupFileData* folder = m_doc->m_ArchiveFiles.AddTail(new CSetupFileData);
    folder->FldRef = 1;
    folder->FileName = "*.*";
    folder->Source = m_t / "src";
    folder->FullName = folder->Source + "\\*.*";
    auto view = View(0, {"Name"});
    view->OnInitialUpdate();

    CRecordingDesktop opener;
    // Selects exactly one row and gives the command as the menu would.
    const auto openRow = [&](int row) {
        view->GetTable()->clearSelection();
        view->GetTable()->selectionModel()->select(view->GetModel()->index(row, 0),
                                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
        view->OnCommand(CDesignView::kOpenFile);
    };
    openRow(0);
    openRow(2);
    // The file is opened by its full path with plain slashes, although the entry's path has a
    // backslash. For the reference, the folder is opened and not the pattern.
    EXPECT_EQ(opener.opened, (QStringList{ToQt(m_t / "src/a.txt"), ToQt(m_t / "src")}));
    EXPECT_TRUE(m_prompt.Messages().empty());
    openRow(1);
    ASSERT_EQ(m_prompt.Messages().size(), 1u);
    EXPECT_EQ(m_prompt.Messages()[0].text,
              "Failed to open \"" + m_t / "src/gone.txt" + "\":\n\nThe specified file was not found.");
    EXPECT_EQ(m_prompt.Messages()[0].caption, "Open Failed");
    // Still two: for the missing file the launcher was not asked at all, and the message took its
    // place.
    EXPECT_EQ(opener.opened.size(), 2);
}

TEST_F(FilesViewTest, TheCrcToolStartsWithTheOneSelectedFile) {
    AddFile(m_doc->m_ArchiveFiles, "a.txt");
    AddFile(m_doc->m_ArchiveFiles, "b.txt");
    auto view = View(0, {"Name"});
    view->OnInitialUpdate();
    std::vector<std::string> shown;
    // Notes the path the dialog would start with and returns without running it, so nothing blocks
    // the test.
    view->m_runCrcDialog = [&](CCRCCalculateDialog& dialog) { shown.push_back(dialog.m_strInitialPath); };
    const auto select = [&](std::initializer_list<int> rows) {
        view->GetTable()->clearSelection();
        for (int row : rows)
            view->GetTable()->selectionModel()->select(view->GetModel()->index(row, 0),
                                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        view->OnCommand(CDesignView::kCalculateCRC);
    };
    select({1});
    select({0, 1});
    select({});
    // The path is preset only when exactly one row is selected. With two rows or none, the dialog
    // still opens, but with an empty path.
    EXPECT_EQ(shown, (std::vector<std::string>{m_t / "src/b.txt", "", ""}));
}

// The paths of a project that moves with its folder ("#PROJECTFILEDIR#\...") and of a
// configuration's constants open, and preset the CRC tool, as this machine names them.
TEST_F(FilesViewTest, ProjectRelativeFilesOpenAndReachTheCrcTool) {
    // The new document brings the build configuration that is used below. Its path is set
    // afterwards and gives "#PROJECTFILEDIR#" its folder.
    m_doc->OnNewDocument();
    m_doc->SetPathName(m_t / "project.vrk");
    auto* config = m_doc->m_BuildConfigMgr.GetConfigs()[0];
    // A constant of the configuration that stands for the same "src" folder, so both entries lead
    // to files that AddFile has written.
    config->Vars.AddTail(new CBCVar("#SOURCES#", m_t / "src"));
    AddFile(m_doc->m_ArchiveFiles, "a.txt");
    AddFile(m_doc->m_ArchiveFiles, "b.txt");
    // The entries were made with full paths. They are now rewritten to the two placeholder forms,
    // while the files stay where they are.
    m_doc->m_ArchiveFiles[0]->Source = "#PROJECTFILEDIR#\\src";
    m_doc->m_ArchiveFiles[0]->FullName = "#PROJECTFILEDIR#\\src\\a.txt";
    m_doc->m_ArchiveFiles[1]->Source = "#SOURCES#";
    m_doc->m_ArchiveFiles[1]->FullName = "#SOURCES#\\b.txt";
    auto view = View(0, {"Name"});
    view->OnInitialUpdate();
    // Missing is 0 only if the placeholder was replaced before the disk was searched.
    EXPECT_EQ(m_doc->m_ArchiveFiles[0]->Missing, 0) << "found on disk";

    CRecordingDesktop opener;
    std::vector<std::string> crc;
    view->m_runCrcDialog = [&](CCRCCalculateDialog& dialog) { crc.push_back(dialog.m_strInitialPath); };
    // Row 0 tries the project folder and row 1 the constant, each with both commands.
    for (int row : {0, 1}) {
        view->GetTable()->clearSelection();
        view->GetTable()->selectionModel()->select(view->GetModel()->index(row, 0),
                                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
        view->OnCommand(CDesignView::kOpenFile);
        view->OnCommand(CDesignView::kCalculateCRC);
    }
    EXPECT_TRUE(m_prompt.Messages().empty());
    // The launcher gets paths with the placeholders replaced, and so does the CRC tool below.
    EXPECT_EQ(opener.opened, (QStringList{ToQt(m_t / "src/a.txt"), ToQt(m_t / "src/b.txt")}));
    EXPECT_EQ(crc, (std::vector<std::string>{m_t / "src/a.txt", m_t / "src/b.txt"}));
}
