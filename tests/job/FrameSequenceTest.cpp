// The frame sequence as the job layer runs it, in memory: the progress it
// reports frame by frame, how often each frame's source is opened, and
// depth maps without pixels, which PNG pictures and GIF frames cannot hold.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/MessageTexts.h"
#include "io/MemoryFile.h"
#include "job/FrameSequence.h"
#include "job/FrameSurvey.h"
#include "job/GenerateStereogram.h"
#include "job/ProgramState.h"
#include "job/SceneFiles.h"
#include "testkit/DepthMapCanvas.h"
#include "testkit/NumberedNames.h"
#include "testkit/JpegFixtures.h"
#include "testkit/WebpFixtures.h"
#include "testkit/WideFixtures.h"
#include "tests/support/CountedFile.h"
#include "tests/support/TestFiles.h"

namespace miragedots {
namespace {

using Bytes = std::vector<uint8_t>;

class RecordedMessages : public MessageReporter {
public:
    void ReportError(const Message& message) override { list.push_back(message); }
    std::vector<Message> list;
};

// Every call, as "done/total" or "clear".
class RecordedFrames : public FrameProgress {
public:
    void ShowFrames(int done, int total) override { calls.push_back(std::to_string(done) + "/" + std::to_string(total)); }
    void ClearFrames() override { calls.push_back("clear"); }
    std::vector<std::string> calls;
};

// Holds the opening of a source for reading until a destination has been
// created: the frame of that source is made after the other one has begun.
struct OpenGate {
    std::string source;
    int opening = 0;  // the source's n-th opening waits, from 1
    std::string destination;
};

// The memory files, with the number of times each was opened for reading
// and the bytes read of it.
class CountingOpener : public FileOpener {
public:
    explicit CountingOpener(MemoryFileSystem& files, OpenGate gate = {}) : files_(files), gate_(std::move(gate)) {}
    std::unique_ptr<ByteFile> OpenForReading(const std::string& path) override
    {
        std::unique_lock lock(mutex_);
        if (++opened[path] == gate_.opening && path == gate_.source) {
            // Long enough for any machine; were the destination never
            // created, the run would only wait this long.
            created_.wait_for(lock, std::chrono::seconds(20), [&] { return made_.count(gate_.destination) != 0; });
        }
        auto file = files_.OpenForReading(path);
        if (!file) return file;
        return std::make_unique<testing::CountedFile>(std::move(file), read_[path]);
    }
    std::map<std::string, long long> BytesRead() const
    {
        std::map<std::string, long long> read;
        for (const auto& [path, count] : read_) read[path] = count;
        return read;
    }
    std::unique_ptr<DestinationFile> CreateForWriting(const std::string& path) override
    {
        auto file = files_.CreateForWriting(path);
        std::lock_guard lock(mutex_);
        made_.insert(path);
        created_.notify_all();
        return file;
    }
    std::map<std::string, int> opened;

private:
    MemoryFileSystem& files_;
    OpenGate gate_;
    std::mutex mutex_;
    std::condition_variable created_;
    std::set<std::string> made_;
    std::map<std::string, std::atomic<long long>> read_;
};

Bytes Frame(int k, int width = 24, int height = 6)
{
    examples::DepthMapCanvas canvas(width, height);
    if (height > 0) canvas.FillRect(k, 1, k + 6, height - 1, 9);
    return canvas.ToBmp();
}

// BMP sources to numbered BMP files, or to one GIF.
FrameSequence Sequence(int frames, const std::string& gif, int threads)
{
    FrameSequence sequence;
    for (int k = 0; k < frames; ++k) {
        SequenceFrame frame;
        frame.number = k;
        frame.settings.sourcePath = testing::NumberedName("f", k, ".bmp");
        frame.settings.destinationPath = gif.empty() ? testing::NumberedName("o", k, ".bmp") : gif;
        frame.settings.destinationIsPng = !gif.empty();
        sequence.frames.push_back(frame);
    }
    sequence.gifPath = gif;
    sequence.threads = threads;
    return sequence;
}

// Frame k, read from `source`, to a numbered PNG file; its range given
// when there is one.
SequenceFrame PngFrame(int k, const std::string& source, bool sourceIsDepthImage, const std::optional<DepthRange>& range)
{
    SequenceFrame frame;
    frame.number = k;
    frame.settings.sourcePath = source;
    frame.settings.sourceIsDepthImage = sourceIsDepthImage;
    frame.settings.destinationPath = testing::NumberedName("o", k, ".png");
    frame.settings.destinationIsPng = true;
    if (range) {
        frame.settings.depthRange = *range;
        frame.settings.depthRangeGiven = true;
    }
    return frame;
}

struct Outcome {
    SequenceOutcome outcome;
    std::vector<Message> messages;
    std::vector<std::string> progress;
    std::map<std::string, int> opened;
};

Outcome RunSequence(MemoryFileSystem& files, const FrameSequence& sequence, const OpenGate& gate = {})
{
    CountingOpener opener(files, gate);
    RecordedMessages messages;
    RecordedFrames progress;
    Outcome out;
    out.outcome = MakeFrameSequence(sequence, opener, messages, progress);
    out.messages = messages.list;
    out.progress = progress.calls;
    out.opened = opener.opened;
    return out;
}

// The frames done of all from 0, each once and in order whatever the
// threads, then the line cleared; a frame that fails clears it before its
// messages, after the frames delivered before it.
TEST(FrameSequenceTest, ProgressCountsTheFramesInOrder)
{
    for (const std::string gif : {"", "moving.gif"}) {
        for (const int threads : {1, 2, 3}) {
            SCOPED_TRACE((gif.empty() ? "numbered, " : "GIF, ") + std::to_string(threads) + " threads");
            MemoryFileSystem files;
            for (int k = 0; k < 4; ++k) files.Put(testing::NumberedName("f", k, ".bmp"), Frame(k));
            const Outcome done = RunSequence(files, Sequence(4, gif, threads));
            EXPECT_EQ(done.outcome.outcome, JobOutcome::Completed);
            EXPECT_EQ(done.progress, (std::vector<std::string>{"0/4", "1/4", "2/4", "3/4", "4/4", "clear"}));

            files.Put("f2.bmp", Frame(2, 30, 6));
            const Outcome stopped = RunSequence(files, Sequence(4, gif, threads));
            EXPECT_EQ(stopped.outcome.outcome, JobOutcome::Failed);
            EXPECT_EQ(stopped.progress, (std::vector<std::string>{"0/4", "1/4", "2/4", "clear", "clear"}));
            ASSERT_EQ(stopped.messages.size(), 3u);
            EXPECT_EQ(stopped.messages[0].text, messages::kFrameSizeDiffers);
            EXPECT_EQ(stopped.messages[2].text, std::string(messages::kFrameStopped) + " 2 (f2.bmp)");
        }
    }
}

// The bytes of its source a lone run of `settings` reads, through an
// opener that counts them.
long long ReadByALoneRun(MemoryFileSystem& files, const GenerationSettings& settings)
{
    CountingOpener opener(files);
    RecordedMessages messages;
    ProgramState state;
    state.settings = settings;
    class NoProgress : public ProgressReporter {
    public:
        void ClearStatusLine() override {}
        void ShowProgress(int, int) override {}
    } progress;
    JobEnvironment environment{opener, messages, progress};
    environment.scheduling = LineScheduling::LineByLine;
    EXPECT_EQ(GenerateStereogram(state, environment), JobOutcome::Completed);
    EXPECT_EQ(opener.opened.at(settings.sourcePath), 1);
    return opener.BytesRead().at(settings.sourcePath);
}

// How often a sequence of three frames of a kind opens and reads their
// sources, against what a lone run of each frame reads.
struct ReadCase {
    const char* name;
    const char* extension;
    std::function<Bytes(int)> frame;
    std::optional<DepthRange> range;
    int firstOpenings, laterOpenings;  // the first frame's, and each later one's
    int surveyPasses;                  // over each frame's values, before its run
};

void CheckReads(const std::vector<ReadCase>& cases)
{
    constexpr int kFrames = 3;
    for (const ReadCase& c : cases) {
        MemoryFileSystem files;
        FrameSequence sequence;
        for (int k = 0; k < kFrames; ++k) {
            const std::string name = testing::NumberedName("f", k, c.extension);
            files.Put(name, c.frame(k));
            sequence.frames.push_back(PngFrame(k, name, std::string(c.extension) != ".bmp", c.range));
        }
        // A lone run of a frame, its range given as the sequence gives the
        // common one: no pass of its own over the values.
        std::vector<long long> lone;
        for (const SequenceFrame& frame : sequence.frames) {
            GenerationSettings settings = frame.settings;
            if (settings.sourceIsDepthImage && MayHaveAutomaticRange(settings)) {
                settings.depthRange = DepthRange::Between(1, 9);
                settings.depthRangeGiven = true;
            }
            lone.push_back(ReadByALoneRun(files, settings));
        }
        for (const int threads : {1, 3}) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(threads) + " threads");
            sequence.threads = threads;
            CountingOpener opener(files);
            RecordedMessages messages;
            RecordedFrames progress;
            ASSERT_EQ(MakeFrameSequence(sequence, opener, messages, progress).outcome, JobOutcome::Completed);
            const std::map<std::string, long long> read = opener.BytesRead();
            for (int k = 0; k < kFrames; ++k) {
                const std::string name = testing::NumberedName("f", k, c.extension);
                const long long size = static_cast<long long>(files.Get(name)->size());
                const long long surveyed = read.at(name) - lone[static_cast<size_t>(k)];
                EXPECT_EQ(opener.opened.at(name), k == 0 ? c.firstOpenings : c.laterOpenings) << name;
                // Besides, a header or the kind's first bytes: up to two of
                // the readers' blocks of 64 KB (a pass that starts again
                // reads its first block anew).
                const long long besides = 2 * 65536 + 100;
                EXPECT_GE(surveyed, c.surveyPasses * size) << name;
                EXPECT_LE(surveyed, c.surveyPasses * size + besides) << name << " of " << size << " bytes";
            }
        }
    }
}

