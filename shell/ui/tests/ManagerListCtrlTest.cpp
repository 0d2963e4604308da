/*
 * Tests a list control whose rows mirror a separate object list: cell texts, column setup and
 * stored widths, deleting, moving, undo and clicks. BoundList fills the list, binds it with
 * SetList and lets InitColumns create the columns and rows. Deletes and moves made through the
 * control change list and rows together, so the tests compare both ListNames and RowNames with the
 * expected order. After records are added directly to the list, and after Undo or Redo,
 * FillFromList has to run before the rows match again.
 */
#include "shell/ui/tests/ListTestRecords.h"

#include "platform/AppProfile.h"
#include "platform/qt/ModalDriver.h"
#include "testsupport/TestRoots.h"

#include <QApplication>
#include <memory>
#include <gtest/gtest.h>

namespace {

// A project list of named records bound to a control with the columns Name, Size and Note.
struct BoundList {
    // InitColumns comes last because it needs the column names and fills the rows from the bound
    // list. One width is given for three columns, so Size and Note get the default of 100.
    explicit BoundList(std::vector<std::string> names = {}) {
        for (size_t i = 0; i < names.size(); ++i)
            list.AddTail(new CListTestRecord(names[i], int(i)));
        ctrl.m_ColumnNames = {"Name", "Size", "Note"};
        ctrl.m_ColumnWidths = {150};
        ctrl.SetList(&list);
        ctrl.InitColumns();
    }
    // The old selection goes first, so the cases with an empty vector really run with nothing
    // selected.
    void Select(std::vector<int> rows) {
        ctrl.DeselectAll();
        for (int row : rows)
            ctrl.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    // Reads the order of the records, while RowNames reads what column 0 shows. Checking both
    // against one expected string reveals when list and rows drift apart.
    std::string ListNames() const {
        std::string names;
        for (const auto& r : list)
            names += r->m_name;
        return names;
    }
    std::string RowNames() const {
        std::string names;
        for (int i = 0; i < ctrl.GetItemCount(); ++i)
            names += ctrl.Shown(i, 0);
        return names;
    }
    // Passing the last hit back in continues the search after it; a negative result ends the loop.
    std::vector<int> Selected() const {
        std::vector<int> rows;
        for (int i = ctrl.GetNextSelected(); i >= 0; i = ctrl.GetNextSelected(i))
            rows.push_back(i);
        return rows;
    }

    // Declared before the control and therefore destroyed after it, because the control works on
    // this list through the pointer given to SetList.
    CObjectList<CListTestRecord> list;
    CRecordListCtrl ctrl;
};

} // namespace

// The length is measured after folding, and here the ellipsis counts toward the limit: 252
// characters plus three dots make 255. Two runs of 150 with a line break between them fold to 301
// characters, and the cut at 252 keeps 150, one space and 101.
TEST(ManagerListCtrl, CellTextsFoldLineBreaksAndCutLongTexts) {
    struct Case {
        std::string note;
        std::string shown;
        const char* why;
    };
    const std::string long255(255, 'x');
    const std::vector<Case> cases = {
        {"first\r\nsecond", "first second", "a line break shows as one space"},
        {"a\r\n\r\nb", "a  b", "each line break becomes its own space"},
        {"a\nb\rc", "a\nb\rc", "a lone LF or CR is no line break"},
        {long255, long255, "255 characters fit"},
        {std::string(256, 'y'), std::string(252, 'y') + "...", "one more is cut to 252 and an ellipsis"},
        {std::string(300, 'z'), std::string(252, 'z') + "...", "a 300-character text"},
        {std::string(150, 'w') + "\r\n" + std::string(150, 'w'), std::string(150, 'w') + " " + std::string(101, 'w') + "...",
         "line breaks fold before the length is measured"},
    };
    BoundList fixture({"one"});
    for (const Case& c : cases) {
        // The note changes without the control being told, so the row is redrawn before its text
        // is read.
        fixture.list[0]->m_note = c.note;
        fixture.ctrl.RedrawItems(0, 0);
        EXPECT_EQ(fixture.ctrl.Shown(0, 2), c.shown) << c.why;
    }
    EXPECT_EQ(fixture.ctrl.Shown(0, 0), "one") << "the caption picks the field";
    EXPECT_EQ(fixture.ctrl.Shown(0, 1), "0");
}

TEST(ManagerListCtrl, ColumnsAreInsertedOnceWithTheirInitialWidths) {
    BoundList fixture({"a", "b"});
    CRecordListCtrl& ctrl = fixture.ctrl;
    EXPECT_EQ(ctrl.m_nColumns, 3);
    EXPECT_EQ(ctrl.GetColumnWidth(0), 150);
    // The fixture gave a width for column 0 alone. The missing entries take the default, and the
    // vector grows to one entry per column.
    EXPECT_EQ(ctrl.GetColumnWidth(1), 100) << "a width of 0 or less means 100";
    EXPECT_EQ(ctrl.m_ColumnWidths.size(), 3u);
    EXPECT_EQ(fixture.RowNames(), "ab") << "the rows are filled from the list";

    // A name added after the first call gets no column, so the names have to be complete before
    // InitColumns runs.
    ctrl.m_ColumnNames.push_back("More");
    EXPECT_TRUE(ctrl.InitColumns());
    EXPECT_EQ(ctrl.GetColumnCount(), 3) << "a second call inserts nothing";

    // The first call settles the matter even when it fails: the second returns true although still
    // no names were given.
    CRecordListCtrl empty;
    EXPECT_FALSE(empty.InitColumns()) << "no column names";
    EXPECT_TRUE(empty.InitColumns()) << "but it counts as done";
}

TEST(ManagerListCtrl, ColumnWidthsPersistAcrossANewControlOnTheSameProfile) {
    CTestRoots roots;
    CObjectList<CListTestRecord> list;
    // The section is set before InitColumns, so stored widths are in effect when make returns. The
    // list is declared outside and outlives the controls bound to it.
    auto make = [&list](const std::string& section) {
        auto ctrl = std::make_unique<CRecordListCtrl>();
        ctrl->m_ColumnNames = {"Name", "Size", "Note"};
        ctrl->m_strWidthsSection = section;
        ctrl->SetList(&list);
        ctrl->InitColumns();
        return ctrl;
    };
    auto first = make("Test Widths");
    first->SetColumnWidth(0, 222);
    first->SetColumnWidth(2, 33);
    // The control is destroyed before the profile is read, so its widths must have been stored by
    // then. Size was not changed by the test, yet its 100 is stored as well.
    first.reset();
    EXPECT_EQ(GetProfileInt("Test Widths", "Name", 0), 222) << "stored by column name";
    EXPECT_EQ(GetProfileInt("Test Widths", "Size", 0), 100);

    auto again = make("Test Widths");
    EXPECT_EQ(again->GetColumnWidth(0), 222);
    EXPECT_EQ(again->GetColumnWidth(1), 100);
    EXPECT_EQ(again->GetColumnWidth(2), 33);

    // The profile holds 222 for Name in "Test Widths" at this point, so a width of 100 shows that
    // neither control read that section.
    EXPECT_EQ(make("")->GetColumnWidth(0), 100) << "without a section nothing is read";
    EXPECT_EQ(make("Other Page")->GetColumnWidth(0), 100) << "each page has its own section";
}

// The row selected afterwards is the smaller of the first deleted index and the last remaining
// index. Deleting row 3 of four gives min(3, 2) = 2; deleting rows 0 and 2 gives min(0, 1) = 0.
// Without a selection row 0 is chosen, and with no rows left there is nothing to select.
TEST(ManagerListCtrl, DeletingSelectedRowsDeletesTheirRecordsAndSelectsTheNeighbour) {
    struct Case {
        std::vector<int> selected;
        int deleted;
        std::string left;
        std::vector<int> selectedAfter;
        const char* why;
    };
    const std::vector<Case> cases = {
        {{3}, 1, "abc", {2}, "deleting the last row selects the new last row"},
        {{1}, 1, "acd", {1}, "the row that moved into the place is selected"},
        {{0, 2}, 2, "bd", {0}, "several rows go; the first place is selected"},
        {{}, 0, "abcd", {0}, "nothing selected: nothing goes, the first row is selected"},
        {{0, 1, 2, 3}, 4, "", {}, "deleting every row leaves nothing selected"},
    };
    for (const Case& c : cases) {
        BoundList fixture({"a", "b", "c", "d"});
        fixture.Select(c.selected);
        EXPECT_EQ(fixture.ctrl.DeleteSelected(), c.deleted) << c.why;
        EXPECT_EQ(fixture.ListNames(), c.left) << c.why;
        EXPECT_EQ(fixture.RowNames(), c.left) << c.why;
        EXPECT_EQ(fixture.Selected(), c.selectedAfter) << c.why;
        // The insert index follows the row that is both selected and focused, so the delete has to
        // set both states on the neighbour. An emptied list has no such row to compare.
        if (!c.selectedAfter.empty()) {
            EXPECT_EQ(fixture.ctrl.GetInsertIndex(), c.selectedAfter[0]) << c.why;
        }
    }
}

TEST(ManagerListCtrl, MovesSwapOneRowWithItsRecordOrNothing) {
    struct Case {
        std::vector<int> selected;
        bool up;
        bool moved;
        std::string order;
        const char* why;
    };
    const std::vector<Case> cases = {
        {{0}, true, false, "abc", "the first row cannot go up"},
        {{2}, false, false, "abc", "the last row cannot go down"},
        {{0, 1}, false, false, "abc", "two selected rows do not move"},
        {{}, true, false, "abc", "nothing selected"},
        {{2}, true, true, "acb", "up"},
        {{0}, false, true, "bac", "down"},
    };
    for (const Case& c : cases) {
        BoundList fixture({"a", "b", "c"});
        fixture.Select(c.selected);
        const bool moved = c.up ? fixture.ctrl.MoveSelectedUp() : fixture.ctrl.MoveSelectedDown();
        EXPECT_EQ(moved, c.moved) << c.why;
        // A swap has to happen in the list and in the rows, and a refused move in neither, so the
        // two orders are checked separately.
        EXPECT_EQ(fixture.ListNames(), c.order) << c.why;
        EXPECT_EQ(fixture.RowNames(), c.order) << c.why;
        if (c.moved) {
            // The cases that move have exactly one selected row, so selected[0] is the row that
            // moved: row 2 going up and row 0 going down both end at 1.
            const int target = c.up ? c.selected[0] - 1 : c.selected[0] + 1;
            EXPECT_EQ(fixture.Selected(), std::vector<int>{target}) << "the moved row stays selected";
            EXPECT_EQ(fixture.ctrl.GetInsertIndex(), target);
        }
    }
}

TEST(ManagerListCtrl, SelectedObjectInsertIndexAndRemoval) {
    BoundList fixture({"a", "b", "c"});
    CRecordListCtrl& ctrl = fixture.ctrl;
    EXPECT_EQ(ctrl.GetSelectedObject(), nullptr);
    EXPECT_EQ(ctrl.GetInsertIndex(), 3) << "with no selected and focused row, pastes go to the end";
    fixture.Select({1});
    EXPECT_EQ(ctrl.GetSelectedObject(), fixture.list[1]);
    fixture.Select({0, 2});
    EXPECT_EQ(ctrl.GetSelectedObject(), nullptr) << "two rows selected";

    // RemoveObject takes the record out of the list but leaves the rows alone, so three rows still
    // stand against two records. The count of 3 below therefore also shows that inserting a null
    // record adds no row.
    ctrl.RemoveObject(fixture.list[0]);
    EXPECT_EQ(fixture.ListNames(), "bc");
    ctrl.InsertObject(nullptr, 0);
    EXPECT_EQ(ctrl.GetItemCount(), 3) << "no row for no record";
}

// states[n] holds the list after n edits, so 26 edits give 27 states. With 25 levels, undo k must
// restore states[26 - k], from 25 down to 1, and redo k must restore states[1 + k], from 2 up to
// 26. states[0] can no longer be reached.
TEST(ManagerListCtrl, TwentySixEditsKeepTwentyFiveUndoLevelsAndRestoreExactBytes) {
    BoundList fixture({"a", "b"});
    CRecordListCtrl& ctrl = fixture.ctrl;
    ctrl.ClearUndoList();
    // The starting state is saved before the first edit and another state after each edit, since
    // undo goes back to saved states.
    ctrl.SaveUndoState();
    std::vector<std::vector<uint8_t>> states{ListBytes(fixture.list)};
    // Three kinds of edit take turns: add a record, change and move the first one, delete the
    // first one. The count runs 2, 3, 3, 2 in a round, so MoveSelectedDown has a row below to swap
    // with.
    for (int edit = 1; edit <= 26; ++edit) {
        if (edit % 3 == 0) {
            fixture.Select({0});
            ctrl.DeleteSelected();
        } else if (edit % 3 == 1) {
            fixture.list.AddTail(new CListTestRecord("r" + std::to_string(edit), edit * 1000, "note\r\n" + std::to_string(edit)));
            // AddTail goes past the control, so without a refill the rows would miss the new
            // record.
            ctrl.FillFromList();
        } else {
            fixture.list[0]->m_size = -edit;
            fixture.Select({0});
            ctrl.MoveSelectedDown();
        }
        ctrl.SaveUndoState();
        states.push_back(ListBytes(fixture.list));
    }
    ASSERT_EQ(states.size(), 27u);

    for (int undo = 1; undo <= 25; ++undo) {
        ctrl.Undo();
        // Undo leaves the rows empty, so they are refilled before the row count is compared.
        ctrl.FillFromList();
        ASSERT_EQ(ListBytes(fixture.list), states[size_t(26 - undo)]) << "after undo " << undo;
        EXPECT_EQ(ctrl.GetItemCount(), int(fixture.list.GetCount()));
    }
    EXPECT_FALSE(ctrl.CanUndo()) << "25 levels: the state before the first edit is gone";
    // With no level left, a further call has to leave the list at states[1], which is also where
    // the redo steps start.
    ctrl.Undo();
    EXPECT_EQ(ListBytes(fixture.list), states[1]);

    for (int redo = 1; redo <= 25; ++redo) {
        ctrl.Redo();
        ctrl.FillFromList();
        ASSERT_EQ(ListBytes(fixture.list), states[size_t(1 + redo)]) << "after redo " << redo;
    }
    EXPECT_FALSE(ctrl.CanRedo());
    EXPECT_EQ(fixture.RowNames(), fixture.ListNames()) << "the rows show the reloaded records";
}

// Undo deletes the current records and loads the saved ones as new objects, so rows that refer to
// the old ones have to go first. The caller must run FillFromList afterwards and drop record
// pointers it took before the undo.
TEST(ManagerListCtrl, UndoEmptiesTheRowsBeforeItDeletesTheRecords) {
    BoundList fixture({"a"});
    fixture.ctrl.SaveUndoState();
    fixture.list.AddTail(new CListTestRecord("b", 1));
    fixture.ctrl.FillFromList();
    fixture.ctrl.SaveUndoState();
    fixture.ctrl.Undo();
    EXPECT_EQ(fixture.ctrl.GetItemCount(), 0) << "no row may point at a deleted record";
    fixture.ctrl.FillFromList();
    EXPECT_EQ(fixture.RowNames(), "a");
}

TEST(ManagerListCtrl, ClicksReachTheHooks) {
    BoundList fixture({"a", "b"});
    CRecordListCtrl& ctrl = fixture.ctrl;
    int signalled = 0;
    // Connected before the control is shown or clicked, so that the signal count can be compared
    // with the control's own counter.
    QObject::connect(&ctrl, &CRecordListCtrl::selectionChangedHere, [&signalled] { ++signalled; });
    ctrl.resize(400, 200);
    ctrl.show();
    const QRect second = ctrl.visualRect(ctrl.model()->index(1, 0));
    ClickAt(ctrl.viewport(), second.center());
    EXPECT_EQ(ctrl.GetSelectedObject(), fixture.list[1]);
    // One click may change the selection in more than one step, so the exact number is left open;
    // what must hold is one signal for each counted change.
    EXPECT_GE(ctrl.selectionChanges, 1);
    EXPECT_EQ(signalled, ctrl.selectionChanges);
    EXPECT_EQ(ctrl.doubleClicks, 0);
    ClickAt(ctrl.viewport(), second.center(), true);
    EXPECT_EQ(ctrl.doubleClicks, 1);
}
