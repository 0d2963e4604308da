/*
 * Checks a list whose rows carry pointers to the caller's objects and whose texts come from a
 * subclass on request. The objects are declared before the list in each test, so they outlive the
 * rows that point to them. Selection, focus, pictures and column widths are set through the
 * control's own calls and read back through it or its Qt model.
 */
#include "platform/qt/ModalDriver.h"
#include "platform/qt/QtListCtrl.h"

#include "platform/Archive.h"

#include <QPixmap>
#include <gtest/gtest.h>

namespace {

class Named : public CObject {
public:
    explicit Named(std::string n) : name(std::move(n)) {}
    const CRuntimeClass* GetRuntimeClass() const override { return nullptr; }
    std::string name;
};

class NamesList : public CQtListCtrl {
public:
    mutable int asked = 0;

protected:
    // The cast is unchecked, so each row's data must be a Named.
    std::string GetItemText(CObject* data, int column) const override {
        ++asked;
        auto* n = static_cast<Named*>(data);
        return column == 0 ? n->name : std::to_string(n->name.size());
    }
};

} // namespace

TEST(QtListCtrl, TextsComeFromTheOwnerWhenShown) {
    Named a("alpha"), b("be");
    NamesList list;
    list.InsertColumn(0, "Name");
    list.InsertColumn(1, "Length");
    // An index past the end appends: "be" lands in row 0, and the insert at 0 below then pushes it
    // to row 1.
    list.InsertItem(5, &b);
    list.InsertItem(0, &a);
    EXPECT_EQ(list.GetColumnCount(), 2);
    EXPECT_EQ(list.GetItemData(0), &a);
    EXPECT_EQ(list.GetShownText(1, 0), "be");
    EXPECT_EQ(list.GetShownText(0, 1), "5");
    a.name = "changed";
    list.RedrawItems(0, 0);
    EXPECT_EQ(list.GetShownText(0, 0), "changed") << "nothing is cached";
}

TEST(QtListCtrl, SelectedAndFocusedMapOntoTheViewAndFollowClicks) {
    Named a("a"), b("b"), c("c");
    NamesList list;
    list.InsertColumn(0, "Name");
    for (Named* n : {&a, &b, &c})
        list.InsertItem(list.GetItemCount(), n);
    list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(list.GetSelectedCount(), 2);
    EXPECT_EQ(list.GetItemState(0, LVIS_SELECTED | LVIS_FOCUSED), unsigned(LVIS_SELECTED | LVIS_FOCUSED));
    EXPECT_EQ(list.GetItemState(2, LVIS_FOCUSED), 0u);
    // The last argument is the mask of bits to change, so a state of 0 clears both on row 0 and
    // leaves row 2 the only one selected.
    list.SetItemState(0, 0, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(list.GetNextSelected(), 2);
    EXPECT_EQ(list.GetItemState(0, LVIS_FOCUSED), 0u);

    // The row needs a laid-out, visible view before its rectangle can be clicked.
    list.resize(300, 200);
    list.show();
    const QRect rect = list.visualRect(list.model()->index(1, 0));
    ClickAt(list.viewport(), rect.center());
    EXPECT_EQ(list.GetSelectedCount(), 1);
    EXPECT_EQ(list.GetItemState(1, LVIS_SELECTED | LVIS_FOCUSED), unsigned(LVIS_SELECTED | LVIS_FOCUSED));
    EXPECT_TRUE(list.DeleteItem(1));
    EXPECT_FALSE(list.DeleteItem(7));
    EXPECT_EQ(list.GetItemCount(), 2);
}

TEST(QtListCtrl, RowsShowTheirPictureAndColumnsKeepNarrowWidths) {
    Named a("a"), b("b"), c("c");
    NamesList list;
    list.InsertColumn(0, "Name", 80);
    list.InsertColumn(1, "Length", 5);
    QPixmap red(16, 16);
    red.fill(Qt::red);
    list.SetImageList({QIcon(red)});
    list.InsertItem(0, &a, 0);
    // Index 3 is past the single picture: nothing is drawn, but the row keeps the number.
    list.InsertItem(1, &b, 3);
    list.InsertItem(2, &c);
    auto picture = [&list](int row, int column) {
        return list.model()->data(list.model()->index(row, column), Qt::DecorationRole);
    };
    EXPECT_TRUE(picture(0, 0).isValid());
    EXPECT_FALSE(picture(0, 1).isValid()) << "only before the first column";
    EXPECT_FALSE(picture(1, 0).isValid()) << "an index past the pictures shows none";
    EXPECT_FALSE(picture(2, 0).isValid());
    EXPECT_EQ(list.GetItemImage(1), 3);
    EXPECT_EQ(list.GetItemImage(9), -1);

    // The columns take 85 of 600 pixels, so a stretched last column would show as wider than 5.
    list.resize(600, 200);
    list.show();
    EXPECT_EQ(list.GetColumnWidth(1), 5) << "neither a minimum nor a stretched last column";
    list.SetColumnWidth(0, 0);
    EXPECT_EQ(list.GetColumnWidth(0), 0);
    list.SetColumnWidth(4, 50);
    EXPECT_EQ(list.GetColumnWidth(4), 0) << "no such column";
}
