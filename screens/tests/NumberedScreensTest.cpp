/*
 * Checks the five screen types that hold numbered controls (buttons, combo boxes, edit fields,
 * check boxes, radio buttons) through XML, archive bytes, layout and removal. A test fills a
 * screen's index list by adding numbers or by reading a file, gives it an English message table,
 * lays it out on a test canvas, then compares rectangles, tab orders and visibility. A number is a
 * zero-based slot: it is added to a base control ID, while message names count from one. Tests
 * that cover several types keep one table row per type, with a factory and lambdas that cast to
 * the concrete class. The table must be added before texts are checked, and layout must run before
 * positions or corrected column counts are read.
 */
#include "common/QNXMLDocument.h"
#include "model/base/VRKLanguageFile.h"
#include "platform/tests/ArchiveBytes.h"
#include "screens/VRKCtrlCheckBox.h"
#include "screens/VRKCtrlRadioButton.h"
#include "screens/VRKCtrlButton.h"
#include "screens/VRKCtrlComboBox.h"
#include "screens/VRKCtrlEditField.h"
#include "screens/VRKScreenButtons.h"
#include "screens/VRKScreenCheckBoxes.h"
#include "screens/VRKScreenComboBoxes.h"
#include "screens/VRKScreenEditFields.h"
#include "screens/VRKScreenRadioButtons.h"
#include "screens/tests/ScreenTypeTestParts.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Writes the screen below a "Screens" root, the same shape ReadScreen expects, so the two can be
// chained into a round trip.
std::string WriteScreen(CVRKScreenBase& screen) {
    CQNXMLDocument doc;
    doc.AddElement("Screens");
    screen.WriteXML(doc, 1);
    return doc.GetDoc();
}

// The steps depend on each other from left to right: the text must parse, then the cursor must
// stand on the root element, and only then can the screen look for itself below it. A failure at
// any step gives false and the later steps don't run.
bool ReadScreen(CVRKScreenBase& screen, const std::string& xml) {
    CQNXMLDocument doc;
    return doc.SetDocument(xml) && doc.FindElement() && screen.ReadXML(doc, 1);
}

// The bytes the screen type stores after the common part, which ends with the message tables.
std::vector<uint8_t> TypeTail(CVRKScreenBase& screen, size_t size) {
    // The size must not exceed the stored length, or the start iterator would fall before the
    // beginning. Counting from the end lets a test state the type's own bytes without spelling out
    // the common part.
    const std::vector<uint8_t> bytes = StoreObject(screen);
    return {bytes.end() - std::ptrdiff_t(size), bytes.end()};
}

// A missing control gives a rectangle of -1 values, which matches none of the expected ones, so a
// wrong ID shows up as a failed comparison and not as a null access.
CRect RectOf(CVRKScreenBase& screen, int id) {
    const CVRKCtrlBase* control = screen.FindControl(id);
    return control ? control->GetRect() : CRect{-1, -1, -1, -1};
}

class NumberedScreens : public LineMetricsTest {};

} // namespace

// Pins down what an untouched screen holds. The control counts follow from the slots plus the top
// and bottom text: 6 buttons with 6 labels make 14, 4 combo boxes with labels make 10, 32 check
// boxes or radio buttons make 34, and 32 edit fields with three controls each make 98.
TEST_F(NumberedScreens, NewScreensWriteTheirEmptyListsAndOptions) {
    struct Row {
        // Returns a raw pointer that the caller owns; the loops put it into a unique_ptr at once.
        std::function<CVRKScreenBase*()> make;
        size_t controls;
        const char* xml;
        // The expected bytes at the very end of the archive: a leading 1, the list count 0, then
        // the type's own options in stored order. For check boxes these are 4 columns and
        // distribution 1.
        std::vector<uint8_t> tail;
    };
    const Row rows[] = {
        {[] { return new CVRKScreenButtons; }, 14,
         "<NumButtons>0</NumButtons>\r\n<Height>30</Height>\r\n<Width>60</Width>\r\n<Events>",
         CArchiveBytes().I32(1).I32(0).I32(30).I32(60).Bytes()},
        {[] { return new CVRKScreenComboBoxes; }, 10, "<NumComboBoxes>0</NumComboBoxes>\r\n<Events>",
         CArchiveBytes().I32(1).I32(0).Bytes()},
        {[] { return new CVRKScreenEditFields; }, 98, "<NumEditFields>0</NumEditFields>\r\n<Events>",
         CArchiveBytes().I32(1).I32(0).Bytes()},
        {[] { return new CVRKScreenCheckBoxes; }, 34,
         "<NumCheckBoxes>0</NumCheckBoxes>\r\n<Cols>4</Cols>\r\n<Distribute>1</Distribute>\r\n<Events>",
         CArchiveBytes().I32(1).I32(0).I32(4).I32(1).Bytes()},
        {[] { return new CVRKScreenRadioButtons; }, 34,
         "<NumRadioButtons>0</NumRadioButtons>\r\n<Cols>4</Cols>\r\n<Distribute>1</Distribute>\r\n"
         "<DefaultSelection>-99</DefaultSelection>\r\n<Variable>%RadioSelection%</Variable>\r\n<Events>",
         CArchiveBytes().I32(1).I32(0).I32(4).I32(1).I32(-99).Str("%RadioSelection%").Bytes()},
    };
    for (const Row& row : rows) {
        std::unique_ptr<CVRKScreenBase> screen(row.make());
        SCOPED_TRACE(screen->GetType());
        size_t own = 0, visible = 0;
        // Controls 100 to 103 are left out, so the expected count covers just what the screen type
        // itself adds.
        for (const auto& control : screen->GetControls())
            if (control->GetID() < 100 || control->GetID() > 103) {
                ++own;
                // The top text 203 and bottom text 204 belong to the type but aren't numbered, so
                // their visibility doesn't count here.
                visible += control->IsVisible() && control->GetID() != 203 && control->GetID() != 204;
            }
        EXPECT_EQ(own, row.controls);
        EXPECT_EQ(visible, 0u) << "no numbered element shows before it is used";
        const std::string xml = WriteScreen(*screen);
        EXPECT_NE(xml.find(row.xml), std::string::npos) << xml;
        EXPECT_EQ(TypeTail(*screen, row.tail.size()), row.tail);
        EXPECT_EQ(screen->FindControl(203)->GetTabOrder(), 0);
    }
    CVRKScreenEditFields fields;
    // The bottom text comes last in the tab order: 98 controls take the positions 0 to 97, with
    // the top text at 0.
    EXPECT_EQ(fields.FindControl(204)->GetTabOrder(), 97);
}

