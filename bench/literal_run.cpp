// A whole run as miragedots-cli makes it, from the same command line, but
// with the literal pattern buffer (a copy of the live pattern at every
// resize) in place of the engine's walk: the reference the benchmark
// compares against.
//
//   literal-run [miragedots-cli options] SOURCE DESTINATION

#include <cstdio>
#include <string>
#include <vector>

#include "cli/CliOptions.h"
#include "cli/CliReporters.h"
#include "io/PosixFile.h"
#include "job/GenerateStereogram.h"
#include "testkit/LiteralPatternModel.h"
#include "tests/support/Recorders.h"

using namespace miragedots;

int main(int argc, char** argv)
{
    const cli::CliRequest request = cli::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (request.action != cli::CliRequest::Action::Run) {
        std::fprintf(stderr, "usage: literal-run [miragedots-cli options] SOURCE DESTINATION\n");
        return 2;
    }
    ProgramState state;
    state.settings = request.settings;
    state.random.SeedRandom(request.seed);
    state.backgroundChoice = request.backgroundChoice;
    state.backgroundChoiceActive = request.backgroundChoiceActive;

    PosixFileOpener files;
    cli::StderrMessages messages;
    testing::RecordingProgress progress;
    testing::LiteralLineSynthesis literal;
    const JobEnvironment environment{files, messages, progress, nullptr, &literal};
    return GenerateStereogram(state, environment) == JobOutcome::Completed ? 0 : 1;
}
