/*
 * Supplies layout metrics from the installed backend, or from the classic values when none is
 * installed, and scales integers with rounding.
 */
#include "platform/SystemMetrics.h"

#include "platform/ServiceSlot.h"

#include <cstdint>

CFontSpec CClassicSystemMetrics::GetDefaultGuiFont() const {
    CFontSpec font;
    font.faceName = "MS Shell Dlg";
    // 8 points at 96 pixels per inch: 8 * 96 / 72 = 10.67, rounded to 11.
    font.height = -11;
    font.weight = 400;
    return font;
}

namespace {
CServiceSlot<const CSystemMetrics*> g_metrics{"system metrics"};
}

const CSystemMetrics& GetSystemMetrics() {
    static const CClassicSystemMetrics classic;
    return g_metrics.Get() ? *g_metrics.Get() : classic;
}

const CSystemMetrics* SetSystemMetrics(const CSystemMetrics* metrics) { return g_metrics.Install(metrics); }

int VrkMulDiv(int number, int numerator, int denominator) {
    if (denominator == 0)
        return -1;
    const int64_t product = int64_t(number) * numerator;
    const bool negative = (product < 0) != (denominator < 0);
    const int64_t p = product < 0 ? -product : product;
    const int64_t d = denominator < 0 ? -int64_t(denominator) : int64_t(denominator);
    // Rounding works on magnitudes, so halves go away from zero: -5 * 1 / 2 gives (5 + 1) / 2 = 3,
    // then -3.
    const int64_t magnitude = (p + d / 2) / d;
    return int(negative ? -magnitude : magnitude);
}
