/*
 * Checks how custom screens keep a list of entries beside their controls, and how that list
 * behaves under placing, reordering, storage and layout. Placed puts a control on a screen and
 * EntryIDs reads the list back in order, so a change shows up as a different sequence of IDs.
 * Entries and controls are separate records: removing one leaves the other in place, and the tests
 * use both cases. WriteTypePart yields the XML that serves as the expected text and as input for
 * reading back.
 */
#include "common/XMLTextWriter.h"
#include "platform/tests/ArchiveBytes.h"
#include "screens/PackageTreeData.h"
#include "screens/VRKCtrlButton.h"
#include "screens/VRKCtrlRadioButton.h"
#include "screens/VRKCtrlStaticText.h"
#include "screens/VRKScreenCustom.h"
#include "screens/VRKScreenCustomProgress.h"
#include "screens/tests/ScreenTypeTestParts.h"

#include <gtest/gtest.h>

namespace {

// The sequence matters as much as the IDs, because list order is stacking order, from back to
// front.
std::vector<int> EntryIDs(const CVRKScreenCustom& screen) {
    std::vector<int> ids;
    for (const auto& entry : screen.GetCustomCtrls().GetEntries())
        ids.push_back(entry->GetID());
    return ids;
}

// ID and rectangle are set before AddCustomCtrl so that the entry made there can take them up. An
// id of 0 leaves the choice of the ID to the screen. The returned pointer is the one passed in and
// is dead once DeleteControl has run on it.
CVRKCtrlBase* Placed(CVRKScreenCustom& screen, CVRKCtrlBase* control, int id, const CRect& rect) {
    control->SetID(id);
    control->StoreRect(rect);
    screen.AddCustomCtrl(control);
    return control;
}

// Takes the control out of the screen's control list and deletes it.
void DeleteControl(CVRKScreenBase& screen, CVRKCtrlBase* control) {
    // The position found is used unchecked, so the control must be in the list.
    auto& controls = screen.GetControls();
    controls.RemoveAt(size_t(controls.Find(control)));
}

// The root element is made first because the type part needs an element to stand in; it also lets
// SetDocument and FindElement read the text back.
std::string WriteTypePart(CVRKScreenBase& screen) {
    CQNXMLDocument doc;
    doc.AddElement("Screen");
    screen.WriteTypeXML(doc);
    return doc.GetDoc();
}

} // namespace

TEST(CustomScreens, NewScreensHaveAnEmptyListInBothForms) {
    CVRKScreenCustom custom;
    EXPECT_EQ(custom.GetType(), SCREEN_TYPE_CUSTOM);
    EXPECT_EQ(WriteTypePart(custom), "<Screen>\r\n<CustomCtrlList/>\r\n</Screen>\r\n");
    const std::vector<uint8_t> bytes = StoreObject(custom);
    // Only the end of the record is compared, as other data of the screen comes before it. An
    // empty list closes the record with an int 1 and a zero count.
    const std::vector<uint8_t> tail = CArchiveBytes().I32(1).Count(0).Bytes();
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), bytes.end() - ptrdiff_t(tail.size())));

    CVRKScreenCustomProgress progress(1);
    EXPECT_EQ(progress.GetType(), SCREEN_TYPE_CUSTOM_PROGRESS);
    EXPECT_EQ(progress.IsWhileInstallingMode(), 1);
    // Switching the mode changes the set of events, so the lookup below is made in mode 0.
    progress.SetWhileInstallingMode(0);
    EXPECT_NE(progress.FindEvent("On Ctrl Message"), nullptr);
}

