/*
 * Clicks the check boxes of a package tree in the preview and checks the item states, the messages
 * reported and the tree written back on closing. SetUp fills the screen; Show runs the preview and
 * sets m_control, which State reads, so a test has to call Show first. ClickBox sends the mouse
 * events to the tree, and CRecordingScreen copies the resulting message before the screen handles
 * it. Both categories hold Docs, so one click has to show in two places.
 */
#include "model/base/VRKLanguageFile.h"
#include "platform/ServiceSlot.h"
#include "screens/PackageTreeData.h"
#include "screens/QNTreeNode.h"
#include "screens/ScreenCtrlMsg.h"
#include "screens/ScreenPackages.h"
#include "screens/VRKCtrlSelectPackageTree.h"
#include "screens/VRKScreenSelectPackages.h"
#include "screens/ui/PreviewServices.h"
#include "screens/ui/ScreenController.h"
#include "screens/ui/VRKSelectPackageTree.h"
#include "screens/ui/tests/PreviewPicture.h"

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

// A package with fixed figures. Add space and size are the same for every package, so a reported
// size can be worked out by hand.
class CPackage : public CScreenPackage {
public:
    CPackage(std::string name, int install, int enabled) : m_name(std::move(name)), m_install(install), m_enabled(enabled) {}
    int GetInstall() const override { return m_install; }
    int GetEnabled() const override { return m_enabled; }
    int GetAddSpace() const override { return 2; }
    int64_t GetSizeFigure() const override { return 100; }
    void SelectLanguage(const CVRKLanguageMap&) override {}
    std::string GetPackageMessage(const std::string& id) const override {
        return id == "IDS_PACKAGE_NAME" ? m_name : "About " + m_name;
    }

private:
    std::string m_name;
    int m_install;
    int m_enabled;
};

class CPackages : public CScreenPackageSource {
public:
    CScreenPackage* FindPackage(const std::string& id) override {
        const auto found = m_packages.find(id);
        return found == m_packages.end() ? nullptr : &found->second;
    }
    // Each entry is the ID, then name, install and enabled. The three cover a package that starts
    // off, one that starts on, and one that is off and cannot be changed.
    std::map<std::string, CPackage> m_packages{{"Docs", {"Documentation", 0, 1}},
                                               {"Tools", {"Tools", 1, 1}},
                                               {"Locked", {"Core files", 0, 0}}};

private:
    // Declared after the map, so it is constructed after it and destroyed before it.
    CServiceScope<CScreenPackageSource> m_scope{this};
};

// Keeps the tree messages it gets.
class CRecordingScreen : public CVRKScreenSelectPackages {
public:
    void OnCtrlMessage(CScreenCtrlMsg* message) override {
        if (message->m_nMsgID == CTRLMSG_TREE_CHECK_CHANGED)
            m_checks.push_back(*message);
        CVRKScreenSelectPackages::OnCtrlMessage(message);
    }
    std::vector<CScreenCtrlMsg> m_checks;
};

std::string Detail(const CScreenCtrlMsg& message, const std::string& name) {
    for (const CScreenCtrlMsgDetail& detail : message.m_details)
        if (detail.m_strName == name)
            return detail.m_strValue;
    // A marker instead of an empty string, so that a missing detail cannot pass for one with an
    // empty value.
    return "<none>";
}

// Type 0 is a category, told apart by its number, and type 1 a package, told apart by its ID; the
// field a node does not need is passed as 0 or empty.
CQNTreeNode* Node(int type, int number, const std::string& id) {
    auto* node = new CQNTreeNode;
    auto* data = new CPackageTreeData;
    data->type = type;
    data->nCtrlID = number;
    data->CtrlID = id;
    node->SetData(data);
    return node;
}

