#include "reveal/PictureSearch.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace miragedots {

namespace {

// The picture's rows from a block's first line less the window's half
// height to its last line plus that, in a ring.
class RowRing {
public:
    RowRing(PictureRows& picture, int halfHeight, int blockLines)
        : picture_(picture),
          halfHeight_(halfHeight),
          ring_(static_cast<size_t>(blockLines + 2 * halfHeight), std::vector<uint8_t>(3 * static_cast<size_t>(picture.width())))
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

}  // namespace

int SearchThreadsFor(int threads)
{
    if (threads <= 0) threads = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(threads, 1, kMostSearchThreads);
}

Status SearchPicture(PictureRows& picture, const SearchOptions& options, int threads, const RowUse& use)
{
    Status restart = picture.Restart();
    if (!restart) return restart;
    const int width = picture.width();
    const int height = picture.height();
    const int crew = SearchThreadsFor(threads);
    const int blockLines = crew * kLinesPerThread;
    RowRing ring(picture, std::max(options.window.halfHeight, 0), blockLines);
    std::vector<SeparationSearch> searches;
    for (int t = 0; t < crew; ++t) searches.emplace_back(width, options);
    const size_t lineSize = static_cast<size_t>(width);
    std::vector<uint16_t> separations(static_cast<size_t>(blockLines) * lineSize);
    std::vector<uint8_t> certain(static_cast<size_t>(blockLines) * lineSize);
    for (int first = 0; first < height; first += blockLines) {
        const int lines = std::min(blockLines, height - first);
        Status loaded = ring.Load(first + lines - 1);
        if (!loaded) return loaded;
        // Thread t searches lines t, t + crew, t + 2 crew, ... of the block.
        const auto searchLines = [&](int t) {
            std::vector<const uint8_t*> rows;
            for (int i = t; i < lines; i += crew) {
                int centre = 0;
                ring.Around(first + i, rows, centre);
                searches[static_cast<size_t>(t)].SearchRow(rows.data(), static_cast<int>(rows.size()), centre,
                                                           separations.data() + static_cast<size_t>(i) * lineSize,
                                                           certain.data() + static_cast<size_t>(i) * lineSize);
            }
        };
        std::vector<std::thread> helpers;
        for (int t = 1; t < std::min(crew, lines); ++t) helpers.emplace_back(searchLines, t);
        searchLines(0);
        for (std::thread& helper : helpers) helper.join();
        for (int i = 0; i < lines; ++i) {
            Status used = use(separations.data() + static_cast<size_t>(i) * lineSize,
                              certain.data() + static_cast<size_t>(i) * lineSize);
            if (!used) return used;
        }
    }
    return Status::Ok();
}

}  // namespace miragedots
