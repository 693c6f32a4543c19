#pragma once

#include <QIcon>
#include <QPixmap>

#include "engine/GenerationSettings.h"

namespace miragedots::shell {

// The four 32 x 32 style icons "MirageIcon1" to "MirageIcon4", compiled into
// the program, one for each output style in the order of the style buttons.
inline constexpr int kStyleIconCount = 4;

QPixmap StyleIconPixmap(int index);
QIcon StyleIcon(int index);

// The icon that belongs to a style: 0 for Black & White RDS to 3 for the
// dual-image stereogram.
int StyleIconIndexOf(OutputStyle style);

}  // namespace miragedots::shell
