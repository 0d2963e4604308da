/*
 * Creates screens by looking up a type number in one table of creator functions shared by the
 * whole program. The table is filled with the built-in creators at its first use, and registration
 * overwrites single slots afterwards. Lookup and registration both check the number before it
 * becomes an index, so a bad one ends as null or false.
 */
#include "model/ScreenFactory.h"

#include "screens/VRKScreenButtons.h"
#include "screens/VRKScreenCheckBoxes.h"
#include "screens/VRKScreenComboBoxes.h"
#include "screens/VRKScreenEditFields.h"
#include "screens/VRKScreenCustom.h"
#include "screens/VRKScreenCustomProgress.h"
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

#include <array>
#include <utility>

namespace {

constexpr unsigned kFirstType = 100;
constexpr unsigned kLastType = 175;
// The table has one slot per step: (175 - 100) / 5 + 1 = 16, and type 110 lands in slot (110 -
// 100) / 5 = 2.
constexpr unsigned kTypeStep = 5;

using CreatorTable = std::array<ScreenCreator, (kLastType - kFirstType) / kTypeStep + 1>;

CreatorTable& Creators() {
    // Built on the first call, so a registration made during another file's static initialisation
    // still finds the built-in creators in place.
    static CreatorTable creators = [] {
        const std::pair<unsigned, ScreenCreator> builtIn[] = {
            {SCREEN_TYPE_STATICTEXT, &CVRKScreenStaticText::Create},
            {SCREEN_TYPE_PROGRESSBARS, &CVRKScreenProgressBars::Create},
            {SCREEN_TYPE_LISTBOX, &CVRKScreenListBox::Create},
            {SCREEN_TYPE_CHECKBOXES, &CVRKScreenCheckBoxes::Create},
            {SCREEN_TYPE_RADIOBUTTONS, &CVRKScreenRadioButtons::Create},
            {SCREEN_TYPE_BUTTONS, &CVRKScreenButtons::Create},
            {SCREEN_TYPE_COMBOBOXES, &CVRKScreenComboBoxes::Create},
            {SCREEN_TYPE_EDITFIELDS, &CVRKScreenEditFields::Create},
            {SCREEN_TYPE_SCROLLINGTEXT, &CVRKScreenScrollingText::Create},
            {SCREEN_TYPE_INSTALLFOLDER, &CVRKScreenInstallFolder::Create},
            {SCREEN_TYPE_SHORTCUTFOLDER, &CVRKScreenSelectShortcutFolder::Create},
            {SCREEN_TYPE_LICENSE, &CVRKScreenLicenseAgreement::Create},
            {SCREEN_TYPE_SCROLLINGTEXTPROGRESS, &CVRKScreenScrollingTextProgress::Create},
            {SCREEN_TYPE_SELECTPACKAGES, &CVRKScreenSelectPackages::Create},
            {SCREEN_TYPE_CUSTOM, &CVRKScreenCustom::Create},
            {SCREEN_TYPE_CUSTOM_PROGRESS, &CVRKScreenCustomProgress::Create},
        };
        CreatorTable table{};
        // These numbers are not checked here, so a built-in type added above must satisfy
        // IsScreenTypeNumber.
        for (const auto& [type, creator] : builtIn)
            table[(type - kFirstType) / kTypeStep] = creator;
        return table;
    }();
    return creators;
}

} // namespace

bool IsScreenTypeNumber(unsigned type) {
    // The lower bound is tested first because the subtraction is unsigned and would wrap for
    // smaller numbers. 112 is refused, as 12 % 5 leaves 2.
    return type >= kFirstType && type <= kLastType && (type - kFirstType) % kTypeStep == 0;
}

bool RegisterScreenType(unsigned type, ScreenCreator creator) {
    if (!IsScreenTypeNumber(type))
        return false;
    // A null creator is stored like any other, which empties the slot; the result is still true.
    Creators()[(type - kFirstType) / kTypeStep] = creator;
    return true;
}

ScreenCreator FindScreenCreator(unsigned type) {
    return IsScreenTypeNumber(type) ? Creators()[(type - kFirstType) / kTypeStep] : nullptr;
}

CVRKScreenBase* CreateScreenObject(unsigned type, bool whileInstalling) {
    const ScreenCreator creator = FindScreenCreator(type);
    return creator ? creator(whileInstalling) : nullptr;
}
