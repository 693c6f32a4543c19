#pragma once

#include <optional>
#include <string>

#include <QImage>
#include <QWidget>

#include "engine/Status.h"
#include "job/ProgramState.h"
#include "shell/PreviewRenderer.h"

class QComboBox;
class QTabBar;

namespace miragedots::shell {

class PreviewView;

// The live preview: what Generate would write for the program state it is
// given, pixel for pixel, made off the user interface's thread for the rows
// in view only, and remade at once when the state changes (the work in
// progress cancelled). Three views (the stereogram, the depth map as the
// engine takes it, the reveal of the stereogram), a zoom, and the settings'
// messages shown greyed in its own area instead of stop boxes. A window of
// its own, never modal; it writes no file.
class PreviewWindow : public QWidget {
    Q_OBJECT

public:
    explicit PreviewWindow(QWidget* parent = nullptr);
    ~PreviewWindow() override;

    // The program state changed (or is handed over for the first time):
    // the picture is remade for it while the window is shown.
    void follow(const ProgramState& state);

    // Shows another picture than the settings' (a revealed depth map of a
    // chosen file, say) until the program state changes or a view is
    // chosen; `title` goes into the window title after "Preview".
    void showPicture(const QImage& picture, const QString& title = QString());

    void setKind(PreviewKind kind);
    PreviewKind kind() const { return kind_; }
    PreviewView* view() const { return view_; }
    PreviewRenderer* renderer() const { return renderer_; }
    // Whether the picture in view is complete for the current state.
    bool upToDate() const;

    // The state the preview makes its picture from: the program state, with
    // a destination of the source's own kind when none is chosen yet; or
    // the refusal Generate would show.
    static std::optional<Message> PreviewStateOf(const ProgramState& state, ProgramState& previewed);

signals:
    // The user closed the window (not the program at its end).
    void closedByUser();
    // Every band and message shown, for tests that wait for the picture.
    void pictureChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private slots:
    void takeOpened(quint64 serial, int width, int height);
    void takeBand(quint64 serial, int firstRow, const QImage& rows);
    void takeRefusal(quint64 serial, const QString& text);
    void requestMissingRows();

private:
    void createToolBar();
    void restart();
    void chooseZoom(int percent);
    void stepZoom(int direction);
    bool made(int band) const;
    void forgetBandsMade();

    PreviewView* view_ = nullptr;
    PreviewRenderer* renderer_ = nullptr;
    QTabBar* tabs_ = nullptr;
    QComboBox* zoomBox_ = nullptr;
    PreviewKind kind_ = PreviewKind::Stereogram;
    std::optional<ProgramState> state_;  // the program state last followed
    std::optional<Message> refusal_;
    ProgramState previewed_;
    // Every change of state or view starts a new serial; answers of older
    // serials are dropped.
    quint64 serial_ = 0;
    bool opened_ = false;
    std::string openedSource_;  // the source of the picture shown, to tell a new one
    bool showingOther_ = false;
    // The rows asked for under the current serial, so a scroll asks only for what is missing.
    int askedFirst_ = 0;
    int askedEnd_ = 0;
    std::vector<bool> bandsMade_;  // by band index, under the current serial
    int columnsAsked_ = 0;         // the columns the bands are made to, 0 for all
};

}  // namespace miragedots::shell