// Pixels of noise, so that a picture does not shrink when compressed.
int Noise(int x, int y, int s, int k)
{
    const uint32_t h = (uint32_t(x) * 73856093u) ^ (uint32_t(y) * 19349663u) ^ (uint32_t(s) * 83492791u) ^ uint32_t(k);
    return static_cast<int>((h * 2654435761u) >> 24);
}

// Each frame's source is read as often as its data is needed, whatever
// the threads: its run reads it as a lone run would, and before the frames
// the survey opens each source at most once: to read the first frame's
// header (its size, without a pixel), every frame's values where the
// range is automatic (asked for, or a PFM source's own), or else its
// first bytes for its kind; a later frame whose range is given is not
// looked at. Frames of 400 KB, so that a header read in blocks of the
// readers' is told from a pass over the frame.
TEST(FrameSequenceTest, EachSourceIsReadAsOftenAsItsDataIsNeeded)
{
    const auto bmp = [](int k) {
        examples::DepthMapCanvas canvas(1024, 768);
        canvas.FillRect(k * 10, 100, k * 10 + 600, 700, 9);
        return canvas.ToBmp();
    };
    const auto png = [](int k) {
        return testing::MakePng(512, 400, 16, 0, [k](int x, int y, int) { return (x * 977 + y * 131 + k * 7919) % 65536; })
            .Build();
    };
    const auto pfm = [](int k) {
        std::vector<float> samples;
        for (int i = 0; i < 320 * 320; ++i) samples.push_back(static_cast<float>((i * 37 + k) % 101) / 7);
        return testing::BuildPfm(false, 320, 320, -1.0f, samples);
    };
    CheckReads({
        {"BMP", ".bmp", bmp, std::nullopt, 2, 2, 0},
        {"PNG, its own range", ".png", png, std::nullopt, 2, 2, 0},
        {"PNG, --depth-range auto", ".png", png, DepthRange::Auto(), 2, 2, 1},
        {"PNG, a range given", ".png", png, DepthRange::Between(100, 60000), 2, 1, 0},
        {"PFM, automatic of itself", ".pfm", pfm, std::nullopt, 2, 2, 1},
        {"PFM, a range given", ".pfm", pfm, DepthRange::Between(1, 9), 2, 1, 0},
    });
}

