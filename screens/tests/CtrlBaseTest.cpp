/*
 * Tests what controls share through their base class: the names and texts derived from an ID, the
 * XML and archive records, fitting into the screen, the message sent on selection, the moves of a
 * live window and the loading of texts. Most tests use a bare test control; where a screen,
 * canvas, window or project matters, a test double stands in and records what reached it. The
 * expected values spell out the file formats, so a change to them here means that existing files
 * read differently.
 */
#include "model/base/StaticLanguageManager.h"
#include "screens/VRKScreenBase.h"
#include "screens/tests/TestScreenParts.h"

#include <gtest/gtest.h>

// The ordinal is the ID less the type's first ID, plus 1: radio button 635 gives 635 - 604 + 1 =
// 32. Message ID, script constant and default text are then built from it.
TEST(CtrlBase, IdsGiveOrdinalMessageIdConstantAndDefaultText) {
    struct Row {
        int type, id;
        int ordinal;
        const char* messageID;
        const char* constant;
        const char* defaultText;
    };
    // Ordinals are padded to two digits but not cut, so 243 gives 123. An ID below the first one
    // gives a negative ordinal: 100 - 121 + 1 = -20. Types without numbered IDs answer -99 and
    // empty names.
    const Row rows[] = {
        {CTRL_TYPE_BUTTON, 121, 1, "IDS_CTRL_BUTTON_01", "CTRL_BUTTON_01", "Button 01"},
        {CTRL_TYPE_BUTTON, 130, 10, "IDS_CTRL_BUTTON_10", "CTRL_BUTTON_10", "Button 10"},
        {CTRL_TYPE_BUTTON, 243, 123, "IDS_CTRL_BUTTON_123", "CTRL_BUTTON_123", "Button 123"},
        // Navigation buttons get their texts from their screen, not from this rule.
        {CTRL_TYPE_BUTTON, 100, -20, "IDS_CTRL_BUTTON_-20", "CTRL_BUTTON_-20", "Button -20"},
        {CTRL_TYPE_RADIOBUTTON, 635, 32, "IDS_CTRL_RADIO_BUTTON_32", "CTRL_RADIO_BUTTON_32", "Option 32"},
        {CTRL_TYPE_COMBOBOX, 504, 3, "IDS_CTRL_COMBOBOX_03_DEFAULT", "CTRL_COMBOBOX_03", ""},
        {CTRL_TYPE_LISTBOX, 1400, 1, "IDS_CTRL_LISTBOX_01", "CTRL_LIST_BOX_01", ""},
        {CTRL_TYPE_GROUPBOX, 1601, 2, "IDS_CTRL_GROUP_BOX_02", "CTRL_GROUP_BOX_02", "GroupBox"},
        {CTRL_TYPE_STATICTEXT, 211, 1, "IDS_CTRL_STATICTEXT_LABEL_01", "CTRL_STATICTEXT_LABEL_01",
         "Your text goes here."},
        {CTRL_TYPE_CATEGORY, 1000, -99, "", "", ""},
        {14, 1, -99, "", "", ""},
    };
    for (const Row& row : rows) {
        CTestCtrl control(row.type);
        control.SetID(row.id);
        SCOPED_TRACE(testing::Message() << "type " << row.type << " id " << row.id);
        EXPECT_EQ(control.GetIndex(), row.ordinal);
        EXPECT_EQ(control.GetMessageID(), row.messageID);
        EXPECT_EQ(control.GetScriptConstantName(), row.constant);
        EXPECT_EQ(control.GetDefaultText(), row.defaultText);
        // The way back exists only for types with numbered IDs. Negative ordinals are included:
        // -20 must lead to button 100 again.
        if (row.ordinal != CTRL_NO_INDEX) {
            EXPECT_EQ(CVRKCtrlBase::IDFromIndex(row.type, row.ordinal), row.id);
        }
    }
}

TEST(CtrlBase, UnknownTypesHaveNoFormatsAndTheFallbackSize) {
    CTestCtrl category(CTRL_TYPE_CATEGORY);
    EXPECT_EQ(category.GetDefaultSize(), (CSize{50, 16}));
    EXPECT_EQ(CVRKCtrlBase::GetFirstIDOfType(CTRL_TYPE_CATEGORY), CTRL_NO_INDEX);
    EXPECT_EQ(CVRKCtrlBase::IDFromIndex(CTRL_TYPE_CATEGORY, 1), CTRL_NO_INDEX);
    std::string id, text;
    // False tells the caller that the type has no message to look up.
    EXPECT_FALSE(category.GetMessageIDAndDefault(id, text));
    EXPECT_EQ(CTestCtrl(CTRL_TYPE_SLIDESHOW).GetDefaultSize(), (CSize{200, 100}));
    EXPECT_EQ(CVRKCtrlBase::GetTypeName(CTRL_TYPE_SLIDESHOW), "Billboard");
}

