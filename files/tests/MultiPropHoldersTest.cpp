// The value holders that edit one property of several selected entries at once.
#include "builder/config/MultiPropBuildConfigs.h"
#include "files/MultiPropCheckbox.h"
#include "files/MultiPropCombo.h"
#include "files/MultiPropInstallOrder.h"
#include "files/MultiPropOS.h"
#include "files/MultiPropPackages.h"
#include "files/MultiPropString.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

using Names = std::vector<std::string>;

// AddValue returns true when the text is new to the holder. The spelling met first is the one kept
// and shown.
TEST(MultiPropString, TextsDifferingOnlyInCaseAreCollectedOnce) {
    CMultiPropString holder;
    EXPECT_TRUE(holder.AddValue("Readme"));
    EXPECT_FALSE(holder.AddValue("README"));
    EXPECT_FALSE(holder.AddValue("readme"));
    // In Windows-1252 the bytes E9 and C9 are the small and capital e with acute accent, so the
    // comparison must fold accented letters too, not just A to Z.
    EXPECT_TRUE(holder.AddValue("Licence \xE9t\xE9"));
    EXPECT_FALSE(holder.AddValue("LICENCE \xC9T\xC9"));
    EXPECT_EQ(holder.GetCollectedValuesText(), "Readme\r\nLicence \xE9t\xE9\r\n");
    // Once case-sensitive is set, case tells texts apart.
    holder.m_bCaseSensitive = true;
    // Compared exactly, "README" is new although "Readme" is already held, while the second
    // "Readme" still counts as a repeat.
    EXPECT_TRUE(holder.AddValue("README"));
    EXPECT_FALSE(holder.AddValue("Readme"));
    // Unset again, every text collected meanwhile counts without case.
    holder.m_bCaseSensitive = false;
    EXPECT_FALSE(holder.AddValue("readME"));
    // A copy (as an edit dialog gets) goes on collecting as the holder does.
    CMultiPropString copy = holder;
    // The copy must bring along what was collected before, otherwise this text would be taken as
    // new.
    EXPECT_FALSE(copy.AddValue("licence \xE9t\xE9"));
    EXPECT_TRUE(copy.AddValue("Other"));
    EXPECT_EQ(copy.GetCollectedValuesText(), "Readme\r\nLicence \xE9t\xE9\r\nREADME\r\nOther\r\n");
}

// Runs one text through Apply, GetDescription and GetPreviewText for each mode, so the three
// cannot drift apart. An unknown mode, here 9, leaves the text alone and says so.
TEST(MultiPropString, EachModeChangesTheTextAndSaysWhatItDoes) {
    struct Case {
        int mode;
        const char* text;
        const char* replace;
        // Matters for the replace mode: without it all three spellings of "app" are replaced, with
        // it just the one written the same way.
        bool caseSensitive;
        const char* input;
        const char* output;
        const char* description;
    };
    const Case cases[] = {
        {0, "x", "", false, "App", "App", "Use original values"},
        {1, "New", "", false, "App", "New", "Change all to <New>"},
        {2, " v2", "", false, "App", "App v2", "Append < v2> to all"},
        {3, "My ", "", false, "App", "My App", "Prepend <My > to all"},
        {4, "app", "Tool", false, "App app APP", "Tool Tool Tool", "Search for <app> and replace with <Tool>"},
        {4, "app", "Tool", true, "App app APP", "App Tool APP", "Search for <app> and replace with <Tool> (case-sensitive)"},
        {9, "x", "", false, "App", "App", "Unknown modify mode; using original values"},
    };
    for (const Case& c : cases) {
        CMultiPropString holder;
        holder.AddValue(c.input);
        // A second text gives the preview two lines.
        holder.AddValue("other");
        holder.m_nModifyMode = c.mode;
        holder.m_strText = c.text;
        holder.m_strReplace = c.replace;
        holder.m_bCaseSensitive = c.caseSensitive;
        std::string value = c.input;
        holder.Apply(value);
        EXPECT_EQ(value, c.output) << c.mode << c.caseSensitive;
        EXPECT_EQ(holder.GetDescription(), c.description);
        // The preview has one line per collected text in the order of collection, and equal
        // results are not merged: "Change all" to "New" shows "New" twice.
        EXPECT_EQ(holder.GetPreviewText(), std::string(c.output) + "\r\n" + holder.GetModifiedValue("other") + "\r\n");
    }
}

