/*
 * Turns a parsed command line into one multi-frame job and its result into an exit status, 0 for a
 * completed job and 1 for the rest. RunFrameSequence first builds a list of frames, each with its
 * own copy of the settings and its own paths, then hands it to MakeFrameSequence with the options
 * that hold for the whole sequence. A turntable's model must be prepared before its list can be
 * built, as the preparation supplies the source names. RunJoin needs no such list and passes its
 * request straight to JoinFrames. Both take their thread count from ThreadCount.
 */
#include "FrameRun.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>

#include "cli/CliReporters.h"
#include "io/FileNames.h"
#include "io/PosixFile.h"
#include "engine/MessageTexts.h"
#include "io/FileNames.h"
#include "job/FrameSequence.h"
#include "job/JoinFrames.h"
#include "job/SceneFiles.h"
#include "job/SceneSource.h"

namespace miragedots::cli {
namespace {

// The most frames a pattern source is searched for: far beyond any
// sequence, short of an endless search.
constexpr long long kMaxPatternFrames = 1000000;
// Bounds both ways of choosing a count, but differently: a larger number from the environment is
// ignored, while a larger core count is cut down to this.
constexpr int kMaxThreads = 64;

// The error_code form does not throw when the path cannot be examined; it gives false, so such a
// file ends a pattern's search just as an absent one does.
bool Exists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::exists(path, error);
}

// The frames' sources: listed ones, or the pattern's names from the first
// number on while the files exist (the first alone when it does not, so
// that its run says it is missing).
std::vector<SequenceFrame> ListFrames(const CliRequest& request)
{
    const CliRequest::Frames& frames = request.frames;
    std::vector<std::string> sources;
    std::vector<long long> numbers;
    if (frames.sourcePattern) {
        // Counts frames from the first number, not from 0, so the limit is the same wherever the
        // pattern starts. With first 5 and files 5, 6 and 7 present but not 8, the list holds
        // frames numbered 5, 6 and 7; files after a gap are not looked for.
        for (long long n = frames.first; n - frames.first < kMaxPatternFrames; ++n) {
            const std::string name = frames.sourcePattern->NameOf(n);
            if (n > frames.first && !Exists(name)) break;
            sources.push_back(name);
            numbers.push_back(n);
        }
    } else {
        sources = frames.sources;
        // Listed sources are numbered by position from 0, whatever the first number is: the third
        // source gets 2, and an out%04d.png destination turns that into out0002.png.
        for (size_t i = 0; i < sources.size(); ++i) numbers.push_back(static_cast<long long>(i));
    }

    std::vector<SequenceFrame> list;
    for (size_t i = 0; i < sources.size(); ++i) {
        // The settings are copied for each frame, so the paths and file kinds set below stay with
        // this frame and leave the request as it was.
        SequenceFrame frame{request.settings, numbers[i]};
        GenerationSettings& s = frame.settings;
        s.sourcePath = sources[i];
        // Used only without a destination pattern: all frames then carry the one animation path,
        // the GIF's if it is set and otherwise the WebP's.
        const std::string& animation = frames.gifPath.empty() ? frames.webpPath : frames.gifPath;
        s.destinationPath = frames.destinationPattern ? frames.destinationPattern->NameOf(numbers[i]) : animation;
        // Comes after both paths are in place, and before the flags for an animation, which must
        // have the last word over what is set here.
        SetFileKinds(s, request.mappingGiven);
        if (!frames.destinationPattern) {
            // A GIF's or WebP's frames are made as PNG frames are: rows
            // from the top, and any source goes with them.
            s.destinationIsPng = true;
            s.destinationIsTarga = false;
        }
        list.push_back(std::move(frame));
    }
    return list;
}

// The environment's count is taken only when the whole value is a number from 1 to 64. "8" gives
// 8; "0", "65", "8x" and an empty value are passed over without a message, and the core count
// decides.
int ThreadCount()
{
    if (const char* asked = std::getenv("MIRAGEDOTS_FRAME_THREADS")) {
        int count = 0;
        const char* end = asked + std::char_traits<char>::length(asked);
        const auto [stop, error] = std::from_chars(asked, end, count);
        // The test on stop refuses trailing characters: "8x" reads as 8 but stops before the x. A
        // leading space or plus sign is an error for from_chars already.
        if (error == std::errc() && stop == end && count >= 1 && count <= kMaxThreads) return count;
    }
    // hardware_concurrency may return 0 when the count is not known, and a run needs at least one
    // thread. A machine with 128 cores gives 64.
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : static_cast<int>(std::min<unsigned>(cores, kMaxThreads));
}

// The frames of a turntable: the model's picture at each turn, under the
// names `scene` serves them by.
std::vector<SequenceFrame> TurntableFrames(const CliRequest& request, const GenerationSettings& settings,
                                           const std::vector<std::string>& names)
{
    std::vector<SequenceFrame> list;
    for (size_t k = 0; k < names.size(); ++k) {
        // The position is also the frame's number, so the fourth picture goes to out0003.png under
        // out%04d.png; the first number given for pattern sources plays no part.
        SequenceFrame frame{settings, static_cast<long long>(k)};
        GenerationSettings& s = frame.settings;
        s.sourcePath = names[k];
        const auto& pattern = request.frames.destinationPattern;
        const std::string& animation = request.frames.gifPath.empty() ? request.frames.webpPath : request.frames.gifPath;
        s.destinationPath = pattern ? pattern->NameOf(static_cast<long long>(k)) : animation;
        // The kinds follow from the destination's name alone. Without a pattern the frames belong
        // to an animation and are marked PNG with the other two flags cleared, even when the
        // animation's own name ends in .webp.
        s.destinationIsTarga = pattern && IsTargaName(s.destinationPath);
        s.destinationIsPng = !pattern || IsPngName(s.destinationPath);
        s.destinationIsWebp = pattern && IsWebpName(s.destinationPath);
        list.push_back(std::move(frame));
    }
    return list;
}

}  // namespace

