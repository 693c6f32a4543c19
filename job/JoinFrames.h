#pragma once

#include <string>

#include "io/ByteFile.h"
#include "io/FramePattern.h"
#include "job/FrameSequence.h"
#include "job/GenerateStereogram.h"
#include "job/JobReporting.h"

namespace miragedots {

// Numbered PNG frames (a sequence made in slices, on many machines) put
// together into one animated WebP or GIF: the frames from `first` on while
// their files exist, each as its pixels show, at `framesPerSecond`. A WebP
// takes the frames' colours whatever they are and is the file a whole run
// makes of the same frames, byte for byte; a GIF takes frames of at most
// 256 colours each, its palettes those colours sorted (the whole run's
// palette may hold them in another order).
struct JoinRequest {
    FramePattern frames;
    long long first = 0;
    std::string destination;
    bool gif = false;  // otherwise WebP
    int framesPerSecond = 10;
    // Frames read and encoded at once, each on its own thread; the file is
    // the same whatever the count.
    int threads = 1;
};

// Frames are read and encoded on the threads asked for, a few ahead of
// the one being written, and written in their order. A missing first frame,
// a frame of another size than the first, one that cannot be read, or a
// GIF frame of too many colours ends the join with its messages, then the
// frame's number and file; the destination takes its name only once it is
// finished, so a failed join leaves nothing and a file already there as it
// was.
JobOutcome JoinFrames(const JoinRequest& request, FileOpener& files, MessageReporter& messages,
                      FrameProgress& progress);

}  // namespace miragedots
