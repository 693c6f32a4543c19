/*
 * Draws random base colours by rejection and copies their levels into the colour tables. Both
 * functions advance the caller's generator, so the number of rejected candidates shifts all later
 * draws.
 */
#include "RandomColorFill.h"

namespace miragedots {

BaseColor DrawBaseColor(RandomGenerator& random, const ColorFavour& favour)
{
    for (;;) {
        // The mask leaves 0 to 15, one value for each BaseColor, so the cast always names a
        // colour.
        const auto candidate = static_cast<BaseColor>(random.NextRandom() & 15);
        if (!favour.Favours()) return candidate;
        const int acceptance = random.NextRandom();
        const int threshold = candidate == favour.choice ? kFavouredAcceptAbove : kOtherAcceptAbove;
        if (acceptance > threshold) return candidate;
    }
}

void FillRandomColorTables(RandomGenerator& random, const ColorFavour& favour, ColorTables& tables)
{
    for (size_t entry = 1; entry < 256; ++entry) {
        const ColorTriple level = InfoOf(DrawBaseColor(random, favour)).level;
        tables.red[entry] = static_cast<uint16_t>(level.red);
        tables.green[entry] = static_cast<uint16_t>(level.green);
        tables.blue[entry] = static_cast<uint16_t>(level.blue);
    }
}

}  // namespace miragedots
