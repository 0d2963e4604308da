/*
 * Tests check boxes, radio buttons and list boxes: their XML and archive records, the names and
 * texts a check box gets from its ID, the measured size of a radio button, and how a list box
 * turns text into items. The record test drives the three types through one table of rows; the
 * others set up a control directly and check its answers. Expected sizes are computed from the
 * same metrics the program reads, so they do not depend on the host's fonts.
 */
#include "platform/SystemMetrics.h"
#include "platform/TextMetrics.h"
#include "platform/tests/ArchiveBytes.h"
#include "screens/CheckGlyphMetrics.h"
#include "screens/VRKCtrlCheckBox.h"
#include "screens/VRKCtrlListBox.h"
#include "screens/VRKCtrlRadioButton.h"
#include "screens/VRKScreenBase.h"
#include "screens/tests/TestScreenParts.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

std::vector<std::string> Texts(const CVRKCtrlListBox& list) {
    std::vector<std::string> texts;
    for (const CVRKListBoxItem& item : list.GetItems())
        texts.push_back(item.m_strText);
    return texts;
}

// Writes one control and reads the other from the resulting text, through a second document, so
// that quoting and parsing are tested too. The reader must end on Controls again, or the next
// control of a list would be missed.
std::string RoundTripXml(CVRKCtrlBase& from, CVRKCtrlBase& to) {
    CQNXMLDocument doc;
    doc.AddElement("Controls");
    from.WriteXML(doc, 0);
    CQNXMLDocument in;
    EXPECT_TRUE(in.SetDocument(doc.GetDoc()) && in.FindElement());
    EXPECT_TRUE(to.ReadXML(in));
    EXPECT_EQ(in.GetTagName(), "Controls");
    return doc.GetDoc();
}

} // namespace

