/*
 * Drives the dialog that lists the project's files as references and returns the text of the
 * selected one. Kind 0 lists archive files, 1 external files and 2 primer files, each narrowed by
 * a mask. The fixture fills a document with entries of all three kinds. Most tests call
 * EnsureInitialized and click the controls without a modal loop, while the one for OK goes through
 * DoModal. New archive files reach the project through the m_addFile callback, whereas primer
 * files are added to the document by the dialog itself.
 */
#include "files/ui/InsertFileReferenceDlg.h"
#include "model/SetupFileData.h"
#include "model/document/DesignDoc.h"
#include "platform/qt/ModalDriver.h"
#include "platform/qt/QtText.h"
#include "testsupport/InstalledService.h"
#include "testsupport/TestRoots.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>

namespace {

// The dialog with its Open dialog answered from a queue.
class ScriptedDlg : public CInsertFileReferenceDlg {
public:
    using CInsertFileReferenceDlg::CInsertFileReferenceDlg;
    // Taken from the front, one path for each Open dialog. An empty string, or an empty queue,
    // stands for Cancel.
    std::deque<std::string> chosen;
    void PressOK() { OnOK(); }

protected:
    std::string ChooseFile() override {
        if (chosen.empty())
            return std::string();
        std::string path = chosen.front();
        chosen.pop_front();
        return path;
    }
};

class InsertFileReferenceDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy(std::string(VRK_SOURCE_DIR) + "/data", m_t.MakeFolder("bin"),
                              std::filesystem::copy_options::recursive);
        m_doc = std::make_unique<CDesignDoc>(&m_run);
        // Creating the document must not have raised a message, since the tests count messages
        // from zero.
        ASSERT_TRUE(m_prompt.Messages().empty());
        // The second app.exe has the same destination as the first, and the two must appear as one
        // reference.
        for (const char* name : {"app.exe", "app.ico", "core.dll", "readme.txt", "app.exe"})
            AddEntry(m_doc->m_ArchiveFiles, "%AppFolder%", name);
        AddEntry(m_doc->m_ArchiveFiles, "%AppFolder%\\Docs", "app.exe");
        AddEntry(m_doc->m_ExternalFiles, "%AppFolder%\\Big", "data.bin");
        // A folder reference is listed by its wildcard name, here as %AppFolder%\Media\*.*.
        CSetupFileData* folder = AddEntry(m_doc->m_ExternalFiles, "%AppFolder%\\Media", "*.*");
        folder->FldRef = 1;
        // A primer file is shown by the last part of its path under %TempLaunchFolder%. A trailing
        // backslash is ignored, so the third path gives lib.dll.
        for (const char* path : {"C:\\Tools\\setup.ini", "plain.dll", "\\\\server\\share\\lib.dll\\"})
            m_doc->m_ProjectData.PrimerFiles.AddTail(new CPrimerFile)->SourcePath = path;
    }
    CSetupFileData* AddEntry(CObjectList<CSetupFileData>& list, const std::string& dest, const std::string& name) {
        CSetupFileData* entry = list.AddTail(new CSetupFileData);
        entry->Dest = dest;
        entry->FileName = name;
        return entry;
    }
    static std::vector<std::string> Shown(const QListWidget* list) {
        std::vector<std::string> texts;
        for (int row = 0; row < list->count(); ++row)
            texts.push_back(FromQt(list->item(row)->text()));
        return texts;
    }

    CTestRoots m_t;
    CTestPrompt m_prompt;
    CDesignRunState m_run;
    std::unique_ptr<CDesignDoc> m_doc;
};

} // namespace

TEST_F(InsertFileReferenceDlgTest, ReferencesOfEachKindFilteredByTheMasks) {
    struct Case {
        int kind;
        std::string mask;
        std::vector<std::string> shown;
    };
    // Masks are separated by |, ignore letter case and are matched against the file name; an empty
    // mask matches nothing, and a trailing | adds nothing. Rows are expected in character order,
    // not in the order of adding: capital D sorts before small a, so the Docs entry leads.
    const Case cases[] = {
        {0, "*.*",
         {"%AppFolder%\\Docs\\app.exe", "%AppFolder%\\app.exe", "%AppFolder%\\app.ico", "%AppFolder%\\core.dll",
          "%AppFolder%\\readme.txt"}},
        {0, "*.ico|*.exe|*.dll",
         {"%AppFolder%\\Docs\\app.exe", "%AppFolder%\\app.exe", "%AppFolder%\\app.ico", "%AppFolder%\\core.dll"}},
        {0, "*.TXT", {"%AppFolder%\\readme.txt"}},
        {0, "app.???|", {"%AppFolder%\\Docs\\app.exe", "%AppFolder%\\app.exe", "%AppFolder%\\app.ico"}},
        {0, "", {}},
        {1, "*.*", {"%AppFolder%\\Big\\data.bin", "%AppFolder%\\Media\\*.*"}},
        {2, "*.*", {"%TempLaunchFolder%\\lib.dll", "%TempLaunchFolder%\\plain.dll", "%TempLaunchFolder%\\setup.ini"}},
        {2, "*.ini", {"%TempLaunchFolder%\\setup.ini"}},
    };
    for (const Case& c : cases) {
        ScriptedDlg dlg(*m_doc);
        dlg.m_nKind = c.kind;
        dlg.m_strMask = c.mask;
        dlg.EnsureInitialized();
        EXPECT_EQ(Shown(dlg.List()), c.shown) << c.kind << " " << c.mask;
    }
}

