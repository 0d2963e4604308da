/*
 * Runs the font dialog modally and checks what reaches the font description after OK and after
 * Cancel. Each handler is registered with WhenModalShown first, because the modal call that
 * follows returns only once the handler has accepted or rejected the dialog.
 */
#include "common/QNFont.h"
#include "common/ui/QNFontDialog.h"
#include "platform/qt/ModalDriver.h"

#include <QCheckBox>
#include <gtest/gtest.h>

TEST(QNFontDialog, OkTakesTheChosenFontAndTheAntiAliasBox) {
    CQNFont font;
    font.CharacterSet = 204;
    WhenModalShown([](QWidget* modal) {
        auto* dlg = qobject_cast<CQNFontDialog*>(modal);
        ASSERT_NE(dlg, nullptr);
        EXPECT_TRUE(dlg->AntiAliasCheckBox()->isVisible());
        EXPECT_TRUE(dlg->AntiAliasCheckBox()->isChecked()) << "starts from the description";
        QFont chosen("DejaVu Sans");
        chosen.setPointSize(12);
        chosen.setBold(true);
        chosen.setUnderline(true);
        dlg->setCurrentFont(chosen);
        dlg->AntiAliasCheckBox()->setChecked(false);
        dlg->accept();
    });
    ASSERT_TRUE(EditFontDescription(font));
    EXPECT_EQ(font.FontName, "DejaVu Sans");
    // 12 points at 96 pixels per inch are 12 * 96 / 72 = 16 pixels, and the description stores
    // this height as a negative number.
    EXPECT_EQ(font.Height, -16);
    EXPECT_EQ(font.Weight, 700);
    EXPECT_EQ(font.Underline, 1);
    EXPECT_EQ(font.Italic, 0);
    EXPECT_EQ(font.CharacterSet, 204) << "the character set is kept";
    EXPECT_EQ(font.AntiAlias, 0);
}

TEST(QNFontDialog, CancelChangesNothing) {
    CQNFont font;
    font.FontName = "DejaVu Serif";
    // The copy allows one comparison of the whole description, so a change to a field not named
    // here would be noticed too.
    const CQNFont before = font;
    WhenModalShown([](QWidget* modal) {
        auto* dlg = qobject_cast<CQNFontDialog*>(modal);
        ASSERT_NE(dlg, nullptr);
        dlg->AntiAliasCheckBox()->setChecked(false);
        dlg->setCurrentFont(QFont("DejaVu Sans", 30));
        dlg->reject();
    });
    EXPECT_FALSE(EditFontDescription(font));
    EXPECT_EQ(font, before);
}

TEST(QNFontDialog, CheckBoxCanBeHidden) {
    CQNFontDialog dlg(CFontSpec{}, CF_SCREENFONTS);
    dlg.ShowAntiAlias = 0;
    dlg.AntiAlias = 0;
    // Visibility is tested while the dialog is up, since a child of a window that is not shown
    // reports itself invisible anyway.
    WhenModalShown([&](QWidget*) {
        EXPECT_FALSE(dlg.AntiAliasCheckBox()->isVisible());
        dlg.accept();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.AntiAlias, 0);
}
