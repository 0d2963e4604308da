/*
 * Checks a log control that appends lines, can let waiting events run after an append, and gives
 * up keyboard focus unless told to accept it. Text is compared with its line breaks included, and
 * focus is read only after pending events have been processed.
 */
#include "common/ui/HistoryEdit.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

TEST(HistoryEdit, EachLineEndsWithALineBreakAndCannotBeUndone) {
    CHistoryEdit log;
    log.AppendLine("first", false);
    log.AppendLine("", false);
    log.AppendLine("100% done", false);
    EXPECT_EQ(log.GetText(), "first\r\n\r\n100% done\r\n") << "no blank first line";
    EXPECT_FALSE(log.document()->isUndoAvailable());
}

TEST(HistoryEdit, ALongLogKeepsGrowing) {
    CHistoryEdit log;
    const std::string line(1000, 'x');
    for (int i = 0; i < 200; ++i) // far beyond a classic edit control's 32 KB
        log.AppendLine(line, false);
    // Each line adds 1000 characters and a two-character break, so 200 lines make 200400.
    EXPECT_EQ(log.GetText().size(), 200u * (line.size() + 2));
}

TEST(HistoryEdit, PumpingRunsWaitingEvents) {
    CHistoryEdit log;
    bool ran = false;
    // A zero timer fires only when events are processed, so the flag shows whether AppendLine did
    // that.
    QTimer::singleShot(0, [&] { ran = true; });
    log.AppendLine("no pump", false);
    EXPECT_FALSE(ran);
    log.AppendLine("pump", true);
    EXPECT_TRUE(ran);
}

TEST(HistoryEdit, FocusStaysOnlyWhenAccepted) {
    for (bool accept : {false, true}) {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* other = new QLineEdit(&window);
        auto* log = new CHistoryEdit(&window);
        layout->addWidget(other);
        layout->addWidget(log);
        log->m_bAcceptFocus = accept;
        window.show();
        QApplication::setActiveWindow(&window);
        other->setFocus();
        QApplication::processEvents();
        // The other field must really hold the focus first, otherwise its return could not be
        // observed.
        ASSERT_EQ(QApplication::focusWidget(), other);
        log->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), accept ? static_cast<QWidget*>(log) : other) << accept;
    }
}
