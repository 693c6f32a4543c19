#include "FrameSequence.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <system_error>
#include <thread>

#include "engine/MessageTexts.h"
#include "imagefiles/SourceLimits.h"
#include "imagefiles/GifFrameEncoder.h"
#include "imagefiles/GifWriter.h"
#include "imagefiles/WebpAnimationWriter.h"
#include "imagefiles/WebpDestination.h"
#include "job/FrameDestinations.h"
#include "job/FrameGatherer.h"
#include "job/FrameSurvey.h"
#include "job/GenerateRequest.h"
#include "job/MakeInOrder.h"
#include "job/ProgramState.h"

namespace miragedots {
namespace {

class CollectedMessages : public MessageReporter {
public:
    void ReportError(const Message& message) override { list.push_back(message); }
    void ReportWarning(const std::string& text) override { warnings.push_back(text); }
    std::vector<Message> list;
    std::vector<std::string> warnings;
};

// A frame's run shows no progress of its own: the sequence counts frames.
class NoLineProgress : public ProgressReporter {
public:
    void ClearStatusLine() override {}
    void ShowProgress(int, int) override {}
};

// Calls work(i) for every i below count, on up to `threads` threads (this
// one among them), in no particular order.
void ForEachInParallel(size_t count, int threads, const std::function<void(size_t)>& work)
{
    std::atomic<size_t> next{0};
    const auto worker = [&] {
        for (size_t i = next++; i < count; i = next++) work(i);
    };
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads && static_cast<size_t>(t) < count; ++t) {
        try {
            helpers.emplace_back(worker);
        } catch (const std::system_error&) {
            break;  // fewer helpers: the same work, only slower
        }
    }
    worker();
    for (std::thread& helper : helpers) helper.join();
}

struct FrameResult {
    bool ok = false;
    std::vector<Message> messages;
    std::vector<std::string> warnings;  // of a frame made, told as it is delivered
    // A GIF's frame, compressed on the thread that made it; or why it
    // could not be (told once the GIF is begun, as a failed write).
    EncodedGifFrame gifFrame;
    Status gifEncoding = Status::Ok();
    // The same of a WebP's frame.
    EncodedWebpFrame webpFrame;
    Status webpEncoding = Status::Ok();
    // A numbered frame's file, made and not yet put in place: it takes its
    // name once every frame before it has, and goes if one of them fails.
    std::unique_ptr<DestinationFile> file;
};

// A frame's files for its run: its source's opening kept from the survey
// at the first reading of it, the sequence's files for everything else.
class KeptSourceFiles : public FileOpener {
public:
    KeptSourceFiles(FileOpener& files, const std::string& source, std::unique_ptr<ByteFile> kept)
        : files_(files), source_(source), kept_(std::move(kept))
    {
    }
    std::unique_ptr<ByteFile> OpenForReading(const std::string& path) override
    {
        if (kept_ && path == source_ && kept_->SeekToStart()) return std::move(kept_);
        return files_.OpenForReading(path);
    }
    std::unique_ptr<DestinationFile> CreateForWriting(const std::string& path) override
    {
        return files_.CreateForWriting(path);
    }

private:
    FileOpener& files_;
    const std::string& source_;
    std::unique_ptr<ByteFile> kept_;
};

// Source file failures found before a run, with the run's own line after
// them, as the run would have reported them.
std::vector<Message> SourceFailure(const Status& status)
{
    const bool unopened = status.message().text == messages::kCannotOpenSource;
    return {status.message(), Message{messages::kRunStep, unopened ? messages::kOpeningSource
                                                                   : messages::kReadingSourceHeader}};
}

class SequenceRun {
public:
    SequenceRun(const FrameSequence& sequence, FileOpener& files, MessageReporter& messages, FrameProgress& progress)
        : sequence_(sequence), frames_(sequence.frames), files_(files), messages_(messages), progress_(progress)
    {
    }

    SequenceOutcome Execute();

private:
    bool SurveyFrames();
    void KeepForRun(size_t index, std::unique_ptr<ByteFile> file);
    bool ApplyCommonRange();
    bool ReadFirstSize();
    FrameResult MakeFrame(size_t index);
    bool MakeAndDeliverAll();
    bool Deliver(size_t index, const FrameResult& result);
    bool CommitFrame(size_t index, DestinationFile& file);
    bool WriteGifFrame(size_t index, const FrameResult& result);
    bool FinishGif();
    bool WriteWebpFrame(size_t index, const FrameResult& result);
    bool FinishWebp();
    bool CommitAnimation(DestinationFile& file);
    bool gif() const { return !sequence_.gifPath.empty(); }
    bool webp() const { return !gif() && !sequence_.webpPath.empty(); }
    bool animation() const { return gif() || webp(); }
    bool Stop(size_t index, const std::vector<Message>& frameMessages);
    int threads() const
    {
        return std::max(1, static_cast<int>(std::min<size_t>(static_cast<size_t>(std::max(sequence_.threads, 1)), end_ - begin_)));
    }
    bool SliceInSequence();

