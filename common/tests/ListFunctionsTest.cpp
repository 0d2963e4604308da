/*
 * Checks that a list control and the object list behind it stay in step while rows are filled,
 * moved, deleted and selected, and that lists survive copying by serialization and through the
 * clipboard. An in-memory control holds its rows in a vector, and a fixture fills it from a list
 * of one-letter items, then selects rows. Tests call a function and compare the names read through
 * the rows with those read from the list, so a change made to one side alone shows up.
 */
#include "common/ListFunctions.h"

#include "testsupport/InstalledService.h"

#include <gtest/gtest.h>

namespace {

class ListFnItem : public CObject {
    VRK_DECLARE_SERIAL(ListFnItem)
public:
    ListFnItem() = default;
    explicit ListFnItem(std::string name) : m_name(std::move(name)) {}
    // Both branches must handle the same fields in the same order; a field missing here would be
    // lost in the copy and clipboard tests.
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring())
            ar << m_name;
        else
            ar >> m_name;
    }
    std::string m_name;
};

// A list control that only keeps rows, as the functions see it.
class RowList : public CListCtrl {
public:
    struct Row {
        CObject* data;
        unsigned state;
    };
    int GetItemCount() const override { return int(rows.size()); }
    int GetColumnCount() const override { return 2; }
    int InsertItem(int index, CObject* data) override {
        // An index past the end appends: with 3 rows, 100 becomes 3, and the row really used is
        // returned. A negative index is not clamped, so callers must not pass one.
        index = std::min(index, GetItemCount());
        rows.insert(rows.begin() + index, {data, 0});
        return index;
    }
    bool DeleteItem(int index) override {
        // Drops the row but not the object it points to. Later rows move down by one, which
        // matters to a caller deleting several by index.
        rows.erase(rows.begin() + index);
        return true;
    }
    void DeleteAllItems() override { rows.clear(); }
    CObject* GetItemData(int index) const override { return rows[size_t(index)].data; }
    void SetItemData(int index, CObject* data) override { rows[size_t(index)].data = data; }
    unsigned GetItemState(int index, unsigned mask) const override { return rows[size_t(index)].state & mask; }
    void SetItemState(int index, unsigned state, unsigned mask) override {
        // Bits outside the mask keep their value: state 3 with a new state of 0 and mask 1 becomes
        // 2.
        rows[size_t(index)].state = (rows[size_t(index)].state & ~mask) | (state & mask);
    }
    void SetRedraw(bool redraw) override { redrawOn = redraw; }
    void RedrawItems(int, int) override {}
    void EnsureVisible(int index) override { visible = index; }

    std::vector<Row> rows;
    // Holds the last SetRedraw value, so a test can tell whether a function that switched drawing
    // off switched it on again.
    bool redrawOn = true;
    // Stays -1 until EnsureVisible is called.
    int visible = -1;
};

// A list of named items shown in a control, with rows selected by index.
struct Fixture {
    explicit Fixture(std::vector<std::string> names, std::vector<int> selected = {}) {
        for (const std::string& n : names)
            list.AddTail(new ListFnItem(n));
        // Rows must exist before the loop below selects them, as the control does not check
        // indexes.
        FillListFromObjects(ctrl, list);
        for (int row : selected)
            ctrl.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    std::string ListNames() const {
        std::string s;
        for (const auto& item : list)
            s += item->m_name;
        return s;
    }
    // The cast holds only while the rows point to ListFnItem objects.
    std::string RowNames() const {
        std::string s;
        for (const auto& row : ctrl.rows)
            s += static_cast<ListFnItem*>(row.data)->m_name;
        return s;
    }
    std::vector<int> Selected() const {
        std::vector<int> rows;
        // Each search resumes from the row just found; a negative result ends the walk.
        for (int i = ctrl.GetNextSelected(); i >= 0; i = ctrl.GetNextSelected(i)) {
            EXPECT_EQ(ctrl.GetItemState(i, LVIS_FOCUSED), unsigned(LVIS_FOCUSED)) << "selected rows are focused";
            rows.push_back(i);
        }
        return rows;
    }
    CObjectList<ListFnItem> list;
    RowList ctrl;
};

} // namespace

