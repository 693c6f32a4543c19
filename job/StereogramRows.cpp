#include "StereogramRows.h"

#include <algorithm>
#include <optional>
#include <thread>

#include "imagefiles/RgbLineWriter.h"
#include "job/StereogramRun.h"

namespace miragedots {

// The run's messages kept for the caller; no progress shown.
class StereogramRows::Reporters : public MessageReporter, public ProgressReporter {
public:
    void ReportError(const Message& message) override { failures.push_back(message); }
    void ClearStatusLine() override {}
    void ShowProgress(int, int) override {}

    std::vector<Message> failures;
};

struct StereogramRows::OwnRun {
    OwnRun(const ProgramState& programState, FileOpener& files)
        : state(programState), environment{files, reporters, reporters}
    {
        environment.scheduling = LineScheduling::LineByLine;
        environment.destinationWriter = &writer;
        environment.writerShowsDestinationFile = true;
        run = std::make_unique<stereogram_run::Run>(state, environment);
    }

    ProgramState state;  // the run's own copy, which it moves on
    Reporters reporters;
    RgbLineWriter writer;
    JobEnvironment environment;
    std::unique_ptr<stereogram_run::Run> run;
};

StereogramRows::StereogramRows(const ProgramState& state, FileOpener& files)
    : state_(state), files_(files), own_(std::make_unique<OwnRun>(state, files)), run_(own_->run.get())
{
}

StereogramRows::~StereogramRows() = default;

bool StereogramRows::Open()
{
    open_ = run_->Prepare();
    if (open_) startStates_.assign(1, run_->firstLineState());
    return open_;
}

const std::vector<Message>& StereogramRows::failures() const { return own_->reporters.failures; }

int StereogramRows::width() const { return open_ ? run_->width() : 0; }
int StereogramRows::height() const { return open_ ? run_->height() : 0; }

int StereogramRows::StoredLineOf(int row) const
{
    return run_->firstLineOnTop() ? row : run_->height() - 1 - row;
}

// Counts the lines stored before `storedLine` not counted yet: many of
// them side by side where the source allows, else one after another.
bool StereogramRows::CountUpTo(int storedLine, const std::atomic<bool>* cancel, bool& cancelled)
{
    cancelled = false;
    if (storedLine - countedLines() >= kLinesWorthSharing) {
        switch (CountSideBySide(countedLines(), storedLine, cancel)) {
        case Counted::Done: return true;
        case Counted::Cancelled: cancelled = true; return true;
        case Counted::Failed:
        case Counted::NotWhole: break;  // the lines again, in order, as a run reads them
        }
    }
    while (countedLines() < storedLine) {
        if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) {
            cancelled = true;
            return true;
        }
        uint32_t steps = 0;
        if (!run_->CountLine(countedLines(), steps)) return false;
        startStates_.push_back(RandomJump::Of(steps).Apply(startStates_.back()));
    }
    return true;
}

// Stored lines first .. end - 1 split among this run and its helpers, each
// counting a stretch of them on a thread of its own. A source whose lines
// cannot be reached on their own, or a helper that cannot open it, leaves
// the count to this run alone; so does a file that holds fewer lines than
// its header says, whose missing lines repeat the line read before them in
// file order.
StereogramRows::Counted StereogramRows::CountSideBySide(int first, int end, const std::atomic<bool>* cancel)
{
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t share = std::min<size_t>(cores, kMostCountingThreads);
    if (share < 2 || helpersFailed_ || !run_->linesSeekable()) return Counted::Failed;
    while (helpers_.size() + 1 < share) {
        auto helper = std::make_unique<OwnRun>(state_, files_);
        if (!helper->run->Prepare()) {
            helpersFailed_ = true;
            helpers_.clear();
            return Counted::Failed;
        }
        helpers_.push_back(std::move(helper));
    }
    const size_t failuresBefore = own_->reporters.failures.size();
    std::vector<stereogram_run::Run*> runs{run_};
    for (const auto& helper : helpers_) runs.push_back(helper->run.get());
    const int lines = end - first;
    std::vector<std::vector<uint32_t>> steps(runs.size());
    std::vector<Counted> outcome(runs.size(), Counted::Done);
    const auto count = [&](size_t part) {
        const int from = first + static_cast<int>(static_cast<long long>(lines) * part / runs.size());
        const int to = first + static_cast<int>(static_cast<long long>(lines) * (part + 1) / runs.size());
        for (int line = from; line < to; ++line) {
            if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) {
                outcome[part] = Counted::Cancelled;
                return;
            }
            uint32_t taken = 0;
            if (!runs[part]->CountLine(line, taken)) {
                outcome[part] = Counted::Failed;
                return;
            }
            steps[part].push_back(taken);
        }
        if (runs[part]->wholeLines() < runs[part]->height()) outcome[part] = Counted::NotWhole;
    };
    std::vector<std::thread> threads;
    for (size_t part = 1; part < runs.size(); ++part) threads.emplace_back(count, part);
    count(0);
    for (std::thread& thread : threads) thread.join();
    for (const Counted part : outcome)
        if (part != Counted::Done) {
            // A failure is said again by this run, counting alone.
            for (const auto& helper : helpers_) helper->reporters.failures.clear();
            own_->reporters.failures.resize(failuresBefore);
            return part;
        }
    for (const std::vector<uint32_t>& part : steps)
        for (const uint32_t taken : part) startStates_.push_back(RandomJump::Of(taken).Apply(startStates_.back()));
    return Counted::Done;
}

