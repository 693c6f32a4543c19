#include "reveal/TolerantReveal.h"

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

#include "reveal/CleanLine.h"
#include "reveal/PictureSearch.h"
#include "reveal/RepeatProfile.h"
#include "reveal/RowRing.h"
#include "reveal/SampledRows.h"
#include "reveal/TolerantMatch.h"

namespace miragedots {

namespace {

constexpr int kProfiledLines = 24;  // lines the repeat is measured on, at most
constexpr int kSampledLines = 96;   // lines the stretch is measured on, at most
constexpr double kStretchShare = 0.005;  // left out at either end of the stretch
// Of the sampled pixels, for an exact repeat: our own pictures 94 to 99 %
// (93 % off the first columns' repeat), exact copies of the test suite's
// classic generator 89 to 99 % (86 %), a JPEG copy of black-and-white dots
// 67 % (57 %), an anti-aliased picture 95 % (48 %).
constexpr int kLeastExactPercent = 85;
constexpr int kLeastExactOffPercent = 80;
constexpr int kBlockLines = 16;     // lines a thread takes at a time
constexpr double kLeastStretch = 1.0;  // pixels of separation
constexpr double kPlaneOutliers = 0.02;
constexpr long long kLeastTrustedPercent = 20;  // of a sample's pixels, for a pattern

int StepFor(int height, int lines) { return std::max(1, height / lines); }

// The rows above and below a line that its window weighs: the profile's and
// every pass's (PlanFor keeps the window's height).
constexpr int kBandHalfHeight = TolerantWindow{}.halfHeight;

// The lines the profile and the exact sample look at.
std::vector<int> ProfiledLines(int height)
{
    const int step = StepFor(height, kProfiledLines);
    std::vector<int> lines;
    for (int y = step / 2; y < height; y += step) lines.push_back(y);
    return lines;
}

// The lines of a pass of every `step`: the middle of each group, and the
// lines either side of it when step is above 1.
std::vector<int> PassLines(int height, int step)
{
    std::vector<int> lines;
    for (int y = step / 2; y < height; y += step) {
        if (step > 1 && y > 0) lines.push_back(y - 1);
        lines.push_back(y);
        if (step > 2 && y + 1 < height) lines.push_back(y + 1);
    }
    return lines;
}

// A line's band: the rows it is matched on, and which of them is the line.
// `copies` holds them where the band's source does not keep them itself.
struct Band {
    std::vector<std::vector<uint8_t>> copies;
    std::vector<const uint8_t*> rows;
    int centre = 0;
};

// The picture's rows streamed past a ring of a band's height; a line's band
// (the rows around it that exist) copied out once its last row is in, for
// the threads to match while the ring reads on.
class RowStream {
public:
    RowStream(PictureRows& picture, int halfHeight)
        : ring_(picture, halfHeight, 1), rowBytes_(3 * static_cast<size_t>(picture.width()))
    {
    }
    // Reads on until line y's band is in, then copies it into `band`.
    // Lines must come in order.
    Status BandOf(int y, Band& band)
    {
        Status read = ring_.Load(y);
        if (!read) return read;
        ring_.Around(y, band.rows, band.centre);
        band.copies.resize(band.rows.size());
        for (size_t r = 0; r < band.rows.size(); ++r) {
            std::vector<uint8_t>& copy = band.copies[r];
            copy.assign(band.rows[r], band.rows[r] + rowBytes_);
            band.rows[r] = copy.data();
        }
        return Status::Ok();
    }

private:
    RowRing ring_;
    size_t rowBytes_;
};

// The bands of lines kept by a SampledRows, handed out where they lie.
class KeptBands {
public:
    KeptBands(const SampledRows& rows, int halfHeight) : rows_(rows), halfHeight_(halfHeight) {}
    Status BandOf(int y, Band& band) const
    {
        band.copies.clear();
        return rows_.BandOf(y, halfHeight_, band.rows, band.centre);
    }

private:
    const SampledRows& rows_;
    int halfHeight_;
};

struct Plan {
    SearchRange range;
    TolerantWindow window;
    int medianLength = 9;
    int verticalHalfHeight = 1;  // of the median across lines
};

Plan PlanFor(int separation, int nearest)
{
    Plan plan;
    // Down to a little over half the repeat at most: a separation's double
    // then lies beyond the range. Not much nearer than the profile found.
    plan.range = TolerantRangeFor(separation);
    plan.range.smallest = std::max(plan.range.smallest, nearest - 2 - (separation - nearest) / 4);
    plan.window.halfLength = std::clamp(separation / 20, 2, 8);
    // The sampled pass's bands were read at the profile's height.
    plan.window.halfHeight = kBandHalfHeight;
    // Along the line a median about twice the window's length (15 pixels
    // for a separation of 60): a patch narrower than the window matches
    // too unsurely to stand alone.
    plan.medianLength = std::clamp(separation / 4, 1, kLongestMedian) | 1;
    // Across lines half as far as along them (7 lines for a separation of
    // 48 or more): a step's edge ragged from line to line, or a chance
    // match a few lines high, goes.
    plan.verticalHalfHeight = std::clamp(separation / 16, 1, kLongestVerticalHalf);
    return plan;
}

// The matcher and scratch of one thread.
struct Worker {
    Worker(int width, const Plan& plan) : match(width, plan.range, plan.window) {}
    TolerantMatch match;
    // In the sampled pass, the trusted matches' separations, for the stretch.
    bool keepTrusted = false;
    std::vector<float> trustedSeparations;
    LineMatches matches;
    std::vector<float> separations;
    std::vector<const uint8_t*> rows;
    long long trusted = 0;
};

// Lines already matched and cleaned in one pass, for another to take as
// they are: the stretch's sample lines are also the depth's.
struct MatchedLines {
    std::vector<int> lines;  // ascending
    std::vector<std::vector<float>> separations;
    std::vector<long long> trusted;  // the line's trusted matches
    // The line's place here, or -1.
    long long IndexOf(int y) const
    {
        const auto at = std::lower_bound(lines.begin(), lines.end(), y);
        return at != lines.end() && *at == y ? at - lines.begin() : -1;
    }
};

// One pass: the lines of every `step` (PassLines) matched and cleaned,
// their bands taken from `source` (a RowStream or KeptBands), handed to
// `use` in order with their row and their separations. Lines found in
// `known` are taken from it rather than matched again; every line matched
// is added to `keep` when given.
template <typename Source, typename Use>
Status Pass(Source& source, int width, int height, const Plan& plan, int step, float fallback, Use use,
            std::vector<Worker>& workers, const MatchedLines* known = nullptr, MatchedLines* keep = nullptr)
{
    const std::vector<int> lines = PassLines(height, step);
    const int threadCount = static_cast<int>(workers.size());
    const int blockLines = threadCount * kBlockLines;
    // Two blocks of bands: the threads match one while this thread reads
    // the next.
    std::vector<Band> blocks[2];
    for (std::vector<Band>& block : blocks) block.resize(static_cast<size_t>(blockLines));
    const auto read = [&](size_t first, std::vector<Band>& block) {
        const size_t last = std::min(lines.size(), first + static_cast<size_t>(blockLines));
        for (size_t i = first; i < last; ++i) {
            Status got = source.BandOf(lines[i], block[i - first]);
            if (!got) return got;
        }
        return Status::Ok();
    };
    // Two blocks of results too: this thread hands out the block before
    // while the threads match the next, in the same order as ever.
    std::vector<std::vector<float>> resultBlocks[2];
    std::vector<long long> trustedBlocks[2];
    for (int b = 0; b < 2; ++b) {
        resultBlocks[b].resize(static_cast<size_t>(blockLines));
        trustedBlocks[b].resize(static_cast<size_t>(blockLines));
    }
    const auto hand = [&](size_t first, size_t last, int slot) {
        for (size_t i = first; i < last; ++i) {
            const std::vector<float>& separations = resultBlocks[slot][i - first];
            if (keep != nullptr) {
                keep->lines.push_back(lines[i]);
                keep->separations.push_back(separations);
                keep->trusted.push_back(trustedBlocks[slot][i - first]);
            }
            Status used = use(lines[i], separations);
            if (!used) return used;
        }
        return Status::Ok();
    };
    Status next = read(0, blocks[0]);
    if (!next) return next;
    int current = 0;
    size_t handFirst = 0, handLast = 0;  // the block matched before, not yet handed out
    for (size_t first = 0; first < lines.size(); first += static_cast<size_t>(blockLines)) {
        const size_t last = std::min(lines.size(), first + static_cast<size_t>(blockLines));
        const std::vector<Band>& block = blocks[current];
        std::vector<std::vector<float>>& results = resultBlocks[current];
        std::vector<long long>& lineTrusted = trustedBlocks[current];
        const auto work = [&](int t) {
            Worker& worker = workers[static_cast<size_t>(t)];
            for (size_t i = first + static_cast<size_t>(t); i < last; i += static_cast<size_t>(threadCount)) {
                const long long already = known != nullptr ? known->IndexOf(lines[i]) : -1;
                if (already >= 0) {
                    results[i - first] = known->separations[static_cast<size_t>(already)];
                    worker.trusted += known->trusted[static_cast<size_t>(already)];
                    continue;
                }
                const Band& band = block[i - first];
                worker.match.MatchLine(band.rows.data(), static_cast<int>(band.rows.size()), band.centre, worker.matches);
                long long trusted = 0;
                for (size_t x = 0; x < worker.matches.trusted.size(); ++x) {
                    if (!worker.matches.trusted[x]) continue;
                    ++trusted;
                    if (worker.keepTrusted) worker.trustedSeparations.push_back(worker.matches.separation[x]);
                }
                worker.trusted += trusted;
                lineTrusted[i - first] = trusted;
                CyclopeanSeparations(worker.matches, width, plan.medianLength, fallback, results[i - first]);
            }
        };
        std::vector<std::thread> running;
        for (int t = 0; t < threadCount; ++t) running.emplace_back(work, t);
        if (last < lines.size()) next = read(last, blocks[1 - current]);
        const Status handed = hand(handFirst, handLast, 1 - current);
        for (std::thread& thread : running) thread.join();
        if (!handed) return handed;
        if (!next) return next;
        handFirst = first, handLast = last;
        current = 1 - current;
    }
    return hand(handFirst, handLast, 1 - current);
}

}  // namespace

Status SampleTolerantLines(PictureRows& picture, SampledRows& samples)
{
    const int height = picture.height();
    std::vector<int> rows;
    const auto bandsOf = [&](const std::vector<int>& lines) {
        for (int y : lines) {
            for (int r = std::max(0, y - kBandHalfHeight); r <= std::min(height - 1, y + kBandHalfHeight); ++r) rows.push_back(r);
        }
    };
    bandsOf(ProfiledLines(height));
    bandsOf(PassLines(height, StepFor(height, kSampledLines)));
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return samples.Read(picture, std::move(rows));
}

Status SampleRepeatsExactly(const SampledRows& samples, int repeat, int threads, bool& exact)
{
    // Each sampled pixel's tolerant match over the range that repeat
    // suggests, and whether the pixel equals its partner there exactly: in
    // our own pictures all but the pixels by depth edges do, in a blended
    // or compressed copy not many more than chance gives (a JPEG copy of
    // black-and-white dots, a fifth). The lines are shared among the
    // threads, their counts added up.
    const int width = samples.width();
    const std::vector<int> lines = ProfiledLines(samples.height());
    const int threadCount = std::min(SearchThreadsFor(threads), std::max(static_cast<int>(lines.size()), 1));
    struct Counts {
        long long usable = 0, equal = 0, usableOff = 0, equalOff = 0;
        Status status = Status::Ok();
    };
    std::vector<Counts> counts(static_cast<size_t>(threadCount));
    const auto work = [&](int t) {
        Counts& mine = counts[static_cast<size_t>(t)];
        TolerantMatch match(width, TolerantRangeFor(repeat), TolerantWindow{});
        std::vector<const uint8_t*> rows;
        LineMatches matches;
        for (size_t i = static_cast<size_t>(t); i < lines.size(); i += static_cast<size_t>(threadCount)) {
            int centre = 0;
            mine.status = samples.BandOf(lines[i], kBandHalfHeight, rows, centre);
            if (!mine.status) return;
            match.MatchLine(rows.data(), static_cast<int>(rows.size()), centre, matches);
            const uint8_t* line = rows[static_cast<size_t>(centre)];
            for (int x = 0; x < width; ++x) {
                if (!matches.usable[static_cast<size_t>(x)]) continue;
                const int s = static_cast<int>(std::lround(matches.separation[static_cast<size_t>(x)]));
                const int partner = matches.rightward[static_cast<size_t>(x)] ? x + s : x - s;
                if (partner < 0 || partner >= width) continue;
                const bool same = std::equal(line + 3 * x, line + 3 * x + 3, line + 3 * partner);
                ++mine.usable;
                mine.equal += same;
                if (s != repeat) ++mine.usableOff, mine.equalOff += same;
            }
        }
    };
    std::vector<std::thread> running;
    for (int t = 1; t < threadCount; ++t) running.emplace_back(work, t);
    work(0);
    for (std::thread& thread : running) thread.join();
    // A band that cannot be read fails with the one read that failed,
    // whichever thread met it.
    for (const Counts& c : counts)
        if (!c.status) return c.status;
    long long usable = 0, equal = 0, usableOff = 0, equalOff = 0;
    for (const Counts& c : counts) usable += c.usable, equal += c.equal, usableOff += c.usableOff, equalOff += c.equalOff;
    // The pixels off the first columns' repeat must hold too: the far plane
    // of an anti-aliased picture may repeat exactly and its shapes not.
    exact = usable > 0 && equal * 100 >= usable * kLeastExactPercent &&
            (usableOff * 20 < usable || equalOff * 100 >= usableOff * kLeastExactOffPercent);
    return Status::Ok();
}

Status ProfilePicture(const SampledRows& samples, int threads, RepeatProfile::Finding& repeat)
{
    // The sampled lines' bands are all in (a few dozen, whatever the
    // height), and weighed on the threads.
    const std::vector<int> lines = ProfiledLines(samples.height());
    std::vector<std::vector<const uint8_t*>> bands(lines.size());
    std::vector<int> centres(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        Status read = samples.BandOf(lines[i], kBandHalfHeight, bands[i], centres[i]);
        if (!read) return read;
    }
    // Each line is weighed in a few parts of its pixels, so that the threads
    // share the work evenly; each pixel counts as it does in a whole line.
    const int width = samples.width();
    const int crew = std::max(SearchThreadsFor(threads), 1);
    const int lineCount = std::max(static_cast<int>(bands.size()), 1);
    const int parts = std::clamp((4 * crew + lineCount - 1) / lineCount, 1, 16);
    // The pixels a line weighs lie a largest shift from its left end and a
    // window from its right: the parts share those.
    const int weighedFirst = RepeatProfile(width).largestShift() + kProfileHalfWindow;
    const int weighedEnd = std::max(width - kProfileHalfWindow, weighedFirst);
    const size_t pieces = bands.size() * static_cast<size_t>(parts);
    const int threadCount = std::min(crew, std::max(static_cast<int>(pieces), 1));
    std::vector<RepeatProfile> profiles(static_cast<size_t>(threadCount), RepeatProfile(width));
    const auto work = [&](int t) {
        for (size_t p = static_cast<size_t>(t); p < pieces; p += static_cast<size_t>(threadCount)) {
            const size_t i = p / static_cast<size_t>(parts);
            const int part = static_cast<int>(p % static_cast<size_t>(parts));
            const long long span = weighedEnd - weighedFirst;
            const int firstPixel = part == 0 ? 0 : weighedFirst + static_cast<int>(span * part / parts);
            const int endPixel = part + 1 == parts ? width : weighedFirst + static_cast<int>(span * (part + 1) / parts);
            profiles[static_cast<size_t>(t)].WeighLine(bands[i].data(), static_cast<int>(bands[i].size()), centres[i],
                                                       firstPixel, endPixel);
        }
    };
    std::vector<std::thread> running;
    for (int t = 1; t < threadCount; ++t) running.emplace_back(work, t);
    work(0);
    for (std::thread& thread : running) thread.join();
    // The lines are kept in the order the profile has always had them: as
    // dealt to min(threads, lines) threads one line at a time, each
    // thread's in turn (Find sums over them in that order).
    RepeatProfile whole(width);
    const size_t dealt = static_cast<size_t>(std::min(crew, lineCount));
    for (size_t t = 0; t < dealt; ++t)
        for (size_t i = t; i < bands.size(); i += dealt) whole.KeepLine(bands[i][static_cast<size_t>(centres[i])]);
    for (const RepeatProfile& profile : profiles) whole.Merge(profile);
    profiles[0] = whole;
    repeat = profiles[0].Find();
    return Status::Ok();
}

Status RevealTolerantly(PictureRows& picture, SampledRows& samples, const RevealRequest& request,
                        const RepeatProfile::Finding& found, LevelRows& levels, RevealSummary& summary)
{
    const int width = picture.width();
    const int height = picture.height();
    summary.patternFound = found.repeats;
    const std::vector<uint8_t> flat(static_cast<size_t>(width), 0);
    if (!found.repeats) {
        for (int y = 0; y < height; ++y) {
            Status written = levels.WriteRow(flat.data());
            if (!written) return written;
        }
        return Status::Ok();
    }
    const Plan plan = PlanFor(found.separation, found.nearest);
    const int threads = SearchThreadsFor(request.threads);
    std::vector<Worker> workers(static_cast<size_t>(threads), Worker(width, plan));
    const float far = static_cast<float>(found.separation);

    // The stretch, on a sample of the lines.
    for (Worker& worker : workers) worker.keepTrusted = true;
    std::vector<float> sample;
    const int sampleStep = StepFor(height, kSampledLines);
    VerticalMedian sampleMedians([&](int y) { return sampleStep == 1 || y % sampleStep == sampleStep / 2; },
                                 plan.verticalHalfHeight);
    const auto keep = [&](const std::vector<float>& separations) {
        sample.insert(sample.end(), separations.begin(), separations.end());
        return Status::Ok();
    };
    // Its lines are among the samples, already read.
    KeptBands kept(samples, kBandHalfHeight);
    // Its lines' separations are kept for the depth's pass, which has the
    // same lines among its own (a few hundred of them, whatever the height).
    MatchedLines matched;
    Status sampled = Pass(kept, width, height, plan, sampleStep, far,
                          [&](int y, const std::vector<float>& separations) { return sampleMedians.Add(y, separations, keep); },
                          workers, nullptr, &matched);
    if (sampled) sampled = sampleMedians.Finish(keep);
    if (!sampled) return sampled;
    samples.Release();
    // A picture that only seemed to repeat (a smooth texture matching
    // itself here and there by chance) has few trusted matches.
    long long trustedSample = 0;
    for (const Worker& worker : workers) trustedSample += worker.trusted;
    if (sample.empty() || trustedSample * 100 < static_cast<long long>(sample.size()) * kLeastTrustedPercent) {
        summary.patternFound = false;
        for (int y = 0; y < height; ++y) {
            Status written = levels.WriteRow(flat.data());
            if (!written) return written;
        }
        return Status::Ok();
    }
    const auto percentileOf = [](std::vector<float>& values, double share) {
        const size_t at = static_cast<size_t>(share * static_cast<double>(values.size() - 1));
        std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
        return static_cast<double>(values[at]);
    };
    const auto percentile = [&](double share) { return percentileOf(sample, share); };
    // The stretch runs between the trusted matches' separations: a match
    // that merely beat the others somewhere in a smooth texture does not set
    // the far or near end.
    std::vector<float> trusted;
    for (Worker& worker : workers) {
        trusted.insert(trusted.end(), worker.trustedSeparations.begin(), worker.trustedSeparations.end());
        worker.trustedSeparations = {};
        worker.keepTrusted = false;
        worker.trusted = 0;
    }
    CleanRecipe recipe;
    if (trusted.empty()) trusted.push_back(static_cast<float>(found.separation));
    recipe.nearest = percentileOf(trusted, kStretchShare);
    recipe.farthest = percentileOf(trusted, 1.0 - kStretchShare);
    // A single plane (all but kPlaneOutliers of its separations within a
    // pixel) is flat, the far plane: there is no depth to stretch, and a
    // few patches that repeat a little better at another separation are
    // chance, not shapes.
    if (percentile(1.0 - kPlaneOutliers) - percentile(kPlaneOutliers) < kLeastStretch) recipe.nearest = recipe.farthest - 1e6;
    const CleanRecipe stretch = recipe;
    if (recipe.farthest - recipe.nearest < kLeastStretch) recipe.nearest = recipe.farthest - 1e6;

    std::vector<uint8_t> row(static_cast<size_t>(width));
    VerticalMedian medians([](int) { return true; }, plan.verticalHalfHeight);
    const auto write = [&](const std::vector<float>& separations) {
        LevelsOf(separations, recipe, row.data());
        return levels.WriteRow(row.data());
    };
    Status revealed = picture.Restart();
    if (!revealed) return revealed;
    RowStream stream(picture, plan.window.halfHeight);
    revealed = Pass(stream, width, height, plan, 1, far,
                           [&](int y, const std::vector<float>& separations) { return medians.Add(y, separations, write); },
                           workers, &matched);
    if (revealed) revealed = medians.Finish(write);
    for (const Worker& worker : workers) summary.unambiguous += worker.trusted;
    summary.smallestSeparation = static_cast<int>(std::lround(stretch.nearest));
    summary.largestSeparation = static_cast<int>(std::lround(stretch.farthest));
    return revealed;
}

}  // namespace miragedots
