#include "common/QNXMLDocument.h"
#include "platform/tests/ArchiveBytes.h"
#include "screens/VRKScreenButtons.h"
#include "screens/VRKScreenCheckBoxes.h"
#include "screens/VRKScreenComboBoxes.h"
#include "screens/VRKScreenCustom.h"
#include "screens/VRKScreenCustomProgress.h"
#include "screens/VRKScreenEditFields.h"
#include "screens/VRKScreenInstallFolder.h"
#include "screens/VRKScreenLicenseAgreement.h"
#include "screens/VRKScreenListBox.h"
#include "screens/VRKScreenProgressBars.h"
#include "screens/VRKScreenRadioButtons.h"
#include "screens/VRKScreenScrollingText.h"
#include "screens/VRKScreenSelectPackages.h"
#include "screens/VRKScreenSelectShortcutFolder.h"
#include "screens/VRKScreenStaticText.h"
#include "screens/VRKScreenScrollingTextProgress.h"
#include "testsupport/FileContents.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

std::string WriteScreen(CVRKScreenBase& screen) {
    CQNXMLDocument doc;
    doc.AddElement("Screens");
    screen.WriteXML(doc, 1);
    return doc.GetDoc();
}

} // namespace

TEST(ScreenTypeRecords, EveryTypeReadsWritesAndStoresItsScreenUnchanged) {
    struct Row {
        const char* fixture;
        int type;
        std::function<CVRKScreenBase*()> make;
    };
    const Row rows[] = {
        {"100-static-text.xml", SCREEN_TYPE_STATICTEXT, [] { return new CVRKScreenStaticText; }},
        {"105-scrolling-text.xml", SCREEN_TYPE_SCROLLINGTEXT, [] { return new CVRKScreenScrollingText; }},
        {"110-install-folder.xml", SCREEN_TYPE_INSTALLFOLDER, [] { return new CVRKScreenInstallFolder; }},
        {"115-shortcut-folder.xml", SCREEN_TYPE_SHORTCUTFOLDER, [] { return new CVRKScreenSelectShortcutFolder; }},
        {"120-edit-fields.xml", SCREEN_TYPE_EDITFIELDS, [] { return new CVRKScreenEditFields; }},
        {"125-license-agreement.xml", SCREEN_TYPE_LICENSE, [] { return new CVRKScreenLicenseAgreement; }},
        {"130-progress-bars.xml", SCREEN_TYPE_PROGRESSBARS, [] { return new CVRKScreenProgressBars; }},
        {"160-list-box.xml", SCREEN_TYPE_LISTBOX, [] { return new CVRKScreenListBox; }},
        {"135-radio-buttons.xml", SCREEN_TYPE_RADIOBUTTONS, [] { return new CVRKScreenRadioButtons; }},
        {"140-combo-boxes.xml", SCREEN_TYPE_COMBOBOXES, [] { return new CVRKScreenComboBoxes; }},
        {"145-select-packages.xml", SCREEN_TYPE_SELECTPACKAGES, [] { return new CVRKScreenSelectPackages; }},
        {"150-check-boxes.xml", SCREEN_TYPE_CHECKBOXES, [] { return new CVRKScreenCheckBoxes; }},
        {"155-scrolling-text-progress.xml", SCREEN_TYPE_SCROLLINGTEXTPROGRESS,
         [] { return new CVRKScreenScrollingTextProgress; }},
        {"165-buttons.xml", SCREEN_TYPE_BUTTONS, [] { return new CVRKScreenButtons; }},
        {"170-custom.xml", SCREEN_TYPE_CUSTOM, [] { return new CVRKScreenCustom; }},
        {"175-custom-progress.xml", SCREEN_TYPE_CUSTOM_PROGRESS, [] { return new CVRKScreenCustomProgress; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fixture);
        const std::string fixture = ReadFileText(std::string(VRK_TEST_DATA_DIR) + "/screen-types/" + row.fixture);
        ASSERT_FALSE(fixture.empty());
        std::unique_ptr<CVRKScreenBase> screen(row.make());
        CQNXMLDocument doc;
        ASSERT_TRUE(doc.SetDocument(fixture) && doc.FindElement());
        ASSERT_TRUE(screen->ReadXML(doc, 1));
        EXPECT_EQ(screen->GetType(), row.type);
        EXPECT_EQ(WriteScreen(*screen), fixture);

        const std::vector<uint8_t> bytes = StoreObject(*screen);
        std::unique_ptr<CVRKScreenBase> back(row.make());
        EXPECT_EQ(LoadObject(*back, bytes), 0u);
        EXPECT_EQ(StoreObject(*back), bytes);
        EXPECT_EQ(WriteScreen(*back), fixture);
    }
}
