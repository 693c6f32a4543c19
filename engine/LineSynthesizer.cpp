#include "LineSynthesizer.h"

#include <algorithm>
#include <bit>
#include <cstring>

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

// Fresh indices handed out by one growth (or the line start): while pending
// positions start .. end-1 lie in this run, position p holds index
// first + (end - 1 - p) (dual-image line start: first - (end - 1 - p),
// wrapping below 0 to the pattern width), whose draw comes after `state`.
// Entries dropped or received above the stack's top need no bookkeeping:
// a run is popped once all its positions are gone.
struct LineSynthesizer::FreshRun {
    int32_t start;
    int32_t end;
    uint32_t first;  // with kDescending set for the dual-image line start
    uint32_t state;

    static constexpr uint32_t kDescending = 0x80000000u;
};

namespace {

// A sentinel below the bottom, at most one run per live entry, and one slot
// above the top that a line may write without pushing.
constexpr size_t kFreshCapacity = LineSynthesizer::kMaxSeparation + 3;

// The jumps of 0 .. kMaxSeparation steps: every resize and every fresh
// value jumps by at most a separation.
constexpr auto kStepJumps = JumpTable<LineSynthesizer::kMaxSeparation + 1>();

// Where a fresh index's value comes from, and how values are stored.
// Random dots: the index's own draw of the generator.
template <class ValueOf>
struct DrawnDots {
    ValueOf valueOf;
    uint32_t Fresh(uint32_t drawnState, int) const { return valueOf(RandomGenerator::ResultOf(drawnState)); }
    static void Store(uint8_t* values, int x, uint32_t value) { values[x] = static_cast<uint8_t>(value); }
    static void Repeat(uint8_t* values, int x, int from) { values[x] = values[from]; }
};
template <class ValueOf>
DrawnDots(ValueOf) -> DrawnDots<ValueOf>;

// Dual-image dots of one byte: the background pixel where the index is
// first received.
struct BackgroundIndexDots {
    const uint8_t* row;
    int width;
    uint32_t Fresh(uint32_t, int x) const { return row[x % width]; }
    static void Store(uint8_t* values, int x, uint32_t value) { values[x] = static_cast<uint8_t>(value); }
    static void Repeat(uint8_t* values, int x, int from) { values[x] = values[from]; }
};

// Dual-image dots of three bytes (blue, green, red).
struct BackgroundColorDots {
    const uint8_t* row;
    int width;
    uint32_t Fresh(uint32_t, int x) const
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
    static void Repeat(uint8_t* values, int x, int from)
    {
        values[3 * x + 0] = values[3 * from + 0];
        values[3 * x + 1] = values[3 * from + 1];
        values[3 * x + 2] = values[3 * from + 2];
    }
};

}  // namespace

// The run under the top one becomes the top; below the bottom run lies the
// sentinel, which never leaves.
inline void LineSynthesizer::Pop(FreshRun& run, const FreshRun* stack, size_t& below)
{
    run = stack[below];
    below -= below != 0;
}

// The live pattern's length before pixel 0: the separation at the line's
// first pixel, or for a dual-image line at the pixel left of the middle.
template <class Level, class Table>
inline int LineSynthesizer::StartLength(const Level* depth, const Table& table, const DotRule& rule)
{
    return rule.style == OutputStyle::DualImageStereogram ? table[depth[rule.halfWidth - 1]] : table[depth[0]];
}

LineSynthesizer::LineSynthesizer() : fresh_(new FreshRun[kFreshCapacity]) {}

LineSynthesizer::~LineSynthesizer() = default;

