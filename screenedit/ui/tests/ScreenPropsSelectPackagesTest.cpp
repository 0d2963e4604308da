/*
 * Checks the package selection page against the tree stored in its screen. Trees are written as
 * short nested text, built into linked nodes, changed through the page's commands and turned back
 * into text for comparison. The page works on its own widgets, so the stored tree is compared only
 * after Leave has written them back, whereas the category numbers in use are checked directly
 * after a command. The fixture has to supply both the tree and those numbers, because the screen
 * is given them separately.
 */
#include "screenedit/tests/GalleryFixture.h"
#include "screenedit/ui/ScreenPropsSelectPackages.h"

#include "model/VRKPackage.h"
#include "model/document/ui/LanguageSelectorComboBox.h"
#include "platform/qt/ModalDriver.h"
#include "screens/PackageTreeData.h"
#include "screens/QNTreeNode.h"
#include "screens/VRKScreenSelectPackages.h"

#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

namespace {

constexpr int kEnglish = 9;
constexpr int kGerman = 7;
using Page = CScreenPropsSelectPackages;

// A tree written as text: "C3" a category numbered 3, "P:Docs" a package, "[...]" its children.
struct SEntry {
    std::string what;
    std::vector<SEntry> children = {};
};

// Builds one level as a sibling chain and recurses for the children. It returns the first node, or
// null for an empty list, which is how a leaf gets its null first child.
CQNTreeNode* Nodes(const std::vector<SEntry>& entries) {
    CQNTreeNode* first = nullptr;
    CQNTreeNode* last = nullptr;
    for (const SEntry& entry : entries) {
        auto* node = new CQNTreeNode;
        auto* data = new CPackageTreeData;
        // "C12" gives type 0 and number 12, "P:Docs" gives type 1 and the id "Docs". A package
        // entry needs its two-character prefix, since substr(2) throws on shorter text.
        if (entry.what[0] == 'C') {
            data->type = 0;
            data->nCtrlID = std::stoi(entry.what.substr(1));
        } else {
            data->type = 1;
            data->CtrlID = entry.what.substr(2);
        }
        node->SetData(data);
        node->m_pFirstChild = Nodes(entry.children);
        // Keeping the last node lets each new one be appended, so siblings stay in the order
        // written.
        if (last)
            last->LinkSibling(node);
        else
            first = node;
        last = node;
    }
    return first;
}

// The screen's tree written back as text, one entry after another.
std::string Describe(const CQNTreeNode* node) {
    std::string text;
    for (; node; node = node->m_pNextSibling) {
        const CPackageTreeData* data = node->GetData();
        text += data->IsCategory() ? "C" + std::to_string(data->nCtrlID) : "P:" + data->CtrlID;
        if (node->m_pFirstChild)
            text += "[" + Describe(node->m_pFirstChild) + "]";
        // Every entry ends in a space, also the last one inside brackets, so C0 holding Docs reads
        // "C0[P:Docs ] ". Expected strings must carry those spaces.
        text += " ";
    }
    return text;
}

class SelectPackagesPageTest : public GalleryTest {
protected:
    void SetUp() override {
        GalleryTest::SetUp();
        for (const char* id : {"Docs", "Help", "Samples"}) {
            auto* package = new CVRKPackage;
            package->m_strID = id;
            m_doc->m_Packages.AddTail(package);
        }
        m_screen.reset(static_cast<CVRKScreenSelectPackages*>(CVRKScreenSelectPackages::Create(false)));
        m_screen->UpdateLanguages(&m_doc->m_Languages);
    }
    void TearDown() override {
        // The page in the sheet holds a raw pointer to m_screen, so the sheet goes while the
        // screen and the base fixture's state still exist.
        m_sheet.reset();
        GalleryTest::TearDown();
    }
    // Replaces the tree, then walks the same entries again to register their category numbers, so
    // that the numbers in use agree with the tree.
    void SetTree(const std::vector<SEntry>& entries) {
        m_screen->ClearPackageTree();
        m_screen->SetPackageTree(Nodes(entries));
        for (const SEntry& entry : entries)
            Use(entry);
    }
    // Only categories carry a number, but the walk goes on through the children at every depth.
    void Use(const SEntry& entry) {
        if (entry.what[0] == 'C')
            m_screen->AddCategoryID(std::stoi(entry.what.substr(1)));
        for (const SEntry& child : entry.children)
            Use(child);
    }
    Page& Open() {
        m_sheet = std::make_unique<CPropertySheet>("Screen Properties");
        auto* page = new Page;
        // Set before the sheet is shown, so that the page has its screen when it fills its
        // widgets.
        page->m_pScreen = m_screen.get();
        m_sheet->AddPage(page);
        m_sheet->show();
        return *page;
    }
    // Stores the widgets' state in the screen while the page stays open, so a test can compare and
    // then carry on with more commands.
    void Leave() { m_sheet->GetActivePage()->UpdateData(true); }
    // Makes the item both the current one and the only selected one, whichever of the two a
    // command goes by.
    static void Select(Page& page, QTreeWidgetItem* item) {
        page.Tree()->clearSelection();
        page.Tree()->setCurrentItem(item);
        item->setSelected(true);
    }
    static std::vector<std::string> Listed(Page& page) {
        std::vector<std::string> ids;
        for (int i = 0; i < page.PackageList()->count(); ++i)
            ids.push_back(page.PackageList()->item(i)->text().toStdString());
        return ids;
    }
    // Accepts the category dialog the next command opens.
    static void AcceptCategoryDialog() {
        // Has to be armed before the command runs, because the dialog blocks until something
        // closes it.
        WhenModalShown([](QWidget* window) { static_cast<QDialog*>(window)->accept(); });
    }

