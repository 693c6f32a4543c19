#include "GenerateStereogram.h"

#include <array>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include "colorfiles/ColorTableLoader.h"
#include "engine/ColorTables.h"
#include "engine/DepthConditioning.h"
#include "engine/LineSynthesizer.h"
#include "engine/OversampleTable.h"
#include "engine/OversampledLine.h"
#include "engine/SeparationTable.h"
#include "engine/SynthesisCrew.h"
#include "engine/WideSeparationTable.h"
#include "imagefiles/BackgroundColors.h"
#include "imagefiles/BackgroundImage.h"
#include "imagefiles/DepthImageSourceReader.h"
#include "imagefiles/DestinationFormat.h"
#include "imagefiles/DestinationWriter.h"
#include "imagefiles/SourceLimits.h"
#include "imagefiles/SourceReader.h"
#include "imagefiles/TargaFormat.h"
#include "imagefiles/WideSource.h"
#include "job/OversampledLines.h"
#include "engine/MessageTexts.h"

namespace miragedots {
namespace {

constexpr const char* kJobCaption = messages::kRunStep;

// Buffer sizes. The depth line holds the left margin (at most half the
// widest pattern), the widest line and the filler nibbles of its last byte
// group; the output line three entries a pixel (true-colour lines) plus the
// zeroed filler of the last row group. The image line holds the raw bytes of
// a source line, a destination line, and a background row raw and decoded.
constexpr size_t kDepthLineEntries = 1500 + kMaxSourceWidth + 1 + 8;
constexpr size_t kOutputLineEntries = 3 * (kMaxSourceWidth + 1) + 64;
constexpr size_t kDestinationOffset = kSourceLineBytes;
constexpr size_t kBackgroundRawOffset = kDestinationOffset + kDestinationLineBytes;
constexpr size_t kBackgroundRowOffset = kBackgroundRawOffset + kBackgroundRowBytes;
constexpr size_t kImageLineBytes = kBackgroundRowOffset + 3 * kMaxSourceWidth;

// Lines made in batches: while the helper thread synthesises one batch,
// this thread writes the batch before it and reads the one after.
constexpr int kBatchLines = SynthesisCrew::kMaxLines;
// Below this many pixels a helper thread costs more than it saves, and the
// lines go one by one.
constexpr long long kPixelsWorthAHelper = 1 << 18;

struct LineBatch {
    std::unique_ptr<uint8_t[]> depth;   // kBatchLines depth lines
    std::unique_ptr<uint16_t[]> wideDepth;  // or, for a 16-bit source, as many 16-bit ones
    std::unique_ptr<uint8_t[]> values;  // kBatchLines output lines, zero past each line's width
    size_t depthStride = 0;
    size_t valueStride = 0;
    std::array<CrewLine, kBatchLines> lines;
    int firstLine = 0;
    int count = 0;            // lines read
    Status readFailure;       // the failure that ended the reading, if any

    // A depth line holds the margin, the line and the filler nibbles of its
    // last byte group; an output line its values and the zeroed filler of
    // its last row group.
    // A 16-bit source's depth lines come from the heap, as its line-by-line
    // depth line does.
    bool Allocate(BufferAllocator& allocator, int depthMargin, int width, bool wide)
    {
        depthStride = (static_cast<size_t>(depthMargin) + static_cast<size_t>(width) + 8 + 63) / 64 * 64;
        valueStride = (static_cast<size_t>(width) + 64 + 63) / 64 * 64;
        if (wide)
            wideDepth.reset(new (std::nothrow) uint16_t[kBatchLines * depthStride]());
        else
            depth = allocator.Allocate(kBatchLines * depthStride);
        values = allocator.Allocate(kBatchLines * valueStride);
        return (wide ? static_cast<bool>(wideDepth) : static_cast<bool>(depth)) && values;
    }
};

class Run {
public:
    Run(ProgramState& state, const JobEnvironment& environment)
        : state_(state), settings_(state.settings), env_(environment)
    {
    }

