/*
 * Checks how a tree of check boxes turns lists of configuration names into states and back. The
 * tests put names into m_configs or a CMultiPropBuildConfigs, load them, press Space where a
 * user's change is wanted, then compare the states and the lists saved. The states read here are 1
 * for clear, 2 for checked, 3 for a parent whose children differ and 4 for the fourth state.
 */
#include "builder/config/MultiPropBuildConfigs.h"
#include "builder/ui/BuildConfigCheckTreeCtrl.h"
#include "platform/qt/ModalDriver.h"
#include "platform/qt/QtText.h"

#include <gtest/gtest.h>

namespace {

using Names = CBuildConfigNameList;

class BuildConfigCheckTree : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"A", "B", "C"})
            m_manager.AddBuildConfig(name);
        m_tree.SetManager(&m_manager);
    }
    // The root's state, then each child's.
    std::vector<int> States() const {
        QTreeWidgetItem* root = m_tree.GetRootItem();
        std::vector<int> states{m_tree.GetCheckState(root)};
        for (int i = 0; i < root->childCount(); ++i)
            states.push_back(m_tree.GetCheckState(root->child(i)));
        return states;
    }
    // The key goes to the tree as a whole, so the item must be made current first for Space to act
    // on it.
    void PressSpaceOn(QTreeWidgetItem* item) {
        m_tree.setCurrentItem(item);
        SendKey(&m_tree, Qt::Key_Space);
    }
    // GetCheckedConfigs writes its result into m_configs, so calling this replaces the list the
    // test had loaded.
    Names Saved() {
        m_tree.GetCheckedConfigs();
        return m_tree.m_configs;
    }

    CBuildConfigManager m_manager;
    CBuildConfigCheckTreeCtrl m_tree;
};

// Saving normalises the list. {"C", "A"} shows as root 3 with children 2, 1, 2 and comes back in
// tree order as {"A", "C"}, while naming all three configurations comes back as "All".
TEST_F(BuildConfigCheckTree, ListsShowAndSaveBack) {
    const struct {
        Names shown;
        std::vector<int> states;
        Names saved;
    } cases[] = {
        {{"All"}, {2, 2, 2, 2}, {"All"}},
        {{"A", "B", "C"}, {2, 2, 2, 2}, {"All"}},
        {{}, {1, 1, 1, 1}, {}},
        {{"C", "A"}, {3, 2, 1, 2}, {"A", "C"}},
        // A name no configuration has is not kept.
        {{"B", "Gone"}, {3, 1, 2, 1}, {"B"}},
    };
    for (const auto& c : cases) {
        m_tree.m_configs = c.shown;
        m_tree.SetCheckedConfigs();
        EXPECT_EQ(States(), c.states) << CBuildConfigManager::JoinConfigNames(c.shown, ",");
        EXPECT_EQ(Saved(), c.saved) << CBuildConfigManager::JoinConfigNames(c.shown, ",");
    }
}

TEST_F(BuildConfigCheckTree, UserChecksReachChildrenAndAncestors) {
    QTreeWidgetItem* root = m_tree.GetRootItem();
    m_tree.m_configs = {"All"};
    m_tree.SetCheckedConfigs();

    // Child 1 is B, so clearing it leaves A and C checked, the root in state 3, and the single
    // "All" replaced by the two names.
    PressSpaceOn(root->child(1));
    EXPECT_EQ(States(), (std::vector<int>{3, 2, 1, 2}));
    EXPECT_EQ(Saved(), (Names{"A", "C"}));

    // Checking the last child one by one gives "All", not the names.
    PressSpaceOn(root->child(1));
    EXPECT_EQ(States(), (std::vector<int>{2, 2, 2, 2}));
    EXPECT_EQ(Saved(), (Names{"All"}));

    // The root is fully checked at this point, so Space clears it and every child with it.
    PressSpaceOn(root);
    EXPECT_EQ(States(), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_TRUE(Saved().empty());
}

// From state 3 the root goes to checked rather than clear, so A and C join B and the saved list
// becomes "All".
TEST_F(BuildConfigCheckTree, SpaceOnAPartlyCheckedRootChecksEverything) {
    m_tree.m_configs = {"B"};
    m_tree.SetCheckedConfigs();
    PressSpaceOn(m_tree.GetRootItem());
    EXPECT_EQ(States(), (std::vector<int>{2, 2, 2, 2}));
    EXPECT_EQ(Saved(), (Names{"All"}));
}

TEST_F(BuildConfigCheckTree, TheFourthStateKeepsMembershipsOfSeveralItems) {
    m_tree.m_bAllowFourthState = true;
    // The three lists are the names in every item, in some and in none. A therefore shows 2, B
    // shows 4, C shows 1, and the root shows 3 because its children differ.
    CMultiPropBuildConfigs holder{{"A"}, {"B"}, {"C"}};
    m_tree.SetCheckedConfigsMulti(holder);
    EXPECT_EQ(States(), (std::vector<int>{3, 2, 4, 1}));

    CMultiPropBuildConfigs saved;
    m_tree.GetCheckedConfigsMulti(saved);
    EXPECT_EQ(saved.m_InEvery, (Names{"A"}));
    EXPECT_EQ(saved.m_InSome, (Names{"B"}));
    EXPECT_EQ(saved.m_InNone, (Names{"C"}));

    // Space cycles clear, checked, fourth state.
    QTreeWidgetItem* c = m_tree.GetRootItem()->child(2);
    // C starts clear, so two presses take it from 1 to 2 and then to 4.
    PressSpaceOn(c);
    EXPECT_EQ(m_tree.GetCheckState(c), 2);
    PressSpaceOn(c);
    EXPECT_EQ(m_tree.GetCheckState(c), 4);

    // Some items in every configuration: the whole tree shows the fourth state and saves so.
    m_tree.SetCheckedConfigsMulti({{}, {"All"}, {}});
    EXPECT_EQ(States(), (std::vector<int>{4, 4, 4, 4}));
    // The holder is the one filled above with A, B and C, so the empty lists below also show that
    // saving replaces old contents.
    m_tree.GetCheckedConfigsMulti(saved);
    EXPECT_EQ(saved.m_InSome, (Names{"All"}));
    EXPECT_TRUE(saved.m_InEvery.empty() && saved.m_InNone.empty());
}

TEST(BuildConfigCheckTreeWithoutManager, ShowsOnlyTheRootAndLeavesTheListAlone) {
    CBuildConfigCheckTreeCtrl tree;
    tree.FillTree();
    EXPECT_EQ(tree.topLevelItemCount(), 1);
    EXPECT_EQ(FromQt(tree.GetRootItem()->text(0)), "All Build Configurations");
    // With no manager there are no children to read names from, and saving must not take that for
    // an empty selection.
    tree.m_configs = {"X"};
    tree.GetCheckedConfigs();
    EXPECT_EQ(tree.m_configs, (Names{"X"}));
}

} // namespace
