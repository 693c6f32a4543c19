#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/Status.h"
#include "reveal/RevealDepth.h"

namespace miragedots {

// The picture's rows, the latest `rowCount` and the window's half height
// above them, in a ring: read once each, in order, and looked at in place
// by the search and the tolerant match alike.
class RowRing {
public:
    RowRing(PictureRows& picture, int halfHeight, int rowCount)
        : picture_(picture),
          halfHeight_(halfHeight),
          ring_(static_cast<size_t>(rowCount + 2 * halfHeight), std::vector<uint8_t>(3 * static_cast<size_t>(picture.width())))
    {
    }

    // Reads up to the rows lines first .. last need.
    Status Load(int last)
    {
        const int needed = std::min(picture_.height() - 1, last + halfHeight_);
        while (loaded_ <= needed) {
            Status read = picture_.ReadRow(Slot(loaded_));
            if (!read) return read;
            ++loaded_;
        }
        return Status::Ok();
    }

    // The rows around line y (those that exist) and which of them is y.
    void Around(int y, std::vector<const uint8_t*>& rows, int& centre)
    {
        rows.clear();
        for (int r = std::max(0, y - halfHeight_); r <= std::min(picture_.height() - 1, y + halfHeight_); ++r) {
            if (r == y) centre = static_cast<int>(rows.size());
            rows.push_back(Slot(r));
        }
    }

private:
    uint8_t* Slot(int row) { return ring_[static_cast<size_t>(row) % ring_.size()].data(); }

    PictureRows& picture_;
    int halfHeight_;
    std::vector<std::vector<uint8_t>> ring_;
    int loaded_ = 0;
};

}  // namespace miragedots
