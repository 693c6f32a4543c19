#pragma once

#include <cstdint>
#include <memory>

#include "engine/Status.h"
#include "imagefiles/DestinationFormat.h"
#include "io/ByteFile.h"

namespace miragedots {

// The kinds of stereogram file, chosen by the destination's name.
enum class DestinationKind { Bmp, Targa, Png, Webp };

// A stereogram's writer, in the manner of a streaming encoder: it takes the
// header data, then one line of output values a call, in file order, then
// finishes the file. One writer a format.
class DestinationWriter {
public:
    virtual ~DestinationWriter() = default;

    // Lays out the file for `format` and writes what comes before the lines.
    virtual Status WriteHeader(const DestinationFormat& format) = 0;
    // One line: the line's values (one a pixel, three for true colour)
    // followed by zeroed entries up to the end of the row's last group.
    virtual Status WriteLine(const uint8_t* values) = 0;
    // After the last line: whatever the format keeps for the end.
    virtual Status Finish() = 0;
    // Whether the header needs the colours a true-colour background shows
    // (DestinationFormat::backgroundColors): a writer of palette indices
    // can then take such a background of few colours. The run counts them
    // only for a writer that asks.
    virtual bool WantsBackgroundColors() const { return false; }
};

// The writer for `kind`, writing to `file`. `rowBytes` is room for one
// stored row, kDestinationLineBytes. The one place a kind of destination is
// given its writer.
std::unique_ptr<DestinationWriter> MakeDestinationWriter(DestinationKind kind, ByteFile& file, uint8_t* rowBytes);

}  // namespace miragedots
