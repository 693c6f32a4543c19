#include "JoinFrames.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/MessageTexts.h"
#include "imagefiles/GifFrameEncoder.h"
#include "imagefiles/GifWriter.h"
#include "imagefiles/PngPixelReader.h"
#include "imagefiles/WebpAnimationWriter.h"
#include "imagefiles/WebpEncoding.h"

namespace miragedots {
namespace {

// The most frames a join looks for: far beyond any sequence, short of an
// endless search.
constexpr long long kMaxJoinedFrames = 1000000;

// A frame's pixels, as ARGB, kept only as the file gives them.
Status ReadFramePixels(ByteFile& file, ArgbPicture& frame)
{
    PngPixelReader reader;
    if (Status opened = reader.Open(file); !opened) return opened;
    frame.Reset(reader.width(), reader.height());
    std::vector<uint8_t> rgb(static_cast<size_t>(reader.width()) * 3);
    for (int y = 0; y < reader.height(); ++y) {
        if (Status read = reader.ReadRow(rgb.data()); !read) return read;
        uint32_t* row = frame.AddRow();
        if (row == nullptr)
            return Status::Fail(FailureKind::OutOfMemory, messages::kRunStep, messages::kNoMemoryForImageLine);
        for (int x = 0; x < frame.width(); ++x) row[x] = ArgbOf(rgb[3 * x], rgb[3 * x + 1], rgb[3 * x + 2]);
    }
    return Status::Ok();
}

// The colours of a GIF frame, sorted by red, green and blue, and each
// pixel's index among them; false past 256 colours. A frame of one colour
// gets a second (GIF tables hold at least two).
bool IndexFrame(const ArgbPicture& frame, std::vector<Rgb>& palette, std::vector<uint8_t>& indices)
{
    const auto key = [](uint32_t argb) { return argb & 0xffffffu; };
    std::vector<uint32_t> colors;
    for (int y = 0; y < frame.height(); ++y) {
        const uint32_t* row = frame.Row(y);
        for (int x = 0; x < frame.width(); ++x) {
            const uint32_t color = key(row[x]);
            const auto at = std::lower_bound(colors.begin(), colors.end(), color);
            if (at != colors.end() && *at == color) continue;
            if (colors.size() == 256) return false;
            colors.insert(at, color);
        }
    }
    if (colors.size() == 1) colors.push_back(colors[0] == 0 ? 0xffffff : 0);
    std::sort(colors.begin(), colors.end());
    palette.clear();
    for (const uint32_t c : colors)
        palette.push_back(Rgb{static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c)});
    indices.resize(static_cast<size_t>(frame.width()) * static_cast<size_t>(frame.height()));
    size_t i = 0;
    for (int y = 0; y < frame.height(); ++y) {
        const uint32_t* row = frame.Row(y);
        for (int x = 0; x < frame.width(); ++x, ++i) {
            const auto at = std::lower_bound(colors.begin(), colors.end(), key(row[x]));
            indices[i] = static_cast<uint8_t>(at - colors.begin());
        }
    }
    return true;
}

class Join {
public:
    Join(const JoinRequest& request, FileOpener& files, MessageReporter& messages, FrameProgress& progress)
        : request_(request), files_(files), messages_(messages), progress_(progress)
    {
    }

    JobOutcome Execute();

private:
    bool ListFrames();
    bool AddFrame(size_t index);
    Status WriteWebp(const ArgbPicture& frame);
    Status WriteGif(const ArgbPicture& frame);
    bool Stop(size_t index, const std::vector<Message>& frameMessages);

