#pragma once

// A picture as it comes back from a JPEG or lossy WebP file saved at a
// quality: encoded as another program saves it (JpegFixtures,
// WebpFixtures) and decoded again by libjpeg or libwebp, in memory.

#include "testkit/StereogramSets.h"

namespace miragedots::examples {

RgbImage JpegCopy(const RgbImage& picture, int quality);
RgbImage WebpCopy(const RgbImage& picture, int quality);

}  // namespace miragedots::examples