template <bool kRecordIndices, class Policy, class Level, class Table>
uint32_t LineSynthesizer::Walk(const Level* depth, int width, const Table& table, const DotRule& rule,
                               const Policy& policy, RandomGenerator& random, uint8_t* values, uint32_t* indices)
{
    const RandomJump* jumps = kStepJumps.data();
    FreshRun* stack = fresh_.get();
    stack[0] = FreshRun{-1, -1, 0, 0};  // never popped: no position lies below 0
    size_t below = 0;         // runs under the top one, kept on the stack
    int32_t pending = 0;      // fresh entries still to be received
    int length = 0;           // the live pattern's length
    uint32_t nextIndex = 0;   // the next fresh index to hand out
    const uint32_t patternWidth = static_cast<uint32_t>(rule.patternWidth);

    // The top run lives in a local: noisy depth pushes or pops at nearly
    // every pixel, and the stack is only touched when it does.
    FreshRun run;
    length = StartLength(depth, table, rule);
    if (rule.style == OutputStyle::DualImageStereogram) {
        // The live pattern descends from the separation at the middle pixel;
        // growth hands out indices from the pattern width on, so no fresh
        // index repeats one of these.
        const uint32_t above = static_cast<uint32_t>(table[depth[rule.halfWidth]]);
        run = FreshRun{0, length, (above + patternWidth - 1) % patternWidth | FreshRun::kDescending, random.state()};
        nextIndex = patternWidth;
    } else {
        // The live pattern is 0, 1, ..., L-1. depth[0] exists even for an
        // empty line (the margin, or the zero-filled buffer).
        run = FreshRun{0, length, 0, random.state()};
        nextIndex = static_cast<uint32_t>(length);
    }
    pending = length;
    uint32_t created = static_cast<uint32_t>(length);
    uint32_t frontierState = jumps[length].Apply(random.state());

    for (int x = 0; x < width; ++x) {
        const int separation = table[depth[x]];
        if (separation < length) {
            // Drop the entries the next pixels would have received, fresh
            // ones first; past pixels need no work.
            pending -= std::min(length - separation, pending);
            while (run.start >= pending) Pop(run, stack, below);
            length = separation;
        } else if (separation > length) {
            // The next pixels get fresh indices, then the old pattern resumes.
            const int32_t grow = separation - length;
            stack[++below] = run;
            run = FreshRun{pending, pending + grow, nextIndex, frontierState};
            pending += grow;
            nextIndex += static_cast<uint32_t>(grow);
            created += static_cast<uint32_t>(grow);
            frontierState = jumps[grow].Apply(frontierState);
            length = separation;
        }

        if (pending == 0) {
            // Pixel x repeats the pixel one pattern length to its left.
            Policy::Repeat(values, x, x - length);
            if constexpr (kRecordIndices) indices[x] = indices[x - length];
            continue;
        }
        const int32_t offset = run.end - pending;  // 0 for the run's first index
        Policy::Store(values, x, policy.Fresh(jumps[offset + 1].Apply(run.state), x));
        if constexpr (kRecordIndices) {
            const uint32_t first = run.first & ~FreshRun::kDescending;
            indices[x] = (run.first & FreshRun::kDescending) != 0
                             ? (first + patternWidth - static_cast<uint32_t>(offset) % patternWidth) % patternWidth
                             : first + static_cast<uint32_t>(offset);
        }
        if (--pending == run.start) Pop(run, stack, below);
    }

    random.set_state(frontierState);
    return created;
}

uint32_t LineSynthesizer::CreatedIndexCount(const uint8_t* depth, int width, const SeparationTable& table,
                                           const DotRule& rule)
{
    const int start = StartLength(depth, table, rule);
    if (width <= 0) return static_cast<uint32_t>(start);
    uint32_t created = static_cast<uint32_t>(start + std::max(table[depth[0]] - start, 0));
    // Pixel x grows the pattern by what its separation exceeds the one
    // before, so only pixels whose level differs from their left
    // neighbour's count; eight pixels are compared at a time.
    int x = 1;
    for (; x + 8 <= width; x += 8) {
        uint64_t here = 0;
        uint64_t before = 0;
        std::memcpy(&here, depth + x, 8);
        std::memcpy(&before, depth + x - 1, 8);
        uint64_t changed = here ^ before;
        constexpr uint64_t kLow = 0x0101010101010101u;
        if (((changed - kLow) & ~changed & (kLow << 7)) == 0) {
            // Every level differs from the one before: noisy depth.
            for (int at = x; at < x + 8; ++at)
                created += static_cast<uint32_t>(std::max(table[depth[at]] - table[depth[at - 1]], 0));
            continue;
        }
        while (changed != 0) {
            const int bit = std::countr_zero(changed);
            changed &= ~(uint64_t{0xFF} << (bit & ~7));
            const int at = x + (std::endian::native == std::endian::little ? bit / 8 : 7 - bit / 8);
            created += static_cast<uint32_t>(std::max(table[depth[at]] - table[depth[at - 1]], 0));
        }
    }
    for (; x < width; ++x) created += static_cast<uint32_t>(std::max(table[depth[x]] - table[depth[x - 1]], 0));
    return created;
}

