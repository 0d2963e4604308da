/*
 * Copies pixels between image objects and QImage one row at a time, since each side has its own
 * row length in bytes.
 */
#include "common/ui/ISImageQt.h"

#include "common/ISImageEx.h"

#include <cstring>

QImage ToQImage(const CISImageEx& image) {
    if (!image.IsLoaded())
        return {};
    CISImageEx rgba;
    if (image.ConvertTo32BitInto(rgba) != 0)
        return {};
    QImage out(int(rgba.GetWidth()), int(rgba.GetHeight()), QImage::Format_RGBA8888);
    const size_t rowBytes = rgba.GetRowBytes();
    for (int y = 0; y < out.height(); ++y)
        std::memcpy(out.scanLine(y), rgba.GetPixels() + size_t(y) * rowBytes, size_t(out.width()) * 4);
    return out;
}

bool FromQImage(const QImage& source, CISImageEx& image) {
    if (source.isNull())
        return false;
    const QImage rgb = source.convertToFormat(QImage::Format_RGB888);
    CISImageEx made;
    if (made.Create(uint32_t(rgb.width()), uint32_t(rgb.height()), 24) != 0)
        return false;
    const size_t rowBytes = made.GetRowBytes();
    // QImage pads its rows to 4 bytes: 5 pixels take 15 bytes of a 16-byte row, and only the 15
    // are copied.
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(made.GetPixels() + size_t(y) * rowBytes, rgb.constScanLine(y), size_t(rgb.width()) * 3);
    // The target is touched only here, so the failures above leave it as it was.
    return image.TakeOver(made) == 0;
}
