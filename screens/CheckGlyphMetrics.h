// The size of a check-box or radio-button glyph and the gap between glyph and caption: the
// values stand for the symbol glyphs the setup draws.
#pragma once

struct CCheckGlyphMetrics {
    int width = 13;
    int height = 13;
    int gap = 4;
};

const CCheckGlyphMetrics& GetCheckGlyphMetrics();
