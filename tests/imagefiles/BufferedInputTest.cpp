#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "imagefiles/BufferedInput.h"
#include "io/MemoryFile.h"

namespace miragedots {
namespace {

MemoryFileSystem::Bytes Numbered(size_t size)
{
    MemoryFileSystem::Bytes bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 251);
    return bytes;
}

struct TakeCase {
    size_t fileSize;
    size_t blockSize;
    std::vector<size_t> takes;  // in turn; the last may run past the end
};

// Takes of every size against the block: smaller ones through it, ones of
// a block or more straight into place, across block ends and up to the end
// of the file. Every byte arrives in order, a take past the end fails, and
// the offset counts what was taken.
TEST(BufferedInputTest, TakesDeliverTheFileInOrderWhateverTheirSizes)
{
    const std::vector<TakeCase> cases = {
        {100, 16, {4, 8, 3, 16, 17, 40, 12}},
        {100, 16, {20, 1, 33, 46}},
        {100, 16, {15, 1, 16, 16, 52, 1}},
        {1000, 64, {3, 500, 2, 64, 431}},
        {1000, 64, {1000, 1}},
        {50, 64, {10, 41}},
    };
    for (const TakeCase& c : cases) {
        MemoryFileSystem files;
        const auto bytes = Numbered(c.fileSize);
        files.Put("file", bytes);
        const auto file = files.OpenForReading("file");
        BufferedInput input(*file, c.blockSize);
        size_t at = 0;
        for (size_t take : c.takes) {
            std::vector<uint8_t> out(take, 0);
            const bool whole = at + take <= c.fileSize;
            EXPECT_EQ(input.Take(out.data(), take), whole) << c.fileSize << "/" << c.blockSize << " at " << at;
            const size_t delivered = std::min(take, c.fileSize - std::min(at, c.fileSize));
            for (size_t i = 0; i < delivered; ++i) ASSERT_EQ(out[i], bytes[at + i]) << "byte " << at + i;
            if (!whole) break;
            at += take;
            EXPECT_EQ(input.offset(), at);
        }
        EXPECT_FALSE(input.failed());
    }
}

// A failed read is told from the end of the file, whether it filled the
// block or went straight into place, and nothing is read after it.
TEST(BufferedInputTest, AFailedReadIsNotTheEndOfTheFile)
{
    for (const size_t take : {size_t{8}, size_t{200}}) {
        MemoryFileSystem files;
        files.Put("file", Numbered(1000));
        const auto file = files.OpenForReading("file");
        BufferedInput input(*file, 64);
        std::vector<uint8_t> out(take);
        files.FailReadCall(1);
        EXPECT_FALSE(input.Take(out.data(), take)) << take;
        EXPECT_TRUE(input.failed()) << take;
        EXPECT_FALSE(input.Take(out.data(), 1)) << take;
        EXPECT_EQ(files.readCalls, 1) << take;
        // Starting again clears the failure.
        EXPECT_TRUE(input.Restart(0));
        EXPECT_TRUE(input.Take(out.data(), take)) << take;
        EXPECT_EQ(out[1], Numbered(2)[1]);
    }
}

}  // namespace
}  // namespace miragedots
