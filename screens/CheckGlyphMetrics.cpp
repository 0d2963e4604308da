/*
 * Hands out one shared, read-only set of glyph sizes, built from the struct's defaults on the
 * first call.
 */
#include "screens/CheckGlyphMetrics.h"

const CCheckGlyphMetrics& GetCheckGlyphMetrics() {
    static const CCheckGlyphMetrics kProgramValues;
    return kProgramValues;
}
