#include "model/document/Undo.h"
#include "platform/Archive.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// An owner whose whole state is a list of strings, with a memory cap in bytes.
class CListOwner : public CUndo {
public:
    explicit CListOwner(int levels = 25) : CUndo(levels, 4096) {}

    std::vector<std::string> items;
    size_t limit = 0;

    Bytes State() {
        Bytes bytes;
        Store(bytes);
        return bytes;
    }

protected:
    void SerializeState(CArchive& ar) override {
        if (ar.IsStoring())
            ar.WriteStringList(items);
        else
            items = ar.ReadStringList();
    }
    void DeleteState() override { items.clear(); }
    size_t GetUndoMemoryLimit() const override { return limit; }
};

std::string RandomText(std::mt19937& random, size_t size) {
    std::string text(size, '\0');
    for (char& c : text)
        c = char(random());
    return text;
}

// A small edit of the kinds that move chunk boundaries: a changed, inserted or removed item
// anywhere, including the first and last.
void EditSomewhere(std::vector<std::string>& items, std::mt19937& random, int n) {
    const size_t at = items.empty() ? 0 : random() % items.size();
    switch (n % 5) {
    case 0:
        items[at] += "-changed" + std::to_string(n);
        break;
    case 1:
        items.insert(items.begin() + at, "inserted item " + std::to_string(n));
        break;
    case 2:
        items.erase(items.begin() + at);
        break;
    case 3:
        items.insert(items.begin(), "first " + std::to_string(n));
        break;
    default:
        items.back() = RandomText(random, 300);
        break;
    }
}

} // namespace

TEST(Undo, EveryStateComesBackExactlyWhileSnapshotsShareWhatDidNotChange) {
    std::mt19937 random(7);
    CListOwner owner;
    for (int i = 0; i < 5000; ++i)
        owner.items.push_back("C:\\Projects\\Sample\\bin\\module" + std::to_string(i * 7919 % 100003) + ".dll");
    owner.SaveUndoState();
    const size_t oneState = owner.GetHeldBytes();
    std::vector<Bytes> states{owner.State()};
    for (int n = 0; n < 30; ++n) {
        EditSomewhere(owner.items, random, n);
        owner.SaveUndoState();
        states.push_back(owner.State());
    }
    ASSERT_EQ(owner.GetUndoCount(), 26u);
    // The 25 earlier states of about 200 KB each cost less than one more: each keeps only
    // the chunks around its edit, packed, and the cuts after an edit meet the old ones again.
    EXPECT_LT(owner.GetHeldBytes() - oneState, states[0].size()) << owner.GetHeldBytes();

    for (int step = 1; step <= 25; ++step) {
        owner.Undo();
        ASSERT_EQ(owner.State(), states[30 - step]) << "undo step " << step;
    }
    EXPECT_FALSE(owner.CanUndo());
    for (int step = 1; step <= 25; ++step) {
        owner.Redo();
        ASSERT_EQ(owner.State(), states[5 + step]) << "redo step " << step;
    }
    EXPECT_FALSE(owner.CanRedo());

    // A new edit after undoing builds on the state that undo brought back, whose chunks had
    // been packed away as history.
    for (int step = 0; step < 10; ++step)
        owner.Undo();
    ASSERT_EQ(owner.State(), states[20]);
    EditSomewhere(owner.items, random, 0);
    owner.SaveUndoState();
    const Bytes edited = owner.State();
    owner.Undo();
    EXPECT_EQ(owner.State(), states[20]);
    owner.Undo();
    EXPECT_EQ(owner.State(), states[19]);
    owner.Redo();
    owner.Redo();
    EXPECT_EQ(owner.State(), edited);
}

TEST(Undo, StatesOfEverySizeComeBackExactly) {
    // Empty, smaller than one chunk, and large blocks that repeat themselves or never do.
    std::mt19937 random(11);
    const std::string repeated(200000, 'x');
    const std::vector<std::vector<std::string>> states = {
        {},
        {"one"},
        {RandomText(random, 3000)},
        {repeated},
        {RandomText(random, 300000)},
        {repeated, repeated, "tail"},
        {},
    };
    CListOwner owner;
    std::vector<Bytes> stored;
    for (const auto& state : states) {
        owner.items = state;
        owner.SaveUndoState();
        stored.push_back(owner.State());
    }
    for (size_t i = states.size() - 1; i-- > 0;) {
        owner.Undo();
        ASSERT_EQ(owner.items, states[i]) << "state " << i;
    }
    for (size_t i = 1; i < states.size(); ++i) {
        owner.Redo();
        ASSERT_EQ(owner.State(), stored[i]) << "state " << i;
    }
}

