#include "shell/PreviewWindow.h"

#include <algorithm>
#include <array>

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeySequence>
#include <QTabBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "job/GenerateRequest.h"
#include "shell/HintTexts.h"
#include "shell/PreviewView.h"

namespace miragedots::shell {
namespace {

constexpr const char* kTitle = "Preview";
constexpr std::array<const char*, 3> kViewNames{"Stereogram", "Depth Map", "Revealed"};
constexpr int kBand = PreviewRenderer::kBandRows;

QString ZoomText(int percent)
{
    return percent == PreviewView::kFit ? QStringLiteral("Fit") : QStringLiteral("%1 %").arg(percent);
}

}  // namespace

PreviewWindow::PreviewWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QString::fromLatin1(kTitle));
    // The panel keeps the keyboard: the user goes on typing there.
    setAttribute(Qt::WA_ShowWithoutActivating);
    view_ = new PreviewView(this);
    renderer_ = new PreviewRenderer(this);
    createToolBar();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(findChild<QToolBar*>());
    layout->addWidget(view_, 1);
    resize(800, 600);

    connect(renderer_, &PreviewRenderer::opened, this, &PreviewWindow::takeOpened);
    connect(renderer_, &PreviewRenderer::bandReady, this, &PreviewWindow::takeBand);
    connect(renderer_, &PreviewRenderer::refused, this, &PreviewWindow::takeRefusal);
    connect(view_, &PreviewView::viewMoved, this, &PreviewWindow::requestMissingRows);
    connect(view_, &PreviewView::rowsDropped, this, [this] {
        forgetBandsMade();
        requestMissingRows();
    });
}

PreviewWindow::~PreviewWindow() = default;

void PreviewWindow::createToolBar()
{
    auto* bar = new QToolBar(this);
    tabs_ = new QTabBar(bar);
    for (const char* name : kViewNames) tabs_->addTab(QString::fromLatin1(name));
    tabs_->setDrawBase(false);
    bar->addWidget(tabs_);
    bar->addSeparator();
    zoomBox_ = new QComboBox(bar);
    for (const int percent : PreviewView::Zooms()) zoomBox_->addItem(ZoomText(percent), percent);
    zoomBox_->setCurrentIndex(zoomBox_->findData(100));
    zoomBox_->setFocusPolicy(Qt::NoFocus);
    bar->addWidget(zoomBox_);
    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) { setKind(static_cast<PreviewKind>(index)); });
    connect(zoomBox_, &QComboBox::activated, this,
            [this](int index) { chooseZoom(zoomBox_->itemData(index).toInt()); });

    const auto shortcut = [this](const QList<QKeySequence>& keys, auto slot) {
        auto* action = new QAction(this);
        action->setShortcuts(keys);
        // From the panel too: the user zooms while typing numbers there.
        action->setShortcutContext(Qt::ApplicationShortcut);
        connect(action, &QAction::triggered, this, slot);
        addAction(action);
    };
    // Ctrl+= too: the plus key without Shift on many keyboards.
    shortcut({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
             [this] { stepZoom(+1); });
    shortcut({QKeySequence(Qt::CTRL | Qt::Key_Minus)}, [this] { stepZoom(-1); });
    shortcut({QKeySequence(Qt::CTRL | Qt::Key_0)}, [this] { chooseZoom(100); });
}

std::optional<Message> PreviewWindow::PreviewStateOf(const ProgramState& state, ProgramState& previewed)
{
    previewed = state;
    GenerationSettings& s = previewed.settings;
    if (!s.destinationPath.empty()) return CheckGenerateRequest(s);
    // No destination yet: the file of the source's own kind (the
    // background's in the dual-image style), as Generate would make it.
    const bool dual = s.outputStyle == OutputStyle::DualImageStereogram;
    s.destinationIsPng = dual && s.backgroundIsPng;
    s.destinationIsTarga = !s.destinationIsPng && (dual ? s.backgroundIsTarga : TreatedAsTarga(s));
    return std::nullopt;
}

void PreviewWindow::follow(const ProgramState& state)
{
    if (state_ && SameNextRun(*state_, state) && !showingOther_) return;
    state_ = state;
    if (isVisible()) restart();
}

void PreviewWindow::showPicture(const QImage& picture, const QString& title)
{
    renderer_->cancel();
    ++serial_;
    showingOther_ = true;
    opened_ = false;
    openedSource_.clear();
    view_->showPicture(picture);
    setWindowTitle(title.isEmpty() ? QString::fromLatin1(kTitle) : QString::fromLatin1(kTitle) + " - " + title);
    emit pictureChanged();
}

void PreviewWindow::setKind(PreviewKind kind)
{
    if (tabs_->currentIndex() != static_cast<int>(kind)) {
        tabs_->setCurrentIndex(static_cast<int>(kind));  // comes back here
        return;
    }
    if (kind == kind_ && !showingOther_) return;
    kind_ = kind;
    if (isVisible()) restart();
}

bool PreviewWindow::upToDate() const
{
    if (showingOther_ || refusal_) return true;
    if (!opened_) return false;
    const auto [first, last] = view_->rowsWanted();
    for (int band = first / kBand; band * kBand < last; ++band)
        if (!made(band)) return false;
    return true;
}

