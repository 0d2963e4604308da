/*
 * Drives the report dialog as a user would, with space presses in the check tree, text in the path
 * box and OK, and checks what reaches the profile, the prompts and the report sections. The
 * fixture gives each test its own folders, prompt and document. The profile links one dialog to
 * the next: what the first stores on OK is what a later one shows, so the order of the steps
 * inside a test matters. The last test runs the whole command and reads the written report back in
 * a browser.
 */
#include "importers/report/ui/ProjectReportCheckTreeCtrl.h"
#include "importers/report/ui/ProjectReportCommand.h"
#include "importers/report/ui/ProjectReportDialog.h"

#include "common/ui/HistoryEdit.h"
#include "model/document/DesignDoc.h"
#include "platform/AppProfile.h"
#include "platform/qt/ModalDriver.h"
#include "platform/qt/QtText.h"
#include "testsupport/FileContents.h"
#include "testsupport/InstalledService.h"
#include "testsupport/TestRoots.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

using T = CProjectReportCheckTreeCtrl;

// Makes the protected OnOK callable, so a test can accept the dialog without finding its button,
// and answers the file chooser from a field, so no file dialog blocks the run.
class TestDialog : public CProjectReportDialog {
public:
    using CProjectReportDialog::CProjectReportDialog;
    using CProjectReportDialog::OnOK;
    std::string chosen;

protected:
    std::string ChooseReportFile(const std::string&) override { return chosen; }
};

class ReportDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Filled before the document is created, so InitNewProject runs with the data folder in
        // place; without the recursive option the contents of subfolders would be left out.
        std::filesystem::copy(std::string(VRK_SOURCE_DIR) + "/data", m_t.MakeFolder("bin"),
                              std::filesystem::copy_options::recursive);
        m_doc = std::make_unique<CDesignDoc>(&m_run);
        m_doc->InitNewProject();
    }
    // A dialog shown (so initialised) over the document.
    std::unique_ptr<TestDialog> Shown() {
        auto dialog = std::make_unique<TestDialog>(*m_doc);
        dialog->show();
        return dialog;
    }
    int State(TestDialog& d, T::Item item) { return d.Tree()->GetCheckState(d.Tree()->GetItem(item)); }
    void PressSpaceOn(TestDialog& d, T::Item item) {
        // The item is made current first because the key acts on the tree's current item.
        // sendEvent returns only after the key is handled, so the states can be read straight
        // afterwards.
        d.Tree()->setCurrentItem(d.Tree()->GetItem(item));
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
        QApplication::sendEvent(d.Tree(), &press);
    }

    // Members are destroyed in reverse order: the document goes before the run state it was given
    // a pointer to, and the folders outlive both.
    CTestRoots m_t;
    CTestPrompt m_prompt;
    CDesignRunState m_run;
    std::unique_ptr<CDesignDoc> m_doc;
};

TEST_F(ReportDialogTest, DefaultPathBesideASavedProjectElseTheReportsFolder) {
    // A saved project decides both parts of the path: Work/Setup.vrk gives the folder Work/Reports
    // and the name Setup_Report.htm.
    m_doc->SetPathName(m_t / "Work/Setup.vrk");
    EXPECT_EQ(FromQt(Shown()->PathBox()->text()), m_t / "Work/Reports/Setup_Report.htm");

    // Without a project path the name is plain Report.htm, and with no last folder stored yet the
    // folder is Project Reports under ProjectsFolder.
    m_doc->SetPathName("");
    m_doc->m_Preferences.ProjectsFolder = m_t / "Projects/";
    EXPECT_EQ(FromQt(Shown()->PathBox()->text()), m_t / "Projects/Project Reports/Report.htm");

    // Once stored, the last folder goes before ProjectsFolder, which is still set here.
    WriteProfileString("Settings", "Last Report Folder", m_t / "Last");
    EXPECT_EQ(FromQt(Shown()->PathBox()->text()), m_t / "Last/Report.htm");
}

