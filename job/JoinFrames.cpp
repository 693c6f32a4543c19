/*
 * Joins numbered PNG files into one animation: it lists the files, decodes and encodes each into a
 * PreparedFrame, and writes these in order to a single destination. Frame 0 is prepared and
 * delivered alone, because its size is the one the others are checked against and its delivery
 * begins the animation. The remaining frames go through MakeInOrder, where Prepare may run on
 * worker threads while Deliver stays on the calling thread. Workers therefore report nothing
 * themselves: a failure travels inside the prepared frame until its turn comes. The destination is
 * committed only after the animation writer has finished.
 */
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
#include "job/MakeInOrder.h"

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
    // The size is known only once the reader is open; three bytes a pixel are then enough for a
    // row.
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
    // The top byte is masked off, so two pixels that differ only there count as one colour.
    const auto key = [](uint32_t argb) { return argb & 0xffffffu; };
    std::vector<uint32_t> colors;
    for (int y = 0; y < frame.height(); ++y) {
        const uint32_t* row = frame.Row(y);
        for (int x = 0; x < frame.width(); ++x) {
            const uint32_t color = key(row[x]);
            // The list stays sorted as it grows, so each pixel costs a binary search and only a
            // new colour an insertion.
            const auto at = std::lower_bound(colors.begin(), colors.end(), color);
            if (at != colors.end() && *at == color) continue;
            // Tested after the duplicate check: a frame of exactly 256 colours passes however
            // often they recur, and only a 257th distinct one is refused.
            if (colors.size() == 256) return false;
            colors.insert(at, color);
        }
    }
    // The filler must differ from the colour present: black gets white, anything else gets black.
    // Black is then appended behind a larger value, as in {0xff0000, 0}, so the sort below is
    // needed to keep the searches valid.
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
            // Every pixel's colour was collected above, so the search always hits, and with at
            // most 256 entries the index is at most 255 and fits a byte.
            const auto at = std::lower_bound(colors.begin(), colors.end(), key(row[x]));
            indices[i] = static_cast<uint8_t>(at - colors.begin());
        }
    }
    return true;
}

// A frame read and encoded, waiting for its turn in the file; or the
// messages of why it could not be.
struct PreparedFrame {
    std::vector<Message> failure;
    int width = 0;
    int height = 0;
    EncodedWebpFrame webp;
    EncodedGifFrame gif;
};

class Join {
public:
    Join(const JoinRequest& request, FileOpener& files, MessageReporter& messages, FrameProgress& progress)
        : request_(request), files_(files), messages_(messages), progress_(progress)
    {
    }

    JobOutcome Execute();

private:
    bool ListFrames();
    PreparedFrame Prepare(size_t index) const;
    bool Deliver(size_t index, PreparedFrame& frame);
    bool Stop(size_t index, const std::vector<Message>& frameMessages);

    // Held by reference, so the request must outlive the join.
    const JoinRequest& request_;
    FileOpener& files_;
    MessageReporter& messages_;
    FrameProgress& progress_;
    std::vector<std::string> names_;
    std::unique_ptr<DestinationFile> destination_;
    // Set after frame 0 is prepared and before any worker starts, then only read, so the workers
    // need no lock for them.
    int width_ = 0;  // the first frame's size, which every frame must have
    int height_ = 0;
    WebpAnimationWriter webp_;
    GifAnimationWriter gif_;
};

// Always answers false, so that Deliver can return it directly and end the handing out of frames.
// The number shown is the user's: with first = 10, index 2 is reported as frame 12.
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
    // The first gap ends the list: with files 1, 2 and 4 and first = 1, only 1 and 2 are joined.
    for (long long n = request_.first; n - request_.first < kMaxJoinedFrames; ++n) {
        const std::string name = request_.frames.NameOf(n);
        // Opened only to see that it exists; the handle is dropped at once and Prepare opens the
        // file again, so a long sequence does not hold all its files open.
        if (!files_.OpenForReading(name)) break;
        names_.push_back(name);
    }
    if (!names_.empty()) return true;
    messages_.ReportError(Message{messages::kSourceFileError, messages::kCannotOpenSource});
    messages_.ReportError(Message{messages::kRunStep, std::string(messages::kNoFrameToJoin) + " " +
                                                          request_.frames.NameOf(request_.first)});
    return false;
}

