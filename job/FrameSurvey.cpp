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

}  // namespace

Status ReadFrameSize(FileOpener& files, const GenerationSettings& settings, FrameSize& size)
{
    const auto file = files.OpenForReading(settings.sourcePath);
    if (!file) return CannotOpenSource(settings.sourcePath);
    SourceReadOptions options(settings.depthMapping, settings.depthChannel, 0);
    // The format's own range: no first pass over the values for the size.
    options.depthRange = DepthRange::Full();
    options.depthRangeGiven = true;
    std::vector<uint8_t> line(kSourceLineBytes);
    std::unique_ptr<SourceReader> reader;
    const Status header = OpenSourceReader(*file, options, line.data(), reader);
    if (!header) return header.AboutFile(settings.sourcePath);
    size = FrameSize{reader->Info().width, reader->Info().height};
    return Status::Ok();
}

Status FindFrameValueRange(FileOpener& files, const GenerationSettings& settings, FrameValueRange& range)
{
    range = FrameValueRange{};
    const bool asked = settings.depthRangeGiven;
    if (asked && settings.depthRange.kind != DepthRange::Kind::Auto) return Status::Ok();
    // Without a range asked for, only a PFM source has an automatic one; a
    // source that cannot be read here is left to its frame's run.
    const auto file = files.OpenForReading(settings.sourcePath);
    if (!file) return asked ? CannotOpenSource(settings.sourcePath) : Status::Ok();
    uint8_t start[kSignatureBytes] = {};
    const long long read = file->Read(start, sizeof start);
    if (read < 0) return asked ? SourceReadFailure(messages::kReadingSourceLine) : Status::Ok();
    const SourceKind kind = WideSourceKindOf(start, static_cast<size_t>(read));
    if (!IsWideSource(kind) || (!asked && kind != SourceKind::Pfm)) return Status::Ok();

    DepthReadOptions options;
    options.channel = settings.depthChannel;
    options.range = DepthRange::Auto();
    options.rangeGiven = true;
    const auto reader = MakeWideSourceReader(kind);
    const Status opened = reader->Open(*file, options);
    if (!opened) return asked ? opened : Status::Ok();
    range = FrameValueRange{true, reader->scale().minimum(), reader->scale().maximum()};
    return Status::Ok();
}

}  // namespace miragedots
