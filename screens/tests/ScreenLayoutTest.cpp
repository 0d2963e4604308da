/*
 * Checks a screen as the preview shows it: layout, painting, control order, control messages,
 * style images and keyboard navigation. Layout computes the banner, body, footer and control
 * rectangles and the header fonts, and the tests call it before painting or moving the focus.
 * Painting goes to a recording painter, whose lines are compared with an expected list in order.
 * Canvas and windows are test doubles with flags for alive, enabled, checked and default.
 * CScriptScreen catches the scripts that control messages would run, and NavigationScreen sets up
 * a full set of windows for the focus tests.
 */
#include "common/ISImageEx.h"
#include "common/ImageFileType.h"
#include "common/LuaStringEscape.h"
#include "platform/SystemMetrics.h"
#include "platform/TextMetrics.h"
#include "screens/PreviewImageConverter.h"
#include "screens/ScreenCtrlMsg.h"
#include "screens/VRKScreenBase.h"
#include "screens/tests/RecordingPainter.h"
#include "screens/tests/TestScreenParts.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using Painter = CRecordingPainter;

// Looks the colour up at run time, so the expected lines hold whatever the classic system colours
// are.
std::string Sys(int index) { return Painter::Color(GetClassicSysColor(index)); }

// A screen that writes down the scripts it is asked to run.
class CScriptScreen : public CVRKScreenBase {
public:
    // Joins the three parts with bars, so one string comparison covers title, prefix and script.
    void RunPreviewScript(const std::string& title, const std::string& prefix, const std::string& script) override {
        m_runs.push_back(title + "|" + prefix + "|" + script);
    }
    std::vector<std::string> m_runs;
};

// The table must be selected before the texts are set, because SetMessage takes no table and
// writes to the selected language. The right-to-left flag belongs to that table's language.
void SetMessages(CVRKScreenBase& screen, const std::string& header, const std::string& subheader, bool rtl = false) {
    auto* table = screen.GetLanguages().AddTail(new CVRKLanguageFile);
    table->m_language.m_nRTL = rtl ? 1 : 0;
    screen.GetLanguageManager().SetSelectedLanguage(table);
    screen.GetLanguageManager().SetMessage("IDS_HEADER_TEXT", header);
    screen.GetLanguageManager().SetMessage("IDS_SUBHEADER_TEXT", subheader);
}

} // namespace

TEST(ScreenLayout, BannerStylesPlaceBannerBodyFooterAndControlArea) {
    struct Case {
        int style;
        CRect banner, body, controlArea;
    };
    // The control area is the body less 15 on each side. For style 2 the body (0,64,497,311) gives
    // (15,79,482,296); for style 1 the body starts right of the side banner at 168, so the area
    // starts at 183. Style 0 has the banner cover the whole screen and the body start at the top.
    // The footer takes the lowest 50 in each style: 362 - 50 = 312.
    const Case cases[] = {
        {2, {0, 0, 497, 63}, {0, 64, 497, 311}, {15, 79, 482, 296}},
        {1, {0, 0, 167, 312}, {168, 0, 497, 312}, {183, 15, 482, 297}},
        {0, {0, 0, 497, 362}, {0, 0, 497, 311}, {15, 15, 482, 296}},
    };
    for (const Case& c : cases) {
        CVRKScreenBase screen;
        CTestCanvas canvas;
        screen.SetBannerStyle(c.style);
        screen.Layout(&canvas, 0, {}, {});
        SCOPED_TRACE(c.style);
        EXPECT_EQ(screen.GetLaidOutScreenRect(), (CRect{0, 0, 497, 362})) << "the style's size, not the canvas's";
        EXPECT_EQ(screen.GetBannerRect(), c.banner);
        EXPECT_EQ(screen.GetBodyRect(), c.body);
        EXPECT_EQ(screen.GetFooterRect(), (CRect{0, 312, 497, 362}));
        EXPECT_EQ(screen.GetControlAreaRect(), c.controlArea);
    }
}

