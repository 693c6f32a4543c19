#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <vector>

#include "reveal/RepeatProfile.h"

namespace miragedots::testing {
namespace {

// Rows of random colour dots repeating every `period` pixels, the repeat
// a little shorter on the right seventh (a nearer surface), each row its own.
std::vector<std::vector<uint8_t>> RepeatingRows(int width, int rows, int period, uint32_t seed)
{
    std::vector<std::vector<uint8_t>> picture;
    for (int r = 0; r < rows; ++r) {
        std::vector<uint8_t> row(3 * static_cast<size_t>(width));
        for (int x = 0; x < width; ++x) {
            const int repeat = x < width * 6 / 7 ? period : period - 6;
            for (int c = 0; c < 3; ++c) {
                if (x < repeat) {
                    seed = seed * 1103515245u + 12345u;
                    row[3 * static_cast<size_t>(x) + static_cast<size_t>(c)] = static_cast<uint8_t>(seed >> 24);
                } else {
                    row[3 * static_cast<size_t>(x) + static_cast<size_t>(c)] = row[3 * static_cast<size_t>(x - repeat) + static_cast<size_t>(c)];
                }
            }
        }
        picture.push_back(row);
    }
    return picture;
}

TEST(RepeatProfilePartsTest, ALineWeighedInPartsCountsAsWhole)
{
    // The same lines profiled whole and in uneven parts (one part ending
    // before the weighed pixels begin, one of a single pixel) find the same
    // repeat, the same nearest separation and the same share unrepeated.
    const int width = 700, period = 50;
    const std::vector<std::vector<uint8_t>> rows = RepeatingRows(width, 9, period, 31);
    RepeatProfile whole(width), inParts(width);
    for (int line = 1; line < 8; line += 3) {
        const uint8_t* band[3] = {rows[static_cast<size_t>(line - 1)].data(), rows[static_cast<size_t>(line)].data(),
                                  rows[static_cast<size_t>(line + 1)].data()};
        whole.AddLine(band, 3, 1);
        inParts.KeepLine(band[1]);
        const int cuts[] = {0, 100, 400, 401, 650, width};
        for (size_t p = 0; p + 1 < std::size(cuts); ++p) inParts.WeighLine(band, 3, 1, cuts[p], cuts[p + 1]);
    }
    const RepeatProfile::Finding a = whole.Find(), b = inParts.Find();
    ASSERT_TRUE(a.repeats);
    EXPECT_EQ(a.separation, period);
    EXPECT_EQ(b.repeats, a.repeats);
    EXPECT_EQ(b.separation, a.separation);
    EXPECT_EQ(b.nearest, a.nearest);
    EXPECT_EQ(b.unrepeated, a.unrepeated);
}

}  // namespace
}  // namespace miragedots::testing
