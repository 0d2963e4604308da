/*
 * Shows a reduced picture of a screen and takes that picture by running a copy of the screen
 * hidden. ShowScreen queues a request, OnShowScreen finds the picture in the cache or has it
 * captured, and paintEvent scales and draws it. The cache owns the records and m_pCurrent merely
 * points at one of them, so both have to change together. Pictures are kept by screen identity,
 * and a later change to a screen does not renew its picture until the record is dropped.
 */
#include "screenedit/ui/ScreenPreviewWindow.h"

#include "common/ui/ISImageQt.h"
#include "model/document/DesignDoc.h"
#include "platform/SystemMetrics.h"
#include "screens/ui/ScreenCanvasWnd.h"
#include "screens/ui/ScreenController.h"

#include <QPainter>
#include <QPointer>

#include <algorithm>

namespace {

QColor SysColour(int index) {
    const COLORREF c = GetSystemMetrics().GetSysColor(index);
    return QColor(int(VrkGetRValue(c)), int(VrkGetGValue(c)), int(VrkGetBValue(c)));
}

// The classic active caption's colours.
const QColor kCaptionLeft(10, 36, 106);
const QColor kCaptionRight(166, 202, 240);

// The 32-bit painting into a 24-bit picture, in one pass.
void PackRGB(const QImage& image, CISImageEx& picture) {
    CISImageEx made;
    if (made.Create(uint32_t(image.width()), uint32_t(image.height()), 24) != 0)
        return;
    const size_t rowBytes = made.GetRowBytes();
    const int width = image.width(), height = image.height();
    for (int y = 0; y < height; ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        // Each row starts at a multiple of the picture's own row size, which may be larger than
        // three bytes per pixel.
        uint8_t* to = made.GetPixels() + size_t(y) * rowBytes;
        for (int x = 0; x < width; ++x, to += 3) {
            const QRgb pixel = from[x];
            to[0] = uint8_t(qRed(pixel));
            to[1] = uint8_t(qGreen(pixel));
            to[2] = uint8_t(qBlue(pixel));
        }
    }
    picture.TakeOver(made);
}

} // namespace

CScreenPreviewWindow::CScreenPreviewWindow(QWidget* parent) : QWidget(parent) {}

CScreenPreviewWindow::~CScreenPreviewWindow() = default;

void CScreenPreviewWindow::ShowScreen(CVRKScreenBase* screen) {
    // Only the newest request is handled: an owner that deletes a screen it asked for shows
    // another (or none) afterwards, so an older request may name a screen that is gone.
    m_pPending = screen;
    // Requests made before the event loop runs share one queued call: asking for A, B and C in a
    // row captures only C.
    if (m_bPosted)
        return;
    m_bPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the work starts, so that a request arriving during the capture is
            // queued again and not swallowed.
            m_bPosted = false;
            OnShowScreen(m_pPending);
        },
        Qt::QueuedConnection);
}

void CScreenPreviewWindow::ClearCache() {
    m_cache.clear();
    m_pCurrent = nullptr;
}

void CScreenPreviewWindow::RemoveScreen() {
    if (!m_pCurrent)
        return;
    // The search finds its record because m_pCurrent is either null or points into the cache.
    m_cache.erase(std::find_if(m_cache.begin(), m_cache.end(), [this](const auto& record) {
        return record.get() == m_pCurrent;
    }));
    m_pCurrent = nullptr;
    update();
}

void CScreenPreviewWindow::OnShowScreen(CVRKScreenBase* screen) {
    // Stays null when no screen is asked for or the capture fails, and the window then paints only
    // its background and edge.
    m_pCurrent = nullptr;
    if (screen) {
        const auto found = std::find_if(m_cache.begin(), m_cache.end(),
                                        [screen](const auto& record) { return record->m_nScreen == screen->GetIdentity(); });
        if (found != m_cache.end()) {
            m_pCurrent = found->get();
        } else {
            auto record = std::make_unique<CScreenPreviewData>();
            record->m_nScreen = screen->GetIdentity();
            Capture(*screen, record->m_captured);
            // A failed capture is not cached, so the next request for the same screen tries again.
            if (record->m_captured.IsLoaded()) {
                record->m_nWidth = int(record->m_captured.GetWidth());
                record->m_nHeight = int(record->m_captured.GetHeight());
                // The record lives on the heap, so this pointer stays valid when the vector moves
                // its entries to grow.
                m_pCurrent = record.get();
                m_cache.push_back(std::move(record));
            }
        }
    }
    update();
}

void CScreenPreviewWindow::Capture(CVRKScreenBase& screen, CISImageEx& picture) {
    CGetScreenShotInvisible().Capture(this, screen, picture);
}

