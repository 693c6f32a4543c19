// A whole run as miragedots-cli makes it, but with the literal pattern
// buffer (a copy of the live pattern at every resize) in place of the
// engine's walk: the reference the benchmark compares against.
//
//   literal-run [--pattern-width N] [--mapping levels|quality|depth] SOURCE DESTINATION

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/GenerateStereogram.h"
#include "imagefiles/FileNames.h"
#include "imagefiles/PosixFile.h"
#include "tests/support/LiteralPatternModel.h"
#include "tests/support/Recorders.h"

using namespace miragedots;

int main(int argc, char** argv)
{
    ProgramState state;
    int argument = 1;
    for (; argument + 1 < argc && std::strncmp(argv[argument], "--", 2) == 0; argument += 2) {
        const std::string option = argv[argument];
        const std::string value = argv[argument + 1];
        if (option == "--pattern-width") {
            state.settings.patternWidth = std::stoi(value);
        } else if (option == "--mapping") {
            state.settings.depthMapping = value == "levels"    ? DepthMapping::MaximizeLevels
                                          : value == "quality" ? DepthMapping::MaximizeQuality
                                                               : DepthMapping::MaximizeDepth;
        } else {
            std::fprintf(stderr, "literal-run: unknown option %s\n", option.c_str());
            return 2;
        }
    }
    if (argc - argument != 2) {
        std::fprintf(stderr, "usage: literal-run [--pattern-width N] [--mapping M] SOURCE DESTINATION\n");
        return 2;
    }
    state.settings.sourcePath = argv[argument];
    state.settings.destinationPath = argv[argument + 1];
    state.settings.sourceIsTarga = IsTargaName(state.settings.sourcePath);
    state.settings.destinationIsTarga = IsTargaName(state.settings.destinationPath);

    PosixFileOpener files;
    testing::RecordingMessages messages;
    testing::RecordingProgress progress;
    testing::LiteralLineSynthesis literal;
    const JobEnvironment environment{files, messages, progress, nullptr, &literal};
    const JobOutcome outcome = GenerateStereogram(state, environment);
    for (const Message& message : messages.messages)
        std::fprintf(stderr, "%s: %s\n", message.caption.c_str(), message.text.c_str());
    return outcome == JobOutcome::Completed ? 0 : 1;
}
