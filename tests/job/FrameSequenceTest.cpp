// The frame sequence as the job layer runs it, in memory: the progress it
// reports frame by frame, how often each frame's source is opened, and
// depth maps without pixels, which PNG pictures and GIF frames cannot hold.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/MessageTexts.h"
#include "io/MemoryFile.h"
#include "job/FrameSequence.h"
#include "testkit/DepthMapCanvas.h"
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

// The memory files, with the number of times each was opened for reading.
class CountingOpener : public FileOpener {
public:
    explicit CountingOpener(MemoryFileSystem& files) : files_(files) {}
    std::unique_ptr<ByteFile> OpenForReading(const std::string& path) override
    {
        ++opened[path];
        return files_.OpenForReading(path);
    }
    std::unique_ptr<ByteFile> CreateForWriting(const std::string& path) override
    {
        return files_.CreateForWriting(path);
    }
    std::map<std::string, int> opened;

private:
    MemoryFileSystem& files_;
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
        frame.settings.sourcePath = "f" + std::to_string(k) + ".bmp";
        frame.settings.destinationPath = gif.empty() ? "o" + std::to_string(k) + ".bmp" : gif;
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

Outcome RunSequence(MemoryFileSystem& files, const FrameSequence& sequence)
{
    CountingOpener opener(files);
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
            for (int k = 0; k < 4; ++k) files.Put("f" + std::to_string(k) + ".bmp", Frame(k));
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
    for (int k = 0; k < 5; ++k) files.Put("f" + std::to_string(k) + ".bmp", Frame(k));
    const Outcome done = RunSequence(files, Sequence(5, "", 2));
    ASSERT_EQ(done.outcome.outcome, JobOutcome::Completed);
    EXPECT_EQ(done.opened.at("f0.bmp"), 3);
    for (int k = 1; k < 5; ++k) EXPECT_EQ(done.opened.at("f" + std::to_string(k) + ".bmp"), 2) << k;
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
    EXPECT_FALSE(gif.outcome.gifCreated);
    EXPECT_FALSE(files.Exists("moving.gif"));
    EXPECT_EQ(gif.messages,
              (std::vector<Message>{
                  {"Source File Error", "Source image has no pixels: a PNG or GIF destination needs at least one"},
                  {"Error Message", "Error trying to read Source File header"},
                  {"Error Message", "The frame sequence stopped at frame 0 (f0.bmp)"}}));

    const Outcome numbered = RunSequence(files, Sequence(2, "", 2));
    EXPECT_EQ(numbered.outcome.outcome, JobOutcome::Completed);
    EXPECT_EQ(files.Get("o1.bmp")->size(), 62u);
}

}  // namespace
}  // namespace miragedots
