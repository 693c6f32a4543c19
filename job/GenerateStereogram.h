#pragma once

#include <functional>
#include <memory>

#include "engine/LineBuffers.h"
#include "engine/LineSynthesizer.h"
#include "imagefiles/SourceImageInfo.h"
#include "io/ByteFile.h"
#include "job/JobReporting.h"
#include "job/ProgramState.h"

namespace miragedots {

class DestinationWriter;

enum class JobOutcome { Completed, Failed };

// How a run's lines are made. Automatic: a picture of a quarter megapixel
// or more in batches on two threads where the machine has two cores, else
// line by line. Tests choose either way whatever the picture and machine
// (batches then always get their helper thread). The dual-image style, a
// run through another LineSynthesis, and one without room for the batches
// go line by line whatever is asked.
enum class LineScheduling { Automatic, LineByLine, Batches };

// A run's echo score: the pixels tied to a partner across a depth step
// that hides their point from one eye (HiddenSurfaceSynthesizer::
// CountEchoes), out of all its pixels. Oversampled runs are not counted.
struct EchoTally {
    bool counted = false;
    uint64_t echoes = 0;
    uint64_t pixels = 0;
};

// The services a run talks to.
struct JobEnvironment {
    FileOpener& files;
    MessageReporter& messages;
    ProgressReporter& progress;
    BufferAllocator* allocator = nullptr;  // null: the heap
    LineSynthesis* synthesis = nullptr;    // null: the engine's own walk
    LineScheduling scheduling = LineScheduling::Automatic;
    // Where the run says which way its lines went (LineByLine or Batches),
    // once it reaches them; null: not said.
    LineScheduling* schedulingTaken = nullptr;
    // Where the lines go instead of a file (the frames of an animated GIF,
    // gathered in memory); null: the destination file, through the writer
    // its name calls for.
    DestinationWriter* destinationWriter = nullptr;
    // The environment's writer shows the lines in the colours of the file
    // the destination's name calls for (the window's preview), rather than
    // in those of a frame of its own.
    bool writerShowsDestinationFile = false;
    // Looks at the source's header once it is read, before anything is
    // written (a frame of a sequence must have the first one's size): a
    // failure ends the run as a header the reader refused would. Empty:
    // every header the reader takes will do.
    std::function<Status(const SourceImageInfo&)> checkSource{};
    // Where a completed run leaves its destination file uncommitted, for
    // the caller to put in place (a sequence's frames go in their order);
    // null: the run commits it, and a failed commit fails the run.
    std::unique_ptr<DestinationFile>* uncommittedDestination = nullptr;
    // Where the run adds up its echo score; null: not counted. Counting
    // takes the lines one by one.
    EchoTally* echoes = nullptr;
};

// Turns the depth map at settings.sourcePath into a stereogram at
// settings.destinationPath, one line at a time. Reports every failure
// itself (the failing step's message, then the run's own) and releases
// everything it acquired on every path. The destination is created only
// once the source header (and, for the colour styles, the colour tables)
// have been read, and takes its name only when the run completes: a failed
// run leaves a file already there as it was.
JobOutcome GenerateStereogram(ProgramState& state, const JobEnvironment& environment);

}  // namespace miragedots
