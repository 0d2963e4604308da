/*
 * Drives the setup requirements page inside a property sheet, and the OS check tree by itself,
 * through the widgets and keys a user would touch. Each page test fills the page from a record and
 * registers its callback with WhenModalShown before calling DoModal, because DoModal does not
 * return until a button closes the sheet. The record is then read afterwards, since what it holds
 * once the sheet has closed tells whether an edit got through.
 */
#include "model/VRKSetupRequirements.h"
#include "platform/qt/ModalDriver.h"
#include "platform/qt/PropertySheet.h"
#include "common/ui/OSCheckTreeCtrl.h"
#include "settings/projectsettings/ui/SetupRequirementsPage.h"
#include "testsupport/InstalledService.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

TEST(SetupRequirementsPageTest, ANewProjectsValuesTheRangeCheckAndNoOS) {
    CTestPrompt prompt;
    CVRKSetupRequirements requirements;
    CPropertySheet sheet("Project Settings");
    CSetupRequirementsPage page;
    page.Fill(requirements);
    sheet.AddPage(&page);
    bool stayedOpen = false;
    WhenModalShown([&](QWidget* modal) {
        const COSCheckTree& tree = page.Tree()->Model();
        for (size_t i = 0; i < tree.Count(); ++i)
            EXPECT_EQ(tree.GetState(int(i)), COSCheckTree::kTicked) << tree.At(int(i)).text;
        for (QLineEdit* edit : {page.MemoryEdit(), page.WidthEdit(), page.HeightEdit(), page.DepthEdit()})
            EXPECT_EQ(edit->text(), "0");
        EXPECT_TRUE(page.AdminCheck()->isChecked());
        EXPECT_TRUE(page.ActionRadio(0)->isChecked());

        // 32001 is one above the limit named in the message, so the first OK must be refused.
        // Visibility is noted in stayedOpen here and judged after DoModal, when the sheet is gone.
        page.MemoryEdit()->setText("32001");
        sheet.PressButton(IDOK);
        stayedOpen = modal->isVisible();
        ASSERT_FALSE(prompt.Messages().empty());
        EXPECT_EQ(prompt.Messages().back().text, "Please enter an integer between 0 and 32000.");

        page.MemoryEdit()->setText("512");
        page.DepthEdit()->setText("1000");
        // The tree starts with its items ticked, so one Space on Any OS clears it and also Windows
        // 10 below it; the stored condition then counts as no OS.
        page.Tree()->setCurrentItem(page.Tree()->FindItem("Any OS"));
        SendKey(page.Tree(), Qt::Key_Space);
        EXPECT_EQ(page.Tree()->GetCheckState(page.Tree()->FindItem("Windows 10")), COSCheckTree::kCleared);
        sheet.PressButton(IDOK);
    });
    ASSERT_EQ(sheet.DoModal(), IDOK);
    EXPECT_TRUE(stayedOpen);
    page.Store(requirements);
    EXPECT_EQ(requirements.RAM, 512);
    EXPECT_EQ(requirements.ColorDepth, 1000) << "the colour depth is held only by its arrows";
    EXPECT_TRUE(COSConditionManager::IsNoOS(requirements.OSCond));
}

TEST(SetupRequirementsPageTest, CancelLeavesTheRecord) {
    CVRKSetupRequirements requirements;
    requirements.RAM = 64;
    CPropertySheet sheet("Project Settings");
    CSetupRequirementsPage page;
    page.Fill(requirements);
    sheet.AddPage(&page);
    WhenModalShown([&](QWidget*) {
        page.MemoryEdit()->setText("128");
        sheet.PressButton(IDCANCEL);
    });
    ASSERT_EQ(sheet.DoModal(), IDCANCEL);
    // Store is not called in this test, so 64 shows that typing 128 into the page does not write
    // through to the record.
    EXPECT_EQ(requirements.RAM, 64);
}

TEST(OSCheckTreeCtrlTest, SpaceTicksAPartlyTickedItemAndExpandedStatesRoundTrip) {
    COSCheckTreeCtrl tree;
    tree.m_condition.assign(OS_CONDITION_WORDS, 0);
    // A single set bit in the Vista word leaves the Vista item partly ticked, the state from which
    // Space is tried below.
    tree.m_condition[OSCODE_VISTA - 3] = 0x0002;
    tree.UpdateTreeFromCondition();
    QTreeWidgetItem* vista = tree.FindItem("Windows Vista");
    ASSERT_EQ(tree.GetCheckState(vista), COSCheckTree::kPartly);
    tree.show();
    tree.setCurrentItem(vista);
    SendKey(&tree, Qt::Key_Space);
    EXPECT_EQ(tree.GetCheckState(vista), COSCheckTree::kTicked);
    for (int i = 0; i < vista->childCount(); ++i)
        EXPECT_EQ(tree.GetCheckState(vista->child(i)), COSCheckTree::kTicked);

    tree.FindItem("Any OS")->setExpanded(true);
    vista->setExpanded(true);
    std::vector<uint8_t> bytes;
    tree.GetExpandedStates(bytes);
    // The states take one byte per model item, so the array fits just a tree with the same items.
    ASSERT_EQ(bytes.size(), tree.Model().Count());
    EXPECT_EQ(bytes[0], 0x20);

    COSCheckTreeCtrl other;
    other.SetExpandedStates(bytes);
    std::vector<uint8_t> again;
    other.GetExpandedStates(again);
    EXPECT_EQ(again, bytes);
    EXPECT_TRUE(other.FindItem("Windows Vista")->isExpanded());
    EXPECT_FALSE(other.FindItem("Windows 7")->isExpanded());
}

} // namespace
