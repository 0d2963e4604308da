/*
 * Builds the fourteen built-in screens listed here and looks up the ID of each of their controls
 * in the shipped constants file, then compares nine chosen IDs with their exact names. The first
 * pass finds controls without a constant, the second finds constants that sit on the wrong ID.
 */
#include "common/QNXMLDocument.h"
#include "screens/VRKScreenButtons.h"
#include "screens/VRKScreenCheckBoxes.h"
#include "screens/VRKScreenComboBoxes.h"
#include "screens/VRKScreenEditFields.h"
#include "screens/VRKScreenInstallFolder.h"
#include "screens/VRKScreenLicenseAgreement.h"
#include "screens/VRKScreenListBox.h"
#include "screens/VRKScreenProgressBars.h"
#include "screens/VRKScreenRadioButtons.h"
#include "screens/VRKScreenScrollingText.h"
#include "screens/VRKScreenScrollingTextProgress.h"
#include "screens/VRKScreenSelectPackages.h"
#include "screens/VRKScreenSelectShortcutFolder.h"
#include "screens/VRKScreenStaticText.h"
#include "testsupport/FileContents.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

// The shipped constants file names the controls of the built-in screen types by their IDs,
// so that a script's control constant matches what the screen reports.
TEST(ControlIDsFile, NamesEveryControlOfTheBuiltInScreenTypes) {
    CQNXMLDocument constants;
    // The path starts at the source tree, so the working directory does not matter. Without the
    // file the lookups below would only hide the real cause, hence the ASSERT.
    ASSERT_TRUE(constants.LoadFile(std::string(VRK_SOURCE_DIR) + "/data/Data/_ctrl_IDs.xml"));

    // A new screen type has to be added here by hand, or its controls go unchecked.
    const std::function<CVRKScreenBase*()> makers[] = {
        [] { return new CVRKScreenStaticText; },           [] { return new CVRKScreenScrollingText; },
        [] { return new CVRKScreenInstallFolder; },        [] { return new CVRKScreenSelectShortcutFolder; },
        [] { return new CVRKScreenEditFields; },           [] { return new CVRKScreenLicenseAgreement; },
        [] { return new CVRKScreenProgressBars; },         [] { return new CVRKScreenRadioButtons; },
        [] { return new CVRKScreenComboBoxes; },           [] { return new CVRKScreenSelectPackages; },
        [] { return new CVRKScreenCheckBoxes; },           [] { return new CVRKScreenScrollingTextProgress; },
        [] { return new CVRKScreenListBox; },              [] { return new CVRKScreenButtons; },
    };
    for (const auto& make : makers) {
        std::unique_ptr<CVRKScreenBase> screen(make());
        // The controls are there as soon as the screen is constructed. A failed lookup gives the
        // text "NOT_FOUND", not an empty string.
        for (const auto& control : screen->GetControls())
            EXPECT_NE(FindControlConstantName(control->GetID(), constants), "NOT_FOUND")
                << "screen " << screen->GetType() << ", control " << control->GetID();
    }

    // Several rows lie at the far end of a numbered range: category 1227 is 1227 - 1100 + 1 = 128.
    const struct {
        int id;
        const char* name;
    } rows[] = {{100, "CTRL_BUTTON_NEXT"},         {102, "CTRL_BUTTON_CANCEL"},       {121, "CTRL_BUTTON_01"},
                {203, "CTRL_STATICTEXT_TOPINSTRUCTIONS"}, {604, "CTRL_RADIO_BUTTON_01"}, {1000, "CTRL_SELECT_PACKAGE_TREE_01"},
                {1100, "CTRL_CATEGORY_001"},       {1227, "CTRL_CATEGORY_128"},      {1331, "CTRL_CHECK_BOX_32"}};
    for (const auto& row : rows)
        EXPECT_EQ(FindControlConstantName(row.id, constants), row.name);
}
