#include "platform/Clipboard.h"
#include "platform/MessagePump.h"
#include "platform/ServiceSlot.h"
#include "platform/SystemMetrics.h"
#include "platform/qt/ModalDriver.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/QtPrompt.h"
#include "platform/qt/HeldTextGuard.h"
#include "platform/qt/QtServices.h"

#include <QClipboard>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Presses the given standard button, or Escape when there is none to press.
int Answer(unsigned type, QMessageBox::StandardButton press, std::string* caption = nullptr) {
    WhenModalShown([=](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        if (caption)
            *caption = box->windowTitle().toStdString();
        if (press == QMessageBox::NoButton)
            SendKey(box, Qt::Key_Escape);
        else
            box->button(press)->click();
    });
    CQtPrompt prompt;
    return prompt.MessageBox("Question text \xE9", "Confirm", type);
}

} // namespace

TEST(QtPrompt, EveryButtonGivesItsAnswer) {
    struct Row {
        unsigned type;
        QMessageBox::StandardButton press;
        int answer;
    } rows[] = {
        {MB_OK, QMessageBox::Ok, IDOK},
        {MB_OKCANCEL, QMessageBox::Cancel, IDCANCEL},
        {MB_YESNO, QMessageBox::Yes, IDYES},
        {MB_YESNOCANCEL, QMessageBox::No, IDNO},
        {MB_ABORTRETRYIGNORE, QMessageBox::Ignore, IDIGNORE},
        {MB_RETRYCANCEL, QMessageBox::Retry, IDRETRY},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Answer(row.type, row.press), row.answer) << "type " << row.type;
}

TEST(QtPrompt, EscapeAnswersCancelOrTheOnlyButton) {
    std::string caption;
    EXPECT_EQ(Answer(MB_YESNOCANCEL, QMessageBox::NoButton, &caption), IDCANCEL);
    EXPECT_EQ(caption, "Confirm");
    EXPECT_EQ(Answer(MB_OK | MB_ICONERROR, QMessageBox::NoButton), IDOK);
}

// Return goes to the button that has the focus, as a user's key does, and answers with the
// button the type chose as its default.
TEST(QtPrompt, ReturnAnswersTheDefaultButton) {
    const struct {
        unsigned type;
        int answer;
    } rows[] = {
        {MB_YESNO, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
    };
    for (const auto& row : rows) {
        WhenModalShown([](QWidget* modal) { SendKey(modal->focusWidget() ? modal->focusWidget() : modal, Qt::Key_Return); });
        CQtPrompt prompt;
        EXPECT_EQ(prompt.MessageBox("Question text", "Confirm", row.type), row.answer) << "type " << row.type;
    }
}

TEST(QtClipboard, TextKeepsItsBytesAndNamedBlocksFollowTheEmptyFirstFlag) {
    CQtClipboard clip;
    clip.SetData("VRK_BLOCK", {0, 1, 255}, true);
    clip.SetText("caf\xE9", false);
    EXPECT_EQ(clip.GetText(), "caf\xE9");
    EXPECT_EQ(clip.GetTextPrefix(3), "caf");
    EXPECT_EQ(clip.GetTextPrefix(72), "caf\xE9");
    EXPECT_EQ(clip.GetData("VRK_BLOCK"), (std::vector<uint8_t>{0, 1, 255}));
    clip.SetText("plain", true);
    EXPECT_FALSE(clip.HasFormat("VRK_BLOCK"));
    clip.Empty();
    EXPECT_FALSE(clip.HasText());
    EXPECT_EQ(clip.GetText(), "");
    EXPECT_EQ(clip.GetTextPrefix(72), "");
}

// The program's own text stays program text on the clipboard: other programs see it as
// Unicode, a block added after it keeps it, and text another program put there is read whole.
TEST(QtClipboard, OwnTextIsUnicodeForOthersAndProgramTextForThisProcess) {
    CQtClipboard clip;
    clip.SetText(std::string("\x80 5\0tail", 8), true);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("\u20AC 5") + QChar(0) + "tail");
    EXPECT_EQ(clip.GetText(), "\x80 5");
    EXPECT_EQ(clip.GetTextPrefix(2), "\x80 ");
    clip.SetData("VRK_BLOCK", {7}, false);
    EXPECT_EQ(clip.GetText(), "\x80 5");
    EXPECT_EQ(clip.GetData("VRK_BLOCK"), (std::vector<uint8_t>{7}));
    QGuiApplication::clipboard()->setText(QString::fromUtf8("\u20AC from elsewhere"));
    EXPECT_TRUE(clip.HasText());
    EXPECT_EQ(clip.GetText(), "\x80 from elsewhere");
    EXPECT_EQ(clip.GetTextPrefix(6), "\x80 from");
}

