// Text measures of the display through Qt: glyph advances and line heights from QFontMetrics,
// line breaking by the shared breaker (blanks only, CR LF, tabs, '&' prefixes), so that the
// preview breaks lines the way the setup does. Advances are kept per font after the first ask.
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

private:
    struct FontMeasures {
        CFontSpec font;
        std::array<int, 256> advances{};
        int lineHeight = 0;
    };
    const FontMeasures& Measures(const CFontSpec& font) const;

    mutable std::vector<std::unique_ptr<FontMeasures>> m_fonts;
    mutable const FontMeasures* m_last = nullptr;
};
