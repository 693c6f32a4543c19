// miragedots-cli: one stereogram run from the command line, made exactly as
// the window's Generate command makes it right after the program starts.

#include <csignal>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "cli/CliOptions.h"
#include "cli/CliReporters.h"
#include "cli/FrameRun.h"
#include "cli/RevealCommand.h"
#include "io/PosixFile.h"
#include "job/GenerateRequest.h"
#include "job/GenerateStereogram.h"

using namespace miragedots;

namespace {

constexpr int kExitCompleted = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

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

    PosixFileOpener files;
    cli::TerminalProgress progress(!request.quiet && ::isatty(STDERR_FILENO));
    const JobEnvironment environment{files, messages, progress};
    return GenerateStereogram(state, environment) == JobOutcome::Completed ? kExitCompleted : kExitFailed;
}

}  // namespace

int main(int argc, char** argv)
{
    // Past a file-size limit a write should fail with a message like any
    // other failed write, not end the program.
    std::signal(SIGXFSZ, SIG_IGN);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (cli::AsksToReveal(arguments)) return cli::RunReveal(arguments);
    const cli::CliRequest request = cli::ParseCommandLine(arguments);
    switch (request.action) {
    case cli::CliRequest::Action::Help:
        std::fputs(cli::UsageText(), stdout);
        return kExitCompleted;
    case cli::CliRequest::Action::Version:
        std::printf("miragedots-cli %s\n", MIRAGEDOTS_VERSION);
        return kExitCompleted;
    case cli::CliRequest::Action::UsageError:
        std::fprintf(stderr, "miragedots-cli: %s (see miragedots-cli --help)\n", request.usageError.c_str());
        return kExitUsage;
    case cli::CliRequest::Action::Run:
        break;
    }
    if (request.join.active) return cli::RunJoin(request);
    cli::StderrMessages warnings;
    for (const std::string& warning : cli::UnusedOptionWarnings(request)) warnings.ReportWarning(warning);
    return request.frames.active ? cli::RunFrameSequence(request) : Run(request);
}
