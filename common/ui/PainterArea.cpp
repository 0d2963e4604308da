/*
 * Works out from a painter's transform and clipping which area it reaches and how it maps
 * coordinates.
 */
#include "common/ui/PainterArea.h"

#include <QPaintDevice>
#include <QPainter>
#include <QTransform>

QRect PainterClipBox(const QPainter* painter) {
    if (!painter || !painter->device())
        return {};
    const QPaintDevice* device = painter->device();
    const QRect whole(0, 0, device->width(), device->height());
    // The inverse leads from device to logical units: at scale 2, a 200-pixel-wide device is 100
    // wide.
    const QTransform toLogical = painter->combinedTransform().inverted();
    QRect box = toLogical.mapRect(whole);
    if (painter->hasClipping())
        box &= painter->clipBoundingRect().toAlignedRect();
    return box.normalized();
}

bool PainterIsPixelMapped(const QPainter* painter) {
    return painter && painter->combinedTransform().type() <= QTransform::TxTranslate;
}
