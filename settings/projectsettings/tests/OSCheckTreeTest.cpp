/*
 * Checks the check tree without a window: its layout, the conversion between conditions and check
 * states, and the way a changed item carries its family along. Most tests load a condition, change
 * items by their text and then compare either the condition words or the list of ticked items. The
 * word of an OS is found at its code minus 3, and All Future OSs is bit 0x8000 of word 0.
 */
#include "settings/projectsettings/OSCheckTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One-letter names keep the tables of clicks below short.
constexpr int T = COSCheckTree::kTicked;
constexpr int C = COSCheckTree::kCleared;
constexpr int P = COSCheckTree::kPartly;

OSCondition AllOS() {
    OSCondition condition(OS_CONDITION_WORDS, 0);
    COSConditionManager::SetAllOS(condition);
    return condition;
}

// Ticks or clears one item as a click does.
void Click(COSCheckTree& tree, const std::string& text, int state) {
    // Find gives -1 for an unknown text, which must not reach SetState as an index; the assertion
    // leaves the helper before that.
    const int index = tree.Find(text);
    ASSERT_GE(index, 0) << text;
    tree.SetState(index, state);
    tree.OnItemCheckChanged(index);
}

int StateOf(const COSCheckTree& tree, const std::string& text) { return tree.GetState(tree.Find(text)); }

// Lists parents as well as service packs, in tree order, so the expected lists below must follow
// that order.
std::vector<std::string> Ticked(const COSCheckTree& tree) {
    std::vector<std::string> ticked;
    for (size_t i = 0; i < tree.Count(); ++i)
        if (tree.GetState(int(i)) == T)
            ticked.push_back(tree.At(int(i)).text);
    return ticked;
}

TEST(OSCheckTreeTest, TheTreeHoldsEveryOSAndServicePack) {
    COSCheckTree tree;
    // Any OS, twelve systems, 32 service packs and All Future OSs, 46 items in all.
    EXPECT_EQ(tree.Count(), 1u + 12u + 32u + 1u);
    EXPECT_EQ(tree.At(1).text, "Windows XP");
    EXPECT_EQ(tree.At(2).text, "Windows XP SP 2");
    EXPECT_EQ(tree.At(tree.AllFutureOSs()).text, "All Future OSs");
    EXPECT_EQ(tree.At(tree.Find("Windows Server 2016 (All Future SP)")).bits, 0xFFFE);
}

TEST(OSCheckTreeTest, ClicksBecomeConditionsAndConditionsComeBack) {
    struct Row {
        const char* why;
        std::vector<std::pair<std::string, int>> clicks;
        // Expected words by index (every other word from Windows XP's on is 0 unless listed).
        uint16_t word0;
        std::vector<std::pair<size_t, uint16_t>> words;
        // A whole OS brings its own item and every service pack below it, as the Windows 10 row
        // shows.
        std::vector<std::string> tickedAfterReload;
    } rows[] = {
        {"only Windows 7 SP 1",
         {{"Any OS", C}, {"Windows 7 SP 1", T}},
         0x0000,
         {{OSCODE_WIN7 - 3u, 0x0002}},
         {"Windows 7 SP 1"}},
        {"XP's future service packs alone",
         {{"Any OS", C}, {"Windows XP (All Future SP)", T}},
         0x0000,
         {{OSCODE_WINXP - 3u, 0xFFFC}},
         {"Windows XP (All Future SP)"}},
        {"one whole OS and future OSs",
         {{"Any OS", C}, {"Windows 10", T}, {"All Future OSs", T}},
         0x8000,
         {{OSCODE_WIN10 - 3u, 0xFFFF}},
         {"Windows 10", "Windows 10 (No SP)", "Windows 10 (All Future SP)", "All Future OSs"}},
    };
    for (const Row& row : rows) {
        COSCheckTree tree;
        // Starts fully ticked, so the first click in each row, clearing Any OS, has to empty the
        // whole tree.
        tree.UpdateTreeFromCondition(AllOS());
        for (const auto& [text, state] : row.clicks)
            Click(tree, text, state);
        // Starts with every OS set rather than with zeros, so the comparison also shows that bits
        // of cleared items are removed.
        OSCondition condition = AllOS();
        tree.UpdateConditionFromTree(condition);
        // Only the bit of All Future OSs is compared; the rest of word 0 is left open.
        EXPECT_EQ(condition[0] & 0x8000, row.word0) << row.why;
        // Starts at Windows XP's word: while Any OS is partly ticked the tree writes only the
        // words of its own systems and the future bit, so nothing is expected of the words below.
        for (size_t word = OSCODE_WINXP - 3u; word < OS_CONDITION_WORDS; ++word) {
            uint16_t expected = 0;
            for (const auto& [index, value] : row.words)
                if (index == word)
                    expected = value;
            EXPECT_EQ(condition[word], expected) << row.why << ", word " << word;
        }
        COSCheckTree reloaded;
        reloaded.UpdateTreeFromCondition(condition);
        EXPECT_EQ(Ticked(reloaded), row.tickedAfterReload) << row.why;
        EXPECT_EQ(reloaded.GetState(COSCheckTree::kAnyOS), P) << row.why;
    }
}

