#pragma once

#include "shell/FramedButton.h"

namespace miragedots::shell {

// A push button of the panel: no default-button behaviour, no toolkit
// mnemonic (the panel's letters are its own), and a dotted focus frame
// inside its edge while it has the focus.
class PanelButton : public FramedButton {
    Q_OBJECT

public:
    PanelButton(const QString& text, QWidget* parent);
};

}  // namespace miragedots::shell
