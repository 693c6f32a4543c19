#include "scene/NearestSites.h"

#include <cstddef>


namespace miragedots::scene {
namespace {

constexpr int32_t kNone = -1;

// Down each column: the row of the nearest site in the same column.
void NearestInColumns(int width, int height, const std::vector<uint8_t>& isSite, std::vector<int32_t>& row)
{
    for (int x = 0; x < width; ++x) {
        int32_t last = kNone;
        for (int y = 0; y < height; ++y) {
            const size_t at = size_t(y) * size_t(width) + size_t(x);
            if (isSite[at]) last = y;
            row[at] = last;
        }
        last = kNone;
        for (int y = height - 1; y >= 0; --y) {
            const size_t at = size_t(y) * size_t(width) + size_t(x);
            if (isSite[at]) last = y;
            const int32_t above = row[at];
            if (last != kNone && (above == kNone || last - y < y - above)) row[at] = last;
        }
    }
}

// Along one row: each pixel's nearest (column, row) site given, for every
// column, the nearest site in that column (f(q) = its squared distance
// from the row). The lower envelope of the parabolas (x - q)^2 + f(q) over
// the columns q that hold a site. Where two parabolas meet is a fraction,
// kept and compared exactly in whole numbers: a rounded meeting point could
// keep a parabola that is nowhere the lowest.
class RowEnvelope {
public:
    explicit RowEnvelope(int width) : column_(size_t(width)), start_(size_t(width)), cost_(size_t(width)) {}

    void Solve(int y, int width, int32_t* row)
    {
        int count = 0;
        for (int q = 0; q < width; ++q) {
            if (row[q] == kNone) continue;
            const int64_t dy = y - row[q];
            cost_[size_t(q)] = dy * dy;
            Fraction meet{};
            while (count > 0) {
                meet = Meet(column_[size_t(count - 1)], q);
                if (count == 1 || Later(meet, start_[size_t(count - 1)])) break;
                --count;
            }
            column_[size_t(count)] = q;
            start_[size_t(count)] = meet;  // unused for the first parabola
            ++count;
        }
        if (count == 0) return;  // no site in any column: every entry stays kNone
        sitesRow_.assign(row, row + width);
        int k = 0;
        for (int x = 0; x < width; ++x) {
            while (k + 1 < count && Before(start_[size_t(k + 1)], x)) ++k;
            const int q = column_[size_t(k)];
            row[x] = int32_t(int64_t(sitesRow_[size_t(q)]) * width + q);
        }
    }

private:
    struct Fraction {
        int64_t numerator;
        int64_t denominator;  // above 0
    };

    // Where the parabolas of columns p < q meet.
    Fraction Meet(int p, int q) const
    {
        const int64_t fp = cost_[size_t(p)] + int64_t(p) * p;
        const int64_t fq = cost_[size_t(q)] + int64_t(q) * q;
        return {fq - fp, 2 * int64_t(q - p)};
    }
    static bool Later(const Fraction& a, const Fraction& b)
    {
        return a.numerator * b.denominator > b.numerator * a.denominator;
    }
    static bool Before(const Fraction& a, int x) { return a.numerator < int64_t(x) * a.denominator; }

    std::vector<int> column_;      // the envelope's parabolas, left to right
    std::vector<Fraction> start_;  // where each begins to be the lowest
    std::vector<int64_t> cost_;    // f(q) of the columns with a site
    std::vector<int32_t> sitesRow_;
};

}  // namespace

std::vector<int32_t> NearestSites(int width, int height, const std::vector<uint8_t>& isSite)
{
    std::vector<int32_t> nearest(size_t(width) * size_t(height), kNone);
    if (width <= 0 || height <= 0) return nearest;
    NearestInColumns(width, height, isSite, nearest);
    RowEnvelope envelope(width);
    for (int y = 0; y < height; ++y) envelope.Solve(y, width, nearest.data() + size_t(y) * size_t(width));
    return nearest;
}

}  // namespace miragedots::scene