TEST_F(ReportDialogTest, TreeStatesFollowTheirChildrenAndParents) {
    auto d = Shown();
    for (int i = 0; i < T::kItemCount; ++i)
        EXPECT_EQ(State(*d, T::Item(i)), T::kTicked) << "first run: every item ticked, item " << i;

    // From all ticked, one space clears Files, and the change runs both ways: down to its two
    // children and up to Full Report, which turns partly ticked because other items remain.
    PressSpaceOn(*d, T::Files);
    EXPECT_EQ(State(*d, T::Files), T::kCleared);
    EXPECT_EQ(State(*d, T::FileProperties), T::kCleared) << "clearing Files clears both children";
    EXPECT_EQ(State(*d, T::VerboseFileProperties), T::kCleared);
    EXPECT_EQ(State(*d, T::FullReport), T::kPartly);

    // One ticked child of two is enough to make Files partly ticked again.
    PressSpaceOn(*d, T::FileProperties);
    EXPECT_EQ(State(*d, T::Files), T::kPartly);
    EXPECT_EQ(State(*d, T::FullReport), T::kPartly);

    d->PathBox()->setText(ToQt(m_t / "r.htm"));
    // OK stores the tree twice: m_sections gets plain switches, where partly ticked counts as 1,
    // while the profile keeps the three-way state.
    d->OnOK();
    EXPECT_EQ(d->result(), IDOK);
    EXPECT_EQ(d->m_sections.Files, 1) << "a partly ticked Files still writes the section";
    EXPECT_EQ(d->m_sections.File_Properties, 1);
    EXPECT_EQ(d->m_sections.Verbose_File_Properties, 0);
    EXPECT_EQ(d->m_sections.Actions, 1);
    // The states as shown, partly ticked included, are what the profile keeps.
    EXPECT_EQ(GetProfileInt("ReportPrefs", "Full_Report", 0), T::kPartly);
    EXPECT_EQ(GetProfileInt("ReportPrefs", "Files", 0), T::kPartly);
    EXPECT_EQ(GetProfileInt("ReportPrefs", "Verbose_File_Properties", 0), T::kCleared);
    EXPECT_EQ(GetProfileInt("ReportPrefs", "Build_Configurations", 0), T::kTicked);

    auto again = Shown();
    EXPECT_EQ(State(*again, T::Files), T::kPartly) << "stored states come back as stored";
    // A partly ticked item goes to ticked, not to cleared, so clearing everything from here takes
    // the second space further down.
    PressSpaceOn(*again, T::FullReport);
    for (int i = 0; i < T::kItemCount; ++i)
        EXPECT_EQ(State(*again, T::Item(i)), T::kTicked) << "space on a partly ticked Full Report ticks all, " << i;

    PressSpaceOn(*again, T::FullReport);
    again->PathBox()->setText(ToQt(m_t / "r.htm"));
    again->OnOK();
    EXPECT_EQ(again->m_sections.Full_Report, 0);
    EXPECT_EQ(again->m_sections.Files, 0) << "a cleared Full Report leaves every switch off";
    EXPECT_EQ(again->m_sections.Build_Configurations, 0);
}

