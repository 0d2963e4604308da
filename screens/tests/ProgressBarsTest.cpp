/*
 * Checks the progress bar control, from its stored record to its preview window and painting, and
 * then the layout of the screen that stacks two such bars with their labels. The control tests
 * write a bar out and read it back, or place it on a plain screen and inspect the test window and
 * the recorded drawing calls. The screen tests lay the seven controls of kColumn on areas of
 * chosen height and compare gaps, heights and rectangles. As the area shrinks, the long gaps give
 * way first, and after that the column is stacked from the bottom.
 */
#include "platform/SystemMetrics.h"
#include "platform/tests/ArchiveBytes.h"
#include "screens/VRKCtrlProgressBar.h"
#include "screens/VRKCtrlStaticText.h"
#include "screens/VRKScreenProgressBars.h"
#include "screens/tests/RecordingPainter.h"
#include "screens/tests/ScreenTypeTestParts.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

std::string WriteControl(CVRKCtrlBase& control) {
    CQNXMLDocument doc;
    doc.AddElement("Controls");
    control.WriteXML(doc, 1);
    return doc.GetDoc();
}

// The ASSERT macros only leave this helper, not the test that called it, so after a failure the
// caller goes on with a control that was not fully read.
void ReadControl(CVRKCtrlBase& control, const std::string& xml) {
    CQNXMLDocument doc;
    ASSERT_TRUE(doc.SetDocument(xml) && doc.FindElement());
    ASSERT_TRUE(control.ReadXML(doc));
}

// Looks for a call by its whole text, so colour and coordinates must match exactly, but its place
// among the other calls does not matter.
bool Contains(const std::vector<std::string>& calls, const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

// The column's controls from the top.
constexpr int kColumn[] = {203, 211, 212, 900, 213, 214, 901};

// The gaps between the column's rectangles, from the top.
std::vector<int> GapsOf(const CVRKScreenBase& screen) {
    // Seven controls give six gaps. A hidden control has no height but still takes its place, so
    // its gap entries are kept and the indexes stay the same in all rows.
    std::vector<int> gaps;
    for (size_t i = 1; i < std::size(kColumn); ++i)
        gaps.push_back(RectOfControl(screen, kColumn[i]).top - RectOfControl(screen, kColumn[i - 1]).bottom);
    return gaps;
}

std::vector<int> HeightsOf(const CVRKScreenBase& screen) {
    std::vector<int> heights;
    for (int id : kColumn)
        heights.push_back(RectOfControl(screen, id).Height());
    return heights;
}

} // namespace

TEST(ProgressBarControl, RecordRoundTripsThroughXmlAndArchive) {
    CVRKCtrlProgressBar bar;
    bar.SetID(901);
    bar.SetStyle(1);
    // The range and the XPStyleBars value differ from the defaults of 0, 100 and 1, so a field
    // that was skipped would show. The maximum is above 65535 to prove that both formats keep the
    // full number.
    bar.SetRange(5, 70000);
    bar.SetXPStyleBars(0);
    const std::string xml = WriteControl(bar);
    EXPECT_NE(xml.find("<Style>1</Style>\r\n<Min>5</Min>\r\n<Max>70000</Max>\r\n<XPStyleBars>0</XPStyleBars>\r\n"
                       "</Control>"),
              std::string::npos)
        << xml;
    CVRKCtrlProgressBar fromXml;
    ReadControl(fromXml, xml);
    EXPECT_EQ(WriteControl(fromXml), xml);

    const std::vector<uint8_t> bytes = StoreObject(bar);
    const std::vector<uint8_t> tail = CArchiveBytes().I32(1).I32(1).I32(5).I32(70000).I32(0).Bytes();
    ASSERT_GE(bytes.size(), tail.size());
    // Only the last 20 bytes, five 32-bit values, are compared: a leading 1, then style, minimum,
    // maximum and XPStyleBars. What stands before them is the base control's part.
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), bytes.end() - ptrdiff_t(tail.size())));
    CVRKCtrlProgressBar fromArchive;
    EXPECT_EQ(LoadObject(fromArchive, bytes), 0u);
    EXPECT_EQ(StoreObject(fromArchive), bytes);
    EXPECT_EQ(WriteControl(fromArchive), xml);
}

