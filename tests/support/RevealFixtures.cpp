/*
 * Makes depth maps and stereograms in memory and runs the depth reveal over them. A level map
 * passes through OwnStereogram to become a colour picture, Reveal hands that picture over row by
 * row and gathers the levels that come back, and Pearson scores how closely two series agree. One
 * random generator, seeded once per picture, serves both the noise backgrounds and the line
 * synthesis, so the order of rows and draws shapes the dots.
 */
#include "tests/support/RevealFixtures.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/DepthConditioning.h"
#include "engine/LineSynthesizer.h"
#include "engine/RandomGenerator.h"
#include "engine/SeparationTable.h"

namespace miragedots::testing {

// Rewinds to the first row and counts the rewind, so passes() tells how often the picture was
// started.
Status MemoryPictureRows::Restart()
{
    next_ = 0;
    ++passes_;
    return Status::Ok();
}

Status MemoryPictureRows::ReadRow(uint8_t* rgb)
{
    // After the last row, reads keep failing until Restart sets the position back to zero.
    if (next_ >= picture_.height) return Status::Fail(FailureKind::IoFailed, "Error Message", "read past the end");
    const size_t rowBytes = 3 * static_cast<size_t>(picture_.width);
    std::memcpy(rgb, picture_.rgb.data() + rowBytes * static_cast<size_t>(next_), rowBytes);
    ++next_;
    return Status::Ok();
}

Status MemoryLevelRows::WriteRow(const uint8_t* levels)
{
    // Copies the row, so the caller may reuse its buffer. Height grows with each row, which keeps
    // At valid for just the rows received so far.
    picture.levels.insert(picture.levels.end(), levels, levels + picture.width);
    ++picture.height;
    return Status::Ok();
}

namespace {

// Distinct colours for every value a style's line can hold.
void ColourOf(OutputStyle style, uint8_t value, uint8_t* rgb)
{
    switch (style) {
    case OutputStyle::BlackWhiteRds:
        rgb[0] = rgb[1] = rgb[2] = value != 0 ? 255 : 0;
        return;
    case OutputStyle::RandomColorRds:
        // Distinct for values 0 to 15: 0 gives (0, 255, 0) and 15 gives (240, 15, 176). A value of
        // 16 would wrap round to the colour of 0.
        rgb[0] = static_cast<uint8_t>(value * 16);
        rgb[1] = static_cast<uint8_t>(255 - value * 16);
        rgb[2] = static_cast<uint8_t>((value * 80) & 255);
        return;
    default:  // custom-colour rows and dual-image background greys
        // Red carries the value unchanged, which alone keeps all 256 values apart.
        rgb[0] = value;
        rgb[1] = static_cast<uint8_t>(255 - value);
        rgb[2] = static_cast<uint8_t>(value / 2);
        return;
    }
}

}  // namespace

RgbPicture OwnStereogram(const LevelPicture& depth, const GenerationSettings& settings, uint16_t seed)
{
    RgbPicture picture{depth.width, depth.height, {}};
    picture.rgb.resize(3 * static_cast<size_t>(depth.width) * static_cast<size_t>(depth.height));
    const SeparationTable table = BuildSeparationTable(settings);
    const int margin = DepthMarginOf(settings);
    const int width = depth.width;
    // Lives outside the row loop so that each row continues the random sequence; seeding inside it
    // would start every row from the same numbers.
    RandomGenerator random;
    random.SeedRandom(seed);
    LineSynthesizer synthesizer;
    std::vector<uint8_t> line(static_cast<size_t>(margin + width));
    std::vector<uint8_t> values(3 * static_cast<size_t>(width));
    std::vector<uint8_t> background(static_cast<size_t>(width));
    for (int y = 0; y < depth.height; ++y) {
        // The margin repeats the row's first level ahead of the picture: with a margin of 3,
        // levels 5, 7 become 5, 5, 5, 5, 7.
        for (int i = 0; i < margin; ++i) line[static_cast<size_t>(i)] = depth.At(0, y);
        for (int x = 0; x < width; ++x) line[static_cast<size_t>(margin + x)] = depth.At(x, y);
        // Inversion comes after the margin is filled and covers both parts, so the margin still
        // matches the first pixel's level.
        if (settings.viewingMode == ViewingMode::Converging) {
            InvertDepthLine(line.data(), margin + width, settings.depthMapping);
        }
        DotRule rule = DotRule::For(settings, y, depth.height);
        if (settings.outputStyle == OutputStyle::DualImageStereogram) {
            // These draws come before Synthesize uses the same generator; swapping the two would
            // change the picture.
            for (auto& grey : background) grey = static_cast<uint8_t>(random.NextRandom() & 255);
            rule.halfWidth = width / 2;
            // The rule points into a buffer that the next row overwrites, so it serves this row
            // only.
            rule.background = BackgroundRow{background.data(), width, 1};
        }
        synthesizer.Synthesize(line.data(), width, table, rule, random, values.data());
        for (int x = 0; x < width; ++x) {
            ColourOf(settings.outputStyle, values[static_cast<size_t>(x)],
                     &picture.rgb[3 * (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x))]);
        }
    }
    return picture;
}

