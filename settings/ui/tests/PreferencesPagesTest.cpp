/*
 * Checks the set of preference pages as a whole: CopyFrom fills the pages from the preferences, a
 * test changes them through a dialog or directly in their members, and ApplyAfterOK writes them
 * back and carries out what the change calls for. RecordingEffects takes the place of the
 * program's reactions, so a test can see which were asked for. The folders and updates pages are
 * also tested alone, by calling OnInitDialog and OnOK or UpdateData without a dialog.
 */
#include "settings/ui/PreferencesPages.h"

#include "model/base/VRKLanguageMapManager.h"
#include "platform/AppProfile.h"
#include "platform/qt/ModalDriver.h"
#include "settings/Preferences.h"
#include "shell/ui/QNXTEditListBox.h"
#include "testsupport/FileContents.h"
#include "testsupport/InstalledService.h"
#include "testsupport/TestRoots.h"

#include <QCheckBox>
#include <QLabel>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <sys/stat.h>

#include <filesystem>
#include <gtest/gtest.h>

namespace {

// Timers and undo levels are kept as lists, so an empty list proves that no call came and a
// repeated call shows up as well; themes and redraws are plain counts.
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
    // Load runs in the constructor's body, when the members, m_roots among them, already exist.
    // m_roots is declared before m_prefs, so it is also destroyed after it.
    PreferencesPagesTest() { m_prefs.Load(); }
    CTestRoots m_roots;
    CTestPrompt m_prompt;
    CPreferences m_prefs;
    CVRKLanguageMapManager m_map;
};

