// Text measures of the display through Qt: glyph advances and line heights from QFontMetrics,
// line breaking by the shared breaker (blanks only, CR LF, tabs, '&' prefixes), so that the
// preview breaks lines the way the setup does. Advances are kept per font after the first ask.
// A line's width adds up its characters' advances as Qt places them, fractions of a pixel
// included: many fonts (a CJK desktop's among them) lie at fractional advances, and the sum of
// each character's rounded advance can fall several pixels short of the drawn line, which its
// window would then cut at its edge.
#pragma once

#include "platform/TextMetrics.h"

#include <array>
#include <memory>
#include <vector>

class CQtTextMetrics : public CTextMetrics {
public:
    CQtTextMetrics();
    ~CQtTextMetrics() override;

    int GetCharWidth(const CFontSpec& font, unsigned char ch) const override;
    int GetLineHeight(const CFontSpec& font) const override;
    int GetTextWidth(const CFontSpec& font, const std::string& text) const override;

private:
    struct FontMeasures {
        CFontSpec font;
        std::array<int, 256> advances{};
        std::array<double, 256> exactAdvances{};
        int lineHeight = 0;
    };
    const FontMeasures& Measures(const CFontSpec& font) const;

    mutable std::vector<std::unique_ptr<FontMeasures>> m_fonts;
    mutable const FontMeasures* m_last = nullptr;
};
