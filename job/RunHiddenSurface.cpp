// Hidden-surface runs: the geometry, the lines in file order or in batches
// on two threads (from the top: RunLines.cpp), and the echo score that
// either kind of run may count.

#include "job/StereogramRun.h"

namespace miragedots::stereogram_run {

// The geometry of the hidden-surface lines, and of every echo score. Z is
// the level over the largest level of the source's kind: 15 for a BMP
// source's colours, 65535 for a source of more than 8 bits, else 255. A
// walked run's score takes its levels as its mapping spans them.
void Run::PrepareGeometry()
{
    if (!settings_.hiddenSurface && !countingEchoes()) return;
    int largest = sixteenBit_ != nullptr ? 65535 : 255;
    if (settings_.hiddenSurface && info().kind == SourceKind::Bmp) largest = 15;
    if (!settings_.hiddenSurface && sixteenBit_ == nullptr) largest = DepthMaximumOf(settings_.depthMapping);
    // An oversampled line's 8-bit levels come widened by 257.
    const int factor = oversampled() ? settings_.oversample : 1;
    if (oversampled() && sixteenBit_ == nullptr) largest *= kWideLevelsPerByteLevel;
    geometry_ = HiddenSurfaceGeometry(largest, settings_.patternWidth, settings_.depthFactor, factor);
    if (countingEchoes()) {
        env_.echoes->counted = true;
        indices_.resize(static_cast<size_t>(info().width) + 1);
    }
}

// Links and colours one line, and counts its echoes when asked.
template <class Level>
uint32_t Run::MakeHiddenSurfaceLine(const Level* depth, const DotRule& rule, uint8_t* values)
{
    const uint32_t free = hiddenSurface_.Synthesize(depth, info().width, geometry_, rule, state_.random, values);
    if (countingEchoes()) {
        partners_.assign(hiddenSurface_.same().begin(), hiddenSurface_.same().end());
        TallyEchoes(depth, partners_.data());
    }
    return free;
}

template <class Level>
void Run::TallyEchoes(const Level* depth, const int32_t* partner)
{
    env_.echoes->echoes += hiddenSurface_.CountEchoes(depth, info().width, geometry_, partner);
    env_.echoes->pixels += static_cast<uint64_t>(info().width);
}

// A walked line's echoes: each pixel's partner is the next with its
// pattern index, and the depth the picture shows at a column is the
// line's past its margin.
template <class Level>
void Run::TallyWalkEchoes(const Level* depth)
{
    HiddenSurfaceSynthesizer::PartnersOfIndices(indices_.data(), info().width, partners_);
    TallyEchoes(depth + DepthMarginOf(settings_), partners_.data());
}

template void Run::TallyWalkEchoes(const uint8_t*);
template void Run::TallyWalkEchoes(const uint16_t*);
template uint32_t Run::MakeHiddenSurfaceLine(const uint8_t*, const DotRule&, uint8_t*);

// Every line in file order, in batches on two threads where ordinary
// lines would go so, otherwise one by one. Oversampled lines go their own
// way (ProcessOversampledLines).
bool Run::ProcessHiddenSurfaceLines()
{
    if (worthBatches()) {
        std::array<LineBatch, 2> batches;
        const bool wide = sixteenBit_ != nullptr;
        if (batches[0].Allocate(allocator(), 0, info().width, wide) &&
            batches[1].Allocate(allocator(), 0, info().width, wide)) {
            SayScheduling(LineScheduling::Batches);
            const HiddenSurfaceCrew::Helper helper = env_.scheduling == LineScheduling::Batches
                                                         ? HiddenSurfaceCrew::Helper::Always
                                                         : HiddenSurfaceCrew::Helper::WhereItPays;
            HiddenSurfaceCrew crew(geometry_, helper);
            return MakeBatches(crew, batches);
        }
    }
    SayScheduling(LineScheduling::LineByLine);
    env_.progress.ClearStatusLine();
    for (int lineIndex = 0; lineIndex < info().height; ++lineIndex) {
        const bool wide = sixteenBit_ != nullptr;
        const Status read = wide ? ReadWideDepthLine(wideDepth_.get()) : ReadDepthLine(depthLine_.get());
        if (!read) return Fail(read, nullptr);
        DotRule rule = DotRule::For(settings_, lineIndex, info().height);
        if (dual() && !ReadBackgroundFor(lineIndex, rule)) return false;
        if (wide)
            MakeHiddenSurfaceLine(wideDepth_.get(), rule, outputLine_.get());
        else
            MakeHiddenSurfaceLine(depthLine_.get(), rule, outputLine_.get());
        if (!WriteLine(lineIndex, outputLine_.get())) return false;
    }
    return true;
}

template uint32_t Run::MakeHiddenSurfaceLine(const uint16_t*, const DotRule&, uint8_t*);

// Oversampled hidden-surface lines, one by one, from 16-bit levels.
bool Run::ProcessHiddenSurfaceOversampled()
{
    if (!wideDepth_) {
        wideDepth_.reset(new (std::nothrow) uint16_t[kDepthLineEntries]());
        if (!wideDepth_) return Fail(messages::kNoMemoryForOverlay);
    }
    SayScheduling(LineScheduling::LineByLine);
    env_.progress.ClearStatusLine();
    HiddenSurfaceOversampler oversampler;
    for (int lineIndex = 0; lineIndex < info().height; ++lineIndex) {
        const Status read = ReadLevels(wideDepth_.get());
        if (!read) return Fail(read, nullptr);
        DotRule rule = DotRule::For(settings_, lineIndex, info().height);
        if (dual() && !ReadBackgroundFor(lineIndex, rule)) return false;
        oversampler.Synthesize(wideDepth_.get(), info().width, settings_.oversample, geometry_, rule,
                               oversampleColors_, state_.random, outputLine_.get());
        if (!WriteLine(lineIndex, outputLine_.get())) return false;
    }
    return true;
}

}  // namespace miragedots::stereogram_run
