#pragma once

#include <optional>
#include <string>
#include <vector>

#include "io/FramePattern.h"
#include "job/ProgramState.h"
#include "job/SceneSource.h"
#include "scene/TextDepth.h"

namespace miragedots::cli {

// What the command line asks for.
struct CliRequest {
    enum class Action { Run, Help, Version, UsageError };
    Action action = Action::Run;
    std::string usageError;  // one line, for Action::UsageError

    GenerationSettings settings;  // as the window would hold them for this run
    BaseColor backgroundChoice = BaseColor::Black;
    bool backgroundChoiceActive = false;
    uint16_t seed = kStartSeed;
    bool quiet = false;
    bool stats = false;  // the echo score on standard output
    bool mappingGiven = false;
    // The value options given, by name ("--favour"), for the warnings about
    // those the chosen style does not use.
    std::vector<std::string> valueOptionsGiven;

    // A synthesised source's picture size and a model's view and
    // turntable; --size, --view, --perspective, --turntable.
    SceneOptions scene;
    // Words drawn into depth as the source (--text, with --font and
    // --bevel): then DESTINATION is the only operand.
    scene::TextSource text;
    bool textGiven = false;
    // Where the depth map the run used goes (--depth-out), if anywhere.
    std::string depthOutPath;

    // A moving stereogram: several sources, or one holding a frame number,
    // made into numbered files or one animated GIF. Inactive for a single
    // source and a destination without a frame number: one run as ever.
    struct Frames {
        bool active = false;
        std::vector<std::string> sources;                 // listed, numbered from 0
        std::optional<FramePattern> sourcePattern;        // or numbered from `first` while they exist
        std::optional<FramePattern> destinationPattern;   // frame n's file
        std::string gifPath;                              // or every frame into this GIF
        std::string webpPath;                             // or into this animated WebP
        long long first = 0;
        bool firstGiven = false;
        int framesPerSecond = 10;
        bool framesPerSecondGiven = false;
        bool sameDots = false;
        // --shimmer N: N frames of the one SOURCE, frame k from seed + k.
        int shimmer = 0;
        // --frames A-B: only the frames at positions A to B (from 0,
        // inclusive) of the whole sequence; none for "A-": to the end.
        bool sliceGiven = false;
        long long sliceFirst = 0;
        std::optional<long long> sliceLast;
        bool turntable = false;  // the frames of one model turning (--turntable)
    } frames;

    // --join FRAMES DESTINATION: numbered PNG frames into one animated
    // WebP or GIF (frames.first and frames.framesPerSecond apply).
    struct Join {
        bool active = false;
        FramePattern frames;
        std::string destination;
    } join;
};

// The kinds of a run's files (the source's by its content where that
// tells, SetSourceKinds; the others by their names) and the depth mapping
// that goes with the source, unless one was asked for, as for the operands.
void SetFileKinds(GenerationSettings& settings, bool mappingGiven);

CliRequest ParseCommandLine(const std::vector<std::string>& arguments);

// One line for each option given that the chosen style does not use
// (--favour outside random colour, --color-file outside custom colour,
// --background outside dual-image), and for --channel with a source whose
// depth is no colour's component (a grey picture, a BMP): the run goes on
// without it.
std::vector<std::string> UnusedOptionWarnings(const CliRequest& request);

// Whether an option of ParseCommandLine's (its name, without any "=VALUE")
// takes a value.
bool TakesValue(const std::string& option);

// The value of the option at arguments[i]: after its "=", or the next
// argument (then i moves on to it); none when neither is there.
std::optional<std::string> TakeOptionValue(const std::vector<std::string>& arguments, size_t& i);

// The refusal of a --depth-out file that is the run's source, destination,
// background or colour file (by name, or as the same file); none when it
// is another file or not asked for.
std::optional<Message> CheckDepthOut(const CliRequest& request);

const char* UsageText();

}  // namespace miragedots::cli
