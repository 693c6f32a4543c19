#include "shell/FramedButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

#include "shell/FocusFrame.h"

namespace miragedots::shell {
namespace {

constexpr int kFocusInset = 4;  // pixels between the button's edge and its focus frame

}  // namespace

FramedButton::FramedButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

QRect FramedButton::focusFrame() const { return rect().adjusted(kFocusInset, kFocusInset, -kFocusInset, -kFocusInset); }

void FramedButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.state &= ~QStyle::State_HasFocus;  // the style's own focus look is replaced by the dotted frame
    painter.drawControl(QStyle::CE_PushButton, option);
    if (hasFocus()) DrawFocusFrame(painter, focusFrame());
}

}  // namespace miragedots::shell
