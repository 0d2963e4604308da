/*
 * Drives a property sheet through its tabs, buttons and keys and checks when a value moves between
 * the record, a page's members and its controls. Controls are read into the page's members when a
 * page is left or the sheet is confirmed, and only a page's OnOK writes those members to the
 * record. DoModal blocks until the sheet closes, so the modal tests hand their steps to
 * WhenModalShown first and check the record after DoModal returns. The F1 test shows its sheet
 * without DoModal and runs its steps in line.
 */
#include "platform/qt/ModalDriver.h"
#include "platform/qt/PropertySheet.h"
#include "testsupport/InstalledService.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// The values a sheet edits, standing in for a model record.
struct Settings {
    // Values the tests enter differ from these defaults, so a lost write or an unwanted one shows
    // in the record.
    std::string name = "Setup";
    int count = 3;
    bool compress = true;
};

class NamePage : public CPropertyPage {
public:
    explicit NamePage(Settings& settings) : CPropertyPage("Name"), m_settings(settings) {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(edit = new QLineEdit);
        // Fills the member and not the box: the exchange carries it to the control when the page
        // is first shown.
        m_name = settings.name;
    }
    void OnOK() override { m_settings.name = m_name; }
    QLineEdit* edit;
    std::string m_name;
    int okCalls = 0, cancelCalls = 0;

protected:
    // One exchange serves both directions: it fills the box from m_name when the page is shown and
    // reads it back when the page is left.
    void DoDataExchange(CDataExchange& dx) override { DDX_Text(dx, edit, m_name); }

private:
    // Held by reference, so the record must outlive the page.
    Settings& m_settings;
};

class OptionsPage : public CPropertyPage {
public:
    explicit OptionsPage(Settings& settings) : CPropertyPage("Options"), m_settings(settings) {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(countEdit = new QLineEdit);
        layout->addWidget(compressBox = new QCheckBox("Compress"));
        m_count = settings.count;
        m_compress = settings.compress;
    }
    void OnOK() override {
        m_settings.count = m_count;
        m_settings.compress = m_compress;
    }
    QLineEdit* countEdit;
    QCheckBox* compressBox;
    int m_count;
    bool m_compress;

protected:
    // The count is an integer behind a text box, so this exchange can fail: text such as "many"
    // leaves the page active and raises a message.
    void DoDataExchange(CDataExchange& dx) override {
        DDX_Text(dx, countEdit, m_count);
        DDX_Check(dx, compressBox, m_compress);
    }

private:
    Settings& m_settings;
};

// A page with a help topic: counts the times its help was asked for.
class HelpPage : public CPropertyPage {
public:
    explicit HelpPage(const std::string& title) : CPropertyPage(title) {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(edit = new QLineEdit);
    }
    void ShowHelp() override { ++helpShown; }
    QLineEdit* edit;
    int helpShown = 0;
};

// The sheet is declared before its pages because members are destroyed in reverse order: each page
// goes while the sheet it was added to still exists. Name is tab 0 and Options tab 1.
struct TwoPageSheet {
    explicit TwoPageSheet(Settings& s, int first = 0) : sheet("Build Settings", nullptr, first), name(s), options(s) {
        sheet.AddPage(&name);
        sheet.AddPage(&options);
    }
    CPropertySheet sheet;
    NamePage name;
    OptionsPage options;
};

} // namespace

TEST(PropertySheet, ValuesFlowIntoControlsOnActivationAndBackOnOK) {
    Settings settings;
    TwoPageSheet t(settings);
    WhenModalShown([&](QWidget*) {
        EXPECT_EQ(t.name.edit->text(), "Setup");
        EXPECT_FALSE(t.options.IsCreated()) << "a page is filled only when first shown";
        t.name.edit->setText("Product");
        // The switch does two things in turn: it saves the Name box into m_name, then creates and
        // fills the Options page.
        t.sheet.GetTabControl()->setCurrentIndex(1);
        EXPECT_EQ(t.name.m_name, "Product") << "leaving a page saves its controls";
        EXPECT_EQ(t.options.countEdit->text(), "3");
        EXPECT_TRUE(t.options.compressBox->isChecked());
        t.options.countEdit->setText("7");
        t.options.compressBox->setChecked(false);
        // Options is still the active page, so OK itself has to read the 7 and the cleared box
        // from its controls.
        t.sheet.GetButton(IDOK)->click();
    });
    EXPECT_EQ(t.sheet.DoModal(), IDOK);
    // Name was not the active page at OK, so this holds only if OnOK runs for the other pages too.
    EXPECT_EQ(settings.name, "Product");
    EXPECT_EQ(settings.count, 7);
    EXPECT_FALSE(settings.compress);
}

