#include "WideSeparationTable.h"

#include "SeparationTable.h"

namespace miragedots {

WideSeparationTable BuildWideSeparationTable(const GenerationSettings& settings)
{
    const SeparationParameters p = ComputeSeparationParameters(settings);
    WideSeparationTable table;
    for (int level = 0; level < kWideDepthLevelCount; ++level) {
        // Exact for level 257 v: the quotient of two integers whose true
        // value v is representable.
        const double d = level / static_cast<double>(kWideLevelsPerByteLevel);
        if (!StoreSeparation(SeparationQuotient(p, settings, d), settings.patternWidth,
                             table.entries[static_cast<size_t>(level)]))
            table.inRange = false;
    }
    return table;
}

}  // namespace miragedots