TEST(ScreenLayout, UnknownBannerStyleKeepsThePreviousGeometry) {
    CVRKScreenBase screen;
    CTestCanvas canvas;
    // The first layout, with the default style 2, supplies the rectangles that must survive the
    // second one.
    screen.Layout(&canvas, 0, {}, {});
    screen.SetBannerStyle(3);
    // Only the screen rectangle and the footer follow the new size: 300 - 50 = 250 is the footer's
    // top. Banner, body and control area keep their old values.
    screen.Layout(&canvas, 1, {100, 100, 400, 300}, {});
    EXPECT_EQ(screen.GetBannerRect(), (CRect{0, 0, 497, 63}));
    EXPECT_EQ(screen.GetBodyRect(), (CRect{0, 64, 497, 311}));
    EXPECT_EQ(screen.GetControlAreaRect(), (CRect{15, 79, 482, 296}));
    EXPECT_EQ(screen.GetFooterRect(), (CRect{100, 250, 400, 300})) << "the footer follows the new screen";
}

TEST(ScreenLayout, DesignModeTakesTheGivenRectangleAndTellsTheControls) {
    CVRKScreenBase screen;
    CVRKCtrlBase* control = screen.AddControl(new CTestCtrl(CTRL_TYPE_BUTTON));
    CTestCanvas canvas;
    screen.Layout(&canvas, 1, {20, 30, 320, 230}, {});
    EXPECT_EQ(screen.GetLaidOutScreenRect(), (CRect{20, 30, 320, 230}));
    // The banner keeps its height of 63 and starts at the given corner: 30 + 63 = 93.
    EXPECT_EQ(screen.GetBannerRect(), (CRect{20, 30, 320, 93}));
    EXPECT_EQ(control->IsDesignMode(), 1);
    // The same rectangle is passed outside design mode and ignored there. Each layout passes the
    // mode on to the controls, so the flag also goes back to 0.
    screen.Layout(&canvas, 0, {20, 30, 320, 230}, {});
    EXPECT_EQ(screen.GetLaidOutScreenRect(), (CRect{0, 0, 497, 362}));
    EXPECT_EQ(control->IsDesignMode(), 0);
}

TEST(ScreenLayout, MissingOrDeadCanvasChangesNothing) {
    CVRKScreenBase screen;
    CTestCanvas canvas;
    screen.Layout(&canvas, 0, {}, {});
    // With style 0 a layout would make the banner as large as the screen, so the old height of 63
    // shows that both calls below returned without computing anything.
    screen.SetBannerStyle(0);
    screen.Layout(nullptr, 0, {}, {});
    canvas.m_alive = false;
    screen.Layout(&canvas, 0, {}, {});
    EXPECT_EQ(screen.GetBannerRect(), (CRect{0, 0, 497, 63}));
}

TEST(ScreenLayout, HeaderFontsComeFromTheStyleOrTheGuiFont) {
    CVRKScreenBase screen;
    CTestCanvas canvas;
    screen.Layout(&canvas, 0, {}, {});
    const CFontSpec gui = GetSystemMetrics().GetDefaultGuiFont();
    ASSERT_TRUE(screen.GetHeaderFont() && screen.GetSubheaderFont());
    EXPECT_EQ(screen.GetHeaderFont()->weight, 700);
    // Without custom fonts the header is the GUI font in bold, and the subheader is the GUI font
    // unchanged.
    EXPECT_EQ(screen.GetHeaderFont()->faceName, gui.faceName);
    EXPECT_EQ(*screen.GetSubheaderFont(), gui);

    screen.GetStyle().m_nCustomFonts = 1;
    screen.GetStyle().m_fonts[STYLE_FONT_HEADER].FontName = "Verdana";
    screen.GetStyle().m_fonts[STYLE_FONT_SUBHEADER].FontName = "Tahoma";
    // The fonts are made during layout, so changes to the style show only after another call.
    screen.Layout(&canvas, 0, {}, {});
    EXPECT_EQ(screen.GetHeaderFont()->faceName, "Verdana");
    EXPECT_EQ(screen.GetSubheaderFont()->faceName, "Tahoma");
    screen.DestroyControlWindows();
    EXPECT_FALSE(screen.GetHeaderFont()) << "the header fonts go with the control windows";
}

