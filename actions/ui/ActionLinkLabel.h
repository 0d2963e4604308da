// The link of the action pages: the action's name (or an invitation to read about it) drawn
// bold and underlined in the link colour; a click hands the link's action to the page.
#pragma once

#include <QLabel>

class CActionLinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit CActionLinkLabel(QWidget* parent = nullptr);
    void setText(const QString& text);

signals:
    void Clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
