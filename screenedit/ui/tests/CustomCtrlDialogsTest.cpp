/*
 * Checks the property dialogs of the custom screen controls by opening each on a control, changing
 * its boxes or members and looking at where the result lands. Data takes two paths. Texts are
 * messages of the screen, kept per language, and are stored by the dialog itself, for instance on
 * accept or on a change of language. Properties such as visibility or list type reach the control
 * through ApplyToControl. Tests call EnsureInitialized before using the boxes, and call accept
 * through QDialog, where virtual dispatch still runs the dialog's own version.
 */
#include "screenedit/ui/CustCtrlButtonPropDlg.h"
#include "screenedit/ui/CustCtrlCheckBoxPropDlg.h"
#include "screenedit/ui/CustCtrlComboBoxPropDlg.h"
#include "screenedit/ui/CustCtrlEditFieldPropDlg.h"
#include "screenedit/ui/CustCtrlListBoxPropDlg.h"
#include "screenedit/ui/CustCtrlProgressBarPropDlg.h"
#include "screenedit/ui/CustCtrlScrollingTextPropDlg.h"
#include "screenedit/ui/CustCtrlStaticTextPropDlg.h"
#include "screenedit/ui/tests/DialogScreenFixture.h"

#include "common/ui/VRKEdit.h"
#include "screens/VRKCtrlButton.h"
#include "screens/VRKCtrlCheckBox.h"
#include "screens/VRKCtrlComboBox.h"
#include "screens/VRKCtrlEditField.h"
#include "screens/VRKCtrlGroupBox.h"
#include "screens/VRKCtrlListBox.h"
#include "screens/VRKCtrlProgressBar.h"
#include "screens/VRKCtrlScrollingText.h"
#include "testsupport/TempFolder.h"
#include "screens/VRKCtrlRadioButton.h"
#include "screens/VRKCtrlStaticText.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <filesystem>
#include <functional>
#include <memory>

namespace {

class CustomCtrlDialogs : public DialogScreenTest {};

// Makes a control of the given type and returns it as the base type, so one table can hold
// different kinds. The ID has to be set before a dialog is opened, because the message names
// follow from it.
template <class Control>
std::unique_ptr<CVRKCtrlBase> Make(int id) {
    auto control = std::make_unique<Control>();
    control->SetID(id);
    return control;
}

} // namespace

