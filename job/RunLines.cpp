// The run's line loops: line by line, from the top, in batches on two
// threads, oversampled.

#include "job/StereogramRun.h"

namespace miragedots::stereogram_run {

// Lines are independent once each knows the generator state it starts
// from, so the engine's own walk makes a large picture in batches on two
// threads, from byte or 16-bit depth lines alike. A dual-image line reads
// its background row as it goes; it goes line by line, as does a small
// picture, one on a machine of one core, and every picture when there is
// no room for the batches.
bool Run::worthBatches() const
{
    if (dual() || env_.synthesis != nullptr || countingEchoes()) return false;
    switch (env_.scheduling) {
    case LineScheduling::LineByLine: return false;
    case LineScheduling::Batches: return true;
    case LineScheduling::Automatic: break;
    }
    return static_cast<long long>(info().width) * info().height >= kPixelsWorthAHelper && SynthesisCrew::HelperCanRun();
}

void Run::SayScheduling(LineScheduling taken) const
{
    if (env_.schedulingTaken != nullptr) *env_.schedulingTaken = taken;
}

// Every line in file order: read, made and written.
bool Run::ProcessLines()
{
    if (LinesGoFromTheTop()) return ProcessLinesFromTheTop();
    if (oversampled()) return settings_.hiddenSurface ? ProcessHiddenSurfaceOversampled() : ProcessOversampledLines();
    if (settings_.hiddenSurface) return ProcessHiddenSurfaceLines();
    if (worthBatches()) {
        const int margin = DepthMarginOf(settings_);
        std::array<LineBatch, 2> batches;
        const bool wide = sixteenBit_ != nullptr;
        if (batches[0].Allocate(allocator(), margin, info().width, wide) &&
            batches[1].Allocate(allocator(), margin, info().width, wide)) {
            SayScheduling(LineScheduling::Batches);
            return ProcessLinesInBatches(batches);
        }
    }
    SayScheduling(LineScheduling::LineByLine);
    LineSynthesizer ownSynthesizer;
    LineSynthesis& synthesis = env_.synthesis != nullptr ? *env_.synthesis : ownSynthesizer;
    env_.progress.ClearStatusLine();
    for (int lineIndex = 0; lineIndex < info().height; ++lineIndex) {
        const Status read = sixteenBit_ != nullptr ? ReadWideDepthLine(wideDepth_.get()) : ReadDepthLine(depthLine_.get());
        if (!read) return Fail(read, nullptr);
        DotRule rule = DotRule::For(settings_, lineIndex, info().height);
        if (dual() && !ReadBackgroundFor(lineIndex, rule)) return false;
        if (sixteenBit_ != nullptr) {
            uint32_t* indices = countingEchoes() ? indices_.data() : nullptr;
            ownSynthesizer.SynthesizeWide(wideDepth_.get(), info().width, wideTable_, rule, state_.random,
                                          outputLine_.get(), indices);
            if (indices != nullptr) TallyWalkEchoes(wideDepth_.get());
        } else {
            SynthesizeDepthLine(ownSynthesizer, synthesis, rule);
        }
        if (!WriteLine(lineIndex, outputLine_.get())) return false;
    }
    return true;
}

// The depth line of 8-bit levels into the output line: through the run's
// own synthesizer where it tallies the echoes (another synthesis tells
// none), else through `synthesis`.
void Run::SynthesizeDepthLine(LineSynthesizer& ownSynthesizer, LineSynthesis& synthesis, const DotRule& rule)
{
    if (countingEchoes() && env_.synthesis == nullptr) {
        ownSynthesizer.Synthesize(depthLine_.get(), info().width, table_, rule, state_.random, outputLine_.get(),
                                  indices_.data());
        TallyWalkEchoes(depthLine_.get());
    } else {
        synthesis.SynthesizeValues(depthLine_.get(), info().width, table_, rule, state_.random, outputLine_.get());
    }
}

// A PNG stores its top row first, while a BMP source, or a Targa one stored
// from the bottom, gives its bottom line first. Their stored lines all have
// one size, so the run goes to each line rather than hold the picture
// (oversampled lines still go in file order, for the destination to hold).
bool Run::LinesGoFromTheTop() const
{
    const SourceKind kind = info().kind;
    return DestinationIsPngOrWebp(settings_) && !oversampled() && !sourceTopDown() &&
           (kind == SourceKind::Bmp || kind == SourceKind::Targa);
}

// The first pass: every line in file order, counting the generator steps it
// takes, which follow from its depth alone. startStates[i] is the state line
// i starts from, startStates[height] the one the run ends at. A line that
// cannot be read leaves the generator where a run in file order would.
bool Run::CountLineSteps(uint32_t* startStates)
{
    uint32_t state = state_.random.state();
    for (int lineIndex = 0; lineIndex < info().height; ++lineIndex) {
        startStates[lineIndex] = state;
        const Status read = ReadDepthLine(depthLine_.get());
        if (!read) {
            state_.random.set_state(state);
            return Fail(read, nullptr);
        }
        DotRule rule = DotRule::For(settings_, lineIndex, info().height);
        rule.halfWidth = info().halfWidth;
        const uint32_t steps = settings_.hiddenSurface
                                   ? hiddenSurface_.Link(depthLine_.get(), info().width, geometry_)
                                   : LineSynthesizer::CreatedIndexCount(depthLine_.get(), info().width, table_, rule);
        state = RandomJump::Of(steps).Apply(state);
    }
    startStates[info().height] = state;
    return true;
}

// The second pass makes the lines from the top, each from its start state,
// so the pixels and the generator's end state are those of a run in file
// order, keeping 4 bytes a line. A line cut short by the end of the file
// keeps, where its bytes are missing, those of the line read before it in
// file order, and past the cut every line repeats them: the lines past the
// cut come first from the top, while the raw line still holds what the
// first pass read last. A run that stops here leaves the generator at the
// start of the line it could not make.
bool Run::ProcessLinesFromTheTop()
{
    SayScheduling(LineScheduling::LineByLine);
    const int height = info().height;
    std::unique_ptr<uint32_t[]> startStates(new (std::nothrow) uint32_t[static_cast<size_t>(height) + 1]);
    if (!startStates) return Fail(messages::kNoMemoryForLineArray);
    env_.progress.ClearStatusLine();
    if (!CountLineSteps(startStates.get())) return false;

    LineSynthesizer ownSynthesizer;
    LineSynthesis& synthesis = env_.synthesis != nullptr ? *env_.synthesis : ownSynthesizer;
    for (int done = 0; done < height; ++done) {
        const int lineIndex = height - 1 - done;
        state_.random.set_state(startStates[static_cast<size_t>(lineIndex)]);
        if (!reader_->SeekToLine(lineIndex)) return Fail(SourceReadFailure(messages::kReadingSourceLine), nullptr);
        const Status read = ReadDepthLine(depthLine_.get());
        if (!read) return Fail(read, nullptr);
        DotRule rule = DotRule::For(settings_, lineIndex, height);
        if (dual() && !ReadBackgroundFor(lineIndex, rule)) return false;
        if (settings_.hiddenSurface) {
            MakeHiddenSurfaceLine(depthLine_.get(), rule, outputLine_.get());
        } else {
            SynthesizeDepthLine(ownSynthesizer, synthesis, rule);
        }
        if (!WriteLine(lineIndex, outputLine_.get(), done)) return false;
    }
    state_.random.set_state(startStates[static_cast<size_t>(height)]);
    return true;
}

// Reads lines from `firstLine` on into the batch. A failed read ends the
// batch and is kept in it.
void Run::ReadBatch(LineBatch& batch, int firstLine)
{
    batch.firstLine = firstLine;
    batch.count = 0;
    batch.readFailure = Status::Ok();
    while (batch.count < kBatchLines && firstLine + batch.count < info().height) {
        const int i = batch.count;
        const size_t depthStart = static_cast<size_t>(i) * batch.depthStride;
        CrewLine& line = batch.lines[i];
        line = CrewLine{};
        if (sixteenBit_ != nullptr) {
            line.wideDepth = batch.wideDepth.get() + depthStart;
            batch.readFailure = ReadWideDepthLine(batch.wideDepth.get() + depthStart);
        } else {
            line.depth = batch.depth.get() + depthStart;
            batch.readFailure = ReadDepthLine(batch.depth.get() + depthStart);
        }
        if (!batch.readFailure) return;
        line.values = batch.values.get() + static_cast<size_t>(i) * batch.valueStride;
        line.rule = DotRule::For(settings_, firstLine + i, info().height);
        ++batch.count;
    }
}

// Writes a made batch. A run that stops here leaves the generator where a
// line-by-line run would: past the line it could not write.
bool Run::WriteBatch(const LineBatch& batch)
{
    for (int i = 0; i < batch.count; ++i) {
        if (!WriteLine(batch.firstLine + i, batch.lines[i].values)) {
            state_.random.set_state(batch.lines[i].EndState());
            return false;
        }
    }
    return true;
}

// The helper makes one batch while this thread reads the next; then both
// finish it, and this thread writes it while the helper starts the next.
// Every batch starts where the one before ended.
bool Run::ProcessLinesInBatches(std::array<LineBatch, 2>& batches)
{
    const SynthesisCrew::Helper helper = env_.scheduling == LineScheduling::Batches
                                             ? SynthesisCrew::Helper::Always
                                             : SynthesisCrew::Helper::WhereItPays;
    std::optional<SynthesisCrew> crewOf;
    if (sixteenBit_ != nullptr)
        crewOf.emplace(wideTable_, helper);
    else
        crewOf.emplace(table_, helper);
    return MakeBatches(*crewOf, batches);
}

template <class Crew>
bool Run::MakeBatches(Crew& crew, std::array<LineBatch, 2>& batches)
{
    LineBatch* current = &batches[0];
    LineBatch* next = &batches[1];
    uint32_t state = state_.random.state();

    env_.progress.ClearStatusLine();
    ReadBatch(*current, 0);
    crew.Begin(current->lines.data(), current->count, info().width, state);
    for (;;) {
        const int following = current->firstLine + current->count;
        const bool more = current->readFailure.ok() && following < info().height;
        if (more) ReadBatch(*next, following);
        crew.Finish();
        if (current->count > 0) state = current->lines[current->count - 1].EndState();
        if (more) crew.Begin(next->lines.data(), next->count, info().width, state);
        if (!WriteBatch(*current)) return false;
        if (!current->readFailure) {
            state_.random.set_state(state);
            return Fail(current->readFailure, nullptr);
        }
        if (!more) break;
        std::swap(current, next);
    }
    state_.random.set_state(state);
    return true;
}

// Every line made N times as wide and blended back: in batches on two
// threads where ordinary lines would go so, otherwise one by one.
bool Run::ProcessOversampledLines()
{
    if (!wideDepth_) {
        wideDepth_.reset(new (std::nothrow) uint16_t[kDepthLineEntries]());
        if (!wideDepth_) return Fail(messages::kNoMemoryForOverlay);
    }
    const OversampledSteps steps{
        [this](uint16_t* depth) {
            const Status read = ReadLevels(depth);
            return read ? true : Fail(read, nullptr);
        },
        [this](int lineIndex, DotRule& rule) {
            rule = DotRule::For(settings_, lineIndex, info().height);
            return !dual() || ReadBackgroundFor(lineIndex, rule);
        },
        [this](int lineIndex, uint8_t* out) { return WriteLine(lineIndex, out); }};
    const OversampledLayout layout{info().width, info().height, DepthMarginOf(settings_) + info().width + 8};
    OversampledLines lines(oversampleTable_, oversampleColors_, layout, steps);
    env_.progress.ClearStatusLine();

    bool batches = !dual();
    switch (env_.scheduling) {
    case LineScheduling::LineByLine: batches = false; break;
    case LineScheduling::Batches: break;
    case LineScheduling::Automatic:
        batches = batches && static_cast<long long>(info().width) * info().height >= kPixelsWorthAHelper &&
                  LineCrew::HelperCanRun();
        break;
    }
    if (batches) {
        bool allocated = false;
        const LineCrew::Helper helper =
            env_.scheduling == LineScheduling::Batches ? LineCrew::Helper::Always : LineCrew::Helper::WhereItPays;
        const bool made = lines.InBatches(state_.random, allocator(), helper, allocated);
        if (allocated) {
            SayScheduling(LineScheduling::Batches);
            return made;
        }
    }
    SayScheduling(LineScheduling::LineByLine);
    return lines.OneByOne(state_.random, wideDepth_.get(), outputLine_.get());
}

template bool Run::MakeBatches(SynthesisCrew&, std::array<LineBatch, 2>&);
template bool Run::MakeBatches(HiddenSurfaceCrew&, std::array<LineBatch, 2>&);

}  // namespace miragedots::stereogram_run
