#include "reveal/ShiftScan.h"
#include "reveal/VectorClones.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace miragedots {

namespace {

// The loops below are compiled for AVX2 too (reveal/VectorClones.h).

// Cost is the narrowest unsigned type whose largest value exceeds every
// window sum; that largest value stands for "not tried yet".
template <typename Cost>
class ShiftScanOf final : public ShiftScan {
public:
    ShiftScanOf(int width, const SearchOptions& options)
        : ShiftScan(width, options),
          options_(options),
          mismatches_(static_cast<size_t>(width)),
          sum_(static_cast<size_t>(width)),
          centreMismatches_(static_cast<size_t>(width)),
          centreSum_(static_cast<size_t>(width)),
          partial_{std::vector<Cost>(static_cast<size_t>(width)), std::vector<Cost>(static_cast<size_t>(width))},
          bestCost_(static_cast<size_t>(width)),
          runnerUpCost_(options.weighRunnersUp ? static_cast<size_t>(width) : 0),
          forwardCost_(static_cast<size_t>(width)),
          bestIndex_(static_cast<size_t>(width)),
          forwardIndex_(static_cast<size_t>(width))
    {
    }

    void Scan(const uint8_t* const* rows, int rowCount, int centre, uint16_t* best, uint8_t* clear,
              uint16_t* forward) override
    {
        Split(rows, rowCount);
        std::fill(bestCost_.begin(), bestCost_.end(), kNotTried);
        std::fill(runnerUpCost_.begin(), runnerUpCost_.end(), kNotTried);
        std::fill(forwardCost_.begin(), forwardCost_.end(), kNotTried);
        std::fill(best, best + width_, 0);
        std::fill(forward, forward + width_, 0);
        // Over a range of fewer than 256 separations the search keeps each
        // pixel's best as a byte (1 for the smallest separation, 0 for none),
        // which the vector loops take twice as many of at a time.
        const bool narrow = options_.range.largest - options_.range.smallest < 255;
        if (narrow) {
            std::fill(bestIndex_.begin(), bestIndex_.end(), uint8_t{0});
            std::fill(forwardIndex_.begin(), forwardIndex_.end(), uint8_t{0});
        }
        const auto keepWith = [&]<bool kRunnersUp>(int s, bool summing) {
            if (narrow) {
                const uint8_t index = static_cast<uint8_t>(s - options_.range.smallest + 1);
                if (summing) return KeepBetterSumming<uint8_t, kRunnersUp>(s, bestIndex_.data(), forwardIndex_.data(), index);
                return KeepBetter<uint8_t, kRunnersUp>(s, bestIndex_.data(), forwardIndex_.data(), index);
            }
            if (summing) return KeepBetterSumming<uint16_t, kRunnersUp>(s, best, forward, static_cast<uint16_t>(s));
            return KeepBetter<uint16_t, kRunnersUp>(s, best, forward, static_cast<uint16_t>(s));
        };
        const auto keep = [&](int s, bool summing) {
            if (options_.weighRunnersUp) return keepWith.template operator()<true>(s, summing);
            return keepWith.template operator()<false>(s, summing);
        };
        // Windows that reach past the line's right side are not in the
        // table: any separation may hold there.
        const int h = options_.window.halfLength;
        const int unlisted = std::max(width_ - h, 0);
        std::fill(anyAt_.begin(), anyAt_.begin() + unlisted, uint8_t{0});
        std::fill(anyAt_.begin() + unlisted, anyAt_.end(), uint8_t{1});
        const int unlistedRightOf = std::clamp(width_ - h - options_.range.largest / 2, 0, width_);
        std::fill(anyRightOf_.begin(), anyRightOf_.begin() + unlistedRightOf, uint8_t{0});
        std::fill(anyRightOf_.begin() + unlistedRightOf, anyRightOf_.end(), uint8_t{1});
        for (int s = options_.range.smallest; s <= options_.range.largest; ++s) {
            const bool fraction = 2 * s <= options_.range.largest;
            CountMismatches(rowCount, centre, s, fraction);
            if (!fraction && 2 * options_.window.halfLength + 1 == kUsualLength) {
                // No sums to keep for the exactness: they are made on the way.
                keep(s, true);
                continue;
            }
            if (!SumAlongWindow(s, mismatches_.data(), sum_.data())) continue;
            keep(s, false);
            if (fraction) {
                SumAlongWindow(s, centreMismatches_.data(), centreSum_.data());
                KeepExactness(s);
            }
        }
        if (narrow) {
            Widen(bestIndex_.data(), best, width_, options_.range.smallest - 1);
            Widen(forwardIndex_.data(), forward, width_, options_.range.smallest - 1);
        }
        // A match that fails in more than a quarter of the window is no
        // match, however much better than the others it is (as in noise).
        const long long fullCost =
            static_cast<long long>(rowCount - 1 + options_.window.centreWeight) * (2 * options_.window.halfLength + 1);
        for (int x = 0, width = width_; x < width; ++x) {
            clear[x] = best[x] != 0 && static_cast<long long>(bestCost_[static_cast<size_t>(x)]) * 4 <= fullCost;
        }
    }