TEST(ScreenPainting, PaintFillsTheScreenThenDrawsBannerTextsFooterInOrder) {
    CVRKScreenBase screen;
    SetMessages(screen, "Welcome", "Sub");
    CTestCanvas canvas;
    screen.Layout(&canvas, 0, {}, {});
    Painter painter;
    // A corner away from zero shows that every call is shifted: the 497 by 362 screen becomes
    // (5,7,502,369).
    const CPoint origin{5, 7};
    screen.Paint(&canvas, painter, origin);
    ASSERT_EQ(painter.m_texts.size(), 2u);
    // The separator lines take the last two rows of the banner, 68 and 69 above its bottom edge at
    // 70. The footer starts at 7 + 312 = 319, with its lines one and two rows below that. The text
    // rectangles depend on font metrics, so they are taken from the recording, and only their
    // corner is checked further down.
    const std::vector<std::string> expected = {
        "fill (5,7,502,369) " + Sys(SYSCOLOR_BTNFACE),
        "fill (5,7,502,70) FFFFFF",
        "line (5,68)-(502,68) " + Sys(SYSCOLOR_BTNSHADOW),
        "line (5,69)-(502,69) " + Sys(SYSCOLOR_BTNHIGHLIGHT),
        "text " + Painter::Rect(painter.m_texts[0].rect) + " 000000 Welcome",
        "text " + Painter::Rect(painter.m_texts[1].rect) + " 000000 Sub",
        "fill (5,319,502,369) " + Sys(SYSCOLOR_BTNFACE),
        "line (5,320)-(502,320) " + Sys(SYSCOLOR_BTNSHADOW),
        "line (5,321)-(502,321) " + Sys(SYSCOLOR_BTNHIGHLIGHT),
    };
    EXPECT_EQ(painter.m_calls, expected);
    EXPECT_EQ(painter.m_texts[0].rect.left, 15) << "banner left + text offset, origin included";
    EXPECT_EQ(painter.m_texts[0].rect.top, 17);
}

TEST(ScreenPainting, StyleFlagsAndCustomColoursShapeTheBackground) {
    CVRKScreenBase screen;
    CStyleData& style = screen.GetStyle();
    style.m_nCustomColors = 1;
    // The body colour fills the whole screen and prints as 030201, since red is the lowest byte.
    style.m_colors[STYLE_CLR_BODY_BG] = VrkRGB(1, 2, 3);
    // Set only to show that it is not used: with m_nBodyFill on, no fill in 060504 may appear in
    // the expected calls.
    style.m_colors[STYLE_CLR_FOOTER_BG] = VrkRGB(4, 5, 6);
    style.m_nHeaderSeparator = 0;
    style.m_nBodyFill = 1;
    screen.SetBannerStyle(1);
    CTestCanvas canvas;
    screen.Layout(&canvas, 0, {}, {});
    Painter painter;
    screen.Paint(&canvas, painter, {});
    const std::vector<std::string> expected = {
        "fill (0,0,497,362) 030201",
        "line (0,313)-(497,313) " + Painter::Color(style.m_colors[STYLE_CLR_3DSHADOW]),
        "line (0,314)-(497,314) " + Painter::Color(style.m_colors[STYLE_CLR_3DHIGHLIGHT]),
    };
    EXPECT_EQ(painter.m_calls, expected) << "side banner: no banner fill or texts; body fill: no footer fill";
}

