/*
 * Checks the page that edits a project's primer files: adding, replacing, copying, pasting,
 * cutting and undoing. The page works directly on the list it is given, so the tests compare that
 * list with the rows on show. Commands go through Execute, and a hook fills in the properties
 * dialog. File names must be unique regardless of folder and case; a clash is asked about when
 * adding or editing, whereas pasted copies are caught only on leaving the page. Answers to the
 * prompt are queued before the command that asks.
 */
#include "builder/config/BuildConfigManager.h"
#include "builder/ui/BuildConfigCheckTreeCtrl.h"
#include "common/ClipboardText.h"
#include "model/PrimerFile.h"
#include "platform/qt/ModalDriver.h"
#include "settings/projectsettings/ui/PrimerFilesPage.h"
#include "testsupport/InstalledService.h"
#include "testsupport/TestRoots.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

using Names = std::vector<std::string>;

// Starts with two files. The first is in capitals so that a later setup.dll shows that case does
// not count.
class PrimerFilesPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_configs.AddBuildConfig("Default");
        m_configs.AddBuildConfig("Release");
        Add(m_files, "C:\\libs\\SETUP.DLL");
        Add(m_files, "C:\\data\\readme.txt");
    }
    // AddTail returns the entry it has just taken over, so the path can be set on it directly.
    static void Add(CObjectList<CPrimerFile>& files, const std::string& path) {
        files.AddTail(new CPrimerFile)->SourcePath = path;
    }
    // The page refers to the list and does not copy it, so the list has to outlive the page.
    std::unique_ptr<CPrimerFilesPage> Page(CObjectList<CPrimerFile>& files) {
        auto page = std::make_unique<CPrimerFilesPage>(files, &m_configs);
        page->OnInitDialog();
        return page;
    }
    static Names Paths(const CObjectList<CPrimerFile>& files) {
        Names paths;
        for (const auto& file : files)
            paths.push_back(file->SourcePath);
        return paths;
    }
    static Names Rows(const CPrimerFilesPage& page, int column = 0) {
        Names rows;
        for (int i = 0; i < page.List()->GetItemCount(); ++i)
            rows.push_back(page.List()->GetShownText(i, column));
        return rows;
    }
    // Each search continues after the row found last, and a negative row ends it.
    static std::vector<int> Selected(const CPrimerFilesPage& page) {
        std::vector<int> rows;
        for (int row = page.List()->GetNextSelected(); row >= 0; row = page.List()->GetNextSelected(row))
            rows.push_back(row);
        return rows;
    }
    // Sets the row states but does not send selectionChanged; a test that depends on the buttons
    // has to send it.
    static void Select(CPrimerFilesPage& page, std::initializer_list<int> rows) {
        page.List()->DeselectAll();
        for (int row : rows)
            page.List()->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    // The dialog gets the path typed; OK is pressed and, when the dialog stays, Cancel.
    static void Answer(CPrimerFilesPage& page, const std::string& path, std::string* selected = nullptr) {
        // The path is captured by value because the hook stays on the page after this call has
        // returned. The pointer for the selected text must still be valid when the dialog runs.
        page.m_runProperties = [path, selected](CPrimerFilePropertiesDlg& dialog) {
            WhenModalShown([&](QWidget*) {
                dialog.PathEdit()->setText(QString::fromStdString(path));
                static_cast<QDialog&>(dialog).accept();
                // Still visible means that OK was refused. The selection is read before reject
                // closes the dialog, and without that reject DoModal would not return.
                if (dialog.isVisible()) {
                    if (selected)
                        *selected = dialog.PathEdit()->selectedText().toStdString();
                    static_cast<QDialog&>(dialog).reject();
                }
            });
            return dialog.DoModal();
        };
    }

    CTestRoots m_t;
    CTestPrompt m_prompt;
    CTestClipboard m_clipboard;
    CBuildConfigManager m_configs;
    CObjectList<CPrimerFile> m_files;
};

