/*
 * Drives the editable list box through its real widgets: an item is typed in place and filled from
 * the browse button, and the selected row is moved and deleted. A subclass answers in place of the
 * file browser, so no modal window opens, and it records the text the browser was started with.
 */
#include "shell/ui/QNXTEditListBox.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class PickingList : public CQNXTEditListBox {
public:
    std::string pick;
    std::string askedWith;
    std::string BrowseForFile(const std::string& current) override {
        askedWith = current;
        return pick;
    }
};

} // namespace

TEST(QNXTEditListBox, NewItemIsEditedInPlaceWithABrowseButton) {
    PickingList box;
    box.SetItems({"/dict/en_US.dic"});
    box.resize(400, 300);
    box.show();
    box.NewItem();
    QApplication::processEvents();
    QLineEdit* editor = box.ActiveEditor();
    ASSERT_NE(editor, nullptr);
    editor->setText("/typed");
    // The answer must be set before the click, which calls BrowseForFile at once.
    box.pick = "/dict/custom.dic";
    auto* browse = editor->parentWidget()->findChild<QToolButton*>();
    ASSERT_NE(browse, nullptr);
    browse->click();
    EXPECT_EQ(box.askedWith, "/typed");
    EXPECT_EQ(editor->text(), "/dict/custom.dic");
    box.List()->setCurrentRow(0);  // leaving the editor commits it
    QApplication::processEvents();
    EXPECT_EQ(box.GetItems(), (std::vector<std::string>{"/dict/en_US.dic", "/dict/custom.dic"}));
}

TEST(QNXTEditListBox, CancelledBrowseKeepsTheTextAndButtonsMoveAndDelete) {
    PickingList box;
    box.SetItems({"a", "b", "c"});
    box.List()->setCurrentRow(2);
    // The selection follows the moved item, so repeated calls carry the same "c" upward: a,b,c
    // becomes a,c,b, then c,a,b, and the third call changes nothing because row 0 has no row above
    // it. The delete below then removes "c".
    box.MoveSelected(-1);
    EXPECT_EQ(box.GetItems(), (std::vector<std::string>{"a", "c", "b"}));
    box.MoveSelected(-1);
    box.MoveSelected(-1);
    EXPECT_EQ(box.GetItems(), (std::vector<std::string>{"c", "a", "b"})) << "the first item stays first";
    box.DeleteSelected();
    EXPECT_EQ(box.GetItems(), (std::vector<std::string>{"a", "b"}));

    CQNBrowseEdit editor(&box, nullptr);
    editor.Edit()->setText("/kept");
    // An empty answer counts as a cancelled browse.
    box.pick = "";
    editor.BrowseButton()->click();
    EXPECT_EQ(editor.Edit()->text(), "/kept");
}