// Reads and encodes a frame; any thread. Frames after the first must have
// its size.
PreparedFrame Join::Prepare(size_t index) const
{
    PreparedFrame prepared;
    const auto file = files_.OpenForReading(names_[index]);
    if (!file) {
        prepared.failure = {Message{messages::kSourceFileError, messages::kCannotOpenSource}};
        return prepared;
    }
    ArgbPicture frame;
    if (Status read = ReadFramePixels(*file, frame); !read) {
        prepared.failure = {read.message()};
        return prepared;
    }
    prepared.width = frame.width();
    prepared.height = frame.height();
    // Frame 0 is exempt, since width_ and height_ are still zero while it is prepared.
    if (index > 0 && (frame.width() != width_ || frame.height() != height_)) {
        prepared.failure = {Message{messages::kSourceFileError, messages::kJoinFrameSizeDiffers}};
        return prepared;
    }
    Status made = Status::Ok();
    if (request_.gif) {
        std::vector<Rgb> palette;
        std::vector<uint8_t> indices;
        made = IndexFrame(frame, palette, indices)
                   ? EncodeGifFrame(frame.width(), frame.height(), palette, indices.data(), prepared.gif)
                   : Status::Fail(FailureKind::Refused, messages::kDestinationFileError, messages::kTooManyColorsForGif);
    } else {
        made = EncodeWebpFrame(frame, prepared.webp);
    }
    if (!made) prepared.failure = {made.message(), Message{messages::kRunStep, messages::kWritingDestination}};
    return prepared;
}

// Writes a prepared frame into the file, which the first one begins.
bool Join::Deliver(size_t index, PreparedFrame& frame)
{
    // Checked first, so a failed frame 0 ends the join before any animation is begun or worker
    // started.
    if (!frame.failure.empty()) return Stop(index, frame.failure);
    Status written = Status::Ok();
    if (request_.gif) {
        // Begin needs the first frame's size, and for a GIF its palette, so it waits until that
        // frame is here.
        if (index == 0)
            written = gif_.Begin(*destination_, frame.width, frame.height, frame.gif.palette, request_.framesPerSecond);
        if (written) written = gif_.WriteFrame(frame.gif);
    } else {
        if (index == 0) written = webp_.Begin(*destination_, frame.width, frame.height, request_.framesPerSecond);
        if (written) written = webp_.WriteFrame(frame.webp);
    }
    if (!written) return Stop(index, {written.message(), Message{messages::kRunStep, messages::kWritingDestination}});
    progress_.ShowFrames(static_cast<int>(index) + 1, static_cast<int>(names_.size()));
    return true;
}

JobOutcome Join::Execute()
{
    // Listed before the destination is created, so a missing first frame never touches it.
    if (!ListFrames()) return JobOutcome::Failed;
    destination_ = files_.CreateForWriting(request_.destination);
    if (!destination_) {
        messages_.ReportError(Message{messages::kDestinationFileError, messages::kCannotOpenDestination});
        messages_.ReportError(Message{messages::kRunStep, messages::kOpeningDestination});
        return JobOutcome::Failed;
    }
    progress_.ShowFrames(0, static_cast<int>(names_.size()));
    // The first frame alone, for the size of all.
    PreparedFrame first = Prepare(0);
    width_ = first.width;
    height_ = first.height;
    // Frame 0 is already made, so more threads than the remaining frames would idle: 8 asked for 4
    // files gives 3, with a window of 4. A single file gives 0, raised to 1, and the loop from 1
    // to 1 does nothing.
    const int threads = std::max(1, std::min<int>(request_.threads, static_cast<int>(names_.size()) - 1));
    const bool joined =
        Deliver(0, first) &&
        MakeInOrder<PreparedFrame>(1, names_.size(), threads, static_cast<size_t>(threads) + 1,
                                   [this](size_t i) { return Prepare(i); },
                                   [this](size_t i, PreparedFrame& frame) { return Deliver(i, frame); });
    // Stop has already cleared the progress and reported the messages.
    if (!joined) return JobOutcome::Failed;
    // Finish comes before Commit, and a failed Finish skips the commit, so the file never takes
    // its name incomplete.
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
