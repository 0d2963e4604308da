/*
 * Runs the import command on a real document, with an installed test importer and a real Output
 * pane, and checks what the user would see afterwards. The main frame's four steps are replaced by
 * lambdas that append to one list, so a test compares the whole order of calls with a single
 * vector. The command's answer tells whether the file was taken as an import, not whether the
 * import succeeded: a cancelled import and one stopped after the first step both give true.
 */
#include "importers/ui/ProjectImportCommand.h"

#include "common/DirectoryManager.h"
#include "common/ui/HistoryEdit.h"
#include "common/ui/WorkingWithCancelDlg.h"
#include "model/document/DesignDoc.h"
#include "platform/qt/QtText.h"
#include "testsupport/FileContents.h"
#include "testsupport/InstalledService.h"
#include "testsupport/TestRoots.h"

#include <QApplication>
#include <QDockWidget>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A design window's parts as far as an import reaches them: the document with one installed
// importer (".old" files), the Output pane, and the steps of the main frame recorded.
class ProjectImportCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy(std::string(VRK_SOURCE_DIR) + "/data", m_t.MakeFolder("bin"), fs::copy_options::recursive);
        const std::string importers = GetProgramFolder(8);
        fs::create_directories(importers);
        fs::copy_file(VRK_TEST_IMPORTER, importers + "/oldimp.so");
        // The extension is registered in capitals while the tests open both "setup.OLD" and
        // "a.old", so the match has to ignore letter case.
        m_t.Write("bin/Data/Importers/old.xml", "<?xml version=\"1.0\"?>\r\n<VRK7Importer><Extension>.OLD</Extension>"
                                                "<Description>Old Setup</Description><DLL>oldimp.so</DLL>"
                                                "</VRK7Importer>\r\n");
        m_doc = std::make_unique<CDesignDoc>(&m_run);
        m_doc->InitNewProject();
        m_pane.setWidget(&m_edit);
        // This line stands for older output: an import that runs must clear it, and one that stops
        // early must leave it.
        m_edit.AppendLine("an earlier build", false);

        // A new project has no path, so emptying it here tells the command that the old project is
        // gone. With keepOldProject the path from the end of SetUp stays.
        m_steps.newProject = [this] {
            steps.push_back("new");
            if (!keepOldProject)
                m_doc->SetPathName("");
        };
        m_steps.updateViews = [this] { steps.push_back("update"); };
        m_steps.openProject = [this](const std::string& path) {
            steps.push_back("open " + path);
            return true;
        };
        // The proposed name is only recorded. The answer is "chosen" whatever was proposed, so the
        // tests know where the result lands.
        m_steps.chooseOutput = [this](const std::string& proposed) {
            steps.push_back("save as " + proposed);
            return chosen;
        };
        chosen = m_t / "Out/setup.vrk";
        fs::create_directories(m_t / "Out");
        m_doc->SetPathName(m_t / "Old/previous.vrk");
    }
    bool Open(const std::string& name, const std::string& contents) {
        return OpenWithImporter(*m_doc, m_t.Write(name, contents), nullptr, &m_pane, &m_edit, m_steps);
    }
    // A final line break adds no empty last line: "a\r\n" gives one line, because the next start
    // is already the end of the text. Empty lines in between are kept.
    std::vector<std::string> OutputLines() const {
        std::vector<std::string> lines;
        std::string text = m_edit.GetText();
        for (size_t start = 0; start < text.size();) {
            size_t end = text.find("\r\n", start);
            if (end == std::string::npos)
                end = text.size();
            lines.push_back(text.substr(start, end - start));
            start = end + 2;
        }
        return lines;
    }

    CTestRoots m_t;
    CTestPrompt m_prompt;
    CDesignRunState m_run;
    std::unique_ptr<CDesignDoc> m_doc;
    QDockWidget m_pane;
    // Being declared after m_pane, the edit is destroyed first and leaves its parent, so the pane
    // does not delete a member.
    CHistoryEdit m_edit;
    CProjectImportSteps m_steps;
    std::vector<std::string> steps;
    std::string chosen;
    bool keepOldProject = false;
};

TEST_F(ProjectImportCommandTest, ImportsIntoANewProjectAndOpensIt) {
    m_pane.hide();
    ASSERT_TRUE(Open("setup.OLD", "ok"));
    EXPECT_EQ(steps, (std::vector<std::string>{"new", "update", "save as setup.vrk", "open " + chosen}));
    EXPECT_FALSE(m_pane.isHidden()) << "the Output pane is shown";
    const std::vector<std::string> lines = OutputLines();
    // The check below reads the last line but one, so a short list has to stop the test here.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Starting project conversion...") << "the pane is emptied first";
    EXPECT_EQ(lines[lines.size() - 2], "Project import successful.");
    EXPECT_EQ(lines.back(), "0 Errors - 1 Warnings");
    EXPECT_NE(ReadFileText(chosen).find("<!-- converted -->"), std::string::npos);
    EXPECT_NE(ReadFileText(chosen).find("<DocumentData"), std::string::npos) << "the empty project came first";
    EXPECT_EQ(m_doc->m_nImporting, 0);
}

TEST_F(ProjectImportCommandTest, CancelThroughTheWorkingDialogKeepsTheFileAtTheChosenPath) {
    WriteFileBytes(chosen, {'k', 'e', 'e', 'p'});
    m_prompt.QueueAnswer(IDYES);
    int importingWhileWorking = -1;
    // The timer fires only once events are pumped, which happens while the importer works. The -1
    // would remain if it never fired.
    QTimer::singleShot(0, [&] {
        importingWhileWorking = m_doc->m_nImporting;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* working = qobject_cast<CWorkingWithCancelDlg*>(w); working && working->isVisible())
                working->CancelButton()->click();
    });
    // Cancelling still gives true, since an importer took the file. The failure shows in the
    // output, where it counts as one error, and in the absent "open" step.
    ASSERT_TRUE(Open("a.old", "cancel"));
    EXPECT_EQ(importingWhileWorking, 1);
    EXPECT_EQ(m_doc->m_nImporting, 0);
    EXPECT_EQ(steps, (std::vector<std::string>{"new", "update", "save as a.vrk"})) << "nothing opened";
    EXPECT_EQ(ReadFileText(chosen), "keep");
    const std::vector<std::string> lines = OutputLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "ERROR: Project conversion cancelled by user."), lines.end());
    EXPECT_EQ(lines.back(), "1 Errors - 0 Warnings");
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<CWorkingWithCancelDlg*>(w) && w->isVisible()) << "the working dialog is gone";
}

TEST_F(ProjectImportCommandTest, NoImporterOrAKeptProjectImportsNothing) {
    EXPECT_FALSE(Open("setup.vrk", "ok")) << "a project file is opened by the caller";
    EXPECT_FALSE(OpenWithImporter(*m_doc, m_t / "missing.old", nullptr, &m_pane, &m_edit, m_steps))
        << "a missing file has no importer";
    EXPECT_TRUE(steps.empty());

    // Neither call above recorded a step, so the list compared below holds this import's steps
    // alone.
    keepOldProject = true;
    EXPECT_TRUE(Open("b.old", "ok"));
    EXPECT_EQ(steps, std::vector<std::string>{"new"}) << "File > New kept the old project: no question, no import";
    EXPECT_EQ(OutputLines(), std::vector<std::string>{"an earlier build"});
}

} // namespace
