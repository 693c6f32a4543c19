#include "reveal/RepeatProfile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <cstdlib>

#include "engine/GenerationSettings.h"
#include "reveal/TolerantMatch.h"
#include "reveal/VectorClones.h"

namespace miragedots {

SearchRange TolerantRangeFor(int repeat)
{
    return SearchRange{std::max(kLeastTolerantShift, repeat / 2 + 1), repeat + repeat / 12 + 1};
}

RepeatProfile::RepeatProfile(int width)
    : width_(std::max(width, 0)),
      largest_(std::min(width_ / 2, kLargestProfiledShift)),
      repeats_(static_cast<size_t>(std::max(largest_ + 1, 0)), 0)
{
}

MIRAGEDOTS_VECTOR_CLONES void RepeatProfile::Differences(const std::vector<std::vector<int32_t>>& greys, int centre, int shift, int first, int end,
                                std::vector<int32_t>& prefix) const
{
    // Colour sums (0 to 765) stand for the colours here: the profile only
    // needs to tell where the picture repeats, the search compares colours.
    // prefix[x + 1 - first] sums the differences from `first` up to x; a
    // window's sum is the same whichever pixel the sums start from.
    const int count = end - first;
    std::fill(prefix.begin(), prefix.begin() + count + 1, 0);
    int32_t* d = prefix.data() + 1 - first;
    const int from = std::max(first, shift);
    for (size_t r = 0; r < greys.size(); ++r) {
        const int32_t* g = greys[r].data();
        const int32_t weight = 2 - std::min(std::abs(static_cast<int>(r) - centre), 1);
        for (int x = from; x < end; ++x) d[x] += weight * std::abs(g[x] - g[x - shift]);
    }
    for (int x = first; x < end; ++x) d[x] += d[x - 1];
}

double RepeatProfile::DifferenceAt(double shift) const
{
    // The mean colour difference of each kept line's pixels with the point
    // `shift` to their left, taken between pixels by linear interpolation.
    const int whole = static_cast<int>(std::floor(shift));
    const double part = shift - whole;
    double sum = 0;
    long long count = 0;
    for (const std::vector<uint8_t>& line : kept_) {
        for (int x = whole + 1; x < width_; ++x) {
            for (int c = 0; c < 3; ++c) {
                const double left = line[static_cast<size_t>(3 * (x - whole - 1) + c)];
                const double right = line[static_cast<size_t>(3 * (x - whole) + c)];
                sum += std::abs(line[static_cast<size_t>(3 * x + c)] - (right * (1 - part) + left * part));
            }
            ++count;
        }
    }
    return count == 0 ? 0.0 : sum / static_cast<double>(count);
}

double RepeatProfile::EndsDifferenceAt(double shift) const
{
    // As DifferenceAt, over each kept line's first and last few pixels,
    // each with the point `shift` inwards of it.
    const int whole = static_cast<int>(std::floor(shift));
    const double part = shift - whole;
    const int span = std::clamp(width_ / kEndsShare, 1, width_);
    if (whole + 1 >= width_) return 0.0;
    double sum = 0;
    long long count = 0;
    const auto at = [](const std::vector<uint8_t>& line, int x, int c) { return static_cast<double>(line[static_cast<size_t>(3 * x + c)]); };
    for (const std::vector<uint8_t>& line : kept_) {
        for (int x = 0; x < span && x + whole + 1 < width_; ++x)
            for (int c = 0; c < 3; ++c)
                sum += std::abs(at(line, x, c) - (at(line, x + whole, c) * (1 - part) + at(line, x + whole + 1, c) * part)), ++count;
        for (int x = std::max(width_ - span, whole + 1); x < width_; ++x)
            for (int c = 0; c < 3; ++c)
                sum += std::abs(at(line, x, c) - (at(line, x - whole, c) * (1 - part) + at(line, x - whole - 1, c) * part)), ++count;
    }
    return count == 0 ? 0.0 : sum / static_cast<double>(count);
}

void RepeatProfile::Merge(const RepeatProfile& other)
{
    kept_.insert(kept_.end(), other.kept_.begin(), other.kept_.end());
    lines_ += other.lines_;
    for (size_t s = 0; s < repeats_.size(); ++s) repeats_[s] += other.repeats_[s];
    repeating_ += other.repeating_;
    weighedPixels_ += other.weighedPixels_;
}

void RepeatProfile::AddLine(const uint8_t* const* rows, int rowCount, int centre)
{
    KeepLine(rows[centre]);
    WeighLine(rows, rowCount, centre, 0, width_);
}

void RepeatProfile::KeepLine(const uint8_t* line)
{
    ++lines_;
    kept_.emplace_back(line, line + 3 * static_cast<size_t>(width_));
}

void RepeatProfile::WeighLine(const uint8_t* const* rows, int rowCount, int centre, int firstPixel, int endPixel)
{
    if (largest_ < kLeastTolerantShift) return;
    // Each pixel's window differences at every shift are weighed against
    // the largest at any smaller shift (a smooth picture differs little at
    // small shifts). The pixel's repeat is the smallest shift within a
    // little of its lowest, since a repeat holds at its multiples too; it
    // counts when it beats its rivals, the other shifts below twice it, by
    // a clear margin: in noise the best is only the luckiest of many.
    const int h = kProfileHalfWindow;
    const size_t w = static_cast<size_t>(width_);
    // The pixels weighed, and the span their windows cover.
    const int first = std::max(firstPixel, largest_ + h), end = std::min(endPixel, width_ - h);
    if (first >= end) return;
    const int spanFirst = first - h, spanEnd = end + h;
    std::vector<int32_t> prefix(static_cast<size_t>(spanEnd - spanFirst) + 1);
    // The greys the windows and their partners a largest shift to the
    // left reach (a line weighed in parts reads each part's own), and the
    // pixels' figures, kept from `first` on.
    const size_t greysFirst = static_cast<size_t>(std::max(spanFirst - largest_, 0));
    std::vector<std::vector<int32_t>> greys(static_cast<size_t>(rowCount), std::vector<int32_t>(w));
    for (int r = 0; r < rowCount; ++r)
        for (size_t x = greysFirst; x < static_cast<size_t>(spanEnd); ++x)
            greys[static_cast<size_t>(r)][x] = rows[r][3 * x] + rows[r][3 * x + 1] + rows[r][3 * x + 2];
    const size_t n = static_cast<size_t>(end - first);
    std::vector<double> highest(n), lowest(n, 2.0), lowestSum(n, 0.0);
    std::vector<int> lowestShift(n, 0);
    const auto sweep = [&](const auto& visit) {
        std::fill(highest.begin(), highest.end(), 0.0);
        for (int s = kLeastTolerantShift; s <= largest_; ++s) {
            Differences(greys, centre, s, spanFirst, spanEnd, prefix);
            for (int x = first; x < end; ++x) {
                const double sum = static_cast<double>(prefix[static_cast<size_t>(x + h + 1 - spanFirst)] -
                                                       prefix[static_cast<size_t>(x - h - spanFirst)]);
                double& high = highest[static_cast<size_t>(x - first)];
                high = std::max(high, sum);
                visit(x, s, high > 0 ? sum / high : 2.0, sum);
            }
        }
    };
    sweep([&](int x, int s, double value, double sum) {
        const size_t i = static_cast<size_t>(x - first);
        if (value < lowest[i]) lowest[i] = value, lowestSum[i] = sum, lowestShift[i] = s;
    });
    std::vector<int> repeat(n, 0);
    std::vector<double> best(n, 2.0), rival(n, 2.0), before(n, 2.0);
    std::vector<std::array<double, 3>> recent(n, {2.0, 2.0, 2.0});  // the last three shifts' values
    sweep([&](int x, int s, double value, double sum) {
        const size_t i = static_cast<size_t>(x - first);
        if (repeat[i] == 0) {
            // A whole fraction of the lowest shift is the pattern's own
            // repeat where its differences are nearly as small: weighed
            // against less, or further from a whole pixel than the multiple
            // (a repeat of 52.4 pixels is 0.4 off at 52, 0.2 off at 105),
            // it can look worse.
            const int k = s > 0 ? (lowestShift[i] + s / 2) / s : 0;
            const bool fraction = k >= 2 && std::abs(lowestShift[i] - k * s) <= k;
            const bool asLow = value <= 1.25 * lowest[i] + 0.02 ||
                               (fraction && value <= kMostRepeatDepth && sum <= 2.0 * lowestSum[i] + 0.02 * highest[i]);
            if (asLow) {
                repeat[i] = s, best[i] = value, rival[i] = before[i];
            } else {
                // Shifts more than two below the repeat are its rivals.
                before[i] = std::min(before[i], recent[i][0]);
                recent[i] = {recent[i][1], recent[i][2], value};
            }
        } else if (s > repeat[i] + 2 && s < 2 * repeat[i]) {
            rival[i] = std::min(rival[i], value);
        }
    });
    for (int x = first; x < end; ++x) {
        const size_t i = static_cast<size_t>(x - first);
        ++weighedPixels_;
        // A repeat needs rivals enough to beat: shifts of at least
        // kLeastProfiledRepeat.
        if (repeat[i] < kLeastProfiledRepeat || best[i] > kMostRepeatDepth || !(2 * best[i] < rival[i])) continue;
        ++repeats_[static_cast<size_t>(repeat[i])];
        ++repeating_;
    }
}

template <typename Chained>
int RepeatProfile::FarthestDip(int best, int limit, const Chained& chained) const
{
    // The line ends lie on the far plane, so the lines differ clearly less
    // at its separation than at others, however few pixels an object
    // leaves it; where it falls halfway between whole pixels (65.4 pixels
    // in a resized picture) few pixels repeat at either whole shift, and
    // the tally misses it. The lines' differences at every half pixel from
    // the repeat found on, each against the median of those at the same
    // half (taken between pixels, a difference is smoothed), show it.
    if (limit < best + 2) return best;
    const int firstHalf = 2 * best - 1;  // shifts in half pixels
    std::vector<double> values;
    for (int half = firstHalf; half <= 2 * limit; ++half) values.push_back(DifferenceAt(half / 2.0));
    double base[2];
    for (int phase = 0; phase < 2; ++phase) {
        std::vector<double> same;
        for (size_t i = static_cast<size_t>(phase); i < values.size(); i += 2) same.push_back(values[i]);
        std::nth_element(same.begin(), same.begin() + static_cast<std::ptrdiff_t>(same.size() / 2), same.end());
        base[phase] = std::max(same[same.size() / 2], 1e-9);
    }
    const auto ratio = [&](int half) {
        const double value = half >= firstHalf ? values[static_cast<size_t>(half - firstHalf)] : DifferenceAt(half / 2.0);
        return value / base[(half - firstHalf) & 1];
    };
    // Past the dip of the repeat found (a smooth texture's dips are broad)
    // the lines must differ about as much as at an unrelated shift again
    // before another dip counts.
    int rise = 2 * best + 1;
    while (rise <= 2 * limit && ratio(rise) < kLeastDipRise) ++rise;
    double deepest = 2;
    int at = 0;
    for (int half = rise; half <= 2 * limit; ++half) {
        if (ratio(half) < deepest) deepest = ratio(half), at = half;
    }
    // The dip must be clear (the far plane of a resized picture beside a
    // sphere's repeat: 0.67 to 0.72 of the median; a wide box's far plane
    // in a JPEG copy, whose pixels take the far plane's double: 0.49; in
    // the study's other pictures the deepest dip past the repeat found's
    // lies at 0.77 or above, a sphere's separations' doubles), and no
    // separation's double (the lines dip at its half too: those doubles'
    // halves 0.70 to 0.82 of the median, the far planes' 1.0 to 1.06) or
    // chain of two repeats of the tally.
    if (at == 0 || deepest > kMostDipRatio) return best;
    if (at / 4 >= kLeastTolerantShift && ratio(at / 2) < kLeastHalfRatio) return best;
    const int lower = at / 2, upper = (at + 1) / 2;
    const int whole = ratio(2 * lower) <= ratio(2 * upper) ? lower : upper;
    if (whole > limit || chained(whole)) return best;
    return whole;
}

// At quality 60 our own dots at 59 pixels: 8611 pixels take 472, 721 take
// 59 (and 58, 60); a share of one in sixteen keeps them.
constexpr long long kLeastBlockGridShare = 16;

int RepeatProfile::BelowTheBlockGrid(int common) const
{
    // A JPEG copy compresses its 8 by 8 blocks alike where their dots are
    // alike. At the least multiple of the pattern's repeat r that is a
    // multiple of 8 too (8 r for an odd r, 4 r for r = 2 mod 4) the blocks
    // line up, and a copy at quality 75 or below repeats there more nearly
    // than at r itself: most of its pixels take that multiple (our own
    // black-and-white dots at 59 pixels: 3514 of 7000 at 472, 2262 at 59).
    // The repeat is the pattern's where a share of the pixels take it. A
    // multiple of two is left alone: a nearer surface at half the far
    // plane's separation is common, and its double is the far plane.
    if (common % 8 != 0) return common;
    const long long atCommon = repeats_[static_cast<size_t>(common)];
    for (const int k : {4, 8}) {
        if (common % k != 0) continue;
        const int repeat = common / k;
        if (repeat < kLeastProfiledRepeat || std::gcd(repeat, 8) != 8 / k) continue;
        long long around = 0;
        for (int s = std::max(repeat - 1, kLeastTolerantShift); s <= repeat + 1; ++s) around += repeats_[static_cast<size_t>(s)];
        if (around * kLeastBlockGridShare >= atCommon) return repeat;
    }
    return common;
}

RepeatProfile::Finding RepeatProfile::Find() const
{
    Finding finding;
    if (repeating_ == 0) return finding;
    // The commonest repeat, then the far plane's: the largest repeat up to
    // 1.5 times the commonest (beyond lie its multiples) that many pixels
    // share, an eighth as many as the commonest, and that is no chain of
    // two.
    int common = kLeastTolerantShift;
    for (int s = kLeastTolerantShift; s <= largest_; ++s)
        if (repeats_[static_cast<size_t>(s)] > repeats_[static_cast<size_t>(common)]) common = s;
    common = BelowTheBlockGrid(common);
    // A stereogram's repeats crowd around its separations: the commonest
    // and the shifts either side of it hold a share of all the weighed
    // pixels, however few repeat in all (a JPEG copy of a noise picture
    // whose object covers most of it: 9 % repeat, 6 % around the
    // commonest); noise's chance repeats are spread thin (a JPEG copy of
    // blurred noise: 2.4 % repeat, 0.6 % around the commonest).
    long long crowd = 0;
    for (int s = std::max(common - 1, kLeastTolerantShift); s <= std::min(common + 1, largest_); ++s)
        crowd += repeats_[static_cast<size_t>(s)];
    if (static_cast<double>(crowd) < kLeastCrowdShare * static_cast<double>(weighedPixels_)) return finding;
    // A repeat that is, within a pixel, the sum of two shared ones is the
    // chain of two pairs, a pixel's partner's partner (a box at 37 pixels
    // before a far plane at 59 repeats at 74 and 96 too), not a surface.
    const auto shared = [&](int s) {
        return s >= kLeastTolerantShift && s <= largest_ &&
               repeats_[static_cast<size_t>(s)] * 8 >= repeats_[static_cast<size_t>(common)];
    };
    const auto chained = [&](int s) {
        for (int a = kLeastProfiledRepeat; 2 * a <= s + 1; ++a)
            if (shared(a) && (shared(s - a - 1) || shared(s - a) || shared(s - a + 1))) return true;
        return false;
    };
    // Past 1.5 times the commonest repeat, and where a repeat seems a chain
    // of two, the line ends tell: they lie on the far plane, and repeat at
    // its separation far better than at the commonest's where that is a
    // nearer surface's (a wide box at half the far plane's separation, 30
    // pixels for 60: the far plane seems the box's double).
    const double endsAtCommon = EndsDifferenceAt(common);
    const auto endsRepeat = [&](int s) {
        return std::min({EndsDifferenceAt(s - 0.5), EndsDifferenceAt(s), EndsDifferenceAt(s + 0.5)}) < kMostEndsRatio * endsAtCommon;
    };
    int best = common;
    for (int s = std::min(largest_, 2 * common - 1); s > common; --s) {
        if (!shared(s)) continue;
        if (s <= common * 3 / 2 && !chained(s)) { best = s; break; }
        if (endsRepeat(s)) { best = s; break; }
    }
    // Noise spreads its chance repeats over every shift; a stereogram's
    // crowd around its separations.
    const double mean = static_cast<double>(repeating_) / (largest_ - kLeastTolerantShift + 1);
    if (static_cast<double>(repeats_[static_cast<size_t>(common)]) < kLeastRepeatPeak * mean) return finding;
    best = FarthestDip(best, std::min(largest_, common * 3 / 2), chained);
    // Where the far plane's repeat falls between whole pixels its double
    // may lie on one (56.5 pixels, 113), and every pixel take the double:
    // a whole fraction of the repeat that the lines repeat at as well, taken
    // between pixels, is the pattern's own.
    // Only where the lines repeat clearly at the repeat or at the fraction,
    // their differences well below those at a shift unrelated to either:
    // in a copy that kept little of its dots every shift differs nearly
    // alike. At the fraction, since where an object covers most of the
    // lines few of their pixels repeat at the far plane's double (a noise
    // picture's JPEG copy at 56.5 pixels: 0.59 of the differences at 0.6
    // times the double, 0.76 at the double). And only where the line ends,
    // on the far plane, repeat clearly at the fraction too: a box at half
    // the far plane's separation (30 pixels for 59) over most of the lines
    // repeats there as well as the lines do at the far plane, the line
    // ends not (85, as at an unrelated shift, against 28 at the far plane).
    const double atBest = DifferenceAt(best), elsewhere = DifferenceAt(0.6 * best);
    const double endsElsewhere = EndsDifferenceAt(0.6 * best);
    for (int k = 3; k >= 2; --k) {
        const double fraction = static_cast<double>(best) / k;
        if (fraction < kLeastProfiledRepeat) continue;
        const double atFraction = DifferenceAt(fraction);
        const bool clear = std::min(atBest, atFraction) < 0.7 * elsewhere;
        const bool ends = EndsDifferenceAt(fraction) < 0.7 * endsElsewhere;
        if (clear && ends && atFraction <= 1.25 * atBest + 1.0) {
            best = static_cast<int>(std::lround(fraction));
            break;
        }
    }
    finding.repeats = true;
    const SearchRange range = TolerantRangeFor(best);
    long long within = 0;
    for (int s = range.smallest; s <= std::min(range.largest, largest_); ++s) within += repeats_[static_cast<size_t>(s)];
    long long below = 0;
    finding.nearest = range.smallest;
    for (int s = range.smallest; s <= best; ++s) {
        below += repeats_[static_cast<size_t>(s)];
        if (static_cast<double>(below) > kLeastNearShare * static_cast<double>(within)) { finding.nearest = s; break; }
    }
    finding.separation = best;
    finding.unrepeated = 1.0 - static_cast<double>(repeating_) / static_cast<double>(weighedPixels_);
    return finding;
}

}  // namespace miragedots
