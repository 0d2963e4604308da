/*
 * Gives a paint routine an off-screen buffer and puts the result on the target when the object
 * dies. The constructor settles the covered rectangle, allocates the bytes, lays an image over
 * them and sets up the painter so that the rectangle's corner falls on the first pixel. Drawing
 * through that painter and the raw pixel calls end in the same bytes, so a later call covers an
 * earlier one. Raw writes and reads swap between red-green-blue buffers and the picture's
 * blue-green-red order, and the palette route of the destructor reads through the same path.
 */
#include "common/ui/DIBSMemDC.h"

#include "common/ISImageEx.h"
#include "common/ui/ISImageQt.h"
#include "common/ui/PainterArea.h"

#include <QPaintDevice>
#include <cmath>

int RoundDownToMultiple(int a, int n) {
    if (n < 2)
        return a;
    // Division truncates toward zero, so values up to 0 need one step more: -5 with step 4 gives 4
    // * (-1 - 1) = -8. An exact negative multiple moves too, -8 to -12.
    return a > 0 ? n * (a / n) : n * (a / n - 1);
}

int RoundUpToMultiple(int a, int n) {
    if (n < 2)
        return a;
    // Truncation already rounds a negative value up: -5 with step 4 gives -4, and -8 stays.
    // Positive values add a step, so 5 gives 8 and 8 gives 12.
    return a > 0 ? n * (a / n + 1) : n * (a / n);
}

namespace {

// Logical units that make one device pixel along an axis of the mapping (1 when a logical
// unit is a pixel or larger).
int UnitsPerPixel(double scale) {
    scale = std::fabs(scale);
    return scale > 0.0 && scale < 1.0 ? int(std::lround(1.0 / scale)) : 1;
}

} // namespace

CDIBSMemDC::CDIBSMemDC(QPainter* target, const QRect* rect, const std::vector<QRgb>* palette, bool copyBack,
                       bool fillBackground, bool logicalCoordinates, bool topDown)
    : m_target(target), m_copyBack(copyBack), m_logicalCoordinates(logicalCoordinates) {
    if (palette) {
        m_palette.assign(palette->begin(), palette->begin() + std::min<size_t>(palette->size(), 256));
        m_hasPalette = true;
    }
    m_rect = rect ? rect->normalized() : PainterClipBox(target);
    if (m_rect.isEmpty()) {
        m_rect = QRect();
    } else {
        const bool pixelMapped = target && PainterIsPixelMapped(target);
        if (!rect && target && !pixelMapped)
            m_rect.adjust(-2, -2, 2, 2);
        if (target && !pixelMapped) {
            const QTransform& t = target->combinedTransform();
            const int stepX = UnitsPerPixel(t.m11()), stepY = UnitsPerPixel(t.m22());
            // The far edges use left + width because QRect::right() is one less. With a step of 4,
            // a left of 5 and a width of 10 become 4 and 16, a width of 12.
            int left = RoundDownToMultiple(m_rect.left(), stepX);
            int right = RoundUpToMultiple(m_rect.left() + m_rect.width(), stepX);
            int top = RoundDownToMultiple(m_rect.top(), stepY);
            int bottom = RoundUpToMultiple(m_rect.top() + m_rect.height(), stepY);
            m_rect = QRect(QPoint(left, top), QSize(right - left, bottom - top));
        }
        // Here a logical unit is a device pixel, so the flag is dropped; left set, it would make
        // PixelOperationsUnavailable refuse raw access.
        if (target && pixelMapped)
            m_logicalCoordinates = false;
        m_deviceRect = m_rect;
        if (target && !pixelMapped) {
            m_scaledTarget = true;
            m_deviceRect = target->combinedTransform().mapRect(m_rect).normalized();
            // Without logical coordinates the picture is addressed in the device's pixels.
            if (!m_logicalCoordinates)
                m_rect = m_deviceRect;
        }

        const int width = m_deviceRect.width(), height = m_deviceRect.height();
        // Five pixels take 15 bytes: (120 + 31) >> 3 is 18, and clearing the low two bits gives
        // 16.
        m_rowSize = ((width * 24 + 31) >> 3) & ~3;
        m_pictureHeight = topDown ? -height : height;
        m_bits.assign(size_t(m_rowSize) * size_t(height), 0);
        // The image borrows these bytes without copying them, so m_bits must not be resized while
        // m_picture is in use.
        m_picture = QImage(m_bits.data(), width, height, m_rowSize, QImage::Format_BGR888);
        m_valid = !m_picture.isNull() && m_painter.begin(&m_picture);
        if (!m_valid) {
            m_bits.clear();
            m_picture = QImage();
            m_rect = QRect();
        } else if (m_logicalCoordinates && m_scaledTarget) {
            // Qt applies the left matrix first: a point is mapped to the device, then shifted so
            // that the device rectangle's corner lands on (0, 0).
            m_painter.setTransform(target->combinedTransform() *
                                   QTransform::fromTranslate(-m_deviceRect.left(), -m_deviceRect.top()));
        } else {
            m_painter.translate(-m_rect.left(), -m_rect.top());
        }
    }
    if (fillBackground && target)
        Painter().fillRect(m_rect, target->background().color());
}

