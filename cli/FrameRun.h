#pragma once

#include "cli/CliOptions.h"

namespace miragedots::cli {

// A moving stereogram from the command line: the frames listed or found
// by their pattern, made on one thread a core (MIRAGEDOTS_FRAME_THREADS
// sets another count), into numbered files or one GIF, which a failed run
// removes. The exit status.
int RunFrameSequence(const CliRequest& request);

// --join: numbered PNG frames into one animated WebP or GIF, which takes
// its name only once it is finished. The exit status.
int RunJoin(const CliRequest& request);

}  // namespace miragedots::cli