// Not even a source its reader decodes whole as it opens it (an
// interlaced PNG, a JPEG turned by its Exif orientation, a WebP) is
// decoded for its size: the survey reads its header alone.
TEST(FrameSequenceTest, ASourceDecodedWhenOpenedIsNotDecodedForItsSize)
{
    const auto interlaced = [](int k) {
        return testing::MakePng(512, 400, 16, 0, [k](int x, int y, int s) { return Noise(x, y, s, k) * 257; }, true)
            .Build();
    };
    const auto turnedJpeg = [](int k) {
        testing::JpegFixture jpeg = testing::MakeJpeg(640, 480, false, [k](int x, int y, int s) { return Noise(x, y, s, k); });
        jpeg.orientation = 6;
        return jpeg.Build();
    };
    const auto webp = [](int k) {
        testing::WebpFixture picture = testing::MakeWebp(320, 240, 3, [k](int x, int y, int s) { return Noise(x, y, s, k); });
        picture.lossless = true;
        return picture.Build();
    };
    CheckReads({
        {"interlaced PNG", ".png", interlaced, std::nullopt, 2, 2, 0},
        {"turned JPEG", ".jpg", turnedJpeg, std::nullopt, 2, 2, 0},
        {"WebP", ".webp", webp, std::nullopt, 2, 2, 0},
        {"WebP, --depth-range auto", ".webp", webp, DepthRange::Auto(), 2, 2, 1},
    });
}

