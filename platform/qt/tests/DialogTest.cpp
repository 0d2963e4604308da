/*
 * Drives dialogs through their data exchange, end codes, timers and F1 help, with real widgets and
 * sent keys. Opening a dialog or UpdateData(false) fills the controls from the members; OK or
 * UpdateData(true) reads them back. Modal tests hand their steps to WhenModalShown before DoModal,
 * because DoModal does not return until the dialog closes.
 */
#include "platform/qt/Dialog.h"
#include "platform/qt/ModalDriver.h"
#include "testsupport/InstalledService.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Ties one control of each exchanged kind to a public member, so that tests can read both sides.
// The start values each leave a visible trace: 2 shows as partially checked, "ban" selects Banana
// in row 1, and radio 1 checks the second button.
class ValuesDialog : public CDialog {
public:
    ValuesDialog() {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(edit = new QLineEdit);
        layout->addWidget(check = new QCheckBox);
        layout->addWidget(list = new QListWidget);
        layout->addWidget(r0 = new QRadioButton("a"));
        layout->addWidget(r1 = new QRadioButton("b"));
        list->addItems({"Apple", "Banana", "Cherry"});
        auto* ok = new QPushButton("OK");
        // Return typed in the edit presses the default button, which is how the exchange test
        // closes with OK.
        ok->setDefault(true);
        layout->addWidget(ok);
        connect(ok, &QPushButton::clicked, this, [this] { accept(); });
    }
    QLineEdit* edit;
    QCheckBox* check;
    QListWidget* list;
    QRadioButton *r0, *r1;
    std::string text = "caf\xE9";
    int state = 2;
    std::string fruit = "ban";
    int radio = 1;
    std::vector<int> timerTicks;

protected:
    // The same calls serve both directions. DDX_Radio goes by the position in its list, so r0 is 0
    // and r1 is 1.
    void DoDataExchange(CDataExchange& dx) override {
        DDX_Text(dx, edit, text);
        DDX_Check(dx, check, state);
        DDX_LBString(dx, list, fruit);
        DDX_Radio(dx, {r0, r1}, radio);
    }
    void OnTimer(int id) override {
        timerTicks.push_back(id);
        // The tick is recorded before the count is checked, so the third one is kept and the timer
        // ends with 5, 5, 5.
        if (timerTicks.size() == 3)
            KillTimer(id);
    }
};

} // namespace

TEST(Dialog, ExchangeFillsControlsAndSavesThemBack) {
    ValuesDialog dlg;
    WhenModalShown([&](QWidget*) {
        EXPECT_EQ(dlg.edit->text(), QString::fromUtf8("caf\u00e9"));
        EXPECT_EQ(dlg.check->checkState(), Qt::PartiallyChecked);
        EXPECT_EQ(dlg.list->currentRow(), 1) << "list row found by its start";
        EXPECT_TRUE(dlg.r1->isChecked());
        dlg.edit->setText("new");
        dlg.check->setCheckState(Qt::Unchecked);
        dlg.list->setCurrentRow(2);
        dlg.r0->setChecked(true);
        SendKey(dlg.edit, Qt::Key_Return);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.text, "new");
    EXPECT_EQ(dlg.state, 0);
    EXPECT_EQ(dlg.fruit, "Cherry");
    EXPECT_EQ(dlg.radio, 0);
}

// A character code page 1252 cannot hold fails the exchange naming it, and the member keeps its
// value: nothing typed is kept as "?".
TEST(Dialog, ExchangeKeepsWhatTheTextHoldsAndRefusesTheRestByName) {
    CTestPrompt prompt;
    ValuesDialog dlg;
    dlg.UpdateData(false);
    // The bytes are UTF-8 for the euro sign, " 5, " and U+0416. The code page holds the euro sign
    // as byte 80, so the refusal has to name U+0416 and not the first character beyond Latin-1.
    dlg.edit->setText(QString::fromUtf8("\xE2\x82\xAC 5, \xD0\x96"));
    EXPECT_FALSE(dlg.UpdateData(true));
    EXPECT_EQ(dlg.text, "caf\xE9");
    ASSERT_EQ(prompt.Messages().size(), 1u);
    EXPECT_EQ(prompt.Messages()[0].text,
              "The text holds U+0416, which the project's text cannot hold (Windows code page 1252).");
    dlg.edit->setText(QString::fromUtf8("\xE2\x82\xAC 5"));
    EXPECT_TRUE(dlg.UpdateData(true));
    EXPECT_EQ(dlg.text, "\x80 5");
}

TEST(Dialog, EndDialogCodeIsTheModalResult) {
    ValuesDialog dlg;
    WhenModalShown([&](QWidget*) { dlg.EndDialog(IDNO); });
    EXPECT_EQ(dlg.DoModal(), IDNO);
    EXPECT_EQ(dlg.text, "caf\xE9") << "closing without OK saves nothing";
}

TEST(Dialog, NumberedTimerTicksUntilKilled) {
    ValuesDialog dlg;
    dlg.SetTimer(5, 1);
    QEventLoop loop;
    // At a tick a millisecond, 200 ms leave room for far more than three, so exactly three shows
    // that KillTimer took hold.
    QTimer::singleShot(200, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(dlg.timerTicks, (std::vector<int>{5, 5, 5}));
    EXPECT_FALSE(dlg.HasTimer(5));
}

// F1 wherever the focus is in a dialog with a Help button presses it, whether the button is
// its button box's or one of its own named "IDHELP"; a hidden Help button is not pressed.
TEST(Dialog, F1PressesTheShownHelpButton) {
    for (const bool boxed : {true, false}) {
        CDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        auto* edit = new QLineEdit;
        auto* ok = new QPushButton("OK");
        layout->addWidget(edit);
        layout->addWidget(ok);
        QPushButton* help = new QPushButton("Help");
        if (boxed) {
            auto* buttons = new QDialogButtonBox;
            buttons->addButton(help, QDialogButtonBox::HelpRole);
            layout->addWidget(buttons);
        } else {
            help->setObjectName("IDHELP");
            layout->addWidget(help);
        }
        int asked = 0;
        QObject::connect(help, &QPushButton::clicked, [&asked] { ++asked; });
        dialog.show();
        for (QWidget* target : {static_cast<QWidget*>(edit), static_cast<QWidget*>(ok)})
            SendKey(target, Qt::Key_F1);
        EXPECT_EQ(asked, 2) << boxed;
        // The button is still enabled and connected, so the count stays at 2 only if its
        // visibility is looked at.
        help->hide();
        SendKey(edit, Qt::Key_F1);
        EXPECT_EQ(asked, 2) << boxed;
    }
}
