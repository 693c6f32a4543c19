/*
 * Runs any wide depth reader over bytes held in memory and records how far it got. ReadWide opens
 * the reader, then pulls rows until the height is reached or one fails, keeping the rows already
 * read.
 */
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "imagefiles/WideSourceReader.h"
#include "io/MemoryFile.h"

namespace miragedots::testing {

// What a wide reader made of a file: the opening's status, the rows it
// delivered, and the failure that stopped it, if any.
struct WideReadOutcome {
    Status opened = Status::Ok();
    std::optional<Status> failedRow;
    int width = 0;
    int height = 0;
    bool rowsFromBottom = false;
    std::vector<std::vector<uint16_t>> rows;
};

template <class Reader>
WideReadOutcome ReadWide(const std::vector<uint8_t>& bytes, const DepthReadOptions& options = {})
{
    MemoryFileSystem files;
    files.Put("depth", bytes);
    auto file = files.OpenForReading("depth");
    Reader reader;
    WideReadOutcome outcome;
    outcome.opened = reader.Open(*file, options);
    outcome.width = reader.width();
    outcome.height = reader.height();
    // Width and height are recorded even when opening fails, but no rows are asked for.
    if (!outcome.opened) return outcome;
    outcome.rowsFromBottom = reader.rowsFromBottom();
    for (int y = 0; y < reader.height(); ++y) {
        // One extra element with a known value sits behind the row; if it changes, the reader
        // wrote too far. It is dropped before the row is stored.
        std::vector<uint16_t> row(static_cast<size_t>(reader.width()) + 1, 0xBEEF);
        const Status read = reader.ReadRow(row.data());
        if (!read) {
            outcome.failedRow = read;
            return outcome;
        }
        EXPECT_EQ(row.back(), 0xBEEF) << "wrote past the row";
        row.pop_back();
        outcome.rows.push_back(row);
    }
    return outcome;
}

}  // namespace miragedots::testing