// Another process of the program sees the text's formats as the desktop hands them over. Its
// Paste state reads the text's start from a small head, never the whole text, and its paste
// takes the text whole as the program's bytes, or refuses a transfer that broke off.
TEST(QtClipboard, ProgramTextReachesAnotherProcessWholeOrNotAtAll) {
    CQtClipboard clip;
    const std::string text = "<VRK7_CB_FILES>\x80" + std::string(5000, 'r') + "</VRK7_CB_FILES>";
    clip.SetText(text, true);
    const QMimeData* own = QGuiApplication::clipboard()->mimeData();
    EXPECT_EQ(own->text().constData(), own->text().constData()) << "the text for other programs is made once and kept";
    EXPECT_EQ(own->data("text/plain").constData(), own->data("text/plain").constData()) << "and so is its UTF-8";
    QMap<QString, QByteArray> handedOver;
    for (const QString& format : own->formats())
        handedOver[format] = own->data(format);
    const QString wholeText = QString::fromLatin1("application/x-vrk-program-text");
    ASSERT_TRUE(handedOver.contains(wholeText)) << handedOver.keys().join(' ').toStdString();

    struct Row {
        qsizetype arrived;
        bool whole;
    } rows[] = {{qsizetype(text.size()), true}, {qsizetype(text.size()) - 1, false}, {0, false}};
    for (const Row& row : rows) {
        auto* seen = new QMimeData;
        for (auto format = handedOver.begin(); format != handedOver.end(); ++format)
            seen->setData(format.key(), format.key() == wholeText ? format.value().left(row.arrived) : format.value());
        QGuiApplication::clipboard()->setMimeData(seen);
        EXPECT_EQ(clip.GetTextPrefix(16), text.substr(0, 16)) << row.arrived << " bytes";
        if (row.whole) {
            EXPECT_EQ(clip.GetText(), text);
            continue;
        }
        try {
            clip.GetText();
            ADD_FAILURE() << "a text cut to " << row.arrived << " bytes was taken";
        } catch (const CClipboardTextLost& lost) {
            EXPECT_NE(std::string(lost.what()).find(std::to_string(row.arrived) + " of " + std::to_string(text.size())),
                      std::string::npos)
                << lost.what();
        }
    }
    const QByteArray head = handedOver.value(QString::fromLatin1("application/x-vrk-program-text-head"));
    EXPECT_GT(head.size(), 0);
    EXPECT_LT(head.size(), 1100) << "the Paste state's look stays small";
}

TEST(QtServices, InstallSetsClipboardPumpAndScreenMetrics) {
    // The services this test installs go again at its end.
    CServiceScope<CClipboard> clipboard(nullptr);
    CServiceScope<CMessagePump> pump(nullptr);
    CQtPrompt* prompt = InstallQtServices({false});
    EXPECT_EQ(prompt, nullptr) << "an unattended run keeps its non-blocking prompt";
    EXPECT_TRUE(CMessagePump::Current().PumpWaiting());
    CClipboard::Current().SetText("through Qt", true);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "through Qt");
    EXPECT_EQ(GetSystemMetrics().GetLogPixelsY(),
              int(std::lround(QGuiApplication::primaryScreen()->logicalDotsPerInchY())));
    EXPECT_EQ(GetSystemMetrics().GetScreenSize().cx, QGuiApplication::primaryScreen()->geometry().width());
    SetSystemMetrics(nullptr);
}

// Every box takes only what code page 1252 holds: a line box refuses the rest as it is typed or
// pasted, a multi-line box takes it out again at once; a file dialog's name box takes any name.
TEST(QtServices, TextBoxesTakeOnlyWhatTheProgramsTextHolds) {
    GuardHeldTextInTextBoxes();
    QWidget window;
    auto* line = new QLineEdit(&window);
    auto* plain = new QPlainTextEdit(&window);
    auto* rich = new QTextEdit(&window);
    QFileDialog files(&window);
    files.setOption(QFileDialog::DontUseNativeDialog);
    window.show();
    files.show();
    QCoreApplication::processEvents();

    const QString typed = QString::fromUtf8("caf\xC3\xA9 \xD0\x96\xE2\x82\xAC\n\xF0\x9F\x98\x80" "5");
    const QString held = QString::fromUtf8("caf\xC3\xA9 \xE2\x82\xAC\n5");
    line->insert(QString::fromUtf8("a\xD0\x96"));
    line->insert(QString::fromUtf8("\xC3\xA9"));
    EXPECT_EQ(line->text(), QString::fromUtf8("\xC3\xA9")) << "a paste holding an unheld character is refused whole";
    for (QWidget* box : {static_cast<QWidget*>(plain), static_cast<QWidget*>(rich)}) {
        box->setFocus();
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, typed);
        QCoreApplication::sendEvent(box, &key);
    }
    plain->insertPlainText(QString::fromUtf8("\xE6\x96\x87"));
    QCoreApplication::processEvents();
    EXPECT_EQ(plain->toPlainText(), held);
    EXPECT_EQ(rich->toPlainText(), held);

    QLineEdit* name = files.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->insert(QString::fromUtf8("\xD0\x96.txt"));
    EXPECT_EQ(name->text(), QString::fromUtf8("\xD0\x96.txt")) << "a file name is refused by name when chosen";
}