TEST(ScreenPainting, LongHeaderStopsAboveTheBannerAndTheSubheaderFollowsIt) {
    // 560 characters wrap to far more than the banner's height of 63, which forces the header to
    // be cut.
    std::string longHeader;
    for (int i = 0; i < 80; ++i)
        longHeader += "header ";
    for (bool rtl : {false, true}) {
        SCOPED_TRACE(rtl ? "right to left" : "left to right");
        CVRKScreenBase screen;
        SetMessages(screen, longHeader, "The subheader", rtl);
        CTestCanvas canvas;
        screen.Layout(&canvas, 0, {}, {});
        Painter painter;
        const CPoint origin{30, 40};
        // Called directly, not through Paint, so the recording holds just the two texts and no
        // fills or lines.
        screen.DrawHeaderTexts(painter, origin);
        ASSERT_EQ(painter.m_texts.size(), 2u);
        // With the origin added the banner is (30,40,527,103), so the header must stop at 101,
        // just above the two separator rows.
        const CRect banner = screen.GetBannerRect().Offset(origin);
        const int x = screen.GetStyle().m_nBannerTextX;
        const CRect header = painter.m_texts[0].rect;
        EXPECT_EQ(header.bottom, banner.bottom - 2) << "the wrapped header would reach lower";
        EXPECT_EQ(header.left, banner.left + x);
        EXPECT_EQ(header.top, banner.top + screen.GetStyle().m_nBannerTextY);
        const CRect sub = painter.m_texts[1].rect;
        EXPECT_EQ(sub.top, header.bottom + 5);
        EXPECT_EQ(sub.bottom, banner.bottom - 2);
        // Reading direction moves the margin to the other side. With a text offset of 10, the
        // right-to-left header ends at 517 and the subheader at 512, 5 further in. From left to
        // right the header starts at 40 and the subheader at 45.
        if (rtl) {
            EXPECT_EQ(header.right, banner.right - x);
            EXPECT_EQ(sub, (CRect{banner.left, header.bottom + 5, banner.right - x - 5, banner.bottom - 2}));
            EXPECT_TRUE(painter.m_texts[0].flags & DT_RIGHT);
            EXPECT_TRUE(painter.m_texts[0].flags & DT_RTLREADING);
        } else {
            EXPECT_EQ(header.right, banner.right);
            EXPECT_EQ(sub, (CRect{banner.left + x + 5, header.bottom + 5, banner.right, banner.bottom - 2}));
            EXPECT_FALSE(painter.m_texts[0].flags & DT_RIGHT);
        }
        EXPECT_EQ(painter.m_texts[0].flags, painter.m_texts[1].flags);
        EXPECT_TRUE(painter.m_texts[0].flags & DT_WORDBREAK);
        // DT_CALCRECT makes a text call measure without drawing, so it must be gone from the flags
        // by the time the text is really drawn.
        EXPECT_FALSE(painter.m_texts[0].flags & DT_CALCRECT);
    }
}

TEST(ScreenPainting, ShortHeaderKeepsItsMeasuredHeight) {
    CVRKScreenBase screen;
    SetMessages(screen, "Short", "Sub");
    CTestCanvas canvas;
    screen.Layout(&canvas, 0, {}, {});
    Painter painter;
    screen.DrawHeaderTexts(painter, {});
    const int line = GetTextMetrics().GetLineHeight(*screen.GetHeaderFont());
    // One line of text ends at 10 plus the line height, and the subheader starts 5 below that. The
    // rectangle still runs to the banner's right edge, as only the height is taken from the
    // measuring.
    EXPECT_EQ(painter.m_texts[0].rect, (CRect{10, 10, 497, 10 + line}));
    EXPECT_EQ(painter.m_texts[1].rect.top, 10 + line + 5);
}

TEST(ScreenControls, TabOrderSortKeepsEqualOrdersReversed) {
    struct Case {
        std::vector<int> orders;
        std::vector<int> idsAfter;
    };
    // Ids count the controls from 1 in the order they were added. For orders {2, 1, 2}, id 2 comes
    // first, and of the two with order 2 the later one, id 3, goes before id 1. In the row {3, 2,
    // 1} the ids come out reversed because id 3 has the lowest order.
    const Case cases[] = {
        {{2, 1, 2}, {2, 3, 1}},
        {{1, 2, 3}, {1, 2, 3}},
        {{3, 2, 1}, {3, 2, 1}},
        {{5}, {1}},
    };
    for (const Case& c : cases) {
        CVRKScreenBase screen;
        for (size_t i = 0; i < c.orders.size(); ++i) {
            CVRKCtrlBase* control = screen.AddControl(new CTestCtrl(CTRL_TYPE_BUTTON));
            control->SetID(int(i) + 1);
            control->SetTabOrder(c.orders[i]);
        }
        screen.SortControlsByTabOrder();
        std::vector<int> ids;
        for (const auto& control : screen.GetControls())
            ids.push_back(control->GetID());
        EXPECT_EQ(ids, c.idsAfter);
    }
}