TEST(PropertySheet, CancelAndEscapeChangeNothing) {
    for (bool escape : {false, true}) {
        Settings settings;
        TwoPageSheet t(settings, 1);
        WhenModalShown([&](QWidget* modal) {
            EXPECT_EQ(t.sheet.GetActiveIndex(), 1) << "opens on the page asked for";
            t.options.countEdit->setText("99");
            // Leaving Options puts 99 into m_count, yet the record must still hold 3 at the end
            // because Cancel does not run OnOK.
            t.sheet.GetTabControl()->setCurrentIndex(0);
            t.name.edit->setText("Changed");
            if (escape)
                SendKey(modal, Qt::Key_Escape);
            else
                t.sheet.GetButton(IDCANCEL)->click();
        });
        EXPECT_EQ(t.sheet.DoModal(), IDCANCEL);
        EXPECT_EQ(settings.name, "Setup");
        EXPECT_EQ(settings.count, 3);
    }
}

TEST(PropertySheet, InvalidValueKeepsThePageAndTheSheetOpen) {
    Settings settings;
    TwoPageSheet t(settings, 1);
    CTestPrompt prompt;
    WhenModalShown([&](QWidget*) {
        t.options.countEdit->setText("many");
        // The change of tab is refused, and the tab control has to go back as well, or it would
        // show tab 0 while the sheet stays on page 1.
        t.sheet.GetTabControl()->setCurrentIndex(0);
        EXPECT_EQ(t.sheet.GetActiveIndex(), 1);
        EXPECT_EQ(t.sheet.GetTabControl()->currentIndex(), 1);
        t.sheet.GetButton(IDOK)->click();
        EXPECT_TRUE(t.sheet.isVisible()) << "OK with a bad value does not close";
        t.options.countEdit->setText("12");
        t.sheet.GetButton(IDOK)->click();
    });
    EXPECT_EQ(t.sheet.DoModal(), IDOK);
    EXPECT_EQ(settings.count, 12);
    // One message comes from the refused tab change and one from the first OK; the second OK, with
    // 12, adds none. Stopping here on a wrong count keeps the indexing below in range.
    ASSERT_EQ(prompt.Messages().size(), 2u);
    EXPECT_EQ(prompt.Messages()[0].text, "Please enter an integer.");
    EXPECT_EQ(prompt.Messages()[0].caption, "Build Settings");
}

TEST(PropertySheet, ApplyCommitsWithoutClosingAndReturnsToDisabled) {
    Settings settings;
    TwoPageSheet t(settings);
    WhenModalShown([&](QWidget*) {
        QPushButton* apply = t.sheet.GetButton(ID_APPLY_NOW);
        EXPECT_FALSE(apply->isEnabled());
        t.name.edit->setText("Applied");
        // The page does not connect its box to SetModified, so the test marks the change itself.
        t.name.SetModified();
        EXPECT_TRUE(apply->isEnabled());
        // Apply has to read the box into m_name and run OnOK, as nothing else writes the record.
        apply->click();
        EXPECT_EQ(settings.name, "Applied");
        EXPECT_FALSE(apply->isEnabled());
        t.sheet.GetButton(IDCANCEL)->click();
    });
    EXPECT_EQ(t.sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(settings.name, "Applied") << "Cancel after Apply keeps what was applied";
}

// F1 shows the active page's help wherever the focus is: on the page's controls, the tabs and
// the sheet's buttons, as the Help button does.
TEST(PropertySheet, F1AnywhereShowsTheActivePagesHelp) {
    CPropertySheet sheet("Settings");
    HelpPage first("First"), second("Second");
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    sheet.SetHelpButton(true);
    sheet.show();
    ASSERT_TRUE(sheet.SetActivePage(1));
    const std::pair<const char*, QWidget*> targets[] = {{"the page's box", second.edit},
                                                        {"the tabs", sheet.GetTabControl()->tabBar()},
                                                        {"OK", sheet.GetButton(IDOK)},
                                                        {"Help", sheet.GetButton(IDHELP)}};
    for (const auto& [where, target] : targets) {
        // Starting from 0 for each target catches a key that is answered twice as well as one that
        // is lost.
        second.helpShown = 0;
        SendKey(target, Qt::Key_F1);
        EXPECT_EQ(second.helpShown, 1) << where;
    }
    sheet.GetButton(IDHELP)->click();
    // The last F1 in the loop left the count at 1, and the click adds one.
    EXPECT_EQ(second.helpShown, 2);
    EXPECT_EQ(first.helpShown, 0) << "only the active page answers";
}
