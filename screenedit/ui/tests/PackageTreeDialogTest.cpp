/*
 * Drives the package tree dialog of a custom screen: opening on a stored tree, adding, moving,
 * editing and removing items, and storing on OK or leaving things alone on Cancel. The fixture
 * supplies one screen with one control and three packages; Store plants a tree in the screen, Open
 * builds a dialog on it, and Stored reads back what the screen holds. Trees are compared as short
 * strings, with the same notation for stored nodes and for the dialog's items. Most tests call the
 * dialog's methods directly without showing it, while nested dialogs are answered by callbacks
 * registered before the call that opens them.
 */
#include "screenedit/tests/GalleryFixture.h"
#include "screenedit/ui/CustCtrlSelectPackagesPropDlg.h"
#include "screenedit/ui/CustomCtrlPropDialogs.h"
#include "screenedit/ui/ScreenCategoryProps.h"
#include "screenedit/ui/ScreenPropsSelectPackages.h"

#include "common/ui/VRKEdit.h"
#include "model/VRKPackage.h"
#include "model/document/ui/LanguageSelectorComboBox.h"
#include "platform/HelpViewer.h"
#include "platform/qt/ModalDriver.h"
#include "screens/PackageTreeData.h"
#include "screens/QNTreeNode.h"
#include "screens/VRKCtrlSelectPackageTree.h"
#include "screens/VRKScreenCustom.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>
#include <string>

