#pragma once

#include <cstdint>
#include <functional>

#include "engine/LineBuffers.h"
#include "engine/OversampledCrew.h"
#include "engine/OversampledLine.h"
#include "engine/RandomGenerator.h"

namespace miragedots {

// What an oversampled run shares with an ordinary one: each step reports
// its own failure and answers false.
struct OversampledSteps {
    // The next source line as 16-bit levels, margin first, smoothed and
    // turned as the settings ask.
    std::function<bool(uint16_t* depth)> readDepth;
    // The dot rule of line `lineIndex`, with its background row.
    std::function<bool(int lineIndex, DotRule& rule)> ruleFor;
    // Guide dots, the line into the destination, its progress.
    std::function<bool(int lineIndex, uint8_t* out)> write;
};

struct OversampledLayout {
    int width = 0;
    int height = 0;
    int depthEntries = 0;  // margin, line and filler of a depth line
};

// Makes every line of an oversampled stereogram in file order: one by one,
// or (`batches`) in batches on two threads while this one reads and
// writes. Either way the bytes are the same and `random` ends where the
// last line made leaves it. `out` is room for one blended line.
class OversampledLines {
public:
    OversampledLines(const OversampleTable& table, const OversampleColors& colors, const OversampledLayout& layout,
                     const OversampledSteps& steps)
        : table_(table), colors_(colors), layout_(layout), steps_(steps)
    {
    }

    bool OneByOne(RandomGenerator& random, uint16_t* depth, uint8_t* out);
    // False without a line made when there is no room for the batches:
    // `allocated` then says so, and the run goes one by one.
    bool InBatches(RandomGenerator& random, BufferAllocator& allocator, LineCrew::Helper helper, bool& allocated);

private:
    struct Batch;
    void Read(Batch& batch, int firstLine);
    bool Write(const Batch& batch, RandomGenerator& random);

    const OversampleTable& table_;
    const OversampleColors& colors_;
    const OversampledLayout layout_;
    const OversampledSteps& steps_;
};

}  // namespace miragedots
