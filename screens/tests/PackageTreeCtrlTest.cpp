/*
 * Checks how a tree of package entries becomes the checkbox items of the package tree control, and
 * how the control names, stores and reloads its category numbers. Show puts a hand-built node tree
 * on a new screen, creates the control's preview window and returns the items, which the tests
 * then query by index. Nodes of type 0 act as categories and nodes of type 1 as packages found by
 * their ID. Tests outside the fixture work on bare controls, number lists and item lists. State
 * images are 1 unchecked, 2 checked and 3 mixed, with 4, 5 and 6 as their disabled forms.
 */
#include "common/QNXMLDocument.h"
#include "platform/tests/ArchiveBytes.h"
#include "screens/QNTreeNode.h"
#include "screens/ScreenCtrlMsg.h"
#include "screens/VRKCtrlSelectPackageTree.h"
#include "screens/VRKScreenCustom.h"
#include "screens/VRKScreenSelectPackages.h"
#include "screens/VRKScreenStaticText.h"
#include "screens/tests/ScreenTypeTestParts.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Records what the control asks of its tree window. Fill keeps the address of the item source and
// copies nothing, so m_source is only good while the control's items live, and ResetContent drops
// it again.
class CTestTreeWindow : public CTestWindowOf<CCheckTreeWindow> {
public:
    void SetTreeColors(const COLORREF* text, const COLORREF*) override { m_custom = text != nullptr; }
    void Fill(const CTreeItemSource& source) override { m_source = &source; }
    void ResetContent() override { m_source = nullptr; }
    void SelectItem(int item) override { m_selected = item; }
    int GetSelectedItem() const override { return m_selected; }
    void RedrawItems() override { ++m_redraws; }
    const CTreeItemSource* m_source = nullptr;
    int m_selected = -1;
    int m_redraws = 0;
    bool m_custom = false;
};

// Owns the windows it hands out. The control gets a plain pointer that stays valid while the
// factory lives, even when the vector grows, because the vector moves the smart pointers and not
// the windows. An empty m_trees therefore proves that no tree window was asked for.
class CTreeWindowFactory : public CTestWindowFactory {
public:
    CCheckTreeWindow* CreateCheckTree(CControlHost&, const CRect&, int, bool, bool) override {
        m_trees.push_back(std::make_unique<CTestTreeWindow>());
        return m_trees.back().get();
    }
    std::vector<std::unique_ptr<CTestTreeWindow>> m_trees;
};

// Builds one node with its record. SetData passes the record to the node, which frees it when
// another one is set, so callers must not delete it. Install and Enabled start at 1, which makes a
// checked, enabled entry unless a test says otherwise.
CQNTreeNode* Node(int type, int number, const std::string& id, int install = 1, int enabled = 1) {
    auto* node = new CQNTreeNode;
    auto* data = new CPackageTreeData;
    data->type = type;
    data->nCtrlID = number;
    data->CtrlID = id;
    data->Install = install;
    data->Enabled = enabled;
    node->SetData(data);
    return node;
}

// Children under a node, linked in order.
CQNTreeNode* Under(CQNTreeNode* parent, std::initializer_list<CQNTreeNode*> children) {
    CQNTreeNode* previous = nullptr;
    for (CQNTreeNode* child : children) {
        // The first child hangs from the parent and later ones from the child before them, so
        // remembering one pointer is enough. An empty list leaves the parent as it was.
        if (previous)
            previous->LinkSibling(child);
        else
            parent->m_pFirstChild = child;
        previous = child;
    }
    return parent;
}

class PackageTreeCtrl : public LineMetricsTest {
protected:
    void SetUp() override {
        LineMetricsTest::SetUp();
        for (const char* id : {"On", "Off"}) {
            // Each package is entered under the ID that the nodes carry. An ID that is not entered
            // here, such as "Gone" in a later test, counts as a missing package.
            CTestPackage& package = m_packages.m_packages[id];
            package.m_name = std::string(id) + " package";
            package.m_install = std::string(id) == "On";
        }
        m_packages.m_packages["Locked"].m_enabled = 0;
        m_packages.m_packages["Locked"].m_install = 0;
        // Only the enabled flag is cleared. The install flag keeps its default, which is why this
        // package is later expected in state 5, disabled and checked, and "Locked" in state 4.
        m_packages.m_packages["LockedOn"].m_enabled = 0;
    }
    // The items the control shows for a tree on a fresh Select Packages screen.
    CPackageTreeItems& Show(CQNTreeNode* root) {
        // Replaces the screen of the previous call, so a reference returned earlier must not be
        // used after Show runs again.
        m_screen = std::make_unique<CVRKScreenSelectPackages>();
        AddEnglishTable(*m_screen);
        m_screen->SetPackageTree(root);
        auto* control = static_cast<CVRKCtrlSelectPackageTree*>(m_screen->FindControl(SELECT_PACKAGES_TREE));
        control->CreatePreviewWindow(&m_canvas, m_screen.get(), {}, {});
        return control->GetItems();
    }
    CTestProject m_project;
    CTestPackages m_packages;
    CTreeWindowFactory m_factory;
    CTestCanvas m_canvas;
    // Declared last and so destroyed first: the screen and its control go while the factory's
    // windows, the packages and the canvas still exist.
    std::unique_ptr<CVRKScreenSelectPackages> m_screen;
};

} // namespace

