/*
 * Covers the package selection screen: its default controls, the list of category numbers, the
 * layout, and its XML and archive records. The fixture installs text metrics with fixed heights,
 * so every expected rectangle can be worked out by hand. Layout tests add a language table, set
 * the options, lay the screen on an area 400 wide and compare control rectangles. Record tests
 * write a screen or build its data by hand, read it into a fresh one and check that an oversized
 * category list is cut without losing what follows it.
 */
#include "common/QNXMLDocument.h"
#include "platform/tests/ArchiveBytes.h"
#include "screens/QNTreeNode.h"
#include "screens/VRKCtrlSelectPackageTree.h"
#include "screens/VRKCtrlStaticText.h"
#include "screens/VRKScreenSelectPackages.h"
#include "screens/tests/ScreenTypeTestParts.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Lines of bold (heading) text are 15 high, all others 13, so the instructions can measure
// differently from the "|" of the space text.
class CHeadingLineMetrics : public CTextMetrics {
public:
    // With one unit per character, the short texts used here stay far below the width of 400, so
    // only line breaks decide how many lines there are.
    int GetCharWidth(const CFontSpec&, unsigned char) const override { return 1; }
    int GetLineHeight(const CFontSpec& font) const override { return font.weight >= 700 ? 15 : 13; }
};

class SelectPackagesScreen : public testing::Test {
protected:
    void SetUp() override {
        // The metrics are installed by pointer and belong to the fixture, so TearDown must take
        // them out again before the fixture is destroyed.
        SetTextMetrics(&m_metrics);
        // The screen's own control classes, whatever other tests registered.
        for (int type : {CTRL_TYPE_BUTTON, CTRL_TYPE_STATICTEXT})
            CVRKCtrlBase::RegisterType(type, nullptr);
    }
    void TearDown() override { SetTextMetrics(nullptr); }
    CHeadingLineMetrics m_metrics;
};

// Gives a visible marker for an absent message, so that it differs from a message whose text is
// empty, which some tests expect. The table must exist, as the index is not checked.
std::string Text(CVRKScreenBase& screen, size_t table, const std::string& id) {
    const CVRKMessageID* message = screen.GetLanguages()[table]->FindMessage(id);
    return message ? message->m_strText : "<missing>";
}

std::string WriteScreen(CVRKScreenBase& screen) {
    CQNXMLDocument doc;
    doc.AddElement("Screens");
    screen.WriteXML(doc, 1);
    std::string text = doc.GetDoc();
    // Leaves plain newlines, so that search strings spanning several lines can be written with \n
    // alone.
    std::erase(text, '\r');
    return text;
}

} // namespace

TEST_F(SelectPackagesScreen, NewScreenShowsOnlyItsInstructionsAndTree) {
    CVRKScreenSelectPackages screen;
    EXPECT_EQ(screen.GetType(), SCREEN_TYPE_SELECTPACKAGES);
    EXPECT_EQ(screen.GetNumCategories(), 0);
    EXPECT_EQ(screen.GetPackageTree(), nullptr);
    EXPECT_EQ(screen.GetPackageShowType(), 1);
    // The description and space texts exist from the start but are hidden; they still hold their
    // places in the tab order.
    const struct {
        int id, type, visible, tabOrder;
    } rows[] = {{SELECT_PACKAGES_INSTRUCTIONS, CTRL_TYPE_STATICTEXT, 1, 1},
                {SELECT_PACKAGES_TREE, CTRL_TYPE_PACKAGETREE, 1, 2},
                {SELECT_PACKAGES_DESCRIPTION, CTRL_TYPE_STATICTEXT, 0, 3},
                {SELECT_PACKAGES_SPACE_REQUIRED, CTRL_TYPE_STATICTEXT, 0, 4}};
    for (const auto& row : rows) {
        const CVRKCtrlBase* control = screen.FindControl(row.id);
        ASSERT_NE(control, nullptr) << row.id;
        EXPECT_EQ(control->GetType(), row.type) << row.id;
        EXPECT_EQ(control->IsVisible(), row.visible) << row.id;
        EXPECT_EQ(control->GetTabOrder(), row.tabOrder) << row.id;
    }
    AddEnglishTable(screen);
    // Message names count from 1 while category numbers count from 0, so the 128 numbers 0 to 127
    // map to 001 to 128.
    EXPECT_EQ(Text(screen, 0, "IDS_CTRL_CATEGORY_NAME_001"), "Category001");
    EXPECT_EQ(Text(screen, 0, "IDS_CTRL_CATEGORY_NAME_128"), "Category128");
    EXPECT_EQ(Text(screen, 0, "IDS_CTRL_CATEGORY_DESCRIPTION_128"), "");
}

