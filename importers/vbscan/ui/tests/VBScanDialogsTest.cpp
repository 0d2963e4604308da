/*
 * Drives the two dialogs of the Visual Basic scan through their widgets, with callbacks standing
 * in for the file choosers so that no real picker opens. Two tests give the missing-files dialog a
 * list of entries and check which of them one chosen folder resolves, what stays listed and
 * whether the dialog closes. The third checks that the scan dialog hands back the chosen path and
 * version. For a modal run, the clicks are registered with WhenModalShown before DoModal, since
 * DoModal returns only after the dialog has ended.
 */
#include "importers/vbscan/ui/MissingFilesDialog.h"
#include "importers/vbscan/ui/ScanVBProjectDlg.h"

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

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

class VBScanDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The program's data folder is copied into the test's own bin folder before the document
        // is created and initialised below.
        std::filesystem::copy(std::string(VRK_SOURCE_DIR) + "/data", m_t.MakeFolder("bin"),
                              std::filesystem::copy_options::recursive);
        m_doc = std::make_unique<CDesignDoc>(&m_run);
        m_doc->InitNewProject();
    }
    CSetupFileData* Entry(const std::string& name) {
        // Each entry is its own heap object, so the pointer returned stays valid when the vector
        // grows during later calls.
        m_entries.push_back(std::make_unique<CSetupFileData>());
        m_entries.back()->FileName = name;
        m_entries.back()->FullName = "C:\\Windows\\System32\\" + name;
        return m_entries.back().get();
    }

    CTestRoots m_t;
    CTestPrompt m_prompt;
    // Declared before m_doc, which is built on its address, so it is destroyed after the document.
    CDesignRunState m_run;
    std::unique_ptr<CDesignDoc> m_doc;
    std::vector<std::unique_ptr<CSetupFileData>> m_entries;
};

TEST_F(VBScanDialogsTest, OneBrowseResolvesEveryMissingFileOfTheFolderAndCloses) {
    const std::string folder = m_t.MakeFolder("Found");
    for (const char* name : {"A.OCX", "B.DLL", "C.TLB"})
        m_t.Write(std::string("Found/") + name, "data");
    // A braced list is evaluated left to right, so m_entries[0] is A.OCX and m_entries[2] is C.TLB
    // in the checks below.
    std::vector<CSetupFileData*> missing{Entry("A.OCX"), Entry("B.DLL"), Entry("C.TLB")};
    std::vector<std::string> questions;
    int updates = 0;
    CMissingFilesDialog dialog;
    dialog.m_pDoc = m_doc.get();
    dialog.m_pMissing = &missing;
    dialog.m_updateViews = [&] { ++updates; };
    dialog.m_locateFile = [&](const std::string&, const std::string& name) {
        questions.push_back(name);
        return folder + "/" + name;
    };
    WhenModalShown([&](QWidget*) {
        QListWidget* list = dialog.List();
        ASSERT_EQ(list->count(), 3);
        dialog.findChild<QPushButton*>("IDC_BROWSE")->click();
        EXPECT_TRUE(questions.empty()) << "Browse without a selected line does nothing";
        // Row 1 is B.DLL, so that is the one name asked for; A.OCX and C.TLB must be resolved from
        // the folder of that answer.
        list->setCurrentRow(1);
        dialog.findChild<QPushButton*>("IDC_BROWSE")->click();
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(questions, std::vector<std::string>{"B.DLL"});
    EXPECT_TRUE(missing.empty());
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(m_entries[0]->Source, folder);
    EXPECT_EQ(m_entries[2]->FullName, folder + "/C.TLB");
    // The file was written with the text "data", hence four bytes.
    EXPECT_EQ(m_entries[2]->Size, 4u) << "the file's vitals are read";
    EXPECT_TRUE(m_prompt.Messages().empty());
}

TEST_F(VBScanDialogsTest, FilesNotInTheChosenFolderStayAndACancelledQuestionChangesNothing) {
    m_t.Write("Found/A.OCX", "x");
    std::vector<CSetupFileData*> missing{Entry("A.OCX"), Entry("B.DLL")};
    std::string answer;
    CMissingFilesDialog dialog;
    dialog.m_pDoc = m_doc.get();
    dialog.m_pMissing = &missing;
    // The answer is captured by reference, so one callback serves both the cancelled question and
    // the real path set later.
    dialog.m_locateFile = [&](const std::string&, const std::string&) { return answer; };
    dialog.show();
    dialog.List()->setCurrentRow(0);
    dialog.OnBrowse();
    EXPECT_EQ(dialog.List()->count(), 2) << "cancelled";
    answer = m_t / "Found/A.OCX";
    dialog.OnBrowse();
    ASSERT_EQ(dialog.List()->count(), 1);
    EXPECT_EQ(FromQt(dialog.List()->item(0)->text()), "B.DLL");
    // Found holds only A.OCX, so the B.DLL entry stays in the caller's list and the dialog remains
    // open.
    EXPECT_EQ(missing, std::vector<CSetupFileData*>{m_entries[1].get()});
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(VBScanDialogsTest, ScanDialogReturnsPathAndVersion) {
    CScanVBProjectDlg dialog;
    dialog.m_nVersion = 1;
    dialog.m_chooseProject = [&](QWidget*) { return m_t / "App/app.vbp"; };
    WhenModalShown([&](QWidget*) {
        // Version 1 set before DoModal must show as the VB6 button; clicking VB5 then has to bring
        // back 0.
        EXPECT_TRUE(dialog.findChild<QRadioButton*>("IDC_VB6")->isChecked());
        dialog.findChild<QRadioButton*>("IDC_VB5")->click();
        dialog.findChild<QPushButton*>("IDC_BROWSE")->click();
        dialog.findChild<QPushButton*>("IDOK")->click();
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_strProjectPath, m_t / "App/app.vbp");
    EXPECT_EQ(dialog.m_nVersion, 0);
}

} // namespace
