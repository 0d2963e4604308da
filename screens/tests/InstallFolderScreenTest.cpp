/*
 * Checks the install folder screen: its controls, the variable it is bound to, and how its column
 * of controls adapts to the height of the area. The layout tests fill an English table with texts
 * of known line counts, lay the screen on an area of a given height and compare the rectangles.
 * GapsOf turns the column into the distances between neighbours, which is where a shortage of room
 * shows first. The texts must be in the table before the layout, because their line counts decide
 * the heights.
 */
#include "screens/VRKCtrlEditField.h"
#include "screens/VRKScreenInstallFolder.h"
#include "screens/tests/ScreenTypeTestParts.h"

#include <gtest/gtest.h>

namespace {

class InstallFolderScreen : public LineMetricsTest {};

// Listed from top to bottom, as GapsOf measures each control against the one before it. The browse
// button is left out because it stands beside the edit box.
constexpr int kColumn[] = {INSTALL_FOLDER_TOP, INSTALL_FOLDER_LABEL, INSTALL_FOLDER_EDIT, INSTALL_FOLDER_SPACE_REQUIRED,
                           INSTALL_FOLDER_SPACE_AVAILABLE};

std::vector<int> GapsOf(const CVRKScreenBase& screen) {
    std::vector<int> gaps;
    // Starts at the second control, so five controls give four gaps. A negative gap would mean
    // that two controls overlap.
    for (size_t i = 1; i < std::size(kColumn); ++i)
        gaps.push_back(RectOfControl(screen, kColumn[i]).top - RectOfControl(screen, kColumn[i - 1]).bottom);
    return gaps;
}

} // namespace

TEST_F(InstallFolderScreen, NewScreenHoldsItsSixControlsBoundToTheFolderVariable) {
    CVRKScreenInstallFolder screen;
    EXPECT_EQ(screen.GetType(), SCREEN_TYPE_INSTALLFOLDER);
    EXPECT_EQ(screen.GetVariable(), "%AppFolder%");
    // The order of this list is the tab order, counted from 1; it places the browse button
    // straight after the edit box.
    const int ids[] = {INSTALL_FOLDER_TOP,           INSTALL_FOLDER_LABEL,          INSTALL_FOLDER_EDIT,
                       INSTALL_FOLDER_BROWSE,        INSTALL_FOLDER_SPACE_REQUIRED, INSTALL_FOLDER_SPACE_AVAILABLE};
    for (size_t i = 0; i < std::size(ids); ++i) {
        ASSERT_NE(screen.FindControl(ids[i]), nullptr) << ids[i];
        EXPECT_EQ(screen.FindControl(ids[i])->GetTabOrder(), int(i) + 1);
    }
    AddEnglishTable(screen, {{"IDS_CTRL_EDIT_FOLDER", "C:\\Apps"}});
    // The variable is changed before the layout, and the edit box is checked after it for the new
    // name.
    screen.SetVariable("%Dest%");
    CTestCanvas canvas;
    LayOnArea(screen, canvas, 300);
    auto* edit = static_cast<CVRKCtrlEditField*>(screen.FindControl(INSTALL_FOLDER_EDIT));
    EXPECT_EQ(edit->GetText(), "C:\\Apps");
    EXPECT_EQ(edit->GetVariable(), "%Dest%");
}

