#include "shell/PanelButton.h"

#include <QKeySequence>

namespace miragedots::shell {

PanelButton::PanelButton(const QString& text, QWidget* parent) : FramedButton(text, parent)
{
    // The underlined letters are the panel's own mnemonics; the toolkit's
    // Alt shortcuts would clash with the menu bar's.
    setShortcut(QKeySequence());
    setAutoDefault(false);
    setDefault(false);
}

}  // namespace miragedots::shell
