// miragedots-cli: one stereogram run from the command line, made exactly as
// the window's Generate command makes it right after the program starts.

#include <csignal>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "cli/CliOptions.h"
#include "engine/MessageTexts.h"
#include "cli/CliReporters.h"
#include "cli/FrameRun.h"
#include "cli/RevealCommand.h"
#include "io/PosixFile.h"
#include "job/GenerateRequest.h"
#include "job/DepthOut.h"
#include "job/GenerateStereogram.h"
#include "job/SceneFiles.h"
#include "job/SceneSource.h"
#include "job/TextSource.h"

using namespace miragedots;

namespace {

// RunFrameSequence and RunJoin return plain 0 and 1, which main passes on or compares with these,
// so the first two values must stay in step with them. The help text states all three.
constexpr int kExitCompleted = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// The depth map beside the stereogram, once the stereogram is made.
int WriteDepthOutFor(const cli::CliRequest& request, FileOpener& files, const GenerationSettings& settings,
                     MessageReporter& messages)
{
    // No --depth-out is a success, as there is nothing to write.
    if (request.depthOutPath.empty()) return kExitCompleted;
    // Reads through the same opener and settings as the stereogram's run, so a prepared model or
    // text is found again. A failure here makes the exit status 1 although the stereogram has been
    // made.
    const Status written = WriteDepthOut(files, settings, request.depthOutPath);
    if (written) return kExitCompleted;
    messages.ReportError(written.message());
    return kExitFailed;
}

// Makes a single stereogram. Both refusals come before the source is prepared, so a run that
// cannot go ahead does not first render a model or draw text. The preparation works on state's
// settings, and the later steps read those, not the request's, to find the source.
int Run(const cli::CliRequest& request)
{
    ProgramState state;
    state.settings = request.settings;
    state.random.SeedRandom(request.seed);
    state.backgroundChoice = request.backgroundChoice;
    state.backgroundChoiceActive = request.backgroundChoiceActive;

    cli::StderrMessages messages;
    if (const auto refusal = CheckGenerateRequest(state.settings)) {
        messages.ReportError(*refusal);
        return kExitFailed;
    }
    if (const auto refusal = cli::CheckDepthOut(request)) {
        messages.ReportError(*refusal);
        return kExitFailed;
    }

    PosixFileOpener disk;
    SceneFiles files(disk);
    // The text flag is tested first, since a text run has no SOURCE to examine.
    const bool model = !request.textGiven && IsModelSource(disk, state.settings.sourcePath);
    if (model || request.textGiven) {
        const Status prepared =
            model ? PrepareModelSource(disk, state.settings, request.scene, files)
                  : PrepareTextSource(state.settings, request.text, request.scene, files, request.mappingGiven);
        if (!prepared) {
            // Refused as a header the run could not read.
            messages.ReportError(prepared.message());
            messages.ReportError(Message{messages::kRunStep, messages::kReadingSourceHeader});
            return kExitFailed;
        }
    }
    cli::TerminalProgress progress(!request.quiet && ::isatty(STDERR_FILENO));
    JobEnvironment environment{files, messages, progress};
    EchoTally echoes;
    // The tally is asked for only with --stats; otherwise the environment's pointer keeps its
    // default. The tally is declared outside the branch so that it is still there when the score
    // line is made.
    if (request.stats) environment.echoes = &echoes;
    if (GenerateStereogram(state, environment) != JobOutcome::Completed) return kExitFailed;
    // The score goes to standard output and messages to standard error, so a script can read the
    // score alone. It is printed before the depth map is written, and so appears even if that step
    // fails.
    if (request.stats) std::fputs(cli::EchoScoreLine(echoes, request.settings).c_str(), stdout);
    return WriteDepthOutFor(request, files, state.settings, messages);
}

}  // namespace

// Picks the mode in a fixed order: reveal, help, version or usage error, join, then a sequence or
// a single run. Each mode's exit status becomes the program's.
int main(int argc, char** argv)
{
    // Past a file-size limit a write should fail with a message like any
    // other failed write, not end the program.
    std::signal(SIGXFSZ, SIG_IGN);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // Comes before ParseCommandLine because a reveal has a parser of its own, with options such as
    // --verify and --threshold.
    if (cli::AsksToReveal(arguments)) return cli::RunReveal(arguments);
    const cli::CliRequest request = cli::ParseCommandLine(arguments);
    switch (request.action) {
    case cli::CliRequest::Action::Help:
        std::fputs(cli::UsageText(), stdout);
        return kExitCompleted;
    case cli::CliRequest::Action::Version:
        std::printf("miragedots-cli %s\n", MIRAGEDOTS_VERSION);
        return kExitCompleted;
    // A command line that was not understood is reported on standard error with status 2, whereas
    // the help and version asked for go to standard output with status 0.
    case cli::CliRequest::Action::UsageError:
        std::fprintf(stderr, "miragedots-cli: %s (see miragedots-cli --help)\n", request.usageError.c_str());
        return kExitUsage;
    case cli::CliRequest::Action::Run:
        break;
    }
    // A join leaves before the warnings below, which concern the options of a run that makes
    // stereograms.
    if (request.join.active) return cli::RunJoin(request);
    cli::StderrMessages warnings;
    // Warnings are printed before the run starts and do not change its exit status.
    for (const std::string& warning : cli::UnusedOptionWarnings(request)) warnings.ReportWarning(warning);
    if (!request.frames.active) return Run(request);
    const int status = cli::RunFrameSequence(request);
    // Frames are made on every core, each its own run: their echoes are not added up.
    if (status == kExitCompleted && request.stats)
        std::printf("echo score: not counted for frame sequences, hidden-surface removal %s\n",
                    request.settings.hiddenSurface ? "on" : "off");
    return status;
}