VRK_IMPLEMENT_SERIAL(ListFnItem, 1)

TEST(ListFunctions, FillShowsTheListInOrderAndEmptiesForAnEmptyList) {
    Fixture f({"a", "b", "c"});
    EXPECT_EQ(f.RowNames(), "abc");
    CObjectList<ListFnItem> empty;
    EXPECT_EQ(FillListFromObjects(f.ctrl, empty), 0);
    EXPECT_EQ(f.ctrl.GetItemCount(), 0);
    EXPECT_TRUE(f.ctrl.redrawOn);
}

TEST(ListFunctions, MoveRefusesWithoutExactlyOneMovableSelection) {
    struct Row {
        std::vector<int> selected;
        bool up;
        const char* why;
    } rows[] = {
        {{}, true, "nothing selected"},
        {{1, 2}, true, "two rows selected"},
        {{0}, true, "first row cannot move up"},
        {{4}, false, "last row cannot move down"},
    };
    for (const Row& row : rows) {
        Fixture f({"a", "b", "c", "d", "e"}, row.selected);
        const bool moved = row.up ? MoveListItemUp(f.ctrl, f.list) : MoveListItemDown(f.ctrl, f.list);
        EXPECT_FALSE(moved) << row.why;
        // A refused move must leave the list, the rows and the selection untouched.
        EXPECT_EQ(f.ListNames(), "abcde") << row.why;
        EXPECT_EQ(f.RowNames(), "abcde") << row.why;
        EXPECT_EQ(f.Selected(), row.selected) << row.why;
    }
}

TEST(ListFunctions, MoveSwapsRowsAndObjectsAndKeepsTheMovedRowSelected) {
    // The moves build on each other's selection: b goes from row 1 to 2, then the two upward moves
    // take it to 1 and 0, giving bacde.
    Fixture f({"a", "b", "c", "d", "e"}, {1});
    ASSERT_TRUE(MoveListItemDown(f.ctrl, f.list));
    EXPECT_EQ(f.RowNames(), "acbde");
    EXPECT_EQ(f.ListNames(), "acbde");
    EXPECT_EQ(f.Selected(), std::vector<int>{2});
    EXPECT_EQ(f.ctrl.visible, 2);
    ASSERT_TRUE(MoveListItemUp(f.ctrl, f.list));
    ASSERT_TRUE(MoveListItemUp(f.ctrl, f.list));
    EXPECT_EQ(f.ListNames(), "bacde");
    EXPECT_EQ(f.Selected(), std::vector<int>{0});
}

TEST(ListFunctions, MoveOfARowWhoseObjectIsNotInTheListThrows) {
    Fixture f({"a", "b"}, {1});
    ListFnItem stranger("x");
    // The selected row 1 still holds b; the foreign object is in row 0, the neighbour it would
    // swap with. The list must be unchanged after the throw.
    f.ctrl.SetItemData(0, &stranger);
    EXPECT_THROW(MoveListItemUp(f.ctrl, f.list), std::invalid_argument);
    EXPECT_EQ(f.ListNames(), "ab");
}

