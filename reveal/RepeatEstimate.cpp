#include "reveal/RepeatEstimate.h"

#include <algorithm>
#include <cstdlib>

#include "engine/GenerationSettings.h"

namespace miragedots {

namespace {

constexpr int kRun = 8;  // columns that must repeat together

bool Match(const uint8_t* a, const uint8_t* b, int threshold)
{
    return std::abs(a[0] - b[0]) <= threshold && std::abs(a[1] - b[1]) <= threshold &&
           std::abs(a[2] - b[2]) <= threshold;
}

// Whether columns x to x + kRun - 1 repeat at s in every given row.
bool RunRepeats(const uint8_t* const* rows, int rowCount, int threshold, int x, int s)
{
    for (int u = x; u < x + kRun; ++u) {
        for (int r = 0; r < rowCount; ++r) {
            if (!Match(rows[r] + 3 * u, rows[r] + 3 * (u - s), threshold)) return false;
        }
    }
    return true;
}

}  // namespace

int EstimateRepeat(const uint8_t* const* rows, int rowCount, int width, int threshold)
{
    // The leftmost run that repeats at all, and the smallest separation it
    // repeats at.
    for (int x = 2; x + kRun <= width && x <= kPatternWidthRange.maximum; ++x) {
        for (int s = 2; s <= x; ++s) {
            if (RunRepeats(rows, rowCount, threshold, x, s)) return s;
        }
    }
    return 0;
}

}  // namespace miragedots
