/*
 * Exercises CPropertyGrid as a user would: rows are selected, the in-place edit is typed into and
 * its buttons are clicked, then the row's value, its bound variable and the grid's signals are
 * checked. Selecting a row brings up its editor, so SelectItem comes before any use of
 * GetInplaceEdit or a button. Typed text reaches the row on Return, on a button click or on a
 * change of row. The last two tests put a grid on a page and measure its columns.
 */
#include "platform/qt/ModalDriver.h"
#include "platform/qt/PropertyGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A row that records what the grid asks of it and lends its own edit.
class RecordingItem : public CPropertyGridItem {
public:
    using CPropertyGridItem::CPropertyGridItem;
    // The row owns the edit even while it is lent, so the grid must not delete it, or it would be
    // deleted twice. For a row that never made one, deleting null does nothing.
    ~RecordingItem() override { delete ownEdit; }
    // Keeps the value as it stands at the click, which shows whether the typed text arrived before
    // this call.
    void OnInplaceButtonDown() override { valueAtBrowse.push_back(GetValue()); }
    void OnSpin(int delta) override { spins.push_back(delta); }
    // Makes the edit at the first request and returns the same one afterwards. While lendEdit is
    // false it returns null, and the grid uses an edit of its own.
    QLineEdit* GetInplaceEdit() override {
        if (lendEdit && !ownEdit)
            ownEdit = new QLineEdit;
        return ownEdit;
    }
    std::vector<std::string> valueAtBrowse;
    std::vector<int> spins;
    bool lendEdit = false;
    QLineEdit* ownEdit = nullptr;
};

// Gives each test a shown grid of its own; googletest builds a new fixture every time, so no rows
// carry over.
class PropertyGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        grid.resize(400, 300);
        grid.show();
    }
    CPropertyGrid grid;
};

TEST_F(PropertyGridTest, FindsRowsDepthFirstAndDescribesTheSelectedOne) {
    CPropertyGridCategory* colors = grid.AddCategory("Colors");
    auto* custom = colors->AddChildItem(std::make_unique<CPropertyGridItemBool>("Use Custom", true));
    auto* body = custom->AddChildItem(std::make_unique<CPropertyGridItem>("Body", "#FFFFFF"));
    body->SetDescription("The body's colour.");
    // A second "Body", at the top level. A search level by level would find this one first; depth
    // first finds the row under "Use Custom".
    grid.AddCategory("Body");
    // Opens the category alone; custom is left for SelectItem to open.
    colors->Expand();

    EXPECT_EQ(grid.FindItem("Body"), body) << "the first match, depth first";
    // Names match by exact letter case, and a name that is not found gives null.
    EXPECT_EQ(grid.FindItem("body"), nullptr);
    EXPECT_EQ(body->GetParentItem(), custom);

    int selections = 0;
    QObject::connect(&grid, &CPropertyGrid::SelectionChanged, [&] { ++selections; });
    grid.SelectItem(body);
    EXPECT_TRUE(custom->IsExpanded()) << "the parents open to show the selected row";
    EXPECT_EQ(grid.GetSelectedItem(), body);
    EXPECT_EQ(selections, 1);
    EXPECT_EQ(grid.GetHelpCaption()->text(), "Body");
    EXPECT_EQ(grid.GetHelpText()->text(), "The body's colour.");

    grid.ShowHelp(false);
    EXPECT_FALSE(grid.IsHelpShown());
}

TEST_F(PropertyGridTest, TypedTextReachesTheRowAndItsBoundTextOnEnterEscapeRestores) {
    std::string bound;
    // The row writes its start value to the bound string at once, so bound holds "old" before
    // anything is typed.
    auto* row = grid.AddCategory("C")->AddChildItem(std::make_unique<CPropertyGridItem>("Name", "old", &bound));
    EXPECT_EQ(bound, "old");
    int changes = 0;
    QObject::connect(&grid, &CPropertyGrid::ValueChanged, [&] { ++changes; });
    grid.SelectItem(row);
    ASSERT_NE(grid.GetInplaceEdit(), nullptr);
    EXPECT_EQ(grid.GetInplaceEdit()->text(), "old");

    grid.GetInplaceEdit()->setText("typed");
    // Escape puts the row's value back into the edit and hands nothing over, so no change is
    // signalled.
    SendKey(grid.GetInplaceEdit(), Qt::Key_Escape);
    EXPECT_EQ(grid.GetInplaceEdit()->text(), "old");
    EXPECT_EQ(changes, 0);

    grid.GetInplaceEdit()->setText(QString::fromLatin1("caf\xE9"));
    SendKey(grid.GetInplaceEdit(), Qt::Key_Return);
    EXPECT_EQ(row->GetValue(), "caf\xE9");
    EXPECT_EQ(bound, "caf\xE9");
    EXPECT_EQ(changes, 1);

    // Moving to another row hands over what was typed.
    auto* other = row->GetParentItem()->AddChildItem(std::make_unique<CPropertyGridItem>("Other"));
    grid.GetInplaceEdit()->setText("left behind");
    grid.SelectItem(other);
    EXPECT_EQ(row->GetValue(), "left behind");
    // The handover counts as one change, from 1 to 2; selecting the empty row adds none.
    EXPECT_EQ(changes, 2);
}

