#pragma once

// The reveal's pixel readers (one a format: PngPixelReader, JpegPixelReader
// and the like) over an in-memory file: opens the reader and, within the
// pixel budget, reads every row twice (the reveal makes several passes),
// each into a buffer exactly three bytes a pixel wide. A refusal carries
// the reveal's caption and a text.

#include <vector>

#include "engine/MessageTexts.h"
#include "engine/Status.h"
#include "fuzz/FuzzSupport.h"
#include "io/MemoryFile.h"

namespace miragedots::fuzz {

// The largest side the reveal reads.
inline constexpr int kRevealLargestSide = 65535;

template <class Reader>
void FuzzPixelReader(const std::vector<uint8_t>& bytes)
{
    MemoryFileSystem files;
    files.Put("stereogram", bytes);
    const std::unique_ptr<ByteFile> file = files.OpenForReading("stereogram");
    FUZZ_CHECK(file != nullptr);
    const auto refusedWell = [](const Status& status) {
        return status.message().caption == messages::kRunStep && !status.message().text.empty();
    };

    Reader reader;
    const Status opened = reader.Open(*file);
    if (!opened) {
        FUZZ_CHECK(refusedWell(opened));
        return;
    }
    FUZZ_CHECK(reader.width() > 0 && reader.width() <= kRevealLargestSide);
    FUZZ_CHECK(reader.height() > 0 && reader.height() <= kRevealLargestSide);
    if (uint64_t(reader.width()) * uint64_t(reader.height()) > kReaderPixelBudget) return;

    std::vector<uint8_t> row(3 * static_cast<size_t>(reader.width()));
    for (int pass = 0; pass < 2; ++pass) {
        const Status restarted = reader.Restart();
        if (!restarted) {
            FUZZ_CHECK(refusedWell(restarted));
            return;
        }
        for (int y = 0; y < reader.height(); ++y) {
            const Status read = reader.ReadRow(row.data());
            if (!read) {
                FUZZ_CHECK(refusedWell(read));
                return;
            }
        }
    }
}

}  // namespace miragedots::fuzz