TEST(ScreenControls, FirstPaintSortsTheControlsOnce) {
    CVRKScreenBase screen;
    CTestCanvas canvas;
    for (int order : {2, 1}) {
        CVRKCtrlBase* control = screen.AddControl(new CTestCtrl(CTRL_TYPE_BUTTON));
        control->SetTabOrder(order);
    }
    screen.Layout(&canvas, 0, {}, {});
    Painter painter;
    screen.Paint(&canvas, painter, {});
    EXPECT_EQ(screen.GetControls()[0]->GetTabOrder(), 1);
    // With order 9 this control would move to the end if the next paint sorted again; it has to
    // stay at index 0.
    screen.GetControls()[0]->SetTabOrder(9);
    screen.Paint(&canvas, painter, {});
    EXPECT_EQ(screen.GetControls()[0]->GetTabOrder(), 9) << "later paints keep the order";
}

TEST(ScreenCtrlMessages, ScriptPrefixWritesDetailsInOrder) {
    CScreenCtrlMsg message(601, CTRLMSG_CLICKED);
    message.AddBool("Checked", true);
    message.AddNumber("Index", 3);
    message.AddText("Text", "abc");
    EXPECT_EQ(message.BuildScriptPrefix(),
              "local e_CtrlID=601; local e_MsgID=110;local e_Details={Checked = true;Index = 3;Text = \"abc\";};");
    // A message without details writes nil and not an empty table, so a script can test e_Details
    // directly.
    EXPECT_EQ(CScreenCtrlMsg(0, CTRLMSG_TIMER).BuildScriptPrefix(),
              "local e_CtrlID=0; local e_MsgID=150;local e_Details=nil;");
    CScreenCtrlMsg quoted(700, CTRLMSG_TEXT_CHANGED);
    quoted.AddText("Text", "say \"hi\"");
    // The escaping happens in AddText, so the stored value can go between quotes in the prefix as
    // it is.
    EXPECT_EQ(quoted.m_details[0].m_strValue, EscapeLuaString("say \"hi\"")) << "texts are escaped for the script";
}

TEST(ScreenCtrlMessages, OnCtrlMessageRunsTheEventUnlessHandledOrMissing) {
    CScriptScreen screen;
    screen.SetName("Welcome");
    CScreenCtrlMsg message(100, CTRLMSG_CLICKED);
    // Neither a screen without the event nor a null message may run anything.
    screen.OnCtrlMessage(&message);
    screen.OnCtrlMessage(nullptr);
    EXPECT_TRUE(screen.m_runs.empty()) << "no event";

    screen.AddEventIfMissing("On Ctrl Message", "", "go();");
    screen.OnCtrlMessage(&message);
    // A message marked as handled is skipped even though the event now exists, so the count stays
    // at one.
    message.m_nHandled = 1;
    screen.OnCtrlMessage(&message);
    ASSERT_EQ(screen.m_runs.size(), 1u);
    EXPECT_EQ(screen.m_runs[0],
              "Welcome > On Ctrl Message|local e_CtrlID=100; local e_MsgID=110;local e_Details=nil;|go();");
}