// Runs the same steps for six kinds of control. The ID selects the message: button 122 edits
// IDS_CTRL_BUTTON_02, static text 213 edits IDS_CTRL_STATICTEXT_LABEL_03 and check box 1301 edits
// IDS_CTRL_CHECK_BOX_02.
TEST_F(CustomCtrlDialogs, EachDialogIsCaptionedByItsTypeAndEditsTheControlsOwnMessage) {
    // One kind of control: how to make it, how to open its dialog, and the caption and message
    // expected. The caller of open owns the dialog it returns.
    struct Row {
        std::function<std::unique_ptr<CVRKCtrlBase>()> make;
        std::function<CCustCtrlPropDlg*(CVRKCtrlBase&)> open;
        const char* caption;
        const char* messageID;
    };
    // Push button, radio button and group box share one dialog class, which picks its caption by
    // the control it is given.
    const auto button = [this](CVRKCtrlBase& c) -> CCustCtrlPropDlg* { return new CCustCtrlButtonPropDlg(c, &m_screen); };
    const Row rows[] = {
        {[] { return Make<CVRKCtrlButton>(122); }, button, "Button Properties", "IDS_CTRL_BUTTON_02"},
        {[] { return Make<CVRKCtrlRadioButton>(604); }, button, "Radio Button Properties", "IDS_CTRL_RADIO_BUTTON_01"},
        {[] { return Make<CVRKCtrlGroupBox>(1600); }, button, "Group Box Properties", "IDS_CTRL_GROUP_BOX_01"},
        {[] { return Make<CVRKCtrlStaticText>(213); },
         [this](CVRKCtrlBase& c) -> CCustCtrlPropDlg* {
             // The cast relies on make in the same row creating exactly this type; the two have to
             // be changed together.
             return new CCustCtrlStaticTextPropDlg(static_cast<CVRKCtrlStaticText&>(c), &m_screen);
         },
         "Text Properties", "IDS_CTRL_STATICTEXT_LABEL_03"},
        {[] { return Make<CVRKCtrlProgressBar>(900); },
         [this](CVRKCtrlBase& c) -> CCustCtrlPropDlg* {
             return new CCustCtrlProgressBarPropDlg(static_cast<CVRKCtrlProgressBar&>(c), &m_screen);
         },
         "Progress Bar Properties", "IDS_CTRL_PROGRESS_BAR_01"},
        {[] { return Make<CVRKCtrlCheckBox>(1301); },
         [this](CVRKCtrlBase& c) -> CCustCtrlPropDlg* {
             return new CCustCtrlCheckBoxPropDlg(static_cast<CVRKCtrlCheckBox&>(c), &m_screen);
         },
         "Check Box Properties", "IDS_CTRL_CHECK_BOX_02"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.caption);
        std::unique_ptr<CVRKCtrlBase> control = row.make();
        // The text is stored before the dialog is created, so that the dialog has something to
        // load. The rows share one screen but use different messages, so they do not disturb each
        // other.
        SetText(kEnglish, row.messageID, "Before");
        // The dialog opens in the project's current editing language, which the last one left
        // at German.
        m_doc->m_CurrentLanguage = *m_doc->m_Languages[0];
        std::unique_ptr<CCustCtrlPropDlg> dialog(row.open(*control));
        EXPECT_EQ(dialog->windowTitle().toStdString(), row.caption);
        // Caption and message ID are known as soon as the dialog is constructed; the text is
        // looked at only after EnsureInitialized.
        EXPECT_EQ(dialog->MessageID(0), row.messageID);
        dialog->EnsureInitialized();
        EXPECT_EQ(dialog->TextBox(0)->text(), "Before");
        // A language without the message shows an empty box; what is typed there goes to
        // that language only, and switching stores the language shown before.
        dialog->TextBox(0)->setText("English text");
        // Index 1 is German. The switch stores "English text" under English, which is checked
        // after the accept.
        ChooseLanguage(*dialog, 1);
        EXPECT_EQ(dialog->TextBox(0)->text(), "") << "German lacks the message";
        dialog->TextBox(0)->setText("Deutscher Text");
        static_cast<QDialog&>(*dialog).accept();
        EXPECT_EQ(dialog->result(), IDOK);
        EXPECT_EQ(Text(kEnglish, row.messageID), "English text");
        EXPECT_EQ(Text(kGerman, row.messageID), "Deutscher Text");
    }
}