    std::unique_ptr<CVRKScreenSelectPackages> m_screen;
    std::unique_ptr<CPropertySheet> m_sheet;
};

TEST_F(SelectPackagesPageTest, AllCategoryNumbersTakenDisablesAddUntilOneIsFreed) {
    // Uses up every number from 0 to 127. Removing C5 then leaves 5 as the only free number, so
    // the category added next must receive it.
    std::vector<SEntry> all;
    for (int n = 0; n < 128; ++n)
        all.push_back({"C" + std::to_string(n)});
    SetTree(all);
    Page& page = Open();
    ASSERT_EQ(page.Tree()->topLevelItemCount(), 128);
    EXPECT_FALSE(page.IsCommandEnabled(Page::kAddCategory));
    EXPECT_FALSE(page.Button(Page::kAddCategory)->isEnabled());

    Select(page, page.Tree()->topLevelItem(5));
    page.OnCommand(Page::kRemove);
    EXPECT_FALSE(m_screen->IsCategoryIDUsed(5));
    EXPECT_TRUE(page.IsCommandEnabled(Page::kAddCategory));
    // With nothing selected the new category lands at the end of the top level, which gives the
    // "C127 C5 " looked for below.
    page.Tree()->clearSelection();
    AcceptCategoryDialog();
    page.OnCommand(Page::kAddCategory);
    EXPECT_TRUE(m_screen->IsCategoryIDUsed(5));
    Leave();
    EXPECT_NE(Describe(m_screen->GetPackageTree()).find("C127 C5 "), std::string::npos);
}

TEST_F(SelectPackagesPageTest, RemovingACategoryFreesEveryNumberBelowIt) {
    // C1 and C2 lie below C0, with Docs beside C2. Removing C0 must therefore free 0, 1 and 2 and
    // return Docs to the unused list, while C3 keeps its number.
    SetTree({{"C0", {{"C1", {{"P:Docs"}, {"C2"}}}}}, {"C3"}});
    Page& page = Open();
    page.FilterButton(1)->click();
    EXPECT_EQ(Listed(page), (std::vector<std::string>{"Help", "Samples"}));
    Select(page, page.Tree()->topLevelItem(0));
    page.OnCommand(Page::kRemove);
    for (int n : {0, 1, 2})
        EXPECT_FALSE(m_screen->IsCategoryIDUsed(n)) << n;
    EXPECT_TRUE(m_screen->IsCategoryIDUsed(3));
    EXPECT_EQ(Listed(page), (std::vector<std::string>{"Docs", "Help", "Samples"}));
}

TEST_F(SelectPackagesPageTest, ShowUnusedFollowsTheTreeAtOnce) {
    SetTree({{"C0", {{"P:Help"}}}});
    // Type 0 lists all three packages although Help is already in the tree; filter button 1
    // narrows the list to those not in it.
    m_screen->SetPackageShowType(0);
    Page& page = Open();
    EXPECT_EQ(Listed(page).size(), 3u);
    page.FilterButton(1)->click();
    EXPECT_EQ(Listed(page), (std::vector<std::string>{"Docs", "Samples"}));

    // Added to the tree, a package leaves the list; taken out, it comes back.
    page.PackageList()->item(0)->setSelected(true);
    Select(page, page.Tree()->topLevelItem(0));
    page.OnCommand(Page::kAddPackages);
    EXPECT_EQ(Listed(page), (std::vector<std::string>{"Samples"}));
    QTreeWidgetItem* docs = page.Tree()->topLevelItem(0)->child(1);
    ASSERT_EQ(docs->text(0), "Docs");
    Select(page, docs);
    page.OnCommand(Page::kRemovePackage);
    EXPECT_EQ(Listed(page), (std::vector<std::string>{"Docs", "Samples"}));
    Leave();
    EXPECT_EQ(m_screen->GetPackageShowType(), 1);
}

TEST_F(SelectPackagesPageTest, MovesFollowTheirSiblingRules) {
    SetTree({{"P:Docs"}, {"C0", {{"P:Help"}}}, {"C1", {{"C2"}}}});
    Page& page = Open();
    QTreeWidget* tree = page.Tree();
    // Onto a package nothing moves.
    Select(page, tree->topLevelItem(1));
    EXPECT_FALSE(page.IsCommandEnabled(Page::kMoveRight));
    // Runs the command although it is reported as disabled, so the handler itself has to refuse
    // the move.
    page.OnCommand(Page::kMoveRight);
    EXPECT_EQ(tree->topLevelItemCount(), 3);
    // A category goes into the category before it with everything below it.
    Select(page, tree->topLevelItem(2));
    // Moving right makes C1 the last child of C0, behind Help; moving up then swaps the two.
    // Nothing is selected again in between, so the selection must travel with the moved item.
    page.OnCommand(Page::kMoveRight);
    page.OnCommand(Page::kMoveUp);
    Leave();
    EXPECT_EQ(Describe(m_screen->GetPackageTree()), "P:Docs C0[C1[C2 ] P:Help ] ");
    EXPECT_FALSE(tree->topLevelItem(1)->child(0)->isExpanded());
    // Moving left takes C1 out of C0 and puts it directly behind its former parent, with C2 still
    // below it.
    page.OnCommand(Page::kMoveLeft);
    Leave();
    EXPECT_EQ(Describe(m_screen->GetPackageTree()), "P:Docs C0[P:Help ] C1[C2 ] ");
    // The first entry of a level does not move up.
    Select(page, tree->topLevelItem(0));
    EXPECT_FALSE(page.IsCommandEnabled(Page::kMoveUp));
    // An entry of the top level has no parent to move out of.
    EXPECT_FALSE(page.IsCommandEnabled(Page::kMoveLeft));
}

TEST_F(SelectPackagesPageTest, TheTreeDropsGonePackagesAndRelabelsCategoriesPerLanguage) {
    // The document has no package called Gone, so that entry is missing from the page and, after
    // Leave, from the stored tree too.
    SetTree({{"P:Gone"}, {"C0", {{"P:Docs"}}}});
    for (const auto& [language, name] : {std::pair{kEnglish, "Documents"}, std::pair{kGerman, "Dokumente"}}) {
        m_screen->GetLanguageManager().SelectLanguage(language, {1});
        // The number in the message id is one above the category's own: C0 takes its label from
        // the message ending in 001.
        m_screen->GetLanguageManager().SetMessage("IDS_CTRL_CATEGORY_NAME_001", name);
    }
    Page& page = Open();
    ASSERT_EQ(page.Tree()->topLevelItemCount(), 1);
    QTreeWidgetItem* category = page.Tree()->topLevelItem(0);
    EXPECT_EQ(category->text(0), "Documents");
    EXPECT_EQ(category->child(0)->text(0), "Docs");
    // setCurrentIndex does not emit activated, which Qt reserves for a choice by the user. Both
    // signals are therefore sent by hand, in the order that opening the list and picking an entry
    // would give.
    emit page.LanguagePicker()->languageDropDown(page.LanguagePicker()->GetSelectedLanguage());
    page.LanguagePicker()->setCurrentIndex(1);
    emit page.LanguagePicker()->activated(1);
    EXPECT_EQ(category->text(0), "Dokumente");
    EXPECT_EQ(category->child(0)->text(0), "Docs");
    Leave();
    EXPECT_EQ(Describe(m_screen->GetPackageTree()), "C0[P:Docs ] ");
}

} // namespace
