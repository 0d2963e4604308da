#include "screens/CheckGlyphMetrics.h"

namespace {
const CCheckGlyphMetrics kProgramValues;
const CCheckGlyphMetrics* g_metrics = &kProgramValues;
} // namespace

const CCheckGlyphMetrics& GetCheckGlyphMetrics() { return *g_metrics; }

void SetCheckGlyphMetrics(const CCheckGlyphMetrics* metrics) { g_metrics = metrics ? metrics : &kProgramValues; }
