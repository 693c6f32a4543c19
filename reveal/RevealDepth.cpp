#include "reveal/RevealDepth.h"

#include <algorithm>
#include <array>
#include <vector>

#include "reveal/CleanLine.h"
#include "reveal/LineLevels.h"
#include "reveal/PictureSearch.h"
#include "reveal/RepeatEstimate.h"
#include "reveal/SeparationCounts.h"
#include "reveal/SeparationLevels.h"
#include "reveal/TolerantReveal.h"
#include "engine/MessageTexts.h"

namespace miragedots {

namespace {

constexpr int kEstimateRows = 8;  // rows the first columns' repeat is measured on

Status Refuse(const char* text)
{
    return Status::Fail(FailureKind::Refused, messages::kRunStep, text);
}

// `found`: the first columns' repeat, 0 where they hold none.
Status EstimateRange(PictureRows& picture, int threshold, SearchRange& range, int& found)
{
    Status restart = picture.Restart();
    if (!restart) return restart;
    const int width = picture.width();
    const int rowCount = std::min(picture.height(), kEstimateRows);
    std::vector<std::vector<uint8_t>> rows(static_cast<size_t>(rowCount),
                                           std::vector<uint8_t>(3 * static_cast<size_t>(width)));
    std::vector<const uint8_t*> pointers;
    for (auto& row : rows) {
        Status read = picture.ReadRow(row.data());
        if (!read) return read;
        pointers.push_back(row.data());
    }
    int repeat = EstimateRepeat(pointers.data(), rowCount, width, threshold);
    found = repeat;
    if (repeat == 0) repeat = std::min(width / 2, kPatternWidthRange.maximum);
    // The first columns need not lie in the farthest plane: search a little
    // beyond their repeat.
    range = SearchRange{1, std::min({repeat + repeat / 4, width - 1, kPatternWidthRange.maximum})};
    return Status::Ok();
}

constexpr double kOutlierShare = 0.005;  // left out at each end of the stretch

// The separation range is counted on a sample of the lines: all of them in a
// picture of up to twice kCountedLines, otherwise one of every few, at least
// kCountedLines in all. The levels are then searched for over the separations
// counted (none left out at the ends) and a margin either side, since a
// sample can miss the rarest.
constexpr int kCountedLines = 192;
constexpr int kLongestCountStep = 16;
constexpr int kLeastRangeMargin = 2;  // pixels, and a sixteenth of the range

int CountStepFor(int height)
{
    return std::clamp(height / kCountedLines, 1, kLongestCountStep);
}

// The separation range counts only the certain pixels in runs of at least
// this many equal separations along their line. In a picture of two-colour
// dots, on a slope where no one separation holds over the window, chance
// matches pass the check too: they fall on every separation searched, a
// few pixels each, and where slopes are many they add up to more than the
// share left out at the range's ends. A plane holds its separation over a
// run of pixels; chance matches seldom do (a smooth hill of two-colour dots:
// runs of 4 keep at least 289 pixels of every true separation, at most 39
// of a chance one).
constexpr int kLeastCountedRun = 4;

// With settings, whether the picture repeats is weighed on fewer lines, in a
// pass of its own: at least kWeighedLines of them.
constexpr int kWeighedLines = 48;

int WeighStepFor(int height)
{
    return std::clamp(height / kWeighedLines, 1, kLongestCountStep);
}

SearchRange WithMargin(SearchRange counted, SearchRange within)
{
    const int margin = kLeastRangeMargin + (counted.largest - counted.smallest) / 16;
    return SearchRange{std::max(counted.smallest - margin, within.smallest), std::min(counted.largest + margin, within.largest)};
}

Status WriteFlat(PictureRows& picture, LevelRows& levels)
{
    const std::vector<uint8_t> flat(static_cast<size_t>(std::max(picture.width(), 1)), 0);
    for (int y = 0; y < picture.height(); ++y) {
        Status written = levels.WriteRow(flat.data());
        if (!written) return written;
    }
    return Status::Ok();
}

Status WriteNoPattern(PictureRows& picture, LevelRows& levels, RevealSummary& summary)
{
    summary.patternFound = false;
    return WriteFlat(picture, levels);
}

}  // namespace

Status RevealDepth(PictureRows& picture, const RevealRequest& request, LevelRows& levels, RevealSummary& summary)
{
    summary = RevealSummary{};
    const int width = picture.width();
    const int height = picture.height();
    if (width <= 0 || height <= 0) return Refuse(messages::kNoPixelsToReveal);
    summary.pixels = static_cast<long long>(width) * height;
    if (width < 2) return WriteNoPattern(picture, levels, summary);

    SearchOptions options{request.window, SearchRange{}, request.threshold};
    SeparationLevels toLevels = SeparationLevels::Stretching(1, 1);
    int margin = 0;
    SearchRange plausible{1, kPatternWidthRange.maximum};
    if (request.settings != nullptr) {
        toLevels = SeparationLevels::Inverting(*request.settings);
        options.range = toLevels.range();
        margin = DepthMarginOf(*request.settings);
        RepeatEvidence evidence;
        Status weighed = SearchPicture(
            picture, options, request.threads, [](const uint16_t*, const uint8_t*) { return Status::Ok(); },
            WeighStepFor(height), {}, &evidence);
        if (!weighed) return weighed;
        if (!evidence.ShowsARepeat()) return WriteNoPattern(picture, levels, summary);
    } else {
        int firstRepeat = 0;
        Status estimated = EstimateRange(picture, request.threshold, options.range, firstRepeat);
        if (!estimated) return estimated;
        // Without a threshold of the user's, a picture whose dots do not
        // repeat exactly (blended, compressed, scaled, textured) is matched
        // tolerantly; our own pictures' do, and are revealed as ever.
        if (request.threshold == 0) {
            // The lines both looks and the tolerant stretch weigh are read
            // once; let go of before an exact reveal's passes.
            SampledRows samples;
            Status sampled = SampleTolerantLines(picture, samples);
            if (!sampled) return sampled;
            bool exact = false;
            if (firstRepeat > 0) {
                Status weighed = SampleRepeatsExactly(samples, firstRepeat, request.threads, exact);
                if (!weighed) return weighed;
            }
            if (!exact) {
                RepeatProfile::Finding repeat;
                Status profiled = ProfilePicture(samples, request.threads, repeat);
                if (!profiled) return profiled;
                return RevealTolerantly(picture, samples, request, repeat, levels, summary);
            }
        }
        std::vector<SeparationCounts> tallies(static_cast<size_t>(SearchThreadsFor(request.threads)));
        RepeatEvidence evidence;
        Status counted = SearchPicture(
            picture, options, request.threads, [](const uint16_t*, const uint8_t*) { return Status::Ok(); },
            CountStepFor(height),
            [&](int thread, uint16_t* separations, uint8_t* certain) {
                tallies[static_cast<size_t>(thread)].AddRuns(separations, certain, width, kLeastCountedRun);
            },
            &evidence);
        if (!counted) return counted;
        SeparationCounts counts;
        for (const SeparationCounts& tally : tallies) counts.Merge(tally);
        if (counts.total() == 0 || !evidence.ShowsARepeat()) return WriteNoPattern(picture, levels, summary);
        const int searched = options.range.largest - options.range.smallest + 1;
        const SearchRange found = counts.Range(kOutlierShare, searched);
        toLevels = SeparationLevels::Stretching(found.smallest, found.largest);
        options.range = WithMargin(counts.Range(0.0, searched), options.range);
        // The rarest separations, left out of the stretch, still place
        // their depth (a cone's tip). Where no separation matches better
        // than another (a dot seen by one eye only, in a picture of many
        // colours) the search gives the smallest; the range reaches a
        // margin beyond the separations counted, so that one is no match.
        plausible = SearchRange{options.range.smallest + 1, options.range.largest};
    }

    LineRecipe recipe;
    recipe.toLevels = &toLevels;
    recipe.margin = margin;
    recipe.withSettings = request.settings != nullptr;
    recipe.plausible = plausible;
    recipe.medianLength = request.medianLength;
    std::vector<LineLevels> lines(static_cast<size_t>(SearchThreadsFor(request.threads)), LineLevels(width, recipe));
    std::vector<uint8_t> row(static_cast<size_t>(width));
    // Without settings a chance match one line high (the search's window
    // reaches a line either side) goes under the median of each level and
    // those above and below it, as in the tolerant reveal; the median of
    // levels is that of their separations, the stretch keeping their order.
    const bool acrossLines = request.settings == nullptr;
    VerticalMedian vertical([](int) { return true; });
    std::vector<float> lineFloats(acrossLines ? static_cast<size_t>(width) : 0);
    int lineRow = 0;
    const VerticalMedian::Emit write = [&](const std::vector<float>& medians) {
        std::transform(medians.begin(), medians.end(), row.begin(), [](float level) { return static_cast<uint8_t>(level); });
        return levels.WriteRow(row.data());
    };
    Status revealed = SearchPicture(
        picture, options, request.threads,
        [&](const uint16_t* lineLevels, const uint8_t*) {
            if (acrossLines) {
                std::copy(lineLevels, lineLevels + width, lineFloats.begin());
                return vertical.Add(lineRow++, lineFloats, write);
            }
            std::transform(lineLevels, lineLevels + width, row.begin(), [](uint16_t level) { return static_cast<uint8_t>(level); });
            return levels.WriteRow(row.data());
        },
        1,
        [&](int thread, uint16_t* separations, uint8_t* certain) { lines[static_cast<size_t>(thread)].Turn(separations, certain); });
    if (revealed && acrossLines) revealed = vertical.Finish(write);
    SeparationCounts counts;
    for (const LineLevels& line : lines) counts.Merge(line.counts());
    summary.unambiguous = counts.total();
    const SearchRange found = counts.Range(kOutlierShare, options.range.largest - options.range.smallest + 1);
    if (summary.unambiguous != 0) summary.smallestSeparation = found.smallest, summary.largestSeparation = found.largest;
    return revealed;
}

}  // namespace miragedots