// A timer value of 0 means stop. The list must match exactly: off to on starts the timer even
// though the interval stays at 10, while 10 to 10 with saving left on makes no call at all.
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
        pages.CopyFrom(m_prefs, m_map);
        // The pages' members are changed directly while m_prefs still holds the old values, so
        // ApplyAfterOK has both sides of the change.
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
    pages.CopyFrom(m_prefs, m_map);
    CSAPrefsDialog dialog;
    pages.AddTo(dialog);
    WhenModalShown([&](QWidget* modal) {
        EXPECT_EQ(dialog.GetCurrentPage(), &pages.document);
        EXPECT_TRUE(pages.document.m_newProject[0]->isChecked());
        pages.document.m_undoLevels->setText("8");
        pages.document.m_newProject[1]->click();
        // Unticked first, so that the click ends with the box on whatever the preferences said,
        // and sends the clicked signal, which setChecked does not.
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
    pages.CopyFrom(m_prefs, m_map);
    pages.folders.PreferencesXMLLocation = folder;
    // Flipping the low eight bits gives a colour that differs from the stored one whatever that
    // is, which is what calls for the redraw.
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
    // The empty item between the two semicolons is dropped on the way in, leaving two. On the way
    // out the item of three spaces goes and the padded one is trimmed.
    page.AdditionalThemesFolder = "/themes/a;;/themes/b";
    page.OnInitDialog();
    ASSERT_EQ(page.m_themeFolders->count(), 2);
    page.m_themeFolders->addItem("   ");
    page.m_themeFolders->item(1)->setText("  /themes/b  ");
    page.OnOK();
    EXPECT_EQ(page.AdditionalThemesFolder, "/themes/a;/themes/b");
}

// The temporary files field says, by name and with the reason, when the folder it names (the
// system's while it is empty) is one the build refuses, and says nothing for a fine one.
TEST_F(PreferencesPagesTest, TheTemporaryFilesFieldSaysWhenItsFolderIsRefused) {
    const std::string open = m_roots.MakeFolder("open"), sticky = m_roots.MakeFolder("sticky");
    // chmod sets the exact modes, whatever the umask. Both folders are open to other users; the
    // leading 1 of 01777 is the sticky bit, and it alone makes the second one acceptable.
    ASSERT_EQ(chmod(open.c_str(), 0777), 0);
    ASSERT_EQ(chmod(sticky.c_str(), 01777), 0);
    CSAPrefsFoldersPage page;
    page.TempFilesFolder = open;
    page.OnInitDialog();
    EXPECT_FALSE(page.m_tempFolderWarning->isHidden());
    EXPECT_EQ(page.m_tempFolderWarning->text().toStdString(),
              "Temporary files cannot go to " + open +
                  ": other users may write to it and it has no sticky bit. Builds there are refused; choose a "
                  "folder of your own.");
    page.m_edits[0]->setText(QString::fromStdString(sticky));
    EXPECT_TRUE(page.m_tempFolderWarning->isHidden());

    const std::string system = m_roots / "tmp";
    std::filesystem::create_directories(system);
    ASSERT_EQ(chmod(system.c_str(), 0777), 0);
    page.m_edits[0]->setText("");
    EXPECT_FALSE(page.m_tempFolderWarning->isHidden()) << "the system's folder serves when the field is empty";
    EXPECT_NE(page.m_tempFolderWarning->text().toStdString().find(system + ":"), std::string::npos);
    ASSERT_EQ(chmod(system.c_str(), 0755), 0);
}

// Of the four changes only 0 to 1 may move the date: it becomes today's Julian day, so the
// interval counts from now. The stored day has to stay as it was when checks were already on or
// are off afterwards.
TEST_F(PreferencesPagesTest, SwitchingUpdateChecksOnCountsFromToday) {
    struct Row {
        int wasOn, on;
        bool today;
    } rows[] = {{0, 1, true}, {1, 1, false}, {1, 0, false}, {0, 0, false}};
    for (const Row& row : rows) {
        m_prefs.UpdateEnabled = row.wasOn;
        m_prefs.JulianLastUpdateDate = 2451545;
        CPreferencesPages pages(m_prefs.FileDestinationOption);
        pages.CopyFrom(m_prefs, m_map);
        pages.updates.UpdateEnabled = row.on;
        RecordingEffects effects;
        pages.ApplyAfterOK(m_prefs, effects);
        EXPECT_EQ(m_prefs.JulianLastUpdateDate, row.today ? uint32_t(GetTodayJulianDay()) : 2451545u)
            << row.wasOn << " -> " << row.on;
        EXPECT_EQ(m_prefs.UpdateEnabled, row.on);
    }
}

TEST_F(PreferencesPagesTest, UpdatesPageControlsFollowTheEnableBox) {
    CSAPrefsUpdatesPage page;
    page.Frequency = 14;
    page.OnInitDialog();
    EXPECT_FALSE(page.m_frequency->isEnabled());
    EXPECT_FALSE(page.m_connection->isEnabled());
    page.m_enabled->click();
    EXPECT_TRUE(page.m_frequency->isEnabled());
    EXPECT_TRUE(page.m_hideInterface->isEnabled());
    page.m_frequency->setText("150");
    EXPECT_TRUE(page.UpdateData(true)) << "the arrows' range does not bound what is typed";
    EXPECT_EQ(page.Frequency, 150);
    page.m_frequency->setText("often");
    EXPECT_FALSE(page.UpdateData(true));
}

TEST_F(PreferencesPagesTest, DictionaryListChangesOnlyOnOKAndComesBackWhenEmptied) {
    const std::string custom = m_roots / "words.dic";
    m_prefs.Load();
    ASSERT_FALSE(m_prefs.Dictionaries.empty()) << "a file without dictionaries names the program's";
    const std::vector<std::string> given = m_prefs.Dictionaries;
    m_prefs.IgnoreWordsInUppercase = 0;
    // The Cancel pass comes first and must leave both the preferences and the page's list alone,
    // so the OK pass starts from the same dictionaries.
    for (bool ok : {false, true}) {
        CPreferencesPages pages(m_prefs.FileDestinationOption);
        pages.CopyFrom(m_prefs, m_map);
        // Answers in place of a file dialog, so OnBrowse gets the custom path without a user.
        pages.spellChecking.m_chooseFile = [&](const std::string&, const std::string& filter, const std::string&) {
            EXPECT_NE(filter.find("*.dic"), std::string::npos);
            return custom;
        };
        CSAPrefsDialog dialog;
        pages.AddTo(dialog);
        dialog.SetStartPage(&pages.spellChecking);
        WhenModalShown([&](QWidget* modal) {
            CSAPrefsSpellChecking& page = pages.spellChecking;
            ASSERT_EQ(page.m_dictionaries->List()->count(), int(given.size()));
            page.m_dictionaries->SetItems({});
            // Option 2 is the one for words in uppercase. It is ticked but not yet exchanged when
            // browsing starts, so OnBrowse must not refill the controls from members that lack the
            // tick.
            page.m_options[2]->click();
            page.OnBrowse();
            EXPECT_TRUE(page.m_options[2]->isChecked()) << "browsing keeps a ticked option";
            EXPECT_EQ(page.m_customDictionary->text().toStdString(), custom);
            modal->findChild<QDialogButtonBox*>()->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        });
        ASSERT_EQ(dialog.DoModal(), ok ? IDOK : IDCANCEL);
        if (!ok) {
            EXPECT_EQ(pages.spellChecking.Dictionaries, given) << "Cancel leaves the list";
            continue;
        }
        RecordingEffects effects;
        pages.ApplyAfterOK(m_prefs, effects);
        EXPECT_TRUE(m_prefs.Dictionaries.empty());
        EXPECT_EQ(m_prefs.IgnoreWordsInUppercase, 1);
        EXPECT_EQ(m_prefs.LastCustDict, custom);
    }
    // An empty list was accepted, but a file without dictionaries loads as the program's own, so
    // emptying the list does not outlast the next load.
    CPreferences again;
    again.Load();
    EXPECT_EQ(again.Dictionaries, given) << "the next load brings the program's dictionary back";
}

} // namespace