    void TallyRunnersUp(RepeatEvidence& evidence) const override
    {
        for (size_t x = 0; x < runnerUpCost_.size(); ++x) {
            const Cost runnerUp = runnerUpCost_[x];
            if (runnerUp == kNotTried) continue;  // no rival tried
            ++evidence.weighed;
            evidence.clearlyBest += ClearlyBetter(bestCost_[x], runnerUp);
        }
    }

private:
    static constexpr Cost kNotTried = std::numeric_limits<Cost>::max();
    static constexpr int kUsualLength = 2 * SearchWindow{}.halfLength + 1;

    // One byte array per row and colour component.
    void Split(const uint8_t* const* rows, int rowCount)
    {
        planes_.resize(3 * static_cast<size_t>(rowCount) * static_cast<size_t>(width_));
        for (int r = 0; r < rowCount; ++r) SplitRow(rows[r], width_, Plane(r, 0), Plane(r, 1), Plane(r, 2));
    }

    // Separate, so that the compiler takes the planes as distinct.
    MIRAGEDOTS_VECTOR_CLONES static void SplitRow(const uint8_t* __restrict rgb, int width, uint8_t* __restrict red,
                                                  uint8_t* __restrict green, uint8_t* __restrict blue)
    {
        for (int x = 0; x < width; ++x) {
            red[x] = rgb[3 * x];
            green[x] = rgb[3 * x + 1];
            blue[x] = rgb[3 * x + 2];
        }
    }

    uint8_t* Plane(int row, int component)
    {
        return planes_.data() + (3 * static_cast<size_t>(row) + static_cast<size_t>(component)) * static_cast<size_t>(width_);
    }

    // mismatches_[i]: the weighted count of rows in which pixel s + i
    // differs from pixel i; with `centreToo`, centreMismatches_[i]: 1 where
    // it does in the searched line.
    void CountMismatches(int rowCount, int centre, int s, bool centreToo)
    {
        // Pixels differ when a component differs by at least `least`.
        if (options_.threshold >= 255) {
            std::fill(mismatches_.begin(), mismatches_.end(), Cost{0});
            std::fill(centreMismatches_.begin(), centreMismatches_.end(), Cost{0});
            return;
        }
        const uint8_t least = static_cast<uint8_t>(std::max(options_.threshold + 1, 0));
        if (least == 1) {
            CountMismatchesOf<true>(rowCount, centre, s, centreToo, least);
        } else {
            CountMismatchesOf<false>(rowCount, centre, s, centreToo, least);
        }
    }

    // 1 where pixel i + s differs from pixel i, else 0; exactly: in any
    // component at all, which takes fewer instructions.
    template <bool kExactly>
    static uint8_t DiffersAt(const uint8_t* __restrict red, const uint8_t* __restrict green,
                             const uint8_t* __restrict blue, int i, int s, uint8_t least)
    {
        if constexpr (kExactly) {
            return static_cast<uint8_t>((red[i + s] != red[i]) | (green[i + s] != green[i]) | (blue[i + s] != blue[i]));
        } else {
            const uint8_t dr = red[i + s] > red[i] ? red[i + s] - red[i] : red[i] - red[i + s];
            const uint8_t dg = green[i + s] > green[i] ? green[i + s] - green[i] : green[i] - green[i + s];
            const uint8_t db = blue[i + s] > blue[i] ? blue[i + s] - blue[i] : blue[i] - blue[i + s];
            return std::max(dr, std::max(dg, db)) >= least;
        }
    }

