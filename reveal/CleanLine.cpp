#include "reveal/CleanLine.h"

#include <algorithm>
#include <cmath>

namespace miragedots {

namespace {

// How many of the n values from `sorted` on are below v: the place v takes
// among them. Counted without a branch over the whole window (a few dozen
// at most), which costs less than a search whose every step is a guess.
size_t PlaceAmong(const float* sorted, size_t n, float v)
{
    size_t below = 0;
    for (size_t i = 0; i < n; ++i) below += sorted[i] < v ? 1 : 0;
    return below;
}

}  // namespace

void MedianOfFloats(std::vector<float>& values, int length)
{
    // The window's values are kept sorted as it slides: the leaving value
    // taken out and the entering one put in, the values between them moved
    // up or down by one.
    const int width = static_cast<int>(values.size());
    const int half = std::max(length, 1) / 2;
    if (half == 0 || width == 0) return;
    const std::vector<float> copy = values;
    std::vector<float> window;
    window.reserve(static_cast<size_t>(2 * half + 1));
    int first = 0, last = -1;  // the window's span in `copy`
    for (int x = 0; x < width; ++x) {
        const int wantFirst = std::max(x - half, 0), wantLast = std::min(x + half, width - 1);
        // Along the line's middle one value leaves as one enters.
        while (last < wantLast && first < wantFirst) {
            const float leaving = copy[static_cast<size_t>(first++)];
            const float entering = copy[static_cast<size_t>(++last)];
            if (entering == leaving) continue;  // the window holds what it held
            float* sorted = window.data();
            const size_t n = window.size();
            const size_t at = PlaceAmong(sorted, n, leaving);  // a value equal to the leaving one
            if (entering > leaving) {
                const size_t to = PlaceAmong(sorted, n, entering) - 1;
                for (size_t k = at; k < to; ++k) sorted[k] = sorted[k + 1];
                sorted[to] = entering;
            } else {
                const size_t to = PlaceAmong(sorted, n, entering);
                for (size_t k = at; k > to; --k) sorted[k] = sorted[k - 1];
                sorted[to] = entering;
            }
        }
        while (last < wantLast) {
            const float v = copy[static_cast<size_t>(++last)];
            window.insert(std::upper_bound(window.begin(), window.end(), v), v);
        }
        while (first < wantFirst) {
            const float v = copy[static_cast<size_t>(first++)];
            window.erase(std::lower_bound(window.begin(), window.end(), v));
        }
        values[static_cast<size_t>(x)] = window[window.size() / 2];
    }
}

namespace {

// Where the gap [first, end) between known separations has its step from
// the left side's to the right side's: at its start where the left side is
// the nearer or as near (the gap is the farther right side's), else a
// quarter of the way in. Stereograms differ at a far surface's meeting
// with a nearer one on its right. A generator that hides from each eye
// what the nearer surface hides from it leaves the gap to the far surface
// (the nearer one starts at the gap's right end); one that links each
// pixel to a single partner on its left (the commoner kind: the simple
// programs, the published study's, ours without hidden surfaces) keeps the
// far pairs up to the step and leaves the nearer surface's first pixels
// unseen (it starts at the gap's left end). Three quarters of the gap go
// to the nearer side: on the classic linking generator's cylinder and the
// study's pictures this beat both the middle and the whole gap (which
// over-reaches where a generator reads its depth other than halfway
// between the eyes' pixels). A quarter rounded up goes to the far side, so
// a gap of one along a slope stays the far side's. A nearer patch narrower
// than the gap (a texture matching itself at a second separation, here
// and there) is no surface to be widened: its gap stays the far side's.
int StepInGap(const std::vector<float>& separations, int first, int end, float none)
{
    const int width = static_cast<int>(separations.size());
    const float left = separations[static_cast<size_t>(first - 1)], right = separations[static_cast<size_t>(end)];
    if (left <= right) return first;
    // The nearer side's extent: up to the first separation past the middle
    // of the two sides' (its own gaps counted in).
    const float half = 0.5f * (left + right);
    int last = end;
    while (last < width && (separations[static_cast<size_t>(last)] == none || separations[static_cast<size_t>(last)] < half)) ++last;
    return last - end >= end - first ? first + (end - first + 3) / 4 : end;
}

}  // namespace

void CyclopeanSeparations(const LineMatches& matches, int width, int medianLength, float fallback,
                          std::vector<float>& separations)
{
    // Where several matches meet at one position the nearer one (the
    // smaller separation) is what both eyes see. A contested match only
    // takes a position no other reaches: in the background it is most often
    // a chance match beside a true one, and at the right-hand edge of a
    // nearer surface a pair whose left pixel the far surface's pairs share,
    // where nothing else lies. Contested ones are kept negative until all
    // are in.
    constexpr float kNone = 1e30f;
    separations.assign(static_cast<size_t>(width), kNone);
    const bool crossChecked = matches.contested.size() == static_cast<size_t>(width);
    for (const bool contested : {false, true}) {
        for (int x = 0; x < width; ++x) {
            if (!matches.usable[static_cast<size_t>(x)]) continue;
            if (crossChecked && (matches.contested[static_cast<size_t>(x)] != 0) != contested) continue;
            const float s = matches.separation[static_cast<size_t>(x)];
            const double middle = matches.rightward[static_cast<size_t>(x)] ? x + s / 2.0 : x - s / 2.0;
            const int u = static_cast<int>(std::lround(middle));
            if (u < 0 || u >= width) continue;
            float& place = separations[static_cast<size_t>(u)];
            if (!contested) place = std::min(place, s);
            else if (place == kNone || place < 0) place = -std::min(place == kNone ? s : -place, s);
        }
        if (!crossChecked) break;
    }
    for (float& place : separations) place = std::abs(place);
    // Gaps take the farther of their two sides, but for a gap where a far
    // surface on the left meets a nearer one on its right, which is split
    // between the two (StepInGap). The line's ends, which no pair's middle
    // reaches, are taken for the far plane.
    int x = 0;
    while (x < width) {
        if (separations[static_cast<size_t>(x)] != kNone) { ++x; continue; }
        int end = x;
        while (end < width && separations[static_cast<size_t>(end)] == kNone) ++end;
        const float left = x > 0 ? separations[static_cast<size_t>(x - 1)] : kNone;
        const float right = end < width ? separations[static_cast<size_t>(end)] : kNone;
        if (left == kNone || right == kNone) {
            std::fill(separations.begin() + x, separations.begin() + end, fallback);
        } else {
            const int step = StepInGap(separations, x, end, kNone);
            std::fill(separations.begin() + x, separations.begin() + step, std::max(left, right));
            std::fill(separations.begin() + step, separations.begin() + end, right);
        }
        x = end;
    }
    MedianOfFloats(separations, medianLength);
}

namespace {

// Orders a and b.
inline void Order(float& a, float& b)
{
    const float low = std::min(a, b);
    b = std::max(a, b);
    a = low;
}

// The median of `count` (3, 5 or 7) lines at each pixel, by the networks
// of compare-exchanges that leave the middle value in the middle (the 7's
// and 5's as in Devillard's "Fast median search"), branch-free so that the
// loops are vectorised.
void MedianOfLines(const std::vector<float>* const* lines, int count, std::vector<float>& out)
{
    const size_t width = out.size();
    float* m = out.data();
    if (count == 3) {
        const float *p0 = lines[0]->data(), *p1 = lines[1]->data(), *p2 = lines[2]->data();
        for (size_t x = 0; x < width; ++x) {
            float a = p0[x], b = p1[x], c = p2[x];
            Order(a, b), Order(b, c), Order(a, b);
            m[x] = b;
        }
    } else if (count == 5) {
        const float *p0 = lines[0]->data(), *p1 = lines[1]->data(), *p2 = lines[2]->data(), *p3 = lines[3]->data(),
                    *p4 = lines[4]->data();
        for (size_t x = 0; x < width; ++x) {
            float v0 = p0[x], v1 = p1[x], v2 = p2[x], v3 = p3[x], v4 = p4[x];
            Order(v0, v1), Order(v3, v4), Order(v0, v3), Order(v1, v4), Order(v1, v2), Order(v2, v3), Order(v1, v2);
            m[x] = v2;
        }
    } else {
        const float *p0 = lines[0]->data(), *p1 = lines[1]->data(), *p2 = lines[2]->data(), *p3 = lines[3]->data(),
                    *p4 = lines[4]->data(), *p5 = lines[5]->data(), *p6 = lines[6]->data();
        for (size_t x = 0; x < width; ++x) {
            float v0 = p0[x], v1 = p1[x], v2 = p2[x], v3 = p3[x], v4 = p4[x], v5 = p5[x], v6 = p6[x];
            Order(v0, v5), Order(v0, v3), Order(v1, v6), Order(v2, v4), Order(v0, v1), Order(v3, v5), Order(v2, v6);
            Order(v2, v3), Order(v3, v6), Order(v4, v5), Order(v1, v4), Order(v1, v3), Order(v3, v4);
            m[x] = v3;
        }
    }
}

}  // namespace

Status VerticalMedian::EmitNext(const Emit& emit)
{
    const Line& line = held_[emitted_];
    const int row = line.row;
    ++emitted_;
    if (!wanted_(row)) return Status::Ok();
    // The lines of rows row - h .. row + h among those held (a run of
    // consecutive rows, oldest first); a missing one counts as the line.
    const std::vector<float>* lines[2 * kLongestVerticalHalf + 1];
    const int h = halfHeight_;
    for (int d = -h; d <= h; ++d) lines[d + h] = &line.separations;
    for (const Line& other : held_)
        if (other.row >= row - h && other.row <= row + h) lines[other.row - row + h] = &other.separations;
    middle_.resize(line.separations.size());
    MedianOfLines(lines, 2 * h + 1, middle_);
    return emit(middle_);
}

Status VerticalMedian::Add(int row, const std::vector<float>& separations, const Emit& emit)
{
    // A held line is complete once the rows below it are in, or will not
    // come (this row is past them, or the run of rows broke).
    const bool broken = !held_.empty() && row != held_.back().row + 1;
    while (emitted_ < held_.size() && (broken || held_[emitted_].row + halfHeight_ < row)) {
        Status emitted = EmitNext(emit);
        if (!emitted) return emitted;
    }
    if (broken) held_.clear(), emitted_ = 0;
    // Lines given out are kept only while a line still to come needs them.
    size_t drop = 0;
    while (drop < emitted_ && held_[drop].row < row - 2 * halfHeight_) ++drop;
    held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(drop));
    emitted_ -= drop;
    held_.push_back(Line{row, separations});
    return Status::Ok();
}

Status VerticalMedian::Finish(const Emit& emit)
{
    while (emitted_ < held_.size()) {
        Status emitted = EmitNext(emit);
        if (!emitted) return emitted;
    }
    held_.clear();
    emitted_ = 0;
    return Status::Ok();
}

void LevelsOf(const std::vector<float>& separations, const CleanRecipe& recipe, uint8_t* levels)
{
    const double span = std::max(recipe.farthest - recipe.nearest, 1e-6);
    for (size_t x = 0; x < separations.size(); ++x) {
        const double level = 255.0 * (recipe.farthest - separations[x]) / span;
        levels[x] = static_cast<uint8_t>(std::clamp(std::lround(level), 0L, 255L));
    }
}

}  // namespace miragedots
