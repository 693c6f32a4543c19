#pragma once

#include <memory>

#include "io/ByteFile.h"
#include "imagefiles/SourceImageInfo.h"
#include "imagefiles/WideSourceReader.h"

namespace miragedots {

// Recognises a PNG, PGM/PPM, PFM, JPEG or WebP depth map by its first bytes
// (the PNG signature, "P2", "P3", "P5", "P6", "Pf" or "PF" and white space,
// FF D8 FF, "RIFF" and "WEBP"). Any
// other file is left to the BMP and Targa recognition: the result is then
// Bmp.
SourceKind WideSourceKindOf(const uint8_t* start, size_t size);

bool IsWideSource(SourceKind kind);

// The reader of a wide kind; null for BMP and Targa.
std::unique_ptr<WideSourceReader> MakeWideSourceReader(SourceKind kind);

}  // namespace miragedots
