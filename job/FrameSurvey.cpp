#include "FrameSurvey.h"

#include <memory>
#include <vector>

#include "engine/MessageTexts.h"
#include "imagefiles/SourceLimits.h"
#include "imagefiles/SourceReader.h"
#include "imagefiles/WideSource.h"

namespace miragedots {
namespace {

Status CannotOpenSource(const std::string& path)
{
    const std::string why = WhyNotOpened();
    return Status::Fail(FailureKind::IoFailed, kSourceFileCaption, messages::kCannotOpenSource).Because(why).AboutFile(path);
}

// The signatures of the wide sources fit in their first bytes.
constexpr size_t kSignatureBytes = 16;

bool RangeAsked(const GenerationSettings& settings)
{
    return settings.depthRangeGiven && settings.depthRange.kind == DepthRange::Kind::Auto;
}

Status ReadSize(ByteFile& file, const GenerationSettings& settings, FrameSize& size)
{
    SourceReadOptions options(settings.depthMapping, settings.depthChannel, 0);
    // The format's own range: no first pass over the values for the size.
    options.depthRange = DepthRange::Full();
    options.depthRangeGiven = true;
    options.sizeOnly = true;
    std::vector<uint8_t> line(kSourceLineBytes);
    std::unique_ptr<SourceReader> reader;
    const Status header = OpenSourceReader(file, options, line.data(), reader);
    if (!header) return header.AboutFile(settings.sourcePath);
    size = FrameSize{reader->Info().width, reader->Info().height};
    return Status::Ok();
}

// Without a range asked for only a PFM source has an automatic one, and a
// source that cannot be read here is left to its frame's run.
Status FindRange(ByteFile& file, const GenerationSettings& settings, FrameValueRange& range)
{
    const bool asked = RangeAsked(settings);
    uint8_t start[kSignatureBytes] = {};
    const long long read = file.SeekToStart() ? file.Read(start, sizeof start) : -1;
    if (read < 0) return asked ? SourceReadFailure(messages::kReadingSourceLine) : Status::Ok();
    const SourceKind kind = WideSourceKindOf(start, static_cast<size_t>(read));
    if (!IsWideSource(kind) || (!asked && kind != SourceKind::Pfm)) return Status::Ok();

    DepthReadOptions options;
    options.channel = settings.depthChannel;
    options.range = DepthRange::Auto();
    options.rangeGiven = true;
    const auto reader = MakeWideSourceReader(kind);
    const Status opened = reader->Open(file, options);
    if (!opened) return asked ? opened : Status::Ok();
    range = FrameValueRange{true, reader->scale().minimum(), reader->scale().maximum()};
    return Status::Ok();
}

}  // namespace

bool MayHaveAutomaticRange(const GenerationSettings& settings)
{
    return !settings.depthRangeGiven || settings.depthRange.kind == DepthRange::Kind::Auto;
}

FrameSurvey SurveyFrame(FileOpener& files, const GenerationSettings& settings, bool wantSize)
{
    FrameSurvey survey;
    const bool wantRange = MayHaveAutomaticRange(settings);
    if (!wantSize && !wantRange) return survey;
    survey.file = files.OpenForReading(settings.sourcePath);
    if (!survey.file) {
        const Status unopened = CannotOpenSource(settings.sourcePath);
        if (wantRange && RangeAsked(settings)) survey.rangeRead = unopened;
        if (wantSize) survey.sizeRead = unopened;
        return survey;
    }
    // The header first: the range's pass leaves the file at its end.
    if (wantSize) survey.sizeRead = ReadSize(*survey.file, settings, survey.size);
    if (wantRange) survey.rangeRead = FindRange(*survey.file, settings, survey.range);
    return survey;
}

}  // namespace miragedots
