#include "screens/VRKCtrlComboBox.h"
#include "screens/VRKScreenSelectShortcutFolder.h"
#include "screens/tests/ScreenTypeTestParts.h"

#include <gtest/gtest.h>

namespace {

class ShortcutFolderScreen : public LineMetricsTest {};

constexpr int kColumn[] = {SHORTCUT_FOLDER_TOP, SHORTCUT_FOLDER_LABEL, SHORTCUT_FOLDER_COMBO, SHORTCUT_FOLDER_PER_USER,
                           SHORTCUT_FOLDER_ALL_USERS};

std::vector<int> GapsOf(const CVRKScreenBase& screen) {
    std::vector<int> gaps;
    for (size_t i = 1; i < std::size(kColumn); ++i)
        gaps.push_back(RectOfControl(screen, kColumn[i]).top - RectOfControl(screen, kColumn[i - 1]).bottom);
    return gaps;
}

} // namespace

TEST_F(ShortcutFolderScreen, ColumnKeepsItsGapsOrClosesThemBeforeCuttingTexts) {
    // Texts 13 high, the combo box 23, the options 15: 79 of controls and 85 of gaps.
    struct Row {
        const char* why;
        int area;
        std::vector<int> gaps;
        int labelHeight, optionHeight;
    };
    // The space to fit into is the area less the combo box, and it takes all five controls.
    const Row rows[] = {
        {"tall", 300, {30, 5, 45, 5}, 13, 15},
        // Space 131 for 79 of controls: the 30 and the 45 close together to 52 of gaps.
        {"a little short", 154, {13, 5, 28, 5}, 13, 15},
        // Space 72: gaps at 5 do not do it; the instructions are under 40 % and stay, the label
        // goes to 15 %, then both options lose pixels until the rest fits.
        {"short", 95, {5, 5, 5, 5}, 10, 12},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        CVRKScreenSelectShortcutFolder screen;
        AddEnglishTable(screen, {{"IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS", Lines(1)}, {"IDS_CTRL_STATICTEXT_LABEL_01", Lines(1)}});
        CTestCanvas canvas;
        LayOnArea(screen, canvas, row.area);
        EXPECT_EQ(GapsOf(screen), row.gaps);
        EXPECT_EQ(RectOfControl(screen, SHORTCUT_FOLDER_TOP).Height(), 13);
        EXPECT_EQ(RectOfControl(screen, SHORTCUT_FOLDER_LABEL).Height(), row.labelHeight);
        EXPECT_EQ(RectOfControl(screen, SHORTCUT_FOLDER_PER_USER).Height(), row.optionHeight);
        EXPECT_EQ(RectOfControl(screen, SHORTCUT_FOLDER_ALL_USERS).Height(), row.optionHeight);
        EXPECT_EQ(RectOfControl(screen, SHORTCUT_FOLDER_COMBO).Height(), 23);
    }
}

TEST_F(ShortcutFolderScreen, AreaNoHigherThanTheComboBoxGivesItAll) {
    CVRKScreenSelectShortcutFolder screen;
    AddEnglishTable(screen);
    screen.SetNameVariable("%Folder%");
    CTestCanvas canvas;
    LayOnArea(screen, canvas, 23);
    EXPECT_EQ(RectOfControl(screen, SHORTCUT_FOLDER_COMBO), CRect(0, 0, 400, 23));
    for (int id : {SHORTCUT_FOLDER_TOP, SHORTCUT_FOLDER_LABEL})
        EXPECT_EQ(RectOfControl(screen, id), CRect(0, 0, 400, 0)) << id;
    for (int id : {SHORTCUT_FOLDER_PER_USER, SHORTCUT_FOLDER_ALL_USERS}) {
        EXPECT_EQ(RectOfControl(screen, id).top, 23) << id;
        EXPECT_EQ(RectOfControl(screen, id).Height(), 0) << id;
    }
    auto* combo = static_cast<CVRKCtrlComboBox*>(screen.FindControl(SHORTCUT_FOLDER_COMBO));
    EXPECT_EQ(combo->GetVariable(), "%Folder%");
    EXPECT_EQ(combo->GetShowShortcutFolders(), 1);
}

TEST(ShortcutFolderScreenRecord, NameVariableIsKeptWhenTheFileHasNone) {
    CVRKScreenSelectShortcutFolder screen;
    EXPECT_EQ(screen.GetType(), SCREEN_TYPE_SHORTCUTFOLDER);
    CQNXMLDocument doc;
    ASSERT_TRUE(doc.SetDocument("<Screen><Type>115</Type><Name>S</Name></Screen>") && doc.FindElement());
    screen.ReadTypeXML(doc);
    EXPECT_EQ(screen.GetNameVariable(), "%AppShortcutFolderName%");
    ASSERT_TRUE(doc.SetDocument("<Screen><NameVariable>%Mine%</NameVariable></Screen>") && doc.FindElement());
    screen.ReadTypeXML(doc);
    EXPECT_EQ(screen.GetNameVariable(), "%Mine%");
}
