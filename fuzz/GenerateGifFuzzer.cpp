// Fuzz target: a run's lines as the frames of an animated GIF, the way a
// frame sequence makes one. GenerateStereogram gives its lines to a
// FrameGatherer (whose header asks GifPaletteOf for the frame's palette);
// the gathered frames go to GifAnimationWriter in an in-memory file, which
// giflib's reader decodes back to the gathered rows. A style a GIF cannot
// hold is refused before the run writes anything.
// Input: one byte of this target's own (bit 0: a second frame, made by the
// same state again, so with fresh dots and random colours; bit 1:
// oversampled twice), then the generate target's input (fuzz/GenerateInput.h).

#include <algorithm>
#include <string>
#include <vector>

#include "engine/MessageTexts.h"
#include "fuzz/GenerateInput.h"
#include "imagefiles/GifWriter.h"
#include "job/FrameGatherer.h"
#include "testkit/GifDecoding.h"

using namespace miragedots;
using namespace miragedots::fuzz;

namespace {

const char kGif[] = "animation.gif";
constexpr int kFramesPerSecond = 10;

// Passes the run's lines to a FrameGatherer and keeps a copy of each, with
// what the header said about the frame's colours.
class Recorder : public DestinationWriter {
public:
    Status WriteHeader(const DestinationFormat& format) override
    {
        headers++;
        width = format.width;
        height = format.height;
        // Frames a GIF cannot hold: true colour, which blended colour
        // styles and a dual image over a true-colour background make.
        tooManyColors = (format.blended && format.style != OutputStyle::BlackWhiteRds) ||
                        (format.style == OutputStyle::DualImageStereogram &&
                         (format.background == nullptr || format.background->pixels == BackgroundPixels::TrueColor));
        header = gatherer_.WriteHeader(format);
        return header;
    }
    Status WriteLine(const uint8_t* values) override
    {
        lines.emplace_back(values, values + width);
        return gatherer_.WriteLine(values);
    }
    Status Finish() override { return gatherer_.Finish(); }

    GatheredFrame frame;
    int headers = 0;
    int width = 0;
    int height = 0;
    bool tooManyColors = false;
    Status header = Status::Ok();
    std::vector<Bytes> lines;

private:
    FrameGatherer gatherer_{frame};
};

// The colour table a palette becomes: black up to a power of two.
std::vector<Rgb> Padded(std::vector<Rgb> palette)
{
    size_t size = 2;
    while (size < palette.size()) size *= 2;
    palette.resize(size, Rgb{});
    return palette;
}

bool HasMessage(const std::vector<Message>& shown, const char* text)
{
    return std::any_of(shown.begin(), shown.end(), [&](const Message& m) { return m.text == text; });
}

// A refused style: the header's refusal and the run's own message, and
// nothing written anywhere.
void CheckRefused(const Recorder& recorder, const Messages& messages, const MemoryFileSystem& files)
{
    FUZZ_CHECK(recorder.tooManyColors);
    FUZZ_CHECK(recorder.header.kind() == FailureKind::Refused);
    FUZZ_CHECK(recorder.header.message().caption == messages::kDestinationFileError);
    FUZZ_CHECK(recorder.header.message().text == messages::kTooManyColorsForGif);
    FUZZ_CHECK(HasMessage(messages.shown, messages::kTooManyColorsForGif));
    FUZZ_CHECK(recorder.lines.empty());
    FUZZ_CHECK(files.writeCalls == 0 && !files.Exists(kDestination) && !files.Exists(kGif));
}

// A made frame: every line gathered once, as a row, in the order given or
// (a picture stored from the bottom) the reverse, and every value an entry
// of the palette.
void CheckGathered(const Recorder& recorder)
{
    const GatheredFrame& frame = recorder.frame;
    FUZZ_CHECK(recorder.header.ok() && !recorder.tooManyColors);
    FUZZ_CHECK(frame.palette.size() >= 2 && frame.palette.size() <= 256);
    FUZZ_CHECK(frame.width == recorder.width && frame.height == recorder.height);
    FUZZ_CHECK(recorder.lines.size() == static_cast<size_t>(frame.height));
    const auto rowIs = [&](int y, const Bytes& line) { return std::equal(line.begin(), line.end(), frame.Row(y)); };
    bool forward = true;
    bool backward = true;
    for (int y = 0; y < frame.height; ++y) {
        forward = forward && rowIs(y, recorder.lines[static_cast<size_t>(y)]);
        backward = backward && rowIs(frame.height - 1 - y, recorder.lines[static_cast<size_t>(y)]);
    }
    FUZZ_CHECK(forward || backward);
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) FUZZ_CHECK(frame.Row(y)[x] < frame.palette.size());
}