// Both holders compare the entries' values. Agreement shows the common value, and disagreement
// shows a state that Apply treats as "leave alone".
TEST(MultiPropFlagsAndChoices, AgreementDecidesWhatTheBoxShowsAndWhatApplyChanges) {
    struct Case {
        std::vector<int> values;
        // 0 is cleared, 1 is checked and 2 is mixed; -1 marks rows whose values are no flags, for
        // which the check box part is skipped.
        int checkState;    // the check box's state after collecting
        // The shared value plus one, because selection 0 is kept for mixed values: entries that
        // all hold 2 select 3, while 2 and 4 together select 0.
        int comboSelection; // the drop-down list's selection after collecting
    };
    const Case cases[] = {
        {{1}, 1, 2},
        {{0, 0}, 0, 1},
        {{1, 1, 0}, 2, 0},
        {{0, 1, 1}, 2, 0},
        {{2, 2}, -1, 3},
        {{2, 4}, -1, 0},
    };
    for (const Case& c : cases) {
        CMultiPropCombo combo;
        for (int value : c.values)
            combo.AddValue(value);
        EXPECT_EQ(combo.m_nSelection, c.comboSelection) << ::testing::PrintToString(c.values);
        for (int value : c.values) {
            // Apply changes a byte in place, so the value goes into a byte first and is compared
            // again afterwards.
            uint8_t byte = uint8_t(value);
            combo.Apply(byte);
            // Unchanged: a uniform choice rewrites itself, a mixed one is left alone.
            EXPECT_EQ(byte, value);
        }
        if (c.checkState < 0)
            continue;
        CMultiPropCheckbox box;
        for (int value : c.values)
            box.AddValue(value);
        EXPECT_EQ(box.m_nState, c.checkState) << ::testing::PrintToString(c.values);
        for (int value : c.values) {
            uint8_t byte = uint8_t(value);
            box.Apply(byte);
            EXPECT_EQ(byte, value);
        }
    }
    // The user's choice reaches every entry; a selection beyond any byte changes nothing.
    CMultiPropCheckbox box;
    box.AddValue(1);
    box.AddValue(0);
    // Stands for the user's click: the box was mixed after 1 and 0, and setting the state makes
    // Apply write 1.
    box.m_nState = CMultiPropCheckbox::checked;
    uint8_t flag = 0;
    box.Apply(flag);
    EXPECT_EQ(flag, 1);
    CMultiPropCombo combo;
    combo.AddValue(2);
    // Selection 1 means value 0, so the entry's 2 is overwritten with 0.
    combo.m_nSelection = 1;
    uint8_t choice = 2;
    combo.Apply(choice);
    EXPECT_EQ(choice, 0);
    combo.m_nSelection = 257;
    combo.Apply(choice);
    EXPECT_EQ(choice, 0);
}

// Distinct orders are kept sorted, whatever the order of arrival, while the item count also
// includes repeats.
TEST(MultiPropInstallOrder, OrdersAreCollectedAscendingOnceAndCounted) {
    CMultiPropInstallOrder holder;
    EXPECT_TRUE(holder.AddValue(1000));
    EXPECT_TRUE(holder.AddValue(500));
    EXPECT_FALSE(holder.AddValue(1000));
    EXPECT_EQ(holder.m_CollectedOrders, (std::vector<int32_t>{500, 1000}));
    // Three entries but two distinct orders. Renumbering gives a number to every entry, so it
    // needs this count and not the length of the list.
    EXPECT_EQ(holder.m_nItemCount, 3);
    EXPECT_EQ(holder.GetCollectedValuesText(), "500\r\n1000\r\n");
}

