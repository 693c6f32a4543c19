/*
 * Tallies certain separations in a histogram and derives from it a range without the rare values
 * and tails; total_ must move with counts_, since the floor for rare values comes from it.
 */
#include "reveal/SeparationCounts.h"

#include <algorithm>

namespace miragedots {

void SeparationCounts::Add(const uint16_t* separations, const uint8_t* certain, int width)
{
    for (int x = 0; x < width; ++x) {
        if (certain[x]) ++counts_[separations[x]], ++total_;
    }
}

void SeparationCounts::AddRuns(const uint16_t* separations, const uint8_t* certain, int width, int leastRun)
{
    for (int x = 0; x < width;) {
        int end = x + 1;
        while (end < width && certain[end] && certain[x] && separations[end] == separations[x]) ++end;
        // With leastRun 4, certain separations 90 90 90 90 91 add 4 to 90 and nothing to 91. An
        // uncertain pixel ends a run and is stepped over alone.
        if (certain[x] && end - x >= leastRun) counts_[separations[x]] += end - x, total_ += end - x;
        x = end;
    }
}

void SeparationCounts::Merge(const SeparationCounts& other)
{
    for (size_t s = 0; s < counts_.size(); ++s) counts_[s] += other.counts_[s];
    total_ += other.total_;
}

SearchRange SeparationCounts::Range(double share, int searched) const
{
    // With 80000 pixels counted over 100 separations the floor is 200, so a separation needs 201
    // to count.
    const long long floor = total_ / (4 * std::max<long long>(searched, 1));
    auto counted = [&](int s) { return counts_[static_cast<size_t>(s)] > floor ? counts_[static_cast<size_t>(s)] : 0; };
    long long total = 0;
    for (int s = 0; s <= kPatternWidthRange.maximum; ++s) total += counted(s);
    const long long skip = static_cast<long long>(share * static_cast<double>(total));
    int low = 0;
    // With skip 50 and counts of 30 at 80 and 40 at 81, low stops at 81, as 70 exceeds 50. A skip
    // of 0 still passes empty separations; with nothing counted both ends are the maximum.
    for (long long seen = 0; low < kPatternWidthRange.maximum && seen + counted(low) <= skip; ++low) seen += counted(low);
    int high = kPatternWidthRange.maximum;
    for (long long seen = 0; high > low && seen + counted(high) <= skip; --high) seen += counted(high);
    return SearchRange{low, high};
}

}  // namespace miragedots