TEST(ChoiceControls, RecordsRoundTripThroughXmlAndArchive) {
    CVRKCtrlCheckBox check;
    check.SetID(1301);
    check.SetChecked(1);
    // The quote checks that a variable name survives both formats; in element text it is expected
    // to stand unescaped.
    check.SetVariable("Opt\"in");
    CVRKCtrlRadioButton radio;
    radio.SetID(605);
    radio.SetGroup(1);
    radio.SetRange(604, 610);
    CVRKCtrlListBox list;
    list.SetID(1400);
    list.SetSorted(1);
    list.SetListType(1);
    list.SetMultiSelect(1);

    struct Row {
        CVRKCtrlBase* control;
        std::function<CVRKCtrlBase*()> make;
        // Compares with fixed values, not with the source control, so a setter that loses its
        // value is noticed as well.
        std::function<bool(CVRKCtrlBase&)> same;
        const char* elements;
        std::vector<int32_t> tail; // archive integers after the version word, before any string
    };
    // The integers of a row are a leading 1 followed by the control's own fields in order: for the
    // radio button 1, then group 1, start 604 and end 610.
    const Row rows[] = {
        {&check, [] { return new CVRKCtrlCheckBox; },
         [](CVRKCtrlBase& c) {
             auto& box = static_cast<CVRKCtrlCheckBox&>(c);
             return box.GetChecked() == 1 && box.GetVariable() == "Opt\"in";
         },
         "<Checked>1</Checked>\r\n<Variable>Opt\"in</Variable>", {1, 1}},
        {&radio, [] { return new CVRKCtrlRadioButton; },
         [](CVRKCtrlBase& c) {
             auto& r = static_cast<CVRKCtrlRadioButton&>(c);
             return r.GetGroup() == 1 && r.GetStartID() == 604 && r.GetEndID() == 610;
         },
         "<Group>1</Group>\r\n<StartID>604</StartID>\r\n<EndID>610</EndID>", {1, 1, 604, 610}},
        {&list, [] { return new CVRKCtrlListBox; },
         [](CVRKCtrlBase& c) {
             auto& l = static_cast<CVRKCtrlListBox&>(c);
             return l.GetSorted() == 1 && l.GetListType() == 1 && l.GetMultiSelect() == 1;
         },
         "<Sorted>1</Sorted>\r\n<ListType>1</ListType>\r\n<MultiSelect>1</MultiSelect>", {1, 1, 1, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.control->GetType());
        std::unique_ptr<CVRKCtrlBase> fromXml(row.make());
        const std::string xml = RoundTripXml(*row.control, *fromXml);
        EXPECT_NE(xml.find(row.elements), std::string::npos) << xml;
        EXPECT_TRUE(row.same(*fromXml));

        const std::vector<uint8_t> bytes = StoreObject(*row.control);
        CVRKCtrlBase base(row.control->GetType());
        base.SetID(row.control->GetID());
        CArchiveBytes expected;
        expected.Append(StoreObject(base));
        for (int32_t value : row.tail)
            expected.I32(value);
        // Only the check box stores a string, and it comes after the integers.
        if (row.control == &check)
            expected.Str("Opt\"in");
        EXPECT_EQ(bytes, expected.Bytes());
        std::unique_ptr<CVRKCtrlBase> fromArchive(row.make());
        EXPECT_EQ(LoadObject(*fromArchive, bytes), 0u);
        EXPECT_TRUE(row.same(*fromArchive));
    }
}

// The ID must be set before InitMessages, because the names are numbered from it: 1300 is the
// first check box, hence "check01" and "Option 01". A variable name that is already there is kept.
TEST(ChoiceControls, CheckBoxJoiningAScreenGetsAVariableNameUnlessItHasOne) {
    CVRKScreenBase screen;
    CVRKCtrlCheckBox first, named;
    first.SetID(1300);
    named.SetID(1301);
    named.SetVariable("Agree");
    first.InitMessages(&screen);
    named.InitMessages(&screen);
    EXPECT_EQ(first.GetVariable(), "check01");
    EXPECT_EQ(named.GetVariable(), "Agree");
    EXPECT_EQ(first.GetText(), "Option 01");
}

TEST(ChoiceControls, RadioButtonMeasureIsGlyphGapsAndText) {
    CVRKScreenBase screen;
    CTestCanvas canvas;
    CVRKCtrlRadioButton radio;
    const int glyph = GetCheckGlyphMetrics().width, gap = GetCheckGlyphMetrics().gap;
    // Without text, only the glyph and four gaps remain; text adds exactly its own width in the
    // control's font.
    EXPECT_EQ(radio.MeasureRadioButton(&canvas, &screen).cx, glyph + 4 * gap);
    radio.SetText("Yes");
    const CSize measured = radio.MeasureRadioButton(&canvas, &screen);
    EXPECT_EQ(measured.cx, glyph + 4 * gap + GetTextMetrics().GetTextWidth(radio.GetFont(&screen), "Yes"));
    EXPECT_EQ(measured.cy % 2, 0) << "an even height plus two border lines";
    // Without a canvas there is nothing to measure with, and the answer is an empty size.
    EXPECT_EQ(radio.MeasureRadioButton(nullptr, &screen), CSize(0, 0));
}

// Only CR LF separates items. A break at the end therefore leaves an empty last item, while an
// empty text gives no items at all, not one empty one.
TEST(ChoiceControls, ListItemsComeFromTheLinesOfTheText) {
    struct Row {
        const char* why;
        std::string text;
        int sorted;
        std::vector<std::string> items;
    };
    // Sorting compares unsigned bytes: B (42) comes before a (61), and E9 after z (7A). Compared
    // as signed chars, E9 would be negative and come first. The empty item sorts to the top.
    const Row rows[] = {
        {"two lines ending in CR LF", "A\r\nB\r\n", 0, {"A", "B", ""}},
        {"no text, no items", "", 0, {}},
        {"a lone LF is no break", "a\nb", 0, {"a\nb"}},
        {"byte order: capitals first", "b\r\na\r\nB", 1, {"B", "a", "b"}},
        {"high bytes after ASCII", "\xe9t\xe9\r\nzoo\r\n", 1, {"", "zoo", "\xe9t\xe9"}},
    };
    for (const Row& row : rows) {
        CVRKCtrlListBox list;
        list.SetSorted(row.sorted);
        list.SetItemsFromText(row.text);
        EXPECT_EQ(Texts(list), row.items) << row.why;
    }

    // New text replaces the items but keeps the marks by index. The marks set on "one" and "two"
    // are afterwards on "alpha" and "mike", the first two items in sorted order.
    CVRKCtrlListBox list;
    list.SetItemsFromText("one\r\ntwo\r\nthree");
    list.GetItems()[1].m_nSelected = 1;
    list.GetItems()[0].m_nChecked = 1;
    list.SetSorted(1);
    list.SetItemsFromText("zulu\r\nalpha\r\nmike");
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"alpha", "mike", "zulu"}));
    EXPECT_EQ(list.GetItems()[1].m_nSelected, 1) << "the selection stays with the position";
    EXPECT_EQ(list.GetItems()[0].m_nChecked, 1);
    // The third item had no marks before, so the sum of both must be 0.
    EXPECT_EQ(list.GetItems()[2].m_nSelected + list.GetItems()[2].m_nChecked, 0);
}

TEST(ChoiceControls, ListDataStringsAnswerOnlyValidIndexes) {
    CVRKCtrlListBox list;
    // The list is empty, so even index 0 is out of range. Asking must give an empty string and, as
    // checked next, must not add items.
    for (uintptr_t data : {uintptr_t(0), uintptr_t(1), uintptr_t(9), uintptr_t(10), uintptr_t(1000)})
        EXPECT_EQ(list.GetDataString(data), "") << data;
    EXPECT_TRUE(list.GetItems().empty()) << "a new list has no items";
    list.SetID(1400);
    EXPECT_EQ(list.GetMessageID(), "IDS_CTRL_LISTBOX_01");
}
