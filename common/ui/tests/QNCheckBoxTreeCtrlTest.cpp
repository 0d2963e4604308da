/*
 * Checks which state number a tree item gets on insertion, how clicks move it on, and which part
 * of a row reacts. A plain InsertItem leaves state 0, and 4 is kept only while m_bAllowFourthState
 * is set. The click tests show the widget and send clicks to its viewport, because the box
 * position comes from the laid-out row. CountingTree counts calls of the change hook.
 */
#include "common/ui/QNCheckBoxTreeCtrl.h"
#include "platform/qt/ModalDriver.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

class CountingTree : public CQNCheckBoxTreeCtrl {
public:
    int changes = 0;

protected:
    void OnCheckChanged(QTreeWidgetItem*) override { ++changes; }
};

struct Shown {
    Shown() {
        tree.InitStateImages();
        tree.resize(300, 200);
        tree.show();
    }
    // Clicks the item's box and returns its new state.
    int ClickBox(QTreeWidgetItem* item) {
        ClickAt(tree.viewport(), tree.CheckBoxRect(item).center());
        return tree.GetCheckState(item);
    }
    CountingTree tree;
};

} // namespace

TEST(QNCheckBoxTree, InsertNormalisesTheState) {
    struct Row {
        int given;
        bool fourth;
        int expected;
    } rows[] = {{0, false, 1}, {1, false, 1}, {2, false, 2}, {3, false, 3},
                {4, false, 1}, {7, false, 1}, {4, true, 4},  {7, true, 4}};
    CQNCheckBoxTreeCtrl tree;
    // Out-of-range input depends on the flag: 7 becomes 4 when the fourth state is on, but 1 when
    // it is off.
    for (const Row& row : rows) {
        tree.m_bAllowFourthState = row.fourth;
        EXPECT_EQ(tree.GetCheckState(tree.InsertCheckItem("x", row.given)), row.expected)
            << row.given << (row.fourth ? " with" : " without") << " the fourth state";
    }
    QTreeWidgetItem* plain = tree.InsertItem("plain");
    EXPECT_EQ(tree.GetCheckState(plain), 0);
    EXPECT_EQ(tree.topLevelItem(0), plain) << "inserted after nothing: first";
}

TEST(QNCheckBoxTree, ClicksCycleTheStateAndReportChanges) {
    struct Row {
        bool fourth;
        int start;
        std::vector<int> after;
    } rows[] = {
        {false, 1, {2, 1, 2}},
        {false, 3, {2}},
        {false, 4, {2}},
        {true, 1, {2, 4, 1}},
        {true, 3, {2}},
    };
    // Clicks run 1, 2, 1 without the fourth state and 1, 2, 4, 1 with it. State 3 is left for 2
    // and not entered by a click.
    for (const Row& row : rows) {
        Shown s;
        s.tree.m_bAllowFourthState = row.fourth;
        QTreeWidgetItem* item = s.tree.InsertItem("item");
        s.tree.SetCheckState(item, row.start);
        std::vector<int> seen;
        for (size_t i = 0; i < row.after.size(); ++i)
            seen.push_back(s.ClickBox(item));
        EXPECT_EQ(seen, row.after) << "from " << row.start;
        // One report per click also shows that SetCheckState above does not reach the hook.
        EXPECT_EQ(s.tree.changes, int(row.after.size())) << "from " << row.start;
    }
}

TEST(QNCheckBoxTree, BoxClickDoesNotSelectAndLabelClickDoesNotCheck) {
    Shown s;
    QTreeWidgetItem* parent = s.tree.InsertCheckItem("parent", 1);
    s.tree.InsertCheckItem("child", 1, parent);
    s.ClickBox(parent);
    EXPECT_FALSE(parent->isSelected());
    EXPECT_FALSE(parent->isExpanded());
    EXPECT_EQ(s.tree.GetCheckState(parent), 2);

    const QRect label = s.tree.visualItemRect(parent);
    // Five pixels in from the row's right end hits the label side, away from the box.
    ClickAt(s.tree.viewport(), QPoint(label.right() - 5, label.center().y()));
    EXPECT_TRUE(parent->isSelected());
    EXPECT_EQ(s.tree.GetCheckState(parent), 2);
    EXPECT_EQ(s.tree.changes, 1);
}
