#pragma once

#include <cstddef>
#include <cstdint>

namespace miragedots {

// Whether a PLY file has a header of the format's own lines and holds
// every element it declares. assimp reads a PLY file that ends early as if
// it were whole (repeating its last face), and loops for ever on some
// malformed headers, so the model reader holds the file to both first.
//
//   "ply", "format ascii|binary_little_endian|binary_big_endian 1.0",
//   "element NAME COUNT" lines each followed by its "property TYPE NAME"
//   or "property list COUNTTYPE ITEMTYPE NAME" lines, "end_header"; then
//   the elements in order, each instance its properties in order: in ASCII
//   a line for each instance holding its words and no more (as assimp
//   reads them), one number a scalar, a list its count then its items,
//   the count and a face's vertex indices integers; in binary the
//   types' sizes (char/uchar/int8/uint8 1, short/ushort/int16/uint16 2,
//   int/uint/float/int32/uint32/float32 4, double/float64 8).
// Its faces' vertex indices are held to its vertices too: assimp reads
// past its arrays for one that is not.
// A file that does not begin with "ply" and is not named as PLY
// (`namedPly`) is left to assimp: Sound.
enum class ModelFileVerdict { Sound, Damaged, IndexPastVertices };
ModelFileVerdict CheckPly(const uint8_t* bytes, size_t size, bool namedPly = false);

// Whether an ASCII STL file ends as the format ends: "solid NAME", the
// facets, "endsolid NAME". assimp takes one cut between two facets as
// whole. A binary STL (whose 80-byte header may begin "solid" too) is told
// by its size, 84 + 50 bytes a triangle as its count says, and any other
// file is left to assimp: true.
bool AsciiStlIsWhole(const uint8_t* bytes, size_t size);

// Both checks.
inline ModelFileVerdict CheckModelFile(const uint8_t* bytes, size_t size, bool namedPly = false)
{
    const ModelFileVerdict ply = CheckPly(bytes, size, namedPly);
    if (ply != ModelFileVerdict::Sound) return ply;
    return AsciiStlIsWhole(bytes, size) ? ModelFileVerdict::Sound : ModelFileVerdict::Damaged;
}

}  // namespace miragedots
