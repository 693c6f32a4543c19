#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "engine/Status.h"
#include "io/ByteFile.h"
#include "job/ProgramState.h"

namespace miragedots {

namespace stereogram_run {
class Run;
}
class RgbLineWriter;

enum class RowsOutcome { Made, Cancelled, Failed };

// The stereogram a run with these settings would write, made into memory
// a band of rows at a time (the window's preview): the same pixels, in the
// colours the destination file shows, and nothing written. Only the rows
// asked for are made; the generator state a row starts at is found by
// counting the steps of the lines stored before it, from their depth
// alone, once for each line (kept at 4 bytes a line). The program's state
// is copied: the caller's generator and colour tables stay as they are.
// One thread at a time.
class StereogramRows {
public:
    StereogramRows(const ProgramState& state, FileOpener& files);
    ~StereogramRows();
    StereogramRows(const StereogramRows&) = delete;
    StereogramRows& operator=(const StereogramRows&) = delete;

    // Opens the source and does all a run does before its first line. On
    // failure, failures() holds the messages a run would have shown.
    bool Open();
    const std::vector<Message>& failures() const;

    int width() const;
    int height() const;

    // Rows firstRow .. firstRow + rowCount - 1, counted from the top, as
    // red, green, blue bytes a pixel, `stride` bytes from one row to the
    // next. `cancel` (may be null) is looked at between lines: once set,
    // the call ends with Cancelled, its rows partly made.
    // `columns` (0 for all): only each row's first pixels are needed; a
    // line is then made in part where the settings allow it, after the
    // lines up to it are counted.
    RowsOutcome MakeRows(int firstRow, int rowCount, uint8_t* rgb, size_t stride,
                         const std::atomic<bool>* cancel = nullptr, int columns = 0);
    // The same rows' depth as the engine takes it (channel, mapping,
    // filter and inversion applied), one grey byte a pixel, the largest
    // level white.
    RowsOutcome MakeDepthRows(int firstRow, int rowCount, uint8_t* grey, size_t stride,
                              const std::atomic<bool>* cancel = nullptr);

    // How many stored lines have been counted, for tests and benchmarks.
    int countedLines() const { return static_cast<int>(startStates_.size()) - 1; }

private:
    // Counts of at least this many lines are shared among threads, at most
    // this many.
    static constexpr int kLinesWorthSharing = 1024;
    static constexpr size_t kMostCountingThreads = 4;

    class Reporters;
    // A run of its own: its reporters, writer and environment.
    struct OwnRun;
    int StoredLineOf(int row) const;
    // The picture's rows asked for, clipped (none: nullopt), and the first
    // and last of their stored lines.
    struct StoredLines {
        int firstRow;
        int first;
        int last;
    };
    std::optional<StoredLines> StoredLinesOf(int firstRow, int rowCount) const;
    bool CountUpTo(int storedLine, const std::atomic<bool>* cancel, bool& cancelled);
    enum class Counted { Done, Cancelled, Failed, NotWhole };
    Counted CountSideBySide(int first, int end, const std::atomic<bool>* cancel);

    const ProgramState state_;
    FileOpener& files_;
    std::unique_ptr<OwnRun> own_;
    stereogram_run::Run* run_ = nullptr;
    // Runs on the same settings that count lines beside this one, each on
    // a thread of its own, made when a count is long enough to share.
    std::vector<std::unique_ptr<OwnRun>> helpers_;
    bool helpersFailed_ = false;
    bool open_ = false;
    // startStates_[i]: the state stored line i starts at, for the lines
    // counted so far and the one after them.
    std::vector<uint32_t> startStates_;
};

}  // namespace miragedots