    // m[i]: the weights of the three rows (red, green, blue planes in turn)
    // in which pixel i + s differs from pixel i. Each plane a parameter of
    // its own, so that the compiler takes them as distinct and needs no
    // test of overlap.
    template <bool kExactly>
    MIRAGEDOTS_VECTOR_CLONES static void CountThreeRows(Cost* __restrict m, int n, int s, uint8_t least, Cost w0, Cost w1,
                                                        Cost w2, const uint8_t* __restrict red0,
                                                        const uint8_t* __restrict green0, const uint8_t* __restrict blue0,
                                                        const uint8_t* __restrict red1, const uint8_t* __restrict green1,
                                                        const uint8_t* __restrict blue1, const uint8_t* __restrict red2,
                                                        const uint8_t* __restrict green2, const uint8_t* __restrict blue2)
    {
        if constexpr (kExactly) {
            // Where all three components are equal, as the comparisons'
            // masks give it, without turning them round.
            const auto same = [s](const uint8_t* __restrict red, const uint8_t* __restrict green,
                                  const uint8_t* __restrict blue, int i) {
                return (red[i + s] == red[i]) & (green[i + s] == green[i]) & (blue[i + s] == blue[i]);
            };
            for (int i = 0; i < n; ++i) {
                m[i] = static_cast<Cost>((same(red0, green0, blue0, i) ? Cost{0} : w0) +
                                         (same(red1, green1, blue1, i) ? Cost{0} : w1) +
                                         (same(red2, green2, blue2, i) ? Cost{0} : w2));
            }
        } else {
            for (int i = 0; i < n; ++i) {
                m[i] = static_cast<Cost>((DiffersAt<false>(red0, green0, blue0, i, s, least) ? w0 : Cost{0}) +
                                         (DiffersAt<false>(red1, green1, blue1, i, s, least) ? w1 : Cost{0}) +
                                         (DiffersAt<false>(red2, green2, blue2, i, s, least) ? w2 : Cost{0}));
            }
        }
    }

    template <bool kExactly>
    MIRAGEDOTS_VECTOR_CLONES void CountMismatchesOf(int rowCount, int centre, int s, bool centreToo, uint8_t least)
    {
        const int n = width_ - s;
        Cost* __restrict m = mismatches_.data();
        if (rowCount == 3) {
            // The usual window's three rows in one pass, the count stored once.
            const auto weight = [&](int r) { return static_cast<Cost>(r == centre ? options_.window.centreWeight : 1); };
            CountThreeRows<kExactly>(m, n, s, least, weight(0), weight(1), weight(2), Plane(0, 0), Plane(0, 1), Plane(0, 2),
                                     Plane(1, 0), Plane(1, 1), Plane(1, 2), Plane(2, 0), Plane(2, 1), Plane(2, 2));
        } else {
            std::fill(m, m + n, Cost{0});
        }
        for (int r = 0; r < rowCount && rowCount != 3; ++r) {
            const Cost weight = static_cast<Cost>(r == centre ? options_.window.centreWeight : 1);
            const uint8_t* __restrict red = Plane(r, 0);
            const uint8_t* __restrict green = Plane(r, 1);
            const uint8_t* __restrict blue = Plane(r, 2);
            for (int i = 0; i < n; ++i) {
                m[i] = static_cast<Cost>(m[i] + (DiffersAt<kExactly>(red, green, blue, i, s, least) ? weight : Cost{0}));
            }
        }
        if (!centreToo) return;
        Cost* __restrict c = centreMismatches_.data();
        const uint8_t* __restrict red = Plane(centre, 0);
        const uint8_t* __restrict green = Plane(centre, 1);
        const uint8_t* __restrict blue = Plane(centre, 2);
        for (int i = 0; i < n; ++i) c[i] = DiffersAt<kExactly>(red, green, blue, i, s, least);
    }