// Category 0 holding Docs and Tools, then category 1 holding Docs and Locked:
// items 0 (A), 1 (Docs), 2 (Tools), 3 (B), 4 (Docs), 5 (Locked).
CQNTreeNode* TwoCategories() {
    CQNTreeNode* first = Node(0, 0, "");
    first->GetData()->Expanded = 1;
    first->m_pFirstChild = Node(1, 0, "Docs");
    first->m_pFirstChild->LinkSibling(Node(1, 0, "Tools"));
    CQNTreeNode* second = Node(0, 1, "");
    second->GetData()->Expanded = 1;
    second->m_pFirstChild = Node(1, 0, "Docs");
    second->m_pFirstChild->LinkSibling(Node(1, 0, "Locked"));
    first->LinkSibling(second);
    return first;
}

void Settle() {
    // Handling an event may post others, hence several rounds. processEvents can leave deferred
    // deletions waiting, so each round sends them explicitly.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void ClickAt(QWidget* widget, QPoint at) {
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &event);
    }
    Settle();
}

class PackageTreePreview : public ::testing::Test {
protected:
    void SetUp() override {
        InstallScreenPreviewServices();
        auto* table = m_screen.GetLanguages().AddTail(new CVRKLanguageFile);
        table->m_language.m_strName = "English";
        table->m_language.m_nPrimary = 9;
        m_screen.PutDefaultMessages(table->m_messages);
        CVRKScreenBase::SetMessageInList(table->m_messages, "IDS_HEADER_TEXT", "Select Packages");
        CVRKScreenBase::SetMessageInList(table->m_messages, "IDS_CTRL_CATEGORY_NAME_001", "Program");
        CVRKScreenBase::SetMessageInList(table->m_messages, "IDS_CTRL_CATEGORY_NAME_002", "Extras");
        m_screen.GetLanguageManager().SetSelectedLanguage(table);
        // These IDs match the numbers of the category nodes in TwoCategories, whereas the message
        // names above count from one: category 0 is named by IDS_CTRL_CATEGORY_NAME_001.
        m_screen.AddCategoryID(0);
        m_screen.AddCategoryID(1);
        m_screen.SetPackageTree(TwoCategories());
    }
    CVRKSelectPackageTree* Show() {
        m_list = {&m_screen};
        m_controller.Run(&m_list, &m_owner, "", 1);
        Settle();
        auto* control = static_cast<CVRKCtrlSelectPackageTree*>(m_screen.FindControl(SELECT_PACKAGES_TREE));
        m_control = control;
        return dynamic_cast<CVRKSelectPackageTree*>(control->GetPreviewWindow());
    }
    void ClickBox(CVRKSelectPackageTree* tree, int item) {
        ClickAt(tree->viewport(), tree->CheckRectOf(tree->IndexOfItem(item)).center());
    }
    // In the results below, 1 is unchecked, 2 checked, 3 a category whose children differ, and 4
    // unchecked and disabled.
    int State(int item) { return m_control->GetItems().GetCheckState(item); }

    // Members are destroyed from the last one up, so the controller goes before the list, the
    // owner widget, the screen and the packages.
    CPackages m_packages;
    CRecordingScreen m_screen;
    QWidget m_owner;
    std::vector<CVRKScreenBase*> m_list;
    CScreenController m_controller;
    CVRKCtrlSelectPackageTree* m_control = nullptr;
};

} // namespace

