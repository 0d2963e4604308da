/*
 * Checks the named slots in which the program's services are installed, and the list through which
 * they can be found. A slot joins the list while it exists and reports whether it is filled.
 * CServiceScope swaps one service for the length of a block, while CServiceSnapshot puts back
 * several slots at once when it ends.
 */
#include "platform/ServiceSlot.h"

#include "platform/FolderPicker.h"
#include "platform/HelpTopics.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Gives null when no slot has the name, which the tests use to show that a destroyed slot has left
// the list.
const CServiceSlotBase* Listed(const std::string& name) {
    for (const CServiceSlotBase* slot : ListServiceSlots())
        if (slot->Name() == name)
            return slot;
    return nullptr;
}

struct Defaults {
    int level = 0;
};

} // namespace

TEST(ServiceSlot, EverySlotIsListedByNameAndSaysWhetherItIsFilled) {
    // Slots of static storage are listed from the start, filled or not.
    const CServiceSlotBase* picker = Listed("folder picker");
    const CServiceSlotBase* help = Listed("help topic handler");
    ASSERT_TRUE(picker);
    ASSERT_TRUE(help);
    EXPECT_FALSE(picker->IsFilled());
    CScriptedFolderPicker scripted;
    {
        CServiceScope<CFolderPicker> scope(&scripted);
        EXPECT_TRUE(picker->IsFilled());
    }
    EXPECT_FALSE(picker->IsFilled()) << "the scope put the empty slot back";

    // A slot of plain values counts as filled once a value was installed.
    {
        CServiceSlot<Defaults> defaults("test defaults");
        CServiceSlot<std::function<void()>> hook("test hook");
        EXPECT_FALSE(defaults.IsFilled());
        defaults.Install(Defaults{});
        EXPECT_TRUE(defaults.IsFilled());
        hook.Install([] {});
        EXPECT_TRUE(hook.IsFilled());
        // An empty std::function counts as nothing installed, so installing one empties the slot
        // again.
        hook.Install({});
        EXPECT_FALSE(hook.IsFilled());
        EXPECT_TRUE(Listed("test defaults"));
    }
    EXPECT_FALSE(Listed("test defaults")) << "a slot that is gone is no longer listed";

    // Strictly rising names prove both the order and that no name occurs twice.
    const auto slots = ListServiceSlots();
    for (size_t i = 1; i < slots.size(); ++i)
        EXPECT_LT(std::string(slots[i - 1]->Name()), std::string(slots[i]->Name()))
            << "listed in order of name, each name once";
}

TEST(ServiceSlot, ASnapshotPutsBackEverySlotItTook) {
    CScriptedFolderPicker first, second;
    CServiceScope<CFolderPicker> outer(&first);
    CServiceSlot<Defaults> defaults("test defaults");
    {
        // Taken after outer and defaults are set up, so the state it restores has first installed
        // and defaults unfilled, not every slot empty.
        CServiceSnapshot snapshot;
        CFolderPicker::Install(&second);
        SetHelpTopicHandler([](const std::string&) { return true; });
        defaults.Install(Defaults{7});
        EXPECT_TRUE(ShowHelpTopic("ANY"));
    }
    EXPECT_EQ(CFolderPicker::Current(), &first);
    EXPECT_FALSE(ShowHelpTopic("ANY")) << "the handler installed after the snapshot is gone";
    EXPECT_EQ(defaults.Get().level, 0);
    EXPECT_FALSE(defaults.IsFilled());
}
