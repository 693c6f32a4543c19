#include "reveal/RevealDepth.h"

#include <algorithm>
#include <array>
#include <vector>

#include "reveal/PictureSearch.h"
#include "reveal/RepeatEstimate.h"
#include "reveal/SeparationLevels.h"
#include "engine/MessageTexts.h"

namespace miragedots {

namespace {

constexpr int kEstimateRows = 8;  // rows the first columns' repeat is measured on

Status Refuse(const char* text)
{
    return Status::Fail(FailureKind::Refused, messages::kRunStep, text);
}

Status EstimateRange(PictureRows& picture, int threshold, SearchRange& range)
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
    if (repeat == 0) repeat = std::min(width / 2, kPatternWidthRange.maximum);
    // The first columns need not lie in the farthest plane: search a little
    // beyond their repeat.
    range = SearchRange{1, std::min({repeat + repeat / 4, width - 1, kPatternWidthRange.maximum})};
    return Status::Ok();
}

// How often each separation was found unambiguously.
class SeparationCounts {
public:
    void Add(const uint16_t* separations, const uint8_t* certain, int width)
    {
        for (int x = 0; x < width; ++x) {
            if (certain[x]) ++counts_[separations[x]], ++total_;
        }
    }
    long long total() const { return total_; }
    // The range of the separations found often enough to be more than
    // chance matches (which spread thinly over every separation searched:
    // a separation counts when it holds a quarter of an even share), less
    // `share` of the counts at either end.
    SearchRange Range(double share, int searched) const
    {
        const long long floor = total_ / (4 * std::max<long long>(searched, 1));
        auto counted = [&](int s) { return counts_[static_cast<size_t>(s)] > floor ? counts_[static_cast<size_t>(s)] : 0; };
        long long total = 0;
        for (int s = 0; s <= kPatternWidthRange.maximum; ++s) total += counted(s);
        const long long skip = static_cast<long long>(share * static_cast<double>(total));
        int low = 0;
        for (long long seen = 0; low < kPatternWidthRange.maximum && seen + counted(low) <= skip; ++low) seen += counted(low);
        int high = kPatternWidthRange.maximum;
        for (long long seen = 0; high > low && seen + counted(high) <= skip; --high) seen += counted(high);
        return SearchRange{low, high};
    }

private:
    std::array<long long, kPatternWidthRange.maximum + 1> counts_{};
    long long total_ = 0;
};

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

// Each separation replaced by the median of the `length` around it (fewer
// at the line's ends; of an even count the upper middle one): single wrong
// matches go, steps between planes stay where they are. A count per
// separation slides along the line with the median, which moves little
// from one pixel to the next.
void MedianAlong(std::vector<uint16_t>& separations, std::vector<int>& counts, int length)
{
    const int width = static_cast<int>(separations.size());
    if (width == 0) return;
    const int half = length / 2;
    counts.assign(static_cast<size_t>(*std::max_element(separations.begin(), separations.end())) + 1, 0);
    // The window's pixels from `first` on are those of x; those before
    // `first` have been replaced already, so their values wait in `leaving`.
    uint16_t leaving[kLongestMedian + 1];
    int n = 0;
    int median = separations[0];
    int below = 0;  // the window's separations smaller than the median
    const auto add = [&](int value) {
        ++counts[static_cast<size_t>(value)], ++n;
        if (value < median) ++below;
    };
    for (int u = 0; u <= std::min(half, width - 1); ++u) add(separations[static_cast<size_t>(u)]);
    for (int x = 0; x < width; ++x) {
        if (x > 0 && x + half < width) add(separations[static_cast<size_t>(x + half)]);
        if (x - half - 1 >= 0) {
            const int value = leaving[(x - half - 1) % (kLongestMedian + 1)];
            --counts[static_cast<size_t>(value)], --n;
            if (value < median) --below;
        }
        const int rank = n / 2;
        while (below > rank) below -= counts[static_cast<size_t>(--median)];
        while (below + counts[static_cast<size_t>(median)] <= rank) below += counts[static_cast<size_t>(median++)];
        leaving[x % (kLongestMedian + 1)] = separations[static_cast<size_t>(x)];
        separations[static_cast<size_t>(x)] = static_cast<uint16_t>(median);
    }
}

}  // namespace

Status RevealDepth(PictureRows& picture, const RevealRequest& request, LevelRows& levels, RevealSummary& summary)
{
    summary = RevealSummary{};
    const int width = picture.width();
    const int height = picture.height();
    if (width <= 0 || height <= 0) return Refuse(messages::kNoPixelsToReveal);
    summary.pixels = static_cast<long long>(width) * height;
    if (width < 2) return WriteFlat(picture, levels);

    SearchOptions options{request.window, SearchRange{}, request.threshold};
    SeparationLevels toLevels = SeparationLevels::Stretching(1, 1);
    int margin = 0;
    SearchRange plausible{1, kPatternWidthRange.maximum};
    if (request.settings != nullptr) {
        toLevels = SeparationLevels::Inverting(*request.settings);
        options.range = toLevels.range();
        margin = DepthMarginOf(*request.settings);
    } else {
        Status estimated = EstimateRange(picture, request.threshold, options.range);
        if (!estimated) return estimated;
        SeparationCounts counts;
        Status counted = SearchPicture(
            picture, options, request.threads,
            [&](const uint16_t* separations, const uint8_t* certain) {
                counts.Add(separations, certain, width);
                return Status::Ok();
            },
            CountStepFor(height));
        if (!counted) return counted;
        if (counts.total() == 0) return WriteFlat(picture, levels);
        const int searched = options.range.largest - options.range.smallest + 1;
        const SearchRange found = counts.Range(kOutlierShare, searched);
        toLevels = SeparationLevels::Stretching(found.smallest, found.largest);
        plausible = found;
        options.range = WithMargin(counts.Range(0.0, searched), options.range);
    }

    std::vector<uint16_t> filled(static_cast<size_t>(width));
    std::vector<int> medianCounts;
    std::vector<uint8_t> matched(static_cast<size_t>(width));
    std::vector<uint8_t> row(static_cast<size_t>(width));
    SeparationCounts counts;
    Status revealed = SearchPicture(picture, options, request.threads, [&](const uint16_t* separations, const uint8_t* certain) {
        counts.Add(separations, certain, width);
        std::copy(separations, separations + width, filled.begin());
        if (request.settings == nullptr) {
            // A match outside the range found in the whole picture is a
            // chance one.
            for (int x = 0; x < width; ++x) {
                matched[static_cast<size_t>(x)] = separations[x] >= plausible.smallest && separations[x] <= plausible.largest;
            }
            FillUncertain(filled.data(), matched.data(), width);
        } else {
            FillUncertain(filled.data(), certain, width);
        }
        if (request.settings == nullptr && request.medianLength > 1) MedianAlong(filled, medianCounts, std::min(request.medianLength, kLongestMedian));
        // Pixel x of the depth map drove stereogram pixel x + margin.
        for (int x = 0; x < width; ++x) {
            row[static_cast<size_t>(x)] = toLevels.LevelOf(filled[static_cast<size_t>(std::min(x + margin, width - 1))]);
        }
        return levels.WriteRow(row.data());
    });
    summary.unambiguous = counts.total();
    const SearchRange found = counts.Range(kOutlierShare, options.range.largest - options.range.smallest + 1);
    if (summary.unambiguous != 0) summary.smallestSeparation = found.smallest, summary.largestSeparation = found.largest;
    return revealed;
}

}  // namespace miragedots