LevelPicture Reveal(const RgbPicture& picture, const RevealRequest& request, RevealSummary* summary, Status* status)
{
    MemoryPictureRows rows(picture);
    MemoryLevelRows levels(picture.width);
    // RevealDepth needs a summary to write to even when the caller passed none.
    RevealSummary ownSummary;
    Status result = RevealDepth(rows, request, levels, ownSummary);
    if (summary != nullptr) *summary = ownSummary;
    if (status != nullptr) *status = result;
    // Returned whatever the status, so after a failure it holds only the rows written before it.
    return levels.picture;
}

namespace {

// Calls levelAt row by row, the order At relies on. Results are cut to a byte, so they must lie
// within 0 to 255.
LevelPicture Filled(int width, int height, const auto& levelAt)
{
    LevelPicture picture{width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) picture.levels.push_back(static_cast<uint8_t>(levelAt(x, y)));
    }
    return picture;
}

}  // namespace

LevelPicture RampLevels(int width, int height, int maximum)
{
    // Width 5 and maximum 100 give 0, 25, 50, 75, 100. The lower bound of 1 keeps a one-column
    // picture from dividing by zero.
    return Filled(width, height, [=](int x, int) { return maximum * x / std::max(width - 1, 1); });
}

LevelPicture SphereLevels(int width, int height, int maximum)
{
    return Filled(width, height, [=](int x, int y) {
        const double radius = 0.45 * std::min(width, height);
        const double dx = x - width / 2.0;
        const double dy = y - height / 2.0;
        // Squared height of the sphere's surface above this pixel, zero or less outside its
        // outline. In a 100 by 100 picture the radius is 45, so 27 pixels from the centre the
        // height is 36, and a maximum of 200 gives level 160.
        const double inside = radius * radius - dx * dx - dy * dy;
        return inside <= 0 ? 0 : int(std::lround(maximum * std::sqrt(inside) / radius));
    });
}

LevelPicture StepLevels(int width, int height, const std::vector<uint8_t>& levels)
{
    // Bands across the picture, each holding one rectangle of its level.
    const int bands = static_cast<int>(levels.size());
    return Filled(width, height, [=](int x, int y) {
        // Three levels over height 10 take rows 0 to 3, 4 to 6 and 7 to 9. The list must hold at
        // least one level.
        const int band = std::min(y * bands / height, bands - 1);
        // At width 30 the rectangle spans columns 10 to 23.
        const bool inside = x >= width / 3 && x < width - width / 5;
        return inside ? levels[static_cast<size_t>(band)] : 0;
    });
}

// The length comes from a, so b must be at least as long.
double Pearson(const std::vector<double>& a, const std::vector<double>& b)
{
    const double n = static_cast<double>(a.size());
    double meanA = 0, meanB = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        meanA += a[i] / n;
        meanB += b[i] / n;
    }
    double covariance = 0, varianceA = 0, varianceB = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        covariance += (a[i] - meanA) * (b[i] - meanB);
        varianceA += (a[i] - meanA) * (a[i] - meanA);
        varianceB += (b[i] - meanB) * (b[i] - meanB);
    }
    // A series without variance, or an empty one, scores 0 instead of dividing by zero.
    return varianceA == 0 || varianceB == 0 ? 0.0 : covariance / std::sqrt(varianceA * varianceB);
}

}  // namespace miragedots::testing
