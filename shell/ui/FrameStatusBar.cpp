/*
 * Draws the temporary message itself, so that a text too long for its room is cut instead of
 * running under the panes. MessageRect measures the room left of the visible panes, ShownMessage
 * cuts the text to it, and paintEvent draws the result with the pane frames. An emptied message is
 * answered at once with the idle text.
 */
#include "shell/ui/FrameStatusBar.h"

#include <QPainter>
#include <QSizeGrip>
#include <QStyleOption>

namespace {

// Room kept between the message and the pane on its right.
constexpr int kGap = 8;
constexpr int kLeftMargin = 6;

} // namespace

CFrameStatusBar::CFrameStatusBar(QWidget* parent) : QStatusBar(parent) {
    setObjectName("StatusBar59393");
    // Showing the idle text from here emits messageChanged again, but with a text that is not
    // empty, so the recursion ends there.
    connect(this, &QStatusBar::messageChanged, this, [this](const QString& message) {
        if (message.isEmpty())
            showMessage(tr(kIdleMessage));
    });
    showMessage(tr(kIdleMessage));
}

QRect CFrameStatusBar::MessageRect() const {
    int right = width() - 12;
    // While a message shows, only the permanent panes are visible.
    for (const QWidget* pane : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (pane->isVisible() && !qobject_cast<const QSizeGrip*>(pane))
            right = std::min(right, pane->x() - kGap);
    // In a bar 800 wide with its first visible pane at x 400, right is 392 and the width 386. It
    // stays at 0 when the panes reach the margin.
    return QRect(kLeftMargin, 0, std::max(right - kLeftMargin, 0), height());
}

QString CFrameStatusBar::ShownMessage() const {
    return fontMetrics().elidedText(currentMessage(), Qt::ElideRight, MessageRect().width());
}

void CFrameStatusBar::paintEvent(QPaintEvent* event) {
    const QString message = currentMessage();
    if (message.isEmpty()) {
        QStatusBar::paintEvent(event);
        return;
    }
    // Drawn as the toolkit draws a status bar, with the message cut to its room.
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_PanelStatusBar, &option, &painter, this);
    for (const QWidget* pane : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!pane->isVisible() || qobject_cast<const QSizeGrip*>(pane))
            continue;
        QStyleOption frame;
        frame.initFrom(this);
        frame.rect = pane->geometry().adjusted(-2, -1, 2, 1);
        style()->drawPrimitive(QStyle::PE_FrameStatusBarItem, &frame, &painter, pane);
    }
    painter.setPen(palette().windowText().color());
    painter.drawText(MessageRect(), Qt::AlignLeading | Qt::AlignVCenter | Qt::TextSingleLine, ShownMessage());
}
