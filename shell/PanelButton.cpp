#include "shell/PanelButton.h"

#include <QKeySequence>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "shell/FocusFrame.h"

namespace miragedots::shell {
namespace {

constexpr int kFocusInset = 4;  // pixels between the button's edge and its focus frame

}  // namespace

PanelButton::PanelButton(const QString& text, QWidget* parent) : QPushButton(text, parent)
{
    // The underlined letters are the panel's own mnemonics; the toolkit's
    // Alt shortcuts would clash with the menu bar's.
    setShortcut(QKeySequence());
    setAutoDefault(false);
    setDefault(false);
}

QRect PanelButton::focusFrame() const { return rect().adjusted(kFocusInset, kFocusInset, -kFocusInset, -kFocusInset); }

void PanelButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.state &= ~QStyle::State_HasFocus;  // the style's own focus look is replaced by the dotted frame
    painter.drawControl(QStyle::CE_PushButton, option);
    if (hasFocus()) DrawFocusFrame(painter, focusFrame());
}

}  // namespace miragedots::shell
