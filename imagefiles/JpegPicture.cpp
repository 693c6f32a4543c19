/*
 * Gives a JPEG's rows as they are shown, taking one of three paths picked by the orientation Open
 * finds. Orientation 1 passes each decoded row straight through, 2 mirrors it by way of stored_,
 * and the rest look pixels up in held_, which HoldWhole fills during Open. Open must come before
 * ReadRow, and rowsRead_ counts shown rows on every path.
 */
#include "imagefiles/JpegPicture.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "imagefiles/ExifOrientation.h"

namespace miragedots {

JpegPicture::JpegPicture(ByteFile& file, const JpegLimits& limits) : input_(file, limits), limits_(limits) {}

JpegResult JpegPicture::Open(bool sizeOnly)
{
    held_.reset();
    rowsRead_ = 0;
    const JpegResult started = input_.Start();
    width_ = input_.width();
    height_ = input_.height();
    if (started != JpegResult::Ok) return started;
    orientation_ = input_.orientation();
    // From here width_ and height_ are the shown sides while input_ keeps the stored ones: 4000 x
    // 3000 stored becomes 3000 x 4000 when the sides swap.
    if (SwapsSides(orientation_)) std::swap(width_, height_);
    if (orientation_ == 2) stored_.assign(size_t(width_) * size_t(channels()), 0);
    return orientation_ <= 2 || sizeOnly ? JpegResult::Ok : HoldWhole();
}

JpegResult JpegPicture::HoldWhole()
{
    const size_t rowBytes = size_t(input_.width()) * size_t(channels());
    const size_t bytes = rowBytes * size_t(input_.height());
    // With the default limit of 268435456 bytes, 10000 x 9000 pixels of 3 bytes (270000000) are
    // refused before anything is allocated.
    if (bytes > limits_.largestBuffer) return JpegResult::NoMemory;
    held_.reset(new (std::nothrow) uint8_t[bytes]);
    if (!held_) return JpegResult::NoMemory;
    for (int y = 0; y < input_.height(); ++y) {
        const JpegResult read = input_.ReadRow(held_.get() + size_t(y) * rowBytes);
        if (read != JpegResult::Ok) {
            held_.reset();
            return read;
        }
    }
    return JpegResult::Ok;
}

JpegResult JpegPicture::Restart()
{
    rowsRead_ = 0;
    // Held pixels can be read again as they are; a streamed picture has to be decoded from the
    // start of the file.
    if (held_) return JpegResult::Ok;
    const JpegResult started = input_.Start();
    if (started != JpegResult::Ok) return started;
    return JpegResult::Ok;
}

JpegResult JpegPicture::ReadRow(uint8_t* row)
{
    if (rowsRead_ >= height_) return JpegResult::CutShort;
    const int y = rowsRead_++;
    const size_t channels = size_t(this->channels());
    if (orientation_ == 1) return input_.ReadRow(row);
    if (orientation_ == 2) {
        const JpegResult read = input_.ReadRow(stored_.data());
        if (read != JpegResult::Ok) return read;
        // In a row 4 pixels wide, shown pixel 0 comes from stored pixel 3.
        for (int x = 0; x < width_; ++x)
            std::memcpy(row + size_t(x) * channels, &stored_[size_t(width_ - 1 - x) * channels], channels);
        return JpegResult::Ok;
    }
    // Nothing is held after a size-only Open or a failed HoldWhole.
    if (!held_) return JpegResult::CutShort;
    const int storedWidth = input_.width();
    const int storedHeight = input_.height();
    for (int x = 0; x < width_; ++x) {
        const StoredPixel from = StoredPixelOf(orientation_, x, y, storedWidth, storedHeight);
        // The stored width sets the stride: in rows of 4 pixels of 3 bytes, pixel (2, 1) starts at
        // byte (1 x 4 + 2) x 3 = 18.
        const uint8_t* pixel = held_.get() + (size_t(from.y) * size_t(storedWidth) + size_t(from.x)) * channels;
        std::memcpy(row + size_t(x) * channels, pixel, channels);
    }
    return JpegResult::Ok;
}

}  // namespace miragedots
