#pragma once

#include <QPushButton>

namespace miragedots::shell {

// A push button of the panel: no default-button behaviour, no toolkit
// mnemonic (the panel's letters are its own), and a dotted focus frame
// inside its edge while it has the focus.
class PanelButton : public QPushButton {
    Q_OBJECT

public:
    PanelButton(const QString& text, QWidget* parent);

    // Where the focus frame is drawn.
    QRect focusFrame() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace miragedots::shell
