/*
 * Drives the dialogs that name, create and choose build configurations, against a manager holding
 * three names. Most dialogs are initialised without a modal loop and answered through PressOK,
 * whose result shows whether the input was accepted, while m_prompt records the messages shown.
 * ChooseBuildConfiguration runs a real modal loop, so its answers are registered with
 * WhenModalShown before the call.
 */
#include "builder/config/BuildConfigManager.h"
#include "builder/ui/BuildConfigNameDlg.h"
#include "builder/ui/BuildConfigSelectorCombo.h"
#include "builder/ui/NewBuildConfigDlg.h"
#include "builder/ui/SelectBuildConfiguration.h"
#include "platform/qt/ModalDriver.h"
#include "platform/qt/QtText.h"
#include "testsupport/InstalledService.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// Presses OK on a dialog that is shown without its own loop; its result tells whether it closed.
int PressOK(CDialog& dialog) {
    // Cleared first because a test may press OK several times on one dialog. A refused OK leaves
    // the 0 in place, and an accepted one sets IDOK.
    dialog.setResult(0);
    static_cast<QDialog&>(dialog).accept();
    return dialog.result();
}

class BuildConfigDialogs : public ::testing::Test {
protected:
    // The names are added out of order and in mixed case. Sorted without regard to case they are
    // debug, Default, Release, which differs from both the order of adding and a plain byte order,
    // where "debug" would come last.
    void SetUp() override {
        for (const char* name : {"Release", "Default", "debug"})
            m_manager.AddBuildConfig(name);
    }
    CBuildConfigManager m_manager;
    CTestPrompt m_prompt;
};

// The dialog edits the name "Default". Keeping it exactly is accepted, but "default" is refused
// like any other clash, and a clash puts the old name back in the field. An empty name is refused
// too, yet the field stays empty.
TEST_F(BuildConfigDialogs, ANameIsRefusedWhenEmptyOrAnotherConfigurationsInAnyCase) {
    const struct {
        const char* typed;
        bool accepted;
        const char* message;
        const char* fieldAfter;
    } cases[] = {
        {"Default", true, nullptr, "Default"},
        {"Shipping", true, nullptr, "Shipping"},
        {"default", false, "A build configuration with that name already exists. Choose a different name.", "Default"},
        {"RELEASE", false, "A build configuration with that name already exists. Choose a different name.", "Default"},
        {"", false, "The name cannot be empty.", ""},
    };
    for (const auto& c : cases) {
        CBuildConfigNameDlg dialog(&m_manager);
        // Set before initialisation, which is when the field takes its starting text; the typed
        // text then replaces that.
        dialog.m_strName = "Default";
        dialog.EnsureInitialized();
        dialog.NameEdit()->setText(c.typed);
        // The prompt collects messages over all cases, so each case compares against the count it
        // started with.
        const size_t before = m_prompt.Messages().size();
        EXPECT_EQ(PressOK(dialog), c.accepted ? IDOK : 0) << c.typed;
        EXPECT_EQ(FromQt(dialog.NameEdit()->text()), c.fieldAfter) << c.typed;
        if (c.message) {
            ASSERT_EQ(m_prompt.Messages().size(), before + 1) << c.typed;
            EXPECT_EQ(m_prompt.Messages().back().text, c.message);
            EXPECT_EQ(m_prompt.Messages().back().caption, "Notice");
        } else {
            EXPECT_EQ(m_prompt.Messages().size(), before) << c.typed;
            EXPECT_EQ(dialog.m_strName, c.typed);
        }
    }
}

// One dialog is refused twice and then accepted, which shows that a refusal leaves it usable.
// "DEBUG" clashes with "debug" because case is ignored.
TEST_F(BuildConfigDialogs, ANewConfigurationNeedsAnUnusedNameAndOffersSourcesSorted) {
    CNewBuildConfigDlg dialog(&m_manager);
    dialog.m_strName = "New Configuration";
    dialog.EnsureInitialized();
    EXPECT_EQ(FromQt(dialog.NameEdit()->text()), "New Configuration");
    ASSERT_EQ(dialog.SourceList()->count(), 3);
    EXPECT_EQ(FromQt(dialog.SourceList()->itemText(0)), "debug");
    EXPECT_EQ(FromQt(dialog.SourceList()->itemText(1)), "Default");
    EXPECT_EQ(FromQt(dialog.SourceList()->itemText(2)), "Release");

    dialog.NameEdit()->setText("DEBUG");
    EXPECT_EQ(PressOK(dialog), 0);
    EXPECT_EQ(m_prompt.Messages().back().text, "That build configuration name is already used. Pick a unique name.");
    dialog.NameEdit()->setText("");
    EXPECT_EQ(PressOK(dialog), 0);
    EXPECT_EQ(m_prompt.Messages().back().text, "Build configuration name cannot be empty.");

    dialog.NameEdit()->setText("Beta");
    // Index 2 of the sorted list is Release, although it was the first configuration added, so
    // m_pSource must follow the list and not the manager's order.
    dialog.SourceList()->setCurrentIndex(2);
    EXPECT_EQ(PressOK(dialog), IDOK);
    EXPECT_EQ(dialog.m_strName, "Beta");
    EXPECT_EQ(dialog.m_pSource, m_manager.FindBuildConfig("Release"));
}

TEST_F(BuildConfigDialogs, TheBuildsChoiceOpensOnTheNamedConfigurationElseTheFirstSorted) {
    // "RELEASE" finds Release in spite of its case; an empty or unknown name falls back to debug,
    // the first in sorted order.
    const std::pair<const char*, const char*> cases[] = {{"RELEASE", "Release"}, {"", "debug"}, {"Gone", "debug"}};
    for (const auto& [given, shown] : cases) {
        CSelectBuildConfiguration dialog(&m_manager, given);
        dialog.EnsureInitialized();
        EXPECT_EQ(dialog.Selector()->GetSelectedConfig()->Name, shown) << given;
    }

    std::string active = "Release";
    // Registered beforehand because the call below does not return until its dialog is closed.
    // Index 1 is Default in sorted order.
    WhenModalShown([](QWidget* w) {
        auto* dialog = static_cast<CSelectBuildConfiguration*>(w);
        dialog->Selector()->setCurrentIndex(1);
        static_cast<QDialog*>(dialog)->accept();
    });
    EXPECT_EQ(ChooseBuildConfiguration(m_manager, active), m_manager.FindBuildConfig("Default"));
    EXPECT_EQ(active, "Default");

    // Cancelling gives null and must leave the active name at the value the accepted choice
    // stored.
    WhenModalShown([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    EXPECT_EQ(ChooseBuildConfiguration(m_manager, active), nullptr);
    EXPECT_EQ(active, "Default");
}

// No modal answer is registered, since neither call may open the dialog: a single configuration is
// returned at once, and an empty manager yields null with one message.
TEST_F(BuildConfigDialogs, OneConfigurationIsChosenWithoutAskingAndNoneIsAnError) {
    CBuildConfigManager one;
    CBuildConfig* only = one.AddBuildConfig("Only");
    std::string active;
    EXPECT_EQ(ChooseBuildConfiguration(one, active), only);
    EXPECT_TRUE(m_prompt.Messages().empty());

    CBuildConfigManager none;
    EXPECT_EQ(ChooseBuildConfiguration(none, active), nullptr);
    ASSERT_EQ(m_prompt.Messages().size(), 1u);
    EXPECT_EQ(m_prompt.Messages()[0].text, "Invalid project - no build configurations");
}

} // namespace