    JobOutcome Execute();

private:
    bool Fail(const Status& stepStatus, const char* jobText);
    bool Fail(const char* jobText);
    bool AllocateBuffers();
    bool ReadHeaders();
    bool OpenBackground();
    bool PrepareDestination();
    bool CountBackgroundColorsForWriter();
    bool ProcessLines();
    bool LinesGoFromTheTop() const;
    bool ProcessLinesFromTheTop();
    bool CountLineSteps(uint32_t* startStates);
    bool ProcessOversampledLines();
    bool PrepareOversampling();
    OversampleColors ColorsForOversampling() const;
    Status ReadLevels(uint16_t* depth);
    bool oversampled() const { return settings_.oversample > 1; }
    bool ProcessLinesInBatches(std::array<LineBatch, 2>& batches);
    void ReadBatch(LineBatch& batch, int firstLine);
    bool WriteBatch(const LineBatch& batch);
    Status ReadDepthLine(uint8_t* depth);
    Status ReadWideDepthLine(uint16_t* depth);
    bool WriteLine(int lineIndex, uint8_t* values, int linesBefore = -1);
    bool ReadBackgroundFor(int lineIndex, DotRule& rule);
    bool dual() const { return settings_.outputStyle == OutputStyle::DualImageStereogram; }
    bool worthBatches() const;
    void SayScheduling(LineScheduling taken) const;
    BufferAllocator& allocator() { return env_.allocator != nullptr ? *env_.allocator : heap_; }
    bool sourceTopDown() const;
    SourceReadOptions ReadOptions() const;
    DestinationFormat Format() const;
    bool FinishDestination();
    bool CommitDestination();
    void WarnOfMissingLines() const;
    // The source's header, once its reader is open.
    const SourceImageInfo& info() const { return reader_->Info(); }

    ProgramState& state_;
    const GenerationSettings& settings_;
    const JobEnvironment& env_;
    BufferAllocator heap_;

