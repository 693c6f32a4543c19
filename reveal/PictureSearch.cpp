#include "reveal/PictureSearch.h"

#include <algorithm>
#include <atomic>
#include <barrier>
#include <thread>
#include <vector>

#include "reveal/RowRing.h"

namespace miragedots {

int SearchThreadsFor(int threads)
{
    if (threads <= 0) threads = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(threads, 1, kMostSearchThreads);
}

Status SearchPicture(PictureRows& picture, const SearchOptions& searchOptions, int threads, const RowUse& use,
                     int lineStep, const LineFinish& finish, RepeatEvidence* evidence)
{
    SearchOptions options = searchOptions;
    options.weighRunnersUp = evidence != nullptr;
    Status restart = picture.Restart();
    if (!restart) return restart;
    const int width = picture.width();
    const int height = picture.height();
    const int step = std::max(lineStep, 1);
    const int offset = step / 2;  // the searched line within its group
    const int crew = SearchThreadsFor(threads);
    // A block's lines are searched ones; the rows it spans, read ones.
    const int blockLines = crew * std::max(kLinesPerThread / step, 1);
    const int blockRows = blockLines * step;
    const int blockCount = height > offset ? (height - offset - 1) / blockRows + 1 : 0;
    // Two blocks' rows: the next block's are read while this one's are
    // searched.
    RowRing ring(picture, std::max(options.window.halfHeight, 0), 2 * blockRows);
    std::vector<SeparationSearch> searches;
    for (int t = 0; t < crew; ++t) searches.emplace_back(width, options);
    const size_t lineSize = static_cast<size_t>(width);
    // Two blocks' results too: the lines of one are handed on while the
    // next block is searched, so the threads need not wait for `use`.
    struct Block {
        int first = 0;  // its first row
        int lines = 0;
        std::vector<uint16_t> separations;
        std::vector<uint8_t> certain;
    };
    Block blocks[2];
    for (Block& block : blocks) {
        block.separations.resize(static_cast<size_t>(blockLines) * lineSize);
        block.certain.resize(static_cast<size_t>(blockLines) * lineSize);
    }
    const auto prepare = [&](int k) {
        Block& block = blocks[k % 2];
        block.first = k * blockRows;
        block.lines = std::min(blockLines, (height - block.first - offset + step - 1) / step);
        return ring.Load(block.first + offset + (block.lines - 1) * step);
    };
    const auto handOn = [&](const Block& done) {
        for (int i = 0; i < done.lines; ++i) {
            Status used = use(done.separations.data() + static_cast<size_t>(i) * lineSize,
                              done.certain.data() + static_cast<size_t>(i) * lineSize);
            if (!used) return used;
        }
        return Status::Ok();
    };

    // The crew stays for the whole pass and meets at two barriers a block:
    // before its lines are searched and after.
    Block* searching = nullptr;
    bool stop = false;
    std::atomic<int> next{0};  // each thread takes the block's next line not yet taken
    std::barrier start(crew);
    std::barrier done(crew);
    const auto searchLines = [&](int t) {
        std::vector<const uint8_t*> rows;
        Block& block = *searching;
        for (int i = next++; i < block.lines; i = next++) {
            int centre = 0;
            ring.Around(block.first + offset + i * step, rows, centre);
            uint16_t* separations = block.separations.data() + static_cast<size_t>(i) * lineSize;
            uint8_t* certain = block.certain.data() + static_cast<size_t>(i) * lineSize;
            searches[static_cast<size_t>(t)].SearchRow(rows.data(), static_cast<int>(rows.size()), centre, separations,
                                                       certain);
            if (finish) finish(t, separations, certain);
        }
    };
    std::vector<std::thread> helpers;
    for (int t = 1; t < crew; ++t) {
        helpers.emplace_back([&, t] {
            for (;;) {
                start.arrive_and_wait();
                if (stop) return;
                searchLines(t);
                done.arrive_and_wait();
            }
        });
    }
    Status status = blockCount > 0 ? prepare(0) : Status::Ok();
    for (int k = 0; status && k < blockCount; ++k) {
        searching = &blocks[k % 2];
        next = 0;
        start.arrive_and_wait();
        Status used = k > 0 ? handOn(blocks[(k - 1) % 2]) : Status::Ok();
        Status loaded = used && k + 1 < blockCount ? prepare(k + 1) : Status::Ok();
        searchLines(0);
        done.arrive_and_wait();
        status = !used ? used : loaded;
    }
    if (status && blockCount > 0) status = handOn(blocks[(blockCount - 1) % 2]);
    stop = true;
    start.arrive_and_wait();
    for (std::thread& helper : helpers) helper.join();
    for (const SeparationSearch& search : searches) {
        if (evidence != nullptr) evidence->Merge(search.evidence());
    }
    return status;
}

}  // namespace miragedots