template <class Policy, class Level, class Table>
uint32_t LineSynthesizer::Dispatch(const Level* depth, int width, const Table& table, const DotRule& rule,
                                   const Policy& policy, RandomGenerator& random, uint8_t* values, uint32_t* indices)
{
    if (indices != nullptr) return Walk<true>(depth, width, table, rule, policy, random, values, indices);
    return Walk<false>(depth, width, table, rule, policy, random, values, nullptr);
}

// The background's pixels are the dots, as colours or as palette indices.
template <class Level, class Table>
uint32_t LineSynthesizer::DualImageLine(const Level* depth, int width, const Table& table, const DotRule& rule,
                                        RandomGenerator& random, uint8_t* values, uint32_t* indices)
{
    if (rule.background.bytesPerPixel == 3) {
        return Dispatch(depth, width, table, rule, BackgroundColorDots{rule.background.pixels, rule.background.width},
                        random, values, indices);
    }
    return Dispatch(depth, width, table, rule, BackgroundIndexDots{rule.background.pixels, rule.background.width},
                    random, values, indices);
}

uint32_t LineSynthesizer::Synthesize(const uint8_t* depth, int width, const SeparationTable& table,
                                     const DotRule& rule, RandomGenerator& random, uint8_t* values,
                                     uint32_t* indices)
{
    if (rule.style == OutputStyle::DualImageStereogram)
        return DualImageLine(depth, width, table, rule, random, values, indices);
    const bool labelled = indices == nullptr && LabelWalk::Suits(depth, width);
    if (labelled) labelWalk_.Label(depth, width, table);
    return DrawnLine(depth, width, table, rule, labelled, random, values, indices);
}

uint32_t LineSynthesizer::SynthesizeWide(const uint16_t* depth, int width, const WideSeparationTable& table,
                                         const DotRule& rule, RandomGenerator& random, uint8_t* values,
                                         uint32_t* indices)
{
    if (rule.style == OutputStyle::DualImageStereogram)
        return DualImageLine(depth, width, table, rule, random, values, indices);
    return WithDrawnValues(rule, [&](const auto& valueOf) {
        return Dispatch(depth, width, table, rule, DrawnDots{valueOf}, random, values, indices);
    });
}

// Random dots: a noisy line labelled goes by its labels when it can, any
// other line, and any line whose indices are wanted, by the stack of fresh
// runs.
uint32_t LineSynthesizer::DrawnLine(const uint8_t* depth, int width, const SeparationTable& table,
                                    const DotRule& rule, bool labelled, RandomGenerator& random, uint8_t* values,
                                    uint32_t* indices)
{
    return WithDrawnValues(rule, [&](const auto& valueOf) {
        if (labelled && labelWalk_.Walk(valueOf, random, values)) return labelWalk_.created();
        return Dispatch(depth, width, table, rule, DrawnDots{valueOf}, random, values, indices);
    });
}

uint32_t LineSynthesizer::Count(const uint8_t* depth, int width, const SeparationTable& table, const DotRule& rule)
{
    labelled_ = rule.style != OutputStyle::DualImageStereogram && LabelWalk::Suits(depth, width);
    return labelled_ ? labelWalk_.Label(depth, width, table) : CreatedIndexCount(depth, width, table, rule);
}

// Sixteen-bit levels seldom repeat their left neighbour's, so every pixel
// is looked up, each separation once.
uint32_t LineSynthesizer::CountWide(const uint16_t* depth, int width, const WideSeparationTable& table,
                                    const DotRule& rule)
{
    const int start = StartLength(depth, table, rule);
    if (width <= 0) return static_cast<uint32_t>(start);
    int before = start;
    uint32_t created = static_cast<uint32_t>(start);
    for (int x = 0; x < width; ++x) {
        const int separation = table[depth[x]];
        created += static_cast<uint32_t>(std::max(separation - before, 0));
        before = separation;
    }
    return created;
}

void LineSynthesizer::MakeCountedWide(const uint16_t* depth, int width, const WideSeparationTable& table,
                                      const DotRule& rule, uint32_t startState, uint8_t* values)
{
    RandomGenerator random;
    random.set_state(startState);
    SynthesizeWide(depth, width, table, rule, random, values);
}

void LineSynthesizer::MakeCounted(const uint8_t* depth, int width, const SeparationTable& table,
                                  const DotRule& rule, uint32_t startState, uint8_t* values)
{
    RandomGenerator random;
    random.set_state(startState);
    if (rule.style == OutputStyle::DualImageStereogram)
        Synthesize(depth, width, table, rule, random, values);
    else
        DrawnLine(depth, width, table, rule, labelled_, random, values, nullptr);
}

}  // namespace miragedots