TEST_F(SelectPackagesScreen, CategoryNumbersKeepTheirOrderWithinTheirRoom) {
    CVRKScreenSelectPackages screen;
    for (int number : {4, 0, 7, 2})
        ASSERT_TRUE(screen.AddCategoryID(number));
    // The lowest unused number is given: 0 is taken, so the answer is 1, whatever order the
    // numbers were added in.
    EXPECT_EQ(screen.GetFreeCategoryID(), 1);
    screen.RemoveCategoryID(0);
    // Removal goes by number, not by position: dropping position 0 would have taken away the 4.
    // The others keep their order, and removing an unused number such as 50 changes nothing.
    EXPECT_EQ(screen.GetCategoryIDs(), (std::vector<int>{4, 7, 2}));
    screen.RemoveCategoryID(50);
    EXPECT_EQ(screen.GetCategoryIDs(), (std::vector<int>{4, 7, 2}));
    EXPECT_TRUE(screen.IsCategoryIDUsed(7));
    EXPECT_FALSE(screen.IsCategoryIDUsed(0));

    CVRKScreenSelectPackages full;
    for (int number = 0; number < 128; ++number)
        ASSERT_TRUE(full.AddCategoryID(number));
    // Refused because 128 entries are held, although 200 itself is unused.
    EXPECT_FALSE(full.AddCategoryID(200));
    // -99 is the answer when no number is free, so callers must check for it before using the
    // result.
    EXPECT_EQ(full.GetFreeCategoryID(), -99);
    full.RemoveCategoryID(5);
    EXPECT_EQ(full.GetNumCategories(), 127);
    EXPECT_EQ(full.GetFreeCategoryID(), 5);
    // Only the number of entries is limited, not their value: once 5 is removed there is room for
    // one more, and 300 is accepted.
    EXPECT_TRUE(full.AddCategoryID(300));
}

