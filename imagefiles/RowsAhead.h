#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace miragedots {

// Rows of a picture made on a thread of their own, ahead of the thread
// that takes them, in a ring of a few rows: a compressed source's decoding
// (inflating and unfiltering, one row after the other) then runs beside
// the work done with its rows instead of before it. The rows are taken in
// the order they are made; a row that cannot be made ends the rows, and
// the rows before it are still taken.
class RowsAhead {
public:
    // Makes the next row into `row`; false when it cannot.
    using MakeRow = std::function<bool(uint8_t* row)>;

    RowsAhead() = default;
    ~RowsAhead();
    RowsAhead(const RowsAhead&) = delete;
    RowsAhead& operator=(const RowsAhead&) = delete;

    // Whether rows of a picture this large are worth a thread: a machine
    // of two cores or more, and a picture large enough to repay starting
    // one.
    static bool WorthIt(long long pixels);
    // The rows of a ring that holds at most `ringBytes`, between 2 and
    // `rows`.
    static int RingRows(size_t rowBytes, int rows, size_t ringBytes = kRingBytes);

    // Starts making `rows` rows of `rowBytes` each through `makeRow`, which
    // runs on the new thread only. False when there is no memory or no
    // thread to be had; nothing is made then.
    bool Start(size_t rowBytes, int rows, int ringRows, MakeRow makeRow);
    // The next row in order, valid until the next call; null when it could
    // not be made, or all rows were taken.
    const uint8_t* Next();

    // The ring's size for the run's sources: 128 rows of a 4096-pixel
    // 16-bit grey map, and as many bytes of wider rows.
    static constexpr size_t kRingBytes = 1 << 20;

private:
    void MakeRows();
    uint8_t* Slot(long long row) const { return ring_.get() + static_cast<size_t>(row % ringRows_) * rowBytes_; }

    MakeRow makeRow_;
    std::unique_ptr<uint8_t[]> ring_;
    size_t rowBytes_ = 0;
    long long rows_ = 0;
    long long ringRows_ = 0;
    long long taken_ = 0;  // rows handed to the taker (the last may be in its hands)

    std::mutex mutex_;
    std::condition_variable makerMayGo_;
    std::condition_variable takerMayGo_;
    // Under the mutex: rows made so far, rows the taker is done with,
    // whether the making ended (a row that could not be made, or all of
    // them), and whether the taker leaves. A thread that waits says what
    // it waits for: the maker for rows released, the taker for rows made
    // (0: not waiting). Each waits for several rows at a time, so the two
    // do not wake each other for every row.
    long long made_ = 0;
    long long released_ = 0;
    bool ended_ = false;
    bool stopping_ = false;
    long long makerAwaits_ = 0;
    long long takerAwaits_ = 0;
    std::thread maker_;
};

}  // namespace miragedots
