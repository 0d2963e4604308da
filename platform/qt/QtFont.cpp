/*
 * Turns font descriptions into Qt fonts and back, scaling between pixel heights and points by the
 * screen's vertical resolution.
 */
#include "platform/qt/QtFont.h"

#include "platform/SystemMetrics.h"
#include "platform/qt/QtText.h"

#include <cmath>

QFont ToQFont(const CFontSpec& spec) {
    QFont font(ToQt(spec.faceName));
    const int dpi = GetSystemMetrics().GetLogPixelsY();
    // A height of -16 at 96 dpi gives 16 * 72 / 96 = 12 points; a height of 0 leaves Qt's default
    // size.
    if (spec.height != 0)
        font.setPointSizeF(std::abs(spec.height) * 72.0 / dpi);
    font.setWeight(QFont::Weight(std::clamp(spec.weight == 0 ? 400 : spec.weight, 1, 1000)));
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    font.setStrikeOut(spec.strikeOut);
    if (spec.quality == 3)
        font.setStyleStrategy(QFont::NoAntialias);
    else if (spec.quality == 4 || spec.quality == 5)
        font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

CFontSpec FromQFont(const QFont& font, uint8_t charSet) {
    CFontSpec spec;
    spec.faceName = FromQt(font.family());
    // A font sized in pixels reports -1 points, which ends as height 0.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : 0;
    spec.height = -int(std::lround(points * GetSystemMetrics().GetLogPixelsY() / 72.0));
    spec.weight = font.weight();
    spec.italic = font.italic();
    spec.underline = font.underline();
    spec.strikeOut = font.strikeOut();
    spec.charSet = charSet;
    // Quality 5 comes back as 4, since both become PreferAntialias.
    spec.quality = font.styleStrategy() & QFont::NoAntialias ? 3 : (font.styleStrategy() & QFont::PreferAntialias ? 4 : 0);
    return spec;
}
