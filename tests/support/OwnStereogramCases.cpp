/*
 * Supplies the stereogram cases as a table and turns each one into what a test needs: SettingsOf
 * gives the engine settings, DepthOf the depth map. Both should be called with the same case,
 * because the map's width follows the pattern width and its level range follows the mapping.
 */
#include "tests/support/OwnStereogramCases.h"

namespace miragedots::testing {

// A selection, not every combination: random colour has no MaximizeDepth case, for example, and
// both converging cases are black and white. The last two numbers are pattern width and depth
// factor.
std::vector<OwnCase> EveryStyleAndMapping()
{
    using enum OutputStyle;
    using enum DepthMapping;
    constexpr ViewingMode kDiverging = ViewingMode::Diverging;
    constexpr ViewingMode kConverging = ViewingMode::Converging;
    constexpr OwnCase::Depth kSteps = OwnCase::Depth::Steps;
    constexpr OwnCase::Depth kSphere = OwnCase::Depth::Sphere;
    return {
        {"BwLevelsSteps", BlackWhiteRds, MaximizeLevels, kDiverging, kSteps, 60, 50},
        {"BwLevelsSphere", BlackWhiteRds, MaximizeLevels, kDiverging, kSphere, 60, 50},
        {"BwDepthSteps", BlackWhiteRds, MaximizeDepth, kDiverging, kSteps, 60, 50},
        {"BwQualitySphere", BlackWhiteRds, MaximizeQuality, kDiverging, kSphere, 60, 50},
        {"BwQualityDeepSteps", BlackWhiteRds, MaximizeQuality, kDiverging, kSteps, 80, 90},
        {"BwLevelsConverging", BlackWhiteRds, MaximizeLevels, kConverging, kSteps, 60, 50},
        {"BwDepthConverging", BlackWhiteRds, MaximizeDepth, kConverging, kSphere, 40, 20},
        {"RandomColourLevels", RandomColorRds, MaximizeLevels, kDiverging, kSteps, 60, 50},
        {"RandomColourQuality", RandomColorRds, MaximizeQuality, kDiverging, kSphere, 60, 50},
        {"CustomColourLevels", CustomColorRds, MaximizeLevels, kDiverging, kSteps, 60, 50},
        {"CustomColourDepth", CustomColorRds, MaximizeDepth, kDiverging, kSphere, 100, 50},
        {"DualImageLevels", DualImageStereogram, MaximizeLevels, kDiverging, kSteps, 60, 50},
        {"DualImageQuality", DualImageStereogram, MaximizeQuality, kDiverging, kSphere, 60, 50},
    };
}

GenerationSettings SettingsOf(const OwnCase& c)
{
    // Fields not set below keep the defaults of GenerationSettings.
    GenerationSettings settings;
    settings.outputStyle = c.style;
    settings.depthMapping = c.mapping;
    settings.viewingMode = c.viewing;
    settings.patternWidth = c.patternWidth;
    settings.depthFactor = c.depthFactor;
    return settings;
}

LevelPicture DepthOf(const OwnCase& c)
{
    const int width = 6 * c.patternWidth;
    const int height = 64;
    const int maximum = DepthMaximumOf(c.mapping);
    if (c.depth == OwnCase::Depth::Sphere) return SphereLevels(width, height, maximum);
    // The same four plateaus on two scales: 3, 8 and 1 times 16 give 48, 128 and 16, while the top
    // step is the full maximum, 15 or 255.
    if (maximum == 15) return StepLevels(width, height, {3, 15, 8, 1});
    return StepLevels(width, height, {48, 255, 128, 16});
}

}  // namespace miragedots::testing
