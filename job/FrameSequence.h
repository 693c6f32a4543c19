#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "colorfiles/BaseColors.h"
#include "engine/GenerationSettings.h"
#include "io/ByteFile.h"
#include "job/GenerateStereogram.h"
#include "job/JobReporting.h"

namespace miragedots {

// A moving stereogram: one stereogram a depth map of a sequence, as numbered
// files or as the frames of one animated GIF or WebP.

struct SequenceFrame {
    GenerationSettings settings;  // its source, and its destination when numbered
    long long number = 0;         // as the user counts the frames
};

struct FrameSequence {
    std::vector<SequenceFrame> frames;
    uint16_t seed = 0;
    // Every frame from `seed`, so that unchanged areas keep their dots;
    // otherwise frame k (counted from 0) from seed + k.
    bool sameDots = false;
    BaseColor backgroundChoice = BaseColor::Black;
    bool backgroundChoiceActive = false;
    // Empty: each frame to its own destination; otherwise every frame into
    // this animated GIF.
    std::string gifPath;
    // Or every frame into this animated lossless WebP (gifPath empty).
    std::string webpPath;
    int framesPerSecond = 10;
    // Only the frames at positions makeFirst to makeLast (counted from 0,
    // inclusive; beyond the end: to the end) are made, each exactly as the
    // whole sequence makes it: its seed from its position, an automatic
    // depth range over every frame's source, the first frame's size.
    size_t makeFirst = 0;
    size_t makeLast = SIZE_MAX;
    // Frames made at once, each on its own thread (1: one after another,
    // on this thread). The files are the same whatever the count.
    int threads = 1;
    // The most the openings of frames' sources that the look before the
    // frames keeps for their runs may hold between them: a turntable's
    // frames, rendered for the automatic range, are not rendered again
    // while they fit. The files are the same whatever it is.
    size_t mostKeptBytes = size_t{256} << 20;
};

// The one file every frame goes into (a GIF or a WebP); empty for
// numbered frames.
inline const std::string& AnimationPathOf(const FrameSequence& sequence)
{
    return sequence.gifPath.empty() ? sequence.webpPath : sequence.gifPath;
}

// The progress of a sequence, frame by frame.
class FrameProgress {
public:
    virtual ~FrameProgress() = default;
    virtual void ShowFrames(int done, int total) = 0;
    virtual void ClearFrames() = 0;
};

// The seed of the frame at `position` (counted from 0): (seed + position)
// modulo 65536, or the seed itself for the same dots in every frame.
uint16_t FrameSeed(uint16_t seed, long long position, bool sameDots);

struct SequenceOutcome {
    JobOutcome outcome = JobOutcome::Failed;
};

// Makes every frame, in parallel as asked, each exactly as a single run of
// its settings with its seed would (an automatic depth range becomes the
// range over all frames, found in a first pass). A sequence with a frame
// to be written over a source is refused before anything is read. A frame
// that cannot be made ends the sequence: its messages, then kFrameStopped
// with its number and source; the numbered frames before it are in place,
// none after it is, whatever was made ahead, and a GIF takes its name only
// once it is finished, so a file already there stays as it was.
SequenceOutcome MakeFrameSequence(const FrameSequence& sequence, FileOpener& files, MessageReporter& messages,
                                  FrameProgress& progress);

}  // namespace miragedots
