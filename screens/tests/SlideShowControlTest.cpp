/*
 * Tests the slide show control from creation to painting: defaults, the XML and archive records,
 * colour formats, gathering of image files and the preview. The record tests write a control, read
 * it into a fresh one and compare the second output with the first. The preview test installs a
 * recording drawing object, which the control creates by itself, and then checks the order of the
 * calls it received.
 */
#include "common/QNXMLDocument.h"
#include "platform/tests/ArchiveBytes.h"
#include "screens/BuiltInControls.h"
#include "screens/ScreenWindows.h"
#include "screens/VRKCtrlSlideShow.h"
#include "screens/VRKScreenBase.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

std::string WriteControl(CVRKCtrlBase& control) {
    CQNXMLDocument doc;
    doc.AddElement("Controls");
    control.WriteXML(doc, 1);
    return doc.GetDoc();
}

// Returns void because the ASSERT macros require it. A failed ASSERT leaves only this helper; the
// calling test runs on and reports its own checks too.
void ReadControl(CVRKCtrlBase& control, const std::string& xml) {
    CQNXMLDocument doc;
    ASSERT_TRUE(doc.SetDocument(xml) && doc.FindElement());
    ASSERT_TRUE(control.ReadXML(doc));
    EXPECT_EQ(doc.GetTagName(), "Controls") << "the reader leaves the Control element";
}

std::string ControlXml(const std::string& children) {
    return "<Controls><Control><Type>13</Type><ID>1700</ID>" + children + "</Control></Controls>";
}

} // namespace

TEST(SlideShowControl, NewControlHasTheShowDefaults) {
    std::unique_ptr<CVRKCtrlBase> made(CreateBuiltInControl(CTRL_TYPE_SLIDESHOW));
    // The factory returns the base type, so the cast also proves that it built the right class for
    // this type number.
    auto* show = dynamic_cast<CVRKCtrlSlideShow*>(made.get());
    ASSERT_TRUE(show);
    EXPECT_EQ(show->GetRect(), (CRect{0, 0, 200, 100}));
    EXPECT_EQ(show->m_nTimer, 3000u);
    EXPECT_EQ(show->m_nAutoStart, 1);
    EXPECT_EQ(show->m_nLoop, 1);
    EXPECT_EQ(show->m_nShowBorder, 0);
    EXPECT_TRUE(show->m_ImageFiles.empty());
}

TEST(SlideShowControl, EveryFieldRoundTripsThroughXmlAndArchive) {
    CVRKCtrlSlideShow show;
    show.SetID(1701);
    // The values for timer, auto start, loop and border differ from the defaults tested above, so
    // a field lost on the way cannot pass by keeping its default.
    show.m_ImageFiles = {"C:\\pics\\a.jpg", "b.png"};
    show.m_nTransparentBackground = 1;
    show.m_BackColor = VrkRGB(0x12, 0x34, 0x56);
    show.m_nShowBorder = 1;
    show.m_BorderColor = VrkRGB(0xff, 0, 0x01);
    show.m_nResizeMode = CVRKCtrlSlideShow::kCrop;
    show.m_nTimer = 4500;
    show.m_nAutoStart = 0;
    show.m_nLoop = 0;
    show.m_nShuffle = 1;
    show.m_nShowTransitions = 1;
    show.m_nNoEnlarge = 1;

    const std::string xml = WriteControl(show);
    std::string flat = xml;
    // Line breaks are dropped only for the searches; the round trip below compares the untouched
    // text.
    std::erase_if(flat, [](char c) { return c == '\r' || c == '\n'; });
    EXPECT_NE(flat.find("<ImageFiles><SlideImage>C:\\pics\\a.jpg</SlideImage><SlideImage>b.png</SlideImage>"
                       "</ImageFiles>"),
              std::string::npos)
        << xml;
    EXPECT_NE(flat.find("<BackColor format=\"hex\">123456</BackColor>"), std::string::npos) << xml;
    EXPECT_NE(flat.find("<BorderColor format=\"hex\">ff0001</BorderColor>"), std::string::npos) << xml;
    CVRKCtrlSlideShow fromXml;
    ReadControl(fromXml, xml);
    EXPECT_EQ(fromXml.m_BackColor, show.m_BackColor);
    // Comparing the second output covers each written field without listing them one by one.
    EXPECT_EQ(WriteControl(fromXml), xml);

    // The archive: base record, version 1, the list (count, strings), then eleven integers.
    const std::vector<uint8_t> bytes = StoreObject(show);
    CVRKCtrlSlideShow fromArchive;
    EXPECT_EQ(LoadObject(fromArchive, bytes), 0u);
    EXPECT_EQ(fromArchive.m_ImageFiles, show.m_ImageFiles);
    EXPECT_EQ(fromArchive.m_nNoEnlarge, 1);
    EXPECT_EQ(fromArchive.m_nTimer, 4500u);
    EXPECT_EQ(StoreObject(fromArchive), bytes);
    // A plain control with the same ID and rectangle gives the size of the base record, so the
    // next check measures only what the slide show adds.
    CVRKCtrlBase base(CTRL_TYPE_SLIDESHOW);
    base.SetID(1701);
    base.SetRect(show.GetRect());
    const size_t baseSize = StoreObject(base).size();
    // version, the list's 16-bit count, two strings with 1-byte lengths, eleven integers
    EXPECT_EQ(bytes.size(), baseSize + 4 + 2 + (1 + 13) + (1 + 5) + 11 * 4);
}