TEST_F(InstallFolderScreen, ColumnStandsShrinksItsGapsThenCutsTheTopText) {
    // Lines are 13 high, the edit box 13 + 2 borders + 8 = 23, the browse button 31 wide.
    struct Row {
        const char* why;
        int area, topLines, labelLines;
        bool browse;
        std::vector<int> gaps;
        int topHeight;
        CRect edit;
    };
    // In the natural case the edit box starts at 13 + 30 + 13 + 5 = 61. It ends at 364, since the
    // button takes 31 of the width of 400 and a gap of 5. When the gaps shrink by 33, the first
    // and third lose 14 each and the last 5, while none goes below 5. Both cut cases put the box
    // at 116: 93 + 5 + 13 + 5 and 79 + 5 + 27 + 5.
    const Row rows[] = {
        {"natural", 300, 1, 1, true, {30, 5, 45, 10}, 13, {0, 61, 364, 84}},
        {"hidden browse button", 300, 1, 1, false, {30, 5, 45, 10}, 13, {0, 61, 400, 84}},
        // Room 132 for texts 75 high: the gaps must come down to 57 together.
        {"gaps shrink", 160, 1, 1, true, {16, 5, 31, 5}, 13, {0, 47, 364, 70}},
        // 130 of top text: the gaps all go to 5, then the text is cut until it fits (93).
        {"top text cut to fit", 160, 10, 1, true, {5, 5, 5, 5}, 93, {0, 116, 364, 139}},
        // With a label of 52 the top text stops at 60 % of the room of 132 (79); the label is
        // cut next, to 27.
        {"top text cut to its limit", 160, 20, 4, true, {5, 5, 5, 5}, 79, {0, 116, 364, 139}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        CVRKScreenInstallFolder screen;
        AddEnglishTable(screen, {{"IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS", Lines(row.topLines)},
                                 {"IDS_CTRL_STATICTEXT_LABEL_01", Lines(row.labelLines)},
                                 {"IDS_CTRL_STATICTEXT_SPACEREQUIRED", Lines(1)},
                                 {"IDS_CTRL_STATICTEXT_SPACEAVAILABLE", Lines(1)}});
        // Visibility has to be set before the layout, which gives the button's width to the edit
        // box when it is hidden.
        screen.FindControl(INSTALL_FOLDER_BROWSE)->SetVisible(row.browse);
        CTestCanvas canvas;
        LayOnArea(screen, canvas, row.area);
        EXPECT_EQ(GapsOf(screen), row.gaps);
        EXPECT_EQ(RectOfControl(screen, INSTALL_FOLDER_TOP).Height(), row.topHeight);
        EXPECT_EQ(RectOfControl(screen, INSTALL_FOLDER_EDIT), row.edit);
        const CRect edit = RectOfControl(screen, INSTALL_FOLDER_EDIT);
        // The button stands a border above and below the edit box; a compressed column moves it
        // to the box's top.
        const int raise = row.area == 300 ? 1 : 0;
        // With room to spare, the box at 61 to 84 has its button at 60 to 85; in the compressed
        // column a box at 47 has it at 47 to 72. A hidden button shrinks to an empty rectangle at
        // the box's top right corner.
        if (row.browse)
            EXPECT_EQ(RectOfControl(screen, INSTALL_FOLDER_BROWSE),
                      CRect(369, edit.top - raise, 400, edit.top - raise + 25));
        else
            EXPECT_EQ(RectOfControl(screen, INSTALL_FOLDER_BROWSE), CRect(edit.right, edit.top, edit.right, edit.top));
    }
}

TEST_F(InstallFolderScreen, AreaBelowTheEditBoxGivesItTheWholeArea) {
    CVRKScreenInstallFolder screen;
    AddEnglishTable(screen);
    CTestCanvas canvas;
    // With a height of 25 there is no room for a column. The edit box and the button fill the full
    // height, the two texts above fold to nothing at the top edge, and the space texts are pushed
    // to the bottom edge at 25.
    LayOnArea(screen, canvas, 25);
    EXPECT_EQ(RectOfControl(screen, INSTALL_FOLDER_EDIT), CRect(0, 0, 400, 25));
    EXPECT_EQ(RectOfControl(screen, INSTALL_FOLDER_TOP), CRect(0, 0, 400, 0));
    EXPECT_EQ(RectOfControl(screen, INSTALL_FOLDER_LABEL), CRect(0, 0, 400, 0));
    EXPECT_EQ(RectOfControl(screen, INSTALL_FOLDER_SPACE_REQUIRED).Height(), 0);
    EXPECT_EQ(RectOfControl(screen, INSTALL_FOLDER_SPACE_REQUIRED).top, 25);
    EXPECT_EQ(RectOfControl(screen, INSTALL_FOLDER_SPACE_AVAILABLE).top, 25);
    EXPECT_EQ(RectOfControl(screen, INSTALL_FOLDER_BROWSE).top, 0);
    EXPECT_EQ(RectOfControl(screen, INSTALL_FOLDER_BROWSE).Height(), 25);
}
