/*
 * Checks the languages page of the preferences: a fixture builds a map of four languages and
 * preferences that list English, French and one name the map lacks. The tests copy both into a
 * CPreferencesPages, work the page or leave it alone, and write the result back with ApplyAfterOK,
 * so that the stored Languages and DefaultLang show what the steps amount to. CopyFrom has to come
 * first; where rows are read, OnInitDialog follows it.
 */
#include "settings/ui/PreferencesPages.h"

#include "model/base/VRKLanguageMap.h"
#include "model/base/VRKLanguageMapManager.h"
#include "platform/ListCtrl.h"
#include "settings/Preferences.h"
#include "settings/ui/PrefsLanguageListCtrl.h"
#include "testsupport/InstalledService.h"
#include "testsupport/TestRoots.h"

#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

// ApplyAfterOK takes an effects object; these empty overrides leave the stored preferences as the
// only result the tests look at.
class NoEffects : public CPreferencesEffects {
public:
    void SetAutoSaveTimer(int) override {}
    void SetUndoLevels(int) override {}
    void ApplyGuiThemes() override {}
    void RedrawFileViews() override {}
};

class PrefsLanguagesTest : public ::testing::Test {
protected:
    PrefsLanguagesTest() {
        // Load runs first, so that the languages and the default set at the end of the constructor
        // replace whatever it read.
        m_prefs.Load();
        // The map's order, which the page follows whatever the preferences' order.
        for (const char* name : {"French", "English", "German", "Spanish"}) {
            auto language = std::make_unique<CVRKLanguageMap>();
            language->m_strName = name;
            language->m_nPrimary = 9;
            language->m_strMsgFile = std::string("/lang/") + name + ".xml";
            m_map.GetLanguages().AddTail(language.release());
        }
        m_prefs.Languages = {"English", "Klingon", "French"};
        m_prefs.DefaultLang = "English";
    }

    // Turns a row into its first column's text, plus "*" when the second column reads TRUE, so one
    // comparison covers order, content and default.
    std::vector<std::string> Rows(const CSAPrefsLanguages& page) const {
        std::vector<std::string> rows;
        for (int row = 0; row < page.List()->GetItemCount(); ++row)
            rows.push_back(page.List()->GetShownText(row, 0) + (page.List()->GetShownText(row, 1) == "TRUE" ? "*" : ""));
        return rows;
    }

    void Select(CSAPrefsLanguages& page, std::initializer_list<int> rows) {
        // Rows selected by an earlier call would otherwise stay in the selection and be acted on
        // too.
        page.List()->DeselectAll();
        for (int row : rows)
            page.List()->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }

    // Members are constructed in this order, so the test roots and the prompt exist before the
    // preferences and the map, and outlive them.
    CTestRoots m_roots;
    CTestPrompt m_prompt;
    CPreferences m_prefs;
    CVRKLanguageMapManager m_map;
};

TEST_F(PrefsLanguagesTest, TheDefaultCannotBeRemovedAndUnknownNamesAreGoneAfterOK) {
    CPreferencesPages pages(m_prefs.FileDestinationOption);
    pages.CopyFrom(m_prefs, m_map);
    CSAPrefsLanguages& page = pages.languages;
    page.OnInitDialog();
    ASSERT_EQ(Rows(page), (std::vector<std::string>{"French", "English*"})) << "map order, Klingon left out";

    // The selection mixes French, which may go, with the default English: one message appears and
    // both rows stay.
    Select(page, {0, 1});
    page.OnRemove();
    ASSERT_EQ(m_prompt.Messages().size(), 1u);
    EXPECT_EQ(m_prompt.Messages()[0].caption, "Cannot Remove Item");
    EXPECT_EQ(Rows(page).size(), 2u) << "neither row goes when the default is among them";

    Select(page, {0});
    page.OnRemove();
    EXPECT_EQ(Rows(page), (std::vector<std::string>{"English*"}));
    EXPECT_EQ(m_prompt.Messages().size(), 1u);

    NoEffects effects;
    pages.ApplyAfterOK(m_prefs, effects);
    EXPECT_EQ(m_prefs.Languages, (std::vector<std::string>{"English"}));
    EXPECT_EQ(m_prefs.DefaultLang, "English");
}

TEST_F(PrefsLanguagesTest, AddSetDefaultUndoAndRedo) {
    CPreferencesPages pages(m_prefs.FileDestinationOption);
    pages.CopyFrom(m_prefs, m_map);
    CSAPrefsLanguages& page = pages.languages;
    const CVRKLanguageMap* offered = nullptr;
    // The lambda captures offered by reference, so each assignment below decides what the next
    // OnAdd receives.
    page.m_chooseLanguage = [&] { return offered; };
    page.OnInitDialog();

    offered = m_map.GetLanguages()[1]; // English: already listed, nothing happens
    page.OnAdd();
    EXPECT_EQ(Rows(page).size(), 2u);
    // An add that changes nothing must not leave an undo step behind.
    EXPECT_FALSE(page.List()->CanUndo());

    offered = m_map.GetLanguages()[2];
    page.OnAdd();
    ASSERT_EQ(Rows(page), (std::vector<std::string>{"French", "English*", "German"}));
    EXPECT_EQ(page.List()->GetNextSelected(), 2) << "the new row is selected";
    EXPECT_TRUE(page.SetDefaultButton()->isEnabled());

    Select(page, {1});
    EXPECT_FALSE(page.SetDefaultButton()->isEnabled()) << "already the default";
    // English is the default already, so this records no step: the two undos below take back the
    // German default and then the German row, after which CanUndo is false.
    page.OnSetDefault();
    EXPECT_EQ(Rows(page), (std::vector<std::string>{"French", "English*", "German"}));
    Select(page, {2});
    page.OnSetDefault();
    EXPECT_EQ(Rows(page), (std::vector<std::string>{"French", "English", "German*"}));
    EXPECT_FALSE(page.SetDefaultButton()->isEnabled());

    page.OnUndo();
    EXPECT_EQ(Rows(page), (std::vector<std::string>{"French", "English*", "German"}));
    page.OnUndo();
    EXPECT_EQ(Rows(page), (std::vector<std::string>{"French", "English*"}));
    EXPECT_FALSE(page.List()->CanUndo());
    page.OnRedo();
    page.OnRedo();
    EXPECT_EQ(Rows(page), (std::vector<std::string>{"French", "English", "German*"}));

    NoEffects effects;
    pages.ApplyAfterOK(m_prefs, effects);
    EXPECT_EQ(m_prefs.Languages, (std::vector<std::string>{"French", "English", "German"}));
    EXPECT_EQ(m_prefs.DefaultLang, "German");
}

// Spanish is in the map but not among the listed languages, so no row carries the default. OK
// keeps it as stored, while Klingon still drops out of the list, even though OnInitDialog was not
// called.
TEST_F(PrefsLanguagesTest, WithoutADefaultTheStoredDefaultStays) {
    m_prefs.DefaultLang = "Spanish";
    CPreferencesPages pages(m_prefs.FileDestinationOption);
    pages.CopyFrom(m_prefs, m_map);
    NoEffects effects;
    pages.ApplyAfterOK(m_prefs, effects);
    EXPECT_EQ(m_prefs.Languages, (std::vector<std::string>{"French", "English"}));
    EXPECT_EQ(m_prefs.DefaultLang, "Spanish");
}

} // namespace
