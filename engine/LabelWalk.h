#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "NearbyLabels.h"
#include "RandomGenerator.h"
#include "SeparationTable.h"

namespace miragedots {

// A second way to make a random-dot line, for noisy depth: there the
// pattern grows or shrinks at nearly every pixel, in no order a processor
// can predict, and keeping the pattern (LineSynthesizer's stack of fresh
// runs) costs a mispredicted branch or two a pixel. This walk keeps no
// pattern at all; it gives the same values and advances the generator the
// same way.
//
// Before pixel x the pattern's entries stand in for pixels x - L .. x - 1
// (L its length), counting fresh entries by the place they hold, and pixel
// x receives the entry standing for pixel x - s, s its separation. Call
// x - s pixel x's label. That entry is still pixel (x - s)'s own, and pixel
// x repeats it, exactly when the label exceeds every label before it and
// -1 (places below 0 are the first pattern's). Otherwise the entry is a
// fresh one: the latest growth that covered the place handed it out, which
// is the growth at pixel y + 1 for the latest y < x whose label is at least
// x's (y = -1: the first pattern). Its index is created(y) + label(x) -
// label(y + 1), created(y) counting the indices made up to pixel y.
//
// So a pixel costs a running maximum, a backward search, which is short in
// noisy depth and made for sixteen pixels at a time beforehand, and one jump
// of the generator.
class LabelWalk {
public:
    // `path`: how the nearby search compares (tests try each one).
    explicit LabelWalk(NearbyPath path = BestNearbyPath());

    // Labels are 16-bit and a line's indices stay below 2^25 up to this width.
    static constexpr int kMaxWidth = 8191;

    // Whether a line's depth changes enough, on average two levels a pixel,
    // for this walk to be the faster one.
    static bool Suits(const uint8_t* depth, int width);

    // A line in two steps. Label reads the depth of a line of 1..kMaxWidth
    // pixels whose pattern starts at the separation of its first pixel and
    // returns the number of indices the line creates; it needs no generator.
    uint32_t Label(const uint8_t* depth, int width, const SeparationTable& table);

    // Then Walk makes the labelled line's values; a fresh index's value is
    // valueOf(its draw of the generator). Returns false, leaving `random`
    // alone, when the searches of this line run long (long steady ramps of
    // depth, which this walk is not for); the line is then to be made the
    // other way.
    template <class ValueOf>
    bool Walk(const ValueOf& valueOf, RandomGenerator& random, uint8_t* values);

    // The number of indices the labelled line creates.
    uint32_t created() const { return total_; }
    // How the last Label compared (the way asked for, or Plain where that
    // way does not run here).
    NearbyPath nearbyPathTaken() const { return nearbyPathTaken_; }

    // Both steps.
    template <class ValueOf>
    bool Synthesize(const uint8_t* depth, int width, const SeparationTable& table, const ValueOf& valueOf,
                    RandomGenerator& random, uint8_t* values, uint32_t& created)
    {
        created = Label(depth, width, table);
        return Walk(valueOf, random, values);
    }

private:
    // Pixels searched before the walk: the nearest answer within this many.
    static constexpr int kNearby = kNearbyLabels;
    // Room before label 0: a search reads sixteen labels below -1.
    static constexpr int kPadding = 32;
    static_assert(kPadding >= kNearbyLabels);
    static constexpr int kLowBits = 9;
    static constexpr int kHighBits = 7;
    static constexpr uint32_t kLowMask = (1u << kLowBits) - 1;

    int SearchFurther(int x, int label, int& budget) const;
    uint32_t StateAfter(uint32_t draws) const
    {
        const uint32_t low = lowStates_[draws & kLowMask];
        return kHighJumps[draws >> (2 * kLowBits)].Apply(kMidJumps[(draws >> kLowBits) & kLowMask].Apply(low));
    }

    std::vector<int16_t> labelStore_;    // kPadding entries, the line, kNearbyOverrun more
    std::vector<int32_t> createdStore_;  // created(-1) = 0, then one a pixel
    std::vector<uint8_t> nearby_;        // see FindNearbyLabels
    NearbyPath nearbyPath_;
    NearbyPath nearbyPathTaken_ = NearbyPath::Plain;
    int16_t* labels_ = nullptr;
    int32_t* created_ = nullptr;
    int width_ = 0;                      // the labelled line's
    uint32_t total_ = 0;                 // indices the labelled line creates

    static constexpr auto kLowJumps = JumpTable<1u << kLowBits>();                           // n steps
    static constexpr auto kMidJumps = JumpTable<1u << kLowBits>(uint64_t{1} << kLowBits);    // n * 2^9
    static constexpr auto kHighJumps = JumpTable<1u << kHighBits>(uint64_t{1} << (2 * kLowBits));  // n * 2^18
    std::array<uint32_t, 1u << kLowBits> lowStates_;  // the line's first 512 states
};

template <class ValueOf>
bool LabelWalk::Walk(const ValueOf& valueOf, RandomGenerator& random, uint8_t* values)
{
    const uint32_t origin = random.state();
    for (size_t k = 0; k < lowStates_.size(); ++k) lowStates_[k] = kLowJumps[k].Apply(origin);
    const int width = width_;
    const int16_t* labels = labels_;
    const int32_t* createdUpTo = created_;
    const uint8_t* nearby = nearby_.data();
    int latest = -1;                              // the highest label so far, or -1
    int highest = std::numeric_limits<int>::min();  // the highest label so far
    int budget = 2 * width;                        // further searches, in groups of sixteen
    for (int x = 0; x < width; ++x) {
        const int label = labels[x];
        if (label > latest) {
            values[x] = values[label];
            latest = label;
            highest = label;
            continue;
        }
        int y = x - (kNearby + 1) + nearby[x];
        if (nearby[x] == 0) [[unlikely]] {
            // Above every real label the entry belongs to the first pattern.
            y = label > highest ? -1 : SearchFurther(x, label, budget);
            if (budget < 0) return false;
        }
        highest = std::max(highest, label);
        const uint32_t draws = static_cast<uint32_t>(createdUpTo[y] + label - labels[y + 1]) + 1;
        values[x] = static_cast<uint8_t>(valueOf(RandomGenerator::ResultOf(StateAfter(draws))));
    }
    random.set_state(StateAfter(total_));
    return true;
}

}  // namespace miragedots
