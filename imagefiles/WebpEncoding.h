#pragma once

#include <cstdint>
#include <vector>

#include "engine/Status.h"
#include "io/ByteFile.h"

namespace miragedots {

// Lossless WebP pictures made through libwebp. A picture is encoded whole:
// libwebp takes every pixel at once as 4 bytes (ARGB), gathered in that
// form as the lines come, and its lossless encoder 2 to 9 more for its
// hash chain and back-references at the speed chosen here: some 6 to 13
// bytes a pixel while a picture is encoded (80 MB for a 4096 x 3072 black
// and white stereogram, 160 MB over a photograph). The
// pictures are capped at WebP's own limit of 16383 pixels a side (and
// ours of 8191 pixels a line); memory that cannot be had is refused with
// kNoMemoryForWebp, not a crash.

// The largest width and height a WebP picture holds.
inline constexpr int kMaxWebpSide = 16383;

// An opaque picture as libwebp takes it: one ARGB value a pixel
// (0xffRRGGBB), rows one after another. Its memory is taken as its rows
// come, so a source whose header claims more rows than it holds costs
// only the rows made (up to kArgbFirstRoom pixels are set aside at once).
class ArgbPicture {
public:
    void Reset(int width, int height);
    // Room for the next row, which the caller fills; null when there is no
    // memory for it or every row is there.
    uint32_t* AddRow();
    // Turns the rows upside down: for rows given bottom row first.
    void Reverse();
    int width() const { return width_; }
    int height() const { return height_; }
    int rows() const { return rows_; }
    bool complete() const { return rows_ == height_; }
    const uint32_t* pixels() const { return pixels_.data(); }
    const uint32_t* Row(int y) const { return pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_); }

private:
    int width_ = 0;
    int height_ = 0;
    int rows_ = 0;
    std::vector<uint32_t> pixels_;
};

inline constexpr size_t kArgbFirstRoom = size_t(1) << 20;

// An opaque ARGB value of red, green, blue.
inline uint32_t ArgbOf(uint8_t red, uint8_t green, uint8_t blue)
{
    return 0xff000000u | uint32_t{red} << 16 | uint32_t{green} << 8 | blue;
}

// One picture's lossless bitstream, encoded apart from the file it joins
// (the frames of a sequence are encoded on the threads that make them):
// the chunks a still WebP file holds after its "WEBP" form type, a "VP8L"
// chunk with its header and padding.
struct EncodedWebpFrame {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> chunks;
};

// Whether a picture of this size fits a WebP file: 1 to kMaxWebpSide a
// side; otherwise the refusal to show.
Status CheckWebpSize(int width, int height);

// Encodes a complete picture, losslessly.
Status EncodeWebpFrame(const ArgbPicture& picture, EncodedWebpFrame& frame);

// Writes one lossless WebP file of a complete picture to `file`, from its
// start: the file's bytes go out as libwebp makes them.
Status WriteWebpStill(ByteFile& file, const ArgbPicture& picture);

}  // namespace miragedots