Status WriteFrame(GifAnimationWriter& writer, const GatheredFrame& frame)
{
    Status status = writer.BeginFrame(frame.palette);
    for (int y = 0; status && y < frame.height; ++y) status = writer.WriteRow(frame.Row(y));
    if (status) status = writer.EndFrame();
    return status;
}

// The decoded GIF holds the gathered frames: the first one's palette as
// the global one, another palette as a frame's own, and each row's indices
// in as many low bits as the frame's table needs.
void CheckDecoded(const std::vector<GatheredFrame>& frames, const Bytes& bytes)
{
    const testing::DecodedGif gif = testing::DecodeGif(bytes);
    FUZZ_CHECK(gif.ok);
    const GatheredFrame& first = frames.front();
    FUZZ_CHECK(gif.width == first.width && gif.height == first.height);
    FUZZ_CHECK(gif.globalPalette == Padded(first.palette));
    FUZZ_CHECK(gif.loopExtensions == 1 && gif.loopCount == 0);
    FUZZ_CHECK(gif.frames.size() == frames.size());
    for (size_t f = 0; f < frames.size(); ++f) {
        const GatheredFrame& made = frames[f];
        const testing::DecodedGifFrame& decoded = gif.frames[f];
        FUZZ_CHECK(decoded.width == made.width && decoded.height == made.height);
        FUZZ_CHECK(decoded.delay == 100 / kFramesPerSecond);
        const bool own = made.palette != first.palette;
        FUZZ_CHECK(decoded.localPalette == (own ? Padded(made.palette) : std::vector<Rgb>{}));
        const size_t mask = (own ? decoded.localPalette.size() : gif.globalPalette.size()) - 1;
        for (int y = 0; y < made.height; ++y)
            for (int x = 0; x < made.width; ++x) FUZZ_CHECK(decoded.Index(x, y) == (made.Row(y)[x] & mask));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InputBytes input(data, size);
    const uint8_t gifFlags = input.Byte();
    RunInput run = ReadRunInput(input);
    const int frameCount = gifFlags & 1 ? 2 : 1;
    if (gifFlags & 2) run.state.settings.oversample = 2;
    const uint64_t budget = kRunPixelBudget / (uint64_t(frameCount) * uint64_t(run.state.settings.oversample));
    if (!WithinBudget(run.state, run.source, run.background, budget)) return 0;

    MemoryFileSystem files;
    run.PutFiles(files);
    std::vector<GatheredFrame> frames;
    for (int k = 0; k < frameCount; ++k) {
        Recorder recorder;
        Messages messages;
        Progress progress;
        JobEnvironment environment{files, messages, progress};
        environment.destinationWriter = &recorder;
        const JobOutcome outcome = GenerateStereogram(run.state, environment);
        FUZZ_CHECK(!files.Exists(kDestination));
        if (recorder.headers > 0 && !recorder.header.ok()) {
            CheckRefused(recorder, messages, files);
            FUZZ_CHECK(outcome == JobOutcome::Failed && k == 0);
            return 0;
        }
        if (outcome != JobOutcome::Completed) return 0;  // the generate target checks failing runs
        FUZZ_CHECK(recorder.headers == 1);
        CheckGathered(recorder);
        frames.push_back(std::move(recorder.frame));
    }

    Status written = Status::Ok();
    {
        // As in a frame sequence: the GIF is created once its first frame
        // is made.
        auto file = files.CreateForWriting(kGif);
        FUZZ_CHECK(file != nullptr);
        GifAnimationWriter writer;
        const GatheredFrame& first = frames.front();
        written = writer.Begin(*file, first.width, first.height, first.palette, kFramesPerSecond);
        for (size_t f = 0; written && f < frames.size(); ++f) written = WriteFrame(writer, frames[f]);
        if (written) written = writer.Finish();
        FUZZ_CHECK(!files.Exists(kGif));
        if (written) FUZZ_CHECK(file->Commit());
    }
    // A write the input asks to fail may fall in the GIF. A picture without
    // rows (a source of height 0 makes one) is no GIF: giflib refuses its
    // header, and the writer says so as a write that failed.
    const bool empty = frames.front().width == 0 || frames.front().height == 0;
    if (!written) {
        FUZZ_CHECK(empty || (run.fault >= 224 && run.fault < 240));
        FUZZ_CHECK(written.message().caption == messages::kDestinationFileError);
        return 0;
    }
    FUZZ_CHECK(!empty);
    CheckDecoded(frames, *files.Get(kGif));
    return 0;
}
