#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "io/ByteFile.h"

namespace miragedots {

// How a WebP's reading went, for each reader to say in its own words: the
// file could not be read; its header is damaged; its coded data is
// corrupt; its size is beyond the limits; it ends before the end its RIFF
// header gives; the picture would need more memory than it may have.
enum class WebpResult { Ok, ReadFailed, DamagedHeader, DamagedData, TooLarge, CutShort, NoMemory };

// What a WebP may ask for: its largest sides, and the memory its decoded
// pixels may take, three bytes a pixel (an animation's canvas takes four
// bytes a pixel twice over besides, while its first frame is put
// together).
struct WebpLimits {
    int largestWidth = 0;
    int largestHeight = 0;
    size_t largestBuffer = size_t(256) << 20;
};

// A WebP picture decoded whole by libwebp (lossy or lossless, with or
// without alpha, which is left out) into red, green, blue rows: libwebp
// decodes a picture in one piece. Of an animated WebP, its first frame as
// it is shown (the canvas, where the frame does not cover it, is black).
// The file's bytes are read as far as its RIFF header says (trailing bytes
// stay unread, and a header claiming more than the file holds costs only
// what it holds), the picture's size is checked against the limits before
// anything is decoded, and the bytes are let go once the pixels are made.
class WebpPicture {
public:
    WebpPicture(ByteFile& file, const WebpLimits& limits);

    // `sizeOnly`: the first bytes alone, for the size; nothing is decoded,
    // and no row may be read after.
    WebpResult Open(bool sizeOnly = false);
    // Valid after Open; the size even when the size was refused.
    int width() const { return width_; }
    int height() const { return height_; }
    bool animated() const { return animated_; }
    // Row y from the top, width() x 3 bytes.
    const uint8_t* Row(int y) const { return pixels_.get() + size_t(y) * size_t(width_) * 3; }

private:
    WebpResult ReadBytes(std::vector<uint8_t>& bytes, bool& whole, uint64_t most);
    WebpResult DecodeStill(const std::vector<uint8_t>& bytes);
    WebpResult DecodeFirstFrame(const std::vector<uint8_t>& bytes);

    ByteFile& file_;
    WebpLimits limits_;
    std::unique_ptr<uint8_t[]> pixels_;
    int width_ = 0;
    int height_ = 0;
    bool animated_ = false;
};

// True when the bytes begin with a WebP's RIFF header: "RIFF", a size,
// "WEBP".
bool IsWebpSignature(const uint8_t* start, size_t size);

}  // namespace miragedots
