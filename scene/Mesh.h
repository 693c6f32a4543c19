#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace miragedots::scene {

struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;
};

// A model as the renderer takes it: triangles over a shared list of
// vertices. A reader makes it from a file; nothing else is kept of the file
// (normals, colours, materials mean nothing to depth).
struct Mesh {
    std::vector<Vec3> vertices;
    std::vector<std::array<uint32_t, 3>> triangles;  // indices into vertices
};

// Drops the triangles that have a vertex with a coordinate that is NaN or
// infinite, or an index past the vertices; the vertices stay (unused).
// Returns how many triangles were dropped.
size_t DropUnusableTriangles(Mesh& mesh);

}  // namespace miragedots::scene