TEST(SlideShowControl, ColourWithoutHexFormatIsDecimal) {
    CVRKCtrlSlideShow show;
    ReadControl(show, ControlXml("<BackColor>5649426</BackColor><BorderColor format=\"HEX\">0000ff</BorderColor>"));
    // 5649426 is 0x563412: the decimal form holds red in the lowest byte, while the hex text is
    // written red first. The format name is matched regardless of case, as HEX below shows.
    EXPECT_EQ(show.m_BackColor, VrkRGB(0x12, 0x34, 0x56));
    EXPECT_EQ(show.m_BorderColor, VrkRGB(0, 0, 0xff));
}

TEST(SlideShowControl, AControlWithoutImageFilesHasNoImagesAfterReading) {
    CVRKCtrlSlideShow show;
    show.m_ImageFiles = {"old.bmp"};
    show.m_nTimer = 10;
    ReadControl(show, ControlXml("<Loop>0</Loop>"));
    // The image list is the exception among missing elements: it is emptied, so images from before
    // the read do not remain.
    EXPECT_TRUE(show.m_ImageFiles.empty());
    EXPECT_EQ(show.m_nTimer, 10u) << "other missing elements keep their member";
    EXPECT_EQ(show.m_nLoop, 0);
}

TEST(SlideShowControl, CollectingImagesStopsAtTheFirstMissingFile) {
    CTempFolder folder;
    CVRKCtrlSlideShow show;
    // The second path is only composed, not written, so the file is missing while its neighbours
    // exist.
    show.m_ImageFiles = {folder.Write("one.png", "x"), folder / "two.png", folder.Write("three.png", "x")};
    std::vector<std::string> files{"earlier.bmp"};
    EXPECT_FALSE(show.CollectExistingImageFiles(files));
    // Found files are appended to what the caller already had, and those added before the gap stay
    // in the list even though the result is false. The third file exists but is not reached.
    EXPECT_EQ(files, (std::vector<std::string>{"earlier.bmp", show.m_ImageFiles[0]}));

    folder.Write("two.png", "x");
    files.clear();
    show.CollectImageFiles(files);
    EXPECT_EQ(files, show.m_ImageFiles);
}

namespace {

// A drawing object that remembers what it was told.
class CRecordingDrawing : public CSlideShowDrawing {
public:
    // Static because the control creates and destroys the drawing object itself, so the test has
    // no instance to ask. The log outlives the object and must be cleared before use.
    static inline CSlideShowSettings s_settings;
    static inline std::vector<std::string> s_calls;
    void Configure(const CSlideShowSettings& settings) override {
        s_settings = settings;
        s_calls.push_back("configure");
        m_rect = settings.displayRect;
    }
    CRect GetDisplayRect() const override { return m_rect; }
    void SetDisplayRect(const CRect& rect) override {
        m_rect = rect;
        s_calls.push_back("rect");
    }
    void ShowImage(int index) override { s_calls.push_back("show " + std::to_string(index)); }
    void Draw(CPainter&) override { s_calls.push_back("draw"); }
    CRect m_rect;
};

class CNoPainter : public CPainter {
public:
    void FillRect(const CRect&, COLORREF) override {}
    void DrawLine(CPoint, CPoint, COLORREF) override {}
    void DrawText(const std::string&, const CRect&, unsigned, const CFontSpec&, COLORREF) override {}
    void DrawImage(CPoint, const CImageView&) override {}
};

class CNoCanvas : public CScreenCanvas {
public:
    bool IsWindow() const override { return true; }
    CRect GetClientRect() const override { return {}; }
    CPreviewWindow* GetNextTabItem(CPreviewWindow*, bool) const override { return nullptr; }
    void PostMessage(unsigned, uintptr_t, intptr_t) override {}
    void Close() override {}
};

} // namespace

TEST(SlideShowControl, PreviewConfiguresTheDrawingAndTheFirstPaintShowsImageZero) {
    // Install hands back the previous factory, which is put back at the end so that later tests do
    // not get the recording object.
    const auto previous = CSlideShowDrawing::Install(
        []() -> std::unique_ptr<CSlideShowDrawing> { return std::make_unique<CRecordingDrawing>(); });
    CVRKScreenBase screen;
    CVRKCtrlSlideShow show;
    show.SetRect({10, 20, 110, 70});
    show.m_ImageFiles = {"a.png", "b.png"};
    show.m_nTransparentBackground = 1;
    show.m_nAutoStart = 0;
    CNoCanvas canvas;
    CRecordingDrawing::s_calls.clear();
    show.CreatePreviewWindow(&canvas, &screen, {5, 5}, {-1, -2});
    const CSlideShowSettings& s = CRecordingDrawing::s_settings;
    EXPECT_FALSE(s.opaqueBackground);
    // The control's rectangle moved by both offsets: left 10 + 5 - 1 = 14 and top 20 + 5 - 2 = 23,
    // with the size unchanged.
    EXPECT_EQ(s.displayRect, (CRect{14, 23, 114, 73}));
    EXPECT_EQ(s.images, show.m_ImageFiles);
    EXPECT_EQ(s.notifyWindow, static_cast<CControlHost*>(&canvas));
    // Configuring already passes a rectangle, but it counts as set only from the first paint on.
    EXPECT_FALSE(show.IsDisplayRectSet());

    CNoPainter painter;
    show.Paint(&canvas, painter, {0, 0});
    show.Paint(&canvas, painter, {0, 0});
    show.Paint(&canvas, painter, {-1, -2});
    // The first paint sets the rectangle and shows image 0 once. The second has the same offset
    // and only draws; the third has a new offset, so the rectangle is set again but the image is
    // not restarted.
    EXPECT_EQ(CRecordingDrawing::s_calls,
              (std::vector<std::string>{"configure", "rect", "show 0", "draw", "draw", "rect", "draw"}));
    EXPECT_TRUE(show.IsDisplayRectSet());
    show.DestroyPreviewWindow();
    EXPECT_FALSE(show.IsDisplayRectSet());
    CSlideShowDrawing::Install(previous);
}
