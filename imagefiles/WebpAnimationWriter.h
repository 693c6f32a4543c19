#pragma once

#include <cstdint>

#include "engine/Status.h"
#include "imagefiles/WebpEncoding.h"
#include "io/ByteFile.h"

namespace miragedots {

// How long frame `index` (counted from 0) of an animation at
// `framesPerSecond` shows, in milliseconds: frame k starts at 1000 k / fps
// rounded to the nearest millisecond (halves up), so that the rate holds
// over the whole animation: 30 fps shows 33, 34, 33, 33, 34, 33, ... and
// 10 fps 100 each.
int WebpFrameDuration(int framesPerSecond, long long index);

// An animated lossless WebP, written frame by frame as the frames come:
// nothing holds more than the frame being written, whatever the count.
// Each frame is a full-canvas picture encoded apart (EncodeWebpFrame), so
// the frames of a sequence are encoded on the threads that made them.
//
// Layout (RIFF container, little-endian; sizes count a chunk's payload):
//   "RIFF" u32 fileSize - 8, "WEBP"
//   "VP8X" u32 10: u8 flags (0x02 animation), u24 reserved,
//                  u24 canvasWidth - 1, u24 canvasHeight - 1
//   "ANIM" u32 6:  u32 backgroundColor (blue, green, red, alpha),
//                  u16 loopCount (0: forever)
//   for every frame:
//   "ANMF" u32 16 + frame chunks: u24 x / 2, u24 y / 2 (both 0),
//                  u24 width - 1, u24 height - 1, u24 duration (ms),
//                  u8 flags (0x02: do not blend; disposal none),
//                  the frame's "VP8L" chunk
// The file's size is known only at the end: Finish writes it into the
// RIFF header, so the file must be one that seeks (ours are temporary
// files, renamed into place once finished).
class WebpAnimationWriter {
public:
    // The header chunks, for frames of `width` x `height` pixels.
    Status Begin(ByteFile& file, int width, int height, int framesPerSecond);
    // One frame, of the canvas's size.
    Status WriteFrame(const EncodedWebpFrame& frame);
    // The file's size into its header; the file is complete.
    Status Finish();

    long long framesWritten() const { return framesWritten_; }

private:
    Status Write(const uint8_t* bytes, size_t count, const char* text);

    ByteFile* file_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int framesPerSecond_ = 10;
    long long framesWritten_ = 0;
    uint64_t fileBytes_ = 0;
};

}  // namespace miragedots
