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
    rule.patternWidth = settings.patternWidth;
    return rule;
}

// One element of the pattern deque: either a run of fresh, never-read
// indices index .. index+length-1 whose first draw starts from drawState,
// or a single index that a pixel has already received, with its value.
struct LineSynthesizer::PatternRun {
    uint32_t index;
    uint32_t length;
    uint32_t drawState;
    uint32_t value;
    bool fresh;
};

namespace {

// The deque never holds more elements than live entries, at most the
// largest separation; a power of two lets positions wrap with a mask.
constexpr uint32_t kRingCapacity = 4096;
constexpr uint32_t kRingMask = kRingCapacity - 1;
static_assert(kRingCapacity > LineSynthesizer::kMaxSeparation);

// Where a fresh index's value comes from, and how a value is stored.
// Random dots: the index's own draw of the generator.
template <class ValueOf>
struct DrawnDots {
    ValueOf valueOf;
    uint32_t Fresh(uint32_t& drawState, int) const
    {
        drawState = RandomGenerator::Step(drawState);
        return valueOf(RandomGenerator::ResultOf(drawState));
    }
    static void Store(uint8_t* values, int x, uint32_t value) { values[x] = static_cast<uint8_t>(value); }
};
template <class ValueOf>
DrawnDots(ValueOf) -> DrawnDots<ValueOf>;

// Dual-image dots of one byte: the background pixel where the index is
// first received.
struct BackgroundIndexDots {
    const uint8_t* row;
    int width;
    uint32_t Fresh(uint32_t&, int x) const { return row[x % width]; }
    static void Store(uint8_t* values, int x, uint32_t value) { values[x] = static_cast<uint8_t>(value); }
};

// Dual-image dots of three bytes (blue, green, red).
struct BackgroundColorDots {
    const uint8_t* row;
    int width;
    uint32_t Fresh(uint32_t&, int x) const
    {
        const uint8_t* p = row + 3 * (x % width);
        return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16);
    }
    static void Store(uint8_t* values, int x, uint32_t value)
    {
        values[3 * x + 0] = static_cast<uint8_t>(value);
        values[3 * x + 1] = static_cast<uint8_t>(value >> 8);
        values[3 * x + 2] = static_cast<uint8_t>(value >> 16);
    }
};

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

template <bool kRecordIndices, class Policy>
uint32_t LineSynthesizer::Walk(const uint8_t* depth, int width, const SeparationTable& table, const DotRule& rule,
                               const Policy& policy, RandomGenerator& random, uint8_t* values, uint32_t* indices)
{
    PatternRun* ring = ring_.get();
    uint32_t head = 0;
    uint32_t count = 0;
    int previous = 0;
    uint32_t nextIndex = 0;  // the next fresh index to hand out
    uint32_t created = 0;    // indices created by this line, one draw each

    if (rule.style == OutputStyle::DualImageStereogram) {
        // The live pattern descends from the separation at the middle pixel;
        // growth hands out indices from the pattern width on, so no fresh
        // index repeats one of these.
        previous = table[depth[rule.halfWidth - 1]];
        const int top = table[depth[rule.halfWidth]];
        for (int i = 0; i < previous; ++i) {
            const int index = ((top - 1 - i) % rule.patternWidth + rule.patternWidth) % rule.patternWidth;
            ring[count++] = PatternRun{static_cast<uint32_t>(index), 1, 0, 0, true};
        }
        nextIndex = static_cast<uint32_t>(rule.patternWidth);
    } else {
        // The live pattern is 0, 1, ..., L-1, all fresh. depth[0] exists even
        // for an empty line (the margin, or the zero-filled buffer).
        previous = table[depth[0]];
        ring[count++] = PatternRun{0, static_cast<uint32_t>(previous), random.state(), 0, true};
        nextIndex = static_cast<uint32_t>(previous);
    }
    created = static_cast<uint32_t>(previous);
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
            created += grow;
            frontierState = jumps_[grow].Apply(frontierState);
        }
        previous = separation;

        // Hand the front entry to pixel x and rotate it to the back.
        PatternRun& front = ring[head];
        PatternRun received{front.index, 1, 0, front.value, false};
        if (front.fresh) {
            received.value = policy.Fresh(front.drawState, x);
            if (front.length == 1) {
                head = (head + 1) & kRingMask;
                --count;
            } else {
                ++front.index;
                --front.length;
            }
            ring[(head + count) & kRingMask] = received;
            ++count;
        } else {
            head = (head + 1) & kRingMask;
            ring[(head + count - 1) & kRingMask] = received;
        }
        Policy::Store(values, x, received.value);
        if constexpr (kRecordIndices) indices[x] = received.index;
    }

    random.set_state(frontierState);
    return created;
}

template <class Policy>
uint32_t LineSynthesizer::Dispatch(const uint8_t* depth, int width, const SeparationTable& table,
                                   const DotRule& rule, const Policy& policy, RandomGenerator& random,
                                   uint8_t* values, uint32_t* indices)
{
    if (indices != nullptr) return Walk<true>(depth, width, table, rule, policy, random, values, indices);
    return Walk<false>(depth, width, table, rule, policy, random, values, nullptr);
}

uint32_t LineSynthesizer::Synthesize(const uint8_t* depth, int width, const SeparationTable& table,
                                     const DotRule& rule, RandomGenerator& random, uint8_t* values,
                                     uint32_t* indices)
{
    const int threshold = rule.densityThreshold;
    switch (rule.style) {
    case OutputStyle::RandomColorRds:
        return Dispatch(depth, width, table, rule, DrawnDots{[](int draw) { return uint32_t(draw & 15); }}, random,
                        values, indices);
    case OutputStyle::CustomColorRds: {
        const uint32_t row = static_cast<uint32_t>(rule.colorRow);
        return Dispatch(depth, width, table, rule,
                        DrawnDots{[threshold, row](int draw) { return (draw & 16383) < threshold ? row : 0u; }},
                        random, values, indices);
    }
    case OutputStyle::DualImageStereogram:
        if (rule.background.bytesPerPixel == 3) {
            return Dispatch(depth, width, table, rule,
                            BackgroundColorDots{rule.background.pixels, rule.background.width}, random, values,
                            indices);
        }
        return Dispatch(depth, width, table, rule, BackgroundIndexDots{rule.background.pixels, rule.background.width},
                        random, values, indices);
    case OutputStyle::BlackWhiteRds:
        break;
    }
    return Dispatch(depth, width, table, rule,
                    DrawnDots{[threshold](int draw) { return uint32_t((draw & 16383) < threshold ? 1 : 0); }},
                    random, values, indices);
}

}  // namespace miragedots
