/*
 * Maps an output style to an icon index and loads the icon for an index from the program's
 * resources.
 */
#include "shell/StyleIcons.h"

#include <QString>

namespace miragedots::shell {

QPixmap StyleIconPixmap(int index)
{
    // Resource names count from 1: index 0 loads MirageIcon1.png.
    return QPixmap(QStringLiteral(":/icons/MirageIcon%1.png").arg(index + 1));
}

QIcon StyleIcon(int index) { return QIcon(StyleIconPixmap(index)); }

int StyleIconIndexOf(OutputStyle style)
{
    switch (style) {
    case OutputStyle::BlackWhiteRds: return 0;
    case OutputStyle::RandomColorRds: return 1;
    case OutputStyle::CustomColorRds: return 2;
    case OutputStyle::DualImageStereogram: return 3;
    }
    return 0;
}

}  // namespace miragedots::shell
