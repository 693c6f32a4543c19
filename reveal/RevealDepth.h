#pragma once

#include <cstdint>

#include "engine/GenerationSettings.h"
#include "engine/Status.h"
#include "reveal/SeparationSearch.h"

namespace miragedots {

// A stereogram's rows, one at a time: red, green, blue bytes per pixel.
// The rows may come in either vertical order; the depth map is written in
// the same order.
class PictureRows {
public:
    virtual ~PictureRows() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Back to the first row; called before every pass over the picture.
    virtual Status Restart() = 0;
    virtual Status ReadRow(uint8_t* rgb) = 0;
};

// Receives the revealed depth levels, one row of width levels at a time.
class LevelRows {
public:
    virtual ~LevelRows() = default;
    virtual Status WriteRow(const uint8_t* levels) = 0;
};

struct RevealRequest {
    // The settings the stereogram was made with, when known: the levels are
    // then those of the settings' mapping and lie where the depth map had
    // them (the left margin of half a pattern width taken off). Otherwise
    // separations are stretched to 0 (far) .. 255 (near) and each placed
    // where the eyes see it, at the middle of its pair.
    const GenerationSettings* settings = nullptr;
    SearchWindow window;
    int threshold = 0;  // see SearchOptions
    // Without settings only (the picture may be another program's, of a
    // smooth depth whose slopes fail the check often): every pixel's best
    // match within the range found in the picture places its depth where
    // it steps smoothly along the line, and the line then takes the median
    // separation of this many pixels along it (1 for none, at most
    // kLongestMedian), and each pixel the median of its line's and those
    // above and below. With settings, a pixel whose match fails the check
    // takes the nearest certain one to its left.
    int medianLength = 21;
    // Threads that search lines at once: 0 for one per processor (at most
    // kMostSearchThreads). The depth map is the same with any number.
    int threads = 0;
};

inline constexpr int kLongestMedian = 63;

struct RevealSummary {
    // The range of the unambiguous pixels' separations, those found too
    // rarely to be more than chance and the rarest 0.5 % at either end
    // left out.
    int smallestSeparation = 0;
    int largestSeparation = 0;
    long long pixels = 0;
    long long unambiguous = 0;  // pixels whose match passed the check
    // False when the picture shows no repeating pattern (noise, a flat
    // colour, a picture too narrow to hold a repeat): the map is then flat,
    // the far plane, and no pixel counts as unambiguous.
    bool patternFound = true;

    double UnambiguousShare() const { return pixels == 0 ? 0.0 : double(unambiguous) / double(pixels); }
};

// Reveals the depth of the picture into `levels`, keeping only a window of
// rows in memory. Without settings or a threshold the picture's repeat is
// first measured on a sample of its lines (RepeatProfile): a picture whose
// dots do not repeat exactly is revealed tolerantly (TolerantReveal), read
// twice more. Otherwise, without settings the picture is read three times (the
// first columns' repeat; the separation range and whether the picture
// repeats at all, on a sample of the lines of a tall picture; the levels,
// searched for over that range only), with them twice (whether the picture
// repeats, on a sample of its lines; the levels).
// A picture that does not repeat, or is too narrow to, gives a flat map.
Status RevealDepth(PictureRows& picture, const RevealRequest& request, LevelRows& levels, RevealSummary& summary);

}  // namespace miragedots
