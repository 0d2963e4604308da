/*
 * Draws the icon afresh for each size and gathers the pixmaps in one QIcon, so none of these sizes
 * is scaled from another. Lengths are sixteenths of the side: at 32 the unit is 2, and the box is
 * 28 by 24 from (2, 6).
 */
#include "shell/ui/ProgramIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// A setup box: a blue square with a lighter lid and a white V on its face.
QPixmap DrawIcon(int size) {
    QPixmap image(size, size);
    // A new pixmap has undefined contents.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal unit = size / 16.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(24, 78, 160));
    painter.drawRoundedRect(QRectF(unit, 3 * unit, 14 * unit, 12 * unit), unit, unit);
    painter.setBrush(QColor(90, 150, 230));
    painter.drawRoundedRect(QRectF(0.5 * unit, unit, 15 * unit, 3.5 * unit), unit, unit);
    QPainterPath v;
    v.moveTo(4.5 * unit, 6 * unit);
    v.lineTo(8 * unit, 13.5 * unit);
    v.lineTo(11.5 * unit, 6 * unit);
    painter.setPen(QPen(Qt::white, 1.8 * unit, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Without this the V would be filled with the lid's blue.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(v);
    return image;
}

} // namespace

QIcon DesignProgramIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128})
        icon.addPixmap(DrawIcon(size));
    return icon;
}
