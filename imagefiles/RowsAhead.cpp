/*
 * Runs a row-making callback on a thread of its own and hands the finished rows, in order, to the
 * consuming thread through a ring of slots. Both sides share counters under one mutex, and each
 * sleeps on its own condition variable until a stored target is met. Start comes first, then Next
 * until it returns null; the destructor stops and joins the maker.
 */
#include "RowsAhead.h"

#include <algorithm>
#include <new>
#include <system_error>

namespace miragedots {
namespace {

// Below this many pixels a thread of its own costs more than it saves.
constexpr long long kPixelsWorthAThread = 1 << 18;

}  // namespace

bool RowsAhead::WorthIt(long long pixels)
{
    return pixels >= kPixelsWorthAThread && std::thread::hardware_concurrency() >= 2;
}

int RowsAhead::RingRows(size_t rowBytes, int rows, size_t ringBytes)
{
    const size_t fit = rowBytes > 0 ? ringBytes / rowBytes : ringBytes;
    // The floor of two wins over the byte limit: a 700000-byte row fits only once into 1 << 20
    // bytes, yet the ring gets two slots.
    return static_cast<int>(std::max<size_t>(2, std::min<size_t>(fit, static_cast<size_t>(std::max(rows, 2)))));
}

RowsAhead::~RowsAhead()
{
    if (!maker_.joinable()) return;
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    makerMayGo_.notify_one();
    maker_.join();
}

bool RowsAhead::Start(size_t rowBytes, int rows, int ringRows, MakeRow makeRow)
{
    ring_.reset(new (std::nothrow) uint8_t[rowBytes * static_cast<size_t>(ringRows)]);
    if (!ring_) return false;
    rowBytes_ = rowBytes;
    rows_ = rows;
    ringRows_ = ringRows;
    makeRow_ = std::move(makeRow);
    try {
        // The thread starts last, because it reads the ring, the sizes and the callback without
        // the mutex.
        maker_ = std::thread([this] { MakeRows(); });
    } catch (const std::system_error&) {
        ring_.reset();
        return false;
    }
    return true;
}

// A full ring waits until half of it is free again.
void RowsAhead::MakeRows()
{
    for (long long row = 0; row < rows_; ++row) {
        {
            std::unique_lock lock(mutex_);
            if (row - released_ >= ringRows_ && !stopping_) {
                // With 128 slots, none released and row 128 next, the maker sleeps until 64 rows
                // are released.
                makerAwaits_ = row - ringRows_ + std::max<long long>(1, ringRows_ / 2);
                makerMayGo_.wait(lock, [&] { return released_ >= makerAwaits_ || stopping_; });
                makerAwaits_ = 0;
            }
            if (stopping_) break;
        }
        // Made without the lock, so the taker can go on meanwhile; the wait above ensures the
        // slot's old row was released.
        const bool made = makeRow_(Slot(row));
        const std::lock_guard lock(mutex_);
        if (made) ++made_;
        if (!made || made_ == rows_) ended_ = true;
        if (takerAwaits_ != 0 && (made_ >= takerAwaits_ || ended_)) takerMayGo_.notify_one();
        if (!made) return;
    }
    const std::lock_guard lock(mutex_);
    ended_ = true;
    takerMayGo_.notify_one();
}

// The taker waits for a quarter of the ring at a time (or the rows left).
const uint8_t* RowsAhead::Next()
{
    if (!maker_.joinable() || taken_ >= rows_) return nullptr;
    std::unique_lock lock(mutex_);
    // Asking for another row gives up the previous one, whose slot the maker may then overwrite.
    released_ = taken_;
    if (makerAwaits_ != 0 && released_ >= makerAwaits_) makerMayGo_.notify_one();
    if (made_ <= taken_ && !ended_) {
        takerAwaits_ = taken_ + std::min(std::max<long long>(1, ringRows_ / 4), rows_ - taken_);
        takerMayGo_.wait(lock, [&] { return made_ >= takerAwaits_ || ended_; });
        takerAwaits_ = 0;
    }
    if (made_ <= taken_) return nullptr;
    return Slot(taken_++);
}

}  // namespace miragedots