// Results beyond the range stop at its end instead of wrapping. Modes 0 and 7 leave the order as
// it was.
TEST(MultiPropInstallOrder, ChangesStayInTheSigned32BitRange) {
    struct Case {
        int mode;
        int32_t value;
        int32_t order;
        int32_t result;
    };
    const Case cases[] = {
        {1, 7, 1000, 7},
        {2, 10, 1000, 1010},
        {2, INT_MAX, 10, INT_MAX},
        {2, -10, INT_MIN + 5, INT_MIN},
        {3, 10, 1000, 990},
        {3, 5, -2147483647, INT_MIN},
        {3, -10, INT_MAX - 5, INT_MAX},
        {3, INT_MIN, 0, INT_MAX},
        {0, 10, 1000, 1000},
        {7, 10, 1000, 1000},
    };
    // The hardest row subtracts INT_MIN from 0: the true result is 2147483648, which 32 bits
    // cannot hold, so the sum needs a wider type before it is cut to INT_MAX.
    for (const Case& c : cases) {
        CMultiPropInstallOrder holder;
        holder.AddValue(c.order);
        holder.m_nModifyMode = c.mode;
        holder.m_nValue = c.value;
        int32_t order = c.order;
        holder.Apply(order);
        EXPECT_EQ(order, c.result) << c.mode << " " << c.value << " " << c.order;
    }
}

// Renumbering hands out start, start + step and so on by position, regardless of the order an
// entry had. The preview must announce the same numbers that Apply then gives.
TEST(MultiPropInstallOrder, RenumberingGivesTheSameNumbersToThePreviewAndTheChange) {
    struct Case {
        int32_t start;
        int32_t step;
        // Listed ascending, so with a negative step it runs opposite to the applied numbers: 100,
        // 90, 80 is shown as 80, 90, 100.
        std::string preview;
        std::vector<int32_t> applied; // in selection order
    };
    // In the last row the third number would be 2147483497 + 200 = 2147483697, so both preview and
    // change stop at 2147483647.
    const Case cases[] = {
        {100, 10, "100\r\n110\r\n120\r\n", {100, 110, 120}},
        {100, -10, "80\r\n90\r\n100\r\n", {100, 90, 80}},
        {INT_MAX - 150, 100, "2147483497\r\n2147483597\r\n2147483647\r\n", {INT_MAX - 150, INT_MAX - 50, INT_MAX}},
    };
    for (const Case& c : cases) {
        CMultiPropInstallOrder holder;
        // The repeated 1000 is meant: three entries need three numbers although just two orders
        // are collected.
        for (int32_t order : {1000, 500, 1000})
            holder.AddValue(order);
        holder.m_nModifyMode = CMultiPropInstallOrder::renumber;
        holder.m_nValue = c.start;
        holder.m_nStep = c.step;
        EXPECT_EQ(holder.GetDescription(),
                  "Renumber from <" + std::to_string(c.start) + "> in steps of <" + std::to_string(c.step) + ">");
        // The second pass shows that the numbering starts over once all entries have had their
        // number, and that asking for a preview does not use any numbers up.
        for (int pass = 0; pass < 2; ++pass) {
            EXPECT_EQ(holder.GetPreviewText(), c.preview) << c.step << " pass " << pass;
            std::vector<int32_t> applied;
            for (int32_t order : {1000, 500, 1000}) {
                // The two entries of order 1000 come out different, 100 and 120 in the first row,
                // since the place in the selection decides.
                holder.Apply(order);
                applied.push_back(order);
            }
            EXPECT_EQ(applied, c.applied) << c.step << " pass " << pass;
        }
    }
}

// Previews are made from the distinct orders and are sorted, not shown in the order of collection.
TEST(MultiPropInstallOrder, PreviewsOfTheOtherModes) {
    CMultiPropInstallOrder holder;
    for (int32_t order : {1000, 500})
        holder.AddValue(order);
    holder.m_nModifyMode = CMultiPropInstallOrder::changeAll;
    holder.m_nValue = 7;
    // Both orders become 7 and the preview names that result once, unlike the text holder, which
    // repeats equal lines.
    EXPECT_EQ(holder.GetPreviewText(), "7\r\n");
    holder.m_nModifyMode = CMultiPropInstallOrder::subtract;
    EXPECT_EQ(holder.GetPreviewText(), "493\r\n993\r\n");
    EXPECT_EQ(holder.GetDescription(), "Subtract <7> from all");
}

