/*
 * Makes a QLabel look and act like a link: the constructor sets the look once, setText matches the
 * cursor to the text, and a left press emits Clicked.
 */
#include "actions/ui/ActionLinkLabel.h"

#include <QMouseEvent>

namespace {

// The colour of the program's link texts.
const QColor kLinkColor(0, 0, 255);

} // namespace

CActionLinkLabel::CActionLinkLabel(QWidget* parent) : QLabel(parent) {
    QFont font = this->font();
    font.setWeight(QFont::Bold);
    font.setUnderline(true);
    setFont(font);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, kLinkColor);
    setPalette(palette);
    setAutoFillBackground(false);
}

// QLabel::setText is not virtual, so a call through a QLabel pointer leaves the cursor as it was.
void CActionLinkLabel::setText(const QString& text) {
    QLabel::setText(text);
    if (text.isEmpty())
        unsetCursor();
    else
        setCursor(Qt::PointingHandCursor);
}

void CActionLinkLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit Clicked();
    QLabel::mousePressEvent(event);
}