TEST(CustomScreens, PlacedControlsGetTheFirstFreeIDOfTheirType) {
    CVRKScreenCustom screen;
    auto* first = new CVRKCtrlButton;
    screen.AddCustomCtrl(first);
    auto* second = new CVRKCtrlButton;
    screen.AddCustomCtrl(second);
    EXPECT_EQ(first->GetID(), 121);
    EXPECT_EQ(second->GetID(), 122);
    // The entry goes first, then the control: RemoveCustomCtrl leaves the control in the control
    // list, where DeleteControl still finds it.
    screen.RemoveCustomCtrl(first);
    DeleteControl(screen, first);
    auto* third = new CVRKCtrlButton;
    screen.AddCustomCtrl(third);
    // The lowest free ID is taken, not the highest plus one: 122 is in use, yet 121 is given out
    // again.
    EXPECT_EQ(third->GetID(), 121);
    auto* kept = new CVRKCtrlStaticText;
    // An ID set beforehand is kept, here 300 instead of a number chosen by the screen.
    kept->SetID(300);
    screen.AddCustomCtrl(kept);
    EXPECT_EQ(kept->GetID(), 300);
    // New entries go to the end whatever their ID, so the reused 121 stands behind 122.
    EXPECT_EQ(EntryIDs(screen), (std::vector<int>{122, 121, 300}));
    // Null is accepted by both calls and leaves the list as it was.
    screen.AddCustomCtrl(nullptr);
    screen.RemoveCustomCtrl(nullptr);
    EXPECT_EQ(EntryIDs(screen), (std::vector<int>{122, 121, 300}));
}

TEST(CustomScreens, ZOrderCommandsMoveTheFirstEntryOfTheID) {
    CVRKScreenCustom screen;
    for (int id : {1, 2, 3})
        Placed(screen, new CVRKCtrlStaticText, 210 + id, {});
    const int A = 211, B = 212, C = 213;
    struct Step {
        void (CVRKScreenCustom::*command)(int);
        int id;
        std::vector<int> after;
    };
    // The steps build on each other, so their order counts. From A B C, moving B forward gives A C
    // B; repeating it changes nothing because B is already last. C sent to the back gives C A B,
    // brought to the front A B C, and one step backward A C B. The unknown ID 999 moves nothing.
    const Step steps[] = {
        {&CVRKScreenCustom::BringCtrlForward, B, {A, C, B}},  {&CVRKScreenCustom::BringCtrlForward, B, {A, C, B}},
        {&CVRKScreenCustom::SendCtrlBackward, A, {A, C, B}},  {&CVRKScreenCustom::SendCtrlToBack, C, {C, A, B}},
        {&CVRKScreenCustom::BringCtrlToFront, C, {A, B, C}},  {&CVRKScreenCustom::SendCtrlBackward, C, {A, C, B}},
        {&CVRKScreenCustom::BringCtrlToFront, 999, {A, C, B}},
    };
    for (const Step& step : steps) {
        (screen.*step.command)(step.id);
        EXPECT_EQ(EntryIDs(screen), step.after);
    }
}

TEST(CustomScreens, EntriesReadTheirRectangleFromPositionAndSize) {
    CVRKScreenCustom screen;
    CQNXMLDocument doc;
    // FindElement puts the reader on the Screen element, where ReadTypeXML expects to start.
    ASSERT_TRUE(doc.SetDocument("<Screen><CustomCtrlList><CustomCtrlInfo Left=\"10\" Top=\"20\" Width=\"100\" "
                                "Height=\"25\" ID=\"211\"/><CustomCtrlInfo ID=\"x\"/></CustomCtrlList></Screen>") &&
                doc.FindElement());
    screen.ReadTypeXML(doc);
    // An ID that is not a number reads as 0, and the entry is kept, not dropped.
    ASSERT_EQ(EntryIDs(screen), (std::vector<int>{211, 0}));
    // Right and bottom are sums: 10 + 100 = 110 and 20 + 25 = 45. The second entry has no position
    // or size, which gives an empty rectangle at the origin.
    EXPECT_EQ(screen.FindCustomCtrlInfo(211)->GetRect(), CRect(10, 20, 110, 45));
    EXPECT_EQ(screen.FindCustomCtrlInfo(0)->GetRect(), CRect(0, 0, 0, 0));
}

