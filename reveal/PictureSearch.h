#pragma once

#include <cstdint>
#include <functional>

#include "engine/Status.h"
#include "reveal/RevealDepth.h"
#include "reveal/SeparationSearch.h"

namespace miragedots {

// Receives each row's separations and certainty flags, top row first.
using RowUse = std::function<Status(const uint16_t* separations, const uint8_t* certain)>;

// Work on one searched line that needs no other line, done by the thread
// that searched it right after the search; it may rewrite the line in place
// before the line goes to RowUse. `thread` tells which of the pass's
// threads (0 to SearchThreadsFor(threads) - 1) it runs on, so that each may
// keep its own scratch and tallies.
using LineFinish = std::function<void(int thread, uint16_t* separations, uint8_t* certain)>;

// How many threads search at most, and how many lines each is given at a
// time: the rows held in memory are two blocks of these lines (the one
// searched and the next, read meanwhile) and the window's rows above and
// below them, whatever the picture's height.
inline constexpr int kMostSearchThreads = 8;
inline constexpr int kLinesPerThread = 16;

// The number of threads a request for `threads` gets: 0 asks for one per
// processor.
int SearchThreadsFor(int threads);

// One pass over the picture: every row's separations, in order. The lines
// of a block are shared out among `threads` threads (see SearchThreadsFor)
// while the previous block's go to `use` and the next block's rows are
// read, on the calling thread; each line's search reads only the rows
// around it, so the results do not depend on the number of threads.
//
// With a `lineStep` above 1 only one line of every lineStep is searched
// (the middle one of each group, from the top) and handed to `use`: a
// sample of the picture at a fraction of the cost.
//
// With `evidence`, the lines searched also weigh each pixel's best
// separation against its runner-up (SearchOptions::weighRunnersUp), and
// the tally of the whole pass is added to it.
Status SearchPicture(PictureRows& picture, const SearchOptions& options, int threads, const RowUse& use,
                     int lineStep = 1, const LineFinish& finish = {}, RepeatEvidence* evidence = nullptr);

}  // namespace miragedots
