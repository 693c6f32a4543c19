#pragma once

#include <QRadioButton>

namespace miragedots::shell {

// A radio button of the "Output Style" group. A click only sends its
// command; the window checks the button of the style in force. While it has
// the focus its label wears the panel's dotted focus frame.
class StyleButton : public QRadioButton {
    Q_OBJECT

public:
    StyleButton(const QString& text, QWidget* parent) : QRadioButton(text, parent) { setAutoExclusive(false); }

    // Where the dotted focus frame is drawn: around the label.
    QRect focusFrame() const;

protected:
    void nextCheckState() override {}
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace miragedots::shell