TEST(ProgressBarControl, MissingRangeReadsAsZeroToHundred) {
    CVRKCtrlProgressBar written;
    // The values 3 and 4 make the two elements easy to find and remove. If either text were
    // absent, erase would throw on the failed search instead of letting the test pass unnoticed.
    written.SetRange(3, 4);
    std::string xml = WriteControl(written);
    for (const char* child : {"<Min>3</Min>\r\n", "<Max>4</Max>\r\n"})
        xml.erase(xml.find(child), std::string(child).size());
    CVRKCtrlProgressBar bar;
    ReadControl(bar, xml);
    EXPECT_EQ(bar.GetMin(), 0);
    EXPECT_EQ(bar.GetMax(), 100);
    EXPECT_EQ(bar.GetXPStyleBars(), 1);
}

TEST(ProgressBarControl, WindowGetsTheLowSixteenBitsOfTheRangeAndStaysHidden) {
    CTestWindowFactory factory;
    CTestCanvas canvas;
    CVRKScreenBase screen;
    auto* bar = static_cast<CVRKCtrlProgressBar*>(screen.AddControl(new CVRKCtrlProgressBar));
    // 70000 does not fit into 16 bits, and 70000 - 65536 leaves the 4464 expected as the window's
    // upper limit. The control itself keeps the full value.
    bar->SetRange(0, 70000);
    bar->SetText("Copying");
    bar->SetEnabled(0);
    bar->CreatePreviewWindow(&canvas, &screen, {0, 0}, {0, 0});
    auto* window = dynamic_cast<CTestProgressWindow*>(bar->GetPreviewWindow());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->m_lower, 0);
    EXPECT_EQ(window->m_upper, 4464);
    EXPECT_EQ(window->m_caption, "Copying");
    EXPECT_FALSE(window->m_shown);
    EXPECT_FALSE(window->m_enabled);
    // Text set before the window exists is picked up when it is created, and text set afterwards
    // must reach the window at once.
    bar->SetText("Done");
    EXPECT_EQ(window->m_caption, "Done");
}

TEST(ProgressBarControl, PaintingHidesTheWindowAndDrawsFrameAndText) {
    struct Row {
        const char* why;
        bool custom;
        int styled;
        COLORREF background, border, text;
        bool theme;
    };
    const CSystemMetrics& system = GetSystemMetrics();
    const COLORREF cbg = VrkRGB(1, 2, 3), cshadow = VrkRGB(4, 5, 6), ctext = VrkRGB(7, 8, 9);
    // Custom colours replace the platform's background and text and switch the theme off. The
    // border turns to the shadow colour only for the rounded form; the square one stays black even
    // with custom colours.
    const Row rows[] = {
        {"platform palette, square", false, 0, system.GetSysColor(SYSCOLOR_WINDOW), VrkRGB(0, 0, 0),
         system.GetSysColor(SYSCOLOR_WINDOWTEXT), true},
        {"custom colours, square", true, 0, cbg, VrkRGB(0, 0, 0), ctext, false},
        {"custom colours, rounded", true, 1, cbg, cshadow, ctext, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        CTestWindowFactory factory;
        CTestCanvas canvas;
        CVRKScreenBase screen;
        CStyleData& style = screen.GetStyle();
        style.m_nCustomColors = row.custom;
        // The custom colours are filled in for the first row too, where they are switched off, so
        // that using them by mistake would be seen.
        style.m_colors[STYLE_CLR_CTRL_BG] = cbg;
        style.m_colors[STYLE_CLR_3DSHADOW] = cshadow;
        style.m_colors[STYLE_CLR_CTRL_TEXT] = ctext;
        auto* bar = static_cast<CVRKCtrlProgressBar*>(screen.AddControl(new CVRKCtrlProgressBar));
        bar->SetXPStyleBars(row.styled);
        bar->StoreRect({10, 20, 110, 36});
        bar->SetText("Half");
        bar->CreatePreviewWindow(&canvas, &screen, {0, 0}, {0, 0});
        auto* window = dynamic_cast<CTestProgressWindow*>(bar->GetPreviewWindow());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->m_look.useTheme, row.theme);
        EXPECT_EQ(window->m_look.backgroundColor, row.background);
        // The window starts hidden, so it is shown by hand first; otherwise the check after Paint
        // could not tell whether Paint hid it.
        window->ShowWindow(true);

        CRecordingPainter painter;
        bar->Paint(&canvas, painter, {0, 0});
        EXPECT_FALSE(window->m_shown);
        // The rounded form moves the left and top of the filled area in by one pixel, from (10,20)
        // to (11,21), while right and bottom stay.
        const CRect frame = row.styled ? CRect{11, 21, 110, 36} : CRect{10, 20, 110, 36};
        EXPECT_TRUE(Contains(painter.m_calls, "fill " + CRecordingPainter::Rect(frame) + " " +
                                                  CRecordingPainter::Color(row.background)));
        // The top edge of the (inner) frame in the border colour.
        const int cut = row.styled ? 2 : 0;
        EXPECT_TRUE(Contains(painter.m_calls, "line " + CRecordingPainter::Point({frame.left + cut, frame.top}) + "-" +
                                                  CRecordingPainter::Point({frame.right - cut, frame.top}) + " " +
                                                  CRecordingPainter::Color(row.border)));
        ASSERT_EQ(painter.m_texts.size(), 1u);
        EXPECT_EQ(painter.m_texts[0].text, "Half");
        EXPECT_EQ(painter.m_texts[0].rect, CRect(10, 20, 110, 36));
        // The text must be the last call, since anything drawn later could cover it. Its rectangle
        // is that of the whole control, even when the frame is moved in.
        EXPECT_EQ(painter.m_calls.back(),
                  "text (10,20,110,36) " + CRecordingPainter::Color(row.text) + " Half");
    }
}

