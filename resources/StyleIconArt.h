#pragma once

#include <QImage>

namespace miragedots::resources {

// The 32 x 32 icon of output style `index` (0 Black & White RDS, 1 Random
// Color RDS, 2 Custom Color RDS, 3 Dual-Image Stereogram): each shows dots
// of the kind its style makes.
QImage DrawStyleIcon(int index);

inline constexpr int kStyleIconSize = 32;

}  // namespace miragedots::resources