TEST_F(PackageTreeCtrl, ItemsTakeTheStateImageOfTheirEntryAndCategoriesTheirChildrensWhenUniform) {
    // The tree is held as a function so that its nodes are allocated only when the row is run and
    // handed to a new screen.
    struct Row {
        const char* why;
        std::function<CQNTreeNode*()> tree;
        int categoryState;
    };
    // A category's own install flag counts along with its children. In the last row the category
    // is unchecked while its only package is checked, so the two disagree and the result is 3 and
    // not 2. Clearing Enabled turns the same mix into 6.
    const Row rows[] = {
        {"checked packages only", [] { return Under(Node(0, 0, ""), {Node(1, 0, "On"), Node(1, 0, "On")}); }, 2},
        {"one checked, one not", [] { return Under(Node(0, 0, ""), {Node(1, 0, "On"), Node(1, 0, "Off")}); }, 3},
        {"mixed and disabled", [] { return Under(Node(0, 0, "", 1, 0), {Node(1, 0, "On"), Node(1, 0, "Off")}); }, 6},
        {"unchecked disabled category of unchecked packages",
         [] { return Under(Node(0, 0, "", 0, 0), {Node(1, 0, "Off"), Node(1, 0, "Off")}); }, 4},
        {"unchecked category of checked packages", [] { return Under(Node(0, 0, "", 0, 1), {Node(1, 0, "On")}); }, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        CPackageTreeItems& items = Show(row.tree());
        // Item 0 is the category and its packages follow from 1. Without a child item the category
        // state would say nothing about the rule, so the row stops here.
        ASSERT_GT(items.GetCount(), 1);
        EXPECT_EQ(items.GetCheckState(0), row.categoryState);
        EXPECT_EQ(items.GetRecord(0)->m_nStateImage, row.categoryState);
    }
    // The package entries carry the package's state: enabled and checked 2, unchecked 1,
    // disabled 5 or 4.
    CPackageTreeItems& items =
        Show(Under(Node(0, 0, ""), {Node(1, 0, "On"), Node(1, 0, "Off"), Node(1, 0, "Locked"), Node(1, 0, "LockedOn")}));
    EXPECT_EQ(items.GetCheckState(1), 2);
    EXPECT_EQ(items.GetCheckState(2), 1);
    EXPECT_EQ(items.GetCheckState(3), 4);
    EXPECT_EQ(items.GetCheckState(4), 5);
    EXPECT_EQ(items.GetItemText(1), "On package");
}

TEST_F(PackageTreeCtrl, CategoriesShowTheirMessagesAndMissingPackagesAndRecordlessEntriesAreLeftOut) {
    CQNTreeNode* first = Under(Node(0, 4, ""), {Node(1, 0, "Gone"), Node(1, 0, "On")});
    // "Off" is a known package, but it hangs below the missing "Gone" and so must vanish with it.
    // That leaves category 4 and "On" as the two items.
    first->m_pFirstChild->m_pFirstChild = Node(1, 0, "Off");
    first->LinkSibling(new CQNTreeNode);
    first->m_pNextSibling->LinkSibling(Node(0, 5, ""));
    CPackageTreeItems& items = Show(first);
    // The missing package goes with what is below it; the entry without a record ends the
    // top-level chain.
    ASSERT_EQ(items.GetCount(), 2);
    // Message numbers start at one while category numbers start at zero, so category 4 shows
    // message 005.
    EXPECT_EQ(items.GetItemText(0), "Category005");
    EXPECT_EQ(items.GetRecord(0)->nCtrlID, 1104);
    EXPECT_EQ(items.GetItemText(1), "On package");
    EXPECT_EQ(items.GetNextSibling(0), -1);

    // Here the entry without a record is the root itself, so the chain ends before its first item
    // and the valid package below it is not reached.
    CPackageTreeItems& none = Show(Under(new CQNTreeNode, {Node(1, 0, "On")}));
    EXPECT_EQ(none.GetCount(), 0);
}

TEST_F(PackageTreeCtrl, WindowIsMadeOnlyOnScreensThatKeepATree) {
    CVRKScreenStaticText text;
    auto* control = new CVRKCtrlSelectPackageTree;
    text.AddControl(control);
    control->CreatePreviewWindow(&m_canvas, &text, {}, {});
    EXPECT_EQ(control->GetPreviewWindow(), nullptr);
    EXPECT_TRUE(m_factory.m_trees.empty());
    EXPECT_EQ(control->GetPackageTree(), nullptr);
}

TEST_F(PackageTreeCtrl, CategoryMessagesCarryTheControlsOrdinalOnCustomScreens) {
    CVRKScreenCustom custom;
    AddEnglishTable(custom);
    auto* control = new CVRKCtrlSelectPackageTree;
    // The ID is set before the control joins the screen, and 1001 gives the ordinal 02 in the
    // message names. The Select Packages screen further down uses names without an ordinal.
    control->SetID(1001);
    custom.AddCustomCtrl(control);
    EXPECT_EQ(control->GetCategoryNameID(0), "IDS_CTRL_CATEGORY_NAME_02_001");
    EXPECT_EQ(control->GetCategoryDescriptionID(9), "IDS_CTRL_CATEGORY_DESCRIPTION_02_010");
    CVRKScreenSelectPackages packages;
    EXPECT_EQ(static_cast<CVRKCtrlSelectPackageTree*>(packages.FindControl(SELECT_PACKAGES_TREE))->GetCategoryNameID(0),
              "IDS_CTRL_CATEGORY_NAME_001");

    // Removing the control's messages takes its categories' with them.
    control->SetCtrlIDList({0, 3});
    // The loop adds messages for categories 0, 3 and 4, but the control's list holds only 0 and 3.
    // Messages 001 and 004 must go, while 005 belongs to no listed category and stays.
    for (int n : {1, 4, 5}) {
        custom.AddMessageToAllLanguages(control->GetCategoryNameID(n - 1), "name");
        custom.AddMessageToAllLanguages(control->GetCategoryDescriptionID(n - 1), "text");
    }
    control->RemoveMessages(&custom);
    const CVRKLanguageFile* table = custom.GetLanguages()[0];
    EXPECT_EQ(table->FindMessage("IDS_CTRL_CATEGORY_NAME_02_001"), nullptr);
    EXPECT_EQ(table->FindMessage("IDS_CTRL_CATEGORY_DESCRIPTION_02_004"), nullptr);
    EXPECT_NE(table->FindMessage("IDS_CTRL_CATEGORY_NAME_02_005"), nullptr);

    // The tree is the one the screen keeps for the control's ID.
    custom.SetCtrlPackageTree(1001, Node(0, 0, ""));
    EXPECT_EQ(control->GetPackageTree(), custom.GetCtrlPackageTree(1001));
}

TEST(PackageTreeCtrlIDs, FirstFreeNumberAndRemoval) {
    // The result is the lowest number from zero up that the list lacks, whatever the order: {3, 2,
    // 1} lacks 0, and {1, 0, 2} has no hole, so 3 comes next.
    const struct {
        std::vector<int32_t> list;
        int free;
    } rows[] = {{{0, 1, 3}, 2}, {{}, 0}, {{3, 2, 1}, 0}, {{1, 0, 2}, 3}};
    for (const auto& row : rows)
        EXPECT_EQ(FindFirstFreeID(row.list), row.free);
    // One call removes only the first match, so the second 4 survives. A number that is not in the
    // list changes nothing.
    std::vector<int32_t> list{4, 7, 4};
    RemoveIDFromList(list, 4);
    EXPECT_EQ(list, (std::vector<int32_t>{7, 4}));
    RemoveIDFromList(list, 9);
    EXPECT_EQ(list, (std::vector<int32_t>{7, 4}));

    CVRKCtrlSelectPackageTree control;
    control.SetCtrlIDList({5, 6});
    std::vector<int32_t> out{1};
    // With false the control's numbers are appended to what the caller already has; with true the
    // caller's list is emptied first, which drops the leading 1.
    control.GetCtrlIDList(out, false);
    EXPECT_EQ(out, (std::vector<int32_t>{1, 5, 6}));
    control.GetCtrlIDList(out, true);
    EXPECT_EQ(out, (std::vector<int32_t>{5, 6}));
}

TEST(PackageTreeCtrlIDs, CategoryNumbersInBothForms) {
    // Carriage returns are taken out so that the expected text below can be written with plain
    // line feeds.
    const auto write = [](CVRKCtrlSelectPackageTree& control) {
        CQNXMLDocument doc;
        doc.AddElement("Controls");
        control.WriteXML(doc, 1);
        std::string text = doc.GetDoc();
        std::erase(text, '\r');
        return text;
    };
    CVRKCtrlSelectPackageTree empty;
    EXPECT_EQ(write(empty).find("CtrlIDList"), std::string::npos);

    CVRKCtrlSelectPackageTree control;
    control.SetID(1000);
    control.SetCtrlIDList({2, 0});
    const std::string xml = write(control);
    EXPECT_NE(xml.find("<CtrlIDList>\n<CtrlIDList>2</CtrlIDList>\n<CtrlIDList>0</CtrlIDList>\n</CtrlIDList>\n"
                       "</Control>"),
              std::string::npos)
        << xml;
    CVRKCtrlSelectPackageTree read;
    // The 9 is there to show that reading replaces the old numbers and does not add to them. The
    // later read of XML without a list must likewise leave the control empty.
    read.SetCtrlIDList({9});
    CQNXMLDocument doc;
    ASSERT_TRUE(doc.SetDocument(xml) && doc.FindElement());
    ASSERT_TRUE(read.ReadXML(doc));
    EXPECT_EQ(read.GetCtrlIDs(), (std::vector<int32_t>{2, 0}));
    ASSERT_TRUE(doc.SetDocument(write(empty)) && doc.FindElement());
    ASSERT_TRUE(read.ReadXML(doc));
    EXPECT_TRUE(read.GetCtrlIDs().empty());

    // Archive: the base record, version 1, a 16-bit count and the numbers.
    CVRKCtrlBase base(CTRL_TYPE_PACKAGETREE);
    base.SetID(1000);
    const std::vector<uint8_t> bytes = StoreObject(control);
    EXPECT_EQ(bytes, CArchiveBytes().Append(StoreObject(base)).I32(1).Count(2).I32(2).I32(0).Bytes());
    CVRKCtrlSelectPackageTree loaded;
    EXPECT_EQ(LoadObject(loaded, bytes), 0u);
    EXPECT_EQ(loaded.GetCtrlIDs(), (std::vector<int32_t>{2, 0}));

    // A count far beyond the data is not taken on trust: the archive runs out after what is
    // there.
    const std::vector<uint8_t> huge =
        CArchiveBytes().Append(StoreObject(base)).I32(1).U16(0xFFFF).U32(0x7FFFFFFF).I32(4).Bytes();
    // In the bytes above, the 16-bit 0xFFFF announces that a 32-bit count follows. It claims
    // 2147483647 numbers where only one, the 4, is present, so loading must end in an exception.
    CVRKCtrlSelectPackageTree broken;
    EXPECT_THROW(LoadObject(broken, huge), CArchiveException);
}

TEST(PackageTreeItems, DisabledCategoryIsDrawnInTheDisabledFormOfItsChildrensCommonState) {
    CPackageTreeItems items;
    const int category = items.InsertItem(CPackageTreeItems::kNone, "Category", nullptr);
    // SetStateBits writes the state as given, even on disabled items, whereas SetCheckState below
    // applies the rules for disabled items and for children.
    items.SetStateBits(category, 6);
    items.SetStateBits(items.InsertItem(category, "A", nullptr), 2);
    const int last = items.InsertItem(category, "B", nullptr);
    items.SetStateBits(last, 5);
    // States 2 and 5 are both checked, so the children agree and the category is drawn as 5. Once
    // B becomes 4 they differ, and the mixed form 6 is drawn.
    EXPECT_EQ(items.GetDrawState(category), 5);
    items.SetStateBits(last, 4);
    EXPECT_EQ(items.GetDrawState(category), 6);
    // A disabled leaf keeps its state whatever it is given; a disabled parent unchecks its
    // enabled children and stays disabled.
    items.SetCheckState(last, 2);
    EXPECT_EQ(items.GetCheckState(last), 4);
    // Item A, at category + 1, goes from 2 to 1 and B is already unchecked at 4. All children are
    // now unchecked, which fits the category's change from 6 to 4.
    items.SetCheckState(category, 1);
    EXPECT_EQ(items.GetCheckState(category + 1), 1);
    EXPECT_EQ(items.GetCheckState(category), 4);
}
