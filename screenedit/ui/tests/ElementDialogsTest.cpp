/*
 * Drives the property dialogs of a button, a category and an edit field the way a user does and
 * checks what they leave in the screen's message tables and in their own members. Each dialog gets
 * its number, screen and values first and EnsureInitialized after that; then texts are typed,
 * boxes clicked or the language switched, and accept stores the result. Reads through Text() go to
 * the tables themselves, not to the dialog, so they show what was really stored.
 */
#include "screenedit/ui/ScreenButtonProps.h"
#include "screenedit/ui/ScreenCategoryProps.h"
#include "screenedit/ui/ScreenEditFieldProps.h"
#include "screenedit/ui/tests/DialogScreenFixture.h"

#include "common/ui/VRKEdit.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

namespace {

class ElementDialogsTest : public DialogScreenTest {};

TEST_F(ElementDialogsTest, TheButtonDialogEditsItsNumbersTextsInTheChosenLanguage) {
    // Element numbers count from 0 and message IDs from 1, so number 2 below is the button of
    // IDS_CTRL_BUTTON_03.
    SetText(kEnglish, "IDS_CTRL_BUTTON_03", "Repair");
    CScreenButtonProps dialog;
    dialog.m_nNumber = 2;
    dialog.m_pScreen = &m_screen;
    dialog.m_nVisible = 0;
    dialog.EnsureInitialized();
    EXPECT_EQ(dialog.TextBox(0)->text(), "Repair");
    EXPECT_TRUE(dialog.EnabledBox()->isChecked());
    EXPECT_FALSE(dialog.VisibleBox()->isChecked());

    dialog.TextBox(0)->setText("Fix it");
    dialog.TextBox(1)->setText("Puts things right.");
    ChooseLanguage(dialog, 1);
    // The German table was given no text for this message, so the box shows the message's ID.
    EXPECT_EQ(dialog.TextBox(0)->text(), "IDS_CTRL_BUTTON_03");
    dialog.TextBox(0)->setText("Reparieren");
    // A label typed in one language is there again after a switch away and back.
    ChooseLanguage(dialog, 0);
    EXPECT_EQ(dialog.TextBox(0)->text(), "Fix it");
    ChooseLanguage(dialog, 1);
    EXPECT_EQ(dialog.TextBox(0)->text(), "Reparieren");
    dialog.EnabledBox()->setChecked(false);
    // The call goes through the QDialog base, where accept is public; being virtual, it still runs
    // an override in the dialog's own class.
    static_cast<QDialog&>(dialog).accept();

    EXPECT_EQ(dialog.result(), IDOK);
    EXPECT_EQ(dialog.m_nEnabled, 0);
    // One accept stores both languages, though only German was showing at the end.
    EXPECT_EQ(Text(kEnglish, "IDS_CTRL_BUTTON_03"), "Fix it");
    EXPECT_EQ(Text(kEnglish, "IDS_CTRL_STATICTEXT_LABEL_03"), "Puts things right.");
    EXPECT_EQ(Text(kGerman, "IDS_CTRL_BUTTON_03"), "Reparieren");
}

TEST_F(ElementDialogsTest, ACategoryWithoutItsMessagesGetsThemInEveryLanguage) {
    struct Case {
        int tree;
        const char* name;
        const char* description;
    };
    // A tree number goes into the ID as two digits ahead of the three-digit category number: tree
    // 2 with number 0 gives 02_001, and kNoTreeNumber leaves that part out.
    const Case cases[] = {
        {CScreenCategoryProps::kNoTreeNumber, "IDS_CTRL_CATEGORY_NAME_001", "IDS_CTRL_CATEGORY_DESCRIPTION_001"},
        {2, "IDS_CTRL_CATEGORY_NAME_02_001", "IDS_CTRL_CATEGORY_DESCRIPTION_02_001"},
    };
    for (const Case& c : cases) {
        CScreenCategoryProps dialog(c.tree);
        dialog.m_nNumber = 0;
        dialog.m_pScreen = &m_screen;
        EXPECT_EQ(dialog.MessageID(0), c.name);
        EXPECT_EQ(dialog.MessageID(1), c.description);
        // Opening the dialog is enough to create the missing messages: nothing is accepted in this
        // loop, yet both tables hold them afterwards.
        dialog.EnsureInitialized();
        EXPECT_EQ(dialog.TextBox(0)->text(), "Category001") << c.tree;
        EXPECT_EQ(dialog.TextBox(1)->text(), "") << c.tree;
        for (int language : {kEnglish, kGerman}) {
            EXPECT_EQ(Text(language, c.name), "Category001") << c.tree;
            EXPECT_EQ(Text(language, c.description), "") << c.tree;
        }
    }

    // Present messages are edited as they are.
    SetText(kGerman, "IDS_CTRL_CATEGORY_NAME_005", "Werkzeuge");
    CScreenCategoryProps dialog(CScreenCategoryProps::kNoTreeNumber);
    dialog.m_nNumber = 4;
    dialog.m_pScreen = &m_screen;
    dialog.EnsureInitialized();
    ChooseLanguage(dialog, 1);
    EXPECT_EQ(dialog.TextBox(0)->text(), "Werkzeuge");
    dialog.TextBox(0)->setText("Hilfsmittel");
    static_cast<QDialog&>(dialog).accept();
    EXPECT_EQ(Text(kGerman, "IDS_CTRL_CATEGORY_NAME_005"), "Hilfsmittel");
    // English had no name for number 4, so it got the default, while the German name already there
    // was kept for editing.
    EXPECT_EQ(Text(kEnglish, "IDS_CTRL_CATEGORY_NAME_005"), "Category005");
}

TEST_F(ElementDialogsTest, TheEditFieldDialogEnablesTheButtonAndMaskBoxesByTheChoices) {
    CScreenEditFieldProps dialog;
    dialog.m_nNumber = 0;
    dialog.m_pScreen = &m_screen;
    dialog.m_nInputStyle = CScreenEditFieldProps::kStandard;
    dialog.m_nShowButton = 1;
    dialog.m_nColumns = 1;
    dialog.EnsureInitialized();
    const auto enabled = [&](size_t box) { return dialog.TextBox(box)->isEnabled(); };
    EXPECT_TRUE(enabled(CScreenEditFieldProps::kButtonBox));
    EXPECT_FALSE(enabled(CScreenEditFieldProps::kMaskBox));

    // click() emits clicked as a user's click does; setChecked() would emit only toggled.
    dialog.InputStyleButton(CScreenEditFieldProps::kInputMask)->click();
    EXPECT_TRUE(enabled(CScreenEditFieldProps::kMaskBox));
    EXPECT_TRUE(enabled(CScreenEditFieldProps::kPlaceholderBox));
    dialog.InputStyleButton(CScreenEditFieldProps::kPassword)->click();
    EXPECT_FALSE(enabled(CScreenEditFieldProps::kMaskBox));
    EXPECT_FALSE(enabled(CScreenEditFieldProps::kPlaceholderBox));
    // The box began ticked through m_nShowButton = 1, so this click clears it and the next one
    // ticks it again, which gives the 1 expected at the end.
    dialog.ShowButtonBox()->click();
    EXPECT_FALSE(enabled(CScreenEditFieldProps::kButtonBox));
    EXPECT_TRUE(enabled(CScreenEditFieldProps::kLabelBox));

    // A click stores the texts typed so far; the width must lie between 1 and 4.
    dialog.TextBox(CScreenEditFieldProps::kLabelBox)->setText("Name:");
    dialog.ShowButtonBox()->click();
    EXPECT_EQ(Text(kEnglish, "IDS_CTRL_STATICTEXT_LABEL_01"), "Name:");
    dialog.ColumnsEdit()->setText("5");
    static_cast<QDialog&>(dialog).accept();
    // A refused width leaves the dialog without IDOK, and the same dialog can be corrected and
    // accepted again.
    EXPECT_NE(dialog.result(), IDOK);
    EXPECT_TRUE(SawMessage("Please enter an integer between 1 and 4.", "Edit Field Properties"));
    dialog.ColumnsEdit()->setText("4");
    static_cast<QDialog&>(dialog).accept();
    EXPECT_EQ(dialog.result(), IDOK);
    EXPECT_EQ(dialog.m_nColumns, 4);
    EXPECT_EQ(dialog.m_nInputStyle, CScreenEditFieldProps::kPassword);
    EXPECT_EQ(dialog.m_nShowButton, 1);
}

} // namespace