    const FrameSequence& sequence_;
    std::vector<SequenceFrame> frames_;  // with the common depth range
    FileOpener& files_;
    MessageReporter& messages_;
    FrameProgress& progress_;
    std::vector<FrameSurvey> surveys_;
    // The survey's openings kept for the frames' runs, each taken by its run.
    std::vector<std::unique_ptr<ByteFile>> kept_;
    std::atomic<size_t> keptBytes_{0};
    FrameSize firstSize_;
    // The positions of the frames made: begin_ to end_ - 1.
    size_t begin_ = 0;
    size_t end_ = 0;
    SequenceOutcome outcome_;
    std::unique_ptr<DestinationFile> gifFile_;
    GifAnimationWriter gifWriter_;
    std::unique_ptr<DestinationFile> webpFile_;
    WebpAnimationWriter webpWriter_;
};

// The messages of the frame that ends the sequence, then its number.
bool SequenceRun::Stop(size_t index, const std::vector<Message>& frameMessages)
{
    progress_.ClearFrames();
    for (const Message& message : frameMessages) messages_.ReportError(message);
    const SequenceFrame& frame = frames_[index];
    messages_.ReportError(Message{messages::kRunStep, std::string(messages::kFrameStopped) + " " +
                                                          std::to_string(frame.number) + " (" +
                                                          frame.settings.sourcePath + ")"});
    return false;
}

// The survey opens each frame's source once, where it must look: the
// first frame for its size, every frame whose range may be automatic for
// its values (over every frame of the sequence, whichever are made). An
// opening that made its bytes as it was read (a model's frame, rendered
// for its range) is kept for the frame's run, when the frame is made and
// the openings kept fit the sequence's mostKeptBytes.
bool SequenceRun::SurveyFrames()
{
    surveys_.resize(frames_.size());
    kept_.resize(frames_.size());
    ForEachInParallel(frames_.size(), std::max(1, sequence_.threads), [&](size_t i) {
        FrameSurvey survey = SurveyFrame(files_, frames_[i].settings, i == 0);
        KeepForRun(i, std::move(survey.file));
        surveys_[i] = std::move(survey);
    });
    return ApplyCommonRange() && ReadFirstSize();
}

void SequenceRun::KeepForRun(size_t index, std::unique_ptr<ByteFile> file)
{
    if (!file || index < begin_ || index >= end_) return;
    const size_t bytes = file->BytesMadeWhenRead();
    if (bytes == 0) return;
    size_t held = keptBytes_.load();
    do {
        if (held > sequence_.mostKeptBytes || bytes > sequence_.mostKeptBytes - held) return;
    } while (!keptBytes_.compare_exchange_weak(held, held + bytes));
    kept_[index] = std::move(file);
}

// The automatic range over every frame: the survey found each frame's
// smallest and largest value; every frame whose range was automatic is
// then made with the range they span, so the depth does not pump.
bool SequenceRun::ApplyCommonRange()
{
    bool any = false;
    double low = 0;
    double high = 0;
    for (size_t i = 0; i < frames_.size(); ++i) {
        const FrameSurvey& survey = surveys_[i];
        if (!survey.rangeRead) return Stop(i, SourceFailure(survey.rangeRead));
        if (!survey.range.found) continue;
        low = any ? std::min(low, survey.range.low) : survey.range.low;
        high = any ? std::max(high, survey.range.high) : survey.range.high;
        any = true;
    }
    for (size_t i = 0; i < frames_.size(); ++i) {
        if (!surveys_[i].range.found) continue;
        frames_[i].settings.depthRange = DepthRange::Between(low, high);
        frames_[i].settings.depthRangeGiven = true;
    }
    return true;
}

// Every frame must have the first one's size. When the first frame's
// header cannot be read, its own run says why.
bool SequenceRun::ReadFirstSize()
{
    firstSize_ = surveys_[0].size;
    if (surveys_[0].sizeRead) return true;
    const FrameResult first = MakeFrame(0);
    const Status unreadable = Status::Fail(FailureKind::IoFailed, kSourceFileCaption, messages::kReadingSourceLine);
    return Stop(0, first.ok ? SourceFailure(unreadable) : first.messages);
}

FrameResult SequenceRun::MakeFrame(size_t index)
{
    const SequenceFrame& frame = frames_[index];
    KeptSourceFiles files(files_, frame.settings.sourcePath, std::move(kept_[index]));
    FrameResult result;
    if (const auto refusal = CheckGenerateRequest(frame.settings)) {
        result.messages.push_back(*refusal);
        return result;
    }
    ProgramState state;
    state.settings = frame.settings;
    state.random.SeedRandom(FrameSeed(sequence_.seed, static_cast<long long>(index), sequence_.sameDots));
    state.backgroundChoice = sequence_.backgroundChoice;
    state.backgroundChoiceActive = sequence_.backgroundChoiceActive;
    CollectedMessages collected;
    NoLineProgress noLines;
    JobEnvironment environment{files, collected, noLines};
    // The frames share the cores already.
    environment.scheduling = LineScheduling::LineByLine;
    // The run reads the header once: its size is checked there, before
    // anything is written.
    environment.checkSource = [this](const SourceImageInfo& info) {
        if (FrameSize{info.width, info.height} == firstSize_) return Status::Ok();
        return Status::Fail(FailureKind::Refused, kSourceFileCaption, messages::kFrameSizeDiffers);
    };
    GatheredFrame gathered;
    FrameGatherer gatherer(gathered);
    ArgbPicture colors;
    ArgbGatherer colorGatherer(colors);
    if (gif())
        environment.destinationWriter = &gatherer;
    else if (webp())
        environment.destinationWriter = &colorGatherer;
    else
        environment.uncommittedDestination = &result.file;
    result.ok = GenerateStereogram(state, environment) == JobOutcome::Completed;
    result.messages = std::move(collected.list);
    result.warnings = std::move(collected.warnings);
    // Compressed here, so that the thread writing the GIF only copies bytes.
    if (result.ok && gif()) {
        result.gifEncoding =
            EncodeGifFrame(gathered.width, gathered.height, gathered.palette,
                           [&](int y) { return gathered.Row(y); }, result.gifFrame);
    }
    // The run finished the gatherer: its rows are the right way up.
    if (result.ok && webp()) result.webpEncoding = EncodeWebpFrame(colors, result.webpFrame);
    return result;
}

// The GIF is created once the first frame is made, so that a frame that
// cannot be made, or a style a GIF cannot hold, begins no file; it takes
// its name only once it is finished.
bool SequenceRun::WriteGifFrame(size_t index, const FrameResult& result)
{
    const EncodedGifFrame& frame = result.gifFrame;
    const auto failed = [&](const Status& status) {
        return Stop(index, {status.message(), Message{messages::kRunStep, messages::kWritingDestination}});
    };
    if (!gifFile_) {
        gifFile_ = files_.CreateForWriting(sequence_.gifPath);
        if (!gifFile_) {
            const Status refused =
                Status::Fail(FailureKind::IoFailed, messages::kDestinationFileError, messages::kCannotOpenDestination)
                    .Because(WhyNotOpened())
                    .AboutFile(sequence_.gifPath);
            return Stop(index, {refused.message(), Message{messages::kRunStep, messages::kOpeningDestination}});
        }
        const Status begun =
            gifWriter_.Begin(*gifFile_, frame.width, frame.height, frame.palette, sequence_.framesPerSecond);
        if (!begun) return failed(begun);
    }
    if (!result.gifEncoding) return failed(result.gifEncoding);
    const Status written = gifWriter_.WriteFrame(frame);
    return written || failed(written);
}

// As a GIF's: the file is begun with the first frame made, and takes its
// name once finished.
bool SequenceRun::WriteWebpFrame(size_t index, const FrameResult& result)
{
    const EncodedWebpFrame& frame = result.webpFrame;
    const auto failed = [&](const Status& status) {
        return Stop(index, {status.message(), Message{messages::kRunStep, messages::kWritingDestination}});
    };
    if (!result.webpEncoding) return failed(result.webpEncoding);
    if (!webpFile_) {
        webpFile_ = files_.CreateForWriting(sequence_.webpPath);
        if (!webpFile_) {
            return Stop(index, {Message{messages::kDestinationFileError, messages::kCannotOpenDestination},
                                Message{messages::kRunStep, messages::kOpeningDestination}});
        }
        const Status begun = webpWriter_.Begin(*webpFile_, frame.width, frame.height, sequence_.framesPerSecond);
        if (!begun) return failed(begun);
    }
    const Status written = webpWriter_.WriteFrame(frame);
    return written || failed(written);
}

bool SequenceRun::FinishWebp()
{
    const Status finished = webpWriter_.Finish();
    if (finished) return CommitAnimation(*webpFile_);
    progress_.ClearFrames();
    messages_.ReportError(finished.message());
    messages_.ReportError(Message{messages::kRunStep, messages::kWritingDestination});
    return false;
}

bool SequenceRun::CommitAnimation(DestinationFile& file)
{
    if (file.Commit()) return true;
    progress_.ClearFrames();
    messages_.ReportError(Message{messages::kDestinationFileError, messages::kWritingDestinationFile});
    messages_.ReportError(Message{messages::kRunStep, messages::kWritingDestination});
    return false;
}

bool SequenceRun::FinishGif()
{
    Status finished = gifWriter_.Finish();
    if (finished && !gifFile_->Commit()) {
        finished =
            Status::Fail(FailureKind::IoFailed, messages::kDestinationFileError, messages::kWritingDestinationFile);
    }
    if (finished) return true;
    progress_.ClearFrames();
    messages_.ReportError(finished.message());
    messages_.ReportError(Message{messages::kRunStep, messages::kWritingDestination});
    return false;
}

bool SequenceRun::CommitFrame(size_t index, DestinationFile& file)
{
    if (file.Commit()) return true;
    return Stop(index, {Message{messages::kDestinationFileError, messages::kWritingDestinationFile},
                        Message{messages::kRunStep, messages::kWritingDestination}});
}

// Frames are put in place in their order: a frame's file takes its name
// only after every frame before it has.
bool SequenceRun::Deliver(size_t index, const FrameResult& result)
{
    if (!result.ok) return Stop(index, result.messages);
    if (!result.warnings.empty()) progress_.ClearFrames();
    for (const std::string& warning : result.warnings) messages_.ReportWarning(warning);
    if (gif() && !WriteGifFrame(index, result)) return false;
    if (webp() && !WriteWebpFrame(index, result)) return false;
    if (result.file && !CommitFrame(index, *result.file)) return false;
    progress_.ShowFrames(static_cast<int>(index - begin_) + 1, static_cast<int>(end_ - begin_));
    return true;
}

// Workers make frames in order of their numbers, a bounded number ahead of
// the one being delivered (so that many frames are held at most); this
// thread delivers them in order. The first frame that fails stops the
// handing out of frames. A GIF or WebP frame waits with its compressed picture,
// so at most threads + 1 wait; a numbered frame waits with no more than its
// unfinished file, so twice as many and four more may: on short frames a
// worker that is done early then goes on instead of idling until the frame
// before it is put in place.
bool SequenceRun::MakeAndDeliverAll()
{
    const size_t window = static_cast<size_t>(animation() ? threads() + 1 : 2 * threads() + 4);
    return MakeInOrder<FrameResult>(begin_, end_, threads(), window, [this](size_t i) { return MakeFrame(i); },
                                    [this](size_t i, const FrameResult& result) { return Deliver(i, result); });
}

// A slice that begins past the last frame makes nothing: refused, naming
// the last frame there is.
bool SequenceRun::SliceInSequence()
{
    begin_ = sequence_.makeFirst;
    end_ = sequence_.makeLast >= frames_.size() ? frames_.size() : sequence_.makeLast + 1;
    if (begin_ < end_) return true;
    messages_.ReportError(Message{messages::kProgram, std::string(messages::kSliceBeyondSequence) + " " +
                                                          std::to_string(frames_.size() - 1)});
    return false;
}

SequenceOutcome SequenceRun::Execute()
{
    if (frames_.empty() || !SliceInSequence()) return outcome_;
    if (const auto refusal = CheckFrameDestinations(sequence_)) {
        messages_.ReportError(*refusal);
        return outcome_;
    }
    progress_.ShowFrames(0, static_cast<int>(end_ - begin_));
    const bool completed =
        SurveyFrames() && MakeAndDeliverAll() && (!gif() || FinishGif()) &&
        (!webp() || FinishWebp());
    progress_.ClearFrames();
    outcome_.outcome = completed ? JobOutcome::Completed : JobOutcome::Failed;
    return outcome_;
}

}  // namespace

uint16_t FrameSeed(uint16_t seed, long long position, bool sameDots)
{
    if (sameDots) return seed;
    return static_cast<uint16_t>((seed + position) % 65536);
}

SequenceOutcome MakeFrameSequence(const FrameSequence& sequence, FileOpener& files, MessageReporter& messages,
                                  FrameProgress& progress)
{
    SequenceRun run(sequence, files, messages, progress);
    return run.Execute();
}

}  // namespace miragedots