TEST_F(PackageTreePreview, BoxClicksToggleKeepOnePackageInStepAndReportTheNewState) {
    CVRKSelectPackageTree* tree = Show();
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(m_control->GetItems().GetCount(), 6);
    EXPECT_EQ(tree->IndexOfItem(1).data().toString(), "Documentation");
    // Docs starts off (1) and Tools on (2), so category 0 is mixed (3). Category 1 holds Docs at 1
    // and Locked at 4, which differ too and make it 3.
    EXPECT_EQ((std::vector<int>{State(0), State(1), State(2), State(3), State(4), State(5)}),
              (std::vector<int>{3, 1, 2, 3, 1, 4}));

    ClickBox(tree, 1);
    ASSERT_EQ(m_screen.m_checks.size(), 1u);
    // This reference is read only before the next click, because a further push_back may move the
    // vector's elements.
    const CScreenCtrlMsg& checked = m_screen.m_checks[0];
    EXPECT_EQ(checked.m_nCtrlID, SELECT_PACKAGES_TREE);
    EXPECT_EQ(Detail(checked, "State"), "2");
    EXPECT_EQ(Detail(checked, "strCtrlID"), "Docs");
    // 2 * 1024 + 100 = 2148, from the add space and the size figure of CPackage.
    EXPECT_EQ(Detail(checked, "Size"), "2148");
    // The same package under the second category follows; each category takes its children's
    // common state, the locked package keeping the second mixed.
    EXPECT_EQ((std::vector<int>{State(0), State(1), State(2), State(3), State(4), State(5)}),
              (std::vector<int>{2, 2, 2, 3, 2, 4}));
    EXPECT_EQ(tree->currentIndex(), tree->IndexOfItem(0)) << "a box click selects nothing";

    ClickBox(tree, 1);
    ASSERT_EQ(m_screen.m_checks.size(), 2u);
    EXPECT_EQ(Detail(m_screen.m_checks[1], "State"), "1");
    EXPECT_EQ(State(4), 1);
    // Docs is off again while Tools is still on, so the first category goes back to mixed.
    EXPECT_EQ(State(0), 3);

    // A disabled item keeps its state and reports nothing.
    ClickBox(tree, 5);
    EXPECT_EQ(m_screen.m_checks.size(), 2u);
    EXPECT_EQ(State(5), 4);

    // Checking a category checks its enabled children; the disabled one keeps it mixed.
    ClickBox(tree, 3);
    EXPECT_EQ(Detail(m_screen.m_checks.back(), "nCtrlID"), "1101");
    EXPECT_EQ(State(4), 2);
    // Item 1 lies outside the clicked category; it changes because it is the same Docs package as
    // item 4.
    EXPECT_EQ(State(1), 2);
    EXPECT_EQ(State(3), 3);
    EXPECT_EQ(State(5), 4);
}

TEST_F(PackageTreePreview, ClosingThePreviewWritesTheChoicesBackIntoTheScreensTree) {
    m_screen.SetDescriptions(1);
    m_screen.SetTotalSize(1);
    CVRKSelectPackageTree* tree = Show();
    ASSERT_NE(tree, nullptr);
    ClickBox(tree, 1);
    EXPECT_TRUE(SaveFramedPicture(*m_controller.GetCanvas(), "select-packages-screen.png"));
    // The choices are expected in the screen's tree after closing, so Close comes before
    // GetPackageTree. The picture needs the canvas and is therefore taken earlier.
    m_controller.Close();
    Settle();
    const CQNTreeNode* first = m_screen.GetPackageTree();
    ASSERT_NE(first, nullptr);
    const CQNTreeNode* second = first->m_pNextSibling;
    ASSERT_NE(second, nullptr);
    const CQNTreeNode* locked = second->m_pFirstChild->m_pNextSibling;
    ASSERT_NE(locked, nullptr);
    // The one click on Docs gives install 1 under both categories. The second category is expected
    // as 1 as well although Locked below it stays 0, so a mixed category is written back as
    // installed.
    const struct {
        const CQNTreeNode* node;
        int type, number, install, enabled;
    } rows[] = {{first, 0, 0, 1, 1},
                {first->m_pFirstChild, 1, 0, 1, 1},
                {second, 0, 1, 1, 1},
                {second->m_pFirstChild, 1, 0, 1, 1},
                {locked, 1, 0, 0, 0}};
    for (const auto& row : rows) {
        const CPackageTreeData* data = row.node->GetData();
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->type, row.type);
        EXPECT_EQ(data->nCtrlID, row.number);
        EXPECT_EQ(data->Install, row.install);
        EXPECT_EQ(data->Enabled, row.enabled);
    }
    EXPECT_EQ(first->m_pFirstChild->GetData()->CtrlID, "Docs");
    EXPECT_EQ(second->m_pPrevSibling, first);
}
