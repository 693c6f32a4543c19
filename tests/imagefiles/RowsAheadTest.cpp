#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "imagefiles/RowsAhead.h"

namespace miragedots {
namespace {

constexpr size_t kRowBytes = 37;

// Row r holds r + i at byte i: a row handed out of order, twice, or
// overwritten while in the taker's hands shows.
uint8_t ByteOf(long long row, size_t i) { return static_cast<uint8_t>(row * 31 + static_cast<long long>(i)); }

struct RingCase {
    int rows;
    int ringRows;
    int failingRow;  // -1: every row can be made
};

class RowsAheadRings : public ::testing::TestWithParam<RingCase> {};

// Every row comes once, in order, and stays as made until the next is
// asked for, however the ring compares with the rows; a row that cannot
// be made ends them there, the rows before it still taken, and nothing
// past it is made.
TEST_P(RowsAheadRings, RowsComeInOrderUpToTheFirstThatCannotBeMade)
{
    const RingCase c = GetParam();
    std::atomic<int> made{0};
    RowsAhead rows;
    ASSERT_TRUE(rows.Start(kRowBytes, c.rows, c.ringRows, [&](uint8_t* row) {
        const int r = made.fetch_add(1);
        if (r == c.failingRow) return false;
        for (size_t i = 0; i < kRowBytes; ++i) row[i] = ByteOf(r, i);
        return true;
    }));
    const int expected = c.failingRow >= 0 ? c.failingRow : c.rows;
    for (int r = 0; r < expected; ++r) {
        const uint8_t* row = rows.Next();
        ASSERT_NE(row, nullptr) << "row " << r;
        // Give the maker the time to run ahead over the ring.
        for (int i = 0; i < 50; ++i) std::this_thread::yield();
        for (size_t i = 0; i < kRowBytes; ++i) ASSERT_EQ(row[i], ByteOf(r, i)) << "row " << r << " byte " << i;
    }
    EXPECT_EQ(rows.Next(), nullptr);
    EXPECT_EQ(rows.Next(), nullptr);
    EXPECT_EQ(made.load(), c.failingRow >= 0 ? c.failingRow + 1 : c.rows);
}

INSTANTIATE_TEST_SUITE_P(Rings, RowsAheadRings,
                         ::testing::Values(RingCase{1, 2, -1}, RingCase{10, 2, -1}, RingCase{10, 3, -1},
                                           RingCase{100, 7, -1}, RingCase{5, 64, -1}, RingCase{40, 4, 0},
                                           RingCase{40, 4, 17}, RingCase{40, 64, 39}),
                         [](const ::testing::TestParamInfo<RingCase>& info) {
                             return std::to_string(info.param.rows) + "_rows_ring_" +
                                    std::to_string(info.param.ringRows) + "_failing_" +
                                    (info.param.failingRow < 0 ? std::string("none")
                                                               : std::to_string(info.param.failingRow));
                         });

// A taker that leaves early stops the maker, which made no more rows than
// the ring holds beyond those taken.
TEST(RowsAheadTest, ATakerLeavingEarlyStopsTheMaker)
{
    std::atomic<int> made{0};
    {
        RowsAhead rows;
        ASSERT_TRUE(rows.Start(kRowBytes, 1000, 4, [&](uint8_t*) {
            made.fetch_add(1);
            return true;
        }));
        for (int r = 0; r < 3; ++r) ASSERT_NE(rows.Next(), nullptr);
    }
    EXPECT_LE(made.load(), 3 + 4);
}

// Nothing started: no rows.
TEST(RowsAheadTest, UnstartedGivesNoRows)
{
    RowsAhead rows;
    EXPECT_EQ(rows.Next(), nullptr);
}

// The ring holds what its bytes allow, at least two rows and no more than
// the picture's.
TEST(RowsAheadTest, RingRowsFitTheirBytes)
{
    EXPECT_EQ(RowsAhead::RingRows(8192, 3072, 1 << 20), 128);
    EXPECT_EQ(RowsAhead::RingRows(8192, 100, 1 << 20), 100);
    EXPECT_EQ(RowsAhead::RingRows(1 << 21, 3072, 1 << 20), 2);
    EXPECT_EQ(RowsAhead::RingRows(100, 1, 1 << 20), 2);
}

}  // namespace
}  // namespace miragedots