CDIBSMemDC::~CDIBSMemDC() {
    if (!m_valid)
        return;
    m_painter.end();
    if (m_target && m_target->device() && m_target->device()->depth() == 8) {
        CopyBackThroughPalette();
    } else if (m_target && m_copyBack && HasBits()) {
        // m_deviceRect is in device pixels, so the target's own mapping has to be off while it is
        // used; save and restore give it back to the caller.
        m_target->save();
        if (m_scaledTarget)
            m_target->resetTransform();
        m_target->drawImage(m_scaledTarget ? m_deviceRect.topLeft() : m_rect.topLeft(), m_picture);
        m_target->restore();
    }
}

void CDIBSMemDC::CopyBackThroughPalette() {
    CISImageEx image;
    if (!HasBits() || image.Create(uint32_t(m_rect.width()), uint32_t(m_rect.height()), 24) != 0 ||
        !ReadRGB(image.GetPixels(), m_rect.width(), m_rect.height(), m_rect.topLeft()))
        return;
    std::vector<ISRGBQuad> colours;
    for (QRgb c : m_palette)
        colours.push_back(ISRGBQuad{uint8_t(qBlue(c)), uint8_t(qGreen(c)), uint8_t(qRed(c)), 0});
    const int rc = m_hasPalette && !colours.empty() ? image.ConvertTo8Bit(colours.data(), int(colours.size()))
                                                    : image.ConvertTo8Bit(nullptr, 0);
    if (rc != 0)
        return;
    m_target->drawImage(m_rect.topLeft(), ToQImage(image));
}

QPainter& CDIBSMemDC::Painter() {
    return m_valid || !m_target ? m_painter : *m_target;
}

// An empty m_rect counts as success, as there is nothing to touch. The constructor also empties it
// when the surface cannot be made, so raw calls then report true without doing anything.
bool CDIBSMemDC::PixelOperationsUnavailable(bool& result) const {
    if (!HasBits() || !m_valid) {
        result = m_rect.isEmpty();
        return true;
    }
    if (m_logicalCoordinates) {
        result = false;
        return true;
    }
    return false;
}

bool CDIBSMemDC::FirstRowOfPicture(const QRect& area, int& pictureRow) const {
    // The row, counted from the start of the bottom-up picture, of the area's bottom row; a
    // top-down picture's negative height puts it before the start.
    pictureRow = m_pictureHeight - 1 - (area.bottom() - m_rect.top());
    return pictureRow >= 0 && pictureRow < std::abs(m_pictureHeight);
}