TEST(CtrlBase, ControlElementRoundTripsWithRectAsWidthAndHeight) {
    CTestCtrl control(CTRL_TYPE_EDIT);
    control.SetID(822);
    control.SetTabOrder(-3);
    control.SetRect({10, 20, 160, 40});
    CQNXMLDocument doc;
    doc.AddElement("Controls");
    control.WriteXML(doc, 1);
    // XML holds the size and not the far corner: 160 - 10 = 150 wide and 40 - 20 = 20 high. The
    // reader adds them up again.
    EXPECT_EQ(doc.GetDoc(), "<Controls>\r\n<Control>\r\n<Type>6</Type>\r\n<ID>822</ID>\r\n<Visible>1</Visible>\r\n"
                            "<Enabled>1</Enabled>\r\n<TabOrder>-3</TabOrder>\r\n"
                            "<Rect Left=\"10\" Top=\"20\" Width=\"150\" Height=\"20\"/>\r\n</Control>\r\n</Controls>\r\n");

    // Made without a type, so that the type too has to come from the element.
    CTestCtrl back;
    // Writing has moved the document's position; without the reset the reader would not start
    // again at the first child.
    doc.ResetChildPosition();
    ASSERT_TRUE(back.ReadXML(doc));
    EXPECT_EQ(back.GetType(), CTRL_TYPE_EDIT);
    EXPECT_EQ(back.GetID(), 822);
    EXPECT_EQ(back.GetTabOrder(), -3);
    EXPECT_EQ(back.GetRect(), (CRect{10, 20, 160, 40}));
}

// A missing element leaves the control's value alone, but a missing attribute of a Rect that is
// present counts as 0. Here Top 7 and Height 3 give a bottom of 10, while left and right become 0.
TEST(CtrlBase, ReaderKeepsValuesOfMissingChildren) {
    CQNXMLDocument doc("<Controls><Control><ID>5</ID><Rect Top=\"7\" Height=\"3\"/></Control></Controls>");
    ASSERT_TRUE(doc.FindElement("Controls"));
    CTestCtrl control(CTRL_TYPE_BUTTON);
    // Controls start out enabled, so only a 0 can show that the old value was kept.
    control.SetEnabled(0);
    ASSERT_TRUE(control.ReadXML(doc));
    EXPECT_EQ(control.GetType(), CTRL_TYPE_BUTTON);
    EXPECT_EQ(control.GetID(), 5);
    EXPECT_EQ(control.IsEnabled(), 0);
    EXPECT_EQ(control.GetRect(), (CRect{0, 7, 0, 10})) << "missing attributes count 0";

    // With no Control child the reader reports 0 and leaves the control as it was.
    CQNXMLDocument none("<Controls><Other/></Controls>");
    ASSERT_TRUE(none.FindElement("Controls"));
    EXPECT_EQ(control.ReadXML(none), 0);
    EXPECT_EQ(control.GetID(), 5);
}

