/*
 * Measures text with Qt's font metrics and keeps the results per font, so a repeated question
 * costs a lookup. The three public methods all go through Measures.
 */
#include "screens/ui/QtTextMetrics.h"

#include "platform/qt/QtFont.h"

#include <QFontMetrics>
#include <QFontMetricsF>

#include <cmath>

CQtTextMetrics::CQtTextMetrics() = default;
CQtTextMetrics::~CQtTextMetrics() = default;

// Tries the font asked for last, then the list, then measures all 256 characters. The entries are
// held by pointer, so m_last and returned references stay good when the vector grows.
const CQtTextMetrics::FontMeasures& CQtTextMetrics::Measures(const CFontSpec& font) const {
    if (m_last && m_last->font == font)
        return *m_last;
    for (const auto& measures : m_fonts)
        if (measures->font == font)
            return *(m_last = measures.get());
    auto measures = std::make_unique<FontMeasures>();
    measures->font = font;
    const QFontMetrics qt(ToQFont(font));
    const QFontMetricsF exact(ToQFont(font));
    for (int ch = 0; ch < 256; ++ch) {
        measures->advances[size_t(ch)] = qt.horizontalAdvance(QChar(char16_t(ch)));
        measures->exactAdvances[size_t(ch)] = exact.horizontalAdvance(QChar(char16_t(ch)));
    }
    measures->lineHeight = qt.height();
    m_last = measures.get();
    m_fonts.push_back(std::move(measures));
    return *m_last;
}

int CQtTextMetrics::GetCharWidth(const CFontSpec& font, unsigned char ch) const { return Measures(font).advances[ch]; }

int CQtTextMetrics::GetLineHeight(const CFontSpec& font) const { return Measures(font).lineHeight; }

int CQtTextMetrics::GetTextWidth(const CFontSpec& font, const std::string& text) const {
    const FontMeasures& measures = Measures(font);
    double width = 0;
    for (const unsigned char ch : text)
        width += measures.exactAdvances[ch];
    // Rounding up once, at the end, keeps the line whole: three advances of 6.4 make 19.2 and give
    // 20, where rounded ones would give 18.
    return int(std::ceil(width));
}