bool CDIBSMemDC::WritePixels(const uint8_t* pixels, int width, int height, QPoint pos, Blend blend, int opacity) {
    if (!pixels)
        return false;
    bool result = false;
    if (PixelOperationsUnavailable(result))
        return result;
    QRect area = QRect(pos, QSize(width, height)) & m_rect;
    // A clip counts only by its bounding rectangle; pixels inside that rectangle but outside an
    // irregular clip are still written.
    if (m_painter.hasClipping())
        area &= m_painter.clipBoundingRect().toAlignedRect().normalized();
    if (area.isEmpty())
        return true;
    int pictureRow = 0;
    const int sourceRow = area.bottom() - pos.y();
    if (sourceRow < 0 || sourceRow >= height || !FirstRowOfPicture(area, pictureRow))
        return false;
    const int channels = blend == Blend::none ? 3 : 4;
    const int columns = area.width();
    const int firstColumn = area.left() - pos.x();
    const int pictureColumn = area.left() - m_rect.left();
    // For a picture 10 rows high from top 0 and an area ending on row 3, pictureRow is 10 - 1 - 3
    // = 6. pictureLine is then 3, 2, 1 and so on, so both buffers are walked upwards in step.
    for (int i = 0; i < area.height(); ++i) {
        // Picture rows run bottom-up from the area's bottom row; the buffer's run top-down.
        const int pictureLine = m_rect.height() - 1 - (pictureRow + i);
        uint8_t* d = m_bits.data() + size_t(pictureLine) * size_t(m_rowSize) + size_t(pictureColumn) * 3;
        const uint8_t* s = pixels + (size_t(sourceRow - i) * size_t(width) + size_t(firstColumn)) * size_t(channels);
        for (int x = 0; x < columns; ++x, d += 3, s += channels) {
            if (blend == Blend::none) {
                d[0] = s[2];
                d[1] = s[1];
                d[2] = s[0];
                continue;
            }
            const int alpha = blend == Blend::alpha ? s[3] : (s[3] * opacity) >> 8;
            // Full alpha is copied because the shift divides by 256: blending 255 over 0 would
            // give (255 * 255) >> 8 = 254.
            if (blend == Blend::alpha && alpha == 255) {
                d[0] = s[2];
                d[1] = s[1];
                d[2] = s[0];
                continue;
            }
            // For example, 200 over 100 at alpha 128 adds (100 * 128) >> 8 = 50 and gives 150.
            for (int c = 0; c < 3; ++c) {
                const int dv = d[c], sv = s[2 - c];
                d[c] = uint8_t(dv + (((sv - dv) * alpha) >> 8));
            }
        }
    }
    return true;
}

bool CDIBSMemDC::DrawRGBA(const uint8_t* pixels, int width, int height, QPoint pos) {
    return WritePixels(pixels, width, height, pos, Blend::alpha, 255);
}

bool CDIBSMemDC::DrawRGBAWithOpacity(const uint8_t* pixels, int width, int height, QPoint pos, int opacity) {
    if (opacity == 0)
        return true;
    // Passing 255 on keeps opaque pixels exact, since scaling their alpha would lower it to 254.
    if (opacity == 255)
        return DrawRGBA(pixels, width, height, pos);
    return WritePixels(pixels, width, height, pos, Blend::alphaWithOpacity, opacity);
}

bool CDIBSMemDC::DrawRGB(const uint8_t* pixels, int width, int height, QPoint pos) {
    return WritePixels(pixels, width, height, pos, Blend::none, 255);
}

// Buffer pixels that fall outside the picture keep their old values, and a request wholly outside
// still returns true, so the caller should fill the buffer beforehand.
bool CDIBSMemDC::ReadRGB(uint8_t* pixels, int width, int height, QPoint pos) const {
    if (!pixels)
        return false;
    bool result = false;
    if (PixelOperationsUnavailable(result))
        return result;
    const QRect area = QRect(pos, QSize(width, height)) & m_rect;
    if (area.isEmpty())
        return true;
    int pictureRow = 0;
    const int targetRow = area.bottom() - pos.y();
    if (targetRow < 0 || targetRow >= height || !FirstRowOfPicture(area, pictureRow))
        return false;
    const int firstColumn = area.left() - pos.x();
    const int pictureColumn = area.left() - m_rect.left();
    for (int i = 0; i < area.height(); ++i) {
        const int pictureLine = m_rect.height() - 1 - (pictureRow + i);
        const uint8_t* s = m_bits.data() + size_t(pictureLine) * size_t(m_rowSize) + size_t(pictureColumn) * 3;
        uint8_t* d = pixels + (size_t(targetRow - i) * size_t(width) + size_t(firstColumn)) * 3;
        for (int x = 0; x < area.width(); ++x, s += 3, d += 3) {
            d[0] = s[2];
            d[1] = s[1];
            d[2] = s[0];
        }
    }
    return true;
}
