// The size of a check-box or radio-button glyph and the gap between glyph and caption. The
// program's values stand for the symbol glyphs the setup draws; tests may set their own.
#pragma once

struct CCheckGlyphMetrics {
    int width = 13;
    int height = 13;
    int gap = 4;
};

const CCheckGlyphMetrics& GetCheckGlyphMetrics();
// The caller keeps what it sets; null restores the program's values.
void SetCheckGlyphMetrics(const CCheckGlyphMetrics* metrics);