namespace {

// Primary language numbers, as passed to SelectLanguage.
constexpr int kEnglish = 9, kGerman = 7;
using Dlg = CCustCtrlSelectPackagesPropDlg;

// Type 0 makes a category, known by its number, and type 1 a package, known by its ID; the field
// that does not apply is left at 0 or empty.
CQNTreeNode* Node(int type, int number, const std::string& id) {
    auto* node = new CQNTreeNode;
    auto* data = new CPackageTreeData;
    data->type = type;
    data->nCtrlID = number;
    data->CtrlID = id;
    node->SetData(data);
    return node;
}
CQNTreeNode* Category(int number) { return Node(0, number, ""); }
CQNTreeNode* Package(const std::string& id) { return Node(1, 0, id); }

// Links the nodes as one chain of siblings under PARENT (the chain itself when null).
CQNTreeNode* Chain(CQNTreeNode* parent, std::initializer_list<CQNTreeNode*> nodes) {
    // The first node hangs on the parent's m_pFirstChild, replacing whatever was there, and each
    // later one is linked to the node before it. Without a parent the first node is returned, so
    // the list must not be empty then. Nested calls build deeper levels, since a call with a
    // parent returns that parent.
    CQNTreeNode* previous = nullptr;
    for (CQNTreeNode* node : nodes) {
        if (previous)
            previous->LinkSibling(node);
        else if (parent)
            parent->m_pFirstChild = node;
        previous = node;
    }
    return parent ? parent : *nodes.begin();
}

// "#n" for category n, the ID for a package, children in brackets.
std::string Shape(const CQNTreeNode* node) {
    // Walks from the given node through its following siblings and recurses into children, so the
    // first top-level node stands for the whole tree. Category 0 holding Core and Docs, followed
    // by Extras, gives "#0(Core,Docs),Extras". A null node gives an empty string, and a node
    // without a record gives "?".
    std::string text;
    for (; node; node = node->m_pNextSibling) {
        if (!text.empty())
            text += ",";
        const CPackageTreeData* data = node->GetData();
        text += !data ? "?" : data->IsCategory() ? "#" + std::to_string(data->nCtrlID) : data->CtrlID;
        if (node->m_pFirstChild)
            text += "(" + Shape(node->m_pFirstChild) + ")";
    }
    return text;
}
// Describes only the children of the item, not the item itself, so the tree's invisible root
// yields all top-level items. The text comes from the records rather than the labels, which change
// with language and renaming.
std::string ShapeOf(QTreeWidgetItem* item) {
    std::string text;
    for (int i = 0; i < item->childCount(); ++i) {
        QTreeWidgetItem* child = item->child(i);
        if (!text.empty())
            text += ",";
        const CPackageTreeData* data = Dlg::RecordOf(child);
        text += data->IsCategory() ? "#" + std::to_string(data->nCtrlID) : data->CtrlID;
        if (child->childCount())
            text += "(" + ShapeOf(child) + ")";
    }
    return text;
}
std::string Shape(const Dlg& dialog) { return ShapeOf(dialog.Tree()->invisibleRootItem()); }

// OK and Cancel as the dialog's buttons give them.
void Accept(QDialog* dialog) { dialog->accept(); }
void Reject(QDialog* dialog) { dialog->reject(); }
template <class T>
void Accept(const std::unique_ptr<T>& dialog) { Accept(dialog.get()); }
template <class T>
void Reject(const std::unique_ptr<T>& dialog) { Reject(dialog.get()); }

std::vector<std::string> Listed(const Dlg& dialog) {
    std::vector<std::string> ids;
    for (int i = 0; i < dialog.PackageList()->count(); ++i)
        ids.push_back(dialog.PackageList()->item(i)->text().toStdString());
    return ids;
}

// The item at a path of child indexes from the top level.
QTreeWidgetItem* At(const Dlg& dialog, std::initializer_list<int> path) {
    // An empty path gives the invisible root. {0, 1} is the second child of the first top-level
    // item.
    QTreeWidgetItem* item = dialog.Tree()->invisibleRootItem();
    for (int index : path)
        item = item->child(index);
    return item;
}
// Selects exactly these rows of the package list.
void Pick(Dlg& dialog, std::initializer_list<int> rows) {
    // Selecting a row in a list that allows several adds to what is already selected, so earlier
    // rows must be cleared first.
    dialog.PackageList()->clearSelection();
    for (int row : rows)
        dialog.PackageList()->item(row)->setSelected(true);
}
// Qt keeps the current item and the selected items as separate states, so both are set.
void Select(Dlg& dialog, QTreeWidgetItem* item) {
    dialog.Tree()->setCurrentItem(item);
    item->setSelected(true);
}

class CRecordingHelp : public CHelpViewer {
public:
    // Reports success without opening anything; the topic is kept for the test to look at.
    bool DisplayTopic(const std::string& display) override {
        shown.push_back(display);
        return true;
    }
    void SyncTopic(const std::string&, const std::string&) override {}
    std::vector<std::string> shown;
};

// sendEvent delivers the key before it returns, so its effect can be checked on the next line. No
// release follows.
void Key(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(widget, &press);
}

class PackageTreeDialog : public GalleryTest {
protected:
    void SetUp() override {
        // The base fixture comes first because the lines below use its document. The screen gets
        // its languages before the control is added, and the tests rely on their order: index 0 is
        // English and index 1 German.
        GalleryTest::SetUp();
        m_screen.UpdateLanguages(&m_doc->m_Languages);
        m_doc->m_CurrentLanguage = *m_doc->m_Languages[0];
        m_control = new CVRKCtrlSelectPackageTree;
        m_screen.AddCustomCtrl(m_control);
        ASSERT_TRUE(m_control->IsOnCustomScreen());
        // The order matters: the tests pick packages by row, 0 for Core, 1 for Docs and 2 for
        // Extras.
        for (const char* id : {"Core", "Docs", "Extras"}) {
            auto* package = new CVRKPackage;
            package->m_strID = id;
            package->SyncLanguages(m_doc->m_Languages, m_doc->m_LanguageMap);
            m_packages.AddTail(package);
        }
    }
    void Store(CQNTreeNode* root) {
        // Clears the control's earlier tree first, so a test can store a fresh one for each case.
        m_screen.ClearCtrlPackageTree(m_control->GetID());
        m_screen.SetCtrlPackageTree(m_control->GetID(), root);
    }
    std::string Stored() const { return Shape(m_screen.GetCtrlPackageTree(m_control->GetID())); }
    std::unique_ptr<Dlg> Open() {
        auto dialog = std::make_unique<Dlg>(*m_control, &m_screen, &m_packages);
        // Sets the dialog up without showing it or entering a modal loop, so tests can call its
        // methods and read its widgets at once.
        dialog->EnsureInitialized();
        return dialog;
    }
    std::string Text(int primary, const std::string& id) {
        m_screen.GetLanguageManager().SelectLanguage(primary, {1});
        const CVRKLanguageFile* table = m_screen.GetLanguageManager().GetSelectedLanguage();
        return table && table->FindMessage(id) ? table->FindMessage(id)->m_strText : "<none>";
    }
    // Adds a category through its dialog, naming it in the language the dialog opens in.
    void AddCategory(Dlg& dialog, const std::string& name, bool ok = true) {
        // The callback must be in place before AddCategory, which opens the modal category dialog.
        // The Expand box is ticked so that a test can find the flag again in the new item's
        // record.
        WhenModalShown([&](QWidget* modal) {
            auto* category = dynamic_cast<CScreenCategoryProps*>(modal);
            ASSERT_TRUE(category);
            category->TextBox(0)->setText(QString::fromStdString(name));
            category->ExpandBox()->setChecked(true);
            if (ok)
                Accept(category);
            else
                Reject(category);
        });
        dialog.AddCategory();
    }

