#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include <QImage>
#include <QObject>
#include <QString>

#include "io/PosixFile.h"
#include "job/ProgramState.h"
#include "job/SceneFiles.h"

namespace miragedots {
class StereogramRows;
}

namespace miragedots::shell {

// What the preview shows of the settings' stereogram.
enum class PreviewKind { Stereogram, DepthMap, Revealed };

// One piece of work for the preview: the rows of the picture of `state`
// from `firstRow` on, `rowCount` of them, in bands of kBandRows.
struct PreviewRequest {
    ProgramState state;
    PreviewKind kind = PreviewKind::Stereogram;
    int firstRow = 0;
    int rowCount = 0;
    // The stereogram's first columns that are wanted, 0 for all: a line is
    // made no further where the settings allow (the rest of the band black).
    int columns = 0;
    uint64_t serial = 0;  // told back with every answer
};

// Makes the preview's rows on a thread of its own. A new request cancels
// the one in progress between two lines; the answers come as signals
// (queued to the receiver's thread), each with the serial of its request.
// The source stays open, and its lines counted, from one request to the
// next while the program state stays the same.
class PreviewRenderer : public QObject {
    Q_OBJECT

public:
    static constexpr int kBandRows = 32;

    explicit PreviewRenderer(QObject* parent = nullptr);
    ~PreviewRenderer() override;

    void request(const PreviewRequest& request);
    // Stops the work in progress; nothing more is told until the next request.
    void cancel();

    // Requests taken up so far and ended by a newer one, for tests.
    int cancelledCount() const { return cancelled_.load(); }

signals:
    // The picture's size, once the source is open for a new state.
    void opened(quint64 serial, int width, int height);
    // Band rows firstRow .. firstRow + rows.height() - 1.
    void bandReady(quint64 serial, int firstRow, const QImage& rows);
    // The settings make no stereogram: the texts the run would have shown.
    void refused(quint64 serial, const QString& text);

private:
    void Work();
    void Serve(const PreviewRequest& request);
    bool OpenFor(const PreviewRequest& request);
    std::optional<QImage> MakeBand(const PreviewRequest& request, int firstRow, int rows);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<PreviewRequest> pending_;
    bool quit_ = false;
    std::atomic<bool> cancel_{false};
    std::atomic<int> cancelled_{0};
    // The worker's own: the files it reads (it writes none), the open
    // picture and the state it was opened for.
    PosixFileOpener files_;
    std::unique_ptr<SceneFiles> scene_;  // the files, and a text or model source's picture; outlives rows_
    std::unique_ptr<StereogramRows> rows_;
    std::optional<ProgramState> openState_;
    bool openFailed_ = false;
    QString refusal_;
    std::thread thread_;
};

}  // namespace miragedots::shell