TEST(ScreenCtrlMessages, ControlsSendToTheirScreen) {
    CScriptScreen screen;
    screen.AddEventIfMissing("On Ctrl Message", "", "x();");
    // Adding the control to the screen is the only link the test sets up; the message must find
    // its way to the screen through it.
    CVRKCtrlBase* control = screen.AddControl(new CTestCtrl(CTRL_TYPE_SLIDESHOW));
    control->SetID(1300);
    CScreenCtrlMsg message(control->GetID(), CTRLMSG_CLICKED);
    control->SendMessageToScreen(message);
    ASSERT_EQ(screen.m_runs.size(), 1u);
    EXPECT_NE(screen.m_runs[0].find("e_CtrlID=1300;"), std::string::npos);
}

namespace {

// A picture whose last column is blue and first column green, red elsewhere.
std::string WriteMarkedImage(const CTempFolder& folder, const std::string& name, int width, int height) {
    CISImageEx image;
    EXPECT_EQ(image.Create(uint32_t(width), uint32_t(height), 24), 0);
    uint8_t* pixels = image.GetPixels();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Rows are GetRowBytes apart, which may be more than three bytes per pixel times the
            // width, so the row offset is not worked out from the width.
            uint8_t* p = pixels + size_t(y) * image.GetRowBytes() + size_t(x) * 3;
            // Bytes go red, green, blue. The marked edge columns tell afterwards which side of a
            // cropped picture was kept.
            p[0] = x == width - 1 || x == 0 ? 0 : 255;
            p[1] = x == 0 ? 255 : 0;
            p[2] = x == width - 1 ? 255 : 0;
        }
    const std::string path = folder / name;
    EXPECT_EQ(image.SaveFile(path, IS_TYPE_PNG), 0);
    return path;
}

// Red, green and blue of a pixel of a loaded 32-bit image.
std::string PixelAt(const CISImageEx& image, int x, int y) {
    // Loaded pictures have four bytes per pixel, unlike the 24-bit ones written above; the fourth
    // byte is left out of the result.
    const uint8_t* p = image.GetPixels() + size_t(y) * image.GetRowBytes() + size_t(x) * 4;
    return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
}

} // namespace

TEST(ScreenImages, LoadStyleImagesEmptiesThePreviewFolderAndCropsLikeTheSetup) {
    CTempFolder temp;
    CTestProject project;
    project.m_tempFolder = temp.MakeFolder("tmp");
    project.m_themeFolder = temp.MakeFolder("theme");
    // 600 is wider than the screen, so 103 columns have to go. Keeping the right-hand part leaves
    // columns 103 to 599: the first pixel is then red, not green, and the last one blue.
    WriteMarkedImage(temp, "theme/top.png", 600, 70);
    // Smaller than the screen in both directions, so it is not cropped and keeps its green first
    // column.
    WriteMarkedImage(temp, "theme/body.png", 40, 30);
    // The run's own folder, which the screen loads its pictures through.
    const std::string preview = GetPreviewImageFolder(project.m_tempFolder);
    const auto write = [&](const std::string& name) {
        std::ofstream(preview + "/" + name) << "x";
        return preview + "/" + name;
    };
    // Old jpg and bmp files must go before new ones are converted, while a png in the same folder
    // is left alone.
    const std::string stale[] = {write("old.jpg"), write("old.bmp")};
    const std::string kept = write("keep.png");

    CVRKScreenBase screen;
    screen.GetStyle().m_strTopBannerImage = "top.png";
    // No such file is written. With the default top banner style the side banner stays empty in
    // any case.
    screen.GetStyle().m_strSideBannerImage = "side.png";
    screen.GetStyle().m_strBodyImage = "body.png";
    screen.LoadStyleImages();
    for (const std::string& path : stale)
        EXPECT_FALSE(std::filesystem::exists(path)) << path;
    EXPECT_TRUE(std::filesystem::exists(kept));

    const CISImageEx& top = screen.GetTopBannerImage();
    ASSERT_TRUE(top.IsLoaded());
    EXPECT_EQ(top.GetWidth(), 497u) << "cropped to the screen width";
    EXPECT_EQ(top.GetHeight(), 70u);
    EXPECT_EQ(PixelAt(top, 496, 0), "0,0,255") << "the right-hand part is kept";
    EXPECT_EQ(PixelAt(top, 0, 0), "255,0,0");
    EXPECT_FALSE(screen.GetSideBannerImage().IsLoaded()) << "no side banner with a top banner style";
    ASSERT_TRUE(screen.GetBodyImage().IsLoaded());
    EXPECT_EQ(PixelAt(screen.GetBodyImage(), 0, 0), "0,255,0");

    // A second load converts again into an emptied folder and gives the same pictures.
    const std::string marker = write("marker.bmp");
    screen.LoadStyleImages();
    EXPECT_FALSE(std::filesystem::exists(marker));
    EXPECT_EQ(screen.GetTopBannerImage().GetWidth(), 497u);
    EXPECT_EQ(PixelAt(screen.GetTopBannerImage(), 496, 69), "0,0,255");

    // Painting puts the body image at the screen's corner and the banner image at its right.
    CTestCanvas canvas;
    screen.Layout(&canvas, 0, {}, {});
    CRecordingPainter painter;
    // The body picture comes before the banner fill, so the banner covers it where they overlap;
    // the banner picture goes on last.
    screen.DrawBackground(&canvas, painter, {});
    ASSERT_GE(painter.m_calls.size(), 3u);
    EXPECT_EQ(painter.m_calls[0], "image (0,0) 40x30");
    EXPECT_EQ(painter.m_calls[1], "fill (0,0,497,63) FFFFFF");
    // The cropped picture is exactly as wide as the screen, so placing it at the right puts its
    // left edge at 0.
    EXPECT_EQ(painter.m_calls[2], "image (0,0) 497x70");
    RemovePreviewImageFolders();
}

