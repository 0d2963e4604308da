// Image objects on Qt surfaces: a copy of the pixels as a QImage, and a 24-bit image object
// from what Qt painted.
#pragma once

#include <QImage>

class CISImageEx;

// A null QImage when the image holds no pixels.
QImage ToQImage(const CISImageEx& image);
// Replaces the image with a 24-bit copy of the QImage; false (nothing changed) for a null one.
bool FromQImage(const QImage& source, CISImageEx& image);
