#include "shell/StyleButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

#include "shell/FocusFrame.h"

namespace miragedots::shell {

QRect StyleButton::focusFrame() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_RadioButtonFocusRect, &option, this);
}

void StyleButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.state &= ~QStyle::State_HasFocus;  // the style's own focus look is replaced by the dotted frame
    painter.drawControl(QStyle::CE_RadioButton, option);
    if (hasFocus()) DrawFocusFrame(painter, focusFrame());
}

}  // namespace miragedots::shell
