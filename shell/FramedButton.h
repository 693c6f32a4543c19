#pragma once

#include <QPushButton>

namespace miragedots::shell {

// A push button that wears the dotted focus frame inside its edge while it
// has the focus, from the start, where the style's own focus look would
// wait for a first key press.
class FramedButton : public QPushButton {
    Q_OBJECT

public:
    FramedButton(const QString& text, QWidget* parent);

    // Where the focus frame is drawn.
    QRect focusFrame() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace miragedots::shell
