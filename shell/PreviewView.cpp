/*
 * Keeps a picture as a map of row bands and paints the part that zoom and scroll bars bring into
 * view. A picture position times scale(), less the scroll value, gives the viewport position;
 * painting, hit testing and the rows and columns wanted all rest on this. Below scale 1 bands are
 * stored already shrunk, so a change of scale there discards them; from 1 up they are stored at
 * full size and enlarged while painting. Zooming and resizing update the scroll ranges first, then
 * compare scales, then announce that the view moved.
 */
#include "shell/PreviewView.h"

#include <algorithm>
#include <cmath>

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

namespace miragedots::shell {

// Kept in ascending order with Fit in front: the zoom step in PreviewWindow takes the first larger
// entry going forwards, or the first smaller one going backwards.
const std::vector<int>& PreviewView::Zooms()
{
    static const std::vector<int> zooms{kFit, 25, 50, 100, 200, 400};
    return zooms;
}

PreviewView::PreviewView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    // Qt no longer clears the background before painting, so paintEvent() has to fill the whole
    // exposed area itself.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setCursor(Qt::OpenHandCursor);
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(20);
}

void PreviewView::startPicture(int width, int height, bool toTopLeft)
{
    width_ = width;
    height_ = height;
    message_.clear();
    dropRows();
    updateScrollBars();
    // Recorded directly instead of through checkScale(): the bands are already gone, and
    // rowsDropped would make the listener ask for rows again.
    drawnScale_ = scale();
    if (toTopLeft) {
        horizontalScrollBar()->setValue(0);
        verticalScrollBar()->setValue(0);
    }
}

void PreviewView::dropRows()
{
    bands_.clear();
    other_ = QImage();
    viewport()->update();
}

void PreviewView::addBand(int firstRow, const QImage& rows)
{
    bands_[firstRow] = AsDrawn(firstRow, rows);
    // Bands far from the view go, so memory follows the view, not the picture.
    const auto [first, last] = rowsWanted();
    // Bands up to one more wanted range away on either side are kept. At 100 %, with rows 936 to
    // 1665 wanted, the span is 729, so a band is dropped when it ends before row 207 or starts
    // after row 2394.
    const int span = last - first;
    for (auto it = bands_.begin(); it != bands_.end();) {
        const int bandLast = it->first + it->second.height();
        if (bandLast < first - span || it->first > last + span) {
            it = bands_.erase(it);
        } else {
            ++it;
        }
    }
    const double s = scale();
    // Rounded outwards, with a pixel to spare, so that a band edge falling between two screen
    // pixels is repainted too.
    viewport()->update(QRect(-horizontalScrollBar()->value(),
                             static_cast<int>(std::floor(firstRow * s)) - verticalScrollBar()->value(),
                             static_cast<int>(std::ceil(width_ * s)), static_cast<int>(std::ceil(rows.height() * s)) + 1));
}

void PreviewView::showPicture(const QImage& picture)
{
    startPicture(picture.width(), picture.height(), true);
    // Set after startPicture(), which clears other_ through dropRows() and also sets the size that
    // AsDrawn() needs for the Fit scale.
    other_ = picture;
    bands_[0] = AsDrawn(0, picture);
}

void PreviewView::showMessage(const QString& text)
{
    message_ = text;
    dropRows();
}

void PreviewView::setZoom(int percent)
{
    // The point in the middle of the view stays there.
    const double before = scale();
    // In picture coordinates, so it holds across the change. Scrolled to 100 in a view 800 wide at
    // 100 %, the middle is 500; at 200 % the new scroll value is 500 * 2 - 400 = 600.
    const QPointF middle((horizontalScrollBar()->value() + viewport()->width() / 2.0) / before,
                         (verticalScrollBar()->value() + viewport()->height() / 2.0) / before);
    zoom_ = percent;
    // The new ranges have to be in place before the values are set below, because a scroll bar
    // clamps its value to its range.
    updateScrollBars();
    checkScale();
    const double after = scale();
    horizontalScrollBar()->setValue(static_cast<int>(middle.x() * after - viewport()->width() / 2.0));
    verticalScrollBar()->setValue(static_cast<int>(middle.y() * after - viewport()->height() / 2.0));
    viewport()->update();
    // Needed even when neither scroll value changed, as the new zoom may bring other rows into
    // view.
    emit viewMoved();
}

