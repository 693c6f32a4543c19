#include "StereogramRows.h"

#include <algorithm>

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

StereogramRows::StereogramRows(const ProgramState& state, FileOpener& files)
    : state_(state), reporters_(std::make_unique<Reporters>()), writer_(std::make_unique<RgbLineWriter>())
{
    environment_.reset(new JobEnvironment{files, *reporters_, *reporters_});
    environment_->scheduling = LineScheduling::LineByLine;
    environment_->destinationWriter = writer_.get();
    environment_->writerShowsDestinationFile = true;
    run_ = std::make_unique<stereogram_run::Run>(state_, *environment_);
}

StereogramRows::~StereogramRows() = default;

bool StereogramRows::Open()
{
    open_ = run_->Prepare();
    if (open_) startStates_.assign(1, run_->firstLineState());
    return open_;
}

const std::vector<Message>& StereogramRows::failures() const { return reporters_->failures; }

int StereogramRows::width() const { return open_ ? run_->width() : 0; }
int StereogramRows::height() const { return open_ ? run_->height() : 0; }

int StereogramRows::StoredLineOf(int row) const
{
    return run_->firstLineOnTop() ? row : run_->height() - 1 - row;
}

// Counts the lines stored before `storedLine` not counted yet.
bool StereogramRows::CountUpTo(int storedLine, const std::atomic<bool>* cancel, bool& cancelled)
{
    cancelled = false;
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

RowsOutcome StereogramRows::MakeRows(int firstRow, int rowCount, uint8_t* rgb, size_t stride,
                                     const std::atomic<bool>* cancel)
{
    if (!open_) return RowsOutcome::Failed;
    const int lastRow = std::min(firstRow + rowCount, height()) - 1;
    firstRow = std::max(firstRow, 0);
    if (lastRow < firstRow) return RowsOutcome::Made;
    // The stored lines in their order, so that the reader goes forwards.
    const int first = std::min(StoredLineOf(firstRow), StoredLineOf(lastRow));
    const int last = std::max(StoredLineOf(firstRow), StoredLineOf(lastRow));
    bool cancelled = false;
    if (!CountUpTo(first, cancel, cancelled)) return RowsOutcome::Failed;
    if (cancelled) return RowsOutcome::Cancelled;
    for (int line = first; line <= last; ++line) {
        if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) return RowsOutcome::Cancelled;
        const int row = StoredLineOf(line);
        writer_->SetTarget(rgb + static_cast<size_t>(row - firstRow) * stride);
        uint32_t steps = 0;
        const bool made = run_->MakeLine(line, startStates_[static_cast<size_t>(line)], steps);
        writer_->SetTarget(nullptr);
        if (!made) return RowsOutcome::Failed;
        if (line == countedLines()) startStates_.push_back(RandomJump::Of(steps).Apply(startStates_.back()));
    }
    return RowsOutcome::Made;
}

RowsOutcome StereogramRows::MakeDepthRows(int firstRow, int rowCount, uint8_t* grey, size_t stride,
                                          const std::atomic<bool>* cancel)
{
    if (!open_) return RowsOutcome::Failed;
    const int lastRow = std::min(firstRow + rowCount, height()) - 1;
    firstRow = std::max(firstRow, 0);
    if (lastRow < firstRow) return RowsOutcome::Made;
    const int first = std::min(StoredLineOf(firstRow), StoredLineOf(lastRow));
    const int last = std::max(StoredLineOf(firstRow), StoredLineOf(lastRow));
    for (int line = first; line <= last; ++line) {
        if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) return RowsOutcome::Cancelled;
        const int row = StoredLineOf(line);
        if (!run_->MakeDepthLine(line, grey + static_cast<size_t>(row - firstRow) * stride)) return RowsOutcome::Failed;
    }
    return RowsOutcome::Made;
}

}  // namespace miragedots
