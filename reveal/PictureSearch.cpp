#include "reveal/PictureSearch.h"

#include <algorithm>
#include <atomic>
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

Status SearchPicture(PictureRows& picture, const SearchOptions& options, int threads, const RowUse& use, int lineStep)
{
    Status restart = picture.Restart();
    if (!restart) return restart;
    const int width = picture.width();
    const int height = picture.height();
    const int step = std::max(lineStep, 1);
    const int crew = SearchThreadsFor(threads);
    // A block's lines are searched ones; the rows it spans, read ones.
    const int blockLines = crew * std::max(kLinesPerThread / step, 1);
    const int blockRows = blockLines * step;
    RowRing ring(picture, std::max(options.window.halfHeight, 0), blockRows);
    std::vector<SeparationSearch> searches;
    for (int t = 0; t < crew; ++t) searches.emplace_back(width, options);
    const size_t lineSize = static_cast<size_t>(width);
    // Two blocks' results: the lines of one are handed on while the next
    // block is searched, so the threads need not wait for `use`.
    struct Results {
        std::vector<uint16_t> separations;
        std::vector<uint8_t> certain;
        int lines = 0;
    };
    Results results[2];
    for (Results& block : results) {
        block.separations.resize(static_cast<size_t>(blockLines) * lineSize);
        block.certain.resize(static_cast<size_t>(blockLines) * lineSize);
    }
    const auto handOn = [&](Results& done) {
        for (int i = 0; i < done.lines; ++i) {
            Status used = use(done.separations.data() + static_cast<size_t>(i) * lineSize,
                              done.certain.data() + static_cast<size_t>(i) * lineSize);
            if (!used) return used;
        }
        done.lines = 0;
        return Status::Ok();
    };
    const int offset = step / 2;  // the searched line within its group
    int current = 0;
    for (int first = 0; first + offset < height; first += blockRows) {
        const int lines = std::min(blockLines, (height - first - offset + step - 1) / step);
        Status loaded = ring.Load(first + offset + (lines - 1) * step);
        if (!loaded) return loaded;
        Results& into = results[current];
        into.lines = lines;
        // Each thread takes the block's next line not yet taken.
        std::atomic<int> next{0};
        const auto searchLines = [&](int t) {
            std::vector<const uint8_t*> rows;
            for (int i = next++; i < lines; i = next++) {
                int centre = 0;
                ring.Around(first + offset + i * step, rows, centre);
                searches[static_cast<size_t>(t)].SearchRow(rows.data(), static_cast<int>(rows.size()), centre,
                                                           into.separations.data() + static_cast<size_t>(i) * lineSize,
                                                           into.certain.data() + static_cast<size_t>(i) * lineSize);
            }
        };
        std::vector<std::thread> helpers;
        for (int t = 1; t < std::min(crew, lines); ++t) helpers.emplace_back(searchLines, t);
        Status used = handOn(results[1 - current]);
        searchLines(0);
        for (std::thread& helper : helpers) helper.join();
        if (!used) return used;
        current = 1 - current;
    }
    return handOn(results[1 - current]);
}

}  // namespace miragedots