// Covers ApplyToControl for three dialogs. Members can be set directly, without showing or filling
// any boxes, and are then written to the control.
TEST_F(CustomCtrlDialogs, ApplyWritesExactlyTheDialogsProperties) {
    // The static text dialog has no Enabled box and leaves Enabled alone.
    CVRKCtrlStaticText text;
    text.SetID(211);
    text.SetEnabled(0);
    CCustCtrlStaticTextPropDlg textDialog(text, &m_screen);
    EXPECT_EQ(textDialog.EnabledBox(), nullptr);
    textDialog.m_nVisible = 0;
    textDialog.m_nIsHeading = 1;
    // Set to the opposite of the control's value on purpose: if the dialog did write Enabled, the
    // control would end up at 1 and the last check would fail.
    textDialog.m_nEnabled = 1;
    textDialog.ApplyToControl(text);
    EXPECT_EQ(text.IsVisible(), 0);
    EXPECT_EQ(text.IsHeading(), 1);
    EXPECT_EQ(text.IsEnabled(), 0);

    CVRKCtrlProgressBar bar;
    bar.SetID(900);
    CCustCtrlProgressBarPropDlg barDialog(bar, &m_screen);
    EXPECT_EQ(barDialog.m_nXPStyleBars, bar.GetXPStyleBars());
    barDialog.EnsureInitialized();
    // This time the value takes the long way: accept carries the box into the dialog's member, and
    // ApplyToControl carries the member into the bar. Visible was not touched and stays 1.
    barDialog.EnabledBox()->setChecked(false);
    static_cast<QDialog&>(barDialog).accept();
    barDialog.ApplyToControl(bar);
    EXPECT_EQ(bar.IsEnabled(), 0);
    EXPECT_EQ(bar.IsVisible(), 1);

    // The check box takes its state through its set-state operation.
    CVRKCtrlCheckBox box;
    box.SetID(1300);
    CCustCtrlCheckBoxPropDlg boxDialog(box, &m_screen);
    boxDialog.m_nChecked = 1;
    boxDialog.m_strVariable = "bAgreed";
    boxDialog.ApplyToControl(box);
    EXPECT_EQ(box.GetChecked(), 1);
    EXPECT_EQ(box.GetVariable(), "bAgreed");
}

// The items are one message with CR LF between the lines, while the text box gives plain LF. The
// dialog converts both ways: "One\r\nTwo" is shown as "One\nTwo" and stored with CR LF again.
TEST_F(CustomCtrlDialogs, ListItemsAreOneMessageWithTheLinesJoinedByCrLf) {
    CVRKCtrlListBox list;
    list.SetID(1400);
    SetText(kEnglish, "IDS_CTRL_LISTBOX_01", "One\r\nTwo");
    CCustCtrlListBoxPropDlg dialog(list, &m_screen);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "List Box Properties");
    dialog.EnsureInitialized();
    EXPECT_EQ(dialog.ItemsBox()->toPlainText().toStdString(), "One\nTwo");
    dialog.ItemsBox()->setPlainText("One\nTwo\nThree");
    dialog.m_nListType = 1;
    static_cast<QDialog&>(dialog).accept();
    EXPECT_EQ(Text(kEnglish, "IDS_CTRL_LISTBOX_01"), "One\r\nTwo\r\nThree");
    // The members are set after the accept, so what ApplyToControl writes does not depend on what
    // the accept put into them.
    dialog.m_nListType = 1;
    dialog.m_nSorted = 1;
    dialog.ApplyToControl(list);
    EXPECT_EQ(list.GetListType(), 1);
    EXPECT_EQ(list.GetSorted(), 1);
    // Multiple selection was never set and has to keep its default.
    EXPECT_EQ(list.GetMultiSelect(), 0);
}

// Control 503 has two messages, one for the default text and one for the items, both numbered 02.
// The number of rows is a property and goes to the control.
TEST_F(CustomCtrlDialogs, ComboBoxEditsItsDefaultTextAndItemsAndRefusesLettersForItsRows) {
    CVRKCtrlComboBox combo;
    combo.SetID(503);
    SetText(kEnglish, "IDS_CTRL_COMBOBOX_02_ITEMS", "Red\r\nGreen");
    CCustCtrlComboBoxPropDlg dialog(combo, &m_screen);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Combo Box Properties");
    EXPECT_EQ(dialog.MessageID(0), "IDS_CTRL_COMBOBOX_02_DEFAULT");
    dialog.EnsureInitialized();
    EXPECT_EQ(dialog.ItemsBox()->toPlainText().toStdString(), "Red\nGreen");
    dialog.TextBox(0)->setText("Green");
    dialog.ItemsBox()->setPlainText("Red\nGreen\nBlue");
    // Letters in the rows box make the accept fail: a message is shown and the result is not OK.
    // The dialog stays usable, and the same object is accepted once the box holds 12.
    dialog.RowsBox()->setText("ten");
    static_cast<QDialog&>(dialog).accept();
    EXPECT_NE(dialog.result(), IDOK);
    EXPECT_TRUE(SawMessage("Please enter an integer.", "Combo Box Properties"));
    dialog.RowsBox()->setText("12");
    static_cast<QDialog&>(dialog).accept();
    EXPECT_EQ(dialog.result(), IDOK);
    EXPECT_EQ(Text(kEnglish, "IDS_CTRL_COMBOBOX_02_DEFAULT"), "Green");
    EXPECT_EQ(Text(kEnglish, "IDS_CTRL_COMBOBOX_02_ITEMS"), "Red\r\nGreen\r\nBlue");
    dialog.ApplyToControl(combo);
    EXPECT_EQ(combo.GetLines(), 12);
}

