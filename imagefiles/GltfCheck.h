#pragma once

#include <cstddef>
#include <cstdint>

namespace miragedots {

// Whether a glTF 2.0 file (its JSON, or a .glb's JSON chunk) gives every
// mesh primitive the positions it draws: an "attributes" object with a
// "POSITION" accessor that exists, and every accessor a count that its
// buffer view can hold (count x its element's bytes at most the view's
// byteLength). assimp 5.2 takes gigabytes for a primitive without
// positions, trusting what it finds instead, so the model reader refuses
// such a file first. JSON it cannot read, or nesting past 64 levels, is
// refused too; a file that is no glTF (another format) is left alone:
// true.
bool GltfIsSound(const uint8_t* bytes, size_t size);

}  // namespace miragedots
