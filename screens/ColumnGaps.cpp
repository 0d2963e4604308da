/*
 * Narrows the gaps in rounds, rewriting the caller's values in place, even when the column still
 * does not fit.
 */
#include "screens/ColumnGaps.h"

#include <numeric>

bool ShrinkColumnGaps(std::span<int> gaps, int room, int fixed) {
    const auto total = [&] { return std::accumulate(gaps.begin(), gaps.end(), fixed); };
    while (total() > room) {
        bool lowered = false;
        for (int& gap : gaps)
            if (gap > 5) {
                // Gaps 7 and 6 with fixed 10 and room 21 need one round: 23 becomes 6 + 5 + 10 =
                // 21.
                --gap;
                lowered = true;
            }
        // Without this exit the loop would never end once no gap can shrink.
        if (!lowered)
            return false;
    }
    return true;
}
