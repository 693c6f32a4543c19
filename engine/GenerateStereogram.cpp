/*
 * Carries out one stereogram job, from source file to destination file, a line at a time. A run
 * opens the source, takes its buffers, builds the separation table, reads the headers and creates
 * the destination, and only then loops over the lines. Each line is read, conditioned, synthesized
 * and written before the next one is read, so the same fixed buffers serve the whole picture. A
 * step that fails reports its own messages and returns false, which ends the run. The random
 * generator and colour tables belong to the caller's state.
 */
#include "GenerateStereogram.h"

#include <memory>

#include "colorfiles/ColorTableLoader.h"
#include "engine/DepthConditioning.h"
#include "engine/LineSynthesizer.h"
#include "engine/SeparationTable.h"
#include "imagefiles/BackgroundImage.h"
#include "imagefiles/BmpWriter.h"
#include "imagefiles/DestinationFormat.h"
#include "imagefiles/SourceHeader.h"
#include "imagefiles/TargaFormat.h"
#include "imagefiles/TargaWriter.h"

namespace miragedots {
namespace {

const char kJobCaption[] = "Error Message";

// Buffer sizes. The depth line holds the left margin (at most half the
// widest pattern), the widest line and the filler nibbles of its last byte
// group; the output line three entries a pixel (true-colour lines) plus the
// zeroed filler of the last row group. The image line holds the raw bytes of
// a source line, a destination line, and a background row raw and decoded.
constexpr size_t kDepthLineEntries = 1500 + kMaxSourceWidth + 1 + 8;
constexpr size_t kOutputLineEntries = 3 * (kMaxSourceWidth + 1) + 64;
// The offsets chain, each region starting where the one before ends: raw source at 0, destination
// line, raw background row, decoded background row at up to three bytes a pixel. A changed region
// size moves all those after it.
constexpr size_t kDestinationOffset = kSourceLineBytes;
constexpr size_t kBackgroundRawOffset = kDestinationOffset + kDestinationLineBytes;
constexpr size_t kBackgroundRowOffset = kBackgroundRawOffset + kBackgroundRowBytes;
constexpr size_t kImageLineBytes = kBackgroundRowOffset + 3 * kMaxSourceWidth;

// Holds what one job needs between its steps. The state and environment are kept by reference, so
// both must outlive the run.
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
    bool ProcessLines();
    bool ReadBackgroundFor(int lineIndex, DotRule& rule);
    bool dual() const { return settings_.outputStyle == OutputStyle::DualImageStereogram; }
    bool sourceTopDown() const;
    SourceReadOptions ReadOptions() const;
    DestinationFormat Format() const;

    ProgramState& state_;
    const GenerationSettings& settings_;
    const JobEnvironment& env_;

    std::unique_ptr<ByteFile> source_;
    std::unique_ptr<ByteFile> background_;
    std::unique_ptr<ByteFile> destination_;
    std::unique_ptr<uint8_t[]> imageLine_;   // raw file bytes (see the offsets above)
    std::unique_ptr<uint8_t[]> outputLine_;  // one value a pixel (three for true colour)
    std::unique_ptr<uint8_t[]> depthLine_;   // one depth level an entry
    SeparationTable table_;
    SourceImageInfo info_;
    BackgroundImageInfo backgroundInfo_;
    // Row now held decoded in imageLine_. Row numbers start at 0, so -1 matches none and the first
    // line has to read.
    int backgroundRowRead_ = -1;
};

// Reports the step's own message first, then the job's line unless jobText is null. The result is
// false in every case, so callers can write `return Fail(...)`.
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
    return SourceReadOptions{settings_.depthMapping, settings_.depthChannel, DepthMarginOf(settings_)};
}

// Bit 0x20 of a Targa image descriptor marks rows stored top to bottom. The kind is tested first
// so that the Targa header is consulted for Targa sources alone; other kinds count as bottom-up.
bool Run::sourceTopDown() const
{
    return info_.kind == SourceKind::Targa && (info_.targaHeader[targa::header::imageDescriptor] & 0x20) != 0;
}

