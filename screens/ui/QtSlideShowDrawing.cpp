/*
 * Lets a screen draw a slide show on its canvas. Configure passes the settings on to the slide
 * show control, and Draw has that control paint into a picture kept between calls, then gives its
 * pixels to the canvas's painter.
 */
#include "screens/ui/QtSlideShowDrawing.h"

#include "platform/ControlWindows.h"

#include <QObject>
#include <QPainter>

void CQtSlideShowDrawing::Configure(const CSlideShowSettings& s) {
    // Old images go first so that a second call does not add to them; the new ones come last,
    // after the settings.
    m_show.RemoveAllImages();
    m_show.SetOpaqueBackground(s.opaqueBackground);
    m_show.SetBackColor(s.backColor);
    m_show.SetShowBorder(s.showBorder);
    m_show.SetBorderColor(s.borderColor);
    m_show.SetLoop(s.loop);
    SetDisplayRect(s.displayRect);
    m_show.SetNoEnlarge(s.noEnlarge);
    m_show.SetResizeMode(s.resizeMode);
    m_show.SetShowTransitions(s.showTransitions);
    m_show.SetNotifyWnd(dynamic_cast<QObject*>(s.notifyWindow));
    m_show.SetInterval(int(s.interval));
    m_show.SetNotifyParam(s.notifyParam);
    m_show.SetShuffle(s.shuffle);
    m_show.AddImages(s.images);
}

CRect CQtSlideShowDrawing::GetDisplayRect() const {
    const QRect r = m_show.GetDisplayRect();
    // CRect's right and bottom lie one past the area, QRect's inside it: left 10 and width 100
    // give 110 here, while QRect::right() is 109.
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void CQtSlideShowDrawing::SetDisplayRect(const CRect& rect) {
    m_show.SetDisplayRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()));
}

void CQtSlideShowDrawing::Draw(CPainter& painter) {
    const QRect display = m_show.GetDisplayRect();
    if (display.isEmpty())
        return;
    if (m_picture.size() != display.size())
        m_picture = QImage(display.size(), QImage::Format_RGBA8888);
    // The picture is reused at the same size, so the last frame would show through wherever the
    // new one draws nothing.
    m_picture.fill(Qt::transparent);
    {
        // The block ends this painter before the pixels are read below.
        QPainter target(&m_picture);
        target.translate(-display.topLeft());
        m_show.Draw(target);
    }
    // The picture's rows are contiguous only when the line length has no padding, which
    // 4-byte pixels guarantee.
    painter.DrawImage({display.left(), display.top()},
                      CImageView{m_picture.width(), m_picture.height(), m_picture.constBits()});
}

void CQtSlideShowDrawing::InstallAsDefault() {
    CSlideShowDrawing::Install([]() -> std::unique_ptr<CSlideShowDrawing> {
        return std::make_unique<CQtSlideShowDrawing>();
    });
}
