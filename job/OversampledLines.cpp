/*
 * Takes each line through reading, synthesis and writing, with one random sequence running on from
 * line to line. The batched way alternates between two batches: the crew makes one while this
 * thread fills the other. Each batch starts from the generator state that the last line before it
 * ended with, so batches must be begun in file order. The caller's generator is only set when a
 * batched run ends or fails.
 */
#include "OversampledLines.h"

#include <array>
#include <memory>
#include <utility>

namespace miragedots {

// One depth buffer and one output buffer serve every line, so the write step must be done with
// `out` when it returns.
bool OversampledLines::OneByOne(RandomGenerator& random, uint16_t* depth, uint8_t* out)
{
    OversampledSynthesizer synthesizer;
    for (int lineIndex = 0; lineIndex < layout_.height; ++lineIndex) {
        if (!steps_.readDepth(depth)) return false;
        DotRule rule;
        if (!steps_.ruleFor(lineIndex, rule)) return false;
        synthesizer.Synthesize(depth, layout_.width, table_, rule, colors_, random, out);
        if (!steps_.write(lineIndex, out)) return false;
    }
    return true;
}

struct OversampledLines::Batch {
    static constexpr int kLines = OversampledCrew::kMaxLines;
    std::unique_ptr<uint8_t[]> depthBytes;  // kLines 16-bit depth lines
    std::unique_ptr<uint8_t[]> out;         // kLines blended lines, zero past each line
    size_t depthStride = 0;                 // in levels
    size_t outStride = 0;
    std::array<OversampledCrewLine, kLines> lines;
    int firstLine = 0;
    int count = 0;
    bool readFailed = false;

    bool Allocate(BufferAllocator& allocator, const OversampledLayout& layout)
    {
        // Rounds up to whole groups of 32 levels (64 bytes): 700 entries take 704.
        depthStride = (static_cast<size_t>(layout.depthEntries) + 31) / 32 * 32;
        // Leaves at least 64 bytes after the pixels, in whole 64-byte steps: width 100 gives 300 +
        // 127 = 427, cut to 384.
        outStride = (3 * static_cast<size_t>(layout.width) + 64 + 63) / 64 * 64;
        depthBytes = allocator.Allocate(kLines * depthStride * sizeof(uint16_t));
        out = allocator.Allocate(kLines * outStride);
        return depthBytes && out;
    }
    uint16_t* Depth(int i) const
    {
        return reinterpret_cast<uint16_t*>(depthBytes.get()) + static_cast<size_t>(i) * depthStride;
    }
};

// Reads lines from `firstLine` on into the batch; a failed read ends it.
void OversampledLines::Read(Batch& batch, int firstLine)
{
    batch.firstLine = firstLine;
    batch.count = 0;
    batch.readFailed = false;
    while (batch.count < Batch::kLines && firstLine + batch.count < layout_.height) {
        const int i = batch.count;
        DotRule rule;
        // The count grows only once both steps succeed, so lines read before a failure stay in the
        // batch and are still made and written.
        if (!steps_.readDepth(batch.Depth(i)) || !steps_.ruleFor(firstLine + i, rule)) {
            batch.readFailed = true;
            return;
        }
        batch.lines[static_cast<size_t>(i)] =
            OversampledCrewLine{batch.Depth(i), batch.out.get() + static_cast<size_t>(i) * batch.outStride, rule};
        ++batch.count;
    }
}

// A run that stops here leaves the generator past the line it could not
// write, as a line-by-line run would.
bool OversampledLines::Write(const Batch& batch, RandomGenerator& random)
{
    for (int i = 0; i < batch.count; ++i) {
        const OversampledCrewLine& line = batch.lines[static_cast<size_t>(i)];
        if (!steps_.write(batch.firstLine + i, line.out)) {
            random.set_state(line.EndState());
            return false;
        }
    }
    return true;
}

// The helper makes one batch while this thread reads the next; both finish
// it, and this thread writes it while the helper starts the next.
bool OversampledLines::InBatches(RandomGenerator& random, BufferAllocator& allocator, LineCrew::Helper helper,
                                 bool& allocated)
{
    std::array<Batch, 2> batches;
    allocated = batches[0].Allocate(allocator, layout_) && batches[1].Allocate(allocator, layout_);
    if (!allocated) return false;
    // Declared after the batches, so it is destroyed before the buffers and lines it holds work
    // for.
    OversampledCrew crew(table_, colors_, helper);
    Batch* current = &batches[0];
    Batch* next = &batches[1];
    uint32_t state = random.state();

    Read(*current, 0);
    crew.Begin(current->lines.data(), current->count, layout_.width, state);
    for (;;) {
        const int following = current->firstLine + current->count;
        const bool more = !current->readFailed && following < layout_.height;
        // Reading runs ahead of writing: readDepth and ruleFor are called for the next batch
        // before write has seen the current one.
        if (more) Read(*next, following);
        crew.Finish();
        // A batch whose first read failed is empty and leaves the state unchanged.
        if (current->count > 0) state = current->lines[static_cast<size_t>(current->count - 1)].EndState();
        // Needs the end state taken after Finish, and comes before Write so that the helper works
        // while this thread writes.
        if (more) crew.Begin(next->lines.data(), next->count, layout_.width, state);
        if (!Write(*current, random)) return false;
        if (current->readFailed) {
            random.set_state(state);
            return false;
        }
        if (!more) break;
        std::swap(current, next);
    }
    random.set_state(state);
    return true;
}

}  // namespace miragedots
