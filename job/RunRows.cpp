// A run into memory: any stored line, counted or made on its own, for
// StereogramRows. The lines are those of the file run: each line's pixels
// follow from its depth line, its dot rule and the generator state it
// starts at, and the steps it takes from its depth alone.

#include "job/StereogramRun.h"

namespace miragedots::stereogram_run {

// For a BMP destination the answer is the `topDown` that Format hands the writer, which takes the
// source's order only in a dual-image run. Other destinations follow the source directly.
bool Run::firstLineOnTop() const
{
    const bool bmpDestination = !DestinationIsPngOrWebp(settings_) && !settings_.destinationIsTarga;
    if (bmpDestination) return Format().topDown;
    return sourceTopDown();
}

// A source whose reader cannot go back (PNG, PGM/PPM, PFM) is opened
// again and read from its first line.
bool Run::ReopenSource()
{
    if (!OpenSourceFile()) return false;
    // The new reader replaces the old one and uses `imageLine_` again, so whatever that buffer
    // held is not kept across a reopen.
    const Status header = OpenSourceReader(*source_, ReadOptions(), imageLine_.get(), reader_);
    if (!header) return Fail(header, messages::kReadingSourceHeader);
    // `sixteenBit_` points into the reader that was just replaced, so it is cleared and then
    // looked up again. It stays null for a reader without 16-bit levels, which sends later reads
    // down the 8-bit path.
    sixteenBit_ = nullptr;
    if (auto* deep = dynamic_cast<DepthImageSourceReader*>(reader_.get()); deep != nullptr && deep->sixteenBit())
        sixteenBit_ = deep;
    nextLine_ = 0;
    return true;
}

// Makes the reader give stored line `lineIndex` next: a seek where the
// reader can, else the lines before it read and dropped.
bool Run::GoToLine(int lineIndex)
{
    // Lines asked for in stored order end here, with no seek or reopening. This relies on
    // `nextLine_` matching the reader's position after each successful read.
    if (lineIndex == nextLine_) return true;
    if (reader_->SeekToLine(lineIndex)) {
        nextLine_ = lineIndex;
        return true;
    }
    if (lineIndex < nextLine_ && !ReopenSource()) return false;
    while (nextLine_ < lineIndex) {
        // Dropped lines pass through the run's own depth buffers, so GoToLine has to come before
        // the wanted line is read.
        const Status read =
            sixteenBit_ != nullptr ? ReadWideDepthLine(wideDepth_.get()) : ReadDepthLine(depthLine_.get());
        if (!read) return Fail(read, nullptr);
        ++nextLine_;
    }
    return true;
}

// Oversampled lines take 16-bit levels from every source.
bool Run::WideDepthReady()
{
    // Allocated at the first need and kept for later lines; a failed allocation gives null, not an
    // exception, and is reported as a failure.
    if (!wideDepth_) wideDepth_.reset(new (std::nothrow) uint16_t[kDepthLineEntries]());
    return wideDepth_ ? true : Fail(messages::kNoMemoryForOverlay);
}

bool Run::CountLine(int lineIndex, uint32_t& steps)
{
    if (!GoToLine(lineIndex)) return false;
    DotRule rule = DotRule::For(settings_, lineIndex, info().height);
    rule.halfWidth = info().halfWidth;
    // Each path that succeeds reads exactly one depth line, so the position moves on once here for
    // all of them.
    ++nextLine_;
    if (oversampled()) {
        if (!WideDepthReady()) return false;
        const Status read = ReadLevels(wideDepth_.get());
        if (!read) return Fail(read, nullptr);
        if (settings_.hiddenSurface) {
            // Its dots follow from its links: the line is made once to count them.
            if (!hiddenOversampler_) hiddenOversampler_ = std::make_unique<HiddenSurfaceOversampler>();
            if (dual() && !ReadBackgroundFor(lineIndex, rule)) return false;
            // The count does not depend on the state, so a throwaway generator will do. The pixels
            // made with it are left in `outputLine_` and are not written.
            RandomGenerator scratch;
            steps = hiddenOversampler_->Synthesize(wideDepth_.get(), info().width, settings_.oversample, geometry_,
                                                   rule, oversampleColors_, scratch, outputLine_.get());
            return true;
        }
        if (!oversampledSynthesizer_) oversampledSynthesizer_ = std::make_unique<OversampledSynthesizer>();
        steps = oversampledSynthesizer_->Count(wideDepth_.get(), info().width, oversampleTable_, rule);
        return true;
    }
    if (sixteenBit_ != nullptr) {
        const Status read = ReadWideDepthLine(wideDepth_.get());
        if (!read) return Fail(read, nullptr);
        if (settings_.hiddenSurface) {
            steps = hiddenSurface_.Link(wideDepth_.get(), info().width, geometry_);
            return true;
        }
        if (!synthesizer_) synthesizer_ = std::make_unique<LineSynthesizer>();
        steps = synthesizer_->CountWide(wideDepth_.get(), info().width, wideTable_, rule);
        return true;
    }
    const Status read = ReadDepthLine(depthLine_.get());
    if (!read) return Fail(read, nullptr);
    steps = settings_.hiddenSurface ? hiddenSurface_.Link(depthLine_.get(), info().width, geometry_)
                                    : LineSynthesizer::CreatedIndexCount(depthLine_.get(), info().width, table_, rule);
    return true;
}

// `startState` must be the state the file run has on reaching this line, or the pixels differ from
// that run's. A local generator starts from it, so lines can be made in any order while
// `state_.random` stays put.
bool Run::MakeLine(int lineIndex, uint32_t startState, uint32_t& steps, int columns)
{
    if (!GoToLine(lineIndex)) return false;
    ++nextLine_;
    RandomGenerator random;
    random.set_state(startState);
    DotRule rule = DotRule::For(settings_, lineIndex, info().height);
    if (oversampled()) {
        if (!WideDepthReady()) return false;
        const Status read = ReadLevels(wideDepth_.get());
        if (!read) return Fail(read, nullptr);
        if (dual() && !ReadBackgroundFor(lineIndex, rule)) return false;
        if (settings_.hiddenSurface) {
            if (!hiddenOversampler_) hiddenOversampler_ = std::make_unique<HiddenSurfaceOversampler>();
            steps = hiddenOversampler_->Synthesize(wideDepth_.get(), info().width, settings_.oversample, geometry_,
                                                   rule, oversampleColors_, random, outputLine_.get());
            return WriteLine(lineIndex, outputLine_.get());
        }
        if (!oversampledSynthesizer_) oversampledSynthesizer_ = std::make_unique<OversampledSynthesizer>();
        steps = oversampledSynthesizer_->Synthesize(wideDepth_.get(), info().width, oversampleTable_, rule,
                                                    oversampleColors_, random, outputLine_.get());
        return WriteLine(lineIndex, outputLine_.get());
    }
    const Status read = sixteenBit_ != nullptr ? ReadWideDepthLine(wideDepth_.get()) : ReadDepthLine(depthLine_.get());
    if (!read) return Fail(read, nullptr);
    if (dual() && !ReadBackgroundFor(lineIndex, rule)) return false;
    // Synthesize is called directly because MakeHiddenSurfaceLine draws from `state_.random` and
    // may add to the echo score.
    if (settings_.hiddenSurface) {
        steps = sixteenBit_ != nullptr
                    ? hiddenSurface_.Synthesize(wideDepth_.get(), info().width, geometry_, rule, random, outputLine_.get())
                    : hiddenSurface_.Synthesize(depthLine_.get(), info().width, geometry_, rule, random, outputLine_.get());
        return WriteLine(lineIndex, outputLine_.get());
    }
    if (!synthesizer_) synthesizer_ = std::make_unique<LineSynthesizer>();
    if (sixteenBit_ != nullptr)
        steps = synthesizer_->SynthesizeWide(wideDepth_.get(), info().width, wideTable_, rule, random,
                                             outputLine_.get());
    else {
        // `columns` counts only here: wide, hidden-surface and oversampled lines are made whole.
        // For a width of 1000, 200 makes the first 200 pixels if CanMakePart agrees, while 0 or
        // 1000 makes all. A part's `steps` comes from the shorter width, so it cannot stand for
        // the whole line's count.
        const bool part = columns > 0 && columns < info().width && CanMakePart();
        steps = synthesizer_->Synthesize(depthLine_.get(), part ? columns : info().width, table_, rule, random,
                                         outputLine_.get());
    }
    return WriteLine(lineIndex, outputLine_.get());
}

// Needs room for `width` bytes in `grey`, and uses neither the generator nor the writer.
bool Run::MakeDepthLine(int lineIndex, uint8_t* grey)
{
    if (!GoToLine(lineIndex)) return false;
    ++nextLine_;
    const int margin = DepthMarginOf(settings_);
    const int width = info().width;
    if (sixteenBit_ != nullptr) {
        const Status read = ReadWideDepthLine(wideDepth_.get());
        if (!read) return Fail(read, nullptr);
        // The margin entries are skipped and the high byte kept: 65535 gives 255, 256 gives 1 and
        // 255 gives 0.
        for (int x = 0; x < width; ++x) grey[x] = static_cast<uint8_t>(wideDepth_[margin + x] >> 8);
        return true;
    }
    const Status read = ReadDepthLine(depthLine_.get());
    if (!read) return Fail(read, nullptr);
    const int largest = DepthMaximumOf(ConditioningMapping());
    // Multiplying first keeps the precision of the integer division: with a largest level of 15,
    // level 7 gives 1785 / 15 = 119, and level 15 gives 255.
    for (int x = 0; x < width; ++x) grey[x] = static_cast<uint8_t>(depthLine_[margin + x] * 255 / largest);
    return true;
}

}  // namespace miragedots::stereogram_run
