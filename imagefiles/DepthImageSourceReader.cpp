/*
 * Serves depth maps read through a WideSourceReader as source lines. ReadHeader has to succeed
 * first, since it makes the reader both line methods pull rows from. ReadLine narrows a row to
 * bytes by way of levels_, while ReadWideLine keeps all 16 bits.
 */
#include "DepthImageSourceReader.h"

#include <algorithm>
#include <new>

#include "imagefiles/LittleEndian.h"
#include "imagefiles/SourceLimits.h"
#include "imagefiles/TargaFormat.h"
#include "imagefiles/WideSource.h"
#include "engine/MessageTexts.h"

namespace miragedots {

Status DepthImageSourceReader::ReadHeader()
{
    reader_ = MakeWideSourceReader(info_.kind);
    DepthReadOptions options;
    options.channel = options_.depthChannel;
    options.range = options_.depthRange;
    options.rangeGiven = options_.depthRangeGiven;
    options.nearIsDark = options_.nearIsDark;
    options.topRowFirst = options_.topRowFirst;
    options.readAhead = options_.readAhead;
    options.sizeOnly = options_.sizeOnly;
    const Status opened = reader_->Open(file_, options);
    // Size and descriptor are stored before the status is checked, so info_ holds what the reader
    // reports even when Open fails.
    info_.width = reader_->width();
    info_.height = reader_->height();
    WriteU16(info_.targaHeader.data() + targa::header::width, static_cast<uint32_t>(info_.width));
    WriteU16(info_.targaHeader.data() + targa::header::height, static_cast<uint32_t>(info_.height));
    info_.targaHeader[targa::header::imageDescriptor] = reader_->rowsFromBottom() ? 0 : targa::kTopDown;
    if (!opened) return opened;

    sixteenBit_ = !reader_->levelsAreBytes();
    // The extra element keeps the array non-empty at width 0; nothrow turns a failed allocation
    // into a returned Status.
    levels_.reset(new (std::nothrow) uint16_t[static_cast<size_t>(info_.width) + 1]());
    if (!levels_) return SourceReadFailure(messages::kReadingSourceLine);
    return Status::Ok();
}

Status DepthImageSourceReader::ReadLine(uint8_t* depthLine)
{
    const Status read = reader_->ReadRow(levels_.get());
    if (!read) return read;
    uint8_t* levels = depthLine + options_.depthMargin;
    // Exact for levels 257 v (32896 / 257 is 128, 65535 / 257 is 255); others round down.
    for (int x = 0; x < info_.width; ++x) levels[x] = static_cast<uint8_t>(levels_[static_cast<size_t>(x)] / 257);
    if (info_.width > 0) std::fill(depthLine, levels, levels[0]);
    return Status::Ok();
}

Status DepthImageSourceReader::ReadWideLine(uint16_t* depthLine)
{
    uint16_t* levels = depthLine + options_.depthMargin;
    // Read straight into place past the margin, so levels_ is not used.
    const Status read = reader_->ReadRow(levels);
    if (!read) return read;
    // At width 0 there is no first level to repeat, and the margin stays untouched.
    if (info_.width > 0) std::fill(depthLine, levels, levels[0]);
    return Status::Ok();
}

}  // namespace miragedots
