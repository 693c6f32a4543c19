#pragma once

#include <cstdint>
#include <vector>

namespace miragedots::scene {

// For every pixel of a width x height picture (row after row from the
// top), the flat index y * width + x of the nearest site by Euclidean
// distance between pixel centres, or -1 where the picture holds no site.
// `isSite` holds one entry a pixel, non-zero for a site.
//
// Exact, in time and memory linear in the pixels: the lower envelope of
// parabolas of Felzenszwalb and Huttenlocher ("Distance Transforms of
// Sampled Functions", 2012), once down each column and once along each
// row, keeping which site each minimum comes from. Of sites at the same
// distance, any one may be given.
std::vector<int32_t> NearestSites(int width, int height, const std::vector<uint8_t>& isSite);

}  // namespace miragedots::scene