TEST(ProgressBarControl, NothingIsPaintedWhenHidden) {
    CTestWindowFactory factory;
    CTestCanvas canvas;
    CVRKScreenBase screen;
    auto* bar = static_cast<CVRKCtrlProgressBar*>(screen.AddControl(new CVRKCtrlProgressBar));
    bar->CreatePreviewWindow(&canvas, &screen, {0, 0}, {0, 0});
    // The control is hidden only after its window exists, so the empty call list comes from its
    // visibility and not from a missing window.
    bar->SetVisible(0);
    CRecordingPainter painter;
    bar->Paint(&canvas, painter, {0, 0});
    EXPECT_TRUE(painter.m_calls.empty());
}

class ProgressBarsScreen : public LineMetricsTest {};

TEST_F(ProgressBarsScreen, NewScreenHasItsColumnInTabOrder) {
    CVRKScreenProgressBars screen;
    AddEnglishTable(screen);
    EXPECT_EQ(screen.GetType(), SCREEN_TYPE_PROGRESSBARS);
    for (size_t i = 0; i < std::size(kColumn); ++i) {
        const CVRKCtrlBase* control = screen.FindControl(kColumn[i]);
        ASSERT_NE(control, nullptr) << kColumn[i];
        // Tab order starts at 1 and follows the column from top to bottom, so kColumn fixes both
        // the position and the order of the controls.
        EXPECT_EQ(control->GetTabOrder(), int(i) + 1);
    }
    auto* bar = static_cast<CVRKCtrlProgressBar*>(screen.FindControl(901));
    EXPECT_EQ(bar->GetMin(), 0);
    EXPECT_EQ(bar->GetMax(), 100);
    EXPECT_EQ(screen.GetExpandedMessage("IDS_CTRL_STATICTEXT_LABEL_03"), "Progress Two");
    auto* made = CVRKScreenProgressBars::Create(true);
    EXPECT_EQ(made->IsWhileInstallingMode(), 1);
    // Create returns a screen that the caller has to delete.
    delete made;
}