// Indexes count from 0: with rows 2 and 3 gone, e slides from index 4 to 2 and is selected there.
// When 3 and 4 go, index 3 no longer exists, so the selection falls back to 2.
TEST(ListFunctions, DeleteSelectedRemovesObjectsAndSelectsTheNextRow) {
    struct Row {
        std::vector<int> selected;
        int deleted;
        const char* left;
        std::vector<int> after;
        const char* why;
    } rows[] = {
        {{2, 3}, 2, "abe", {2}, "former row 5 takes the place of the first deleted"},
        {{3, 4}, 2, "abc", {2}, "deleting the tail selects the new last row"},
        {{}, 0, "abcde", {0}, "nothing selected: the first row becomes selected"},
        {{0, 1, 2, 3, 4}, 5, "", {}, "everything deleted"},
    };
    for (const Row& row : rows) {
        Fixture f({"a", "b", "c", "d", "e"}, row.selected);
        EXPECT_EQ(DeleteSelectedListItems(f.ctrl, f.list), row.deleted) << row.why;
        EXPECT_EQ(f.ListNames(), row.left) << row.why;
        EXPECT_EQ(f.RowNames(), row.left) << row.why;
        EXPECT_EQ(f.Selected(), row.after) << row.why;
        EXPECT_TRUE(f.ctrl.redrawOn);
    }
}

TEST(ListFunctions, SelectByObjectAndDeselectAll) {
    Fixture f({"a", "b", "c"}, {0});
    SelectListItemByObject(f.ctrl, f.list[2]);
    // Selecting by object adds to the selection: row 0 stays selected beside row 2.
    EXPECT_EQ(f.Selected(), (std::vector<int>{0, 2}));
    EXPECT_EQ(f.ctrl.visible, 2);
    DeselectAllListItems(f.ctrl);
    EXPECT_TRUE(f.Selected().empty());
    EXPECT_EQ(f.ctrl.GetItemState(0, LVIS_FOCUSED), 0u);
}

TEST(ListFunctions, CopyBySerializingReplacesTheTargetWithCopies) {
    Fixture source({"a", "b"});
    CObjectList<ListFnItem> target;
    target.AddTail(new ListFnItem("old"));
    CopyObjectsBySerializing(&source.list, &target);
    // Two items, not three: the old one is gone.
    ASSERT_EQ(target.GetCount(), 2u);
    EXPECT_EQ(target[1]->m_name, "b");
    EXPECT_NE(target[0], source.list[0]) << "copies, not the same objects";
    // A null target only has to be tolerated; the cast gives the null its list type.
    CopyObjectsBySerializing(&source.list, static_cast<CObjectList<ListFnItem>*>(nullptr));
}

// Mode 0 copies and mode 1 pastes; another mode, an empty format name or a format not on the
// clipboard returns false.
TEST(ListFunctions, ClipboardTransferCopiesAndPastesAList) {
    CTestClipboard clipboard;
    Fixture f({"a", "b"});
    CObjectList<ListFnItem> empty;
    EXPECT_FALSE(ClipboardTransferObject(0, &empty, "VRK_ITEMS")) << "an empty list is not copied";
    EXPECT_FALSE(IsClipboardFormatNameAvailable("VRK_ITEMS"));
    EXPECT_TRUE(ClipboardTransferObject(0, &f.list, "VRK_ITEMS"));
    EXPECT_TRUE(IsClipboardFormatNameAvailable("VRK_ITEMS"));
    CObjectList<ListFnItem> pasted;
    pasted.AddTail(new ListFnItem("z"));
    EXPECT_TRUE(ClipboardTransferObject(1, &pasted, "VRK_ITEMS"));
    // Pasting appends, unlike copying by serialization: z stays first, followed by a and b.
    ASSERT_EQ(pasted.GetCount(), 3u);
    EXPECT_EQ(pasted[2]->m_name, "b");
    EXPECT_FALSE(ClipboardTransferObject(1, &pasted, "OTHER"));
    EXPECT_FALSE(ClipboardTransferObject(2, &pasted, "VRK_ITEMS"));
    EXPECT_FALSE(ClipboardTransferObject(0, &f.list, ""));
    // The format name is now present, so the refusal has to come from reading the bytes; the count
    // stays at 3 from the earlier paste.
    clipboard.SetData("VRK_ITEMS", {5, 0, 0xFF}, true);
    EXPECT_FALSE(ClipboardTransferObject(1, &pasted, "VRK_ITEMS")) << "broken data is refused";
    EXPECT_EQ(pasted.GetCount(), 3u) << "and adds nothing";
}
