/*
 * Drives the theme page inside a real modal dialog and checks that a choice in a list is applied
 * and saved at once, without waiting for OK.
 */
#include "platform/qt/ModalDriver.h"
#include "settings/Preferences.h"
#include "settings/ui/CustomizeThemePage.h"
#include "testsupport/TestRoots.h"

#include <QComboBox>
#include <QDialog>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Chooses item INDEX as the user does.
void Choose(QComboBox* list, int index) {
    // setCurrentIndex alone does not emit activated, which Qt keeps for choices made by the user,
    // so the signal is sent by hand.
    list->setCurrentIndex(index);
    emit list->activated(index);
}

TEST(CustomizeThemePageTest, EachChoiceIsSavedAndAppliedAndOutlivesCancel) {
    CTestRoots roots;
    CPreferences prefs;
    prefs.Load();
    prefs.DockingPaneTheme = 7; // out of range: no selection until the user chooses there
    prefs.TaskPanelAnimation = 1;
    int applied = 0;
    QDialog dialog;
    auto* page = new CCustomizeThemePage(prefs, [&] { ++applied; }, &dialog);
    (new QVBoxLayout(&dialog))->addWidget(page);
    // Set up before exec, which blocks until the handler rejects the dialog.
    WhenModalShown([&](QWidget*) {
        EXPECT_EQ(page->DockingPaneList()->currentIndex(), -1);
        EXPECT_EQ(page->AnimationList()->currentIndex(), 1);
        Choose(page->PaintList(), 2);
        EXPECT_EQ(applied, 1) << "applied at once";
        Choose(page->TaskPanelList(), 1);
        dialog.reject();
    });
    dialog.exec();

    EXPECT_EQ(applied, 2);
    EXPECT_EQ(prefs.GUIPaintTheme, 2);
    EXPECT_EQ(prefs.TaskPanelTheme, 1);
    EXPECT_EQ(prefs.DockingPaneTheme, 7) << "only the list that changed is stored";
    EXPECT_EQ(prefs.TaskPanelAnimation, 1);
    // A second object loads from the file, so a value held in prefs alone would not pass.
    CPreferences saved;
    saved.Load();
    EXPECT_EQ(saved.GUIPaintTheme, 2) << "the preferences file has it";
    EXPECT_EQ(saved.TaskPanelTheme, 1);
}

} // namespace
