#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/SeparationTable.h"
#include "reveal/SeparationLevels.h"

namespace miragedots::testing {
namespace {

// With the settings, every separation turns into the level whose
// separation lies nearest (the smaller separation, the nearer plane, on a
// tie; the smallest such level), inverted again for converging viewing.
// The model looks at every level for every separation.
int NearestLevel(const SeparationTable& table, int separation)
{
    int best = -1;
    int bestDistance = 0;
    int bestSeparation = 0;
    for (int level = 0; level < kDepthLevelCount; ++level) {
        const int s = table[level];
        if (s < 1 || s > kPatternWidthRange.maximum) continue;
        const int distance = std::abs(s - separation);
        const bool nearer = best < 0 || distance < bestDistance ||
                            (distance == bestDistance && (s < bestSeparation || (s == bestSeparation && level < best)));
        if (nearer) best = level, bestDistance = distance, bestSeparation = s;
    }
    return best < 0 ? 0 : best;
}

TEST(SeparationLevels, InvertingGivesTheNearestLevelForEverySeparation)
{
    for (const DepthMapping mapping : {DepthMapping::MaximizeLevels, DepthMapping::MaximizeQuality, DepthMapping::MaximizeDepth}) {
        for (const ViewingMode viewing : {ViewingMode::Diverging, ViewingMode::Converging}) {
            for (const int patternWidth : {10, 60, 600, 3000}) {
                GenerationSettings settings;
                settings.depthMapping = mapping;
                settings.viewingMode = viewing;
                settings.patternWidth = patternWidth;
                const SeparationTable table = BuildSeparationTable(settings);
                const SeparationLevels levels = SeparationLevels::Inverting(settings);
                const int maximum = DepthMaximumOf(mapping);
                for (int s = 0; s <= kPatternWidthRange.maximum; ++s) {
                    int expected = NearestLevel(table, s);
                    if (viewing == ViewingMode::Converging) expected = ~expected & maximum;
                    ASSERT_EQ(levels.LevelOf(s), expected) << "separation " << s << ", pattern width " << patternWidth;
                }
            }
        }
    }
}

}  // namespace
}  // namespace miragedots::testing
