#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/Status.h"
#include "io/ByteFile.h"
#include "scene/Mesh.h"

namespace miragedots {

// 3-D models, read through assimp: STL (binary and ASCII), OBJ, PLY and
// glTF 2.0 (.gltf, its buffers embedded or in files beside it, and .glb).
enum class ModelFormat { Stl, Obj, Ply, Gltf, Glb };

// A model by its content where that tells (PLY's "ply" line, a binary
// glTF's "glTF" magic), else by its name's extension in any case (.stl,
// .obj, .ply, .gltf, .glb); none for anything else. The caller lets the
// picture formats' signatures win first: a PNG named "x.stl" is a PNG.
std::optional<ModelFormat> ModelFormatOf(const std::string& path, const uint8_t* start, size_t size);

// The file extensions of the model formats, for choosers and help.
inline constexpr const char* kModelExtensions[] = {"stl", "obj", "ply", "gltf", "glb"};

// The most triangles a model may hold (with a node's mesh drawn each time
// it is used): a mesh of that many takes about 1.2 GB.
inline constexpr size_t kMaxModelTriangles = 50000000;

// Reads the model at `path` (and the files it names, a glTF's buffers,
// through the same opener) into one mesh of triangles: every mesh of the
// scene placed by its nodes' transforms, polygons cut into triangles
// inside their outlines (scene/PolygonTriangles.h), points and lines left
// out. Refused, with a message of ours under the
// caption "Source File Error": a file that cannot be opened, one assimp
// cannot read (damaged, cut short, not a model), one without triangles,
// one whose faces name vertices it does not hold, one of too many
// triangles. Vertices that are not finite stay; the renderer leaves their
// triangles out.
Status ReadModel(FileOpener& files, const std::string& path, scene::Mesh& mesh);

}  // namespace miragedots