    // into[i]: from[i] (per pixel, from s on) summed over the window's
    // 2 h + 1 pixels from i on, for the windows within the line. The length
    // is split into powers of two, each power's sums made from the previous
    // one's.
    MIRAGEDOTS_VECTOR_CLONES bool SumAlongWindow(int s, const Cost* from, Cost* into)
    {
        const int n = width_ - s;
        const int length = 2 * options_.window.halfLength + 1;
        const int windows = n - length + 1;
        if (windows <= 0) return false;
        Cost* __restrict sum = into;
        if (length == kUsualLength) {
            // The usual window in one pass: its pixels added up directly.
            const Cost* __restrict pixels = from;
            for (int i = 0; i < windows; ++i) {
                Cost total = 0;
                for (int k = 0; k < kUsualLength; ++k) total = static_cast<Cost>(total + pixels[i + k]);
                sum[i] = total;
            }
            return true;
        }
        const Cost* span = from;  // sums over `spanLength` pixels
        int spanLength = 1;
        int offset = 0;
        bool started = false;
        int spare = 0;
        for (int bits = length;;) {
            if (bits & 1) {
                const Cost* __restrict part = span + offset;
                if (started) {
                    for (int i = 0; i < windows; ++i) sum[i] = static_cast<Cost>(sum[i] + part[i]);
                } else {
                    std::copy(part, part + windows, sum);
                    started = true;
                }
                offset += spanLength;
            }
            bits >>= 1;
            if (bits == 0) break;
            Cost* __restrict doubled = partial_[static_cast<size_t>(spare)].data();
            const Cost* __restrict half = span;
            const int count = n - 2 * spanLength + 1;
            for (int i = 0; i < count; ++i) doubled[i] = static_cast<Cost>(half[i] + half[i + spanLength]);
            span = doubled;
            spare = 1 - spare;
            spanLength *= 2;
        }
        return true;
    }

    // Ascending separations with strict improvement: ties keep the smaller.
    // `separation` is what best and forward hold for s.
    // With kRunnersUp, each pixel's runner-up cost too: the fewest
    // mismatches of a rival separation, any but the best below twice the
    // best (as many as the best's where two tie). Multiples of the best are
    // no rivals: wherever the depth holds, a pattern repeats at them too.
    // Scanning separations upwards, a new best makes the old best (the
    // fewest mismatches of all smaller separations) the runner-up; a
    // separation then counts while it lies below twice the best so far,
    // and one left out could not have been fewer than the old best's.
    static Cost RunnerUp(Cost runnerUp, Cost best, Cost cost, bool rival)
    {
        return cost < best ? best : std::min(runnerUp, rival ? cost : runnerUp);
    }

    // Best indices above this are separations s is below twice of.
    template <typename Index>
    Index RivalsAbove(int s) const
    {
        // A byte index is the separation less smallest - 1.
        const int base = sizeof(Index) == 1 ? options_.range.smallest - 1 : 0;
        return static_cast<Index>(std::max(s / 2 - base, 0));
    }

    template <typename Index, bool kRunnersUp>
    MIRAGEDOTS_VECTOR_CLONES void KeepBetter(int s, Index* best, Index* forward, Index separation)
    {
        const int h = options_.window.halfLength;
        const int windows = width_ - s - 2 * h;
        const Cost* __restrict sum = sum_.data();
        // The window starting at s + i is centred on x = s + h + i, whose
        // partner on the left is x - s = h + i.
        Cost* __restrict bestCost = bestCost_.data() + s + h;
        Cost* __restrict runnerUpCost = runnerUpCost_.data() + (kRunnersUp ? s + h : 0);
        const Index rivalsAbove = RivalsAbove<Index>(s);
        Index* __restrict bestSeparation = best + s + h;
        Cost* __restrict forwardCost = forwardCost_.data() + h;
        Index* __restrict forwardSeparation = forward + h;
        for (int i = 0; i < windows; ++i) {
            const Cost cost = sum[i];
            if constexpr (kRunnersUp) {
                runnerUpCost[i] = RunnerUp(runnerUpCost[i], bestCost[i], cost, bestSeparation[i] > rivalsAbove);
            }
            const bool better = cost < bestCost[i];
            bestCost[i] = better ? cost : bestCost[i];
            bestSeparation[i] = better ? separation : bestSeparation[i];
            const bool betterForward = cost < forwardCost[i];
            forwardCost[i] = betterForward ? cost : forwardCost[i];
            forwardSeparation[i] = betterForward ? separation : forwardSeparation[i];
        }
    }

