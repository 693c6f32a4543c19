#pragma once

#include <cstdint>
#include <vector>

#include "engine/Status.h"
#include "imagefiles/DepthLevels.h"
#include "io/ByteFile.h"

namespace miragedots {

// A depth map of today's tools (PNG, PGM/PPM, PFM), read one row of depth
// levels (0 to 65535) at a time. Open reads and checks the header (and,
// for the automatic range, makes a first pass over the file); then every
// ReadRow delivers the next row, in the order rowsFromBottom() says.
class WideSourceReader {
public:
    virtual ~WideSourceReader() = default;

    // The file must outlive the reader.
    virtual Status Open(ByteFile& file, const DepthReadOptions& options) = 0;
    // `levels` takes width() entries.
    virtual Status ReadRow(uint16_t* levels) = 0;

    int width() const { return width_; }
    int height() const { return height_; }
    // Whether the rows come bottom row first (a PFM file read in its own
    // order); all others come top row first.
    bool rowsFromBottom() const { return rowsFromBottom_; }
    // The scale the levels were made with (for the automatic range, what
    // the first pass found).
    const LevelScale& scale() const { return scale_; }
    // Whether every level is a multiple of 257 (a source of at most 8 bits
    // a sample over its full range): such a source's levels are byte
    // levels, level 257 v standing for v.
    bool levelsAreBytes() const { return levelsAreBytes_; }

protected:
    static bool AllBytes(const std::vector<uint16_t>& levelOf)
    {
        for (const uint16_t level : levelOf) {
            if (level % 257 != 0) return false;
        }
        return true;
    }

    int width_ = 0;
    int height_ = 0;
    bool rowsFromBottom_ = false;
    bool levelsAreBytes_ = false;
    LevelScale scale_;
};

}  // namespace miragedots