// Lays out five check boxes in two columns with both distributions. With a width of 400 and a gap
// of 5, a column is (400 - 5) / 2 = 197 wide; the second starts at 202 and takes the spare pixel
// to end at 400. Rows are 20 apart, a box of 15 plus a gap of 5.
TEST_F(NumberedScreens, CheckBoxesFillRowsOrColumns) {
    struct Row {
        int distribute;
        std::vector<CRect> boxes;
    };
    // Distribution 1 goes across first, so the second box lands at (202, 28). Distribution 2 goes
    // down first, and as all five boxes fit above the bottom text, the second column stays empty.
    const Row rows[] = {
        {1, {{0, 28, 197, 43}, {202, 28, 400, 43}, {0, 48, 197, 63}, {202, 48, 400, 63}, {0, 68, 197, 83}}},
        {2, {{0, 28, 197, 43}, {0, 48, 197, 63}, {0, 68, 197, 83}, {0, 88, 197, 103}, {0, 108, 197, 123}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.distribute);
        CVRKScreenCheckBoxes screen;
        AddEnglishTable(screen, {{"IDS_CTRL_STATICTEXT_BOTTOMINSTRUCTIONS", Lines(1)}});
        // The numbers are added out of order on purpose: position and tab order must follow the
        // list, so control 1304 comes first with tab order 1, ahead of control 1300.
        for (int number : {4, 0, 1, 2, 3})
            screen.AddCheckBoxIndex(number);
        screen.SetCols(2);
        screen.SetDistribute(row.distribute);
        CTestCanvas canvas;
        LayOnArea(screen, canvas, 200);
        std::vector<CRect> boxes;
        std::vector<int> tabs;
        for (int number : {4, 0, 1, 2, 3}) {
            boxes.push_back(RectOf(screen, 1300 + number));
            tabs.push_back(screen.FindControl(1300 + number)->GetTabOrder());
        }
        EXPECT_EQ(boxes, row.boxes);
        EXPECT_EQ(tabs, (std::vector<int>{1, 2, 3, 4, 5}));
        EXPECT_EQ(RectOf(screen, 203), CRect(0, 0, 400, 13));
        // The bottom text sticks to the lower edge: one line of 13 in an area 200 high starts at
        // 187, whatever the boxes above take up.
        EXPECT_EQ(RectOf(screen, 204), CRect(0, 187, 400, 200));
    }
}

// Six options in at most four columns. Each column is (400 - 3 * 5) / 4 = 96 wide after rounding
// down, starting at 0, 101, 202 and 303, and the last one stretches to 400. The fifth option wraps
// to the next row, 20 lower.
TEST_F(NumberedScreens, RadioOptionsFillRowsOfFourAndTheDefaultSelectionIsChecked) {
    CVRKScreenRadioButtons screen;
    AddEnglishTable(screen, {{"IDS_CTRL_STATICTEXT_BOTTOMINSTRUCTIONS", Lines(1)}});
    for (int slot = 0; slot < 6; ++slot)
        screen.AddRadioButtonIndex(slot);
    // The default selection is a control ID, not a slot: 606 is 604 + 2, so the third option is
    // the checked one.
    screen.SetDefaultSelection(606);
    screen.SetCols(7);
    CTestCanvas canvas;
    LayOnArea(screen, canvas, 200);
    // The limit is checked after layout, and the corrected value replaces the stored one, which is
    // why the XML written below holds 4 and not 7.
    EXPECT_EQ(screen.GetCols(), 4) << "seven columns are laid out, and kept, as four";
    const std::vector<CRect> expected = {{0, 28, 96, 43},   {101, 28, 197, 43}, {202, 28, 298, 43},
                                         {303, 28, 400, 43}, {0, 48, 96, 63},    {101, 48, 197, 63}};
    std::vector<bool> checked;
    for (int slot = 0; slot < 6; ++slot) {
        EXPECT_EQ(RectOf(screen, 604 + slot), expected[size_t(slot)]) << slot;
        checked.push_back(static_cast<CVRKCtrlRadioButton*>(screen.FindControl(604 + slot))->GetChecked());
    }
    EXPECT_EQ(checked, (std::vector<bool>{false, false, true, false, false, false}));
    EXPECT_NE(WriteScreen(screen).find("<Cols>4</Cols>"), std::string::npos);
}

// Checks both directions with two languages: messages of numbers not in the list are left out of
// the XML, and reading must put their default text back into every table, not just the first.
TEST_F(NumberedScreens, WritingKeepsOnlyTheMessagesOfUsedNumbersAndReadingAddsTheRestBack) {
    struct Row {
        std::function<CVRKScreenBase*()> make;
        std::function<void(CVRKScreenBase&)> use;
        const char* usedID;
        const char* unusedID;
        const char* unusedDefault;
    };
    // Slots count from zero but message names from one, so adding check box 1 uses
    // IDS_CTRL_CHECK_BOX_02, and slot 31, the last radio button, uses IDS_CTRL_RADIO_BUTTON_32.
    const Row rows[] = {
        {[] { return new CVRKScreenCheckBoxes; },
         [](CVRKScreenBase& s) { static_cast<CVRKScreenCheckBoxes&>(s).AddCheckBoxIndex(1); }, "IDS_CTRL_CHECK_BOX_02",
         "IDS_CTRL_CHECK_BOX_01", "Option 01"},
        {[] { return new CVRKScreenRadioButtons; },
         [](CVRKScreenBase& s) { static_cast<CVRKScreenRadioButtons&>(s).AddRadioButtonIndex(31); },
         "IDS_CTRL_RADIO_BUTTON_32", "IDS_CTRL_RADIO_BUTTON_03", "Option 03"},
    };
    for (const Row& row : rows) {
        std::unique_ptr<CVRKScreenBase> screen(row.make());
        SCOPED_TRACE(screen->GetType());
        AddEnglishTable(*screen);
        auto* german = screen->GetLanguages().AddTail(new CVRKLanguageFile);
        german->m_language.m_strName = "German";
        // The second table gets the defaults as well, so an unused ID would turn up in the XML if
        // either table were written in full.
        screen->PutDefaultMessages(german->m_messages);
        row.use(*screen);
        CQNXMLDocument doc;
        doc.AddElement("Screens");
        screen->WriteXML(doc, 1);
        const std::string xml = doc.GetDoc();
        EXPECT_EQ(xml.find(row.unusedID), std::string::npos) << "unused messages are not written";
        EXPECT_NE(xml.find(row.usedID), std::string::npos);
        std::unique_ptr<CVRKScreenBase> back(row.make());
        // An ASSERT leaves the whole test at once. That protects the reads below, which would
        // otherwise work on a screen that was not filled.
        ASSERT_TRUE(ReadScreen(*back, xml));
        ASSERT_EQ(back->GetLanguages().GetCount(), 2u);
        for (const auto& table : back->GetLanguages()) {
            const CVRKMessageID* message = table->FindMessage(row.unusedID);
            ASSERT_TRUE(message) << table->m_language.m_strName;
            EXPECT_EQ(message->m_strText, row.unusedDefault);
        }
    }
}

// Removing a number takes out its entry, moves later entries up and puts the control back to its
// starting values; the control itself stays in the screen.
TEST_F(NumberedScreens, RemoveClosesTheGapAndResetsTheControl) {
    CVRKScreenCheckBoxes boxes;
    AddEnglishTable(boxes, {{"IDS_CTRL_CHECK_BOX_04", "Fourth"}});
    boxes.AddCheckBoxIndex(3);
    boxes.AddCheckBoxIndex(0);
    boxes.RemoveCheckBox(3);
    // Number 7 was never added, so this call must leave the list alone.
    boxes.RemoveCheckBox(7);
    EXPECT_EQ(boxes.GetIndexes().GetUsed(), (std::vector<int>{0}));
    // The list now has one entry, and asking for a position past its end gives -99.
    EXPECT_EQ(boxes.GetIndexes().GetEntry(1), -99);
    auto* box = static_cast<CVRKCtrlCheckBox*>(boxes.FindControl(1303));
    // The text comes from the message table again, under IDS_CTRL_CHECK_BOX_04 for slot 3.
    EXPECT_EQ(box->GetText(), "Fourth");
    EXPECT_TRUE(box->IsVisible() && box->IsEnabled());

    CVRKScreenRadioButtons radios;
    AddEnglishTable(radios);
    for (int slot : {5, 2, 9})
        radios.AddRadioButtonIndex(slot);
    radios.RemoveRadioButton(2);
    EXPECT_EQ(radios.GetIndexes().GetUsed(), (std::vector<int>{5, 9}));
    EXPECT_TRUE(radios.FindControl(606)->IsVisible());
}

// Feeds counts and column values outside the valid range through XML and the archive. The count
// must end at the capacity of 32, and a column count of 0 must become 1 in layout, where it would
// otherwise leave no column to divide the width by.
TEST_F(NumberedScreens, OversizedCountsAndZeroColumnsReadAndLayOutSafely) {
    for (const char* type : {"150", "135"}) {
        SCOPED_TRACE(type);
        const bool boxes = std::string(type) == "150";
        // The two branches have unrelated pointer types, so one is cast to the base class to give
        // the conditional a common type.
        std::unique_ptr<CVRKScreenBase> screen(boxes ? static_cast<CVRKScreenBase*>(new CVRKScreenCheckBoxes)
                                                     : new CVRKScreenRadioButtons);
        const std::string list = boxes ? "<NumCheckBoxes>1000</NumCheckBoxes><Check0>3</Check0>"
                                       : "<NumRadioButtons>1000</NumRadioButtons><Radio0>3</Radio0>";
        ASSERT_TRUE(ReadScreen(*screen, "<Screens><Screen><Type>" + std::string(type) + "</Type><Name>N</Name>" + list +
                                            "<Cols>0</Cols></Screen></Screens>"));
        CScreenIndexList& indexes = boxes ? static_cast<CVRKScreenCheckBoxes&>(*screen).GetIndexes()
                                          : static_cast<CVRKScreenRadioButtons&>(*screen).GetIndexes();
        EXPECT_EQ(indexes.GetCount(), 32);
        EXPECT_EQ(indexes.GetEntry(0), 3);
        AddEnglishTable(*screen);
        CTestCanvas canvas;
        LayOnArea(*screen, canvas, 200);
        const int cols = boxes ? static_cast<CVRKScreenCheckBoxes&>(*screen).GetCols()
                               : static_cast<CVRKScreenRadioButtons&>(*screen).GetCols();
        EXPECT_EQ(cols, 1);
        // Entry 0 names slot 3, which is control 1300 + 3 for check boxes and 604 + 3 for radio
        // buttons. In a single column the left edge is 0.
        EXPECT_EQ(RectOf(*screen, boxes ? 1303 : 607).left, 0);
    }

    // An archive whose list holds 1000 entries: all are read, the next record follows.
    CVRKScreenCheckBoxes stored;
    std::vector<uint8_t> bytes = StoreObject(stored);
    // Cuts off the last three 32-bit values of an empty check box screen, which are count, columns
    // and distribution, so that other values can be put in their place.
    bytes.resize(bytes.size() - 12);
    CArchiveBytes tail;
    tail.Append(bytes).I32(1000);
    for (int i = 0; i < 1000; ++i)
        tail.I32(i % 40);
    // Columns 3 and distribution 2 differ from the defaults 4 and 1, so finding them proves the
    // reader passed all 1000 entries. Had it stopped after 32, it would have taken entry 32, value
    // 32, for the column count. The final value stands for the next record.
    tail.I32(3).I32(2).I32(0x5EC0DE);
    CVRKScreenCheckBoxes loaded;
    EXPECT_EQ(LoadObject(loaded, tail.Bytes()), 4u) << "exactly the next record is left";
    EXPECT_EQ(loaded.GetIndexes().GetCount(), 32);
    EXPECT_EQ(loaded.GetIndexes().GetEntry(31), 31);
    EXPECT_EQ(loaded.GetCols(), 3);
    EXPECT_EQ(loaded.GetDistribute(), 2);
}

// Rows are as high as the taller of button and label. The label starts 5 right of the 60 wide
// button and hangs lower, ending at 67, so the next row starts at 67 + 5 = 72 and the one after it
// at 116.
TEST_F(NumberedScreens, ButtonsStandBelowTheTopTextWithTheirLabelsBeside) {
    CVRKScreenButtons screen;
    AddEnglishTable(screen, {{"IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS", Lines(1)},
                             {"IDS_CTRL_STATICTEXT_BOTTOMINSTRUCTIONS", Lines(1)}});
    for (int number : {0, 1, 2})
        screen.AddButtonIndex(number);
    CTestCanvas canvas;
    LayOnArea(screen, canvas, 200);
    EXPECT_EQ(RectOf(screen, 203), CRect(0, 0, 400, 13));
    EXPECT_EQ(RectOf(screen, 121), CRect(0, 28, 60, 58)) << "15 below the top text";
    EXPECT_EQ(RectOf(screen, 211), CRect(65, 37, 400, 67)) << "a short label centred on its button";
    EXPECT_EQ(RectOf(screen, 122), CRect(0, 72, 60, 102)) << "5 below the taller of button and label";
    EXPECT_EQ(RectOf(screen, 123), CRect(0, 116, 60, 146));
    EXPECT_EQ(RectOf(screen, 204), CRect(0, 187, 400, 200));

    // Six buttons are never fitted: rows below the area and then the bottom text hide.
    CVRKScreenButtons six;
    AddEnglishTable(six, {{"IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS", Lines(1)}});
    for (int number = 0; number < 6; ++number) {
        six.AddButtonIndex(number);
        // Visibility is switched on explicitly, so a control found hidden afterwards was hidden by
        // layout.
        six.FindControl(121 + number)->SetVisible(1);
        six.FindControl(211 + number)->SetVisible(1);
    }
    LayOnArea(six, canvas, 200);
    std::vector<int> visible;
    for (int number = 0; number < 6; ++number)
        visible.push_back(six.FindControl(121 + number)->IsVisible() + six.FindControl(211 + number)->IsVisible());
    // Each value adds up button and label. Rows start at 28, 72, 116, 160, 204 and 248, so the
    // last two lie below an area of 200. The fourth row reaches past 187, which leaves no room for
    // the bottom text.
    EXPECT_EQ(visible, (std::vector<int>{2, 2, 2, 2, 0, 0}));
    EXPECT_FALSE(six.FindControl(204)->IsVisible());
}

// Each combo box takes a label of 13 and a box of 23 with gaps of 5, so one entry needs 46: slot 2
// was added first and starts at 28, slot 0 follows at 74.
TEST_F(NumberedScreens, ComboBoxesStackInListOrderAndShowADefinedVariable) {
    CTestProject project;
    // The project is never passed to the screen, yet its variables must be found during layout, so
    // it is set up first and outlives the screen.
    project.m_variables = {{"%Combo03%", "Chosen"}};
    CVRKScreenComboBoxes screen;
    AddEnglishTable(screen, {{"IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS", Lines(1)},
                             {"IDS_CTRL_STATICTEXT_BOTTOMINSTRUCTIONS", Lines(1)},
                             {"IDS_CTRL_COMBOBOX_01_DEFAULT", "First"}});
    screen.AddComboBoxIndex(2);
    screen.AddComboBoxIndex(0);
    CTestCanvas canvas;
    LayOnArea(screen, canvas, 200);
    EXPECT_EQ(RectOf(screen, 213), CRect(0, 28, 400, 41));
    EXPECT_EQ(RectOf(screen, 504), CRect(0, 46, 400, 69));
    EXPECT_EQ(RectOf(screen, 211), CRect(0, 74, 400, 87));
    EXPECT_EQ(RectOf(screen, 502), CRect(0, 92, 400, 115));
    EXPECT_EQ(RectOf(screen, 204), CRect(0, 187, 400, 200));
    // Slot 2 shows the value of its variable %Combo03%; slot 0 has no defined variable and falls
    // back to its default message.
    EXPECT_EQ(static_cast<CVRKCtrlComboBox*>(screen.FindControl(504))->GetText(), "Chosen");
    EXPECT_EQ(static_cast<CVRKCtrlComboBox*>(screen.FindControl(502))->GetText(), "First");
}

// Fields fill a grid of four columns, and a field whose span no longer fits starts a new row 46
// lower. A span of 2 beginning in the second column runs from 101 to 298, covering the gap between
// the columns too.
TEST_F(NumberedScreens, EditFieldsShareRowsByTheirColumnSpans) {
    struct Row {
        const char* why;
        std::vector<int> spans;
        std::vector<CRect> edits;
    };
    const Row rows[] = {
        {"four one-column fields share a row, a fifth wraps",
         {1, 1, 1, 1, 1},
         {{0, 36, 96, 59}, {101, 36, 197, 59}, {202, 36, 298, 59}, {303, 36, 400, 59}, {0, 82, 96, 105}}},
        {"a span of 7 is laid out as 4 and fills its row", {7, 1}, {{0, 36, 400, 59}, {0, 82, 96, 105}}},
        {"a span of 0 is laid out as 1", {0, 2}, {{0, 36, 96, 59}, {101, 36, 298, 59}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        CVRKScreenEditFields screen;
        AddEnglishTable(screen, {{"IDS_CTRL_STATICTEXT_BOTTOMINSTRUCTIONS", Lines(1)}});
        for (size_t slot = 0; slot < row.spans.size(); ++slot) {
            screen.AddEditFieldIndex(int(slot));
            auto* edit = static_cast<CVRKCtrlEditField*>(screen.FindControl(821 + int(slot)));
            // Turns off the forced row start, so only the spans decide where a row breaks.
            edit->SetStartNewRow(0);
            edit->SetSizeColumns(row.spans[slot]);
        }
        CTestCanvas canvas;
        LayOnArea(screen, canvas, 200);
        std::vector<CRect> edits;
        for (size_t slot = 0; slot < row.spans.size(); ++slot)
            edits.push_back(RectOf(screen, 821 + int(slot)));
        EXPECT_EQ(edits, row.edits);
        // Unlike the column count of check boxes and radio buttons, a span outside 1 to 4 is
        // corrected for layout alone; the control keeps 7 or 0.
        EXPECT_EQ(static_cast<CVRKCtrlEditField*>(screen.FindControl(821))->GetSizeColumns(), row.spans[0])
            << "the stored span stays";
    }
}

TEST_F(NumberedScreens, MessagesOfUnusedNumbersGoOnWritingAndComeBackOnReading) {
    struct Row {
        std::function<CVRKScreenBase*()> make;
        std::function<void(CVRKScreenBase&)> use;
        const char* unusedID;
        const char* unusedDefault;
    };
    // Combo boxes and edit fields share the label message names, but each type has its own default
    // text, "Combo 01" against "Prompt 02:", so the screen type must supply the defaults when
    // reading.
    const Row rows[] = {
        {[] { return new CVRKScreenButtons; },
         [](CVRKScreenBase& s) { static_cast<CVRKScreenButtons&>(s).AddButtonIndex(0); }, "IDS_CTRL_BUTTON_03",
         "Button 03"},
        {[] { return new CVRKScreenComboBoxes; },
         [](CVRKScreenBase& s) { static_cast<CVRKScreenComboBoxes&>(s).AddComboBoxIndex(1); },
         "IDS_CTRL_STATICTEXT_LABEL_01", "Combo 01"},
        {[] { return new CVRKScreenEditFields; },
         [](CVRKScreenBase& s) { static_cast<CVRKScreenEditFields&>(s).AddEditFieldIndex(2); },
         "IDS_CTRL_STATICTEXT_LABEL_02", "Prompt 02:"},
    };
    for (const Row& row : rows) {
        std::unique_ptr<CVRKScreenBase> screen(row.make());
        SCOPED_TRACE(screen->GetType());
        AddEnglishTable(*screen);
        row.use(*screen);
        const std::string xml = WriteScreen(*screen);
        EXPECT_EQ(xml.find(row.unusedID), std::string::npos);
        std::unique_ptr<CVRKScreenBase> back(row.make());
        ASSERT_TRUE(ReadScreen(*back, xml));
        const CVRKMessageID* message = back->GetLanguages()[0]->FindMessage(row.unusedID);
        ASSERT_TRUE(message);
        EXPECT_EQ(message->m_strText, row.unusedDefault);
    }
}

// Same removal rules for the other three types, where one number stands for several controls or
// for more settings than text and state.
TEST_F(NumberedScreens, RemoveOnButtonsComboBoxesAndEditFields) {
    CVRKScreenButtons buttons;
    AddEnglishTable(buttons, {{"IDS_CTRL_BUTTON_03", "Third"}});
    for (int number : {0, 2, 1})
        buttons.AddButtonIndex(number);
    buttons.RemoveButton(2);
    EXPECT_EQ(buttons.GetIndexes().GetUsed(), (std::vector<int>{0, 1}));
    auto* button = static_cast<CVRKCtrlButton*>(buttons.FindControl(123));
    EXPECT_EQ(button->GetText(), "Third");
    EXPECT_TRUE(button->IsVisible() && button->IsEnabled());

    CVRKScreenComboBoxes combos;
    AddEnglishTable(combos, {{"IDS_CTRL_COMBOBOX_01_ITEMS", "a\r\nb"}});
    combos.AddComboBoxIndex(0);
    combos.AddComboBoxIndex(3);
    combos.RemoveComboBox(0);
    EXPECT_EQ(combos.GetIndexes().GetUsed(), (std::vector<int>{3}));
    // The items message holds one item per line, so resetting slot 0 splits "a\r\nb" into two
    // items.
    EXPECT_EQ(static_cast<CVRKCtrlComboBox*>(combos.FindControl(502))->GetItems(), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(combos.FindControl(211)->IsVisible());

    CVRKScreenEditFields fields;
    AddEnglishTable(fields);
    fields.AddEditFieldIndex(0);
    // The pointer stays usable after the removal because the control is reset in place, not
    // deleted.
    auto* edit = static_cast<CVRKCtrlEditField*>(fields.FindControl(821));
    edit->SetSizeColumns(2);
    edit->SetVariable("Changed");
    fields.RemoveEditField(0);
    EXPECT_EQ(fields.GetIndexes().GetCount(), 0);
    EXPECT_EQ(edit->GetSizeColumns(), 4);
    EXPECT_EQ(edit->GetVariable(), "%EditVar01%");
    EXPECT_FALSE(fields.FindControl(121)->IsVisible()) << "the browse button starts hidden";
}

// A file may list a number that has no controls; the property page must still be able to
// take it out of the list, on every type alike, and the other entries stay as they were.
TEST_F(NumberedScreens, ANumberBeyondTheSlotsReadFromAFileCanBeTakenOut) {
    struct Row {
        std::function<CVRKScreenBase*()> make;
        std::function<void(CVRKScreenBase&, int)> remove;
        const char* countName;
        // Serves as a prefix: the position in the list is appended, so "Button" becomes Button0,
        // Button1 and so on.
        const char* itemFormat;
    };
    const Row rows[] = {
        {[] { return new CVRKScreenButtons; },
         [](CVRKScreenBase& s, int n) { static_cast<CVRKScreenButtons&>(s).RemoveButton(n); }, "NumButtons",
         "Button"},
        {[] { return new CVRKScreenCheckBoxes; },
         [](CVRKScreenBase& s, int n) { static_cast<CVRKScreenCheckBoxes&>(s).RemoveCheckBox(n); }, "NumCheckBoxes",
         "Check"},
        {[] { return new CVRKScreenComboBoxes; },
         [](CVRKScreenBase& s, int n) { static_cast<CVRKScreenComboBoxes&>(s).RemoveComboBox(n); }, "NumComboBoxes",
         "ComboBox"},
        {[] { return new CVRKScreenEditFields; },
         [](CVRKScreenBase& s, int n) { static_cast<CVRKScreenEditFields&>(s).RemoveEditField(n); }, "NumEditFields",
         "Edit"},
        {[] { return new CVRKScreenRadioButtons; },
         [](CVRKScreenBase& s, int n) { static_cast<CVRKScreenRadioButtons&>(s).RemoveRadioButton(n); },
         "NumRadioButtons", "Radio"},
    };
    for (const Row& row : rows) {
        std::unique_ptr<CVRKScreenBase> screen(row.make());
        SCOPED_TRACE(screen->GetType());
        const std::string item = row.itemFormat;
        // Lists 1, 40 and -3. The last two lie outside the slots of every type, but reading keeps
        // them as they are.
        ASSERT_TRUE(ReadScreen(*screen, "<Screens><Screen><Type>" + std::to_string(screen->GetType()) +
                                            "</Type><Name>N</Name><" + row.countName + ">3</" + row.countName + "><" +
                                            item + "0>1</" + item + "0><" + item + "1>40</" + item + "1><" + item +
                                            "2>-3</" + item + "2></Screen></Screens>"));
        AddEnglishTable(*screen);
        // All five types share this base class, which gives access to the list without a cast per
        // type.
        CScreenIndexList& list = static_cast<CVRKNumberedScreenBase&>(*screen).GetIndexes();
        ASSERT_EQ(list.GetUsed(), (std::vector<int>{1, 40, -3}));
        // Taken after the message table was added, since that changes the stored bytes too; the
        // comparison then shows the effect of the removal alone.
        const std::vector<uint8_t> before = StoreObject(*screen);
        row.remove(*screen, 41);
        EXPECT_EQ(StoreObject(*screen), before) << "a number not listed changes nothing";
        row.remove(*screen, 40);
        row.remove(*screen, -3);
        EXPECT_EQ(list.GetUsed(), (std::vector<int>{1}));
        EXPECT_EQ(list.GetEntry(1), -99);
        CTestCanvas canvas;
        LayOnArea(*screen, canvas, 200);
    }
}

// The capacity differs by type: 6 buttons, 4 combo boxes, 32 edit fields. A count of 1000 must be
// cut to it in both formats, while the archive reader still has to consume every entry.
TEST_F(NumberedScreens, OversizedListsOfEveryTypeReadInStepAndLayOut) {
    struct Row {
        std::function<CVRKScreenBase*()> make;
        std::function<CScreenIndexList&(CVRKScreenBase&)> list;
        const char* countName;
        const char* itemName;
        int capacity;
        std::vector<int32_t> after; // the type's fields after the list in the archive
    };
    const Row rows[] = {
        {[] { return new CVRKScreenButtons; },
         [](CVRKScreenBase& s) -> CScreenIndexList& { return static_cast<CVRKScreenButtons&>(s).GetIndexes(); },
         "NumButtons", "Button0", 6, {30, 60}},
        {[] { return new CVRKScreenComboBoxes; },
         [](CVRKScreenBase& s) -> CScreenIndexList& { return static_cast<CVRKScreenComboBoxes&>(s).GetIndexes(); },
         "NumComboBoxes", "ComboBox0", 4, {}},
        {[] { return new CVRKScreenEditFields; },
         [](CVRKScreenBase& s) -> CScreenIndexList& { return static_cast<CVRKScreenEditFields&>(s).GetIndexes(); },
         "NumEditFields", "Edit0", 32, {}},
    };
    for (const Row& row : rows) {
        std::unique_ptr<CVRKScreenBase> screen(row.make());
        SCOPED_TRACE(screen->GetType());
        const std::string type = std::to_string(screen->GetType());
        ASSERT_TRUE(ReadScreen(*screen, "<Screens><Screen><Type>" + type + "</Type><Name>N</Name><" + row.countName +
                                            ">1000</" + row.countName + "><" + row.itemName + ">1</" + row.itemName +
                                            "></Screen></Screens>"));
        EXPECT_EQ(row.list(*screen).GetCount(), row.capacity);
        EXPECT_EQ(row.list(*screen).GetEntry(0), 1);
        AddEnglishTable(*screen);
        CTestCanvas canvas;
        LayOnArea(*screen, canvas, 200);

        std::unique_ptr<CVRKScreenBase> stored(row.make());
        std::vector<uint8_t> bytes = StoreObject(*stored);
        // Removes the count and the fields after it, 4 bytes each: 12 bytes for buttons with
        // height and width, 4 for the types that store nothing behind the list.
        bytes.resize(bytes.size() - 4 - 4 * row.after.size());
        CArchiveBytes tail;
        tail.Append(bytes).I32(1000);
        for (int i = 0; i < 1000; ++i)
            tail.I32(i % 3);
        for (int32_t value : row.after)
            tail.I32(value + 1);
        tail.I32(0x5EC0DE);
        std::unique_ptr<CVRKScreenBase> loaded(row.make());
        EXPECT_EQ(LoadObject(*loaded, tail.Bytes()), 4u) << "exactly the next record is left";
        EXPECT_EQ(row.list(*loaded).GetCount(), row.capacity);
        if (!row.after.empty()) {
            // The cast is valid because buttons are the only row with fields after the list.
            EXPECT_EQ(static_cast<CVRKScreenButtons&>(*loaded).GetButtonWidth(), 61);
        }
    }
}

// Covers the small records that describe a single button or check box, written one after the other
// below a common parent and stored on their own in an archive.
TEST_F(NumberedScreens, ElementDescriptionsRoundTripThroughXmlAndArchive) {
    CButtonTextInfo button;
    button.m_nID = 4;
    button.m_strButtonText = "IDS_CTRL_BUTTON_05";
    button.m_strStaticText = "IDS_CTRL_STATICTEXT_LABEL_05";
    button.m_nEnabled = 0;
    CCheckBoxInfo box;
    box.m_nID = 31;
    // The quotes check that special characters survive writing and reading.
    box.m_strLocCaption = "Add \"samples\"";
    box.m_strVariable = "Samples";
    box.m_nVisible = 0;
    box.m_nChecked = 1;

    CQNXMLDocument doc;
    doc.AddElement("Clipboard");
    button.WriteXML(doc);
    box.WriteXML(doc);
    EXPECT_NE(doc.GetDoc().find("<ButtonText>\r\n<ID>4</ID>\r\n<ButtonText>IDS_CTRL_BUTTON_05</ButtonText>"),
              std::string::npos)
        << doc.GetDoc();
    CQNXMLDocument in;
    ASSERT_TRUE(in.SetDocument(doc.GetDoc()) && in.FindElement() && in.FindChildElement());
    CButtonTextInfo buttonBack;
    CCheckBoxInfo boxBack;
    // Reading the wrong kind of element reports success and must leave the cursor where it is,
    // because the button is read from the same position right after. The next FindChildElement
    // then moves on to the check box.
    EXPECT_TRUE(boxBack.ReadXML(in)) << "another element is passed over";
    EXPECT_TRUE(buttonBack.ReadXML(in));
    ASSERT_TRUE(in.FindChildElement());
    EXPECT_TRUE(boxBack.ReadXML(in));
    // Also checks a field that was never set, so visibility must come back as its default of 1.
    const auto sameButton = [&](const CButtonTextInfo& b) {
        return b.m_nID == 4 && b.m_strButtonText == button.m_strButtonText &&
               b.m_strStaticText == button.m_strStaticText && b.m_nEnabled == 0 && b.m_nVisible == 1;
    };
    const auto sameBox = [&](const CCheckBoxInfo& b) {
        return b.m_nID == 31 && b.m_strLocCaption == box.m_strLocCaption && b.m_strVariable == "Samples" &&
               b.m_nEnabled == 1 && b.m_nVisible == 0 && b.m_nChecked == 1;
    };
    EXPECT_TRUE(sameButton(buttonBack));
    EXPECT_TRUE(sameBox(boxBack));

    EXPECT_EQ(StoreObject(button), CArchiveBytes()
                                       .I32(1)
                                       .I32(4)
                                       .Str("IDS_CTRL_BUTTON_05")
                                       .Str("IDS_CTRL_STATICTEXT_LABEL_05")
                                       .I32(0)
                                       .I32(1)
                                       .Bytes());
    CButtonTextInfo buttonLoaded;
    CCheckBoxInfo boxLoaded;
    // LoadObject returns the number of bytes left unread, so 0 means the record was consumed
    // exactly.
    EXPECT_EQ(LoadObject(buttonLoaded, StoreObject(button)), 0u);
    EXPECT_EQ(LoadObject(boxLoaded, StoreObject(box)), 0u);
    EXPECT_TRUE(sameButton(buttonLoaded));
    EXPECT_TRUE(sameBox(boxLoaded));
}

// Numbers 4 and 5 must take the first two rows at 28 and 72, with no space kept for the missing
// numbers 0 to 3.
TEST_F(NumberedScreens, ButtonsReadFromAFileAreLaidOutInTheirListOrder) {
    CVRKScreenButtons screen;
    ASSERT_TRUE(ReadScreen(screen, "<Screens><Screen><Type>165</Type><Name>B</Name><NumButtons>2</NumButtons>"
                                   "<Button0>4</Button0><Button1>5</Button1></Screen></Screens>"));
    AddEnglishTable(screen, {{"IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS", Lines(1)}});
    CTestCanvas canvas;
    LayOnArea(screen, canvas, 200);
    EXPECT_EQ(RectOf(screen, 125), CRect(0, 28, 60, 58));
    EXPECT_EQ(RectOf(screen, 215).left, 65);
    EXPECT_EQ(RectOf(screen, 126).top, 72);
    EXPECT_EQ(RectOf(screen, 216).left, 65);
    EXPECT_EQ(screen.FindControl(125)->GetTabOrder(), 1);
    // Tab order runs through each button and then its label: top text 0, button 125 at 1, label
    // 215 at 2, button 126 at 3, label 216 at 4.
    EXPECT_EQ(screen.FindControl(216)->GetTabOrder(), 4);
}
