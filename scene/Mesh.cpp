/*
 * Filters a mesh's triangle list in place, moving the drawable triangles to the front in their old
 * order and cutting off the rest.
 */
#include "Mesh.h"

#include <algorithm>
#include <cmath>

namespace miragedots::scene {

size_t DropUnusableTriangles(Mesh& mesh)
{
    const size_t count = mesh.vertices.size();
    const auto usable = [&](const std::array<uint32_t, 3>& triangle) {
        for (const uint32_t index : triangle) {
            // Tested before the vertex is read: with 3 vertices, index 3 is already out of range.
            if (index >= count) return false;
            const Vec3& v = mesh.vertices[index];
            if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return false;
        }
        return true;
    };
    const auto kept = std::stable_partition(mesh.triangles.begin(), mesh.triangles.end(), usable);
    const size_t dropped = static_cast<size_t>(mesh.triangles.end() - kept);
    mesh.triangles.erase(kept, mesh.triangles.end());
    return dropped;
}

}  // namespace miragedots::scene