double PreviewView::scale() const
{
    if (zoom_ != kFit) return zoom_ / 100.0;
    if (width_ <= 0 || height_ <= 0) return 1.0;
    // The tighter side decides: a 1600 x 1200 picture in an 800 x 500 viewport gives min(0.5,
    // 0.417) = 0.417. A small picture is enlarged, so Fit can also exceed 1.
    return std::min(double(viewport()->width()) / width_, double(viewport()->height()) / height_);
}

std::pair<int, int> PreviewView::rowsWanted() const
{
    const double s = scale();
    // One row more than fits, since the topmost may be only partly in view.
    const int viewRows = static_cast<int>(std::ceil(viewport()->height() / s)) + 1;
    const int top = static_cast<int>(verticalScrollBar()->value() / s);
    const int first = std::max(0, top - kMarginRows);
    const int last = std::min(height_, top + viewRows + kMarginRows);
    // Never a reversed range: when nothing is wanted, both ends are equal.
    return {first, std::max(first, last)};
}

int PreviewView::columnsWanted() const
{
    const double s = scale();
    if (s < 1.0) return 0;
    const int right = static_cast<int>(std::ceil((horizontalScrollBar()->value() + viewport()->width()) / s));
    // Adds at least half a step of margin and rounds up to a full step, so small sideways scrolls
    // give the same answer. A right edge at 800 becomes 1056 and then 1536; one at 1000 also gives
    // 1536.
    return (right + kColumnStep / 2 + kColumnStep - 1) / kColumnStep * kColumnStep;
}

std::optional<QPoint> PreviewView::pictureAt(QPoint viewportPoint) const
{
    const double s = scale();
    // floor, not a plain cast: a point just left of the picture at -0.5 has to become -1 and be
    // rejected, where a cast would give 0.
    const int x = static_cast<int>(std::floor((viewportPoint.x() + horizontalScrollBar()->value()) / s));
    const int y = static_cast<int>(std::floor((viewportPoint.y() + verticalScrollBar()->value()) / s));
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return std::nullopt;
    return QPoint(x, y);
}