// Rows from firstRow to firstRow + rowCount - 1, clipped to the picture;
// their stored lines in their order, so that the reader goes forwards.
std::optional<StereogramRows::StoredLines> StereogramRows::StoredLinesOf(int firstRow, int rowCount) const
{
    const int lastRow = std::min(firstRow + rowCount, height()) - 1;
    firstRow = std::max(firstRow, 0);
    if (lastRow < firstRow) return std::nullopt;
    const int first = std::min(StoredLineOf(firstRow), StoredLineOf(lastRow));
    const int last = std::max(StoredLineOf(firstRow), StoredLineOf(lastRow));
    return StoredLines{firstRow, first, last};
}

RowsOutcome StereogramRows::MakeRows(int firstRow, int rowCount, uint8_t* rgb, size_t stride,
                                     const std::atomic<bool>* cancel, int columns)
{
    if (!open_) return RowsOutcome::Failed;
    const std::optional<StoredLines> lines = StoredLinesOf(firstRow, rowCount);
    if (!lines) return RowsOutcome::Made;
    firstRow = lines->firstRow;
    const int first = lines->first;
    const int last = lines->last;
    // A line made in part tells nothing of its steps: the band's own lines
    // are counted first.
    const bool part = columns > 0 && columns < width() && run_->CanMakePart();
    if (!part) columns = 0;
    bool cancelled = false;
    if (!CountUpTo(part ? last + 1 : first, cancel, cancelled)) return RowsOutcome::Failed;
    if (cancelled) return RowsOutcome::Cancelled;
    for (int line = first; line <= last; ++line) {
        if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) return RowsOutcome::Cancelled;
        const int row = StoredLineOf(line);
        own_->writer.SetTarget(rgb + static_cast<size_t>(row - firstRow) * stride, columns);
        uint32_t steps = 0;
        const bool made = run_->MakeLine(line, startStates_[static_cast<size_t>(line)], steps, columns);
        own_->writer.SetTarget(nullptr);
        if (!made) return RowsOutcome::Failed;
        if (line == countedLines()) startStates_.push_back(RandomJump::Of(steps).Apply(startStates_.back()));
    }
    return RowsOutcome::Made;
}

RowsOutcome StereogramRows::MakeDepthRows(int firstRow, int rowCount, uint8_t* grey, size_t stride,
                                          const std::atomic<bool>* cancel)
{
    if (!open_) return RowsOutcome::Failed;
    const std::optional<StoredLines> lines = StoredLinesOf(firstRow, rowCount);
    if (!lines) return RowsOutcome::Made;
    firstRow = lines->firstRow;
    const int first = lines->first;
    const int last = lines->last;
    for (int line = first; line <= last; ++line) {
        if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) return RowsOutcome::Cancelled;
        const int row = StoredLineOf(line);
        if (!run_->MakeDepthLine(line, grey + static_cast<size_t>(row - firstRow) * stride)) return RowsOutcome::Failed;
    }
    return RowsOutcome::Made;
}

}  // namespace miragedots
