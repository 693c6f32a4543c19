#pragma once

#include <cstdint>
#include <vector>

#include "tests/support/RevealFixtures.h"

namespace miragedots::testing {

// How another program's stereogram looks.
enum class ClassicDots {
    BlackWhite,  // one random black or white pixel each
    Colour,      // one random colour each
    Blended,     // grey dots drawn four times finer and averaged: anti-aliased
};

// A stereogram made the classic way, independently of the engine: each
// pixel copies the pixel one separation to its left (or takes a fresh
// random dot when there is none), left to right, with the separation
// farWidth - depth * depthRange for a depth from 0 (far) to 1 (near); the
// blended kind links at a quarter-pixel and averages. Dots come from the
// standard library's generator, not the program's.
struct ClassicSettings {
    int farWidth = 80;
    double depthRange = 24;
    ClassicDots dots = ClassicDots::BlackWhite;
    unsigned seed = 1;
};

// `depth`: width * height values from 0 to 1, rows in order.
RgbPicture ClassicStereogram(const std::vector<double>& depth, int width, int height, const ClassicSettings& settings);

// A smooth depth: a broad hill and a ridge, 0 to 1.
std::vector<double> SmoothDepth(int width, int height);

}  // namespace miragedots::testing