TEST_F(PropertyGridTest, TheEditorOffersWhatTheFlagsAllow) {
    // One set of flags and what the editor should offer for it; typeable is the opposite of the
    // edit's isReadOnly.
    struct Case {
        unsigned flags;
        bool readOnly;
        bool typeable, browse, combo, spin;
    };
    // Without kItemHasEdit, as in the second case, the value is shown but cannot be typed. In the
    // last case read-only outweighs the flags: typing, browse and combo button all go.
    const Case cases[] = {
        {kItemHasEdit, false, true, false, false, false},
        {kItemHasExpandButton, false, false, true, false, false},
        {kItemHasEdit | kItemHasExpandButton, false, true, true, false, false},
        {kItemHasEdit | kItemHasComboButton, false, true, false, true, false},
        {kItemHasEdit | kItemHasSpinButtons, false, true, false, false, true},
        {kItemHasEdit | kItemHasExpandButton | kItemHasComboButton, true, false, false, false, false},
    };
    CPropertyGridCategory* category = grid.AddCategory("C");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        auto* row = category->AddChildItem(std::make_unique<CPropertyGridItem>("R", "v"));
        row->SetFlags(c.flags);
        row->SetReadOnly(c.readOnly);
        grid.SelectItem(row);
        ASSERT_NE(grid.GetInplaceEdit(), nullptr);
        EXPECT_EQ(!grid.GetInplaceEdit()->isReadOnly(), c.typeable);
        EXPECT_EQ(grid.GetBrowseButton() != nullptr, c.browse);
        EXPECT_EQ(grid.GetComboButton() != nullptr, c.combo);
        EXPECT_EQ(grid.GetSpinButton(true) != nullptr, c.spin);
    }
    // A read-only row is not changed by typing into it.
    auto* locked = category->AddChildItem(std::make_unique<CPropertyGridItem>("Locked", "v"));
    locked->SetReadOnly(true);
    grid.SelectItem(locked);
    // setText changes even a read-only QLineEdit, so the edit now holds "x" and it is the commit
    // that has to refuse it.
    grid.GetInplaceEdit()->setText("x");
    grid.CommitInplaceEdit();
    EXPECT_EQ(locked->GetValue(), "v");
}

TEST_F(PropertyGridTest, ButtonsHandOverTheTypedTextFirst) {
    auto* row = grid.AddCategory("C")->AddChildItem(std::make_unique<RecordingItem>("File", "a"));
    row->SetFlags(kItemHasEdit | kItemHasExpandButton | kItemHasSpinButtons);
    grid.SelectItem(row);
    grid.GetInplaceEdit()->setText("typed");
    grid.GetBrowseButton()->click();
    EXPECT_EQ(row->valueAtBrowse, std::vector<std::string>{"typed"});
    // The button got by true steps up and passes 1; the one got by false steps down and passes -1.
    grid.GetSpinButton(true)->click();
    grid.GetSpinButton(false)->click();
    EXPECT_EQ(row->spins, (std::vector<int>{1, -1}));
}

TEST_F(PropertyGridTest, DropDownListsTheConstraintsAndTheChoiceBecomesTheValue) {
    auto* row = grid.AddCategory("C")->AddChildItem(std::make_unique<CPropertyGridItem>("Flag", "false"));
    row->SetFlags(kItemHasEdit | kItemHasComboButton);
    // The list keeps the order of these calls, so the current value "false" is at row 1.
    row->AddConstraint("true");
    row->AddConstraint("false");
    int changes = 0;
    QObject::connect(&grid, &CPropertyGrid::ValueChanged, [&] { ++changes; });
    grid.SelectItem(row);
    grid.GetComboButton()->click();
    QListWidget* list = grid.GetDropDownList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), "true");
    EXPECT_EQ(list->currentRow(), 1) << "the current value is the current entry";
    // The signal stands in for a mouse click. The grid closes the list on it, so the list pointer
    // is not used after this line.
    emit list->itemClicked(list->item(0));
    EXPECT_EQ(row->GetValue(), "true");
    EXPECT_EQ(grid.GetInplaceEdit()->text(), "true");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(grid.GetDropDownList(), nullptr);
}