// Follows the input style through its changes and then checks which language's mask the control
// receives. Field 821 uses the mask message numbered 01.
TEST_F(CustomCtrlDialogs, EditFieldInputStyleRulesAndTheMaskOfTheLanguageShownLast) {
    CVRKCtrlEditField edit;
    edit.SetID(821);
    // Style 1 is what makes the multi-line box start out ticked.
    edit.SetStyle(1);
    SetText(kEnglish, "IDS_CTRL_EDIT_MASK_01", "###");
    SetText(kGerman, "IDS_CTRL_EDIT_MASK_01", "??");
    CCustCtrlEditFieldPropDlg dialog(edit, &m_screen);
    dialog.EnsureInitialized();
    const auto enabled = [&](size_t box) { return dialog.TextBox(box)->isEnabled(); };
    EXPECT_TRUE(dialog.MultiLineBox()->isChecked());
    EXPECT_FALSE(enabled(CCustCtrlEditFieldPropDlg::kMaskBox));
    EXPECT_EQ(dialog.TextBox(CCustCtrlEditFieldPropDlg::kMaskBox)->text(), "###");

    // Password switches multi-line off and disables its box. Going back to Standard enables the
    // box but does not tick it again, which is why the control's style ends as 0.
    dialog.InputStyleButton(CCustCtrlEditFieldPropDlg::kPassword)->click();
    EXPECT_FALSE(dialog.MultiLineBox()->isChecked());
    EXPECT_FALSE(dialog.MultiLineBox()->isEnabled());
    dialog.InputStyleButton(CCustCtrlEditFieldPropDlg::kStandard)->click();
    EXPECT_TRUE(dialog.MultiLineBox()->isEnabled());
    EXPECT_FALSE(dialog.MultiLineBox()->isChecked());

    dialog.InputStyleButton(CCustCtrlEditFieldPropDlg::kInputMask)->click();
    EXPECT_TRUE(enabled(CCustCtrlEditFieldPropDlg::kMaskBox));
    EXPECT_TRUE(enabled(CCustCtrlEditFieldPropDlg::kPlaceholderBox));
    dialog.TextBox(CCustCtrlEditFieldPropDlg::kMaskBox)->setText("####");
    // Leaving the mask style disables the mask box but keeps its text, so "####" is still there to
    // be stored.
    dialog.InputStyleButton(CCustCtrlEditFieldPropDlg::kStandard)->click();
    EXPECT_FALSE(enabled(CCustCtrlEditFieldPropDlg::kMaskBox));
    EXPECT_EQ(dialog.TextBox(CCustCtrlEditFieldPropDlg::kMaskBox)->text(), "####") << "disabled, kept";

    ChooseLanguage(dialog, 1);
    EXPECT_EQ(dialog.TextBox(CCustCtrlEditFieldPropDlg::kMaskBox)->text(), "??");
    static_cast<QDialog&>(dialog).accept();
    ASSERT_EQ(dialog.result(), IDOK);
    dialog.ApplyToControl(edit);
    EXPECT_EQ(edit.GetMask(), "??");
    EXPECT_EQ(edit.GetMode(), CCustCtrlEditFieldPropDlg::kStandard);
    EXPECT_EQ(edit.GetStyle(), 0);
    EXPECT_EQ(Text(kEnglish, "IDS_CTRL_EDIT_MASK_01"), "####");
}