TEST(OSCheckTreeTest, EveryOSAndNoOS) {
    COSCheckTree tree;
    tree.UpdateTreeFromCondition(AllOS());
    EXPECT_EQ(Ticked(tree).size(), tree.Count()) << "every item ticked";
    OSCondition condition(OS_CONDITION_WORDS, 0);
    tree.UpdateConditionFromTree(condition);
    EXPECT_EQ(condition[0], 0x8000);
    for (size_t word = 1; word < OS_CONDITION_WORDS; ++word)
        EXPECT_EQ(condition[word], 0xFFFF) << word;

    Click(tree, "Any OS", C);
    EXPECT_TRUE(Ticked(tree).empty());
    // The condition still holds every OS from the step before, so the cleared tree must actively
    // empty it.
    tree.UpdateConditionFromTree(condition);
    EXPECT_TRUE(COSConditionManager::IsNoOS(condition));
}

TEST(OSCheckTreeTest, ParentsFollowTheirChildren) {
    COSCheckTree tree;
    OSCondition condition(OS_CONDITION_WORDS, 0);
    // All bits but 0x0001, the one for no service pack, so Windows 8 starts partly ticked.
    condition[OSCODE_WIN8 - 3] = 0xFFFE;
    tree.UpdateTreeFromCondition(condition);
    EXPECT_EQ(StateOf(tree, "Windows 8"), P);
    EXPECT_EQ(Ticked(tree), std::vector<std::string>{"Windows 8 (All Future SP)"});

    Click(tree, "Windows 8 (No SP)", T);
    EXPECT_EQ(StateOf(tree, "Windows 8"), T) << "all its service packs ticked by hand";
    EXPECT_EQ(StateOf(tree, "Any OS"), P);

    const char* oses[] = {"Windows XP",          "Windows Server 2003",    "Windows Vista", "Windows Server 2008",
                          "Windows 7",           "Windows Server 2008 R2", "Windows 8",     "Windows Server 2012",
                          "Windows 8.1",         "Windows Server 2012 R2", "Windows 10",    "Windows Server 2016",
                          "All Future OSs"};
    // Any OS turns ticked only with the last click, since All Future OSs is its child too.
    for (const char* os : oses)
        Click(tree, os, T);
    EXPECT_EQ(StateOf(tree, "Any OS"), T);
}

TEST(OSCheckTreeTest, SpaceOnAPartlyTickedItemTicksItsFamily) {
    COSCheckTree tree;
    OSCondition condition(OS_CONDITION_WORDS, 0);
    // Bit 0x0002 is Vista's SP 1, one of four packs, which makes the OS partly ticked.
    condition[OSCODE_VISTA - 3] = 0x0002;
    tree.UpdateTreeFromCondition(condition);
    const int vista = tree.Find("Windows Vista");
    ASSERT_EQ(tree.GetState(vista), P);
    EXPECT_TRUE(tree.Toggle(vista, false));
    for (int child : tree.At(vista).children)
        EXPECT_EQ(tree.GetState(child), T) << tree.At(child).text;
    EXPECT_EQ(tree.GetState(vista), T);
    EXPECT_TRUE(tree.Toggle(vista, false));
    EXPECT_EQ(tree.GetState(vista), C);

    // With the fourth state: cleared -> ticked -> mixed -> cleared.
    EXPECT_TRUE(tree.Toggle(vista, true));
    EXPECT_EQ(tree.GetState(vista), T);
    EXPECT_TRUE(tree.Toggle(vista, true));
    EXPECT_EQ(tree.GetState(vista), COSCheckTree::kMixed);
    // Mixed is passed down to the service packs just as ticked and cleared are.
    EXPECT_EQ(tree.GetState(tree.At(vista).children.front()), COSCheckTree::kMixed);
    EXPECT_TRUE(tree.Toggle(vista, true));
    EXPECT_EQ(tree.GetState(vista), C);
}

TEST(OSCheckTreeTest, CheckStateRecordRoundTrips) {
    COSCheckTree tree;
    OSCondition condition(OS_CONDITION_WORDS, 0);
    condition[OSCODE_WIN7 - 3] = 0x0002;
    condition[0] = 0x8000;
    tree.UpdateTreeFromCondition(condition);
    COSCheckStates states{};
    tree.GetCheckStates(states);
    EXPECT_EQ(states.back(), T) << "All Future OSs last";

    COSCheckTree other;
    // This tree has never seen the condition, so the states of Windows 7 and Any OS checked below
    // are derived from the service packs alone.
    other.SetCheckStates(states);
    EXPECT_EQ(Ticked(other), (std::vector<std::string>{"Windows 7 SP 1", "All Future OSs"}));
    EXPECT_EQ(StateOf(other, "Windows 7"), P);
    EXPECT_EQ(StateOf(other, "Windows XP"), C);
    EXPECT_EQ(StateOf(other, "Any OS"), P);

    // All 33 entries ticked leave no child of Any OS that differs.
    states.fill(T);
    other.SetCheckStates(states);
    EXPECT_EQ(StateOf(other, "Any OS"), T);
}

} // namespace
