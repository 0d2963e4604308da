/*
 * Checks the plug-ins page of the project settings against a list of installed plug-ins that the
 * tests fill themselves. Hooks on the page take the place of choosing a plug-in and of running its
 * dialogs, and Execute issues the commands. The page edits the project's own list, which the tests
 * then compare with the rows shown. A plug-in's path is what ties a project entry to an installed
 * one.
 */
#include "actions/ActionPluginInfo.h"
#include "actions/ActionPluginManager.h"
#include "builder/config/BuildConfigManager.h"
#include "builder/ui/BuildConfigCheckTreeCtrl.h"
#include "platform/qt/ModalDriver.h"
#include "settings/projectsettings/ui/PluginsPage.h"
#include "testsupport/InstalledService.h"
#include "testsupport/TestRoots.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

// An installed plug-in list that the test fills itself.
class CTestPluginManager : public CActionPluginManager {
public:
    void Add(const std::string& name, const std::string& relativePath) {
        auto* plugin = new CActionPluginInfo;
        plugin->m_strName = name;
        plugin->m_strRelativePath = relativePath;
        plugin->m_strVersion = "1.2";
        plugin->m_strAuthorInfo = "By " + name + "'s author";
        // GetPlugins hands out a const list, so the const is cast away to fill it. The list takes
        // over the new object.
        const_cast<CObjectList<CActionPluginInfo>&>(GetPlugins()).AddTail(plugin);
    }
};

// The page works on the fixture's project list, installed list and configurations. It is declared
// after them and is therefore destroyed before them.
class PluginsPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Three configurations, so that a test can tick two of them and leave one out.
        m_configs.AddBuildConfig("A");
        m_configs.AddBuildConfig("B");
        m_configs.AddBuildConfig("C");
        m_page = std::make_unique<CPluginsPage>(m_project, m_installed, &m_configs);
        m_page->OnInitDialog();
    }
    // The pointer is captured by value, and the choice stays in force for later adds until it is
    // replaced.
    void Choose(const CActionPluginInfo* plugin) {
        m_page->m_choosePlugin = [plugin] { return plugin; };
    }
    // Clears the old selection first, so exactly the given rows are selected. The signal is sent
    // by hand after the last row, so the page can react to the finished selection.
    void Select(std::initializer_list<int> rows) {
        m_page->List()->DeselectAll();
        for (int row : rows)
            m_page->List()->SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
        emit m_page->List()->selectionChanged();
    }

    CTestRoots m_t;
    CTestPrompt m_prompt;
    CBuildConfigManager m_configs;
    CTestPluginManager m_installed;
    CObjectList<CActionPluginInfo> m_project;
    std::unique_ptr<CPluginsPage> m_page;
};

TEST_F(PluginsPageTest, APluginIsAddedOnceAndItsConfigurationsShowJoined) {
    m_page->Execute(CResourceListPage::kAdd);
    EXPECT_EQ(m_prompt.Messages().back().text, "You do not have any plugins installed.");
    m_installed.Add("Zip", "Zip\\zip.lmd");
    m_installed.Add("Net", "Net\\net.lmd");

    Choose(m_installed.GetPlugins()[0]);
    m_page->Execute(CResourceListPage::kAdd);
    // The search finds the plug-in despite other case and a forward slash, so this is the same one
    // again. Three adds then leave two entries.
    Choose(m_installed.FindPlugin("ZIP/ZIP.LMD"));
    m_page->Execute(CResourceListPage::kAdd);
    Choose(m_installed.GetPlugins()[1]);
    m_page->Execute(CResourceListPage::kAdd);
    ASSERT_EQ(m_project.GetCount(), 2u);
    // The project holds a copy of its own.
    EXPECT_NE(m_project[0], m_installed.GetPlugins()[0]);
    EXPECT_EQ(m_page->List()->GetShownText(0, 1), "All");

    Select({0});
    m_page->m_runConfigs = [](CPluginBuildConfigsDlg& dialog) {
        WhenModalShown([&](QWidget*) {
            // Ticked as C, A but expected back as A, C: the result follows the order in which the
            // configurations were added, not the order given here.
            dialog.ConfigTree()->m_configs = {"C", "A"};
            dialog.ConfigTree()->SetCheckedConfigs();
            // Called through QDialog, where accept is public; as it is virtual, an override in the
            // dialog would still run.
            static_cast<QDialog&>(dialog).accept();
        });
        return dialog.DoModal();
    };
    m_page->Execute(CResourceListPage::kProperties);
    EXPECT_EQ(m_page->List()->GetShownText(0, 1), "A,C");
    EXPECT_EQ(m_project[0]->m_BuildConfigs, (std::vector<std::string>{"A", "C"}));
}