TEST_F(PropertyGridTest, ARowsOwnEditIsLentForEachEditAndSurvivesTheGridsReset) {
    CPropertyGridCategory* category = grid.AddCategory("C");
    auto* row = category->AddChildItem(std::make_unique<RecordingItem>("Own", "x"));
    row->lendEdit = true;
    auto* other = category->AddChildItem(std::make_unique<CPropertyGridItem>("Other"));
    grid.SelectItem(row);
    QLineEdit* lent = grid.GetInplaceEdit();
    EXPECT_EQ(lent, row->ownEdit);
    grid.SelectItem(other);
    // A widget without a parent is not deleted along with the grid's own children, so the row can
    // lend it again.
    EXPECT_EQ(lent->parent(), nullptr) << "given back when the row is left";
    grid.SelectItem(row);
    EXPECT_EQ(grid.GetInplaceEdit(), lent);
    grid.GetInplaceEdit()->setText("dropped");
    // The reset comes while the lent edit is in use and holds text not handed over. The rows were
    // moved into the grid, so row, other and lent must not be used after it.
    grid.ResetContent();
    EXPECT_EQ(grid.GetSelectedItem(), nullptr);
    EXPECT_EQ(grid.FindItem("Own"), nullptr);
}

TEST_F(PropertyGridTest, NumberAndYesNoRowsReadTypedText) {
    int number = 0;
    bool yes = true;
    CPropertyGridCategory* category = grid.AddCategory("C");
    // Both rows write their start values through the pointers at once: number goes from 0 to 7,
    // and yes from true to false.
    auto* count = category->AddChildItem(std::make_unique<CPropertyGridItemNumber>("Count", 7, &number));
    auto* flag = category->AddChildItem(std::make_unique<CPropertyGridItemBool>("Flag", false, &yes));
    EXPECT_EQ(number, 7);
    EXPECT_FALSE(yes);
    // Reading stops at the first character that is not part of the number, and the value text is
    // made anew from the result: "-12abc" gives -12 and "-12".
    count->OnValueChanged("-12abc");
    EXPECT_EQ(count->GetNumber(), -12);
    EXPECT_EQ(count->GetValue(), "-12");
    EXPECT_EQ(number, -12);
    flag->OnValueChanged("True");
    EXPECT_TRUE(yes);
    EXPECT_EQ(flag->GetValue(), "True");
}

} // namespace

// A grid filled while its page is hidden (as a sheet's later pages are) shows its names once
// the page shows, whatever size the page takes.
TEST(PropertyGridColumns, NamesShowInAGridFilledBeforeItsPageWasShown) {
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    auto* grid = new CPropertyGrid;
    layout->addWidget(grid);
    CPropertyGridCategory* category = grid->AddCategory("Session Variables");
    category->AddChildItem(std::make_unique<CPropertyGridItem>("%ProductName%", "Demo"));
    category->Expand();
    // The first size is set before the page has been shown, the second while it is open, so both
    // the first layout and a later resize are covered.
    for (const QSize size : {QSize(500, 400), QSize(800, 300)}) {
        page.resize(size);
        page.show();
        // Lets pending layout and resize events arrive; before that the header can still have its
        // old widths.
        QApplication::processEvents();
        const QTreeWidget* view = grid->GetView();
        const int names = view->header()->sectionSize(0);
        // Whole-number half: a viewport 481 wide calls for a name column of 240.
        EXPECT_EQ(names, view->viewport()->width() / 2) << size.width();
        EXPECT_GE(names, view->fontMetrics().horizontalAdvance("%ProductName%")) << size.width();
    }
}

// A grid fitted to its rows shows, at the least width it asks for, every caption whole, the
// nested ones too, and its values without a scroll bar.
TEST(PropertyGridColumns, FittedGridShowsEveryCaptionWholeAtItsLeastWidth) {
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    auto* grid = new CPropertyGrid;
    layout->addWidget(grid);
    for (const char* caption : {"Colors", "Fonts"}) {
        CPropertyGridCategory* category = grid->AddCategory(caption);
        CPropertyGridItem* custom = category->AddChildItem(std::make_unique<CPropertyGridItem>("Use Custom Colors", "True"));
        custom->AddChildItem(std::make_unique<CPropertyGridItem>("Dialog Background Colour", "255, 255, 255"));
        category->Expand();
        custom->Expand();
    }
    grid->FitColumnsToContents();
    // Read after FitColumnsToContents, since the fitted columns decide the least width; the page
    // gets exactly that much.
    page.resize(page.minimumSizeHint().width(), 300);
    page.show();
    QApplication::processEvents();
    QTreeWidget* view = grid->GetView();
    for (QTreeWidgetItemIterator row(view); *row; ++row) {
        // A spanned row has the full width of the view for its caption, so the name column does
        // not limit it.
        if ((*row)->isFirstColumnSpanned())
            continue;
        const QModelIndex caption = view->indexFromItem(*row, 0);
        // visualRect leaves out the indentation, so a nested row has less room than its parent and
        // each row is measured by itself.
        EXPECT_GE(view->visualRect(caption).width(), view->sizeHintForIndex(caption).width())
            << (*row)->text(0).toStdString();
    }
    EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
}