TEST(ScreenImages, ImagesThatCannotBeReadStayEmpty) {
    CTempFolder temp;
    CTestProject project;
    project.m_tempFolder = temp.Path();
    temp.Write("broken.png", "not a picture");
    CVRKScreenBase screen;
    // The side banner style is needed so that the broken file is really tried; with the default
    // style it would stay empty anyway.
    screen.SetBannerStyle(1);
    screen.GetStyle().m_strSideBannerImage = temp / "broken.png";
    screen.GetStyle().m_strBodyImage = temp / "missing.png";
    screen.LoadStyleImages();
    EXPECT_FALSE(screen.GetSideBannerImage().IsLoaded());
    EXPECT_FALSE(screen.GetBodyImage().IsLoaded());
    RemovePreviewImageFolders();
}

namespace {

// A screen with Next, Back, Cancel and Help buttons, an edit field and a radio group of three,
// in that tab order on the canvas.
struct NavigationScreen {
    NavigationScreen() {
        for (auto& [id, window] : std::initializer_list<std::pair<int, CPreviewWindow*>>{
                 {100, &next}, {101, &back}, {102, &cancel}, {103, &help}, {500, &edit},
                 {600, &radios[0]}, {601, &radios[1]}, {602, &radios[2]}}) {
            // The type follows from the id range used above: below 200 a button, below 600 an edit
            // field, otherwise a radio button.
            const int type = id < 200 ? CTRL_TYPE_BUTTON : (id < 600 ? CTRL_TYPE_EDIT : CTRL_TYPE_RADIOBUTTON);
            auto* control = static_cast<CTestCtrl*>(screen.AddControl(new CTestCtrl(type)));
            control->SetID(id);
            control->m_window = window;
        }
        // The tab tests follow this canvas order, not the order in which the controls were added:
        // the edit field comes first and Back stands before Next.
        canvas.m_tabOrder = {&edit, &radios[0], &radios[1], &radios[2], &back, &next, &cancel, &help};
        screen.Layout(&canvas, 0, {}, {});
        // The focus pointer is static and outlives a test, so it is cleared here and again in the
        // destructor; otherwise it could point to a window of an earlier test.
        CTestPreviewWindow::Focus() = nullptr;
    }
    ~NavigationScreen() { CTestPreviewWindow::Focus() = nullptr; }
    // The flags are in the order Next, Back, Cancel, Help, which is neither the tab order nor the
    // order on a screen.
    std::vector<bool> Defaults() const { return {next.m_default, back.m_default, cancel.m_default, help.m_default}; }

