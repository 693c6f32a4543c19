// The frame sequence as the job layer runs it, in memory: the progress it
// reports frame by frame, how often each frame's source is opened, and
// depth maps without pixels, which PNG pictures and GIF frames cannot hold.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/MessageTexts.h"
#include "io/MemoryFile.h"
#include "job/FrameSequence.h"
#include "testkit/DepthMapCanvas.h"
#include "testkit/NumberedNames.h"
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

// The memory files, with the number of times each was opened for reading.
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
        return files_.OpenForReading(path);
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

// Every frame's header is read by its own run, which checks the size there:
// beyond the first frame, whose size is read first, a source is opened
// once for the look at its kind (an automatic depth range) and once to be
// made.
TEST(FrameSequenceTest, EachSourceIsOpenedOnceToBeMade)
{
    MemoryFileSystem files;
    for (int k = 0; k < 5; ++k) files.Put(testing::NumberedName("f", k, ".bmp"), Frame(k));
    const Outcome done = RunSequence(files, Sequence(5, "", 2));
    ASSERT_EQ(done.outcome.outcome, JobOutcome::Completed);
    EXPECT_EQ(done.opened.at("f0.bmp"), 3);
    for (int k = 1; k < 5; ++k) EXPECT_EQ(done.opened.at(testing::NumberedName("f", k, ".bmp")), 2) << k;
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