    const JoinRequest& request_;
    FileOpener& files_;
    MessageReporter& messages_;
    FrameProgress& progress_;
    std::vector<std::string> names_;
    std::unique_ptr<DestinationFile> destination_;
    int width_ = 0;
    int height_ = 0;
    WebpAnimationWriter webp_;
    GifAnimationWriter gif_;
};

bool Join::Stop(size_t index, const std::vector<Message>& frameMessages)
{
    progress_.ClearFrames();
    for (const Message& message : frameMessages) messages_.ReportError(message);
    messages_.ReportError(Message{messages::kRunStep, std::string(messages::kJoinStopped) + " " +
                                                          std::to_string(request_.first + static_cast<long long>(index)) +
                                                          " (" + names_[index] + ")"});
    return false;
}

// The frames from the first on while their files open.
bool Join::ListFrames()
{
    for (long long n = request_.first; n - request_.first < kMaxJoinedFrames; ++n) {
        const std::string name = request_.frames.NameOf(n);
        if (!files_.OpenForReading(name)) break;
        names_.push_back(name);
    }
    if (!names_.empty()) return true;
    messages_.ReportError(Message{messages::kSourceFileError, messages::kCannotOpenSource});
    messages_.ReportError(Message{messages::kRunStep, std::string(messages::kNoFrameToJoin) + " " +
                                                          request_.frames.NameOf(request_.first)});
    return false;
}

Status Join::WriteWebp(const ArgbPicture& frame)
{
    if (webp_.framesWritten() == 0) {
        if (Status begun = webp_.Begin(*destination_, frame.width(), frame.height(), request_.framesPerSecond); !begun)
            return begun;
    }
    EncodedWebpFrame encoded;
    if (Status made = EncodeWebpFrame(frame, encoded); !made) return made;
    return webp_.WriteFrame(encoded);
}

Status Join::WriteGif(const ArgbPicture& frame)
{
    std::vector<Rgb> palette;
    std::vector<uint8_t> indices;
    if (!IndexFrame(frame, palette, indices))
        return Status::Fail(FailureKind::Refused, messages::kDestinationFileError, messages::kTooManyColorsForGif);
    if (gif_.framesWritten() == 0) {
        if (Status begun = gif_.Begin(*destination_, frame.width(), frame.height(), palette, request_.framesPerSecond);
            !begun)
            return begun;
    }
    EncodedGifFrame encoded;
    if (Status made = EncodeGifFrame(frame.width(), frame.height(), palette, indices.data(), encoded); !made)
        return made;
    return gif_.WriteFrame(encoded);
}

bool Join::AddFrame(size_t index)
{
    const auto file = files_.OpenForReading(names_[index]);
    if (!file) return Stop(index, {Message{messages::kSourceFileError, messages::kCannotOpenSource}});
    ArgbPicture frame;
    if (Status read = ReadFramePixels(*file, frame); !read) return Stop(index, {read.message()});
    if (index == 0) {
        width_ = frame.width();
        height_ = frame.height();
    } else if (frame.width() != width_ || frame.height() != height_) {
        return Stop(index, {Message{messages::kSourceFileError, messages::kJoinFrameSizeDiffers}});
    }
    const Status written = request_.gif ? WriteGif(frame) : WriteWebp(frame);
    if (!written) return Stop(index, {written.message(), Message{messages::kRunStep, messages::kWritingDestination}});
    progress_.ShowFrames(static_cast<int>(index) + 1, static_cast<int>(names_.size()));
    return true;
}

JobOutcome Join::Execute()
{
    if (!ListFrames()) return JobOutcome::Failed;
    destination_ = files_.CreateForWriting(request_.destination);
    if (!destination_) {
        messages_.ReportError(Message{messages::kDestinationFileError, messages::kCannotOpenDestination});
        messages_.ReportError(Message{messages::kRunStep, messages::kOpeningDestination});
        return JobOutcome::Failed;
    }
    progress_.ShowFrames(0, static_cast<int>(names_.size()));
    for (size_t i = 0; i < names_.size(); ++i)
        if (!AddFrame(i)) return JobOutcome::Failed;
    Status finished = request_.gif ? gif_.Finish() : webp_.Finish();
    if (finished && !destination_->Commit())
        finished = Status::Fail(FailureKind::IoFailed, messages::kDestinationFileError, messages::kWritingDestinationFile);
    progress_.ClearFrames();
    if (finished) return JobOutcome::Completed;
    messages_.ReportError(finished.message());
    messages_.ReportError(Message{messages::kRunStep, messages::kWritingDestination});
    return JobOutcome::Failed;
}

}  // namespace

JobOutcome JoinFrames(const JoinRequest& request, FileOpener& files, MessageReporter& messages,
                      FrameProgress& progress)
{
    Join join(request, files, messages, progress);
    return join.Execute();
}

}  // namespace miragedots