TEST_F(ReportDialogTest, OkRefusesAnEmptyPathAndAsksBeforeReplacing) {
    auto d = Shown();
    d->PathBox()->clear();
    d->OnOK();
    ASSERT_EQ(m_prompt.Messages().size(), 1u);
    EXPECT_EQ(m_prompt.Messages()[0].text, "Please specify a report name.");
    EXPECT_EQ(m_prompt.Messages()[0].caption, "Notice");
    EXPECT_TRUE(d->isVisible()) << "the dialog stays open";
    // The tree is fully ticked here, so a save would have stored kTicked.
    EXPECT_EQ(GetProfileInt("ReportPrefs", "Files", 0), 0) << "nothing saved";

    const std::string old = m_t.Write("Reports/old.htm", "old report");
    d->PathBox()->setText(ToQt(old));
    // The answer has to be queued before OnOK, since the question is asked inside that call.
    m_prompt.QueueAnswer(IDCANCEL);
    d->OnOK();
    EXPECT_EQ(m_prompt.Messages().back().text,
              "The report file \"" + old + "\" already exists. Do you want to overwrite it?");
    EXPECT_EQ(m_prompt.Messages().back().caption, "Confirm");
    EXPECT_TRUE(d->isVisible());

    m_prompt.QueueAnswer(IDOK);
    d->OnOK();
    EXPECT_EQ(d->result(), IDOK);
    EXPECT_EQ(ReadFileText(old), "old report") << "the old report stays until a new one is written";
    EXPECT_EQ(GetProfileString("Settings", "Last Report Folder"), m_t / "Reports");
    EXPECT_EQ(GetProfileInt("ReportPrefs", "Files", 0), T::kTicked);
}

TEST_F(ReportDialogTest, BareNameKeepsTheLastFolderAndBrowseTakesTheChoice) {
    auto d = Shown();
    // The choice has no extension, so .htm is added to it. The Chosen folder is never created:
    // picking a path does not need it to exist.
    d->chosen = m_t / "Chosen/report";
    d->findChild<QPushButton*>("IDC_BROWSE")->click();
    EXPECT_EQ(FromQt(d->PathBox()->text()), m_t / "Chosen/report.htm");

    // A name without a folder gives nothing to remember. The made-up default passed to the profile
    // read shows that the key is still absent.
    d->PathBox()->setText("bare.htm");
    d->OnOK();
    EXPECT_EQ(d->result(), IDOK);
    EXPECT_EQ(GetProfileString("Settings", "Last Report Folder", "unchanged"), "unchanged");
}

// The command around the dialog: the report is written with the Output pane's lines and opened
// when the display box is ticked; project texts read back in a browser as they were typed.
TEST_F(ReportDialogTest, CommandWritesTheReportAndABrowserShowsTextsAsTyped) {
    // Markup characters in the title and the script test the escaping: written raw, <b> would be
    // taken as formatting and vanish from the browser's plain text.
    m_doc->m_ProjectData.ProjFileDesc = "<b>x</b>";
    m_doc->m_ProjectData.Events.AddTail(new CQNEvent("On Startup", "if a<b then\r\n  y = 1\r\nend", ""));
    m_doc->SetPathName(m_t / "Work/Setup.vrk");
    CHistoryEdit pane;
    std::vector<std::string> opened;
    // Registered before the command runs, because the command shows the dialog modally and waits
    // in that call until OK is pressed.
    WhenModalShown([](QWidget* w) { w->findChild<QPushButton*>("IDOK")->click(); });
    const int result =
        RunProjectReportCommand(*m_doc, nullptr, &pane, [&](const std::string& path) { opened.push_back(path); });
    EXPECT_EQ(result, 1);
    const std::string report = m_t / "Work/Reports/Setup_Report.htm";
    EXPECT_EQ(opened, std::vector<std::string>{report}) << "DisplayReport defaults to 1";
    EXPECT_EQ(GetProfileInt("Reports", "DisplayReport", 0), 1);
    EXPECT_NE(pane.GetText().find("Project report generated successfully."), std::string::npos);

    QTextBrowser browser;
    browser.setHtml(QString::fromLatin1(ReadFileText(report).c_str()));
    // The plain text is what a reader sees, with entities decoded; the script's CR LF pairs come
    // back as single newlines.
    const std::string shown = FromQt(browser.toPlainText());
    EXPECT_NE(shown.find("Project title: <b>x</b>"), std::string::npos) << shown;
    EXPECT_NE(shown.find("if a<b then\n  y = 1\nend"), std::string::npos) << shown;
}

} // namespace
