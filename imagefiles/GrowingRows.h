#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace miragedots {

// Rows of one length, appended one after another and kept in blocks taken
// as the rows come: the memory held grows with the rows given, never with
// the number a header says will come.
class GrowingRows {
public:
    // Rows of `rowBytes` bytes, at most `limit` of them.
    GrowingRows(size_t rowBytes, int limit);

    // Room for the next row, which the caller fills; null when there is no
    // memory for it or the limit is reached.
    uint8_t* Add();
    // Row `r` of those added, 0 the first.
    const uint8_t* Row(int r) const
    {
        return blocks_[static_cast<size_t>(r / rowsPerBlock_)].get() + static_cast<size_t>(r % rowsPerBlock_) * rowBytes_;
    }
    int count() const { return count_; }

private:
    size_t rowBytes_;
    int limit_;
    int rowsPerBlock_;
    int count_ = 0;
    std::vector<std::unique_ptr<uint8_t[]>> blocks_;
};

}  // namespace miragedots
