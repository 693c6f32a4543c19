/*
 * Finds, for each label in a line, the nearest earlier label at least as large, coded so that a
 * nearer one gives a larger byte and 0 means none. A scalar loop goes label by label, while the
 * two vector loops work in whole groups and so run past the width. The build settles which loops
 * exist; the processor is asked whether the AVX2 one may run. FindNearbyLabels checks this again
 * and otherwise falls back to the scalar loop.
 */
#include "NearbyLabels.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define MIRAGEDOTS_X86 1
#endif

namespace miragedots {
namespace {

constexpr int kNearby = kNearbyLabels;
// The last group can start as late as width - 1, and then writes up to nearby[width + 14].
static_assert(kNearbyOverrun >= 16, "the AVX2 comparisons handle sixteen pixels at once");

void FindPlain(const int16_t* labels, int width, uint8_t* nearby)
{
    for (int x = 0; x < width; ++x) {
        uint8_t found = 0;
        // The search goes outward and stops at the first hit, so distance 1 gives 16 and distance
        // 16 gives 1.
        for (int distance = 1; distance <= kNearby && found == 0; ++distance) {
            if (labels[x - distance] >= labels[x]) found = static_cast<uint8_t>(kNearby + 1 - distance);
        }
        nearby[x] = found;
    }
}

#if defined(__SSE2__)
// Eight pixels at a time: each distance is one comparison of eight labels,
// and the nearest hit keeps the largest code.
void FindSse2(const int16_t* labels, int width, uint8_t* nearby)
{
    const __m128i one = _mm_set1_epi16(1);
    for (int x = 0; x < width; x += 8) {
        // SSE2 compares 16-bit lanes for greater-than but not for greater-or-equal, so one is
        // taken off first: an earlier 5 counts for a label of 5 because 5 > 4.
        const __m128i below = _mm_sub_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(labels + x)), one);
        __m128i best = _mm_setzero_si128();
        for (int distance = kNearby; distance >= 1; --distance) {
            const __m128i earlier = _mm_loadu_si128(reinterpret_cast<const __m128i*>(labels + x - distance));
            const __m128i code = _mm_set1_epi16(static_cast<short>(kNearby + 1 - distance));
            best = _mm_max_epi16(best, _mm_and_si128(_mm_cmpgt_epi16(earlier, below), code));
        }
        // Codes are at most 16, so narrowing them to bytes changes none. At width 10 the second
        // pass writes nearby[8] to nearby[15].
        _mm_storel_epi64(reinterpret_cast<__m128i*>(nearby + x), _mm_packus_epi16(best, best));
    }
}
#endif

#if defined(MIRAGEDOTS_X86)
// The attribute allows AVX2 instructions in this function whatever the build targets, so HasAvx2
// must hold before a call.
__attribute__((target("avx2"))) void FindAvx2(const int16_t* labels, int width, uint8_t* nearby)
{
    const __m256i one = _mm256_set1_epi16(1);
    for (int x = 0; x < width; x += 16) {
        const __m256i below =
            _mm256_sub_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(labels + x)), one);
        __m256i best = _mm256_setzero_si256();
        for (int distance = kNearby; distance >= 1; --distance) {
            const __m256i earlier = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(labels + x - distance));
            const __m256i code = _mm256_set1_epi16(static_cast<short>(kNearby + 1 - distance));
            best = _mm256_max_epi16(best, _mm256_and_si256(_mm256_cmpgt_epi16(earlier, below), code));
        }
        // Packing works within each half; the permute puts the halves' bytes side by side.
        const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(best, best), 0xD8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(nearby + x), _mm256_castsi256_si128(packed));
    }
}
#endif

}  // namespace

#if defined(MIRAGEDOTS_X86)
namespace {
// Asked once; the processor's features are read before any use.
bool HasAvx2()
{
    static const bool hasAvx2 = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return hasAvx2;
}
}  // namespace
#endif

NearbyPath BestNearbyPath()
{
#if defined(MIRAGEDOTS_X86)
    if (HasAvx2()) return NearbyPath::Avx2;
#endif
#if defined(__SSE2__)
    return NearbyPath::Sse2;
#else
    return NearbyPath::Plain;
#endif
}

bool NearbyPathRuns(NearbyPath path)
{
    switch (path) {
    case NearbyPath::Plain: return true;
#if defined(__SSE2__)
    case NearbyPath::Sse2: return true;
#endif
#if defined(MIRAGEDOTS_X86)
    case NearbyPath::Avx2: return HasAvx2();
#endif
    // Also taken for a path whose case is not compiled into this build.
    default: return false;
    }
}

NearbyPath FindNearbyLabels(const int16_t* labels, int width, uint8_t* nearby, NearbyPath path)
{
    switch (path) {
#if defined(MIRAGEDOTS_X86)
    case NearbyPath::Avx2:
        // Without AVX2 the plain loop takes over, not SSE2, and the return value says so.
        if (!HasAvx2()) break;
        FindAvx2(labels, width, nearby);
        return NearbyPath::Avx2;
#endif
#if defined(__SSE2__)
    case NearbyPath::Sse2:
        FindSse2(labels, width, nearby);
        return NearbyPath::Sse2;
#endif
    default:
        break;
    }
    FindPlain(labels, width, nearby);
    return NearbyPath::Plain;
}

}  // namespace miragedots
