/*
 * Paints the file views' pictures from simple shapes. A request, by enum value or by command
 * number, reaches Picture, which prepares a transparent pixmap and a scaled painter, and then
 * Draw, which chooses the shapes. The helpers share that painter and leave their pen and brush set
 * on it, so whatever is drawn after one of them must set its own.
 */
#include "files/ui/FileViewIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

namespace {

const QColor kOutline(60, 60, 60);
const QColor kPaper(255, 255, 255);
const QColor kGreen(40, 150, 50);
const QColor kRed(200, 40, 40);
const QColor kBlue(40, 90, 190);
const QColor kFolder(230, 180, 60);

// Every picture is drawn on a 16 x 16 grid; the painter is scaled for larger sizes.
void DrawPlus(QPainter& p, QPointF centre, qreal arm, qreal width) {
    // Without a pen the two overlapping bars merge into one cross with no outline between them.
    // Centre (8, 8), arm 6 and width 3 give a flat bar from x 2 to 14 and y 6.5 to 9.5.
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawRect(QRectF(centre.x() - arm, centre.y() - width / 2, 2 * arm, width));
    p.drawRect(QRectF(centre.x() - width / 2, centre.y() - arm, width, 2 * arm));
}

void DrawPage(QPainter& p, const QRectF& r, int lines) {
    p.setPen(QPen(kOutline, 1));
    p.setBrush(kPaper);
    const qreal fold = 3;
    QPolygonF page;
    page << r.topLeft() << QPointF(r.right() - fold, r.top()) << QPointF(r.right(), r.top() + fold) << r.bottomRight()
         << r.bottomLeft();
    p.drawPolygon(page);
    p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
    p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
    p.setPen(QPen(kBlue, 1));
    // The text lines start 5 below the top and are not clipped to the page, so the count must suit
    // the height: four lines on a page from 1.5 to 14.5 fall at 6.5, 9, 11.5 and 14.
    for (int i = 0; i < lines; ++i) {
        const qreal y = r.top() + 5 + 2.5 * i;
        p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
    }
}

void DrawFolder(QPainter& p, const QRectF& r) {
    p.setPen(QPen(kOutline, 1));
    p.setBrush(kFolder);
    QPolygonF folder;
    folder << QPointF(r.left(), r.top() + 2) << QPointF(r.left() + 5, r.top() + 2) << QPointF(r.left() + 6.5, r.top())
           << QPointF(r.right(), r.top()) << r.bottomRight() << r.bottomLeft();
    p.drawPolygon(folder);
    p.drawLine(QPointF(r.left(), r.top() + 3.5), QPointF(r.right(), r.top() + 3.5));
}

void DrawCheckBox(QPainter& p, bool checked) {
    p.setPen(QPen(kOutline, 1));
    p.setBrush(kPaper);
    p.drawRect(QRectF(2.5, 2.5, 11, 11));
    if (!checked)
        return;
    p.setPen(QPen(kGreen, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(4.5, 8), QPointF(7, 10.5), QPointF(11.5, 5)}));
}

void DrawArrow(QPainter& p, bool up) {
    QPolygonF arrow;
    arrow << QPointF(8, 2) << QPointF(14, 8) << QPointF(10.5, 8) << QPointF(10.5, 14) << QPointF(5.5, 14)
          << QPointF(5.5, 8) << QPointF(2, 8);
    // The points describe the upward arrow; the downward one is its mirror image about y = 8, so
    // the tip at (8, 2) moves to (8, 14).
    if (!up)
        for (QPointF& point : arrow)
            point.setY(16 - point.y());
    p.setPen(QPen(kBlue.darker(130), 1));
    p.setBrush(kBlue);
    p.drawPolygon(arrow);
}

void DrawCross(QPainter& p) {
    p.setPen(QPen(kRed, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4, 4), QPointF(12, 12));
    p.drawLine(QPointF(12, 4), QPointF(4, 12));
}

// Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The arc
// therefore starts at the top, at 90 degrees, and the negative span runs it clockwise to nine
// o'clock.
void DrawRestore(QPainter& p) {
    p.setPen(QPen(kBlue, 2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Three quarters of a circle, open at the top left, with the arrow head at its start.
    p.drawArc(QRectF(3, 3, 10, 10), 90 * 16, -270 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawPolygon(QPolygonF({QPointF(8, 0.5), QPointF(8, 5.5), QPointF(4.5, 3)}));
}

void DrawFunnel(QPainter& p, const QRectF& r) {
    QPolygonF funnel;
    const qreal mid = r.center().x();
    funnel << r.topLeft() << r.topRight() << QPointF(mid + 1.5, r.top() + r.height() * 0.55)
           << QPointF(mid + 1.5, r.bottom()) << QPointF(mid - 1.5, r.bottom() - 1.5)
           << QPointF(mid - 1.5, r.top() + r.height() * 0.55);
    p.setPen(QPen(kOutline, 1));
    p.setBrush(kBlue.lighter(150));
    p.drawPolygon(funnel);
}

void Draw(QPainter& p, FileViewIcon which) {
    switch (which) {
    case FileViewIcon::add:
        DrawPlus(p, QPointF(8, 8), 6, 3);
        break;
    case FileViewIcon::remove:
        DrawCross(p);
        break;
    case FileViewIcon::properties:
        DrawPage(p, QRectF(2.5, 1.5, 10, 13), 4);
        // The page leaves a blue pen behind, so the outline colour is set again before the disc is
        // drawn over the page's lower corner.
        p.setPen(QPen(kOutline, 1));
        p.setBrush(kFolder);
        p.drawEllipse(QRectF(9.5, 9.5, 5.5, 5.5));
        break;
    case FileViewIcon::checkAll:
        DrawCheckBox(p, true);
        break;
    case FileViewIcon::uncheckAll:
        DrawCheckBox(p, false);
        break;
    case FileViewIcon::moveUp:
        DrawArrow(p, true);
        break;
    case FileViewIcon::moveDown:
        DrawArrow(p, false);
        break;
    case FileViewIcon::restoreDefaults:
        DrawRestore(p);
        break;
    case FileViewIcon::addFiles:
        DrawPage(p, QRectF(1.5, 0.5, 10, 13), 3);
        // Drawn after the page so that it lies on top. An arm of 3.5 around 12 reaches 15.5, just
        // inside the grid.
        DrawPlus(p, QPointF(12, 12), 3.5, 2);
        break;
    case FileViewIcon::addFolderReference:
        DrawFolder(p, QRectF(0.5, 2.5, 12, 10));
        DrawPlus(p, QPointF(12, 12), 3.5, 2);
        break;
    case FileViewIcon::applyFilter:
        DrawFunnel(p, QRectF(1.5, 2.5, 13, 12));
        break;
    case FileViewIcon::filters:
        DrawFunnel(p, QRectF(0.5, 2.5, 10, 12));
        p.setPen(QPen(kOutline, 1.5));
        for (qreal y : {4.0, 8.0, 12.0})
            p.drawLine(QPointF(12, y), QPointF(15.5, y));
        break;
    }
}

QPixmap Picture(FileViewIcon which, int size) {
    QPixmap pixmap(size, size);
    // A new pixmap's contents are undefined, so it must be cleared before shapes that cover only
    // part of it are drawn.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 16.0, size / 16.0);
    Draw(painter, which);
    return pixmap;
}

} // namespace

QIcon MakeFileViewIcon(FileViewIcon which) {
    QIcon icon;
    icon.addPixmap(Picture(which, 16));
    icon.addPixmap(Picture(which, 32));
    return icon;
}

QIcon FileCommandIcon(int command) {
    // The cases are bare command numbers, so a command that is renumbered elsewhere loses its icon
    // without any compile error.
    switch (command) {
    case 32773:
        return MakeFileViewIcon(FileViewIcon::addFiles);
    case 32952:
        return MakeFileViewIcon(FileViewIcon::addFolderReference);
    case 32774:
        return MakeFileViewIcon(FileViewIcon::remove);
    case 32775:
        return MakeFileViewIcon(FileViewIcon::properties);
    case 33053:
        return MakeFileViewIcon(FileViewIcon::applyFilter);
    case 33051:
        return MakeFileViewIcon(FileViewIcon::filters);
    default:
        return {};
    }
}
