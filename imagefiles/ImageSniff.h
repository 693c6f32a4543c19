#pragma once

#include <array>
#include <cstdint>

#include "imagefiles/SourceImageInfo.h"
#include "io/ByteFile.h"

namespace miragedots {

// The first bytes of a picture: enough to tell every format we read.
inline constexpr size_t kSniffBytes = 14;
using SniffBytes = std::array<uint8_t, kSniffBytes>;

// Reads the first bytes of the file; the part a short file lacks reads as
// zero. False when the call failed.
bool ReadSniffBytes(ByteFile& file, SniffBytes& start);

// The format of a picture, by its first bytes: "BM" is a BMP; a Targa file
// has no signature, so anything else is taken for one.
SourceKind SniffImageKind(const SniffBytes& start);

}  // namespace miragedots
