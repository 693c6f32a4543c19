#pragma once

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include <QAbstractScrollArea>
#include <QImage>
#include <QPoint>
#include <QString>

namespace miragedots::shell {

// The preview's picture through a scroll area: bands of rows as they are
// made, drawn at a zoom (smoothly below 100 %, as squares from 100 % up),
// only where the paint event asks; scroll bars and dragging move it. In
// place of the picture it may show a message, greyed. It makes nothing
// itself: it says which rows it lacks (rowsWanted) and takes the bands
// given to it.
class PreviewView : public QAbstractScrollArea {
    Q_OBJECT

public:
    // The zooms offered, in percent; 0 is Fit (the whole picture in view).
    static const std::vector<int>& Zooms();
    static constexpr int kFit = 0;

    explicit PreviewView(QWidget* parent = nullptr);

    // A picture of this size, no rows yet; `toTopLeft` scrolls to its top-left corner.
    void startPicture(int width, int height, bool toTopLeft);
    // Forgets the rows made (the settings or the view changed), keeping the size and place.
    void dropRows();
    void addBand(int firstRow, const QImage& rows);
    bool hasBand(int firstRow) const { return bands_.count(firstRow) != 0; }
    // A whole picture given at once (another picture than the settings').
    void showPicture(const QImage& picture);
    void showMessage(const QString& text);

    int pictureWidth() const { return width_; }
    int pictureHeight() const { return height_; }
    const QString& message() const { return message_; }
    // The percent shown, or kFit.
    int zoom() const { return zoom_; }
    void setZoom(int percent);
    // The scale now drawn: 1 for 100 %.
    double scale() const;
    // Rows made beyond the view above and below, so that a short scroll
    // finds them ready.
    static constexpr int kMarginRows = 64;
    // The rows in view and the margin above and below, within the picture.
    std::pair<int, int> rowsWanted() const;
    // The columns up to the right edge of the view and a margin past it,
    // in steps of kColumnStep; 0 (all) below 100 %.
    static constexpr int kColumnStep = 512;
    int columnsWanted() const;
    // The picture pixel under a point of the viewport, when there is one.
    std::optional<QPoint> pictureAt(QPoint viewportPoint) const;

signals:
    // The view moved or changed size: rowsWanted() may hold rows not made.
    void viewMoved();
    // The bands shown were dropped (the scale they were drawn at changed).
    void rowsDropped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void updateScrollBars();
    QImage AsDrawn(int firstRow, const QImage& band) const;
    void checkScale();

    int width_ = 0;
    int height_ = 0;
    int zoom_ = 100;
    QString message_;
    // Bands by their first row, as they are drawn: below 100 % smoothly
    // scaled once, when they come, so the memory follows what is shown; a
    // change of that scale drops them (rowsDropped) to be made again.
    std::map<int, QImage> bands_;
    QImage other_;  // a picture given whole (showPicture), kept at full size
    double drawnScale_ = 1.0;  // the scale the bands were drawn at
    bool dragging_ = false;
    QPoint dragFrom_;
};

}  // namespace miragedots::shell