TEST(CtrlBase, ArchiveRecordHoldsVersionTypeIdFlagsAndTabOrderOnly) {
    CTestCtrl control(CTRL_TYPE_RADIOBUTTON);
    control.SetID(605);
    control.SetVisible(0);
    control.SetTabOrder(-2);
    control.SetRect({1, 2, 3, 4});
    std::vector<uint8_t> bytes;
    CArchive store(bytes, CArchive::store);
    // The qualified name bypasses the virtual call, so that only the base record is stored,
    // whatever the derived class would add.
    control.CVRKCtrlBase::Serialize(store);
    // Six 32-bit integers, lowest byte first: version 1, type 5, ID 605 (hex 25D), visible 0,
    // enabled 1, and tab order -2 in two's complement.
    const std::vector<uint8_t> expected = {1, 0, 0, 0, 5, 0, 0, 0, 0x5D, 2, 0, 0, 0, 0, 0, 0,
                                           1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(bytes, expected);

    CTestCtrl back;
    CArchive load(bytes, CArchive::load);
    back.CVRKCtrlBase::Serialize(load);
    EXPECT_EQ(back.GetType(), CTRL_TYPE_RADIOBUTTON);
    EXPECT_EQ(back.GetID(), 605);
    EXPECT_EQ(back.IsVisible(), 0);
    EXPECT_EQ(back.GetTabOrder(), -2);
    EXPECT_EQ(back.GetRect(), CRect{}) << "the layout places a control again";
}

TEST(CtrlBase, FitIntoScreenPullsInsideAndShrinks) {
    struct Row {
        CRect rect;
        CRect fitted;
        bool changed;
        const char* why;
    };
    // The far edges are at 497 and 362. A control is moved before it is shrunk: the third one
    // keeps its 100 by 40 and ends exactly on both edges. The last is 600 wide, too wide for any
    // position, so it starts at 0 and is cut to 497.
    const Row rows[] = {
        {{10, 10, 110, 40}, {10, 10, 110, 40}, false, "already inside"},
        {{-20, 5, 80, 30}, {0, 5, 100, 30}, true, "pulled in from the left"},
        {{450, 340, 550, 380}, {397, 322, 497, 362}, true, "backed off from the far edges"},
        {{50, 0, 650, 20}, {0, 0, 497, 20}, true, "wider than the screen: left edge, screen wide"},
    };
    for (const Row& row : rows) {
        CVRKScreenBase screen;
        CTestCtrl* control = static_cast<CTestCtrl*>(screen.AddControl(new CTestCtrl(CTRL_TYPE_BUTTON)));
        control->SetRect(row.rect);
        EXPECT_EQ(control->FitIntoScreen(), row.changed) << row.why;
        EXPECT_EQ(control->GetRect(), row.fitted) << row.why;
    }
    CTestCtrl loose(CTRL_TYPE_BUTTON);
    EXPECT_FALSE(loose.FitIntoScreen()) << "no screen, no bounds";
}

namespace {
// Gives the test a way to set the canvas pointer that the screen inherits, without opening a real
// editor window.
class CCanvasScreen : public CVRKScreenBase {
public:
    void Attach(CScreenCanvas* canvas) { m_pCanvas = canvas; }
};
} // namespace

TEST(CtrlBase, SelectingPostsToALiveCanvasOnly) {
    CCanvasScreen screen;
    CTestCanvas canvas;
    screen.Attach(&canvas);
    CVRKCtrlBase* control = screen.AddControl(new CTestCtrl(CTRL_TYPE_BUTTON));
    control->SetSelected(0);
    EXPECT_TRUE(canvas.m_posted.empty()) << "deselecting tells nobody";
    control->SetSelected(1);
    ASSERT_EQ(canvas.m_posted.size(), 1u);
    EXPECT_EQ(canvas.m_posted[0].message, 1058u);
    // The message carries the control's address, so the control must still exist when the message
    // is handled.
    EXPECT_EQ(canvas.m_posted[0].wParam, reinterpret_cast<uintptr_t>(control));
    canvas.m_alive = false;
    control->SetSelected(1);
    EXPECT_EQ(canvas.m_posted.size(), 1u) << "a dead canvas gets nothing";
}

TEST(CtrlBase, LiveWindowFollowsVisibilityStateAndRectangle) {
    CTestPreviewWindow window;
    CTestCtrl control(CTRL_TYPE_BUTTON);
    control.m_window = &window;
    control.SetOrigin({100, 50});
    control.SetRect({10, 10, 20, 20}, {1, 2});
    ASSERT_EQ(window.m_moves.size(), 1u);
    // SetRect takes coordinates relative to the origin, and the window gets origin and offset
    // added: 10 + 100 + 1 = 111 and 10 + 50 + 2 = 62.
    EXPECT_EQ(window.m_moves[0], (CRect{111, 62, 121, 72})) << "origin, then offset";
    // MoveTo works the other way round, from host coordinates. The stored rectangle is 130 - 100 =
    // 30 and 70 - 50 = 20, and the window goes to the given place less the offset, 129 and 68.
    control.MoveTo({130, 70, 150, 90}, {1, 2});
    EXPECT_EQ(control.GetRect(), (CRect{30, 20, 50, 40})) << "host coordinates less the origin";
    EXPECT_EQ(window.m_moves.back(), (CRect{129, 68, 149, 88}));
    control.SetEnabled(0);
    EXPECT_FALSE(window.m_enabled);
    control.SetVisible(0);
    EXPECT_FALSE(window.m_shown);
    // The two moves counted are those of SetRect and MoveTo above; this third change must not
    // reach the window.
    control.SetRect({0, 0, 5, 5});
    EXPECT_EQ(window.m_moves.size(), 2u) << "a hidden control's window stays where it is";
}

TEST(CtrlBase, LoadTextExpandsFoundMessagesAndFallsBackToTheDefault) {
    CTestProject project;
    project.m_variables = {{"%Product%", "Acme"}};
    CObjectList<CVRKLanguageFile> tables;
    auto* english = tables.AddTail(new CVRKLanguageFile);
    english->m_messages.AddTail(new CVRKMessageID("IDS_CTRL_BUTTON_01", "Install %Product%"));
    CStaticLanguageManager languages;
    // The manager is given the address of the list, so the tables must stay alive as long as texts
    // are loaded through it.
    languages.SetLanguageList(&tables);
    languages.SetSelectedLanguage(english);

    CTestCtrl first(CTRL_TYPE_BUTTON);
    first.SetID(121);
    first.LoadText(languages);
    EXPECT_EQ(first.m_text, "Install Acme");

    // The variable named "02" is a trap: if the default text were expanded like a found message,
    // "Button 02" would turn into "Button XX".
    project.m_variables = {{"%Product%", "Acme"}, {"02", "XX"}};
    CTestCtrl second(CTRL_TYPE_BUTTON);
    second.SetID(122);
    second.LoadText(languages);
    EXPECT_EQ(second.m_text, "Button 02") << "a missing message gives the default text, unexpanded";
}
