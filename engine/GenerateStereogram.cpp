#include "GenerateStereogram.h"

#include <memory>

#include "colorfiles/ColorTableLoader.h"
#include "engine/DepthConditioning.h"
#include "engine/LineSynthesizer.h"
#include "engine/SeparationTable.h"
#include "imagefiles/BmpWriter.h"
#include "imagefiles/DestinationFormat.h"
#include "imagefiles/SourceHeader.h"
#include "imagefiles/TargaWriter.h"

namespace miragedots {
namespace {

const char kJobCaption[] = "Error Message";

// Buffer sizes. The depth line holds the left margin (at most half the
// widest pattern), the widest line and the filler nibbles of its last byte
// group; the output line three entries a pixel (true-colour lines) plus the
// zeroed filler of the last row group.
constexpr size_t kDepthLineEntries = 1500 + kMaxSourceWidth + 1 + 8;
constexpr size_t kOutputLineEntries = 3 * (kMaxSourceWidth + 1) + 64;
constexpr size_t kImageLineBytes = kSourceLineBytes + kDestinationLineBytes;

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
    bool PrepareDestination();
    bool ProcessLines();
    SourceReadOptions ReadOptions() const;
    DestinationFormat Format() const;

    ProgramState& state_;
    const GenerationSettings& settings_;
    const JobEnvironment& env_;

    std::unique_ptr<ByteFile> source_;
    std::unique_ptr<ByteFile> destination_;
    std::unique_ptr<uint8_t[]> imageLine_;   // raw source bytes, then destination bytes
    std::unique_ptr<uint8_t[]> outputLine_;  // one value a pixel
    std::unique_ptr<uint8_t[]> depthLine_;   // one depth level an entry
    SeparationTable table_;
    SourceImageInfo info_;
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
    return SourceReadOptions{settings_.depthMapping, settings_.depthChannel, DepthMarginOf(settings_)};
}

DestinationFormat Run::Format() const
{
    return DestinationFormat{settings_.outputStyle, info_.width, info_.height, &state_.colorTables, &info_};
}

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

// Steps 5 to 8: colour tables, then the destination and its header.
bool Run::PrepareDestination()
{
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

    ResetColorTables(state_.colorTables);
    return true;
}

// Steps 9 to 11: every line in file order.
bool Run::ProcessLines()
{
    const SourceReadOptions options = ReadOptions();
    const DestinationFormat format = Format();
    const bool dual = settings_.outputStyle == OutputStyle::DualImageStereogram;
    const int filled = options.depthMargin + info_.width;
    const int guideDotSize = GuideDotSizeOf(info_.height);
    uint8_t* rawSource = imageLine_.get();
    uint8_t* rawDestination = imageLine_.get() + kSourceLineBytes;
    LineSynthesizer ownSynthesizer;
    LineSynthesis& synthesis = env_.synthesis != nullptr ? *env_.synthesis : ownSynthesizer;

    env_.progress.ClearStatusLine();
    for (int lineIndex = 0; lineIndex < info_.height; ++lineIndex) {
        const Status read = ReadSourceLine(*source_, info_, options, rawSource, depthLine_.get());
        if (!read) return Fail(read, nullptr);
        if (info_.kind == SourceKind::Targa && settings_.filterEnabled) SmoothDepthLine(depthLine_.get(), filled);
        if (settings_.viewingMode == ViewingMode::Converging)
            InvertDepthLine(depthLine_.get(), filled, settings_.depthMapping);

        const DotRule rule = DotRule::For(settings_, lineIndex, info_.height);
        synthesis.SynthesizeValues(depthLine_.get(), info_.width, table_, rule, state_.random, outputLine_.get());
        if (settings_.guideDots && !dual && lineIndex < guideDotSize)
            AddGuideDots(outputLine_.get(), info_.width, info_.halfWidth, settings_.patternWidth, guideDotSize);

        const Status written = settings_.destinationIsTarga
                                   ? WriteTargaLine(*destination_, format, outputLine_.get(), rawDestination)
                                   : WriteBmpLine(*destination_, format, outputLine_.get(), rawDestination);
        if (!written) return Fail(written, "Error in writing Destination Line");
        env_.progress.ShowProgress(lineIndex, info_.height);
    }
    return true;
}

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

    const Status header = ReadSourceHeader(*source_, ReadOptions(), info_);
    if (!header) {
        Fail(header, "Error trying to read Source File header");
        return JobOutcome::Failed;
    }
    if (!PrepareDestination()) return JobOutcome::Failed;

    const bool completed = ProcessLines();
    env_.progress.ClearStatusLine();
    return completed ? JobOutcome::Completed : JobOutcome::Failed;
}

}  // namespace

JobOutcome GenerateStereogram(ProgramState& state, const JobEnvironment& environment)
{
    Run run(state, environment);
    return run.Execute();
    // The run's files and buffers are released as it goes out of scope.
}

}  // namespace miragedots
