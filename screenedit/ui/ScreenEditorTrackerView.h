// How the canvas shows a control's tracker: the frame and handles painted in whatever
// coordinates the painter is set up for (the canvas translates by its scroll position
// itself), and the mouse cursor over the handles of a tracker in content coordinates.
#pragma once

#include "screenedit/ScreenEditorRectTracker.h"

#include <QPoint>
#include <optional>

class QPainter;

// Frame one pixel outside the rectangle in black, no fill; the allowed handles filled black.
// The painter's transform is left as it is and its pen and brush are restored.
void DrawTracker(QPainter& painter, const CScreenEditorRectTracker& tracker);

// The cursor for CONTENTPOINT over the tracker; none when nothing is hit.
std::optional<Qt::CursorShape> TrackerCursorAt(const CScreenEditorRectTracker& tracker, QPoint contentPoint);
