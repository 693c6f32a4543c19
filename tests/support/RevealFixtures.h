#pragma once

#include <cstdint>
#include <vector>

#include "engine/GenerationSettings.h"
#include "reveal/RevealDepth.h"

namespace miragedots::testing {

// A picture in memory: red, green, blue bytes, rows in order.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};

// Depth levels, one byte a pixel, rows in order.
struct LevelPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> levels;
    uint8_t At(int x, int y) const { return levels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]; }
};

class MemoryPictureRows : public PictureRows {
public:
    explicit MemoryPictureRows(const RgbPicture& picture) : picture_(picture) {}
    int width() const override { return picture_.width; }
    int height() const override { return picture_.height; }
    Status Restart() override;
    Status ReadRow(uint8_t* rgb) override;
    int passes() const { return passes_; }

private:
    const RgbPicture& picture_;
    int next_ = 0;
    int passes_ = 0;
};

class MemoryLevelRows : public LevelRows {
public:
    explicit MemoryLevelRows(int width) { picture.width = width; }
    Status WriteRow(const uint8_t* levels) override;
    LevelPicture picture;
};

// The stereogram the engine's line synthesis makes of `depth` with these
// settings (the job's left margin and converging inversion included), its
// values shown in distinct colours per style. The dual-image style takes its
// dots from a noise background.
RgbPicture OwnStereogram(const LevelPicture& depth, const GenerationSettings& settings, uint16_t seed = 875);

// Reveals a picture in memory; the summary through `summary` when given.
LevelPicture Reveal(const RgbPicture& picture, const RevealRequest& request, RevealSummary* summary = nullptr,
                    Status* status = nullptr);

// Depth maps: a ramp rising from the left, a centred sphere, and
// rectangles of constant levels on a far background (levels 0..maximum).
LevelPicture RampLevels(int width, int height, int maximum);
LevelPicture SphereLevels(int width, int height, int maximum);
LevelPicture StepLevels(int width, int height, const std::vector<uint8_t>& levels);

// Pearson's correlation of two equal-length series.
double Pearson(const std::vector<double>& a, const std::vector<double>& b);

}  // namespace miragedots::testing