// Checks which boxes belong to which text source, which file filter comes first, and what Import
// does with a small and with a very large file.
TEST_F(CustomCtrlDialogs, ScrollingTextSourceRuleFileFiltersAndImport) {
    CTempFolder folder;
    const std::string small = folder.Write("terms.txt", "First line\r\nSecond line");
    const std::string large = folder.Write("huge.txt");
    // Makes the file 10,485,761 bytes long, one more than 10 MiB, without writing that much data.
    std::filesystem::resize_file(large, 10 * 1024 * 1024 + 1);
    CVRKCtrlScrollingText text;
    text.SetID(400);
    text.SetIsHTML(1);
    text.SetSpecifyType(CCustCtrlScrollingTextPropDlg::kFromFile);
    CCustCtrlScrollingTextPropDlg dialog(text, &m_screen);
    std::vector<QStringList> offered;
    std::string chosen;
    // Stands in for the file dialog. It records the filters offered and returns whatever chosen
    // holds at the time of the call, so the test changes chosen before each Browse or Import.
    dialog.m_chooseFile = [&](const QStringList& filters) {
        offered.push_back(filters);
        return chosen;
    };
    dialog.EnsureInitialized();
    EXPECT_TRUE(dialog.TextBox(0)->isEnabled());
    EXPECT_TRUE(dialog.BrowseButton()->isEnabled());
    EXPECT_FALSE(dialog.BodyBox()->isEnabled());
    EXPECT_FALSE(dialog.ImportButton()->isEnabled());

    // The test never creates this file: Browse takes the path as text and stores it in the message
    // at once, before any accept. The control is set to HTML, so the HTML filter comes first.
    chosen = "/docs/terms.htm";
    dialog.Browse();
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_TRUE(offered[0].first().startsWith("HTML Files"));
    EXPECT_TRUE(offered[0].last().startsWith("All Files"));
    EXPECT_EQ(Text(kEnglish, "IDS_CTRL_SCROLLTEXT_FILE_01"), "/docs/terms.htm");

    // Changing the source swaps the two groups: the path box and Browse go off, the body and
    // Import come on.
    dialog.SourceButton(CCustCtrlScrollingTextPropDlg::kSpecifyNow)->click();
    EXPECT_FALSE(dialog.TextBox(0)->isEnabled());
    EXPECT_FALSE(dialog.BrowseButton()->isEnabled());
    EXPECT_TRUE(dialog.BodyBox()->isEnabled());
    EXPECT_TRUE(dialog.ImportButton()->isEnabled());
    dialog.PlainButton()->setChecked(true);

    chosen = small;
    // Import puts the file's text into the body box and, without waiting for an accept, into the
    // message, there with CR LF line ends.
    dialog.Import();
    EXPECT_TRUE(offered.back().first().startsWith("Text Files")) << "plain text offers text files first";
    EXPECT_EQ(dialog.BodyBox()->toPlainText().toStdString(), "First line\nSecond line");
    EXPECT_EQ(Text(kEnglish, "IDS_CTRL_SCROLLTEXT_BODY_01"), "First line\r\nSecond line");

    chosen = large;
    // The refused file leaves the body as the earlier import filled it.
    dialog.Import();
    EXPECT_TRUE(SawMessage("Error: The specified file: '" + large + "' is to large to read.", "Error"));
    EXPECT_EQ(dialog.BodyBox()->toPlainText().toStdString(), "First line\nSecond line");

    // Accept takes the source and format buttons into the members, and ApplyToControl then
    // replaces the HTML and from-file settings the control started with.
    static_cast<QDialog&>(dialog).accept();
    dialog.ApplyToControl(text);
    EXPECT_EQ(text.GetIsHTML(), 0);
    EXPECT_EQ(text.GetSpecifyType(), CCustCtrlScrollingTextPropDlg::kSpecifyNow);
}
