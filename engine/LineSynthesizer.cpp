#include "LineSynthesizer.h"

#include <algorithm>

namespace miragedots {

int DensityThresholdOf(int pixelDensity) { return pixelDensity * 16383 / 100; }

int ColorRowOf(int lineIndex, int height)
{
    if (height <= 0) return 1;
    const long long row = 256LL * lineIndex / height + 1;
    return static_cast<int>(std::clamp<long long>(row, 0, 255));
}

DotRule DotRule::For(const GenerationSettings& settings, int lineIndex, int height)
{
    DotRule rule;
    rule.style = settings.outputStyle;
    rule.densityThreshold = DensityThresholdOf(settings.pixelDensity);
    rule.colorRow = ColorRowOf(lineIndex, height);
    return rule;
}

// One element of the pattern deque: either a run of fresh, never-read
// indices index .. index+length-1 whose first draw starts from drawState,
// or a single index that a pixel has already received, with its value.
struct LineSynthesizer::PatternRun {
    uint32_t index;
    uint32_t length;
    uint32_t drawState;
    uint8_t value;
    bool fresh;
};

namespace {

// The deque never holds more elements than live entries, at most the
// largest separation; a power of two lets positions wrap with a mask.
constexpr uint32_t kRingCapacity = 4096;
constexpr uint32_t kRingMask = kRingCapacity - 1;
static_assert(kRingCapacity > LineSynthesizer::kMaxSeparation);

}  // namespace

LineSynthesizer::LineSynthesizer() : ring_(new PatternRun[kRingCapacity])
{
    RandomJump jump;
    const RandomJump one{RandomGenerator::kMultiplier, RandomGenerator::kIncrement};
    for (auto& entry : jumps_) {
        entry = jump;
        jump = {one.multiplier * jump.multiplier, one.multiplier * jump.increment + one.increment};
    }
}

LineSynthesizer::~LineSynthesizer() = default;

template <class ValueOf, bool kRecordIndices>
uint32_t LineSynthesizer::Walk(const uint8_t* depth, int width, const SeparationTable& table,
                               const ValueOf& valueOf, RandomGenerator& random, uint8_t* values,
                               uint32_t* indices)
{
    PatternRun* ring = ring_.get();
    uint32_t head = 0;
    uint32_t count = 0;

    // Line start: the live pattern is 0, 1, ..., L-1, all fresh. depth[0]
    // exists even for an empty line (the margin, or the zero-filled buffer).
    int previous = table[depth[0]];
    uint32_t nextIndex = static_cast<uint32_t>(previous);
    ring[0] = PatternRun{0, nextIndex, random.state(), 0, true};
    count = 1;
    uint32_t frontierState = jumps_[static_cast<size_t>(previous)].Apply(random.state());

    for (int x = 0; x < width; ++x) {
        const int separation = table[depth[x]];
        if (separation < previous) {
            // Drop the entries the next (previous - separation) pixels would
            // have received.
            uint32_t drop = static_cast<uint32_t>(previous - separation);
            while (drop != 0) {
                PatternRun& front = ring[head];
                if (front.length <= drop) {
                    drop -= front.length;
                    head = (head + 1) & kRingMask;
                    --count;
                } else {
                    front.index += drop;
                    front.length -= drop;
                    front.drawState = jumps_[drop].Apply(front.drawState);
                    drop = 0;
                }
            }
        } else if (separation > previous) {
            // The next pixels get fresh indices, then the old pattern resumes.
            const uint32_t grow = static_cast<uint32_t>(separation - previous);
            head = (head - 1) & kRingMask;
            ring[head] = PatternRun{nextIndex, grow, frontierState, 0, true};
            ++count;
            nextIndex += grow;
            frontierState = jumps_[grow].Apply(frontierState);
        }
        previous = separation;

        // Hand the front entry to pixel x and rotate it to the back.
        PatternRun& front = ring[head];
        PatternRun received{front.index, 1, 0, front.value, false};
        if (front.fresh) {
            const uint32_t state = RandomGenerator::Step(front.drawState);
            received.value = valueOf(RandomGenerator::ResultOf(state));
            if (front.length == 1) {
                head = (head + 1) & kRingMask;
                --count;
            } else {
                ++front.index;
                --front.length;
                front.drawState = state;
            }
            ring[(head + count) & kRingMask] = received;
            ++count;
        } else {
            head = (head + 1) & kRingMask;
            ring[(head + count - 1) & kRingMask] = received;
        }
        values[x] = received.value;
        if constexpr (kRecordIndices) indices[x] = received.index;
    }

    random.set_state(frontierState);
    return nextIndex;
}

uint32_t LineSynthesizer::Synthesize(const uint8_t* depth, int width, const SeparationTable& table,
                                     const DotRule& rule, RandomGenerator& random, uint8_t* values,
                                     uint32_t* indices)
{
    const int threshold = rule.densityThreshold;
    const auto run = [&](const auto& valueOf) {
        return indices ? Walk<decltype(valueOf), true>(depth, width, table, valueOf, random, values, indices)
                       : Walk<decltype(valueOf), false>(depth, width, table, valueOf, random, values, nullptr);
    };
    switch (rule.style) {
    case OutputStyle::RandomColorRds:
        return run([](int draw) { return static_cast<uint8_t>(draw & 15); });
    case OutputStyle::CustomColorRds: {
        const uint8_t row = static_cast<uint8_t>(rule.colorRow);
        return run([threshold, row](int draw) { return (draw & 16383) < threshold ? row : uint8_t{0}; });
    }
    default:
        return run([threshold](int draw) { return static_cast<uint8_t>((draw & 16383) < threshold ? 1 : 0); });
    }
}

}  // namespace miragedots
