#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "io/ByteFile.h"

namespace miragedots {

// A forward reader over a ByteFile for formats read byte by byte (the
// text headers of PGM/PPM and PFM, plain PGM/PPM pixels) or a few bytes at
// a time (the PNG decoder's chunk headers): one file read fills a block,
// so taking a byte costs no call.
class BufferedInput {
public:
    explicit BufferedInput(ByteFile& file, size_t blockSize = 1 << 16) : file_(file), block_(blockSize) {}

    // The next byte, or -1 at the end of the file or after a failed read
    // (failed() tells them apart).
    int Get()
    {
        if (next_ == end_ && !Refill()) return -1;
        ++consumed_;
        return block_[next_++];
    }
    int Peek()
    {
        if (next_ == end_ && !Refill()) return -1;
        return block_[next_];
    }
    // Copies `count` bytes; false when the file ends or fails first.
    bool Take(uint8_t* out, size_t count);
    // Starts again at `offset` from the start of the file.
    bool Restart(uint64_t offset);

    bool failed() const { return failed_; }
    // Bytes taken since the start of the file (or the last Restart offset).
    uint64_t offset() const { return consumed_; }

private:
    bool Refill();
    bool TakeDirectly(uint8_t* out, size_t count);

    ByteFile& file_;
    std::vector<uint8_t> block_;
    size_t next_ = 0;
    size_t end_ = 0;
    uint64_t consumed_ = 0;
    bool failed_ = false;
};

}  // namespace miragedots
