/*
 * Paints a button from state pictures and runs its own small state machine in place of
 * QAbstractButton's. Mouse movement enters hover and starts a timer; the timer polls the cursor
 * and returns the button to normal once the pointer has left, while press and release move it to
 * pressed and back. Painting picks the picture by m_nState and lays it over a background captured
 * by the first paint that finds none.
 */
#include "common/ui/QNISImageButton.h"

#include "common/ui/ISImageQt.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

CQNISImageButton::CQNISImageButton(QWidget* parent) : QAbstractButton(parent) {
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    UpdateCursor();
}

CQNISImageButton::~CQNISImageButton() {
    if (m_nHoverTimer)
        killTimer(m_nHoverTimer);
}

QSize CQNISImageButton::sizeHint() const {
    if (m_NormalImage.IsLoaded())
        return QSize(int(m_NormalImage.GetWidth()), int(m_NormalImage.GetHeight()));
    return QAbstractButton::sizeHint();
}

void CQNISImageButton::SetState(int state) {
    m_nState = state;
    UpdateCursor();
    update();
}

void CQNISImageButton::UpdateCursor() {
    if (m_nState == stateDisabled)
        unsetCursor();
    else
        setCursor(Qt::PointingHandCursor);
}

void CQNISImageButton::TakeBackground() {
    const QRect area = geometry();
    if (m_pBackgroundSource && m_pBackgroundSource->IsLoaded()) {
        CISImageEx copy;
        // The crop takes exclusive right and bottom edges while QRect's are inclusive, hence the +
        // 1: a button at x 10 and 20 wide has right() 29 and is cut from 10 to 30. If a step
        // fails, m_Background stays unloaded and the next paint tries again.
        if (copy.CopyFrom(*m_pBackgroundSource) == 0 &&
            copy.Crop({area.left(), area.top(), area.right() + 1, area.bottom() + 1}) == 0)
            m_Background.TakeOver(copy);
        return;
    }
    QWidget* owner = parentWidget();
    if (!owner)
        return;
    // Only the owner itself is painted, without its children, so the button is not in it.
    QImage picture(area.size(), QImage::Format_RGB888);
    picture.fill(owner->palette().color(owner->backgroundRole()));
    owner->render(&picture, QPoint(), QRegion(area), QWidget::DrawWindowBackground);
    FromQImage(picture, m_Background);
}

void CQNISImageButton::paintEvent(QPaintEvent*) {
    if (m_NormalImage.IsLoaded()) {
        const QSize own(int(m_NormalImage.GetWidth()), int(m_NormalImage.GetHeight()));
        // The button takes its picture's size here; the comparison keeps the geometry from being
        // set again on every paint.
        if (size() != own)
            setGeometry(QRect(pos(), own));
    }
    if (!m_Background.IsLoaded())
        TakeBackground();
    QPainter painter(this);
    if (m_NormalImage.IsLoaded() && m_Background.IsLoaded())
        painter.drawImage(0, 0, ToQImage(m_Background));
    const CISImageEx* pictures[] = {&m_NormalImage, &m_HoverImage, &m_PressedImage, &m_DisabledImage};
    const CISImageEx* current = m_nState >= 0 && m_nState <= 3 ? pictures[m_nState] : nullptr;
    if (current && current->IsLoaded())
        painter.drawImage(0, 0, ToQImage(*current));
}

void CQNISImageButton::mouseMoveEvent(QMouseEvent*) {
    if (m_nState != stateNormal)
        return;
    m_nState = stateHover;
    if (!m_nHoverTimer)
        m_nHoverTimer = startTimer(30);
    update();
}

void CQNISImageButton::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_nHoverTimer)
        return;
    // The global cursor position is asked for, so leaving is noticed even when no mouse event
    // reaches the button.
    const bool inside = rect().contains(mapFromGlobal(QCursor::pos()));
    if (!inside) {
        killTimer(m_nHoverTimer);
        m_nHoverTimer = 0;
        m_nState = stateNormal;
        update();
    } else if ((QApplication::mouseButtons() & Qt::LeftButton) && m_nState != statePressed) {
        m_nState = statePressed;
        update();
    }
}

void CQNISImageButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || m_nState == statePressed || m_nState == stateDisabled)
        return;
    m_nState = statePressed;
    update();
}

void CQNISImageButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || m_nState == stateDisabled)
        return;
    m_nState = stateNormal;
    update();
    // The base handler is not called, so clicked is emitted here; a release outside the button
    // ends the press without a click.
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}