TEST_F(InsertFileReferenceDlgTest, KindsNotAllowedAreOffAndTheRadioButtonsAndRefreshRefill) {
    ScriptedDlg dlg(*m_doc);
    dlg.m_nKind = CInsertFileReferenceDlg::primerFiles;
    dlg.m_bArchiveAllowed = false;
    dlg.m_bExternalAllowed = false;
    dlg.EnsureInitialized();
    EXPECT_FALSE(dlg.KindButton(0)->isEnabled());
    EXPECT_FALSE(dlg.KindButton(1)->isEnabled());
    EXPECT_TRUE(dlg.KindButton(2)->isChecked());
    EXPECT_EQ(dlg.List()->count(), 3);

    ScriptedDlg all(*m_doc);
    all.EnsureInitialized();
    all.KindButton(1)->click();
    EXPECT_EQ(Shown(all.List()), (std::vector<std::string>{"%AppFolder%\\Big\\data.bin", "%AppFolder%\\Media\\*.*"}));
    // The typed mask is applied by the click on Refresh that follows.
    all.MaskEdit()->setText("*.bin");
    all.RefreshButton()->click();
    EXPECT_EQ(Shown(all.List()), (std::vector<std::string>{"%AppFolder%\\Big\\data.bin"}));
}

TEST_F(InsertFileReferenceDlgTest, OkNeedsASelectionAndGivesItsText) {
    ScriptedDlg dlg(*m_doc);
    dlg.m_strMask = "*.ico";
    WhenModalShown([&](QWidget*) {
        // Nothing is selected yet, so this OK gives the notice and keeps the dialog open. The
        // second one, after a row is chosen, closes it, which is why a single message is expected.
        dlg.PressOK();
        EXPECT_TRUE(dlg.isVisible());
        dlg.List()->setCurrentRow(0);
        dlg.PressOK();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strResult, "%AppFolder%\\app.ico");
    ASSERT_EQ(m_prompt.Messages().size(), 1u);
    EXPECT_EQ(m_prompt.Messages()[0].text, "Select a file then click OK");
    EXPECT_EQ(m_prompt.Messages()[0].caption, "Notice");
}

TEST_F(InsertFileReferenceDlgTest, AddFilePutsANewFileInTheProjectAndSelectsIt) {
    ScriptedDlg dlg(*m_doc);
    std::vector<std::pair<int, std::string>> asked;
    // Plays the part of the project: null means the file was refused, otherwise the entry it has
    // just added is returned and the dialog selects its row.
    dlg.m_addFile = [&](int kind, const std::string& path) -> CSetupFileData* {
        asked.emplace_back(kind, path);
        if (path.find("dup") != std::string::npos)
            return nullptr;
        return AddEntry(m_doc->m_ArchiveFiles, "%AppFolder%\\New", "new.dll");
    };
    // One answer for each of the next three clicks: refused, added, cancelled.
    dlg.chosen = {"/src/dup.dll", "/src/new.dll", ""};
    dlg.EnsureInitialized();
    dlg.AddFileButton()->click();
    ASSERT_EQ(m_prompt.Messages().size(), 1u);
    EXPECT_EQ(m_prompt.Messages()[0].text, "Failed to add file to project. The file already exists.");
    EXPECT_EQ(m_prompt.Messages()[0].caption, "Status");
    // Six archive entries give five rows because app.exe is there twice with one destination.
    EXPECT_EQ(dlg.List()->count(), 5);
    dlg.AddFileButton()->click();
    EXPECT_EQ(dlg.List()->count(), 6);
    EXPECT_EQ(FromQt(dlg.List()->currentItem()->text()), "%AppFolder%\\New\\new.dll");
    dlg.AddFileButton()->click(); // the Open dialog cancelled
    // The cancelled Open dialog must not reach the callback, so two calls are recorded for three
    // clicks.
    EXPECT_EQ(asked, (std::vector<std::pair<int, std::string>>{{0, "/src/dup.dll"}, {0, "/src/new.dll"}}));

    // Primer files: a path already listed, in any letter case, is refused.
    dlg.KindButton(2)->click();
    dlg.chosen = {"c:\\tools\\SETUP.INI", "/opt/tools/extra.dat"};
    dlg.AddFileButton()->click();
    // The second message in total: the listed path C:\Tools\setup.ini differs from the chosen one
    // in letter case alone.
    EXPECT_EQ(m_prompt.Messages().size(), 2u);
    EXPECT_EQ(m_doc->m_ProjectData.PrimerFiles.GetCount(), 3u);
    dlg.AddFileButton()->click();
    ASSERT_EQ(m_doc->m_ProjectData.PrimerFiles.GetCount(), 4u);
    EXPECT_EQ(m_doc->m_ProjectData.PrimerFiles[3]->SourcePath, "/opt/tools/extra.dat");
    // The last part of the path is also found when it is written with forward slashes.
    EXPECT_EQ(FromQt(dlg.List()->currentItem()->text()), "%TempLaunchFolder%\\extra.dat");
    EXPECT_TRUE(m_doc->IsModified());
    // Still the two calls from the archive files, as primer files do not pass through m_addFile.
    EXPECT_EQ(asked.size(), 2u);
}
