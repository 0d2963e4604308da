/*
 * Checks that text passes unchanged through the installed multi-line editor, and that only a lone
 * \n gains a \r.
 */
#include "actions/ui/GridDialogs.h"
#include "platform/qt/ModalDriver.h"
#include "shell/ui/ActionGridDialogs.h"
#include "testsupport/TestRoots.h"

#include <QDialog>
#include <gtest/gtest.h>

namespace {

TEST(ActionGridDialogs, TheMultiLineEditorGivesTheTextBackWithItsLineEnds) {
    CTestRoots roots;
    const CGridDialogs before = CGridDialogs::Current();
    InstallActionGridDialogs();
    WhenModalShown([](QWidget* window) { static_cast<QDialog*>(window)->accept(); });
    const std::optional<std::string> text = CGridDialogs::Current().editMultiLineText(nullptr, "one\r\ntwo");
    // The dialogs are shared state, put back before the ASSERT, which would leave the test early
    // on failure.
    CGridDialogs::Install(before);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "one\r\ntwo");
    EXPECT_EQ(WithWindowsLineEnds("a\nb\r\nc\r"), "a\r\nb\r\nc\r");
}

} // namespace