TEST(Undo, MemoryCapDropsTheOldestLevelsFirstAndNeverTheCurrentState) {
    // Each state is one block of bytes that neither compresses nor matches another state, so
    // every level costs one block; the current state is held once, in the buffer that the
    // states are stored in.
    constexpr size_t kBlock = 32768;
    struct Row {
        const char* why;
        double capInBlocks;
        size_t levels;
    } rows[] = {
        {"without a cap only the level limit counts", 0, 9},
        {"four and a half blocks hold the current state and three before it", 4.5, 3},
        {"a cap smaller than the current state still keeps it", 0.5, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        std::mt19937 random(3);
        CListOwner owner;
        owner.limit = size_t(row.capInBlocks * kBlock);
        std::vector<std::string> blocks;
        for (int n = 0; n < 10; ++n) {
            blocks.push_back(RandomText(random, kBlock));
            owner.items = {blocks.back()};
            owner.SaveUndoState();
            if (owner.limit) {
                EXPECT_TRUE(owner.GetHeldBytes() <= owner.limit || owner.GetUndoCount() == 1) << "edit " << n;
            }
        }
        ASSERT_EQ(owner.GetUndoCount() - 1, row.levels);
        // The levels kept are the newest ones, in order.
        for (size_t step = 1; step <= row.levels; ++step) {
            owner.Undo();
            ASSERT_EQ(owner.items, std::vector<std::string>{blocks[9 - step]}) << "undo step " << step;
        }
        EXPECT_FALSE(owner.CanUndo());
        owner.Undo();
        EXPECT_EQ(owner.items, std::vector<std::string>{blocks[9 - row.levels]});
        for (size_t step = 1; step <= row.levels; ++step)
            owner.Redo();
        EXPECT_EQ(owner.items, std::vector<std::string>{blocks[9]});
    }
}

TEST(Undo, LoweringTheLevelsKeepsTheNewestLimitPlusOneSnapshots) {
    CListOwner owner(25);
    for (int i = 0; i < 5; ++i) {
        owner.items.push_back("item " + std::to_string(i));
        owner.SaveUndoState();
    }
    ASSERT_EQ(owner.GetUndoCount(), 5u);
    owner.SetLevels(8);
    EXPECT_EQ(owner.GetUndoCount(), 5u) << "a limit above what is stored drops nothing";
    owner.SetLevels(3);
    EXPECT_EQ(owner.GetUndoCount(), 4u) << "25 to 3 with 5 stored keeps 4";
    owner.Undo();
    EXPECT_EQ(owner.items.size(), 4u) << "the newest states stay";
    owner.SetLevels(0);
    EXPECT_EQ(owner.GetUndoCount(), 1u) << "the current state always stays";
    owner.SetLevels(20);
    EXPECT_EQ(owner.GetUndoCount(), 1u) << "raising the limit drops nothing";
}

TEST(Undo, RedoStatesOutliveTheUndoListThatSharedTheirChunks) {
    // The redo states share most chunks with the current state; emptying the undo list must
    // leave them whole, and with no level limit a redo still restores them exactly.
    std::mt19937 random(13);
    for (int levels : {25, 0}) {
        SCOPED_TRACE(levels);
        CListOwner owner(25);
        for (int i = 0; i < 3000; ++i)
            owner.items.push_back("C:\\Projects\\Sample\\lib\\part" + std::to_string(i) + ".dat");
        std::vector<Bytes> states;
        for (int n = 0; n < 3; ++n) {
            EditSomewhere(owner.items, random, n);
            owner.SaveUndoState();
            states.push_back(owner.State());
        }
        owner.Undo();
        owner.Undo();
        ASSERT_EQ(owner.State(), states[0]);
        owner.ClearUndoList();
        owner.SetLevels(levels);
        ASSERT_EQ(owner.GetRedoCount(), 2u);
        owner.Redo();
        EXPECT_EQ(owner.State(), states[1]);
        owner.Redo();
        EXPECT_EQ(owner.State(), states[2]);
        EXPECT_EQ(owner.GetUndoCount(), levels ? 2u : 1u);
    }
}
