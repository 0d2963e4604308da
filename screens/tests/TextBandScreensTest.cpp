#include "screens/ScreenTextBands.h"
#include "screens/VRKCtrlListBox.h"
#include "screens/VRKScreenListBox.h"
#include "screens/tests/ScreenTypeTestParts.h"

#include <gtest/gtest.h>

namespace {

class TextBandScreens : public LineMetricsTest {};

std::vector<std::string> ItemTexts(const CVRKCtrlListBox& list) {
    std::vector<std::string> texts;
    for (const CVRKListBoxItem& item : list.GetItems())
        texts.push_back(item.m_strText);
    return texts;
}

} // namespace

TEST(TextBands, TallerTextLosesFirstAndEqualTextsLoseTogether) {
    struct Row {
        int top, bottom, limit, wantTop, wantBottom;
    };
    // Heights that fit stay as they are. For 130 and 13 into 90 only the taller one gives way, to
    // 90 - 13 = 77. For 66 and 65 the first drops to 65, then both lose 20 and end at 45. A limit
    // of 0 or less leaves 0 for both, not a negative height.
    const Row rows[] = {
        {20, 10, 40, 20, 10}, {130, 13, 90, 77, 13}, {13, 130, 90, 13, 77}, {65, 65, 90, 45, 45},
        {66, 65, 90, 45, 45}, {30, 30, 0, 0, 0},     {30, 30, -7, 0, 0},
    };
    for (const Row& row : rows) {
        int top = row.top, bottom = row.bottom;
        ShrinkTextBands(top, bottom, row.limit);
        EXPECT_EQ(top, row.wantTop) << row.top << "/" << row.bottom << " into " << row.limit;
        EXPECT_EQ(bottom, row.wantBottom) << row.top << "/" << row.bottom << " into " << row.limit;
    }
}

TEST_F(TextBandScreens, ListStandsBetweenTheTextsAndKeepsHalfTheArea) {
    struct Row {
        const char* why;
        int topLines, bottomLines;
        CRect top, list, bottom;
    };
    // Half of the 200 goes to the list and 10 to the two gaps, which leaves 90 for the texts. Ten
    // lines are 130 high and are cut to 77 beside a single line of 13; five lines on either side
    // are 65 each and are cut to 45.
    const Row rows[] = {
        {"fits", 2, 1, {0, 0, 400, 26}, {0, 31, 400, 182}, {0, 187, 400, 200}},
        {"tall top text is cut", 10, 1, {0, 0, 400, 77}, {0, 82, 400, 182}, {0, 187, 400, 200}},
        {"equal texts share the cut", 5, 5, {0, 0, 400, 45}, {0, 50, 400, 150}, {0, 155, 400, 200}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        CVRKScreenListBox screen;
        AddEnglishTable(screen, {{"IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS", Lines(row.topLines)},
                                 {"IDS_CTRL_STATICTEXT_BOTTOMINSTRUCTIONS", Lines(row.bottomLines)}});
        CTestCanvas canvas;
        LayOnArea(screen, canvas, 200);
        EXPECT_EQ(RectOfControl(screen, BAND_TEXT_TOP), row.top);
        EXPECT_EQ(RectOfControl(screen, LIST_BOX_SCREEN_LIST), row.list);
        EXPECT_EQ(RectOfControl(screen, BAND_TEXT_BOTTOM), row.bottom);
        // States the rule behind the numbers; the last two rows meet it exactly, with lists from
        // 82 to 182 and from 50 to 150.
        EXPECT_GE(RectOfControl(screen, LIST_BOX_SCREEN_LIST).Height(), 100);
    }
}

TEST_F(TextBandScreens, ListItemsFollowTheMessageAtEveryLayout) {
    CVRKScreenListBox screen;
    EXPECT_EQ(screen.GetType(), SCREEN_TYPE_LISTBOX);
    AddEnglishTable(screen, {{"IDS_CTRL_LISTBOX", "One\r\nTwo"}});
    // The table above sets only the list's message, so this text is a default.
    EXPECT_EQ(screen.GetExpandedMessage("IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS"),
              "Please select one of the following options:");
    CTestCanvas canvas;
    LayOnArea(screen, canvas, 200);
    auto* list = static_cast<CVRKCtrlListBox*>(screen.FindControl(LIST_BOX_SCREEN_LIST));
    EXPECT_EQ(ItemTexts(*list), (std::vector<std::string>{"One", "Two"}));
    // Changes the message without telling the control, so only the next layout can bring it in.
    // That layout has to replace the old items, not add to them.
    CVRKScreenBase::SetMessageInList(screen.GetLanguages()[0]->m_messages, "IDS_CTRL_LISTBOX", "Three");
    LayOnArea(screen, canvas, 200);
    EXPECT_EQ(ItemTexts(*list), (std::vector<std::string>{"Three"}));
    // Tab order follows the screen from top to bottom: text 1, list 2, text 3.
    for (int id : {BAND_TEXT_TOP, LIST_BOX_SCREEN_LIST, BAND_TEXT_BOTTOM})
        EXPECT_EQ(screen.FindControl(id)->GetTabOrder(), id == BAND_TEXT_TOP ? 1 : id == BAND_TEXT_BOTTOM ? 3 : 2);
}
