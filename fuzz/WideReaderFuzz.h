#pragma once

// The fuzz targets of the wide readers (PNG, PGM/PPM, PFM, JPEG) share one body.
// Input: depth channel, range kind and bounds, near-dark and row-order
// flags, a read to fail, then the file. Opens the reader and, within the
// pixel budget, reads every row into a buffer exactly as wide as the
// picture.

#include <memory>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "imagefiles/SourceLimits.h"
#include "imagefiles/WideSourceReader.h"
#include "io/MemoryFile.h"

namespace miragedots::fuzz {

// The option bytes before the file.
inline constexpr size_t kWideReaderOptionBytes = 7;

template <class Reader>
int FuzzWideReader(const uint8_t* data, size_t size)
{
    InputBytes input(data, size);
    DepthReadOptions options;
    options.channel = static_cast<DepthChannel>(input.Byte() % 3);
    const uint8_t range = input.Byte();
    const double low = static_cast<int16_t>(input.U16());
    const double high = static_cast<int16_t>(input.U16());
    options.rangeGiven = (range & 3) != 0;
    if ((range & 3) == 2) options.range = DepthRange::Auto();
    if ((range & 3) == 3) options.range = DepthRange::Between(low, high);
    options.nearIsDark = (range & 4) != 0;
    options.topRowFirst = (range & 8) != 0;
    const uint8_t fault = input.Byte();

    MemoryFileSystem files;
    files.Put("source", input.Rest());
    files.FailReadCall(fault >= 240 ? fault - 239 : 0);
    const std::unique_ptr<ByteFile> file = files.OpenForReading("source");
    FUZZ_CHECK(file != nullptr);

    Reader reader;
    const Status opened = reader.Open(*file, options);
    if (!opened) {
        FUZZ_CHECK(opened.message().caption == "Source File Error" && !opened.message().text.empty());
        return 0;
    }
    FUZZ_CHECK(reader.width() >= 0 && reader.width() <= kMaxSourceWidth);
    FUZZ_CHECK(reader.height() >= 0 && reader.height() <= kMaxSourceHeight);
    if (uint64_t(reader.width()) * uint64_t(reader.height()) > kReaderPixelBudget) return 0;

    std::vector<uint16_t> row(static_cast<size_t>(reader.width()));
    for (int y = 0; y < reader.height(); ++y) {
        const Status read = reader.ReadRow(row.data());
        if (!read) {
            FUZZ_CHECK(read.message().caption == "Source File Error" && !read.message().text.empty());
            break;
        }
    }
    return 0;
}

}  // namespace miragedots::fuzz
