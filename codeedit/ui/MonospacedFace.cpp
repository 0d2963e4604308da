/*
 * Measures glyph widths to judge a font and, if need be, tries other families until one passes.
 */
#include "codeedit/ui/MonospacedFace.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QStringList>

bool IsMonospaced(const QFont& font) {
    const QFontMetricsF metrics(font);
    return metrics.horizontalAdvance(QLatin1Char('i')) == metrics.horizontalAdvance(QLatin1Char('W'));
}

QFont WithMonospacedFace(const QFont& font) {
    if (QFontInfo(font).family().compare(font.family(), Qt::CaseInsensitive) == 0 || IsMonospaced(font))
        return font;
    QStringList families{QFontDatabase::systemFont(QFontDatabase::FixedFont).family(), QStringLiteral("monospace")};
    families += QFontDatabase::families();
    for (const QString& family : families) {
        // A copy keeps the size and style asked for. It is measured too, because the system may
        // draw another face than the family named; if none passes, the font comes back unchanged.
        QFont candidate = font;
        candidate.setFamily(family);
        candidate.setStyleHint(QFont::Monospace);
        if (IsMonospaced(candidate))
            return candidate;
    }
    return font;
}
