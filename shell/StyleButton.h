#pragma once

#include <QRadioButton>

namespace miragedots::shell {

// A radio button of the "Output Style" group. A click only sends its
// command; the window checks the button of the style in force.
class StyleButton : public QRadioButton {
    Q_OBJECT

public:
    StyleButton(const QString& text, QWidget* parent) : QRadioButton(text, parent) { setAutoExclusive(false); }

protected:
    void nextCheckState() override {}
};

}  // namespace miragedots::shell
