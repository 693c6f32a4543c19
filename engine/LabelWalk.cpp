/*
 * Prepares a noisy depth line for the walk that makes its values without keeping a pattern. Suits
 * sums the depth changes to decide whether a line qualifies; Label turns depths into labels and
 * running index counts and has the nearby answers worked out. Walk then reads these arrays,
 * calling SearchFurther where the nearby answer is missing, so Label must come first for each
 * line.
 */
#include "LabelWalk.h"

#include "NearbyLabels.h"

#include <bit>
#include <cstdlib>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace miragedots {

LabelWalk::LabelWalk(NearbyPath path) : nearbyPath_(path) {}

bool LabelWalk::Suits(const uint8_t* depth, int width)
{
    if (width < 2 || width > kMaxWidth) return false;
    uint64_t change = 0;
    int x = 1;
#if defined(__SSE2__)
    __m128i sums = _mm_setzero_si128();
    for (; x + 16 <= width; x += 16) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(depth + x));
        const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(depth + x - 1));
        sums = _mm_add_epi64(sums, _mm_sad_epu8(here, before));
    }
    uint64_t halves[2];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(halves), sums);
    change = halves[0] + halves[1];
#endif
    for (; x < width; ++x) change += static_cast<uint64_t>(std::abs(depth[x] - depth[x - 1]));
    return change >= 2 * static_cast<uint64_t>(width);
}

// Labels, index counts and the nearby answers of a line.
uint32_t LabelWalk::Label(const uint8_t* depth, int width, const SeparationTable& table)
{
    const size_t needed = static_cast<size_t>(width) + kPadding + kNearbyOverrun;
    // One test covers all three stores because they grow together. The pointers below are taken
    // again for every line, as growing may move the storage.
    if (labelStore_.size() < needed) {
        labelStore_.assign(needed, 0);
        createdStore_.assign(static_cast<size_t>(width) + 1, 0);
        nearby_.assign(static_cast<size_t>(width) + kNearbyOverrun, 0);
    }
    labels_ = labelStore_.data() + kPadding;
    created_ = createdStore_.data() + 1;
    // Below -1 no search ever stops; -1 stops every one.
    std::fill(labelStore_.begin(), labelStore_.begin() + kPadding - 1, std::numeric_limits<int16_t>::min());
    labels_[-1] = std::numeric_limits<int16_t>::max();
    created_[-1] = 0;

    const int start = table[depth[0]];
    int32_t count = start;
    int before = start;
    for (int x = 0; x < width; ++x) {
        const int separation = table[depth[x]];
        labels_[x] = static_cast<int16_t>(x - separation);
        // Only growth creates indices. Separations 60, 62, 61, 63 give counts 60, 62, 62, 64 and
        // labels -60, -61, -59, -60.
        count += std::max(separation - before, 0);
        created_[x] = count;
        before = separation;
    }
    width_ = width;
    total_ = static_cast<uint32_t>(count);
    nearbyPathTaken_ = FindNearbyLabels(labels_, width, nearby_.data(), nearbyPath_);
    return total_;
}

// The latest y < x - 16 whose label is at least `label`, sixteen labels at
// a time; the label at -1 stops every search. Each group searched costs one
// from `budget`.
int LabelWalk::SearchFurther(int x, int label, int& budget) const
{
    const int16_t* labels = labels_;
    for (int top = x - (kNearby + 1);; top -= 16) {
        // Running out leaves the budget negative, which is how Walk tells this -1 from a genuine
        // answer of -1.
        if (--budget < 0) return -1;
#if defined(__SSE2__)
        const __m128i below = _mm_set1_epi16(static_cast<short>(label - 1));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(labels + top - 7));
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(labels + top - 15));
        const uint32_t found = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpgt_epi16(low, below))) |
                               (static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpgt_epi16(high, below))) << 16);
        // Each label owns two mask bits, so halving the highest set bit gives its place in the
        // group. With top 83 and highest bit 27, the answer is 68 + 13 = 81.
        if (found != 0) return top - 15 + (31 - std::countl_zero(found)) / 2;
#else
        for (int y = top; y > top - 16; --y) {
            if (labels[y] >= label) return y;
        }
#endif
    }
}

}  // namespace miragedots
