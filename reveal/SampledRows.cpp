/*
 * Reads a picture once from the top, keeps the rows asked for and later hands out bands of
 * pointers into them, which hold only until the next Read or Release.
 */
#include "reveal/SampledRows.h"

#include <algorithm>

namespace miragedots {

Status SampledRows::Read(PictureRows& picture, std::vector<int> rows)
{
    width_ = picture.width();
    height_ = picture.height();
    kept_ = std::move(rows);
    pixels_.assign(kept_.size(), std::vector<uint8_t>(3 * static_cast<size_t>(width_)));
    rowsRead_ = 0;
    failure_ = Status::Ok();
    Status restart = picture.Restart();
    if (!restart) return restart;
    // Rows between the kept ones are decoded all the same (a JPEG's rows
    // come in order), into a scratch row.
    std::vector<uint8_t> passing(3 * static_cast<size_t>(width_));
    const int last = kept_.empty() ? -1 : kept_.back();
    size_t next = 0;
    for (int y = 0; y <= last; ++y) {
        const bool keep = next < kept_.size() && kept_[next] == y;
        Status read = picture.ReadRow(keep ? pixels_[next].data() : passing.data());
        if (!read) {
            // rowsRead_ stays at the failed row's index, so bands wholly above it can still be
            // served.
            failure_ = read;
            return Status::Ok();
        }
        if (keep) ++next;
        rowsRead_ = y + 1;
    }
    return Status::Ok();
}

const uint8_t* SampledRows::Row(int y) const
{
    const auto at = std::lower_bound(kept_.begin(), kept_.end(), y);
    // y must be among the kept rows: for a missing one the search lands on a later row or past the
    // end.
    return pixels_[static_cast<size_t>(at - kept_.begin())].data();
}

Status SampledRows::BandOf(int y, int halfHeight, std::vector<const uint8_t*>& band, int& centre) const
{
    const int lowest = std::min(height_ - 1, y + halfHeight);
    if (lowest >= rowsRead_) return failure_;
    band.clear();
    for (int r = std::max(0, y - halfHeight); r <= lowest; ++r) {
        if (r == y) centre = static_cast<int>(band.size());
        band.push_back(Row(r));
    }
    return Status::Ok();
}

}  // namespace miragedots
