// What a painter covers, as the drawing helpers over a target painter need it.
#pragma once

#include <QRect>

class QPainter;

// The part of the painter's device that drawing can reach, in the painter's logical
// coordinates: its clip region's bounds when it clips, else the whole device. Normalised;
// empty without a painter or device.
QRect PainterClipBox(const QPainter* painter);
// Whether the painter maps logical to device coordinates by at most a shift, as a plain
// pixel surface does (anything that scales or turns is a mapping of its own).
bool PainterIsPixelMapped(const QPainter* painter);
