/*
 * Checks how the "&" marks of labels are tied to fields, and that lists and trees sort without
 * regard to letter case. The first test builds one dialog with several arrangements of labels,
 * links it twice, and reads back buddies and texts. The second puts the same names into a list and
 * a tree and compares both with one expected order.
 */
#include "platform/qt/CaselessItems.h"
#include "platform/qt/MnemonicLabels.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// The labels of dialogs as this program makes them: in a row, in a grid, both labels made
// before both fields, a label for nothing, and a label whose text holds an "&" of its own.
TEST(MnemonicLabels, EachMarkNamesTheNextControlOrIsTakenAway) {
    QWidget dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* rowLabel = new QLabel("Build &configuration:", &dialog);
    auto* rowField = new QLineEdit(&dialog);
    auto* row = new QHBoxLayout;
    row->addWidget(rowLabel);
    row->addWidget(rowField);
    layout->addLayout(row);
    // The child order becomes nameLabel, valueLabel, name, value. Taking the next child as the
    // field would tie valueLabel to name; the grid's rows give the right pairs.
    auto* nameLabel = new QLabel("Variable &name:", &dialog);
    auto* valueLabel = new QLabel("Variable &value:", &dialog);
    auto* name = new QLineEdit(&dialog);
    auto* value = new QLineEdit(&dialog);
    auto* grid = new QGridLayout;
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(name, 0, 1);
    grid->addWidget(valueLabel, 1, 0);
    grid->addWidget(value, 1, 1);
    layout->addLayout(grid);
    auto* hiddenField = new QLineEdit(&dialog);
    // The hidden field follows the lonely label in the layout, yet must not become its buddy, so
    // that label loses its mark.
    hiddenField->hide();
    auto* lonely = new QLabel("Which &languages will you use?", &dialog);
    layout->addWidget(lonely);
    layout->addWidget(hiddenField);
    // QLabel reads "&" as a mark only when it has a buddy. Without one it would paint both
    // characters, so the text has to become a single "&".
    auto* ampersand = new QLabel("Tom && Jerry", &dialog);
    layout->addWidget(ampersand);
    auto* rich = new QLabel("<b>A &amp; B</b>", &dialog);
    layout->addWidget(rich);

    for (QLabel* label : dialog.findChildren<QLabel*>())
        EXPECT_EQ(ShowsMnemonicMark(label), label != rich) << label->text().toStdString();
    LinkMnemonicLabels(&dialog);
    LinkMnemonicLabels(&dialog); // a second look changes nothing
    EXPECT_EQ(rowLabel->buddy(), rowField);
    EXPECT_EQ(nameLabel->buddy(), name);
    EXPECT_EQ(valueLabel->buddy(), value);
    EXPECT_EQ(lonely->buddy(), nullptr);
    EXPECT_EQ(lonely->text(), "Which languages will you use?");
    EXPECT_EQ(ampersand->text(), "Tom & Jerry");
    EXPECT_EQ(rich->text(), "<b>A &amp; B</b>");
    for (QLabel* label : dialog.findChildren<QLabel*>())
        EXPECT_FALSE(ShowsMnemonicMark(label)) << label->text().toStdString();
}

TEST(CaselessItems, ListsAndTreesSortWithoutRegardToLetterCase) {
    QListWidget list;
    list.setSortingEnabled(true);
    QTreeWidget tree;
    tree.setSortingEnabled(true);
    // A tree sorts by its header's column and direction, so both are set before the rows come in.
    tree.sortByColumn(0, Qt::AscendingOrder);
    for (const char* text : {"Directory", "batfile", "Zeta", "alpha"}) {
        list.addItem(new CCaselessListItem(text));
        new CCaselessTreeItem(&tree, QStringList(text));
    }
    // By character code the capitals would come first: Directory, Zeta, alpha, batfile.
    const QStringList sorted{"alpha", "batfile", "Directory", "Zeta"};
    for (int i = 0; i < sorted.size(); ++i) {
        EXPECT_EQ(list.item(i)->text(), sorted[i]);
        EXPECT_EQ(tree.topLevelItem(i)->text(0), sorted[i]);
    }
}

} // namespace