TEST(CustomScreens, EntriesWithAPackageTreeWriteTheSameThroughDocumentAndWriter) {
    CVRKScreenCustom screen;
    Placed(screen, new CVRKCtrlStaticText, 211, {1, 2, 31, 12});
    auto* node = new CQNTreeNode;
    auto* data = new CPackageTreeData;
    data->type = 1;
    data->CtrlID = "Docs";
    node->SetData(data);
    screen.SetCtrlPackageTree(211, node);
    const std::string fromDocument = WriteTypePart(screen);
    EXPECT_NE(fromDocument.find("<CustomCtrlInfo Left=\"1\" Top=\"2\" Width=\"30\" Height=\"10\" ID=\"211\">\r\n"
                                "<packages>\r\n<ptr_node>\r\n"),
              std::string::npos)
        << fromDocument;
    CXMLTextWriter writer;
    writer.AddRootElement("Screen");
    screen.WriteTypeXML(writer);
    // The writer's text ends without a line break while the document's has one, so it is added
    // before comparing.
    EXPECT_EQ(writer.TakeText() + "\r\n", fromDocument);

    CVRKScreenCustom back;
    CQNXMLDocument doc;
    ASSERT_TRUE(doc.SetDocument(fromDocument) && doc.FindElement());
    back.ReadTypeXML(doc);
    ASSERT_NE(back.GetCtrlPackageTree(211), nullptr);
    EXPECT_EQ(back.GetCtrlPackageTree(211)->GetData()->CtrlID, "Docs");
    // Writing the reread screen again compares the whole entry, including parts of the tree not
    // checked one by one.
    EXPECT_EQ(WriteTypePart(back), fromDocument);

    CVRKScreenCustom fromArchive;
    EXPECT_EQ(LoadObject(fromArchive, StoreObject(screen)), 0u);
    EXPECT_EQ(WriteTypePart(fromArchive), fromDocument);
}

class CustomScreenLayout : public LineMetricsTest {};

TEST_F(CustomScreenLayout, ListedControlsTakeTheirRectanglesTabOrdersAndTexts) {
    CVRKScreenCustom screen;
    AddEnglishTable(screen);
    // The four controls pass ID 0, so the screen numbers them itself; the message name
    // IDS_CTRL_BUTTON_01 used below belongs to the first button.
    auto* radio = Placed(screen, new CVRKCtrlRadioButton, 0, {10, 20, 110, 40});
    auto* gone = Placed(screen, new CVRKCtrlStaticText, 0, {0, 0, 5, 5});
    auto* text = Placed(screen, new CVRKCtrlStaticText, 0, {10, 50, 210, 70});
    auto* button = Placed(screen, new CVRKCtrlButton, 0, {10, 80, 100, 105});
    // A control deleted without telling the screen leaves its entry behind.
    DeleteControl(screen, gone);
    CVRKScreenBase::SetMessageInList(screen.GetLanguages()[0]->m_messages, "IDS_CTRL_BUTTON_01", "Go");
    // The text's message is missing from the only table.
    const std::string textID = text->GetMessageID();
    // FindMessage must still find the message here, since its position is used unchecked for the
    // removal.
    auto& messages = screen.GetLanguages()[0]->m_messages;
    messages.RemoveAt(size_t(messages.Find(screen.GetLanguages()[0]->FindMessage(textID))));
    ASSERT_EQ(screen.GetLanguages()[0]->FindMessage(textID), nullptr);
    CTestCanvas canvas;
    LayOnArea(screen, canvas, 300);
    // Numbering runs over the entries in list order and skips the one whose control is gone: the
    // text gets 2, not 3. The footer button keeps its own -10.
    EXPECT_EQ(radio->GetTabOrder(), 1);
    EXPECT_EQ(text->GetTabOrder(), 2);
    EXPECT_EQ(button->GetTabOrder(), 3);
    EXPECT_EQ(screen.FindControl(NAV_BUTTON_NEXT)->GetTabOrder(), -10);
    EXPECT_EQ(text->GetRect(), CRect(10, 50, 210, 70));
    // The radio control spans 32 IDs, both ends included: 604 to 635.
    EXPECT_EQ(static_cast<CVRKCtrlRadioButton*>(radio)->GetStartID(), 604);
    EXPECT_EQ(static_cast<CVRKCtrlRadioButton*>(radio)->GetEndID(), 635);
    EXPECT_EQ(static_cast<CVRKCtrlButton*>(button)->GetText(), "Go");
    EXPECT_EQ(static_cast<CVRKCtrlStaticText*>(text)->GetText(), text->GetDefaultText());
    // The layout has put the missing message back into the table, so the text is not just shown
    // from the default.
    EXPECT_NE(screen.GetLanguages()[0]->FindMessage(textID), nullptr) << textID;

    // A moved control carries its entry along.
    text->SetRect({0, 0, 40, 10});
    EXPECT_EQ(screen.FindCustomCtrlInfo(text->GetID())->GetRect(), CRect(0, 0, 40, 10));
}
