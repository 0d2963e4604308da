// A borderless button painted entirely from pictures: normal, hover, pressed and disabled,
// over the piece of its owner's background that lies behind it. It takes the size of its
// normal picture. States: 0 normal, 1 hover, 2 pressed, 3 disabled (set by the owner only).
#pragma once

#include "common/ISImageEx.h"

#include <QAbstractButton>

class CQNISImageButton : public QAbstractButton {
    Q_OBJECT
public:
    enum State { stateNormal = 0, stateHover = 1, statePressed = 2, stateDisabled = 3 };

    explicit CQNISImageButton(QWidget* parent = nullptr);
    ~CQNISImageButton() override;

    CISImageEx m_NormalImage;
    CISImageEx m_HoverImage;
    CISImageEx m_PressedImage;
    CISImageEx m_DisabledImage;
    // A picture of the owner's background (in the owner's coordinates), set by the owner.
    const CISImageEx* m_pBackgroundSource = nullptr;

    int GetState() const { return m_nState; }
    void SetState(int state);
    bool HasHoverTimer() const { return m_nHoverTimer != 0; }
    const CISImageEx& Background() const { return m_Background; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void TakeBackground();
    void UpdateCursor();

    int m_nState = stateNormal;
    int m_nHoverTimer = 0;
    CISImageEx m_Background;
};