int RunFrameSequence(const CliRequest& request)
{
    // The scene is built over the disk opener, so the opener is declared first and is destroyed
    // after it.
    PosixFileOpener disk;
    SceneFiles scene(disk);
    StderrMessages messages;
    std::vector<SequenceFrame> frames;
    if (request.frames.turntable) {
        // A copy, because the request is const; the frames are built from it as it stands after
        // PrepareModelSource has run.
        GenerationSettings settings = request.settings;
        // Checked before the preparation, so that a picture given as SOURCE is refused with a
        // message naming the option.
        if (!IsModelSource(disk, settings.sourcePath)) {
            messages.ReportError(Message{messages::kProgram, "--turntable needs a 3-D model as its SOURCE"});
            return 1;
        }
        // Filled by PrepareModelSource. TurntableFrames makes one frame for each name, so this
        // list fixes the length of the sequence.
        std::vector<std::string> names;
        const Status model = PrepareModelSource(disk, settings, request.scene, scene, &names);
        if (!model) {
            messages.ReportError(model.message());
            messages.ReportError(Message{messages::kRunStep, messages::kReadingSourceHeader});
            return 1;
        }
        frames = TurntableFrames(request, settings, names);
    } else {
        frames = ListFrames(request);
    }

    FrameSequence sequence;
    sequence.frames = std::move(frames);
    sequence.seed = request.seed;
    sequence.sameDots = request.frames.sameDots;
    sequence.backgroundChoice = request.backgroundChoice;
    sequence.backgroundChoiceActive = request.backgroundChoiceActive;
    sequence.gifPath = request.frames.gifPath;
    sequence.webpPath = request.frames.webpPath;
    sequence.framesPerSecond = request.frames.framesPerSecond;
    // The slice counts positions in the list from 0, not file numbers: with first 5, position 2 is
    // file 7. An open slice such as "3-" sets makeFirst to 3 and leaves makeLast at its default.
    if (request.frames.sliceGiven) {
        sequence.makeFirst = static_cast<size_t>(request.frames.sliceFirst);
        if (request.frames.sliceLast) sequence.makeLast = static_cast<size_t>(*request.frames.sliceLast);
    }
    sequence.threads = ThreadCount();

    // The bar is on only when standard error is a terminal, so a redirected log is not filled with
    // progress output.
    TerminalFrameProgress progress(!request.quiet && ::isatty(STDERR_FILENO));
    const SequenceOutcome outcome = MakeFrameSequence(sequence, scene, messages, progress);
    return outcome.outcome == JobOutcome::Completed ? 0 : 1;
}

// Completed gives 0 and every other outcome 1. The frames are read through the plain disk opener,
// as joining prepares no model or text.
int RunJoin(const CliRequest& request)
{
    JoinRequest join;
    join.frames = request.join.frames;
    // The first number and the frame rate come from the fields that sequences use too, so these
    // options have one place in the request for both modes.
    join.first = request.frames.first;
    join.destination = request.join.destination;
    // The destination's name picks the format here: a GIF name sets the flag, and any other leaves
    // it false, which stands for WebP.
    join.gif = IsGifName(join.destination);
    join.framesPerSecond = request.frames.framesPerSecond;
    join.threads = ThreadCount();
    StderrMessages messages;
    PosixFileOpener files;
    TerminalFrameProgress progress(!request.quiet && ::isatty(STDERR_FILENO));
    return JoinFrames(join, files, messages, progress) == JobOutcome::Completed ? 0 : 1;
}

}  // namespace miragedots::cli