// A picture that fits keeps its size; a larger one shrinks by a whole percentage. For 800 by 600
// in a free area of 400 by 400 the percentages are 66 and 50; the smaller gives 400 by 300, placed
// 50 pixels below the top margin.
QRect CScreenPreviewWindow::GetPictureRect() const {
    if (!m_pCurrent)
        return {};
    const int width = std::max(0, this->width() - 2 * kMargin);
    const int height = std::max(0, this->height() - 2 * kMargin);
    int w = m_pCurrent->m_nWidth;
    int h = m_pCurrent->m_nHeight;
    if (w > width || h > height) {
        const int percent = std::min(100 * height / std::max(h, 1), 100 * width / std::max(w, 1));
        // The added 1 makes up for some of the rounding down: 799 at 50 percent gives 400 instead
        // of 399.
        w = percent * (m_pCurrent->m_nWidth + 1) / 100;
        h = percent * (m_pCurrent->m_nHeight + 1) / 100;
    }
    return QRect((width - w) / 2 + kMargin, (height - h) / 2 + kMargin, w, h);
}

void CScreenPreviewWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), SysColour(SYSCOLOR_WINDOW));
    painter.setPen(SysColour(SYSCOLOR_BTNSHADOW));
    painter.drawLine(0, 0, width() - 1, 0);
    painter.drawLine(0, 0, 0, height() - 1);
    painter.setPen(SysColour(SYSCOLOR_BTNHIGHLIGHT));
    painter.drawLine(0, height() - 1, width() - 1, height() - 1);
    painter.drawLine(width() - 1, 0, width() - 1, height() - 1);
    if (!m_pCurrent || !m_pCurrent->m_captured.IsLoaded())
        return;
    const QRect place = GetPictureRect();
    CScreenPreviewData& record = *m_pCurrent;
    const bool sameSize = place.width() == record.m_nDrawnWidth && place.height() == record.m_nDrawnHeight;
    // Scaling is costly, so the result stays in the record and is reused until the window gives
    // the picture another size.
    if (!sameSize || !record.m_scaled.IsLoaded()) {
        if (!record.m_scaled.IsLoaded() || int(record.m_scaled.GetWidth()) != place.width() ||
            int(record.m_scaled.GetHeight()) != place.height())
            record.m_scaled.ResizeInto(record.m_captured, uint32_t(place.width()), uint32_t(place.height()), 6, false);
        record.m_nDrawnWidth = place.width();
        record.m_nDrawnHeight = place.height();
    }
    if (record.m_scaled.IsLoaded())
        painter.drawImage(place.topLeft(), ToQImage(record.m_scaled));
}

// Leaves the picture unloaded when there is no document or the copy cannot be made, which
// OnShowScreen takes as failure.
void CGetScreenShotInvisible::Capture(QWidget* owner, CVRKScreenBase& screen, CISImageEx& picture) {
    CDesignDoc* document = CDesignDoc::GetCurrent();
    if (!document)
        return;
    std::unique_ptr<CVRKScreenBase> copy;
    try {
        // Everything below works on a copy, so expanding variables and creating control windows
        // leave the edited screen alone.
        copy = document->MakePreviewCopy(screen);
    } catch (const CArchiveException&) {
        return;
    }
    copy->ExpandSessionVariables(document->m_SessionVarMgr);
    const std::vector<CVRKScreenBase*> screens{copy.get()};
    // Declared after the copy and therefore destroyed before it, as it runs on a pointer to that
    // copy.
    CScreenController controller;
    controller.SetHidden(1);
    controller.Run(&screens, owner, std::string(), 1);
    if (CScreenCanvasWnd* canvas = controller.GetCanvas()) {
        const QSize client = canvas->size();
        // Painted in the raster engine's native format: a 24-bit target takes its slow generic
        // path (and a round of its worker threads) for every line and fill.
        QImage image(client.width() + 2 * kFrame, client.height() + 2 * kFrame + kCaption, QImage::Format_RGB32);
        QPainter painter(&image);
        // The frame: the window face with a raised edge.
        painter.fillRect(image.rect(), SysColour(SYSCOLOR_BTNFACE));
        painter.setPen(SysColour(SYSCOLOR_3DLIGHT));
        painter.drawLine(0, 0, image.width() - 1, 0);
        painter.drawLine(0, 0, 0, image.height() - 1);
        painter.setPen(SysColour(SYSCOLOR_3DDKSHADOW));
        painter.drawLine(0, image.height() - 1, image.width() - 1, image.height() - 1);
        painter.drawLine(image.width() - 1, 0, image.width() - 1, image.height() - 1);
        // The caption with the window's title.
        const QRect caption(kFrame, kFrame, client.width(), kCaption - 1);
        QLinearGradient gradient(caption.topLeft(), caption.topRight());
        gradient.setColorAt(0, kCaptionLeft);
        gradient.setColorAt(1, kCaptionRight);
        painter.fillRect(caption, gradient);
        QFont font = painter.font();
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(caption.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, canvas->windowTitle());
        // The client area with the control windows on it, as printing the window would give.
        canvas->render(&painter, QPoint(kFrame, kFrame + kCaption), QRegion(),
                       QWidget::DrawWindowBackground | QWidget::DrawChildren);
        // Painting must be finished before the pixels are read.
        painter.end();
        PackRGB(image, picture);
    }
    // Nothing of the hidden preview runs any more: its windows go now rather than piling up on
    // the event queue until the next pass of the loop.
    const QPointer<CScreenCanvasWnd> canvas = controller.GetCanvas();
    controller.Close();
    copy->DestroyControlWindows();
    delete canvas.data();
}
