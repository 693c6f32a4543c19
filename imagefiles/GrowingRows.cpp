#include "imagefiles/GrowingRows.h"

#include <algorithm>
#include <new>

namespace miragedots {
namespace {

// A block holds about this many bytes of rows (one row at least): small
// enough that a file cut short holds little more than its data, large
// enough that a tall picture takes few blocks.
constexpr size_t kBlockBytes = size_t(256) << 10;

}  // namespace

GrowingRows::GrowingRows(size_t rowBytes, int limit) : rowBytes_(rowBytes), limit_(limit)
{
    // Rows of no bytes share one block.
    rowsPerBlock_ = rowBytes_ > 0 ? static_cast<int>(std::max<size_t>(kBlockBytes / rowBytes_, 1)) : std::max(limit, 1);
}

uint8_t* GrowingRows::Add()
{
    if (count_ >= limit_) return nullptr;
    const int inBlock = count_ % rowsPerBlock_;
    if (inBlock == 0) {
        // The last block holds only the rows left below the limit.
        const size_t rows = static_cast<size_t>(std::min(rowsPerBlock_, limit_ - count_));
        std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[std::max<size_t>(rows * rowBytes_, 1)]);
        if (!block) return nullptr;
        try {
            blocks_.push_back(std::move(block));
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }
    ++count_;
    return blocks_.back().get() + static_cast<size_t>(inBlock) * rowBytes_;
}

}  // namespace miragedots
