#include "platform/Clipboard.h"
#include "platform/MessagePump.h"
#include "platform/ServiceSlot.h"
#include "platform/SystemMetrics.h"
#include "platform/qt/ModalDriver.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/QtPrompt.h"
#include "platform/qt/QtServices.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>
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

TEST(QtClipboard, TextKeepsItsBytesAndNamedBlocksFollowTheEmptyFirstFlag) {
    CQtClipboard clip;
    clip.SetData("VRK_BLOCK", {0, 1, 255}, true);
    clip.SetText("caf\xE9", false);
    EXPECT_EQ(clip.GetText(), "caf\xE9");
    EXPECT_EQ(clip.GetData("VRK_BLOCK"), (std::vector<uint8_t>{0, 1, 255}));
    clip.SetText("plain", true);
    EXPECT_FALSE(clip.HasFormat("VRK_BLOCK"));
    clip.Empty();
    EXPECT_FALSE(clip.HasText());
    EXPECT_EQ(clip.GetText(), "");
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