TEST_F(PrimerFilesPageTest, AddingAFileNameThatIsListedAsksToReplaceIt) {
    auto page = Page(m_files);
    // No: the dialog stays open with the path selected, nothing changes.
    m_prompt.QueueAnswer(IDNO);
    std::string selected;
    Answer(*page, "D:\\other\\setup.dll", &selected);
    page->Execute(CResourceListPage::kAdd);
    EXPECT_EQ(m_prompt.Messages().back().text,
              "A file with the name 'setup.dll' already exists in the list of primer files.\r\nWould you like to "
              "replace the existing file?");
    EXPECT_EQ(selected, "D:\\other\\setup.dll");
    EXPECT_EQ(Paths(m_files), (Names{"C:\\libs\\SETUP.DLL", "C:\\data\\readme.txt"}));

    // Yes: the entry is overwritten in its place.
    m_prompt.QueueAnswer(IDYES);
    Answer(*page, "D:\\other\\setup.dll");
    page->Execute(CResourceListPage::kAdd);
    // The new path takes over row 0 and the number of files stays at two. Only the file name
    // clashed, as folder and case both differ.
    EXPECT_EQ(Paths(m_files), (Names{"D:\\other\\setup.dll", "C:\\data\\readme.txt"}));
    EXPECT_EQ(Rows(*page), Paths(m_files));
    EXPECT_EQ(Selected(*page), std::vector<int>{0});

    // A new name is appended with the new entry's defaults.
    Answer(*page, "C:\\x\\new.bin");
    page->Execute(CResourceListPage::kAdd);
    EXPECT_EQ(Rows(*page)[2], "C:\\x\\new.bin");
    EXPECT_EQ(page->List()->GetShownText(2, 1), "All");
    EXPECT_EQ(page->List()->GetShownText(2, 2), "True");
    EXPECT_EQ(page->List()->GetShownText(2, 3), "False");
}

TEST_F(PrimerFilesPageTest, EditingToAnotherEntrysNameRemovesThatEntryOnYes) {
    auto page = Page(m_files);
    // Row 1, the readme, is renamed to setup.dll, which row 0 already uses. On Yes row 0 is
    // dropped and the edited entry is the only one left.
    Select(*page, {1});
    m_prompt.QueueAnswer(IDYES);
    Answer(*page, "E:\\setup.dll");
    page->Execute(CResourceListPage::kProperties);
    EXPECT_EQ(Paths(m_files), Names{"E:\\setup.dll"});
    EXPECT_EQ(Rows(*page), Paths(m_files));
}

TEST_F(PrimerFilesPageTest, PastedCopiesAreRefusedOnLeavingWithBothPairsSelected) {
    auto page = Page(m_files);
    Select(*page, {0, 1});
    EXPECT_TRUE(page->Execute(CResourceListPage::kCopy));
    // With row 0 selected, the copies go in front of it and the originals move to rows 2 and 3.
    // The list would read the same with the copies at the end; the selection of rows 0 and 1 tells
    // the difference.
    Select(*page, {0});
    EXPECT_TRUE(page->Execute(CResourceListPage::kPaste));
    EXPECT_EQ(Paths(m_files),
              (Names{"C:\\libs\\SETUP.DLL", "C:\\data\\readme.txt", "C:\\libs\\SETUP.DLL", "C:\\data\\readme.txt"}));
    EXPECT_EQ(Selected(*page), (std::vector<int>{0, 1}));

    // Both names now occur twice, but the message names the first clash only and selects its rows,
    // 0 and 2.
    EXPECT_FALSE(page->OnKillActive());
    EXPECT_EQ(m_prompt.Messages().back().caption, "Duplicate Filenames Are Not Allowed");
    EXPECT_EQ(m_prompt.Messages().back().text,
              "There is more than one file named 'SETUP.DLL' in this list.\r\n\r\nPlease correct the selected items.");
    EXPECT_EQ(Selected(*page), (std::vector<int>{0, 2}));
    // Rows 0 and 1 hold one file of each pair, so removing them leaves every name once and the
    // page may be left.
    Select(*page, {0, 1});
    page->Execute(CResourceListPage::kDelete);
    EXPECT_TRUE(page->OnKillActive());
}