// Copies the size out of info_ and points into this run and its state, so it is of use only after
// ReadHeaders and while the run lives.
DestinationFormat Run::Format() const
{
    DestinationFormat format{settings_.outputStyle, info_.width, info_.height, &state_.colorTables, &info_};
    if (dual()) {
        format.background = &backgroundInfo_;
        format.topDown = sourceTopDown();
    }
    return format;
}

// Every size is a fixed maximum, which lets this run before the headers tell the picture's real
// width. The local heap allocator may go away on return, since the unique_ptrs free their blocks
// without it.
bool Run::AllocateBuffers()
{
    BufferAllocator heap;
    BufferAllocator& allocator = env_.allocator != nullptr ? *env_.allocator : heap;
    imageLine_ = allocator.Allocate(kImageLineBytes);
    if (!imageLine_) return Fail("Error trying to allocate memory for Image line");
    outputLine_ = allocator.Allocate(kOutputLineEntries);
    if (!outputLine_) return Fail("Error trying to allocate memory for Line array");
    depthLine_ = allocator.Allocate(kDepthLineEntries);
    if (!depthLine_) return Fail("Error trying to allocate memory for overlay array");
    return true;
}

// Step 4, and for the dual-image style the background's header after it.
bool Run::ReadHeaders()
{
    const Status header = ReadSourceHeader(*source_, ReadOptions(), info_);
    if (!header) return Fail(header, "Error trying to read Source File header");
    if (!dual()) return true;
    // A dual-image line starts from its two middle pixels.
    if (info_.width < 2) {
        return Fail(Status::Fail(FailureKind::Unsupported, "Source File Error",
                                 "Source file must be at least 2 pixels wide for a Dual-Image Stereogram"),
                    "Error trying to read Source File header");
    }
    return OpenBackground();
}

bool Run::OpenBackground()
{
    const char kJobText[] = "Error trying to read Background File header";
    background_ = env_.files.OpenForReading(settings_.backgroundPath);
    if (!background_) {
        return Fail(Status::Fail(FailureKind::IoFailed, "Background File Error", "Unable to open background file"),
                    kJobText);
    }
    const Status header = ReadBackgroundHeader(*background_, backgroundInfo_);
    if (!header) return Fail(header, kJobText);
    return true;
}

// Steps 5 to 8: colour tables, then the destination and its header.
bool Run::PrepareDestination()
{
    // Colour tables are loaded before the destination is created, so a colour file that fails to
    // load ends the run before the destination path is touched.
    const OutputStyle style = settings_.outputStyle;
    if (style == OutputStyle::RandomColorRds || style == OutputStyle::CustomColorRds) {
        const ColorLoadContext context{style, settings_.destinationIsTarga, &info_, state_.backgroundChoice,
                                       state_.backgroundChoiceActive};
        const Status loaded =
            LoadColorTables(env_.files, settings_.colorFilePath, context, state_.random, state_.colorTables);
        if (!loaded) return Fail(loaded, "Error trying to set up color arrays");
    }

    destination_ = env_.files.CreateForWriting(settings_.destinationPath);
    if (!destination_) {
        return Fail(Status::Fail(FailureKind::IoFailed, "Destination File Error", "Unable to open destination file"),
                    "Error trying to open Destination File");
    }
    const DestinationFormat format = Format();
    const Status written =
        settings_.destinationIsTarga ? WriteTargaHeader(*destination_, format) : WriteBmpHeader(*destination_, format);
    if (!written) return Fail(written, "Error trying to write to Destination File");

    // Done after the header, whose format refers to these same tables, and before the first pixel
    // line.
    ResetColorTables(state_.colorTables);
    return true;
}