    CVRKScreenCustom m_screen;
    CVRKCtrlSelectPackageTree* m_control = nullptr;
    CObjectList<CVRKPackage> m_packages;
};

} // namespace

TEST_F(PackageTreeDialog, OpensOnTheStoredTreeWithoutPackagesTheProjectNoLongerHas) {
    m_screen.AddMessageToAllLanguages(m_control->GetCategoryNameID(4), "Main");
    // The control keeps its list of category numbers apart from the tree, so a test storing a tree
    // with category 4 has to enter the number here too.
    m_control->SetCtrlIDList({4});
    // "Gone" left the project: it goes with what hangs below it, and OK stores the tree without it.
    CQNTreeNode* gone = Package("Gone");
    Chain(gone, {Package("Docs")});
    // Three things should go: Gone, the Docs below it although the project still has Docs, and
    // "core", which differs from Core in case. That leaves "#4(Core),Extras".
    Store(Chain(nullptr, {Chain(Category(4), {Package("Core"), gone, Package("core")}), Package("Extras")}));
    std::unique_ptr<Dlg> dialog = Open();
    EXPECT_EQ(dialog->windowTitle().toStdString(), "Select Package Tree Properties");
    EXPECT_EQ(Shape(*dialog), "#4(Core),Extras") << "IDs match in their letter case";
    EXPECT_EQ(At(*dialog, {0})->text(0).toStdString(), "Main");
    EXPECT_EQ(Listed(*dialog), (std::vector<std::string>{"Core", "Docs", "Extras"}));
    EXPECT_EQ(Stored(), "#4(Core,Gone(Docs),core),Extras") << "nothing is stored before OK";
    Accept(dialog);
    EXPECT_EQ(dialog->result(), IDOK);
    EXPECT_EQ(Stored(), "#4(Core),Extras");
    EXPECT_EQ(m_control->GetCtrlIDs(), std::vector<int32_t>{4});
}

TEST_F(PackageTreeDialog, HelpShowsTheTypesTopic) {
    CInstalled<CHelpViewer, CRecordingHelp> help;
    std::unique_ptr<Dlg> dialog = Open();
    dialog->ShowHelp();
    ASSERT_EQ(help.shown.size(), 1u);
    EXPECT_NE(help.shown[0].find("/custom_select_packages_properties.htm"), std::string::npos) << help.shown[0];
}

TEST_F(PackageTreeDialog, AnEmptyTreeIsStoredAsOneNodeWithoutRecordAndCancelStoresNothing) {
    // Neither number has a category in the tree, yet both survive OK: the list is not rebuilt from
    // the tree's items.
    m_control->SetCtrlIDList({2, 5});
    std::unique_ptr<Dlg> dialog = Open();
    EXPECT_EQ(Shape(*dialog), "");
    Accept(dialog);
    const CQNTreeNode* root = m_screen.GetCtrlPackageTree(m_control->GetID());
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetData(), nullptr);
    EXPECT_EQ(root->m_pFirstChild, nullptr);
    EXPECT_EQ(root->m_pNextSibling, nullptr);
    EXPECT_EQ(m_control->GetCtrlIDs(), (std::vector<int32_t>{2, 5}));

    std::unique_ptr<Dlg> second = Open();
    second->PackageList()->item(0)->setSelected(true);
    second->AddSelectedPackages();
    EXPECT_EQ(Shape(*second), "Core");
    Reject(second);
    // Comparing the pointer is stricter than comparing shapes: even an equal tree stored anew
    // would be noticed.
    EXPECT_EQ(m_screen.GetCtrlPackageTree(m_control->GetID()), root) << "Cancel keeps the stored tree";
}