    CScriptScreen screen;
    CTestCanvas canvas;
    CTestButtonWindow next, back, cancel, help;
    CTestPreviewWindow edit;
    CTestRadioWindow radios[3];
};

} // namespace

TEST(ScreenNavigation, DefaultButtonFollowsTheFocusElseNextOrCancel) {
    NavigationScreen s;
    s.back.SetFocus();
    s.screen.SetDefaultButton();
    EXPECT_EQ(s.Defaults(), (std::vector<bool>{false, true, false, false})) << "focus on Back";

    // An edit field cannot be the default button itself, so the choice falls to Next.
    s.edit.SetFocus();
    s.screen.SetDefaultButton();
    EXPECT_EQ(s.Defaults(), (std::vector<bool>{true, false, false, false})) << "focus on an edit field";

    // The focus is still on the edit field, so with Next disabled the choice falls through to
    // Cancel.
    s.next.m_enabled = false;
    s.screen.SetDefaultButton();
    EXPECT_EQ(s.Defaults(), (std::vector<bool>{false, false, true, false})) << "Next disabled";
}

TEST(ScreenNavigation, TabEntersARadioGroupAtItsCheckedButtonAndLeavesItWhole) {
    NavigationScreen s;
    s.radios[1].m_checked = true;
    // The first argument is the direction: 0 goes forward, 1 backward. The next window after the
    // edit field is radios[0], but the group is entered at radios[1], which is checked.
    s.screen.FocusNextTabItem(0, &s.edit);
    EXPECT_TRUE(s.radios[1].HasFocus()) << "the checked button, not the first";
    EXPECT_EQ(s.screen.GetFocusedWindow(), &s.radios[1]);

    // Starts from the group's first button and must pass the other two, since Tab treats the group
    // as one stop.
    s.screen.FocusNextTabItem(0, &s.radios[0]);
    EXPECT_TRUE(s.back.HasFocus()) << "Tab leaves the group";
    // Moving the focus also renews the default button, without a separate call to
    // SetDefaultButton.
    EXPECT_EQ(s.Defaults(), (std::vector<bool>{false, true, false, false}));

    s.screen.FocusNextTabItem(1, &s.back);
    EXPECT_TRUE(s.radios[1].HasFocus()) << "Shift+Tab enters the group at its checked button too";
    s.screen.FocusNextTabItem(1, &s.radios[1]);
    EXPECT_TRUE(s.edit.HasFocus()) << "and leaves it backwards past the group's first button";
    s.canvas.m_alive = false;
    s.screen.FocusNextTabItem(0, &s.edit);
    EXPECT_TRUE(s.edit.HasFocus()) << "nothing moves while the canvas is gone";
}

TEST(ScreenNavigation, ArrowKeysCheckTheNextRadioButtonAndReportIt) {
    NavigationScreen s;
    s.screen.AddEventIfMissing("On Ctrl Message", "", "m();");
    // 0x28 is the Down arrow key. From button 600 it goes to 601, which is checked, gets the focus
    // and reports a click with Checked = true, as if the user had pressed it.
    s.screen.SelectNextRadioButton(0x28, &s.radios[0]);
    EXPECT_TRUE(s.radios[1].m_checked);
    EXPECT_TRUE(s.radios[1].HasFocus());
    ASSERT_EQ(s.screen.m_runs.size(), 1u);
    EXPECT_NE(s.screen.m_runs[0].find("e_CtrlID=601; local e_MsgID=110;local e_Details={Checked = true;}"),
              std::string::npos);

    // 0x26 is the Up arrow key. The window before the first radio button is the edit field, so the
    // arrow stops there: no focus change to it and no second message.
    s.screen.SelectNextRadioButton(0x26, &s.radios[0]);
    EXPECT_TRUE(s.edit.HasFocus() == false && s.screen.m_runs.size() == 1u) << "up from the first: not a radio";
}