// The background tiles the picture upright: output row y, counted from the
// top, takes background row y modulo its height, counted from its top.
bool Run::ReadBackgroundFor(int lineIndex, DotRule& rule)
{
    const int rowFromTop = sourceTopDown() ? lineIndex : info_.height - 1 - lineIndex;
    const int backgroundRow = rowFromTop % backgroundInfo_.height;
    uint8_t* decoded = imageLine_.get() + kBackgroundRowOffset;
    // Lines in succession that need the same row, as with a background one row tall, reuse the
    // decoded copy. The number is recorded only after a successful read.
    if (backgroundRow != backgroundRowRead_) {
        const Status read = ReadBackgroundRow(*background_, backgroundInfo_, backgroundRow,
                                              imageLine_.get() + kBackgroundRawOffset, decoded);
        if (!read) return Fail(read, nullptr);
        backgroundRowRead_ = backgroundRow;
    }
    rule.halfWidth = info_.halfWidth;
    rule.background = BackgroundRow{decoded, backgroundInfo_.width, backgroundInfo_.OutputBytesPerPixel()};
    return true;
}

// Steps 9 to 11: every line in file order.
bool Run::ProcessLines()
{
    const SourceReadOptions options = ReadOptions();
    const DestinationFormat format = Format();
    // Entries in use in a depth line, margin included: a pattern width of 60 and a picture 640
    // wide give 30 + 640 = 670, or 640 in the dual-image style.
    const int filled = options.depthMargin + info_.width;
    const int guideDotSize = GuideDotSizeOf(info_.height);
    uint8_t* rawSource = imageLine_.get();
    uint8_t* rawDestination = imageLine_.get() + kDestinationOffset;
    LineSynthesizer ownSynthesizer;
    LineSynthesis& synthesis = env_.synthesis != nullptr ? *env_.synthesis : ownSynthesizer;

    env_.progress.ClearStatusLine();
    for (int lineIndex = 0; lineIndex < info_.height; ++lineIndex) {
        const Status read = ReadSourceLine(*source_, info_, options, rawSource, depthLine_.get());
        if (!read) return Fail(read, nullptr);
        // Smoothing comes before inversion, and both cover the margin as well as the picture, so
        // the margin stays in step with the pixels beside it.
        if (info_.kind == SourceKind::Targa && settings_.filterEnabled) SmoothDepthLine(depthLine_.get(), filled);
        if (settings_.viewingMode == ViewingMode::Converging)
            InvertDepthLine(depthLine_.get(), filled, settings_.depthMapping);

        // The rule is made anew for each line; the dual-image style then adds the background row,
        // which must be in place before synthesis.
        DotRule rule = DotRule::For(settings_, lineIndex, info_.height);
        if (dual() && !ReadBackgroundFor(lineIndex, rule)) return false;
        synthesis.SynthesizeValues(depthLine_.get(), info_.width, table_, rule, state_.random, outputLine_.get());
        if (settings_.guideDots && !dual() && lineIndex < guideDotSize)
            AddGuideDots(outputLine_.get(), info_.width, info_.halfWidth, settings_.patternWidth, guideDotSize);

        const Status written = settings_.destinationIsTarga
                                   ? WriteTargaLine(*destination_, format, outputLine_.get())
                                   : WriteBmpLine(*destination_, format, outputLine_.get(), rawDestination);
        if (!written) return Fail(written, "Error in writing Destination Line");
        env_.progress.ShowProgress(lineIndex, info_.height);
    }
    return true;
}

// Checks that need no output come first: an unreadable source, a separation out of range or a bad
// header each end the run before the destination is created. The table depends on the settings
// alone, so it can be built before the headers are read.
JobOutcome Run::Execute()
{
    source_ = env_.files.OpenForReading(settings_.sourcePath);
    if (!source_) {
        Fail(Status::Fail(FailureKind::IoFailed, "Source File Error", "Unable to open source file"),
             "Error opening Source File");
        return JobOutcome::Failed;
    }
    if (!AllocateBuffers()) return JobOutcome::Failed;

    table_ = BuildSeparationTable(settings_);
    if (!table_.inRange) {
        Fail("Separation out of range for these settings.\n"
             "Lower the depth factor or the pattern width, or raise the dots/inch.");
        return JobOutcome::Failed;
    }
    if (!ReadHeaders() || !PrepareDestination()) return JobOutcome::Failed;

    const bool completed = ProcessLines();
    // Clears the progress display whether or not the lines were completed.
    env_.progress.ClearStatusLine();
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
