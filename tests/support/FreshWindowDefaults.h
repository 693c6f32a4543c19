#pragma once

#include <gtest/gtest.h>

#include "engine/GenerationSettings.h"

namespace miragedots::testing {

// The numbers and choices a freshly started window shows, which the command
// line also starts from. The file paths are left to the caller.
inline void ExpectFreshWindowDefaults(const GenerationSettings& s)
{
    EXPECT_EQ(s.outputStyle, OutputStyle::BlackWhiteRds);
    EXPECT_EQ(s.patternWidth, 60);
    EXPECT_EQ(s.pixelDensity, 50);
    EXPECT_EQ(s.depthFactor, 50);
    EXPECT_EQ(s.dotsPerInch, 80);
    EXPECT_EQ(s.viewingMode, ViewingMode::Diverging);
    EXPECT_FALSE(s.filterEnabled);
    EXPECT_EQ(s.depthMapping, DepthMapping::MaximizeLevels);
    EXPECT_FALSE(s.guideDots);
    EXPECT_EQ(s.depthChannel, DepthChannel::Red);
    EXPECT_EQ(s.oversample, 1);
    EXPECT_FALSE(s.hiddenSurface);
}

}  // namespace miragedots::testing