// A synthesised frame (a turntable's) is painted once: the survey's
// opening, painted for the automatic range, is kept for the frame's run,
// and a look at the first frame's size paints nothing. Frames past what
// may be kept, or outside the frames made, are painted again by their
// runs, into the same files.
TEST(FrameSequenceTest, ASynthesisedFrameIsPaintedOnce)
{
    constexpr int kWidth = 64;
    constexpr int kHeight = 24;
    constexpr int kFrames = 5;
    struct Case {
        const char* name;
        std::optional<DepthRange> range;
        size_t mostKept;
        size_t first, last;  // the frames made
        int paintings;       // of every frame made
        int paintingsApart;  // of every frame not made
    };
    const size_t all = size_t{1} << 30;
    const Case cases[] = {
        {"automatic", std::nullopt, all, 0, SIZE_MAX, 1, 0},
        {"automatic, asked for", DepthRange::Auto(), all, 0, SIZE_MAX, 1, 0},
        {"a range given", DepthRange::Between(-2, 30), all, 0, SIZE_MAX, 1, 0},
        {"automatic, frames 1 to 2", std::nullopt, all, 1, 2, 1, 1},
        {"automatic, nothing kept", std::nullopt, 0, 0, SIZE_MAX, 2, 0},
        {"a range given, nothing kept", DepthRange::Between(-2, 30), 0, 0, SIZE_MAX, 1, 0},
    };
    std::map<std::string, std::map<std::string, Bytes>> made;  // by the range's case
    for (const Case& c : cases) {
        for (const int threads : {1, 3}) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(threads) + " threads");
            MemoryFileSystem memory;
            SceneFiles scene(memory);
            std::vector<std::shared_ptr<std::atomic<int>>> paintings;
            FrameSequence sequence;
            for (int k = 0; k < kFrames; ++k) {
                paintings.push_back(std::make_shared<std::atomic<int>>(0));
                // A disc moving to the right over no surface.
                scene.Add(testing::NumberedName("frame ", k, ""), kWidth, kHeight,
                          [k, count = paintings.back()](scene::DepthPicture& picture) {
                              ++*count;
                              picture.Resize(kWidth, kHeight);
                              for (int y = 0; y < kHeight; ++y) {
                                  for (int x = 0; x < kWidth; ++x) {
                                      const int dx = x - 12 - 8 * k;
                                      const int dy = y - 12;
                                      if (dx * dx + dy * dy < 100) picture.At(x, y) = 20.0f - 0.1f * (dx * dx + dy * dy) + k;
                                  }
                              }
                          });
                sequence.frames.push_back(PngFrame(k, testing::NumberedName("frame ", k, ""), true, c.range));
            }
            sequence.threads = threads;
            sequence.mostKeptBytes = c.mostKept;
            sequence.makeFirst = c.first;
            sequence.makeLast = c.last;
            RecordedMessages messages;
            RecordedFrames progress;
            ASSERT_EQ(MakeFrameSequence(sequence, scene, messages, progress).outcome, JobOutcome::Completed);
            for (size_t k = 0; k < kFrames; ++k) {
                const bool makes = k >= c.first && k <= c.last;
                EXPECT_EQ(*paintings[k], makes ? c.paintings : c.paintingsApart) << k;
                const std::string name = testing::NumberedName("o", static_cast<int>(k), ".png");
                EXPECT_EQ(memory.Exists(name), makes) << name;
                if (!makes) continue;
                // The same files whatever is kept and whatever the threads.
                const std::string range = c.range ? std::to_string(static_cast<int>(c.range->kind)) : "none";
                auto [kept, first] = made[range].emplace(name, *memory.Get(name));
                if (!first) {
                    EXPECT_TRUE(kept->second == *memory.Get(name)) << name;
                }
            }
        }
    }
}

