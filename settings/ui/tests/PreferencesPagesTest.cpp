#include "settings/ui/PreferencesPages.h"

#include "platform/AppProfile.h"
#include "platform/qt/ModalDriver.h"
#include "settings/Preferences.h"
#include "testsupport/FileContents.h"
#include "testsupport/InstalledService.h"
#include "testsupport/TestRoots.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

class RecordingEffects : public CPreferencesEffects {
public:
    std::vector<int> timers;
    std::vector<int> undoLevels;
    int themes = 0;
    int redraws = 0;
    void SetAutoSaveTimer(int minutes) override { timers.push_back(minutes); }
    void SetUndoLevels(int levels) override { undoLevels.push_back(levels); }
    void ApplyGuiThemes() override { ++themes; }
    void RedrawFileViews() override { ++redraws; }
};

class PreferencesPagesTest : public ::testing::Test {
protected:
    PreferencesPagesTest() { m_prefs.Load(); }
    CTestRoots m_roots;
    CTestPrompt m_prompt;
    CPreferences m_prefs;
};

TEST_F(PreferencesPagesTest, AutoSaveTimerFollowsTheDocumentPage) {
    struct Row {
        int wasOn, wasInterval, on, interval;
        std::vector<int> timers;
        const char* why;
    } rows[] = {
        {1, 10, 0, 10, {0}, "off stops"},
        {0, 10, 1, 10, {10}, "on again with the same interval starts"},
        {1, 10, 1, 15, {15}, "a new interval restarts"},
        {1, 10, 1, 10, {}, "unchanged leaves the timer alone"},
    };
    for (const Row& row : rows) {
        m_prefs.AutoSaveEnabled = row.wasOn;
        m_prefs.AutoSaveInterval = row.wasInterval;
        CPreferencesPages pages(m_prefs.FileDestinationOption);
        pages.CopyFrom(m_prefs);
        pages.document.AutoSaveEnabled = row.on;
        pages.document.AutoSaveInterval = row.interval;
        RecordingEffects effects;
        pages.ApplyAfterOK(m_prefs, effects);
        EXPECT_EQ(effects.timers, row.timers) << row.why;
        EXPECT_EQ(m_prefs.AutoSaveInterval, row.interval);
    }
}

TEST_F(PreferencesPagesTest, DocumentPageTakesUndoLevelsAndTheWizardChoice) {
    m_prefs.UndoRedoLevels = 10;
    m_prefs.ShowProjWizard = 1;
    CPreferencesPages pages(m_prefs.FileDestinationOption);
    pages.CopyFrom(m_prefs);
    CSAPrefsDialog dialog;
    pages.AddTo(dialog);
    WhenModalShown([&](QWidget* modal) {
        EXPECT_EQ(dialog.GetCurrentPage(), &pages.document);
        EXPECT_TRUE(pages.document.m_newProject[0]->isChecked());
        pages.document.m_undoLevels->setText("8");
        pages.document.m_newProject[1]->click();
        pages.document.m_autoSave->setChecked(false);
        pages.document.m_autoSave->click();
        EXPECT_TRUE(pages.document.m_interval->isEnabled()) << "the auto-save box enables its controls";
        modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    RecordingEffects effects;
    pages.ApplyAfterOK(m_prefs, effects);
    EXPECT_EQ(effects.undoLevels, std::vector<int>{8});
    EXPECT_EQ(m_prefs.UndoRedoLevels, 8);
    EXPECT_EQ(m_prefs.ShowProjWizard, 0);
    EXPECT_EQ(effects.themes, 1);
    EXPECT_EQ(effects.redraws, 0) << "the missing-file colour did not change";
}

TEST_F(PreferencesPagesTest, ANewPreferencesFolderIsMadeNamedAndGetsTheFile) {
    const std::string oldFile = m_prefs.GetPreferencesFilePath();
    ASSERT_TRUE(std::filesystem::exists(oldFile));
    const std::string folder = m_roots / "elsewhere/prefs";
    CPreferencesPages pages(m_prefs.FileDestinationOption);
    pages.CopyFrom(m_prefs);
    pages.folders.PreferencesXMLLocation = folder;
    pages.environment.MissingFile = m_prefs.MissingFile ^ 0xFF;
    RecordingEffects effects;
    pages.ApplyAfterOK(m_prefs, effects);
    EXPECT_EQ(GetProfileString("Preferences", "FolderLocation"), folder);
    EXPECT_TRUE(std::filesystem::exists(folder + "/Preferences.xml"));
    EXPECT_TRUE(std::filesystem::exists(oldFile)) << "the old file stays";
    EXPECT_EQ(effects.redraws, 1);
}

TEST_F(PreferencesPagesTest, ThemeFoldersAreJoinedWithoutEmptyItems) {
    CSAPrefsFoldersPage page;
    page.AdditionalThemesFolder = "/themes/a;;/themes/b";
    page.OnInitDialog();
    ASSERT_EQ(page.m_themeFolders->count(), 2);
    page.m_themeFolders->addItem("   ");
    page.m_themeFolders->item(1)->setText("  /themes/b  ");
    page.OnOK();
    EXPECT_EQ(page.AdditionalThemesFolder, "/themes/a;/themes/b");
}

} // namespace
