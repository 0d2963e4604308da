// The three-band layout of the List Box and Scrolling Text Progress screens: the top
// instructions at the top of the control area, the bottom instructions at its bottom and one
// large control between them that keeps at least half of the area's height.
#pragma once

#include "platform/Geometry.h"

class CScreenCanvas;
class CVRKCtrlBase;
class CVRKCtrlStaticText;
class CVRKScreenBase;

// The gap between each text and the middle control.
constexpr int kTextBandGap = 5;

// Cuts the two text heights until they add up to at most LIMIT: the taller loses a pixel at a
// time, both when they are equally tall (neither below 0).
void ShrinkTextBands(int& topHeight, int& bottomHeight, int limit);

// Places the three controls in the screen's control area; the texts are measured on the canvas.
void LayoutTextBands(CVRKScreenBase& screen, CScreenCanvas* canvas, CVRKCtrlStaticText& top,
                     CVRKCtrlStaticText& bottom, CVRKCtrlBase& middle);
