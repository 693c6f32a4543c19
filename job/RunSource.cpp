// The run's source: its reader and header, the background, and the depth
// lines as the engine takes them.

#include "job/StereogramRun.h"

namespace miragedots::stereogram_run {

SourceReadOptions Run::ReadOptions() const
{
    // Hidden-surface lines take a BMP source's 16 colours as levels 0 to
    // 15; no other reader looks at the mapping.
    const DepthMapping mapping = settings_.hiddenSurface ? DepthMapping::MaximizeLevels : settings_.depthMapping;
    SourceReadOptions options(mapping, settings_.depthChannel, DepthMarginOf(settings_));
    options.depthRange = settings_.depthRange;
    options.depthRangeGiven = settings_.depthRangeGiven;
    options.nearIsDark = settings_.nearIsDark;
    // A PNG stereogram is written from the top: a PFM source is read so.
    options.topRowFirst = DestinationIsPngOrWebp(settings_);
    // A compressed source decodes ahead on a thread of its own as the
    // lines are scheduled: never beside other runs, always where tests ask
    // for batches.
    switch (env_.scheduling) {
    case LineScheduling::LineByLine: options.readAhead = ReadAhead::Never; break;
    case LineScheduling::Batches: options.readAhead = ReadAhead::Always; break;
    case LineScheduling::Automatic: options.readAhead = ReadAhead::WhereItPays; break;
    }
    return options;
}

bool Run::sourceTopDown() const
{
    return targa::IsTopDown(info());
}

bool Run::AllocateBuffers()
{
    imageLine_ = allocator().Allocate(kImageLineBytes);
    if (!imageLine_) return Fail(messages::kNoMemoryForImageLine);
    outputLine_ = allocator().Allocate(kOutputLineEntries);
    if (!outputLine_) return Fail(messages::kNoMemoryForLineArray);
    depthLine_ = allocator().Allocate(kDepthLineEntries);
    if (!depthLine_) return Fail(messages::kNoMemoryForOverlay);
    return true;
}

// The source's header through the reader its content calls for, and for the
// dual-image style the background's header after it.
bool Run::ReadHeaders()
{
    const Status header = OpenSourceReader(*source_, ReadOptions(), imageLine_.get(), reader_);
    if (!header) return Fail(header.AboutFile(settings_.sourcePath), messages::kReadingSourceHeader);
    // Refused before the destination is created, which would be left
    // unfinished (a PNG picture or GIF frame cannot be empty) or, for a
    // PNG, PGM/PPM or PFM depth map, be a Targa file of a header alone
    // that no reader takes. BMP and Targa depth maps keep making that
    // header, as they always did.
    if ((DestinationIsPngOrWebp(settings_) || IsWideSource(info().kind)) && (info().width < 1 || info().height < 1)) {
        return Fail(Status::Fail(FailureKind::Refused, kSourceFileCaption, messages::kSourceNoPixels),
                    messages::kReadingSourceHeader);
    }
    if (env_.checkSource) {
        const Status fits = env_.checkSource(info());
        if (!fits) return Fail(fits, messages::kReadingSourceHeader);
    }
    smoothDepth_ = settings_.filterEnabled && reader_->HasGradedDepth();
    if (auto* deep = dynamic_cast<DepthImageSourceReader*>(reader_.get()); deep != nullptr && deep->sixteenBit()) {
        sixteenBit_ = deep;
        wideTable_ = BuildWideSeparationTable(settings_);
        if (!wideTable_.inRange && !settings_.hiddenSurface) {
            return Fail(messages::kSeparationOutOfRange);
        }
        wideDepth_.reset(new (std::nothrow) uint16_t[kDepthLineEntries]());
        if (!wideDepth_) return Fail(messages::kNoMemoryForOverlay);
    }
    if (!dual()) return true;
    // A dual-image line starts from its two middle pixels.
    if (info().width < 2) {
        return Fail(Status::Fail(FailureKind::Unsupported, kSourceFileCaption,
                                 messages::kSourceTooNarrowForDual),
                    messages::kReadingSourceHeader);
    }
    return OpenBackground();
}

// The source file opened, as the run's first step and again to read it
// from its first line; a file that will not open fails that step.
bool Run::OpenSourceFile()
{
    source_ = env_.files.OpenForReading(settings_.sourcePath);
    if (!source_) {
        const std::string why = WhyNotOpened();
        return Fail(Status::Fail(FailureKind::IoFailed, kSourceFileCaption, messages::kCannotOpenSource)
                        .Because(why)
                        .AboutFile(settings_.sourcePath),
                    messages::kOpeningSource);
    }
    return true;
}

bool Run::OpenBackground()
{
    constexpr const char* kJobText = messages::kReadingBackgroundHeader;
    background_ = env_.files.OpenForReading(settings_.backgroundPath);
    if (!background_) {
        const std::string why = WhyNotOpened();
        return Fail(Status::Fail(FailureKind::IoFailed, messages::kBackgroundFileError, messages::kCannotOpenBackground)
                        .Because(why)
                        .AboutFile(settings_.backgroundPath),
                    kJobText);
    }
    const Status header = backgroundImage_.Open(*background_);
    if (!header) return Fail(header.AboutFile(settings_.backgroundPath), kJobText);
    return true;
}

// The background tiles the picture upright: output row y, counted from the
// top, takes background row y modulo its height, counted from its top.
bool Run::ReadBackgroundFor(int lineIndex, DotRule& rule)
{
    const int rowFromTop = sourceTopDown() ? lineIndex : info().height - 1 - lineIndex;
    const int backgroundRow = rowFromTop % backgroundImage_.info().height;
    uint8_t* decoded = imageLine_.get() + kBackgroundRowOffset;
    if (backgroundRow != backgroundRowRead_) {
        const Status read = backgroundImage_.ReadRow(backgroundRow, imageLine_.get() + kBackgroundRawOffset, decoded);
        if (!read) return Fail(read, nullptr);
        backgroundRowRead_ = backgroundRow;
    }
    rule.halfWidth = info().halfWidth;
    rule.background = BackgroundRow{decoded, backgroundImage_.info().width, backgroundImage_.info().OutputBytesPerPixel()};
    return true;
}

// The mapping converging viewing turns the depth about: the settings', or
// for hidden-surface lines the largest level of the source's kind (15 for
// a BMP source's colours, else 255 or 65535).
DepthMapping Run::ConditioningMapping() const
{
    if (!settings_.hiddenSurface) return settings_.depthMapping;
    return info().kind == SourceKind::Bmp ? DepthMapping::MaximizeLevels : DepthMapping::MaximizeQuality;
}

// The next source line into `depth`, smoothed and turned for converging
// viewing as the settings ask.
Status Run::ReadDepthLine(uint8_t* depth)
{
    const Status read = reader_->ReadLine(depth);
    if (!read) return read;
    const int filled = DepthMarginOf(settings_) + info().width;
    if (smoothDepth_) SmoothDepthLine(depth, filled);
    if (settings_.viewingMode == ViewingMode::Converging) InvertDepthLine(depth, filled, ConditioningMapping());
    return Status::Ok();
}

// The next line of a source of more than 8 bits into the 16-bit depth
// line, smoothed and turned as ReadDepthLine does.
Status Run::ReadWideDepthLine(uint16_t* depth)
{
    const Status read = sixteenBit_->ReadWideLine(depth);
    if (!read) return read;
    const int filled = DepthMarginOf(settings_) + info().width;
    if (smoothDepth_) SmoothDepthLine(depth, filled);
    if (settings_.viewingMode == ViewingMode::Converging) InvertDepthLine(depth, filled, ConditioningMapping());
    return Status::Ok();
}

// The next line as 16-bit levels: a source of more than 8 bits has them; an
// 8-bit line (a BMP source's 16 levels included) is widened by 257, so its
// levels keep their separations.
Status Run::ReadLevels(uint16_t* depth)
{
    if (sixteenBit_ != nullptr) return ReadWideDepthLine(depth);
    uint8_t* narrow = depthLine_.get();
    const Status read = ReadDepthLine(narrow);
    if (!read) return read;
    const int filled = DepthMarginOf(settings_) + info().width;
    for (int i = 0; i < filled; ++i) depth[i] = static_cast<uint16_t>(narrow[i] * kWideLevelsPerByteLevel);
    return Status::Ok();
}

// A Targa source that ends before its last line makes the stereogram it
// always made, its missing lines repeating the last one read, but the user
// hears of it.
void Run::WarnOfMissingLines() const
{
    const int whole = reader_->WholeLines();
    if (whole >= info().height) return;
    env_.messages.ReportWarning(settings_.sourcePath + " holds " + std::to_string(whole) + " of its " +
                                std::to_string(info().height) + " lines: " + messages::kTargaEndsEarly);
}

}  // namespace miragedots::stereogram_run