    std::unique_ptr<ByteFile> source_;
    std::unique_ptr<ByteFile> background_;
    std::unique_ptr<DestinationFile> destination_;
    std::unique_ptr<uint8_t[]> imageLine_;   // raw file bytes (see the offsets above)
    std::unique_ptr<uint8_t[]> outputLine_;  // one value a pixel (three for true colour)
    std::unique_ptr<uint8_t[]> depthLine_;   // one depth level an entry
    SeparationTable table_;
    std::unique_ptr<SourceReader> reader_;         // chosen by the source's content
    std::unique_ptr<DestinationWriter> ownWriter_;  // chosen by the destination's name
    DestinationWriter* writer_ = nullptr;           // the own one or the environment's
    // A PNG, PGM/PPM or PFM source of more than 8 bits goes line by line
    // through a 16-bit depth line and the table of 65536 separations.
    DepthImageSourceReader* sixteenBit_ = nullptr;
    std::unique_ptr<uint16_t[]> wideDepth_;
    WideSeparationTable wideTable_;
    bool smoothDepth_ = false;
    BackgroundImage backgroundImage_;
    // A true-colour background's colours, when counted and at most 256.
    std::vector<Rgb> backgroundColors_;
    int guideDotSize_ = 0;
    int backgroundRowRead_ = -1;
    // Oversampled runs: separations on the virtual line, the colour of each
    // dot value (read before the job resets the colour tables), and a
    // 16-bit depth line for every source.
    OversampleTable oversampleTable_;
    OversampleColors oversampleColors_;
};

bool Run::Fail(const Status& stepStatus, const char* jobText)
{
    env_.messages.ReportError(stepStatus.message());
    if (jobText != nullptr) env_.messages.ReportError(Message{kJobCaption, jobText});
    return false;
}

bool Run::Fail(const char* jobText)
{
    env_.messages.ReportError(Message{kJobCaption, jobText});
    return false;
}

SourceReadOptions Run::ReadOptions() const
{
    SourceReadOptions options(settings_.depthMapping, settings_.depthChannel, DepthMarginOf(settings_));
    options.depthRange = settings_.depthRange;
    options.depthRangeGiven = settings_.depthRangeGiven;
    options.nearIsDark = settings_.nearIsDark;
    // A PNG stereogram is written from the top: a PFM source is read so.
    options.topRowFirst = settings_.destinationIsPng;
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

DestinationFormat Run::Format() const
{
    DestinationFormat format{settings_.outputStyle, info().width, info().height, &state_.colorTables, &info()};
    if (dual()) {
        format.background = &backgroundImage_.info();
        if (!backgroundColors_.empty()) format.backgroundColors = &backgroundColors_;
        format.topDown = sourceTopDown();
    }
    format.blended = oversampled();
    format.linesFromTop = LinesGoFromTheTop();
    return format;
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
    if (!header) return Fail(header, messages::kReadingSourceHeader);
    // Refused before the destination is created, which would be left
    // unfinished (a PNG picture or GIF frame cannot be empty) or, for a
    // PNG, PGM/PPM or PFM depth map, be a Targa file of a header alone
    // that no reader takes. BMP and Targa depth maps keep making that
    // header, as they always did.
    if ((settings_.destinationIsPng || IsWideSource(info().kind)) && (info().width < 1 || info().height < 1)) {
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
        if (!wideTable_.inRange) {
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

bool Run::OpenBackground()
{
    constexpr const char* kJobText = messages::kReadingBackgroundHeader;
    background_ = env_.files.OpenForReading(settings_.backgroundPath);
    if (!background_) {
        return Fail(Status::Fail(FailureKind::IoFailed, messages::kBackgroundFileError, messages::kCannotOpenBackground),
                    kJobText);
    }
    const Status header = backgroundImage_.Open(*background_);
    if (!header) return Fail(header, kJobText);
    return true;
}

// The colour styles' tables, then the destination, its writer (chosen by
// its name) and its header.
bool Run::PrepareDestination()
{
    const OutputStyle style = settings_.outputStyle;
    if (style == OutputStyle::RandomColorRds || style == OutputStyle::CustomColorRds) {
        // A PNG destination, like a Targa one, keeps the rows of a source
        // whose lines run from the top in that order.
        const ColorLoadContext context{style, settings_.destinationIsTarga || settings_.destinationIsPng, &info(),
                                       state_.backgroundChoice, state_.backgroundChoiceActive};
        const Status loaded =
            LoadColorTables(env_.files, settings_.colorFilePath, context, state_.random, state_.colorTables);
        if (!loaded) return Fail(loaded, messages::kSettingUpColors);
        // A BMP stereogram's palette is the drawn tables, whatever the
        // source's content (a Targa file named ".bmp" makes BMP ones). A
        // Targa stereogram's random-colour map is fixed, and the PNG, GIF
        // and blended pictures of any source but a BMP one show that map's
        // colours, as the Targa stereogram of the same run does.
        const bool bmpDestination =
            env_.destinationWriter == nullptr && !settings_.destinationIsPng && !settings_.destinationIsTarga;
        if (style == OutputStyle::RandomColorRds && info().kind != SourceKind::Bmp && !bmpDestination)
            UseRandomColorMap(state_.colorTables);
    }

    if (env_.destinationWriter != nullptr) {
        writer_ = env_.destinationWriter;
    } else {
        destination_ = env_.files.CreateForWriting(settings_.destinationPath);
        if (!destination_) {
            return Fail(
                Status::Fail(FailureKind::IoFailed, messages::kDestinationFileError, messages::kCannotOpenDestination),
                messages::kOpeningDestination);
        }
        const DestinationKind kind = settings_.destinationIsPng     ? DestinationKind::Png
                                     : settings_.destinationIsTarga ? DestinationKind::Targa
                                                                    : DestinationKind::Bmp;
        ownWriter_ = MakeDestinationWriter(kind, *destination_, imageLine_.get() + kDestinationOffset);
        writer_ = ownWriter_.get();
    }
    if (!CountBackgroundColorsForWriter()) return false;
    guideDotSize_ = GuideDotSizeOf(info().height);
    const Status written = writer_->WriteHeader(Format());
    if (!written) return Fail(written, messages::kWritingDestination);

    if (oversampled()) oversampleColors_ = ColorsForOversampling();
    ResetColorTables(state_.colorTables);
    return true;
}

// A writer of palette indices (a GIF frame's) takes a true-colour
// background that shows few colours: they are counted for it, each row
// read once, before its header.
bool Run::CountBackgroundColorsForWriter()
{
    if (!dual() || oversampled() || backgroundImage_.info().pixels != BackgroundPixels::TrueColor ||
        !writer_->WantsBackgroundColors())
        return true;
    bool fits = false;
    const Status counted = CountBackgroundColors(backgroundImage_, imageLine_.get() + kBackgroundRawOffset,
                                                 imageLine_.get() + kBackgroundRowOffset, 256, backgroundColors_, fits);
    backgroundRowRead_ = -1;
    if (!counted) return Fail(counted, nullptr);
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

// The next source line into `depth`, smoothed and turned for converging
// viewing as the settings ask.
Status Run::ReadDepthLine(uint8_t* depth)
{
    const Status read = reader_->ReadLine(depth);
    if (!read) return read;
    const int filled = DepthMarginOf(settings_) + info().width;
    if (smoothDepth_) SmoothDepthLine(depth, filled);
    if (settings_.viewingMode == ViewingMode::Converging) InvertDepthLine(depth, filled, settings_.depthMapping);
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
    if (settings_.viewingMode == ViewingMode::Converging) InvertDepthLine(depth, filled, settings_.depthMapping);
    return Status::Ok();
}

// Guide dots, then the line into the destination, then its progress:
// `linesBefore` lines written before it (lineIndex unless given).
bool Run::WriteLine(int lineIndex, uint8_t* values, int linesBefore)
{
    if (settings_.guideDots && !dual() && lineIndex < guideDotSize_) {
        if (oversampled())
            AddOversampledGuideDots(values, info().width, info().halfWidth, settings_.patternWidth, guideDotSize_,
                                    oversampleColors_);
        else
            AddGuideDots(values, info().width, info().halfWidth, settings_.patternWidth, guideDotSize_);
    }
    const Status written = writer_->WriteLine(values);
    if (!written) return Fail(written, messages::kWritingDestinationLine);
    env_.progress.ShowProgress(linesBefore >= 0 ? linesBefore : lineIndex, info().height);
    return true;
}

// What the destination's format keeps for after the last line.
bool Run::FinishDestination()
{
    const Status finished = writer_->Finish();
    if (!finished) return Fail(finished, messages::kWritingDestination);
    return true;
}

// The finished file takes the destination's name, or goes to the caller
// that puts it in place.
bool Run::CommitDestination()
{
    if (!destination_) return true;  // the environment's writer took the lines
    if (env_.uncommittedDestination != nullptr) {
        *env_.uncommittedDestination = std::move(destination_);
        return true;
    }
    if (destination_->Commit()) return true;
    return Fail(Status::Fail(FailureKind::IoFailed, messages::kDestinationFileError, messages::kWritingDestinationFile),
                messages::kWritingDestination);
}

// Lines are independent once each knows the generator state it starts
// from, so the engine's own walk makes a large picture in batches on two
// threads, from byte or 16-bit depth lines alike. A dual-image line reads
// its background row as it goes; it goes line by line, as does a small
// picture, one on a machine of one core, and every picture when there is
// no room for the batches.
bool Run::worthBatches() const
{
    if (dual() || env_.synthesis != nullptr) return false;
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
    if (oversampled()) return ProcessOversampledLines();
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
        if (sixteenBit_ != nullptr)
            ownSynthesizer.SynthesizeWide(wideDepth_.get(), info().width, wideTable_, rule, state_.random,
                                          outputLine_.get());
        else
            synthesis.SynthesizeValues(depthLine_.get(), info().width, table_, rule, state_.random, outputLine_.get());
        if (!WriteLine(lineIndex, outputLine_.get())) return false;
    }
    return true;
}

// A PNG stores its top row first, while a BMP source, or a Targa one stored
// from the bottom, gives its bottom line first. Their stored lines all have
// one size, so the run goes to each line rather than hold the picture
// (oversampled lines still go in file order, for the destination to hold).
bool Run::LinesGoFromTheTop() const
{
    const SourceKind kind = info().kind;
    return settings_.destinationIsPng && !oversampled() && !sourceTopDown() &&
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
        const uint32_t steps = LineSynthesizer::CreatedIndexCount(depthLine_.get(), info().width, table_, rule);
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
        synthesis.SynthesizeValues(depthLine_.get(), info().width, table_, rule, state_.random, outputLine_.get());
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
    SynthesisCrew& crew = *crewOf;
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

// The virtual line's separations, for a run of more than one sample a
// pixel. They span the same depths as the ordinary table, which accepted
// the settings already.
bool Run::PrepareOversampling()
{
    if (!oversampled()) return true;
    oversampleTable_ = BuildOversampleTable(settings_, settings_.oversample);
    if (!oversampleTable_.inRange)
        return Fail(TreatedAsTarga(settings_) ? messages::kSeparationOutOfRange : messages::kSeparationOutOfRangeBmp);
    return true;
}

// The colour of each dot value: the style's, or the background's palette
// (a true-colour background's dots are colours already).
OversampleColors Run::ColorsForOversampling() const
{
    OversampleColors colors = OversampleColors::ForStyle(settings_.outputStyle, state_.colorTables);
    if (!dual()) return colors;
    const BackgroundImageInfo& background = backgroundImage_.info();
    for (int i = 0; i < background.paletteEntries && i < 256; ++i) {
        const Rgb& color = background.palette[static_cast<size_t>(i)];
        colors.Set(i, color.red, color.green, color.blue);
    }
    return colors;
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

JobOutcome Run::Execute()
{
    source_ = env_.files.OpenForReading(settings_.sourcePath);
    if (!source_) {
        Fail(Status::Fail(FailureKind::IoFailed, kSourceFileCaption, messages::kCannotOpenSource),
             messages::kOpeningSource);
        return JobOutcome::Failed;
    }
    if (!AllocateBuffers()) return JobOutcome::Failed;

    table_ = BuildSeparationTable(settings_);
    if (!table_.inRange) {
        // The depth factor applies to Targa sources (and those treated as
        // one) only; a BMP source's advice names what the user can change
        // for it.
        Fail(TreatedAsTarga(settings_) ? messages::kSeparationOutOfRange : messages::kSeparationOutOfRangeBmp);
        return JobOutcome::Failed;
    }
    if (!PrepareOversampling() || !ReadHeaders() || !PrepareDestination()) return JobOutcome::Failed;

    const bool completed = ProcessLines() && FinishDestination() && CommitDestination();
    env_.progress.ClearStatusLine();
    if (completed) WarnOfMissingLines();
    return completed ? JobOutcome::Completed : JobOutcome::Failed;
}

}  // namespace

JobOutcome GenerateStereogram(ProgramState& state, const JobEnvironment& environment)
{
    // The run's files and buffers are released as it goes out of scope,
    // however it ends.
    Run run(state, environment);
    return run.Execute();
}

}  // namespace miragedots