// A new state or view: the work in progress is dropped and the rows in
// view asked for anew. The rows shown stay until their new ones come.
void PreviewWindow::restart()
{
    if (!state_) return;
    ++serial_;
    if (showingOther_) {
        showingOther_ = false;
        setWindowTitle(QString::fromLatin1(kTitle));
        view_->dropRows();
    }
    forgetBandsMade();
    columnsAsked_ = view_->columnsWanted();
    refusal_ = PreviewStateOf(*state_, previewed_);
    if (!refusal_ && previewed_.settings.sourcePath.empty())
        refusal_ = Message{"", HintText(Hint::SourceFile)};
    if (refusal_) {
        renderer_->cancel();
        opened_ = false;
        openedSource_.clear();
        view_->showMessage(QString::fromStdString(refusal_->text));
        emit pictureChanged();
        return;
    }
    if (!opened_ || previewed_.settings.sourcePath != openedSource_) {
        // The size comes with the first answer; until then the rows at the
        // top are asked for.
        renderer_->request(PreviewRequest{previewed_, kind_, 0, kBand * 4, columnsAsked_, serial_});
        askedEnd_ = kBand * 4;
        return;
    }
    requestMissingRows();
}

// Every band is to be made again, and nothing is being made.
void PreviewWindow::forgetBandsMade()
{
    std::fill(bandsMade_.begin(), bandsMade_.end(), false);
    askedFirst_ = askedEnd_ = 0;
}

// Made for the current state and view, and still held by the view (which
// lets bands far from it go).
bool PreviewWindow::made(int band) const
{
    return band < static_cast<int>(bandsMade_.size()) && bandsMade_[static_cast<size_t>(band)] &&
           view_->hasBand(band * kBand);
}

void PreviewWindow::requestMissingRows()
{
    if (!opened_ || showingOther_ || refusal_) return;
    // A view moved right past the columns made: the rows in view again, wider.
    const int columns = view_->columnsWanted();
    if (columnsAsked_ != 0 && (columns == 0 || columns > columnsAsked_)) {
        columnsAsked_ = columns;
        forgetBandsMade();
    }
    const auto [first, last] = view_->rowsWanted();
    int missingFirst = -1, missingEnd = -1;
    for (int band = first / kBand; band * kBand < last; ++band) {
        if (made(band)) continue;
        if (missingFirst < 0) missingFirst = band * kBand;
        missingEnd = std::min((band + 1) * kBand, view_->pictureHeight());
    }
    if (missingFirst < 0) return;
    if (missingFirst >= askedFirst_ && missingEnd <= askedEnd_) return;  // being made
    askedFirst_ = missingFirst;
    askedEnd_ = missingEnd;
    renderer_->request(
        PreviewRequest{previewed_, kind_, missingFirst, missingEnd - missingFirst, columnsAsked_, serial_});
}

void PreviewWindow::takeOpened(quint64 serial, int width, int height)
{
    if (serial != serial_) return;
    const bool newSource = previewed_.settings.sourcePath != openedSource_;
    if (!opened_ || newSource || width != view_->pictureWidth() || height != view_->pictureHeight() ||
        !view_->message().isEmpty())
        view_->startPicture(width, height, newSource);
    opened_ = true;
    openedSource_ = previewed_.settings.sourcePath;
    // Every answer starts with the size; the bands made stay made.
    const size_t bands = static_cast<size_t>((height + kBand - 1) / kBand);
    if (bandsMade_.size() != bands) bandsMade_.assign(bands, false);
    // The rows first asked for may not be those in view.
    const auto [first, last] = view_->rowsWanted();
    if (first < askedFirst_ || last > askedEnd_) {
        askedFirst_ = askedEnd_ = 0;
        requestMissingRows();
    }
}

void PreviewWindow::takeBand(quint64 serial, int firstRow, const QImage& rows)
{
    if (serial != serial_) return;
    const size_t band = static_cast<size_t>(firstRow / kBand);
    if (band < bandsMade_.size()) bandsMade_[band] = true;
    view_->addBand(firstRow, rows);
    emit pictureChanged();
}

void PreviewWindow::takeRefusal(quint64 serial, const QString& text)
{
    if (serial != serial_) return;
    opened_ = false;
    openedSource_.clear();
    refusal_ = Message{"", text.toStdString()};
    view_->showMessage(text);
    emit pictureChanged();
}

void PreviewWindow::chooseZoom(int percent)
{
    zoomBox_->setCurrentIndex(zoomBox_->findData(percent));
    view_->setZoom(percent);
}

// The next zoom up or down from the one shown (Fit counts as its scale).
void PreviewWindow::stepZoom(int direction)
{
    const double now = view_->scale() * 100;
    int chosen = view_->zoom();
    const std::vector<int>& zooms = PreviewView::Zooms();
    if (direction > 0) {
        for (const int z : zooms)
            if (z != PreviewView::kFit && z > now + 0.5) {
                chosen = z;
                break;
            }
    } else {
        for (auto it = zooms.rbegin(); it != zooms.rend(); ++it)
            if (*it != PreviewView::kFit && *it < now - 0.5) {
                chosen = *it;
                break;
            }
    }
    chooseZoom(chosen);
}

void PreviewWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    restart();
}

void PreviewWindow::closeEvent(QCloseEvent* event)
{
    renderer_->cancel();
    QWidget::closeEvent(event);
    if (event->isAccepted()) emit closedByUser();
}

}  // namespace miragedots::shell
