#pragma once

namespace miragedots {

// Whether a picture repeats at all, told by how often a pixel's best
// separation beats its rivals by a clear margin. In a stereogram a pixel's
// own separation matches (all but) exactly and the others no better than
// chance; in noise the best is only the luckiest of many chance matches,
// with the next luckiest close behind; in a flat colour every separation
// matches alike. The rivals are the separations below twice the best: a
// pattern repeats at its multiples too wherever the depth holds.
//
// The best beats the runner-up (the rival with the fewest mismatches)
// clearly when its window holds fewer than a quarter of the runner-up's
// mismatches: any mismatch at all against an exact best, so that sparse
// dots count too.
inline bool ClearlyBetter(long long best, long long runnerUp) { return best * 4 < runnerUp; }

struct RepeatEvidence {
    long long weighed = 0;      // pixels that had two separations or more to choose from
    long long clearlyBest = 0;  // those whose best beat the runner-up clearly

    void Merge(const RepeatEvidence& other)
    {
        weighed += other.weighed;
        clearlyBest += other.clearlyBest;
    }

    // A picture repeats when at least kLeastClearShare of its weighed pixels
    // have a clear best. Measured on the reveal tests' pictures: random
    // black-and-white or colour dots of several sizes 0 to 0.13 % (a single
    // line of black-and-white dots, with no line above or below to outvote
    // chance, 6 %), a flat colour none weighed at all; our own stereograms of
    // every style and mapping 71 to 81 %, the classic generator's 17 %
    // (blended dots) to 33 %. Sparse random dots (one in twenty) reach 25 %
    // and pass for a pattern: a blank window that matches at a single
    // separation counts as a clear best.
    bool ShowsARepeat() const { return weighed > 0 && clearlyBest >= weighed * kLeastClearShare / 100; }
    static constexpr long long kLeastClearShare = 10;  // percent
};

}  // namespace miragedots
