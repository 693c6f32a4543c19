#pragma once

#include "engine/LineBuffers.h"
#include "engine/LineSynthesizer.h"
#include "io/ByteFile.h"
#include "job/JobReporting.h"
#include "job/ProgramState.h"

namespace miragedots {

enum class JobOutcome { Completed, Failed };

// The services a run talks to.
struct JobEnvironment {
    FileOpener& files;
    MessageReporter& messages;
    ProgressReporter& progress;
    BufferAllocator* allocator = nullptr;  // null: the heap
    LineSynthesis* synthesis = nullptr;    // null: the engine's own walk
};

// Turns the depth map at settings.sourcePath into a stereogram at
// settings.destinationPath, one line at a time. Reports every failure
// itself (the failing step's message, then the run's own) and releases
// everything it acquired on every path. The destination is created only
// once the source header (and, for the colour styles, the colour tables)
// have been read.
JobOutcome GenerateStereogram(ProgramState& state, const JobEnvironment& environment);

}  // namespace miragedots
