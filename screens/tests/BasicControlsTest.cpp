/*
 * Tests buttons, static texts and group boxes: their XML and archive records, their defaults,
 * where the XML reader stands after a group box, and how a static text handles mnemonics, painting
 * and fonts. The record tests use a fixture that resets the type registry first, and two helpers
 * that write a control to XML text and read it back. The mnemonic and static text tests build
 * their own screens and observe them through test windows and a recording painter.
 */
#include "platform/SystemMetrics.h"
#include "platform/TextMetrics.h"
#include "platform/tests/ArchiveBytes.h"
#include "screens/VRKCtrlButton.h"
#include "screens/VRKCtrlGroupBox.h"
#include "screens/VRKCtrlStaticText.h"
#include "screens/VRKScreenBase.h"
#include "screens/tests/RecordingPainter.h"
#include "screens/tests/TestScreenParts.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The built-in classes of the three types, whatever other tests registered.
class BasicControls : public testing::Test {
protected:
    // Runs before each test of the fixture, because type registration is static and outlasts a
    // single test. The round trip below casts what CreateOfType returns to the built-in classes,
    // so a different creator left registered would make those casts wrong.
    void SetUp() override {
        for (int type : {CTRL_TYPE_BUTTON, CTRL_TYPE_STATICTEXT, CTRL_TYPE_GROUPBOX})
            CVRKCtrlBase::RegisterType(type, nullptr);
    }
};

// Returns the document as text, so that two controls can be compared field for field by comparing
// strings.
std::string WriteControl(CVRKCtrlBase& control) {
    CQNXMLDocument doc;
    doc.AddElement("Controls");
    control.WriteXML(doc, 1);
    return doc.GetDoc();
}

// Reads the control from the Controls element and reports where the reader stands after it.
std::string ReadControl(CVRKCtrlBase& control, const std::string& xml, bool base = false) {
    CQNXMLDocument doc;
    // FindElement without a name puts the reader on the root, Controls, from where the control
    // looks for its Control child. These are EXPECT checks because gtest's ASSERT macros work only
    // in functions that return void.
    EXPECT_TRUE(doc.SetDocument(xml) && doc.FindElement());
    EXPECT_TRUE(base ? control.ReadXMLBase(doc) : control.ReadXML(doc));
    // "Controls" means the reader has left the Control element again; "Control" means it still
    // stands inside.
    return doc.GetTagName();
}

} // namespace