// A pair is an operating system code with a mask, and its state tells whether none, all or some of
// the entries hold it. States are addressed by the pair's index in Pairs().
TEST(MultiPropOS, EachPairIsHeldByNoneEveryOrSomeEntries) {
    const auto& pairs = CMultiPropOS::Pairs();
    // Stops the test here if the count is wrong, because the indexes used below go up to 32.
    ASSERT_EQ(pairs.size(), 33u);
    EXPECT_EQ(pairs[15].code, OSCODE_WIN7);
    EXPECT_EQ(pairs[15].mask, 0x0002);
    EXPECT_EQ(pairs[32].code, OSCODE_ANY_FUTURE_OS);
    COSConditionManager os;
    OSCondition withSp1, without;
    // A new condition holds every OS; these hold only what is added.
    for (OSCondition* condition : {&withSp1, &without}) {
        // The condition is prepared first and emptied afterwards; left full, both entries would
        // hold every pair and no state but "every" could arise.
        os.PrepareCondition(*condition, OS_CONDITION_WORDS);
        COSConditionManager::ClearAllOS(*condition);
    }
    os.AddCondition(withSp1, OSCODE_WIN7, 0x0002);
    os.AddCondition(withSp1, OSCODE_WIN10, 0x0001);
    os.AddCondition(without, OSCODE_WIN10, 0x0001);
    os.AddCondition(without, OSCODE_ANY_FUTURE_OS, 0xFFFF);

    CMultiPropOS holder;
    holder.AddValue(withSp1);
    holder.AddValue(without);
    for (size_t i = 0; i < pairs.size(); ++i) {
        // Pair 28 is the Windows 10 one that both entries hold. Pairs 15 and 32 are held by one
        // entry each, and the rest by neither.
        const int expected = i == 15 || i == 32 ? CMultiPropOS::some : i == 28 ? CMultiPropOS::every : CMultiPropOS::none;
        EXPECT_EQ(holder.m_States[i], expected) << i;
    }
    // Unchanged states rewrite each entry as it was.
    for (OSCondition* condition : {&withSp1, &without}) {
        // Works on a copy, so the untouched condition remains for comparison.
        OSCondition changed = *condition;
        holder.Apply(changed);
        for (const auto& pair : pairs)
            EXPECT_EQ(os.HasCondition(changed, pair.code, pair.mask), os.HasCondition(*condition, pair.code, pair.mask));
    }
    // Every entry on Windows 8.1, none on Windows 10.
    holder.m_States[24] = CMultiPropOS::every;
    // Setting a state is what the user's click amounts to: "every" adds the pair, "none" removes
    // it and "some" leaves the entry as it is.
    holder.m_States[28] = CMultiPropOS::none;
    holder.Apply(without);
    EXPECT_TRUE(os.HasCondition(without, OSCODE_WIN81, 0x0001));
    EXPECT_FALSE(os.HasCondition(without, OSCODE_WIN10, 0x0001));
    // Pair 32 is still "some", so this entry keeps the future systems it had.
    EXPECT_TRUE(os.HasCondition(without, OSCODE_ANY_FUTURE_OS, 0xFFFF));
}

