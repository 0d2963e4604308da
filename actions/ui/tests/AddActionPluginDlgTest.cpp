/*
 * Checks the dialog that picks a plugin to add to a project, using two plugins written to the
 * program folder. The files must exist before ScanPluginFolder reads them, so SetUp writes them
 * first. Each test then hands the filled manager to a new dialog and reads its list, its author
 * text and m_pSelected, which gets a plugin only when OK is accepted.
 */
#include "actions/ActionPluginManager.h"
#include "actions/PluginLoader.h"
#include "actions/ui/AddActionPluginDlg.h"
#include "common/DirectoryManager.h"
#include "platform/HelpTopics.h"
#include "platform/qt/ModalDriver.h"
#include "testsupport/InstalledService.h"
#include "testsupport/TestRoots.h"

#include <QApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

class AddActionPluginDialog : public testing::Test {
protected:
    void SetUp() override {
        const std::string folder = GetProgramFolder(7) + "/Tools";
        std::filesystem::create_directories(folder);
        // Each stream is a temporary that closes at the end of its statement, so the files are
        // complete on disk before the scan. They hold only two letters; the names and authors the
        // tests expect come from the XML file, where Zip stands before Archive.
        std::ofstream(folder + "/zip.lmd") << "MZ";
        std::ofstream(folder + "/archive.lmd") << "MZ";
        std::ofstream(folder + "/_plugin_template.xml")
            << "<PluginTemplates>"
               "<Plugin><File>zip.lmd</File><Name>Zip</Name><AuthorInfo>Zip author</AuthorInfo><SDKVersion>2</SDKVersion></Plugin>"
               "<Plugin><File>archive.lmd</File><Name>Archive</Name><AuthorInfo>Archive author</AuthorInfo><SDKVersion>2</SDKVersion></Plugin>"
               "</PluginTemplates>";
        m_plugins.ScanPluginFolder();
    }
    // Declared before the manager, so the roots exist when it is built and outlast it.
    CTestRoots m_temp;
    CActionPluginManager m_plugins;
};

} // namespace

TEST_F(AddActionPluginDialog, ListsSortedNamesAndShowsTheSelectedAuthor) {
    ASSERT_EQ(m_plugins.GetPlugins().GetCount(), 2u);
    CAddActionPluginDlg dlg(m_plugins);
    // Sets the dialog up without running it modally, so the list can be read directly.
    dlg.EnsureInitialized();
    ASSERT_EQ(dlg.PluginList()->count(), 2);
    EXPECT_EQ(dlg.PluginList()->item(0)->text(), "Archive");
    EXPECT_EQ(dlg.PluginList()->item(1)->text(), "Zip");
    EXPECT_TRUE(dlg.InfoText()->toPlainText().isEmpty());
    dlg.PluginList()->setCurrentRow(1);
    EXPECT_EQ(dlg.InfoText()->toPlainText(), "Zip author");
    // The author text follows the selection, not the current row, so clearing the selection must
    // empty it again.
    dlg.PluginList()->clearSelection();
    EXPECT_TRUE(dlg.InfoText()->toPlainText().isEmpty());
}

TEST_F(AddActionPluginDialog, OkNeedsASelectionAndReturnsTheChosenPlugin) {
    CTestPrompt prompt;
    std::string shownTopic;
    // The handler refers to the local shownTopic, so the previous one has to be put back before
    // this test returns.
    const HelpTopicHandler previous = SetHelpTopicHandler([&](const std::string& topic) {
        shownTopic = topic;
        return true;
    });
    CAddActionPluginDlg dlg(m_plugins);
    // Registered before DoModal, which doesn't return until the dialog closes; the steps run while
    // it is open.
    WhenModalShown([&](QWidget*) {
        SendKey(&dlg, Qt::Key_F1);
        SendKey(&dlg, Qt::Key_Return);  // nothing selected: a notice, the dialog stays
        EXPECT_TRUE(dlg.isVisible());
        // Row 0 is "Archive", the first name in sorted order. The second Return can now close the
        // dialog with IDOK.
        dlg.PluginList()->setCurrentRow(0);
        SendKey(&dlg, Qt::Key_Return);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    SetHelpTopicHandler(previous);
    EXPECT_EQ(shownTopic, "ADD_ACTION_PLUGIN");
    ASSERT_EQ(prompt.Messages().size(), 1u);
    EXPECT_EQ(prompt.Messages()[0].text, "Select a plugin to add to your project");
    EXPECT_EQ(prompt.Messages()[0].caption, "Notice");
    ASSERT_NE(dlg.m_pSelected, nullptr);
    EXPECT_EQ(dlg.m_pSelected->m_strName, "Archive");
}

TEST_F(AddActionPluginDialog, CancelChoosesNothing) {
    CAddActionPluginDlg dlg(m_plugins);
    WhenModalShown([&](QWidget*) {
        // A row is selected before Escape to show that selecting alone doesn't set m_pSelected.
        dlg.PluginList()->setCurrentRow(0);
        SendKey(&dlg, Qt::Key_Escape);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.m_pSelected, nullptr);
}