// A first frame without pixels ends a GIF before it is created; numbered
// BMP frames of it hold their headers.
TEST(FrameSequenceTest, AGifRefusesAFrameWithoutPixels)
{
    MemoryFileSystem files;
    files.Put("f0.bmp", Frame(0, 24, 0));
    files.Put("f1.bmp", Frame(1, 24, 0));
    const Outcome gif = RunSequence(files, Sequence(2, "moving.gif", 2));
    EXPECT_EQ(gif.outcome.outcome, JobOutcome::Failed);
    EXPECT_FALSE(files.Written("moving.gif"));
    EXPECT_FALSE(files.Exists("moving.gif"));
    EXPECT_EQ(gif.messages,
              (std::vector<Message>{
                  {"Source File Error", "Source image has no pixels: only a BMP or Targa depth map may have none, for a BMP or Targa stereogram"},
                  {"Error Message", "Error trying to read Source File header"},
                  {"Error Message", "The frame sequence stopped at frame 0 (f0.bmp)"}}));

    const Outcome numbered = RunSequence(files, Sequence(2, "", 2));
    EXPECT_EQ(numbered.outcome.outcome, JobOutcome::Completed);
    EXPECT_EQ(files.Get("o1.bmp")->size(), 62u);
}

// A sequence that fails at frame k leaves frames 0 to k - 1 in place and
// none after, whatever the threads: with two, frame 2's run is held until
// frame 3's file has been created, so that frame 3 (and 4) are made ahead of
// the frame that fails. A numbered frame that cannot take its name fails so
// too, and an existing file under a later frame's name keeps its bytes.
TEST(FrameSequenceTest, FramesAfterAFailingOneNeverTakeTheirNames)
{
    const Bytes earlier = {'o', 'l', 'd'};
    struct Case {
        const char* name;
        bool sizeDiffers;  // frame 2 is of another size; otherwise its file cannot take its name
        int threads;
        OpenGate gate;
        std::vector<Message> messages;
    };
    const std::vector<Message> sizeDiffers = {
        {"Source File Error", "Source file must be the same size as the first frame"},
        {"Error Message", "Error trying to read Source File header"},
        {"Error Message", "The frame sequence stopped at frame 2 (f2.bmp)"}};
    const std::vector<Message> notPutInPlace = {
        {"Destination File Error", "Unable to write destination file"},
        {"Error Message", "Error trying to write to Destination File"},
        {"Error Message", "The frame sequence stopped at frame 2 (f2.bmp)"}};
    const Case cases[] = {
        {"one thread", true, 1, {}, sizeDiffers},
        {"two threads, frames made ahead", true, 2, {"f2.bmp", 2, "o3.bmp"}, sizeDiffers},
        {"frame not put in place, one thread", false, 1, {}, notPutInPlace},
        {"frame not put in place, two threads", false, 2, {"f2.bmp", 2, "o3.bmp"}, notPutInPlace},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryFileSystem files;
        for (int k = 0; k < 6; ++k) files.Put(testing::NumberedName("f", k, ".bmp"), Frame(k));
        if (c.sizeDiffers) files.Put("f2.bmp", Frame(2, 30, 6));
        files.Put("o4.bmp", earlier);
        // Frames 0 and 1 take their names with the first two commits.
        if (!c.sizeDiffers) files.FailCommitCall(3);
        const Outcome stopped = RunSequence(files, Sequence(6, "", c.threads), c.gate);
        EXPECT_EQ(stopped.outcome.outcome, JobOutcome::Failed);
        EXPECT_EQ(stopped.messages, c.messages);
        EXPECT_TRUE(files.Exists("o0.bmp"));
        EXPECT_TRUE(files.Exists("o1.bmp"));
        for (const char* after : {"o2.bmp", "o3.bmp", "o5.bmp"}) EXPECT_FALSE(files.Exists(after)) << after;
        EXPECT_EQ(files.Get("o4.bmp"), earlier);
        if (c.threads > 1) {
            EXPECT_TRUE(files.Written("o3.bmp")) << "frame 3 was not made ahead";
        }
    }
}