TEST_F(SelectPackagesScreen, LayoutPlacesInstructionsTreeDescriptionAndSpace) {
    struct Row {
        const char* why;
        int descriptions, totalSize;
        CRect instructions, space, tree, frame, description;
    };
    // Worked through for the first row: the instructions end at 30 and the space text takes the
    // lowest 26, from 174. With gaps of 5 the tree runs from 35 to 169. The width splits into 197,
    // a gap of 5 and the frame from 202, and the description lies 5 inside its frame. Without
    // descriptions the tree gets the full width; without total size it reaches down to 200.
    const Row rows[] = {
        {"description and total size", 1, 1, {0, 0, 400, 30}, {0, 174, 400, 200}, {0, 35, 197, 169},
         {202, 35, 400, 169}, {207, 40, 395, 164}},
        {"total size only", 0, 1, {0, 0, 400, 30}, {0, 174, 400, 200}, {0, 35, 400, 169}, {}, {0, 35, 400, 200}},
        {"tree alone", 0, 0, {0, 0, 400, 30}, {0, 0, 400, 0}, {0, 35, 400, 200}, {}, {0, 35, 400, 200}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        CVRKScreenSelectPackages screen;
        AddEnglishTable(screen, {{"IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS", "one\r\ntwo"}});
        // A heading's lines are 15 high here: two lines make the instructions 30.
        static_cast<CVRKCtrlStaticText*>(screen.FindControl(SELECT_PACKAGES_INSTRUCTIONS))->SetHeading(1);
        screen.SetDescriptions(row.descriptions);
        screen.SetTotalSize(row.totalSize);
        CTestCanvas canvas;
        LayOnArea(screen, canvas, 200);
        EXPECT_EQ(RectOfControl(screen, SELECT_PACKAGES_INSTRUCTIONS), row.instructions);
        EXPECT_EQ(RectOfControl(screen, SELECT_PACKAGES_SPACE_REQUIRED), row.space);
        EXPECT_EQ(RectOfControl(screen, SELECT_PACKAGES_TREE), row.tree);
        EXPECT_EQ(RectOfControl(screen, SELECT_PACKAGES_DESCRIPTION), row.description);
        // The frame has a meaning only when descriptions are shown; the empty rectangles in the
        // other rows are not compared.
        if (row.descriptions) {
            EXPECT_EQ(screen.GetDescriptionFrame(), row.frame);
        }
        EXPECT_EQ(screen.FindControl(SELECT_PACKAGES_SPACE_REQUIRED)->IsVisible(), row.totalSize);
        EXPECT_EQ(screen.FindControl(SELECT_PACKAGES_DESCRIPTION)->IsVisible(), row.descriptions);
    }
}

TEST_F(SelectPackagesScreen, LongInstructionsGiveWayToHalfTheArea) {
    CVRKScreenSelectPackages screen;
    AddEnglishTable(screen, {{"IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS", Lines(12)}});
    screen.SetTotalSize(1);
    CTestCanvas canvas;
    LayOnArea(screen, canvas, 200);
    // 156 of text, 26 of space text and half the area (100) with 10 more do not fit in 200: the
    // instructions end at 200 - 26 - 100 - 10.
    EXPECT_EQ(RectOfControl(screen, SELECT_PACKAGES_INSTRUCTIONS), CRect(0, 0, 400, 64));
    // From 64 + 5 to 174 - 5, which leaves the tree exactly 100, the half of the area reserved for
    // it.
    EXPECT_EQ(RectOfControl(screen, SELECT_PACKAGES_TREE), CRect(0, 69, 400, 169));
}

TEST_F(SelectPackagesScreen, ReadScreenHasEveryCategoryMessageAndWritesOnlyThoseInUse) {
    CVRKScreenSelectPackages made;
    AddEnglishTable(made);
    ASSERT_TRUE(made.AddCategoryID(2));
    made.SetDescriptions(1);
    auto* category = new CQNTreeNode;
    auto* data = new CPackageTreeData;
    data->type = 0;
    // Repeats the category number added above, so the check after reading can recognise this node.
    data->nCtrlID = 2;
    category->SetData(data);
    made.SetPackageTree(category);
    const std::string written = WriteScreen(made);
    EXPECT_NE(written.find("<IDS_CTRL_CATEGORY_NAME_003>Category003</IDS_CTRL_CATEGORY_NAME_003>"), std::string::npos);
    EXPECT_EQ(written.find("IDS_CTRL_CATEGORY_NAME_001"), std::string::npos);
    // The digit in Category0 is the place in the list and its content is the category number, here
    // 2. The tree must follow the list directly.
    EXPECT_NE(written.find("<NumCategories>1</NumCategories>\n<Category0>2</Category0>\n<packages>"), std::string::npos);

    CVRKScreenSelectPackages read;
    CQNXMLDocument doc;
    ASSERT_TRUE(doc.SetDocument(written) && doc.FindElement());
    // Line ends aside, what is read writes back the same.
    ASSERT_TRUE(read.ReadXML(doc, 1));
    EXPECT_EQ(read.GetCategoryIDs(), std::vector<int>{2});
    EXPECT_EQ(read.GetDescriptions(), 1);
    ASSERT_NE(read.GetPackageTree(), nullptr);
    EXPECT_EQ(read.GetPackageTree()->GetData()->nCtrlID, 2);
    // Unused numbers come back with the shorter default name; numbers from 100 on have three
    // digits either way.
    EXPECT_EQ(Text(read, 0, "IDS_CTRL_CATEGORY_NAME_001"), "Category01");
    EXPECT_EQ(Text(read, 0, "IDS_CTRL_CATEGORY_NAME_003"), "Category003");
    EXPECT_EQ(Text(read, 0, "IDS_CTRL_CATEGORY_NAME_128"), "Category128");
    EXPECT_EQ(Text(read, 0, "IDS_CTRL_CATEGORY_DESCRIPTION_064"), "");
    // The shorter default names of unused categories do not show up here, because only messages of
    // categories in use are written.
    EXPECT_EQ(WriteScreen(read), written);
}

TEST_F(SelectPackagesScreen, StoredCategoryCountAboveTheRoomIsBoundedAndTheRestStillRead) {
    // XML: 300 numbers are announced and stored; the screen keeps the first 128.
    std::string xml = "<Screens><Screen><Type>145</Type><Name>Pick</Name><NumCategories>300</NumCategories>";
    // The first 128 places hold 0 to 127 once each, so the last number kept must be 127. Had the
    // final places been kept instead, the last would be 299 % 128 = 43.
    for (int place = 0; place < 300; ++place)
        xml += "<Category" + std::to_string(place) + ">" + std::to_string(place % 128) + "</Category" +
               std::to_string(place) + ">";
    xml += "<packages><ptr_node><pck_data><type>0</type></pck_data><node_sibling>0</node_sibling></ptr_node>"
           "</packages></Screen></Screens>";
    CVRKScreenSelectPackages fromXml;
    CQNXMLDocument doc;
    ASSERT_TRUE(doc.SetDocument(xml) && doc.FindElement());
    ASSERT_TRUE(fromXml.ReadXML(doc, 1));
    EXPECT_EQ(fromXml.GetNumCategories(), 128);
    EXPECT_EQ(fromXml.GetCategoryIDs().back(), 127);
    ASSERT_NE(fromXml.GetPackageTree(), nullptr);

    // Archive: the 300 numbers are all read, so the tree and what follows it stay in step.
    CVRKScreenSelectPackages base;
    std::vector<uint8_t> bytes;
    {
        // The block ends the storing archive before another one loads from the same bytes.
        CArchive ar(bytes, CArchive::store);
        // The qualified call stores only the base part. The rest is written by hand below, because
        // a real screen cannot hold 300 numbers and so could not store such a record.
        base.CVRKScreenNavigateBtnsBase::Serialize(ar);
        ar << int32_t(1) << int32_t(1) << int32_t(0) << int32_t(300);
        for (int32_t place = 0; place < 300; ++place)
            ar << int32_t(place % 128);
        CPackageTree tree;
        tree.SetRoot(fromXml.GetPackageTree());
        tree.Serialize(ar);
        // Marks the end of the record. If loading stopped after 128 numbers, the other 172 would
        // be taken for the tree and this value would not come out right.
        ar << int32_t(0x5AFE);
    }
    CVRKScreenSelectPackages loaded;
    CArchive ar(bytes, CArchive::load);
    loaded.Serialize(ar);
    int32_t sentinel = 0;
    ar >> sentinel;
    EXPECT_EQ(sentinel, 0x5AFE);
    EXPECT_EQ(loaded.GetNumCategories(), 128);
    EXPECT_EQ(loaded.GetDescriptions(), 1);
    ASSERT_NE(loaded.GetPackageTree(), nullptr);
    EXPECT_EQ(loaded.GetPackageTree()->GetData()->type, 0);
}