TEST_F(PrimerFilesPageTest, TheClipboardTextCarriesEveryFieldToAnotherProject) {
    // The two flags get opposite values, so mixing them up on the way would show. They are set
    // before the page is built on the list.
    m_files[1]->DeleteOnExit = 0;
    m_files[1]->NeededByUninstall = 1;
    m_files[1]->BuildConfigs = {"Release"};
    auto page = Page(m_files);
    Select(*page, {1});
    page->Execute(CResourceListPage::kCopy);
    EXPECT_NE(GetClipboardText().find("<VRK7_CB_PRIMER_FILES>"), std::string::npos);

    // A second list with its own page: the clipboard text is the only link between the two.
    CObjectList<CPrimerFile> other;
    auto target = Page(other);
    target->Execute(CResourceListPage::kPaste);
    ASSERT_EQ(other.GetCount(), 1u);
    EXPECT_EQ(other[0]->SourcePath, "C:\\data\\readme.txt");
    EXPECT_EQ(other[0]->DeleteOnExit, 0);
    EXPECT_EQ(other[0]->NeededByUninstall, 1);
    EXPECT_EQ(other[0]->BuildConfigs, Names{"Release"});

    // Text with another root pastes nothing.
    CopyTextToClipboard("<VRK7_CB_INCLUDE_FILES><PrimerFile/></VRK7_CB_INCLUDE_FILES>");
    EXPECT_FALSE(target->Execute(CResourceListPage::kPaste));
    EXPECT_EQ(other.GetCount(), 1u);
}

TEST_F(PrimerFilesPageTest, UndoAndRedoStepOverAddAndCut) {
    auto page = Page(m_files);
    Answer(*page, "C:\\x\\new.bin");
    page->Execute(CResourceListPage::kAdd);
    Select(*page, {0});
    page->Execute(CResourceListPage::kCut);
    const Names afterCut{"C:\\data\\readme.txt", "C:\\x\\new.bin"};
    EXPECT_EQ(Paths(m_files), afterCut);

    // Each undo takes back one command, the cut first and then the add. The third call has nothing
    // left to undo and returns false.
    page->Execute(CResourceListPage::kUndo);
    EXPECT_EQ(Paths(m_files), (Names{"C:\\libs\\SETUP.DLL", "C:\\data\\readme.txt", "C:\\x\\new.bin"}));
    page->Execute(CResourceListPage::kUndo);
    EXPECT_EQ(Paths(m_files), (Names{"C:\\libs\\SETUP.DLL", "C:\\data\\readme.txt"}));
    EXPECT_FALSE(page->Execute(CResourceListPage::kUndo));
    // Two redos run the add and the cut again in their first order, and the rows must follow the
    // list.
    page->Execute(CResourceListPage::kRedo);
    page->Execute(CResourceListPage::kRedo);
    EXPECT_EQ(Paths(m_files), afterCut);
    EXPECT_EQ(Rows(*page), afterCut);
}

TEST_F(PrimerFilesPageTest, ButtonsFollowTheSelection) {
    auto page = Page(m_files);
    // No row, one row and two rows: removal needs at least one, editing exactly one.
    const struct {
        std::initializer_list<int> rows;
        bool remove, edit;
    } cases[] = {{{}, false, false}, {{1}, true, true}, {{0, 1}, true, false}};
    for (const auto& c : cases) {
        Select(*page, c.rows);
        // Sent by hand because Select changes only the row states.
        emit page->List()->selectionChanged();
        EXPECT_EQ(page->RemoveButton()->isEnabled(), c.remove);
        EXPECT_EQ(page->EditButton()->isEnabled(), c.edit);
    }
}

} // namespace