// A GIF takes its name only once it is finished: a frame that fails after
// the GIF was begun, or a trailer that cannot be put in place, leaves a GIF
// already there as it was.
TEST(FrameSequenceTest, AFailedGifLeavesTheOldOne)
{
    const Bytes earlier = {'G', 'I', 'F', '8', '7', 'a'};
    for (const bool commitFails : {false, true}) {
        SCOPED_TRACE(commitFails ? "the finished GIF cannot take its name" : "frame 2 of another size");
        MemoryFileSystem files;
        for (int k = 0; k < 4; ++k) files.Put(testing::NumberedName("f", k, ".bmp"), Frame(k));
        if (!commitFails) files.Put("f2.bmp", Frame(2, 30, 6));
        files.Put("moving.gif", earlier);
        files.FailCommitCall(commitFails ? 1 : 0);
        const Outcome stopped = RunSequence(files, Sequence(4, "moving.gif", 2));
        EXPECT_EQ(stopped.outcome.outcome, JobOutcome::Failed);
        ASSERT_TRUE(files.Written("moving.gif")) << "the GIF was not begun";
        EXPECT_EQ(files.Get("moving.gif"), earlier);
        if (commitFails) {
            EXPECT_EQ(stopped.messages,
                      (std::vector<Message>{{"Destination File Error", "Unable to write destination file"},
                                            {"Error Message", "Error trying to write to Destination File"}}));
        }
    }
}

// A frame to be written over a source of the sequence (its own or
// another's, numbered or as the GIF) refuses the whole sequence before
// anything is read or written.
TEST(FrameSequenceTest, AFrameNamingASourceIsRefusedBeforeAnythingIsWritten)
{
    struct Case {
        const char* name;
        std::vector<std::string> destinations;  // frame k's; one name: the GIF
        long long firstNumber;
        std::string text;
    };
    const std::string refused = "Frame destinations and sources must be different: frame ";
    const Case cases[] = {
        {"a later frame's source", {"o0.bmp", "f2.bmp", "o2.bmp"}, 0,
         refused + "1 would be written to f2.bmp, the source of frame 2"},
        {"an earlier frame's source", {"o0.bmp", "o1.bmp", "f0.bmp"}, 0,
         refused + "2 would be written to f0.bmp, the source of frame 0"},
        {"its own source, numbered from 5", {"o5.bmp", "f1.bmp", "o7.bmp"}, 5,
         refused + "6 would be written to f1.bmp, the source of frame 6"},
        {"the GIF", {"f1.bmp"}, 0, refused + "0 would be written to f1.bmp, the source of frame 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryFileSystem files;
        std::map<std::string, Bytes> sources;
        for (int k = 0; k < 3; ++k) {
            sources[testing::NumberedName("f", k, ".bmp")] = Frame(k);
            files.Put(testing::NumberedName("f", k, ".bmp"), Frame(k));
        }
        const bool gif = c.destinations.size() == 1;
        FrameSequence sequence = Sequence(3, gif ? c.destinations[0] : "", 2);
        for (int k = 0; k < 3; ++k) {
            SequenceFrame& frame = sequence.frames[static_cast<size_t>(k)];
            frame.number = c.firstNumber + k;
            if (!gif) frame.settings.destinationPath = c.destinations[static_cast<size_t>(k)];
        }
        const Outcome refusedRun = RunSequence(files, sequence);
        EXPECT_EQ(refusedRun.outcome.outcome, JobOutcome::Failed);
        EXPECT_EQ(refusedRun.messages, (std::vector<Message>{{"MIRAGEDOTS", c.text}}));
        EXPECT_TRUE(refusedRun.opened.empty());
        EXPECT_EQ(files.writeCalls, 0);
        for (const auto& [name, bytes] : sources) EXPECT_EQ(files.Get(name), bytes) << name;
        for (const char* made : {"o0.bmp", "o1.bmp", "o2.bmp", "o5.bmp"}) EXPECT_FALSE(files.Written(made)) << made;
    }
}

}  // namespace
}  // namespace miragedots
