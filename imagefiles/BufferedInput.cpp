#include "BufferedInput.h"

#include <algorithm>
#include <cstring>

namespace miragedots {

bool BufferedInput::Refill()
{
    if (failed_) return false;
    const long long got = file_.Read(block_.data(), block_.size());
    if (got < 0) failed_ = true;
    next_ = 0;
    end_ = got > 0 ? static_cast<size_t>(got) : 0;
    return end_ > 0;
}

bool BufferedInput::Take(uint8_t* out, size_t count)
{
    while (count > 0) {
        if (next_ == end_ && count >= block_.size()) return TakeDirectly(out, count);
        if (next_ == end_ && !Refill()) return false;
        const size_t part = std::min(count, end_ - next_);
        std::memcpy(out, block_.data() + next_, part);
        next_ += part;
        consumed_ += part;
        out += part;
        count -= part;
    }
    return true;
}

// A request of a block or more, with the block used up, goes straight
// into place: copying it through the block would gain nothing.
bool BufferedInput::TakeDirectly(uint8_t* out, size_t count)
{
    if (failed_) return false;
    const long long got = file_.Read(out, count);
    if (got < 0) {
        failed_ = true;
        return false;
    }
    consumed_ += static_cast<uint64_t>(got);
    return static_cast<size_t>(got) == count;
}

bool BufferedInput::Restart(uint64_t offset)
{
    next_ = end_ = 0;
    consumed_ = offset;
    failed_ = !file_.SeekTo(offset);
    return !failed_;
}

}  // namespace miragedots