// Checks a control against itself through XML, then its archive bytes against bytes put together
// by hand, so that a mistake made alike in storing and loading still shows.
TEST_F(BasicControls, RecordsRoundTripThroughXmlAndArchive) {
    struct Row {
        int type;
        // Sets the type's own field; reads it back.
        std::function<void(CVRKCtrlBase&)> set;
        // Returns an int for every type so that one check, equal to 1, serves all rows. The group
        // box has no field of its own to set, and its getter simply answers 1.
        std::function<int(CVRKCtrlBase&)> get;
        const char* element; // the type's own element, or null
        // For the button and the static text this is a leading 1 and then the field's value; the
        // group box adds nothing to the base record.
        std::vector<int32_t> tail; // archive integers after the base record
    };
    const Row rows[] = {
        {CTRL_TYPE_BUTTON, [](CVRKCtrlBase& c) { static_cast<CVRKCtrlButton&>(c).SetFTButton(1); },
         [](CVRKCtrlBase& c) { return static_cast<CVRKCtrlButton&>(c).GetFTButton(); }, "<FTButton>1</FTButton>",
         {1, 1}},
        {CTRL_TYPE_STATICTEXT, [](CVRKCtrlBase& c) { static_cast<CVRKCtrlStaticText&>(c).SetHeading(1); },
         [](CVRKCtrlBase& c) { return static_cast<CVRKCtrlStaticText&>(c).IsHeading(); }, "<IsHeading>1</IsHeading>",
         {1, 1}},
        {CTRL_TYPE_GROUPBOX, [](CVRKCtrlBase&) {}, [](CVRKCtrlBase&) { return 1; }, nullptr, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        std::unique_ptr<CVRKCtrlBase> control(CVRKCtrlBase::CreateOfType(row.type));
        ASSERT_TRUE(control);
        // The ID is taken from the type's own range, since the rows differ in type and one fixed
        // number would not suit them all.
        control->SetID(CVRKCtrlBase::GetFirstIDOfType(row.type) + 1);
        control->SetTabOrder(4);
        control->SetRect({5, 6, 50, 60});
        row.set(*control);

        const std::string xml = WriteControl(*control);
        if (row.element) {
            EXPECT_NE(xml.find(row.element), std::string::npos) << xml;
        }
        std::unique_ptr<CVRKCtrlBase> fromXml(CVRKCtrlBase::CreateOfType(row.type));
        EXPECT_EQ(ReadControl(*fromXml, xml), "Controls") << "the reader leaves the Control element";
        EXPECT_EQ(fromXml->GetID(), control->GetID());
        EXPECT_EQ(fromXml->GetRect(), control->GetRect());
        EXPECT_EQ(row.get(*fromXml), 1);
        // Writing the copy again also covers values that have no check of their own above, such as
        // the tab order.
        EXPECT_EQ(WriteControl(*fromXml), xml);

        // A plain base control with the same type, ID and tab order gives the expected start of
        // the record. It gets no rectangle, and the bytes must still agree, because the archive
        // leaves the rectangle out.
        CVRKCtrlBase base(row.type);
        base.SetID(control->GetID());
        base.SetTabOrder(4);
        std::vector<uint8_t> expected = StoreObject(base);
        // Appends the integers lowest byte first, whatever the byte order of the host: 1 becomes
        // 01 00 00 00. The cast to unsigned keeps the shift well defined for negative values too.
        for (int32_t value : row.tail)
            for (int shift = 0; shift < 32; shift += 8)
                expected.push_back(uint8_t(uint32_t(value) >> shift));
        const std::vector<uint8_t> bytes = StoreObject(*control);
        EXPECT_EQ(bytes, expected);
        std::unique_ptr<CVRKCtrlBase> fromArchive(CVRKCtrlBase::CreateOfType(row.type));
        EXPECT_EQ(LoadObject(*fromArchive, bytes), 0u);
        EXPECT_EQ(row.get(*fromArchive), 1);
        EXPECT_EQ(StoreObject(*fromArchive), bytes);
    }
}

TEST_F(BasicControls, NewControlsHaveTheirTypesDefaults) {
    CVRKCtrlGroupBox box;
    EXPECT_EQ(box.GetRect(), CRect(0, 0, 100, 100));
    EXPECT_EQ(box.GetDefaultText(), "GroupBox");
    CVRKCtrlButton button;
    // The number in the name counts from the type's first ID: 121 is button 01, so 122 gives 02,
    // padded to two digits.
    button.SetID(122);
    EXPECT_EQ(button.GetMessageID(), "IDS_CTRL_BUTTON_02");
    EXPECT_EQ(button.GetDefaultText(), "Button 02");
    EXPECT_EQ(button.GetRect(), CRect(0, 0, 0, 0));
    CVRKCtrlStaticText text;
    // 211 is label 01, so 212 is 02. The number goes into the message ID only; the default text is
    // the same for both.
    text.SetID(212);
    EXPECT_EQ(text.GetMessageID(), "IDS_CTRL_STATICTEXT_LABEL_02");
    EXPECT_EQ(text.GetDefaultText(), "Your text goes here.");
}

// Reads the same nested XML in two ways. ReadXML steps out of the group box's element, while
// ReadXMLBase stays in it, so a caller could go on to the control nested there.
TEST_F(BasicControls, GroupBoxReaderStaysInsideOnlyForItsBaseReader) {
    const std::string xml = "<Controls><Control><Type>12</Type><ID>1600</ID>"
                            "<Control><Type>1</Type><ID>121</ID></Control></Control></Controls>";
    CVRKCtrlGroupBox left, inside;
    EXPECT_EQ(ReadControl(left, xml), "Controls");
    EXPECT_EQ(ReadControl(inside, xml, true), "Control");
    // The nested button's ID, 121, must not overwrite the box's own.
    EXPECT_EQ(inside.GetID(), 1600);
}

TEST_F(BasicControls, GroupBoxOfA9300FileKeepsTheReaderInside) {
    const std::string nested = "<Screens><Screen><Type>170</Type><Name>Old</Name><Controls>"
                               "<Control><Type>12</Type><ID>1600</ID>"
                               "<Control><Type>1</Type><ID>121</ID><FTButton>0</FTButton></Control>"
                               "</Control></Controls></Screen></Screens>";
    for (const auto& [version, controls] : {std::pair{"9.3.0.0", 2u}, std::pair{"9.3.0.1", 1u}}) {
        // The project is handed to nobody, yet its version decides the result, so it must exist
        // before the screen reads and stay alive while it does.
        CTestProject project;
        project.m_fileVersion = version;
        CVRKScreenBase screen;
        CQNXMLDocument doc;
        ASSERT_TRUE(doc.SetDocument(nested) && doc.FindElement());
        ASSERT_TRUE(screen.ReadXML(doc, 1));
        // An ASSERT, because the lines below index the list and must not run when it is too short.
        ASSERT_EQ(screen.GetControls().GetCount(), size_t(controls)) << version;
        EXPECT_NE(dynamic_cast<CVRKCtrlGroupBox*>(&*screen.GetControls()[0]), nullptr);
        if (controls == 2) {
            EXPECT_NE(dynamic_cast<CVRKCtrlButton*>(&*screen.GetControls()[1]), nullptr);
        }
    }
}

TEST(ControlMnemonics, AnAmpersandMarksTheCharacterUnlessItIsDoubled) {
    struct Row {
        const char* text;
        char character;
        bool found;
    };
    // In "A&&B &C" the doubled ampersand is skipped as a pair, so the mark is the later one,
    // before C. An ampersand at the very end marks nothing. The last row needs case matching
    // beyond ASCII: E9 and C9 are the small and capital form of one letter in code page 1252.
    const Row rows[] = {
        {"&Next >", 'N', true},     {"&Next >", 'n', true},   {"&next", 'N', true},
        {"&&Next", 'N', false},     {"Next &Now", 'N', true}, {"Next", 'N', false},
        {"A&&B &C", 'C', true},     {"Save &", 'S', false},
        {"\xe9&\xe9t\xe9", '\xc9', true},
    };
    for (const Row& row : rows)
        EXPECT_EQ(CVRKCtrlBase::TextHasMnemonic(row.text, row.character), row.found)
            << row.text << " " << row.character;
}

TEST(ControlMnemonics, StaticTextHandsTheFocusToTheFirstVisibleControlAfterIt) {
    CVRKScreenBase screen;
    auto* label = static_cast<CVRKCtrlStaticText*>(screen.AddControl(new CVRKCtrlStaticText));
    label->SetID(211);
    label->SetText("&Name:");
    auto* edit = static_cast<CTestCtrl*>(screen.AddControl(new CTestCtrl(CTRL_TYPE_EDIT)));
    edit->SetID(821);
    edit->SetVisible(0);
    auto* check = static_cast<CTestCtrl*>(screen.AddControl(new CTestCtrl(CTRL_TYPE_CHECKBOX)));
    check->SetID(1300);
    CTestPreviewWindow editWindow, checkWindow;
    edit->m_window = &editWindow;
    check->m_window = &checkWindow;

    // The result tells whether the key was used: 1 when the focus moved, 0 when not. The A tried
    // below does occur in "&Name:", but no ampersand marks it.
    EXPECT_EQ(label->HandleMnemonic('N'), 1);
    EXPECT_TRUE(checkWindow.HasFocus()) << "the hidden edit field is passed over";
    EXPECT_EQ(label->HandleMnemonic('A'), 0);
    label->SetEnabled(0);
    EXPECT_EQ(label->HandleMnemonic('N'), 0) << "a disabled text has no mnemonic";
    label->SetEnabled(1);

    // Here a visible group box, not a hidden control, stands between the text and the check box.
    // The expected answer is 0 although a check box follows.
    CVRKScreenBase boxed;
    auto* text = static_cast<CVRKCtrlStaticText*>(boxed.AddControl(new CVRKCtrlStaticText));
    text->SetID(211);
    text->SetText("&Options");
    boxed.AddControl(new CVRKCtrlGroupBox)->SetID(1600);
    boxed.AddControl(new CTestCtrl(CTRL_TYPE_CHECKBOX))->SetID(1300);
    EXPECT_EQ(text->HandleMnemonic('O'), 0) << "a group box right after the text takes no focus";
}

TEST(StaticTextControl, PaintsItsTextInTheStyleColourWithItsPrefixRule) {
    CVRKScreenBase screen;
    auto* text = static_cast<CVRKCtrlStaticText*>(screen.AddControl(new CVRKCtrlStaticText));
    text->SetRect({10, 20, 110, 70});
    text->SetText("R&D");
    text->SetOrigin({3, 4});
    CRecordingPainter painter;
    text->Paint(nullptr, painter, {100, 200});
    ASSERT_EQ(painter.m_texts.size(), 1u);
    // Left is 10 + 3 + 100 = 113 and top is 20 + 4 + 200 = 224; the size stays 100 by 50.
    EXPECT_EQ(painter.m_texts[0].rect, CRect(113, 224, 213, 274)) << "moved by the origin and the offset";
    EXPECT_EQ(painter.m_texts[0].flags, unsigned(DT_WORDBREAK | DT_EXPANDTABS));
    // The painter records calls as text. The six characters that start two places after the first
    // ")" are the colour, expected to be 0 as long as the style has no custom colours.
    EXPECT_EQ(painter.m_calls[0].substr(painter.m_calls[0].find(')') + 2, 6), CRecordingPainter::Color(0));

    // The colour table counts only once this switch is on. Turning prefix processing off adds
    // DT_NOPREFIX, which keeps the ampersand of "R&D" visible, and right-to-left text adds both
    // the alignment and the reading order flag.
    screen.GetStyle().m_nCustomColors = 1;
    screen.GetStyle().m_colors[STYLE_CLR_BODY_TEXT] = VrkRGB(1, 2, 3);
    text->SetPrefixProcessing(0);
    text->SetRightToLeft(1);
    // The painter keeps adding to its lists, so they are emptied to make index 0 the new call.
    painter.m_texts.clear();
    painter.m_calls.clear();
    text->Paint(nullptr, painter, {});
    ASSERT_EQ(painter.m_texts.size(), 1u);
    EXPECT_EQ(painter.m_texts[0].flags, unsigned(DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX | DT_RIGHT | DT_RTLREADING));
    EXPECT_NE(painter.m_calls[0].find(CRecordingPainter::Color(VrkRGB(1, 2, 3))), std::string::npos);

    text->SetVisible(0);
    painter.m_texts.clear();
    text->Paint(nullptr, painter, {});
    EXPECT_TRUE(painter.m_texts.empty()) << "a hidden text draws nothing";
}

TEST(StaticTextControl, HeadingFontIsBoldAt14PointsUnlessTheStyleGivesFonts) {
    CVRKScreenBase screen;
    CVRKCtrlStaticText heading, body;
    heading.SetHeading(1);
    const CFontSpec bold = heading.GetFont(&screen);
    EXPECT_EQ(bold.weight, 700);
    // 14 points are 14 * 96 / 72 = 18.67 pixels, rounded to 19. The minus sign follows the Windows
    // convention for a height that measures the characters without their internal leading.
    EXPECT_EQ(bold.height, -19) << "14 points at 96 pixels per inch";
    EXPECT_EQ(body.GetFont(&screen), GetSystemMetrics().GetDefaultGuiFont());

    // With custom fonts switched on, the heading takes the style's heading font instead of the
    // built-in bold one.
    CVRKScreenBase styled;
    styled.GetStyle().m_nCustomFonts = 1;
    styled.GetStyle().m_fonts[STYLE_FONT_HEADING].FontName = "Styled Face";
    CVRKCtrlStaticText styledHeading;
    styledHeading.SetHeading(1);
    EXPECT_EQ(styledHeading.GetFont(&styled).faceName, "Styled Face");
}