    // KeepBetter over the usual window's sums, each made as it is needed.
    template <typename Index, bool kRunnersUp>
    MIRAGEDOTS_VECTOR_CLONES void KeepBetterSumming(int s, Index* best, Index* forward, Index separation)
    {
        const int h = options_.window.halfLength;
        const int windows = width_ - s - 2 * h;
        const Cost* __restrict pixels = mismatches_.data();
        Cost* __restrict bestCost = bestCost_.data() + s + h;
        Cost* __restrict runnerUpCost = runnerUpCost_.data() + (kRunnersUp ? s + h : 0);
        const Index rivalsAbove = RivalsAbove<Index>(s);
        Index* __restrict bestSeparation = best + s + h;
        Cost* __restrict forwardCost = forwardCost_.data() + h;
        Index* __restrict forwardSeparation = forward + h;
        for (int i = 0; i < windows; ++i) {
            Cost cost = 0;
            for (int k = 0; k < kUsualLength; ++k) cost = static_cast<Cost>(cost + pixels[i + k]);
            if constexpr (kRunnersUp) {
                runnerUpCost[i] = RunnerUp(runnerUpCost[i], bestCost[i], cost, bestSeparation[i] > rivalsAbove);
            }
            const bool better = cost < bestCost[i];
            bestCost[i] = better ? cost : bestCost[i];
            bestSeparation[i] = better ? separation : bestSeparation[i];
            const bool betterForward = cost < forwardCost[i];
            forwardCost[i] = betterForward ? cost : forwardCost[i];
            forwardSeparation[i] = betterForward ? separation : forwardSeparation[i];
        }
    }

    // A byte's separation: `base` more than it, 0 for none.
    MIRAGEDOTS_VECTOR_CLONES static void Widen(const uint8_t* __restrict indices, uint16_t* __restrict separations,
                                               int width, int base)
    {
        for (int x = 0; x < width; ++x) {
            separations[x] = static_cast<uint16_t>(indices[x] == 0 ? 0 : indices[x] + base);
        }
    }

    MIRAGEDOTS_VECTOR_CLONES void KeepExactness(int s)
    {
        const int h = options_.window.halfLength;
        const int windows = width_ - s - 2 * h;
        const Cost* __restrict sum = sum_.data();
        const Cost* __restrict centreSum = centreSum_.data();
        uint8_t* __restrict exactly = exactness_.data() +
                                      static_cast<size_t>(s - options_.range.smallest) * static_cast<size_t>(width_) + s + h;
        for (int i = 0; i < windows; ++i) {
            // kFails 0, kAsk 1, kHolds 2, without branches.
            const uint8_t centreHolds = centreSum[i] == 0;
            const uint8_t allHold = sum[i] == 0;
            exactly[i] = static_cast<uint8_t>(centreHolds + (centreHolds & allHold));
        }
        // The window at x = s + h + i, and the one right of x - s.
        uint8_t* __restrict anyAt = anyAt_.data() + s + h;
        uint8_t* __restrict anyRightOf = anyRightOf_.data() + h;
        for (int i = 0; i < windows; ++i) {
            anyAt[i] |= exactly[i];
            anyRightOf[i] |= exactly[i];
        }
    }

    SearchOptions options_;
    std::vector<uint8_t> planes_;
    std::vector<Cost> mismatches_;
    std::vector<Cost> sum_;
    std::vector<Cost> centreMismatches_;
    std::vector<Cost> centreSum_;
    std::vector<Cost> partial_[2];
    std::vector<Cost> bestCost_;
    std::vector<Cost> runnerUpCost_;  // with weighRunnersUp only
    std::vector<Cost> forwardCost_;
    std::vector<uint8_t> bestIndex_;
    std::vector<uint8_t> forwardIndex_;
};

}  // namespace

ShiftScan::ShiftScan(int width, const SearchOptions& options) : width_(width), smallest_(options.range.smallest)
{
    const int fractions = options.range.largest / 2 - options.range.smallest + 1;
    exactness_.resize(static_cast<size_t>(std::max(fractions, 0)) * static_cast<size_t>(width));
    anyAt_.resize(static_cast<size_t>(width));
    anyRightOf_.resize(static_cast<size_t>(width));
}

std::unique_ptr<ShiftScan> ShiftScan::For(int width, int rowCount, const SearchOptions& options)
{
    const long long largest = (rowCount - 1LL + options.window.centreWeight) * (2LL * options.window.halfLength + 1);
    if (largest < std::numeric_limits<uint8_t>::max()) return std::make_unique<ShiftScanOf<uint8_t>>(width, options);
    if (largest < std::numeric_limits<uint16_t>::max()) return std::make_unique<ShiftScanOf<uint16_t>>(width, options);
    return std::make_unique<ShiftScanOf<uint32_t>>(width, options);
}

}  // namespace miragedots
