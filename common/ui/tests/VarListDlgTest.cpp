/*
 * Checks CVarListDlg, which offers the names behind m_pNames and gives the chosen one back in
 * m_strValue. The inputs are set before DoModal, and the clicks run from a WhenModalShown callback
 * while DoModal waits. The dialog gets only a pointer to the names, so each test declares the
 * vector before the dialog and it outlives it.
 */
#include "common/ui/VarListDlg.h"
#include "platform/qt/ModalDriver.h"
#include "testsupport/InstalledService.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

// Finds the button by its standard role, so the label does not matter.
QPushButton* Button(QWidget* dlg, QDialogButtonBox::StandardButton which) {
    return dlg->findChild<QDialogButtonBox*>()->button(which);
}

} // namespace

TEST(VarListDlg, EmptyListAsksForAValueAndStaysUntilCancel) {
    CTestPrompt prompt;
    const std::vector<std::string> none;
    CVarListDlg dlg;
    dlg.m_pNames = &none;
    WhenModalShown([&](QWidget*) {
        Button(&dlg, QDialogButtonBox::Ok)->click();
        // Looked at between the two clicks: OK with nothing to choose must leave the dialog open,
        // and Cancel is what ends DoModal.
        EXPECT_TRUE(dlg.isVisible());
        Button(&dlg, QDialogButtonBox::Cancel)->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_EQ(prompt.Messages().size(), 1u);
    EXPECT_EQ(prompt.Messages()[0].caption, "Notice");
    EXPECT_EQ(prompt.Messages()[0].type, unsigned(MB_OK | MB_ICONEXCLAMATION));
}

TEST(VarListDlg, NamesAreSortedAndADoubleClickChoosesTheRow) {
    const std::vector<std::string> names{"%ProductName%", "%AppFolder%", "%CompanyName%"};
    CVarListDlg dlg;
    dlg.m_pNames = &names;
    dlg.m_strCaption = "Insert Session Variable";
    WhenModalShown([&](QWidget*) {
        QListWidget* list = dlg.List();
        ASSERT_EQ(list->count(), 3);
        EXPECT_EQ(list->item(0)->text(), "%AppFolder%");
        EXPECT_EQ(list->item(2)->text(), "%ProductName%");
        EXPECT_EQ(list->currentRow(), 0) << "the first row starts selected";
        EXPECT_EQ(dlg.windowTitle(), "Insert Session Variable");
        // Sorting moves %CompanyName% from third place to row 1, so the result also proves that
        // the click is read against the sorted list. visualItemRect gives viewport coordinates,
        // which is why the viewport is clicked.
        ClickAt(list->viewport(), list->visualItemRect(list->item(1)).center(), true);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strValue, "%CompanyName%");
}

TEST(VarListDlg, AWideNameCanBeScrolledTo) {
    const std::vector<std::string> names{"%Short%", "%" + std::string(300, 'W') + "%"};
    CVarListDlg dlg;
    dlg.m_pNames = &names;
    WhenModalShown([&](QWidget*) {
        // Lets pending layout events run first, so that the scroll bar has its range.
        QApplication::processEvents();
        EXPECT_GT(dlg.List()->horizontalScrollBar()->maximum(), 0);
        Button(&dlg, QDialogButtonBox::Ok)->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strValue, "%Short%");
}
