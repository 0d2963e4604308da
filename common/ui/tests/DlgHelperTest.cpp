/*
 * Checks that EnableItem finds a nested control by object name, switches it, and returns 1 if that
 * control was itself disabled before the call, otherwise 0.
 */
#include "common/ui/QNDlgHelper.h"

#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

TEST(DlgHelper, EnableItemReportsThePreviousDisabledState) {
    QWidget dialog;
    QWidget group(&dialog);
    auto* edit = new QLineEdit(&group);
    edit->setObjectName("IDC_PATH");

    EXPECT_EQ(CQNDlgHelper::EnableItem(&dialog, "IDC_PATH", false), 0) << "was enabled";
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_EQ(CQNDlgHelper::EnableItem(&dialog, "IDC_PATH", false), 1) << "already disabled";
    EXPECT_EQ(CQNDlgHelper::EnableItem(&dialog, "IDC_PATH", true), 1);
    EXPECT_TRUE(edit->isEnabled());

    group.setEnabled(false);
    EXPECT_EQ(CQNDlgHelper::EnableItem(&dialog, "IDC_PATH", false), 0)
        << "a control disabled only through its parent was itself enabled";

    // A null dialog or unknown name also gives 0, the same answer as for an enabled control.
    EXPECT_EQ(CQNDlgHelper::EnableItem(nullptr, "IDC_PATH", true), 0);
    EXPECT_EQ(CQNDlgHelper::EnableItem(&dialog, "IDC_NONE", true), 0);
}
