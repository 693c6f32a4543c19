/*
 * Builds a depth map holding one raised box, runs it through the stereogram job in memory files,
 * passes the result through a JPEG copy, reveals depth from that copy and measures how much of the
 * box and background came back. BoxSweep supplies the cases, and RevealBoxCopy carries each one
 * through StereogramOfRun and Reveal. A run that fails yields an empty picture, which ends as an
 * outcome of zeros and so never counts as whole.
 */
#include "tests/support/OwnBoxSweep.h"

#include "io/MemoryFile.h"
#include "job/GenerateStereogram.h"
#include "job/SourceKinds.h"
#include "reveal/StereogramFile.h"
#include "testkit/LossyCopies.h"
#include "tests/support/Recorders.h"

namespace miragedots::testing {

namespace {

constexpr int kWidth = 400, kHeight = 200;
constexpr int kBoxTop = 40, kBoxBottom = 160;

}  // namespace

RgbPicture StereogramOfRun(const examples::DepthMapCanvas& depth, bool greySource)
{
    MemoryFileSystem files;
    ProgramState state;
    state.settings.destinationPath = "stereogram.bmp";
    // The grey source is a binary PGM: a text header, then one byte a pixel. Multiplying by 17
    // spreads levels 0 to 15 over the full byte range, so level 12 becomes 204 and level 15
    // becomes 255.
    if (greySource) {
        const std::string header = "P5 " + std::to_string(depth.width()) + " " + std::to_string(depth.height()) + " 255\n";
        std::vector<uint8_t> pgm(header.begin(), header.end());
        for (int y = 0; y < depth.height(); ++y)
            for (int x = 0; x < depth.width(); ++x) pgm.push_back(static_cast<uint8_t>(17 * depth.At(x, y)));
        files.Put("depth.pgm", pgm);
        state.settings.sourcePath = "depth.pgm";
        state.settings.outputStyle = OutputStyle::RandomColorRds;
        SetSourceKinds(state.settings, files);
        // Chosen last, because the default mapping is derived from the settings alone, which must
        // already hold the source's path and kinds.
        state.settings.depthMapping = DefaultDepthMappingFor(state.settings);
    } else {
        files.Put("depth.bmp", depth.ToBmp());
        state.settings.sourcePath = "depth.bmp";
    }
    RecordingMessages messages;
    RecordingProgress progress;
    JobEnvironment environment{files, messages, progress};
    if (GenerateStereogram(state, environment) != JobOutcome::Completed) return {};
    const auto file = files.OpenForReading("stereogram.bmp");
    StereogramFile stereogram;
    if (!file || !stereogram.Open(*file)) return {};
    RgbPicture picture{stereogram.width(), stereogram.height(), {}};
    // ReadRow fills the picture in place, three bytes a pixel without padding, so row y starts at
    // 3 * y * width.
    picture.rgb.resize(3 * static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height));
    for (int y = 0; y < picture.height; ++y)
        if (!stereogram.ReadRow(&picture.rgb[3 * static_cast<size_t>(y) * static_cast<size_t>(picture.width)])) return {};
    return picture;
}

std::string NameOf(const BoxCopy& box)
{
    // Gives for example GreyBox80Level3Q75: letters and digits only, as GoogleTest requires of a
    // parameterized test's name, and distinct for each case.
    return std::string(box.greySource ? "Grey" : "") + "Box" + std::to_string(box.width) + "Level" + std::to_string(box.level) + "Q" +
           std::to_string(box.quality);
}

std::vector<BoxCopy> BoxSweep(bool greySource)
{
    std::vector<BoxCopy> sweep;
    for (const int width : {80, 140, 200, 260, 320})
        for (const int level : {3, 5, 7, 9, 12, 15})
            for (const int quality : {75, 85, 95}) sweep.push_back(BoxCopy{width, level, quality, greySource});
    return sweep;
}

BoxOutcome RevealBoxCopy(const BoxCopy& box)
{
    examples::DepthMapCanvas depth(kWidth, kHeight);
    const int left = (kWidth - box.width) / 2;
    depth.FillRect(left, kBoxTop, left + box.width, kBoxBottom, box.level);
    const RgbPicture own = StereogramOfRun(depth, box.greySource);
    BoxOutcome outcome;
    if (own.width == 0) return outcome;
    const examples::RgbImage copy = examples::JpegCopy(examples::RgbImage{own.width, own.height, own.rgb}, box.quality);
    RevealSummary summary;
    const LevelPicture revealed = Reveal(RgbPicture{copy.width, copy.height, copy.rgb}, RevealRequest{}, &summary);
    if (!summary.patternFound) return outcome;
    int near = 0, inside = 0, far = 0, outside = 0;
    // The edges are left out of the measure. A box 80 wide starts at column 160, so columns 180 to
    // 219 and rows 60 to 139 count, 3200 pixels.
    for (int y = kBoxTop + 20; y < kBoxBottom - 20; ++y)
        for (int x = left + box.width / 4; x < left + box.width - box.width / 4; ++x) near += revealed.At(x, y) >= 192, ++inside;
    // These rows end 20 above the box, and the first 60 columns, one default pattern width, are
    // skipped: 340 x 20 = 6800 pixels.
    for (int y = 0; y < 20; ++y)
        for (int x = 60; x < kWidth; ++x) far += revealed.At(x, y) <= 64, ++outside;
    outcome.nearInside = 100.0 * near / inside;
    outcome.farOutside = 100.0 * far / outside;
    outcome.farthest = summary.largestSeparation;
    outcome.nearest = summary.smallestSeparation;
    return outcome;
}

}  // namespace miragedots::testing
