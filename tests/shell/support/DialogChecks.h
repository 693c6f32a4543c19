#pragma once

#include <QImage>
#include <QStringList>
#include <QWidget>

namespace miragedots::testing {

// Whether the widget, as it paints now, shows the dotted focus frame along
// `frame`'s top left corner: black on every other pixel, not between.
inline bool ShowsDottedFrame(QWidget& widget, QRect frame)
{
    const QImage image = widget.grab().toImage();
    const auto black = [&image](int x, int y) { return (image.pixel(x, y) & RGB_MASK) == 0; };
    return black(frame.left(), frame.top()) && !black(frame.left() + 1, frame.top()) &&
           black(frame.left() + 2, frame.top()) && black(frame.left(), frame.top() + 2) &&
           !black(frame.left(), frame.top() + 1);
}

// The dialog and those of its widgets lettered in a bold face, by class.
inline QStringList BoldWidgets(QWidget& dialog)
{
    QStringList bold;
    QList<QWidget*> widgets = dialog.findChildren<QWidget*>();
    widgets.prepend(&dialog);
    for (const QWidget* widget : widgets)
        if (widget->font().weight() > QFont::Normal) bold.append(QString::fromLatin1(widget->metaObject()->className()));
    return bold;
}

}  // namespace miragedots::testing