TEST_F(PackageTreeDialog, CategoriesTakeTheFirstFreeNumberAndTakeTheirTextsWhenRemoved) {
    // With 1 taken in advance, the first new category has to get 0 and the next one 2, which shows
    // that gaps are filled before the numbers go on.
    m_control->SetCtrlIDList({1});
    std::unique_ptr<Dlg> dialog = Open();
    // Cancel in the category dialog adds nothing.
    AddCategory(*dialog, "Never", false);
    EXPECT_EQ(Shape(*dialog), "");
    EXPECT_EQ(dialog->CategoryIDs(), std::vector<int32_t>{1});

    // The cancelled attempt used up no number, so this category still gets 0.
    AddCategory(*dialog, "Tools");
    EXPECT_EQ(Shape(*dialog), "#0");
    EXPECT_EQ(dialog->CategoryIDs(), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(At(*dialog, {0})->text(0).toStdString(), "Tools");
    EXPECT_EQ(Dlg::RecordOf(At(*dialog, {0}))->Expanded, 1);
    const std::string name = m_control->GetCategoryNameID(0);
    // The last part of the ID counts from one, so category 0 ends in 001, as does its default name
    // Category001.
    EXPECT_EQ(name, "IDS_CTRL_CATEGORY_NAME_01_001");
    EXPECT_EQ(Text(kEnglish, name), "Tools");
    EXPECT_EQ(Text(kGerman, name), "Category001") << "the other languages get the numbered name";

    // A new category with a package selected goes next to the package, under its parent.
    Select(*dialog, At(*dialog, {0}));
    // With the category selected, row 0 of the list, Core, lands inside it and gives the package
    // needed for the next step.
    dialog->PackageList()->item(0)->setSelected(true);
    dialog->AddSelectedPackages();
    Select(*dialog, At(*dialog, {0, 0}));
    AddCategory(*dialog, "Help");
    EXPECT_EQ(Shape(*dialog), "#0(Core,#2)");
    EXPECT_EQ(dialog->Tree()->currentItem(), At(*dialog, {0})) << "the parent is selected, not the new item";

    // Removing a category takes its number, and its name and description in every language,
    // for it and for the categories below it.
    Select(*dialog, At(*dialog, {0}));
    dialog->RemoveSelectedItem();
    EXPECT_EQ(Shape(*dialog), "");
    EXPECT_EQ(dialog->CategoryIDs(), std::vector<int32_t>{1});
    // Categories 0 and 2 were both removed, the second only because it was below the first. Name
    // and description are looked up in both languages, since a text left behind would turn up
    // again when the number is reused.
    for (int primary : {kEnglish, kGerman})
        for (int number : {0, 2}) {
            EXPECT_EQ(Text(primary, m_control->GetCategoryNameID(number)), "<none>");
            EXPECT_EQ(Text(primary, m_control->GetCategoryDescriptionID(number)), "<none>");
        }
    // The freed 0 is handed out again, and OK then stores it beside the 1 that was there from the
    // start.
    AddCategory(*dialog, "Again");
    EXPECT_EQ(Shape(*dialog), "#0");
    Accept(dialog);
    EXPECT_EQ(m_control->GetCtrlIDs(), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(Stored(), "#0");
}

TEST_F(PackageTreeDialog, ThePickersLanguageIsTheOneNewCategoriesAreNamedAndLabelledIn) {
    std::unique_ptr<Dlg> dialog = Open();
    CLanguageSelectorComboBox* picker = dialog->LanguagePicker();
    // setCurrentIndex does not emit activated, which Qt keeps for the user's own choice, so the
    // test emits the signals itself. The drop-down signal comes first and carries the language
    // being left.
    emit picker->languageDropDown(picker->GetSelectedLanguage());
    picker->setCurrentIndex(1);
    emit picker->activated(1);
    ASSERT_EQ(m_screen.GetLanguageManager().GetSelectedLanguage()->m_language.m_nPrimary, kGerman);
    AddCategory(*dialog, "Werkzeuge");
    EXPECT_EQ(At(*dialog, {0})->text(0).toStdString(), "Werkzeuge");
    // The typed name now goes to German, so English is the language that gets the numbered
    // default.
    EXPECT_EQ(Text(kEnglish, m_control->GetCategoryNameID(0)), "Category001");
    EXPECT_EQ(Text(kGerman, m_control->GetCategoryNameID(0)), "Werkzeuge");
    // The picker alone does not relabel the tree.
    emit picker->languageDropDown(picker->GetSelectedLanguage());
    picker->setCurrentIndex(0);
    emit picker->activated(0);
    EXPECT_EQ(At(*dialog, {0})->text(0).toStdString(), "Werkzeuge");
}

TEST_F(PackageTreeDialog, MovesAndTheButtonsThatAllowThem) {
    struct Row {
        std::initializer_list<int> select;
        void (Dlg::*move)();
        const char* after;
    };
    // Starting from #0(Core,Docs),#1,Extras.
    const Row rows[] = {
        {{0, 1}, &Dlg::MoveItemUp, "#0(Docs,Core),#1,Extras"},
        {{0, 0}, &Dlg::MoveItemUp, "#0(Core,Docs),#1,Extras"},
        {{0}, &Dlg::MoveItemUp, "#0(Core,Docs),#1,Extras"},
        {{0, 0}, &Dlg::MoveItemDown, "#0(Docs,Core),#1,Extras"},
        {{2}, &Dlg::MoveItemDown, "#0(Core,Docs),#1,Extras"},
        {{1}, &Dlg::MoveItemRight, "#0(Core,Docs,#1),Extras"},
        {{0, 1}, &Dlg::MoveItemRight, "#0(Core,Docs),#1,Extras"},
        {{0, 0}, &Dlg::MoveItemLeft, "#0(Docs),Core,#1,Extras"},
        {{0}, &Dlg::MoveItemLeft, "#0(Core,Docs),#1,Extras"},
        {{2}, &Dlg::MoveItemRight, "#0(Core,Docs),#1(Extras)"},
    };
    // Every row starts from a fresh tree. Up and down swap siblings and do nothing at the ends.
    // Right makes the item the last child of the sibling before it, if that is a category: #1
    // after #0(Core,Docs) gives #0(Core,Docs,#1). Left puts it directly after its parent, so Core
    // leaves #0 and stands before #1.
    for (const Row& row : rows) {
        Store(Chain(nullptr, {Chain(Category(0), {Package("Core"), Package("Docs")}), Category(1), Package("Extras")}));
        std::unique_ptr<Dlg> dialog = Open();
        QTreeWidgetItem* item = At(*dialog, row.select);
        SCOPED_TRACE(item->text(0).toStdString());
        Select(*dialog, item);
        (dialog.get()->*row.move)();
        EXPECT_EQ(Shape(*dialog), row.after);
        // The pointer was taken before the move, so the same item has to be put back in its new
        // place rather than replaced. Taking an item out of a QTreeWidget loses its selection,
        // which must be set again afterwards.
        EXPECT_EQ(dialog->Tree()->currentItem(), item) << "the moved item stays selected";
        EXPECT_TRUE(item->isSelected());
    }

    Store(Chain(nullptr, {Chain(Category(0), {Package("Core"), Package("Docs")}), Category(1), Package("Extras")}));
    std::unique_ptr<Dlg> dialog = Open();
    // Gives one character per button in the order of the enum, "1" for enabled and "." for
    // disabled. An empty path clears the selection, which leaves only the add button on.
    const auto enabled = [&](std::initializer_list<int> path) {
        if (path.size())
            Select(*dialog, At(*dialog, path));
        else
            dialog->Tree()->clearSelection();
        std::string buttons;
        for (int b = 0; b < Dlg::kButtonCount; ++b)
            buttons += dialog->Button(Dlg::EButton(b))->isEnabled() ? "1" : ".";
        return buttons;
    };
    // + - * up down < > side< side>
    EXPECT_EQ(enabled({}), "1........");
    EXPECT_EQ(enabled({0}), "111.1....") << "top level: no left; first: no up";
    EXPECT_EQ(enabled({0, 0}), "111.11..1") << "first child: no up, no right";
    EXPECT_EQ(enabled({0, 1}), "1111.1..1") << "previous sibling a package: no right";
    EXPECT_EQ(enabled({1}), "11111.1..") << "previous sibling a category: right";
    // A package picked in the list turns on the side button that adds to the tree; the other side
    // button depends on the selected tree item being a package. Extras is last at top level, so
    // down and left are off, and it follows a category, so right is on.
    dialog->PackageList()->item(1)->setSelected(true);
    EXPECT_EQ(enabled({2}), "1111..111");
}

TEST_F(PackageTreeDialog, TheTreesKeysAndAClickBesideTheItems) {
    Store(Chain(nullptr, {Chain(Category(0), {Package("Core"), Package("Docs")}), Package("Extras")}));
    m_control->SetCtrlIDList({0});
    std::unique_ptr<Dlg> dialog = Open();
    dialog->resize(600, 400);
    // The click further down uses viewport coordinates, so here the dialog needs a real size and
    // has to be shown.
    dialog->show();
    QTreeWidget* tree = dialog->Tree();
    tree->expandAll();
    Select(*dialog, At(*dialog, {0, 1}));
    Key(tree, Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(Shape(*dialog), "#0(Docs,Core),Extras");
    Key(tree, Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(Shape(*dialog), "#0(Core,Docs),Extras");
    Key(tree, Qt::Key_Delete);
    EXPECT_EQ(Shape(*dialog), "#0(Core),Extras");
    Select(*dialog, At(*dialog, {1}));
    Key(tree, Qt::Key_U, Qt::ControlModifier);
    EXPECT_TRUE(tree->selectedItems().isEmpty());
    EXPECT_FALSE(dialog->Button(Dlg::kRemoveItem)->isEnabled());

    bool opened = false;
    // Insert opens a modal dialog, so the callback must close it whatever its type, or the key
    // event would not return.
    WhenModalShown([&](QWidget* modal) {
        opened = dynamic_cast<CScreenCategoryProps*>(modal) != nullptr;
        Reject(static_cast<QDialog*>(modal));
    });
    Key(tree, Qt::Key_Insert);
    EXPECT_TRUE(opened);

    // A click below the last item leaves nothing selected.
    Select(*dialog, At(*dialog, {1}));
    // Three pixels above the bottom edge, far below the few rows that a tree of this height holds.
    ClickAt(tree->viewport(), QPoint(5, tree->viewport()->height() - 3));
    EXPECT_TRUE(tree->selectedItems().isEmpty());
    EXPECT_FALSE(dialog->Button(Dlg::kEditItem)->isEnabled());
}

TEST_F(PackageTreeDialog, PackagesJoinTheSelectedCategoryAndTheListCanHideThoseInTheTree) {
    Store(Chain(nullptr, {Category(0), Category(1)}));
    std::unique_ptr<Dlg> dialog = Open();
    // With nothing selected, packages go under the first top-level item.
    Pick(*dialog, {0, 2});
    dialog->AddSelectedPackages();
    EXPECT_EQ(Shape(*dialog), "#0(Core,Extras),#1");
    // A selected package sends them to its parent; with all packages listed one may repeat.
    Select(*dialog, At(*dialog, {0, 1}));
    // Row 2 is Extras, which the category already contains; it is added a second time, after the
    // selected one.
    Pick(*dialog, {2});
    dialog->AddSelectedPackages();
    EXPECT_EQ(Shape(*dialog), "#0(Core,Extras,Extras),#1");

    // From here the list holds only packages that are not in the tree, so row numbers shift: Docs
    // is now row 0. The list follows each change, emptying when Docs is added.
    dialog->ShowNotInTreeButton()->click();
    EXPECT_EQ(Listed(*dialog), std::vector<std::string>{"Docs"});
    Select(*dialog, At(*dialog, {1}));
    Pick(*dialog, {0});
    dialog->AddSelectedPackages();
    EXPECT_EQ(Shape(*dialog), "#0(Core,Extras,Extras),#1(Docs)");
    EXPECT_TRUE(Listed(*dialog).empty());

    // The side button removes packages only.
    Select(*dialog, At(*dialog, {1}));
    // A category is selected, so the call changes nothing; with Docs selected below, it removes
    // the package and Docs returns to the list.
    dialog->RemoveSelectedPackage();
    EXPECT_EQ(Shape(*dialog), "#0(Core,Extras,Extras),#1(Docs)");
    Select(*dialog, At(*dialog, {1, 0}));
    dialog->RemoveSelectedPackage();
    EXPECT_EQ(Listed(*dialog), std::vector<std::string>{"Docs"});
    // This is the second Extras. One copy remains in the category, so the package must not come
    // back to the list.
    Select(*dialog, At(*dialog, {0, 2}));
    dialog->RemoveSelectedItem();
    EXPECT_EQ(Listed(*dialog), std::vector<std::string>{"Docs"}) << "Extras is still in the tree once";

    dialog->ShowAllButton()->click();
    EXPECT_EQ(Listed(*dialog), (std::vector<std::string>{"Core", "Docs", "Extras"}));
}

TEST_F(PackageTreeDialog, EditingAnItemAndCancellingPutsItsTextsBack) {
    const std::string name = m_control->GetCategoryNameID(0);
    m_screen.AddMessageToAllLanguages(name, "Main");
    m_control->SetCtrlIDList({0});
    Store(Chain(nullptr, {Category(0), Package("Core")}));
    std::unique_ptr<Dlg> dialog = Open();

    // A category's texts stored by a language switch in its dialog go back on its Cancel.
    Select(*dialog, At(*dialog, {0}));
    WhenModalShown([&](QWidget* modal) {
        auto* category = dynamic_cast<CScreenCategoryProps*>(modal);
        ASSERT_TRUE(category);
        category->TextBox(0)->setText("Changed");
        CLanguageSelectorComboBox* picker = category->LanguagePicker();
        // Switching the language stores the typed text in the screen at once, as the check inside
        // the callback shows. Cancel therefore has to put the old text back, not merely drop what
        // is in the edit box.
        emit picker->languageDropDown(picker->GetSelectedLanguage());
        picker->setCurrentIndex(1);
        emit picker->activated(1);
        EXPECT_EQ(Text(kEnglish, name), "Changed");
        Reject(category);
    });
    dialog->EditSelectedItem();
    EXPECT_EQ(Text(kEnglish, name), "Main");
    EXPECT_EQ(At(*dialog, {0})->text(0).toStdString(), "Main");

    // OK keeps them, relabels the tree and takes the flags.
    WhenModalShown([&](QWidget* modal) {
        auto* category = dynamic_cast<CScreenCategoryProps*>(modal);
        ASSERT_TRUE(category);
        category->TextBox(0)->setText("Renamed");
        category->InstallBox()->setChecked(false);
        Accept(category);
    });
    dialog->EditSelectedItem();
    // The new label and the cleared flag are in the dialog's tree already, before the package tree
    // dialog itself is accepted.
    EXPECT_EQ(At(*dialog, {0})->text(0).toStdString(), "Renamed");
    EXPECT_EQ(Dlg::RecordOf(At(*dialog, {0}))->Install, 0);

    // A package goes to the installed package dialog; its Cancel puts the package back.
    CVRKPackage* core = m_packages[0];
    bool opened = false;
    // This runner takes the place of the package dialog. It changes both a plain field and a
    // language text and then returns false for Cancel, so both kinds of data have to be restored.
    SetPackageDialogRunner([&](QWidget*, CVRKPackage& package) {
        opened = true;
        EXPECT_EQ(&package, core);
        package.m_nAddSpace = 99;
        package.GetLanguageManager().SetMessage("IDS_PACKAGE_NAME", "Edited");
        return false;
    });
    Select(*dialog, At(*dialog, {1}));
    dialog->EditSelectedItem();
    // The runner captures locals of this test by reference, so it must be taken out before they go
    // away.
    SetPackageDialogRunner(nullptr);
    EXPECT_TRUE(opened);
    EXPECT_EQ(core->m_nAddSpace, 0);
    // Messages are read from the selected language, so English is chosen before the text is
    // compared.
    core->GetLanguageManager().SelectLanguage(kEnglish, {1});
    EXPECT_NE(core->GetLanguageManager().GetMessage("IDS_PACKAGE_NAME"), "Edited");
}

TEST_F(PackageTreeDialog, TheCanvasOpensItForAPackageTreeAndCancelLeavesTheTree) {
    Store(Chain(nullptr, {Package("Core")}));
    const CQNTreeNode* before = m_screen.GetCtrlPackageTree(m_control->GetID());
    // The flag shows that the dialog really appeared: a Cancel result and an unchanged tree would
    // look the same if it had not.
    bool shown = false;
    WhenModalShown([&](QWidget* modal) {
        auto* dialog = dynamic_cast<Dlg*>(modal);
        ASSERT_TRUE(dialog);
        shown = true;
        EXPECT_EQ(Shape(*dialog), "Core");
        Reject(dialog);
    });
    EXPECT_EQ(ShowCustomCtrlPropDialog(*m_control, m_screen, &m_packages, nullptr), kCustomCtrlDialogCancel);
    EXPECT_TRUE(shown);
    EXPECT_EQ(m_screen.GetCtrlPackageTree(m_control->GetID()), before);
}
