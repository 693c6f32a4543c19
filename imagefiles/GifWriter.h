#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Status.h"
#include "imagefiles/GifFrameEncoder.h"
#include "imagefiles/SourceImageInfo.h"
#include "io/ByteFile.h"

struct GifFileType;

namespace miragedots {

// The frame delay of an animated GIF, in hundredths of a second: 100 / fps
// rounded to the nearest, halves up. Rates are brought into 1 to 50 first,
// so 1 fps is 100, 10 fps 10, 24 fps 4, 30 fps 3, 50 fps 2. GIF delays are
// whole centiseconds: 7 fps plays at 7.1, 24 fps at 25.
int GifFrameDelay(int framesPerSecond);

// An animated GIF (GIF89a) written frame by frame through giflib: one
// global palette of 2 to 256 entries, looping forever (the NETSCAPE2.0
// extension with a loop count of 0), and every frame a full-screen image
// after a graphic control extension that gives its delay. Rows stream to
// the file in writes of about 16 KiB: nothing holds a whole frame.
//
// Order of calls: Begin, then for every frame BeginFrame, one WriteRow a
// row (height rows, the top row first), EndFrame, or else WriteFrame with
// the frame compressed already; then Finish, which writes
// the trailer. A writer destroyed before Finish leaves an unfinished file
// (the caller removes it).
//
// GIF colour tables hold a power of two entries: a palette of another size
// is padded with black to the next one. Each row value is a palette index;
// only its low bits (as many as the padded table needs) are stored, so an
// index beyond the palette shows as a padding entry or wraps.
class GifAnimationWriter {
public:
    GifAnimationWriter();
    ~GifAnimationWriter();
    GifAnimationWriter(const GifAnimationWriter&) = delete;
    GifAnimationWriter& operator=(const GifAnimationWriter&) = delete;

    // Writes the header, the global palette and the loop extension. The
    // file must outlive the writer; `palette` holds 2 to 256 entries.
    // `framesPerSecond` gives every frame's delay (GifFrameDelay).
    Status Begin(ByteFile& file, int width, int height, const std::vector<Rgb>& palette, int framesPerSecond);
    // Before a frame's first row: its delay and image header. The frame
    // uses the global palette.
    Status BeginFrame();
    // The same for a frame whose colours differ from the first frame's
    // (random colours drawn afresh for each frame): a palette equal to the
    // global one is not repeated, any other goes with the frame as its own
    // (local) colour table.
    Status BeginFrame(const std::vector<Rgb>& palette);
    // One row of `width` palette indices, top row first.
    Status WriteRow(const uint8_t* indices);
    // After a frame's last row: checks that every row was given.
    Status EndFrame();
    // A whole frame compressed apart (EncodeGifFrame), of the screen's
    // size: the same bytes as BeginFrame(frame.palette), the rows it was
    // made from and EndFrame would write, giflib copying the compressed
    // data instead of compressing rows. The file takes them in the same
    // writes, and a failure gives the same message.
    Status WriteFrame(const EncodedGifFrame& frame);
    // The trailer; the file is complete.
    Status Finish();

    int framesWritten() const { return framesWritten_; }

private:
    struct Sink;
    Status FrameHeader(const std::vector<Rgb>* localPalette);
    void Close();
    // A giflib call succeeded and none of its writes failed.
    bool Wrote(int giflibResult) const;
    // Writes out the bytes gathered so far; false when that write failed.
    bool Flushed();

    std::unique_ptr<Sink> sink_;
    GifFileType* gif_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int delay_ = 10;
    std::vector<Rgb> palette_;  // the global one, as given
    std::vector<uint8_t> row_;  // giflib masks the row it is given in place
    int indexMask_ = 1;         // the frame's table size less 1
    int rowsWritten_ = 0;
    bool inFrame_ = false;
    int framesWritten_ = 0;
};

}  // namespace miragedots