// Sorts the project's configurations into three lists by how many entries are built in them. An
// entry listing "All" counts as being in each configuration, so beside an entry with just A it
// puts B and C into the "some" list.
TEST(MultiPropBuildConfigs, ConfigurationsInEverySomeAndNoEntry) {
    CBuildConfigManager configs;
    for (const char* name : {"A", "B", "C"})
        configs.AddBuildConfig(name);
    struct Case {
        std::vector<Names> items;
        Names every, some, none;
    };
    const Case cases[] = {
        {{{"A"}, {"A", "B"}}, {"A"}, {"B"}, {"C"}},
        {{{"A"}}, {"A"}, {}, {"B", "C"}},
        {{{"All"}, {"A"}}, {"A"}, {"B", "C"}, {}},
        {{{}, {"C"}}, {}, {"C"}, {"A", "B"}},
    };
    for (const Case& c : cases) {
        CMultiPropBuildConfigs holder;
        // Must be set before AddValue: the names to sort come from the manager, and without it
        // nothing is collected.
        holder.m_pManager = &configs;
        for (const Names& item : c.items)
            holder.AddValue(item);
        EXPECT_EQ(holder.m_InEvery, c.every) << ::testing::PrintToString(c.items);
        EXPECT_EQ(holder.m_InSome, c.some) << ::testing::PrintToString(c.items);
        EXPECT_EQ(holder.m_InNone, c.none) << ::testing::PrintToString(c.items);
        // Applying what was collected gives every item back its own list.
        for (const Names& item : c.items) {
            Names applied = item;
            holder.Apply(applied);
            // Membership is compared and not the list itself, so an entry written as "All" passes
            // however its list is spelled afterwards.
            for (const char* name : {"A", "B", "C"})
                EXPECT_EQ(CBuildConfigManager::IsInConfig(&configs, name, applied),
                          CBuildConfigManager::IsInConfig(&configs, name, item));
        }
    }
    // The user moves B to every entry and A to none.
    CMultiPropBuildConfigs holder{{"B"}, {"C"}, {"A"}, &configs};
    // A is in the "none" list and goes, C is in the "some" list and stays, and B is missing and is
    // added at the end, which gives C, B.
    Names item{"A", "C"};
    holder.Apply(item);
    EXPECT_EQ(item, (Names{"C", "B"}));
    // Without the project's configurations nothing is collected or changed.
    CMultiPropBuildConfigs inert;
    inert.AddValue({"A"});
    EXPECT_TRUE(inert.m_InEvery.empty());
    // Even with A listed for removal, Apply must leave the entry alone while no manager is set.
    inert.m_InNone = {"A"};
    Names kept{"A"};
    inert.Apply(kept);
    EXPECT_EQ(kept, Names{"A"});
}

// There is no manager here: the lists grow from the packages the entries name, so a package nobody
// has appears in neither.
TEST(MultiPropPackages, SharedPackagesAndThoseOfSomeEntries) {
    CMultiPropPackages holder;
    EXPECT_TRUE(holder.AddValue({"P1"}));
    EXPECT_FALSE(holder.AddValue({"P1", "P2"}));
    EXPECT_FALSE(holder.AddValue({"P2", "p1"})) << "names are compared exactly";
    EXPECT_EQ(holder.m_InEvery, Names{});
    // The third entry lacks P1, which until then was in every entry. It moves behind P2 and the
    // newly met "p1", which is another name because of its case.
    EXPECT_EQ(holder.m_InSome, (Names{"P2", "p1", "P1"}));

    CMultiPropPackages two;
    two.AddValue({"P1"});
    two.AddValue({"P1", "P2"});
    EXPECT_EQ(two.m_InEvery, Names{"P1"});
    EXPECT_EQ(two.m_InSome, Names{"P2"});
    // P1 cleared on the page: it goes from both entries, P2 stays where it was.
    two.m_InEvery.clear();
    Names first{"P1"}, second{"P1", "P2"};
    // P1 is now in neither list, and Apply removes such a package. P2 is still in the "some" list,
    // so the second entry keeps it and the first does not gain it.
    two.Apply(first);
    two.Apply(second);
    EXPECT_EQ(first, Names{});
    EXPECT_EQ(second, Names{"P2"});
    // P3 checked: every entry gets it once.
    two.m_InEvery = {"P3"};
    // The second entry already has P3 before Apply runs, so a plain append would leave it there
    // twice.
    second.push_back("P3");
    two.Apply(first);
    two.Apply(second);
    EXPECT_EQ(first, Names{"P3"});
    EXPECT_EQ(second, (Names{"P2", "P3"}));
}