TEST_F(ProgressBarsScreen, ColumnKeepsItsGapsShrinksThemOrStacksFromTheBottom) {
    // The column without the top text: labels 13, bars 17, gaps 60.
    constexpr int kRest = 13 * 4 + 17 * 2 + 60;
    struct Row {
        const char* why;
        int area;
        int topLines;
        bool hideCaption1;
        std::vector<int> gaps;
        std::vector<int> heights;
    };
    // A shrinking step takes one pixel from each gap that is still longer than 5. At 12 pixels
    // short, five steps bring the gaps to 25 and 5, and two more from the first alone give 23. In
    // the hidden row the 35 is the caption's 30 plus the usual 5.
    const Row rows[] = {
        {"tall enough", 300, 2, false, {30, 5, 5, 10, 5, 5}, {26, 13, 13, 17, 13, 13, 17}},
        {"exactly fits", 26 + kRest, 2, false, {30, 5, 5, 10, 5, 5}, {26, 13, 13, 17, 13, 13, 17}},
        // A hidden caption stands at the top text's bottom, and the 30 pixels stay below it.
        {"hidden caption keeps its gap", 300, 2, true, {0, 35, 5, 10, 5, 5}, {26, 0, 13, 17, 13, 13, 17}},
        // 4 pixels short: two steps lower both long gaps.
        {"a little short", 26 + kRest - 4, 2, false, {28, 5, 5, 8, 5, 5}, {26, 13, 13, 17, 13, 13, 17}},
        // 12 pixels short: five steps bring the 10 to 5 (10 pixels), the 30 goes on alone.
        {"the long gap shrinks longest", 26 + kRest - 12, 2, false, {23, 5, 5, 5, 5, 5}, {26, 13, 13, 17, 13, 13, 17}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        CVRKScreenProgressBars screen;
        AddEnglishTable(screen, {{"IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS", Lines(row.topLines)}});
        // Visibility is set before the layout runs, because the layout decides from it whether the
        // caption takes any height.
        screen.FindControl(211)->SetVisible(!row.hideCaption1);
        CTestCanvas canvas;
        LayOnArea(screen, canvas, row.area);
        EXPECT_EQ(RectOfControl(screen, 203).top, 0);
        EXPECT_EQ(HeightsOf(screen), row.heights);
        EXPECT_EQ(GapsOf(screen), row.gaps);
        EXPECT_EQ(RectOfControl(screen, 900).left, 0);
        EXPECT_EQ(RectOfControl(screen, 900).right, 400);
    }
}

TEST_F(ProgressBarsScreen, TinyAreaStacksUpwardsFromTheBottom) {
    CVRKScreenProgressBars screen;
    AddEnglishTable(screen, {{"IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS", Lines(3)}});
    CTestCanvas canvas;
    // Even with all gaps at 5 the column needs 155 pixels, 39 of them for the three-line top text,
    // so 60 forces the stacking. Going up from 60, bar 1 would span -15 to 2 and is cut at 0.
    LayOnArea(screen, canvas, 60);
    // Bar 2 at the bottom, then status 2 and caption 2 with 5-pixel gaps; bar 1 reaches the
    // top and is cut there; the rest have no height at the top.
    EXPECT_EQ(RectOfControl(screen, 901), CRect(0, 43, 400, 60));
    EXPECT_EQ(RectOfControl(screen, 214), CRect(0, 25, 400, 38));
    EXPECT_EQ(RectOfControl(screen, 213), CRect(0, 7, 400, 20));
    EXPECT_EQ(RectOfControl(screen, 900), CRect(0, 0, 400, 2));
    for (int id : {212, 211, 203})
        EXPECT_EQ(RectOfControl(screen, id), CRect(0, 0, 400, 0)) << id;
}

TEST_F(ProgressBarsScreen, ShortAreaCutsTheTopTextAboveTheStackedColumn) {
    CVRKScreenProgressBars screen;
    AddEnglishTable(screen, {{"IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS", Lines(20)}});
    CTestCanvas canvas;
    // The 20 lines would need 260 pixels. The column below takes 86 + 25 = 111 of the 150, which
    // puts caption 1 at 39, and with one more 5-pixel gap the top text ends at 34, in the middle
    // of its third line.
    LayOnArea(screen, canvas, 150);
    // The six controls below take 86 pixels and five 5-pixel gaps; caption 1 starts at 39.
    EXPECT_EQ(RectOfControl(screen, 901).bottom, 150);
    EXPECT_EQ(RectOfControl(screen, 211), CRect(0, 39, 400, 52));
    EXPECT_EQ(RectOfControl(screen, 203), CRect(0, 0, 400, 34));
}