TEST_F(PluginsPageTest, RowButtonsNeedOneRowButRemoveTakesSeveral) {
    m_installed.Add("Zip", "Zip\\zip.lmd");
    m_installed.Add("Net", "Net\\net.lmd");
    for (const auto& plugin : m_installed.GetPlugins()) {
        Choose(plugin.get());
        m_page->Execute(CResourceListPage::kAdd);
    }
    Select({1});
    EXPECT_TRUE(m_page->RemoveButton()->isEnabled());
    EXPECT_TRUE(m_page->ConfigsButton()->isEnabled());
    EXPECT_TRUE(m_page->AboutButton()->isEnabled());
    // Configurations and About work on a single plug-in, so a second selected row switches them
    // off, while removal handles both rows at once.
    Select({0, 1});
    EXPECT_TRUE(m_page->RemoveButton()->isEnabled());
    EXPECT_FALSE(m_page->ConfigsButton()->isEnabled());
    EXPECT_FALSE(m_page->AboutButton()->isEnabled());
    m_page->Execute(CResourceListPage::kDelete);
    EXPECT_EQ(m_project.GetCount(), 0u);
}

TEST_F(PluginsPageTest, AboutShowsTheInstalledPluginAndNothingForAMissingOne) {
    m_installed.Add("Zip", "Zip\\zip.lmd");
    Choose(m_installed.GetPlugins()[0]);
    m_page->Execute(CResourceListPage::kAdd);
    std::string information, author;
    int runs = 0;
    // Counts its calls, so the test can later tell that no second dialog was opened.
    m_page->m_runAbout = [&](CPluginAboutDlg& dialog) {
        ++runs;
        WhenModalShown([&](QWidget*) {
            information = dialog.InformationText()->text().toStdString();
            author = dialog.AuthorText()->toPlainText().toStdString();
            static_cast<QDialog&>(dialog).accept();
        });
        return dialog.DoModal();
    };
    Select({0});
    m_page->OnAbout();
    // The page's plug-in is matched with the installed one, and the lines are joined with \r\n.
    EXPECT_EQ(information, "Plugin Name: Zip\r\nFile: Zip\\zip.lmd\r\nVersion: 1.2");
    EXPECT_EQ(author, "By Zip's author");

    // Only the project's copy is changed. Its name is still Zip, so the match goes by path; with
    // no installed plug-in at that path the hook is not called and the count stays at 1.
    m_project[0]->m_strRelativePath = "Gone\\gone.lmd";
    m_page->OnAbout();
    EXPECT_EQ(runs, 1);
}

TEST_F(PluginsPageTest, HelpOfAPluginOutsideThePluginsFolderIsNotLoaded) {
    CActionPluginInfo plugin;
    plugin.m_strName = "Stray";
    plugin.m_strFilePath = m_t / "elsewhere/stray.lmd";
    CPluginAboutDlg dialog;
    // The dialog gets a pointer to a local plug-in, which is declared earlier and so outlives it.
    // Help is called directly, without showing the dialog.
    dialog.m_pPlugin = &plugin;
    dialog.OnPluginHelp();
    EXPECT_EQ(m_prompt.Messages().back().caption, "Error");
}

} // namespace
