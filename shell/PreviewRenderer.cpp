/*
 * Serves preview requests on a worker thread that sleeps until one is pending, opens the source
 * when the state has changed, and emits the rows band by band. Callers and worker share one
 * pending slot and a quit flag, both guarded by the mutex, and an atomic cancel flag that the row
 * makers get by pointer. The open picture and its state are used by the worker alone and need no
 * lock. A request is answered with the size and then bands from top to bottom, unless a refusal or
 * a cancel ends it.
 */
#include "shell/PreviewRenderer.h"

#include <algorithm>

#include "engine/MessageTexts.h"
#include "job/SceneSource.h"
#include "job/StereogramRows.h"
#include "job/TextSource.h"
#include "reveal/RevealInMemory.h"

namespace miragedots::shell {
namespace {

QString TextOf(const std::vector<Message>& failures)
{
    QStringList texts;
    for (const Message& message : failures) texts << QString::fromStdString(message.text);
    return texts.join(QStringLiteral("\n\n"));
}

}  // namespace

// The thread starts inside this initializer list, so thread_ has to stay the last member declared:
// the mutex, flags and files that Work() uses are then already constructed.
PreviewRenderer::PreviewRenderer(QObject* parent) : QObject(parent), thread_([this] { Work(); }) {}

PreviewRenderer::~PreviewRenderer()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
        // Cuts short the rows being made, so that the join below does not wait for the whole
        // request.
        cancel_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void PreviewRenderer::request(const PreviewRequest& request)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        pending_ = request;
        // Set under the same lock as pending_, because Work() clears the flag when it takes a
        // request. Outside the lock, the worker could take this request first and then be
        // cancelled by its own arrival.
        cancel_ = true;
    }
    wake_.notify_one();
}

void PreviewRenderer::cancel()
{
    std::lock_guard<std::mutex> lock(mutex_);
    pending_.reset();
    cancel_ = true;
}

void PreviewRenderer::Work()
{
    for (;;) {
        PreviewRequest request;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return quit_ || pending_.has_value(); });
            if (quit_) return;
            request = std::move(*pending_);
            pending_.reset();
            cancel_ = false;
        }
        // Runs without the lock, so request() and cancel() need not wait while rows are made.
        Serve(request);
    }
}

// The source opened afresh when the state differs from the one it was
// opened for; its counted lines kept otherwise.
bool PreviewRenderer::OpenFor(const PreviewRequest& request)
{
    // A refused state is remembered too: asking for it again repeats the stored refusal without
    // opening anything.
    if (openState_ && SameNextRun(*openState_, request.state)) return !openFailed_;
    // The rows were built on *scene_, so they go before it is replaced.
    rows_.reset();
    openState_ = request.state;
    // A text or 3-D model source is drawn or rendered first, and read from
    // memory as a run reads it.
    scene_ = std::make_unique<SceneFiles>(files_);
    ProgramState opened = request.state;
    if (const Status text = PrepareTextSource(opened, *scene_); !text) {
        openFailed_ = true;
        refusal_ = TextOf({text.message()});
        return false;
    }
    if (const Status model = PrepareSceneSource(files_, opened, *scene_); !model) {
        openFailed_ = true;
        refusal_ = TextOf({model.message(), Message{messages::kRunStep, messages::kReadingSourceHeader}});
        return false;
    }
    rows_ = std::make_unique<StereogramRows>(opened, *scene_);
    openFailed_ = !rows_->Open();
    refusal_ = openFailed_ ? TextOf(rows_->failures()) : QString();
    return !openFailed_;
}

void PreviewRenderer::Serve(const PreviewRequest& request)
{
    if (!OpenFor(request)) {
        emit refused(request.serial, refusal_);
        return;
    }
    emit opened(request.serial, rows_->width(), rows_->height());
    // The range is clipped to the picture: rows 0 to 128 asked of a picture 100 high give bands at
    // 0, 32, 64 and 96, the last with 4 rows.
    const int end = std::min(request.firstRow + request.rowCount, rows_->height());
    for (int first = std::max(request.firstRow, 0); first < end; first += kBandRows) {
        const int rows = std::min(kBandRows, end - first);
        std::optional<QImage> band = MakeBand(request, first, rows);
        // Tested before the band itself, since a cancelled band may be half made or come back as a
        // failure, and is to be neither shown nor refused.
        if (cancel_) {
            cancelled_.fetch_add(1);
            return;
        }
        if (!band) {
            emit refused(request.serial, TextOf(rows_->failures()));
            openState_.reset();  // a read that failed is tried again next time
            return;
        }
        emit bandReady(request.serial, first, *band);
    }
}

std::optional<QImage> PreviewRenderer::MakeBand(const PreviewRequest& request, int firstRow, int rows)
{
    const int width = rows_->width();
    if (request.kind == PreviewKind::DepthMap) {
        QImage grey(width, rows, QImage::Format_Grayscale8);
        const RowsOutcome made =
            rows_->MakeDepthRows(firstRow, rows, grey.bits(), static_cast<size_t>(grey.bytesPerLine()), &cancel_);
        if (made == RowsOutcome::Failed) return std::nullopt;
        return grey;
    }
    QImage rgb(width, rows, QImage::Format_RGB888);
    // A reveal takes full lines, whatever columns says. For a stereogram 1000 wide, columns 512 is
    // a partial band, while 1536 counts as whole.
    const bool whole = request.kind == PreviewKind::Revealed || request.columns <= 0 || request.columns >= width;
    // A new QImage has undefined pixels, so the part right of the wanted columns needs a colour of
    // its own.
    if (!whole) rgb.fill(Qt::black);
    const RowsOutcome made = rows_->MakeRows(firstRow, rows, rgb.bits(), static_cast<size_t>(rgb.bytesPerLine()),
                                             &cancel_, whole ? 0 : request.columns);
    if (made == RowsOutcome::Failed) return std::nullopt;
    if (made == RowsOutcome::Cancelled || request.kind == PreviewKind::Stereogram) return rgb;
    QImage grey(width, rows, QImage::Format_Grayscale8);
    // A cancelled reveal fails; the flag tells it apart.
    static_cast<void>(RevealInMemory(rgb.constBits(), width, rows, static_cast<size_t>(rgb.bytesPerLine()),
                                     request.state.settings, grey.bits(), static_cast<size_t>(grey.bytesPerLine()),
                                     &cancel_));
    return grey;
}

}  // namespace miragedots::shell
