// The main window's status bar. Its first pane, the message pane, shows the latest message cut
// short with "..." where it would run into the panes on its right (a gap stays between them),
// and "Ready" whenever no message is left to show, as the idle message of a classic frame.
#pragma once

#include <QRect>
#include <QStatusBar>
#include <QString>

class CFrameStatusBar : public QStatusBar {
    Q_OBJECT
public:
    static constexpr const char* kIdleMessage = "Ready";

    explicit CFrameStatusBar(QWidget* parent = nullptr);

    // Where the message is drawn: from the left edge to a gap before the first pane on its right.
    QRect MessageRect() const;
    // The message as drawn in that room.
    QString ShownMessage() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