void PreviewView::updateScrollBars()
{
    const double s = scale();
    const int contentWidth = static_cast<int>(std::ceil(width_ * s));
    const int contentHeight = static_cast<int>(std::ceil(height_ * s));
    horizontalScrollBar()->setRange(0, std::max(0, contentWidth - viewport()->width()));
    verticalScrollBar()->setRange(0, std::max(0, contentHeight - viewport()->height()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setPageStep(viewport()->height());
}

// Below 100 % a band is scaled smoothly, to the size it takes on screen.
QImage PreviewView::AsDrawn(int firstRow, const QImage& band) const
{
    const double s = scale();
    if (s >= 1.0) return band;
    // Both edges are rounded from picture rows, instead of scaling the height, so neighbouring
    // bands meet without gap or overlap. At scale 0.3, bands starting at 0, 32 and 64 lie at 0, 10
    // and 19, making the first two 10 and 9 high. paintEvent() places them with the same rounding.
    const int top = static_cast<int>(std::lround(firstRow * s));
    const int bottom = static_cast<int>(std::lround((firstRow + band.height()) * s));
    const int width = std::max(1, static_cast<int>(std::lround(band.width() * s)));
    return band.scaled(width, std::max(1, bottom - top), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Bands drawn smoothly scaled hold for their scale only.
void PreviewView::checkScale()
{
    const double now = scale();
    const double before = drawnScale_;
    drawnScale_ = now;
    // From 100 % up the stored bands are unscaled, so going from 100 % to 400 % keeps them, while
    // 100 % to 50 % does not.
    if (now == before || (now >= 1.0 && before >= 1.0)) return;
    bands_.clear();
    // A picture given whole can be rescaled here from its full-size copy; other bands have to be
    // made again by whoever listens.
    if (!other_.isNull()) {
        bands_[0] = AsDrawn(0, other_);
    } else {
        emit rowsDropped();
    }
    viewport()->update();
}

void PreviewView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const QRect exposed = event->rect();
    if (!message_.isEmpty()) {
        painter.fillRect(exposed, palette().color(QPalette::Window));
        painter.setPen(palette().color(QPalette::Disabled, QPalette::WindowText));
        painter.drawText(viewport()->rect().adjusted(20, 20, -20, -20), Qt::AlignCenter | Qt::TextWordWrap, message_);
        return;
    }
    painter.fillRect(exposed, palette().color(QPalette::Dark));
    const double s = scale();
    const int h = horizontalScrollBar()->value();
    const int v = verticalScrollBar()->value();
    if (s < 1.0) {
        for (const auto& [firstRow, band] : bands_) {
            const QPoint at(-h, static_cast<int>(std::lround(firstRow * s)) - v);
            const QRect target = QRect(at, band.size()).intersected(exposed);
            // The band already has its screen size, so it is copied pixel for pixel; moving the
            // target back by the band's position gives the matching part of it.
            if (!target.isEmpty()) painter.drawImage(target, band, target.translated(-at));
        }
        return;
    }
    // The picture's pixels that meet the exposed rectangle, the same for
    // every band; each band draws those it holds as s x s squares.
    const QRectF inPicture((exposed.left() + h) / s, (exposed.top() + v) / s, exposed.width() / s + 1,
                           exposed.height() / s + 1);
    // Widened to whole picture pixels, so that each square is drawn from its true corner. At 400 %
    // with scroll value 10, the left edge falls at 2.5; drawing starts with pixel 2 at viewport x
    // = 2 * 4 - 10 = -2.
    const QPoint exposedFirst(static_cast<int>(std::floor(inPicture.left())),
                              static_cast<int>(std::floor(inPicture.top())));
    const QPoint exposedLast(static_cast<int>(std::ceil(inPicture.right())),
                             static_cast<int>(std::ceil(inPicture.bottom())));
    for (const auto& [firstRow, band] : bands_) {
        const QPoint inBand(0, firstRow);
        const QRect source = QRect(exposedFirst - inBand, exposedLast - inBand).intersected(band.rect());
        if (source.isEmpty()) continue;
        const QRectF target(source.left() * s - h, (source.top() + firstRow) * s - v, source.width() * s,
                            source.height() * s);
        painter.drawImage(target, band, source);
    }
}

void PreviewView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
    // In Fit the scale follows the viewport, so a resize alone can make the shrunk bands useless.
    checkScale();
    emit viewMoved();
}

void PreviewView::scrollContentsBy(int, int)
{
    // The distances are ignored: painting reads the scroll bars afresh, so the whole viewport is
    // redrawn.
    viewport()->update();
    emit viewMoved();
}

void PreviewView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
    dragging_ = true;
    dragFrom_ = event->position().toPoint();
    viewport()->setCursor(Qt::ClosedHandCursor);
}

void PreviewView::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_) return QAbstractScrollArea::mouseMoveEvent(event);
    const QPoint now = event->position().toPoint();
    const QPoint moved = now - dragFrom_;
    // Moved along with the pointer, so each event scrolls by the latest step only, and turning
    // back after reaching an edge takes effect at once.
    dragFrom_ = now;
    // Subtracted so that the picture follows the hand. Setting the value leads to
    // scrollContentsBy(), which repaints and emits viewMoved.
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() - moved.x());
    verticalScrollBar()->setValue(verticalScrollBar()->value() - moved.y());
}

void PreviewView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mouseReleaseEvent(event);
    dragging_ = false;
    viewport()->setCursor(Qt::OpenHandCursor);
}

}  // namespace miragedots::shell
