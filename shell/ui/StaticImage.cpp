/*
 * Paints an image file stretched over the widget. The first paint loads and resizes the picture,
 * and later paints reuse it until FreeImage() drops it.
 */
#include "shell/ui/StaticImage.h"

#include "common/ImageFileType.h"
#include "common/ui/ISImageQt.h"
#include "platform/PathKind.h"

#include <QPainter>

CStaticImage::CStaticImage(QWidget* parent) : QWidget(parent) {}

CStaticImage::~CStaticImage() = default;

bool CStaticImage::LoadImage() {
    // Dropping the old picture first means a failed load leaves nothing stale for paintEvent() to
    // draw.
    FreeImage();
    m_pImage = std::make_unique<CISImageEx>();
    if (m_strImagePath.empty() || !IsRegularFile(m_strImagePath))
        return false;
    if (m_pImage->LoadFile(m_strImagePath, false, GetImageTypeFromExtension(m_strImagePath), 0) != 0)
        return false;
    m_bLoaded = true;
    if (int(m_pImage->GetWidth()) != width() || int(m_pImage->GetHeight()) != height())
        m_pImage->Resize(uint32_t(std::max(1, width())), uint32_t(std::max(1, height())), 0, false);
    return true;
}

void CStaticImage::FreeImage() {
    m_pImage.reset();
    m_bLoaded = false;
}

void CStaticImage::paintEvent(QPaintEvent*) {
    if (!m_bLoaded)
        LoadImage();
    QPainter painter(this);
    if (m_bLoaded)
        painter.drawImage(0, 0, ToQImage(*m_pImage));
    if (m_bFrame) {
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::NoBrush);
        // A one-pixel pen draws one pixel beyond the rectangle's width and height, so it is shrunk
        // by 1 to keep the frame visible.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}
