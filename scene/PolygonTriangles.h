#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "scene/Mesh.h"

namespace miragedots::scene {

// The most corners of a face that is cut along its outline: cutting takes
// time in the square of the corners, and a face of more is nearly always a
// round cap or a contour traced finely, which the fan cuts well enough.
inline constexpr size_t kMaxOutlinedCorners = 4096;

// Cuts a face of n >= 3 corners (a simple polygon, its corners in order
// around it) into its n - 2 triangles, each given as three positions in
// `corners` and turning the way the face turns; `triangles` is replaced.
//
// The face is seen in the plane of its Newell normal (the normal's largest
// axis dropped). A convex face, a triangle among them, is cut as the fan
// from its first corner: (0, 1, 2), (0, 2, 3) ... Any other face is cut by
// clipping ears, so that every triangle lies inside the outline, where the
// fan would lay triangles across a notch or a hole. Whatever a face cannot
// be cut along (its corners all on a line, an outline that crosses itself,
// corners that are not finite, more than kMaxOutlinedCorners of them)
// is cut as the fan from the first corner that remains: still n - 2
// triangles, never a failure.
void CutPolygon(std::span<const Vec3> corners, std::vector<std::array<uint32_t, 3>>& triangles);

}  // namespace miragedots::scene
