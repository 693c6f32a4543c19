#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scene/Mesh.h"

namespace miragedots::testkit {

// Models made by test code: shapes whose depth has a formula, and the
// files of every model format that holds them, written field by field.

// A sphere of `radius` about the origin: `rings` bands from pole to pole
// (+Y to -Y), `segments` around; every vertex lies on the sphere.
scene::Mesh MakeSphere(float radius, int rings, int segments);
// An axis-aligned box of the given sizes centred on the origin, 12
// triangles.
scene::Mesh MakeBox(float sizeX, float sizeY, float sizeZ);
// A torus about the Y axis (lying flat, its hole seen from above).
scene::Mesh MakeTorus(float majorRadius, float minorRadius, int rings, int segments);
// A teapot-like shape: a body of revolution with a lid knob, a spout and a
// handle, Y up; its outline is unmistakable in a stereogram.
scene::Mesh MakeTeapot(int detail);
// Both meshes in one (the second's indices moved past the first's vertices).
scene::Mesh Joined(const scene::Mesh& a, const scene::Mesh& b);

using Bytes = std::vector<uint8_t>;

// Triangles written out vertex by vertex; the facet normals are computed
// (zero for degenerate facets) and mean nothing to the reader.
Bytes BinaryStlOf(const scene::Mesh& mesh);
std::string AsciiStlOf(const scene::Mesh& mesh);
std::string ObjOf(const scene::Mesh& mesh);
std::string AsciiPlyOf(const scene::Mesh& mesh);
Bytes BinaryPlyOf(const scene::Mesh& mesh);
// glTF 2.0: one mesh of one triangle primitive, float positions and
// 32-bit indices in one buffer, embedded as a data: URI.
std::string GltfEmbeddedOf(const scene::Mesh& mesh);
// The same with the buffer in a file of its own beside it, `binName`.
std::string GltfWithBufferFileOf(const scene::Mesh& mesh, const std::string& binName);
Bytes GltfBufferOf(const scene::Mesh& mesh);
// A binary glTF (.glb): the JSON and the buffer in one file.
Bytes GlbOf(const scene::Mesh& mesh);

}  // namespace miragedots::testkit
